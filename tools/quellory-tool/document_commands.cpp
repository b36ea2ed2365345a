#include "tools/quellory-tool/document_commands.h"

#include "features/editor/conversions/block_parsers.h"
#include "platform/editor/codecs/markdown_encoder.h"
#include "platform/editor/node.h"
#include "platform/json/json.h"

namespace quellory {
namespace {

// The raw-HTML mark is for the loader only; a stored document never carries it.
void dropHtmlBlockMarks(editor::Node &node)
{
    if (node.data().contains(kHtmlBlockKey)) {
        Json data = node.data();
        data.erase(kHtmlBlockKey);
        node.setData(std::move(data));
    }
    for (const auto &child : node.children())
        dropHtmlBlockMarks(*child);
}

int runConversion(const QStringList &args, QTextStream &out, QTextStream &err, const InputReader &readInput,
                  QString (*convert)(const QString &), const char *name)
{
    if (!args.isEmpty()) {
        err << name << ": takes no arguments (reads standard input)\n";
        return tool_exit::usage;
    }
    try {
        out << convert(readInput()) << '\n';
        return tool_exit::ok;
    } catch (const std::exception &error) {
        err << name << ": " << error.what() << '\n';
        return tool_exit::failed;
    }
}

} // namespace

QString markdownToDocumentText(const QString &markdown)
{
    auto page = std::make_unique<editor::Node>(QStringLiteral("page"));
    for (auto &block : editor::decodeMarkdown(markdown, markdownBlockParsers())) {
        dropHtmlBlockMarks(*block);
        page->appendChild(std::move(block));
    }
    if (page->childCount() == 0)
        page->appendChild(editor::makeTextNode(QStringLiteral("paragraph")));
    return dumpJsonString(editor::Document(std::move(page)).toJson());
}

QString documentToMarkdownText(const QString &stored)
{
    const editor::Document document = editor::Document::fromJson(parseJson(stored));
    std::vector<const editor::Node *> blocks;
    for (const auto &block : document.root().children())
        blocks.push_back(block.get());
    return editor::encodeMarkdown(blocks);
}

ToolCommand markdownToDocumentCommand(InputReader readInput)
{
    return {QStringLiteral("markdown-to-document"), QString(),
            QStringLiteral("Read Markdown on standard input, print the stored document JSON"),
            [readInput = std::move(readInput)](const QStringList &args, QTextStream &out, QTextStream &err) {
                return runConversion(args, out, err, readInput, markdownToDocumentText, "markdown-to-document");
            }};
}

ToolCommand documentToMarkdownCommand(InputReader readInput)
{
    return {QStringLiteral("document-to-markdown"), QString(),
            QStringLiteral("Read a stored document JSON on standard input, print its Markdown"),
            [readInput = std::move(readInput)](const QStringList &args, QTextStream &out, QTextStream &err) {
                return runConversion(args, out, err, readInput, documentToMarkdownText, "document-to-markdown");
            }};
}

} // namespace quellory
