#include "platform/editor/codecs/html_encoder.h"

#include "platform/editor/codecs/html_decoder.h"

#include <algorithm>

namespace quellory::editor {
namespace {

using markup::NodePtr;
using Element = markup::Node;

bool isListType(const QString &type)
{
    return type == u"bulleted_list" || type == u"numbered_list" || type == u"todo_list";
}

QString listTagOf(const QString &type)
{
    return type == u"numbered_list" ? QStringLiteral("ol") : QStringLiteral("ul");
}

bool flag(const Json &attributes, const char *key)
{
    const auto found = attributes.find(key);
    return found != attributes.end() && found->is_boolean() && found->get<bool>();
}

int integerData(const Node &block, const char *key)
{
    const auto found = block.data().find(key);
    return found != block.data().end() && found->is_number_integer() ? int(std::clamp<qint64>(found->get<qint64>(), 0, 10000)) : 0;
}

QString stringAttribute(const Json &attributes, const char *key)
{
    const auto found = attributes.find(key);
    return found != attributes.end() ? jsonString(*found) : QString();
}

NodePtr wrap(const QString &name, NodePtr inner, std::vector<Element::Attribute> attributes = {})
{
    NodePtr element = Element::element(name, std::move(attributes));
    element->appendChild(inner);
    return element;
}

NodePtr inlineRun(const DeltaOp &op)
{
    NodePtr node = Element::text(op.text);
    const Json &attributes = op.attributes;
    if (!attributes.is_object())
        return node;
    if (flag(attributes, "code"))
        node = wrap(QStringLiteral("code"), node);
    if (flag(attributes, "strikethrough"))
        node = wrap(QStringLiteral("s"), node);
    if (flag(attributes, "underline"))
        node = wrap(QStringLiteral("u"), node);
    if (flag(attributes, "italic"))
        node = wrap(QStringLiteral("em"), node);
    if (flag(attributes, "bold"))
        node = wrap(QStringLiteral("strong"), node);
    QStringList styles;
    if (const QString color = stringAttribute(attributes, "font_color"); !color.isEmpty())
        styles << QStringLiteral("color: ") + color;
    if (const QString background = stringAttribute(attributes, "bg_color"); !background.isEmpty())
        styles << QStringLiteral("background-color: ") + background;
    if (!styles.isEmpty())
        node = wrap(QStringLiteral("span"), node, {{QStringLiteral("style"), styles.join(QStringLiteral("; "))}});
    if (const QString href = stringAttribute(attributes, "href"); !href.isEmpty())
        node = wrap(QStringLiteral("a"), node, {{QStringLiteral("href"), href}});
    return node;
}

class HtmlWriter {
public:
    explicit HtmlWriter(const HtmlBlockEncoders &first) : m_first(first) {}

    std::vector<NodePtr> blocks(const std::vector<const Node *> &blocks)
    {
        std::vector<NodePtr> out;
        NodePtr openList;
        QString openType;
        for (const Node *block : blocks) {
            if (const HtmlBlockEncoder *encoder = applicationEncoder(block->type())) {
                openList.reset();
                for (const NodePtr &node : encoder->toNodes(*block))
                    out.push_back(node);
                continue;
            }
            if (!isListType(block->type())) {
                openList.reset();
                for (const NodePtr &node : standard(*block))
                    out.push_back(node);
                continue;
            }
            if (!openList || openType != block->type()) {
                openList = Element::element(listTagOf(block->type()));
                openType = block->type();
                const auto number = block->data().find("number");
                if (openType == u"numbered_list" && number != block->data().end() && number->is_number_integer())
                    openList->setAttribute(QStringLiteral("start"), QString::number(number->get<qint64>()));
                out.push_back(openList);
            }
            openList->appendChild(listItem(*block));
        }
        return out;
    }

private:
    const HtmlBlockEncoder *applicationEncoder(const QString &type) const
    {
        for (const HtmlBlockEncoder &encoder : m_first) {
            if (encoder.type == type)
                return &encoder;
        }
        return nullptr;
    }

    std::vector<NodePtr> childrenOf(const Node &block)
    {
        std::vector<const Node *> children;
        for (const auto &child : block.children())
            children.push_back(child.get());
        return blocks(children);
    }

