/*
 * Builds the two conversion commands, Markdown to stored document JSON and back. Both hand their
 * reader and a conversion function to runConversion, which deals with arguments, output and exit
 * codes in one place. The conversions themselves work on strings and report bad input by throwing.
 */
#include "tools/quellory-tool/document_commands.h"

#include "features/editor/document/mention_markup.h"
#include "features/editor/public/stored_document.h"
#include "features/editor/public/markdown_export.h"
#include "platform/editor/node.h"
#include "platform/json/json.h"

namespace quellory {
namespace {

int runConversion(const QStringList &args, QTextStream &out, QTextStream &err, const InputReader &readInput,
                  QString (*convert)(const QString &), const char *name)
{
    // Checked before reading, so a wrong call fails at once instead of waiting for input.
    if (!args.isEmpty()) {
        err << name << ": takes no arguments (reads standard input)\n";
        return tool_exit::usage;
    }
    try {
        // The conversion finishes before anything is written, so when it throws the output stream
        // holds no partial result.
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
    // The loader's own reading of Markdown with mention markup, raw HTML and toggles.
    const editor::Document document = documentFromMarkupText(markdown);
    // Only the root's children are turned into JSON here; pageDocument then wraps them as a whole
    // document.
    std::vector<Json> blocks;
    for (const auto &block : document.root().children())
        blocks.push_back(editor::nodeToJson(*block));
    return dumpJsonString(pageDocument(std::move(blocks)));
}

QString documentToMarkdownText(const QString &stored)
{
    // The Markdown a note export writes, so the tool shows what users' files hold.
    return exportMarkdownBody(editor::Document::fromJson(parseJson(stored)));
}

ToolCommand markdownToDocumentCommand(InputReader readInput)
{
    // The reader is moved into the command's function, so the command keeps it for as long as it
    // exists and reads nothing until it is run.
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
