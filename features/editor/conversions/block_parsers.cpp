#include "features/editor/conversions/block_parsers.h"

namespace quellory {

using editor::Blocks;
using markup::NodePtr;

namespace {

Blocks single(std::unique_ptr<editor::Node> block)
{
    Blocks out;
    out.push_back(std::move(block));
    return out;
}

editor::Delta plainDelta(const QString &text)
{
    editor::Delta delta;
    delta.insert(text);
    return delta;
}

// A bullet or to-do element read with the content parser.
std::unique_ptr<editor::Node> itemBlock(const markup::Node &element, const editor::HtmlContentParser &content)
{
    editor::HtmlContent read = content(element);
    Json data = Json::object();
    QString type = QStringLiteral("bulleted_list");
    if (!element.is(u"quellory-bullet")) {
        type = QStringLiteral("todo_list");
        data["checked"] = element.attribute(u"checked") == u"true";
    }
    auto block = editor::makeTextNode(type, read.delta, std::move(data));
    for (auto &child : read.children)
        block->appendChild(std::move(child));
    return block;
}

Blocks itemParser(const markup::Node &element, const editor::HtmlContentParser &content)
{
    return single(itemBlock(element, content));
}

Blocks todoListParser(const markup::Node &element, const editor::HtmlContentParser &content)
{
    Blocks out;
    for (const NodePtr &child : element.childElements())
        out.push_back(itemBlock(*child, content));
    return out;
}

Blocks codeElementParser(const markup::Node &element, const editor::HtmlContentParser &)
{
    return single(codeBlock(element.attribute(u"language"), plainDelta(element.textContent())));
}

Blocks dividerElementParser(const markup::Node &, const editor::HtmlContentParser &)
{
    return single(std::make_unique<editor::Node>(QStringLiteral("divider")));
}

} // namespace

std::unique_ptr<editor::Node> codeBlock(const std::optional<QString> &language, const std::optional<editor::Delta> &delta)
{
    Json data = Json::object();
    data["delta"] = delta ? delta->toJson() : Json::array();
    if (language)
        data["language"] = toJson(*language);
    return std::make_unique<editor::Node>(QStringLiteral("code"), std::move(data));
}

const editor::HtmlElementParsers &pastedElementParsers()
{
    static const editor::HtmlElementParsers parsers = {
        {QStringLiteral("hr"), dividerElementParser},
        {QStringLiteral("quellory-code"), codeElementParser},
        {QStringLiteral("quellory-bullet"), itemParser},
        {QStringLiteral("quellory-todo"), itemParser},
        {QStringLiteral("quellory-todo-list"), todoListParser},
    };
    return parsers;
}

Blocks rawHtmlBlockParser(const markup::Node &node)
{
    if (!node.isText())
        return {};
    QString text = node.data();
    if (text.startsWith(u'\n'))
        text.remove(0, 1);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        return {};
    auto block = editor::makeTextNode(QStringLiteral("paragraph"), plainDelta(text));
    Json data = Json::object();
    data[kHtmlBlockKey] = true;
    data["delta"] = block->data()["delta"];
    block->setData(std::move(data));
    return single(std::move(block));
}

Blocks fencedCodeParser(const markup::Node &node)
{
    if (!node.is(u"pre") || node.children().empty() || !node.firstChild()->is(u"code"))
        return {};
    const markup::Node &code = *node.firstChild();
    QString text = code.textContent();
    if (text.endsWith(u'\n'))
        text.chop(1);
    std::optional<QString> language;
    if (std::optional<QString> className = code.attribute(u"class")) {
        const qsizetype prefix = className->indexOf(u"language-");
        if (prefix >= 0)
            className->remove(prefix, 9);
        language = *className;
    }
    return single(codeBlock(language, plainDelta(text)));
}

bool isMarkdownBlockElement(const markup::Node &node)
{
    static const QStringList names = {
        QStringLiteral("p"),  QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("li"), QStringLiteral("blockquote"),
        QStringLiteral("pre"), QStringLiteral("hr"), QStringLiteral("table"), QStringLiteral("h1"), QStringLiteral("h2"),
        QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6")};
    return node.isElement() && names.contains(node.localName());
}

std::vector<NodePtr> flattenQuoteChildren(const std::vector<NodePtr> &nodes)
{
    std::vector<NodePtr> leaves;
    for (const NodePtr &node : nodes) {
        const auto &children = node->children();
        const bool holdsBlocks = node->isElement()
                                 && std::any_of(children.begin(), children.end(),
                                                [](const NodePtr &child) { return isMarkdownBlockElement(*child); });
        if (!holdsBlocks) {
            leaves.push_back(node);
            continue;
        }
        for (const NodePtr &leaf : flattenQuoteChildren(children))
            leaves.push_back(leaf);
    }
    return leaves;
}

Blocks blockQuoteParser(const markup::Node &node)
{
    if (!node.is(u"blockquote"))
        return {};
    std::vector<NodePtr> sequence;
    for (const NodePtr &leaf : flattenQuoteChildren(node.children())) {
        if (!sequence.empty())
            sequence.push_back(markup::Node::text(QStringLiteral("\n")));
        sequence.push_back(leaf);
    }
    return single(editor::makeTextNode(QStringLiteral("quote"), editor::markdownInlineDelta(sequence)));
}

const editor::MarkdownBlockParsers &markdownBlockParsers()
{
    static const editor::MarkdownBlockParsers parsers = editor::markdownParsersWith({
        {QStringLiteral("rawHtmlBlock"), [](const markup::Node &node, const editor::MarkdownBlockParsers &) { return rawHtmlBlockParser(node); }},
        {QStringLiteral("fencedCode"), [](const markup::Node &node, const editor::MarkdownBlockParsers &) { return fencedCodeParser(node); }},
        {QStringLiteral("blockQuote"), [](const markup::Node &node, const editor::MarkdownBlockParsers &) { return blockQuoteParser(node); }},
    });
    return parsers;
}

} // namespace quellory