    NodePtr textElement(const QString &name, const Node &block)
    {
        NodePtr element = Element::element(name);
        for (const NodePtr &node : inlineHtmlNodes(block.delta()))
            element->appendChild(node);
        return element;
    }

    NodePtr listItem(const Node &block)
    {
        NodePtr item = Element::element(QStringLiteral("li"));
        if (block.type() == u"todo_list") {
            NodePtr checkbox = Element::element(QStringLiteral("input"), {{QStringLiteral("type"), QStringLiteral("checkbox")}});
            const auto checked = block.data().find("checked");
            if (checked != block.data().end() && checked->is_boolean() && checked->get<bool>())
                checkbox->setAttribute(QStringLiteral("checked"), QString());
            item->appendChild(checkbox);
        }
        for (const NodePtr &node : inlineHtmlNodes(block.delta()))
            item->appendChild(node);
        for (const NodePtr &node : childrenOf(block))
            item->appendChild(node);
        return item;
    }

    std::vector<NodePtr> standard(const Node &block)
    {
        const QString &type = block.type();
        std::vector<NodePtr> out;
        if (type == u"heading") {
            const auto level = block.data().find("level");
            const qint64 value = level != block.data().end() && level->is_number_integer() ? level->get<qint64>() : 1;
            out.push_back(textElement(QStringLiteral("h%1").arg(std::clamp<qint64>(value, 1, 6)), block));
        } else if (type == u"quote") {
            NodePtr quote = textElement(QStringLiteral("blockquote"), block);
            for (const NodePtr &node : childrenOf(block))
                quote->appendChild(node);
            return {quote};
        } else if (type == u"code") {
            NodePtr code = Element::element(QStringLiteral("code"));
            code->appendChild(Element::text(block.delta().plainText()));
            out.push_back(wrap(QStringLiteral("pre"), code));
        } else if (type == u"divider") {
            out.push_back(Element::element(QStringLiteral("hr")));
        } else if (type == u"image") {
            const QString url = jsonString(block.data().value("url", Json()));
            if (!url.isEmpty())
                out.push_back(Element::element(QStringLiteral("img"), {{QStringLiteral("src"), url}}));
        } else if (type == u"table") {
            out.push_back(table(block));
            return out;
        } else if (block.hasDelta()) {
            out.push_back(textElement(QStringLiteral("p"), block));
        }
        for (const NodePtr &node : childrenOf(block))
            out.push_back(node);
        return out;
    }

    NodePtr table(const Node &block)
    {
        const int columns = integerData(block, "colsLen");
        const int rows = integerData(block, "rowsLen");
        NodePtr table = Element::element(QStringLiteral("table"));
        NodePtr body = Element::element(QStringLiteral("tbody"));
        table->appendChild(body);
        for (int row = 0; row < rows; ++row) {
            NodePtr tr = Element::element(QStringLiteral("tr"));
            for (int column = 0; column < columns; ++column) {
                NodePtr td = Element::element(QStringLiteral("td"));
                if (Node *cell = tableCellByOrder(const_cast<Node &>(block), column, row)) {
                    for (const NodePtr &node : childrenOf(*cell))
                        td->appendChild(node);
                }
                tr->appendChild(td);
            }
            body->appendChild(tr);
        }
        return table;
    }

    const HtmlBlockEncoders &m_first;
};

} // namespace

QString HtmlBlockEncoder::toText(const Node &block) const
{
    return htmlText(toNodes(block));
}

std::vector<NodePtr> inlineHtmlNodes(const Delta &delta)
{
    std::vector<NodePtr> out;
    for (const DeltaOp &op : delta.ops()) {
        if (op.isInsert())
            out.push_back(inlineRun(op));
    }
    return out;
}

std::vector<NodePtr> encodeHtmlNodes(const std::vector<const Node *> &blocks, const HtmlBlockEncoders &first)
{
    return HtmlWriter(first).blocks(blocks);
}

QString encodeHtml(const std::vector<const Node *> &blocks, const HtmlBlockEncoders &first)
{
    return htmlText(encodeHtmlNodes(blocks, first));
}

QString htmlText(const std::vector<NodePtr> &nodes)
{
    QString out;
    for (const NodePtr &node : nodes)
        out += node->outerHtml();
    return out;
}

} // namespace quellory::editor
