/*
 * Turns parsed HTML into editor blocks in one recursive walk. Each child node is classed as inline
 * or block: inline nodes add text and formatting to a delta, while block nodes become text, list,
 * image or table nodes, or are replaced by what their children give. Two readers share that walk.
 * One wraps loose inline runs in paragraphs, for containers and table cells; the other hands text
 * and child blocks back separately, for elements that become a text block themselves. Parsers
 * supplied by the caller join in for element names the standard block set doesn't cover, and can
 * call back into the walk for an element's content.
 */
#include "platform/editor/codecs/html_decoder.h"

#include "platform/markup/html_dom.h"

#include <QRegularExpression>

namespace quellory::editor {
namespace {

using markup::NodePtr;
using Element = markup::Node;

// Accepts h1 to h6 only. The size test comes first, so at(0) and at(1) are never out of range.
bool isHeading(const QString &name)
{
    return name.size() == 2 && name.at(0) == u'h' && name.at(1) >= u'1' && name.at(1) <= u'6';
}

// The style's value for a property, lower-cased keys, or empty.
QString styleValue(const Element &element, const QString &property)
{
    // Only the property name is lower-cased, so callers must pass it in lower case, and the value
    // keeps its own case: "Font-Weight: 700" asked for as "font-weight" gives "700".
    const QString style = element.attribute(u"style").value_or(QString());
    for (const QString &declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        // The declaration is cut at its first colon, so later colons stay in the value. One with
        // no colon, or with nothing before it, is skipped.
        if (colon > 0 && declaration.left(colon).trimmed().toLower() == property)
            return declaration.mid(colon + 1).trimmed();
    }
    return QString();
}

// Strips spaces from both ends of the whole delta, across op borders: the ops "  " and " a " end
// as the single op "a". Only plain spaces go, so a newline from a line break stops the trimming
// and is kept.
void trimDelta(Delta &delta)
{
    std::vector<DeltaOp> ops = delta.ops();
    while (!ops.empty()) {
        QString &text = ops.front().text;
        qsizetype lead = 0;
        while (lead < text.size() && text.at(lead) == u' ')
            ++lead;
        text.remove(0, lead);
        if (!text.isEmpty())
            break;
        // The op held nothing but spaces. It is dropped and the next one is trimmed in turn, since
        // that is now the start of the text.
        ops.erase(ops.begin());
    }
    while (!ops.empty()) {
        QString &text = ops.back().text;
        while (!text.isEmpty() && text.back() == u' ')
            text.chop(1);
        if (!text.isEmpty())
            break;
        ops.pop_back();
    }
    delta = Delta(std::move(ops));
}

} // namespace

// makeTableNode lays its cells out column by column; a lookup by position data would make filling a
// large pasted table quadratic.
Node *tableCellByOrder(Node &table, int column, int row)
{
    // Gives -1 for a missing or non-integer value, which equals no valid position and fails the
    // rows > 0 test below.
    const auto integer = [](const Json &data, const char *key) {
        const auto found = data.find(key);
        return found != data.end() && found->is_number_integer() ? found->get<qint64>() : -1;
    };
    const qint64 rows = integer(table.data(), "rowsLen");
    // With 3 rows, column 2 and row 1 give child 2 * 3 + 1 = 7. The product is taken in 64 bits so
    // that it can't overflow an int.
    const qint64 index = qint64(column) * rows + row;
    Node *cell = rows > 0 && index < table.childCount() ? table.childAt(int(index)) : nullptr;
    // The computed child is trusted only if its own position data agrees. A table whose children
    // are in another order falls through to the lookup by position.
    if (cell && integer(cell->data(), "colPosition") == column && integer(cell->data(), "rowPosition") == row)
        return cell;
    return tableCellAt(table, column, row);
}

namespace {

// Reads one document or subtree. It keeps references to the caller's parsers and options, so both
// must outlive it.
class HtmlReader {
public:
    HtmlReader(const HtmlElementParsers &custom, const HtmlDecodeOptions &options) : m_custom(custom), m_options(options)
    {
        // The callback captures this, so a reader must not be copied or moved: the copy's callback
        // would still point at the first object.
        m_contentParser = [this](const Element &element) { return content(element); };
    }

    // The blocks of a sequence of sibling nodes: inline runs between blocks become paragraphs.
    Blocks blocks(const Element &container)
    {
        Blocks out;
        Delta pending;
        // Ends the current inline run. A run that trims to nothing, such as the white space
        // between two block tags, makes no paragraph. Resetting the delta also lets the next run
        // drop its leading space.
        const auto flush = [&] {
            trimDelta(pending);
            if (!pending.isEmpty())
                out.push_back(makeTextNode(QStringLiteral("paragraph"), pending));
            pending = Delta();
        };
        for (const NodePtr &child : container.children()) {
            if (isInlineNode(*child)) {
                readInline(*child, Json(), pending);
                continue;
            }
            flush();
            for (auto &block : blockElement(*child))
                out.push_back(std::move(block));
        }
        flush();
        return out;
    }

private:
    // For standard inline elements the name alone decides. Any other unlisted element without a
    // custom parser is judged by its content, through mutual recursion with holdsBlocks: with only
    // text inside it is inline, with a "p" inside it is a block.
    bool isInlineNode(const Element &node) const
    {
        if (node.isText())
            return true;
        if (!node.isElement())
            return false;
        const QString &name = node.localName();
        if (name == u"br" || isStandardInlineHtmlElement(name))
            return true;
        // Elements read through: inline when they hold no block content of their own.
        return !isStandardBlockHtmlElement(name) && !m_custom.contains(name) && !holdsBlocks(node);
    }

    bool holdsBlocks(const Element &node) const
    {
        for (const NodePtr &child : node.children()) {
            if (child->isElement() && !isInlineNode(*child))
                return true;
        }
        return false;
    }

    // Unlike blocks(), this makes no paragraphs: all inline children go into one delta, whether
    // they stand before or after a block child, and the blocks are collected beside it. The caller
    // decides where they go.
    HtmlContent content(const Element &element)
    {
        HtmlContent out;
        for (const NodePtr &child : element.children()) {
            if (isInlineNode(*child)) {
                readInline(*child, Json(), out.delta);
            } else {
                for (auto &block : blockElement(*child))
                    out.children.push_back(std::move(block));
            }
        }
        trimDelta(out.delta);
        return out;
    }

    // The attributes come in by value, so what an element adds reaches its descendants but not its
    // siblings. Tag and style are both read, and they only add to what was inherited.
    Json inlineAttributes(const Element &element, Json attributes) const
    {
        const QString &name = element.localName();
        // The object is made on first use, so text without formatting keeps the null value it
        // started with.
        const auto set = [&](const char *key, Json value) {
            if (!attributes.is_object())
                attributes = Json::object();
            attributes[key] = std::move(value);
        };
        if (name == u"b" || name == u"strong")
            set("bold", true);
        else if (name == u"i" || name == u"em")
            set("italic", true);
        else if (name == u"u")
            set("underline", true);
        else if (name == u"s" || name == u"del")
            set("strikethrough", true);
        else if (name == u"code")
            set("code", true);
        else if (name == u"a" && element.hasAttribute(u"href"))
            set("href", toJson(*element.attribute(u"href")));
        const QString weight = styleValue(element, QStringLiteral("font-weight"));
        // toInt gives 0 for text that is not a number, so "normal" is not bold. Of the numeric
        // weights, "600" is bold and "500" is not.
        if (weight == u"bold" || weight.toInt() >= 600)
            set("bold", true);
        if (styleValue(element, QStringLiteral("font-style")) == u"italic")
            set("italic", true);
        const QString decoration = styleValue(element, QStringLiteral("text-decoration"));
        if (decoration.contains(u"underline"))
            set("underline", true);
        if (decoration.contains(u"line-through"))
            set("strikethrough", true);
        if (m_options.keepTextColors) {
            QString color = styleValue(element, QStringLiteral("color"));
            if (color.isEmpty() && name == u"font")
                color = element.attribute(u"color").value_or(QString());
            if (!color.isEmpty())
                set("font_color", toJson(color));
            QString background = styleValue(element, QStringLiteral("background-color"));
            if (!background.isEmpty())
                set("bg_color", toJson(background));
        }
        return attributes;
    }

    void readInline(const Element &node, const Json &attributes, Delta &delta)
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        if (node.isText()) {
            QString text = node.data();
            text.replace(blanks, QStringLiteral(" "));
            // White space collapses across elements, and says nothing after a line break.
            const bool afterBlank = delta.isEmpty() || delta.ops().back().text.endsWith(u' ')
                                    || delta.ops().back().text.endsWith(u'\n');
            // The delta is shared by the whole run, so its last character may come from another
            // element: "a " in a bold element followed by " b" outside gives "a b" with one space.
            if (afterBlank && text.startsWith(u' '))
                text.remove(0, 1);
            if (!text.isEmpty())
                delta.insert(text, attributes);
            return;
        }
        if (node.is(u"br")) {
            delta.insert(QStringLiteral("\n"), attributes);
            return;
        }
        const Json inner = inlineAttributes(node, attributes);
        for (const NodePtr &child : node.children())
            readInline(*child, inner, delta);
    }

    Blocks blockElement(const Element &element)
    {
        Blocks out;
        if (!element.isElement())
            return out;
        const QString &name = element.localName();
        // Standard block names are handled below even if a custom parser is registered for them.
        // The parser gets the content callback so that it can read nested content by the same
        // rules.
        if (const auto found = m_custom.constFind(name); found != m_custom.constEnd() && !isStandardBlockHtmlElement(name))
            return (*found)(element, m_contentParser);
        if (name == u"p" || isHeading(name) || name == u"blockquote") {
            HtmlContent read = content(element);
            Json data = Json::object();
            QString type = QStringLiteral("paragraph");
            if (isHeading(name)) {
                type = QStringLiteral("heading");
                // "h3" gives level 3; isHeading has already ensured a single digit from 1 to 6.
                data["level"] = name.mid(1).toInt();
            } else if (name == u"blockquote") {
                type = QStringLiteral("quote");
            }
            auto block = makeTextNode(type, read.delta, std::move(data));
            // A quote keeps its inner blocks; a paragraph or heading is followed by them.
            if (type == u"quote") {
                for (auto &child : read.children)
                    block->appendChild(std::move(child));
                // The moved-from entries must go, or the loop below would add null blocks after
                // the quote.
                read.children.clear();
            }
            out.push_back(std::move(block));
            for (auto &child : read.children)
                out.push_back(std::move(child));
            return out;
        }
        if (name == u"ul" || name == u"ol")
            return listItems(element, name == u"ol");
        // A list item met outside a list reads as a bulleted one.
        if (name == u"li")
            return listItem(element, false, std::nullopt);
        if (name == u"table")
            return table(element);
        if (name == u"img") {
            if (const std::optional<QString> src = element.attribute(u"src"); src && !src->isEmpty())
                out.push_back(imageBlock(element, *src));
            return out;
        }
        // An input makes no block of its own; a checkbox is looked at by listItem instead.
        if (name == u"input")
            return out;
        // "div", "section" and elements read through: their children in their place.
        return blocks(element);
    }

    std::unique_ptr<Node> imageBlock(const Element &element, const QString &src)
    {
        Json data = Json::object();
        data["url"] = toJson(src);
        data["align"] = "center";
        bool numeric = false;
        // The whole string must be a number: "120" sets a width, while "50%", "120px" or a missing
        // attribute leaves it out.
        const double width = element.attribute(u"width").value_or(QString()).toDouble(&numeric);
        if (numeric && width > 0)
            data["width"] = width;
        return std::make_unique<Node>(QStringLiteral("image"), std::move(data));
    }

    Blocks listItems(const Element &list, bool numbered)
    {
        std::optional<int> start;
        bool ok = false;
        const int number = list.attribute(u"start").value_or(QString()).toInt(&ok);
        // The start stays unset for a bulleted list and for a missing or non-integer attribute.
        if (numbered && ok)
            start = number;
        Blocks out;
        for (const NodePtr &child : list.children()) {
            if (child->is(u"li")) {
                // Elements other than "li" placed directly in the list, such as a nested list,
                // become siblings of the items. Text between items is ignored.
                for (auto &block : listItem(*child, numbered, start))
                    out.push_back(std::move(block));
            } else if (child->isElement()) {
                for (auto &block : blockElement(*child))
                    out.push_back(std::move(block));
            }
        }
        return out;
    }

    Blocks listItem(const Element &item, bool numbered, std::optional<int> start)
    {
        HtmlContent read = content(item);
        Json data = Json::object();
        QString type = numbered ? QStringLiteral("numbered_list") : QStringLiteral("bulleted_list");
        const NodePtr checkbox = item.querySelector(QStringLiteral("input[type=checkbox]"));
        // The search may find a checkbox deep inside a nested list; comparing it with the first
        // child element keeps that from turning the outer item into a to-do. A checkbox found also
        // means there is at least one child element, so front() is valid.
        if (checkbox && item.childElements().front() == checkbox) {
            type = QStringLiteral("todo_list");
            // Presence alone counts, whatever the attribute's value.
            data["checked"] = checkbox->hasAttribute(u"checked");
        } else if (numbered && start) {
            data["number"] = *start;
        }
        auto block = makeTextNode(type, read.delta, std::move(data));
        for (auto &child : read.children)
            block->appendChild(std::move(child));
        Blocks out;
        out.push_back(std::move(block));
        return out;
    }

    Blocks table(const Element &element)
    {
        std::vector<std::vector<NodePtr>> rows;
        // The search covers descendants, so rows wrapped in "thead" or "tbody" are found too. Rows
        // without cells are dropped and don't count in the row positions below.
        for (const NodePtr &row : element.querySelectorAll(QStringLiteral("tr"))) {
            std::vector<NodePtr> cells;
            for (const NodePtr &cell : row->childElements()) {
                if (cell->is(u"td") || cell->is(u"th"))
                    cells.push_back(cell);
            }
            if (!cells.empty())
                rows.push_back(std::move(cells));
        }
        Blocks out;
        // The widest row sets the column count. With rows of 3 and 2 cells the table gets 3
        // columns, and the last cell of the second row stays as makeTableNode made it.
        size_t columns = 0;
        for (const auto &row : rows)
            columns = std::max(columns, row.size());
        if (rows.empty() || columns == 0)
            return out;
        auto table = makeTableNode(int(columns), int(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                Blocks cellBlocks = blocks(*rows[r][c]);
                // An empty source cell leaves the new cell's initial content in place.
                if (cellBlocks.empty())
                    continue;
                Node *cell = tableCellByOrder(*table, int(c), int(r));
                // The initial content is removed first, otherwise it would stand before the blocks
                // read from the source.
                while (cell->childCount() > 0)
                    cell->takeChild(0);
                for (auto &block : cellBlocks)
                    cell->appendChild(std::move(block));
            }
        }
        out.push_back(std::move(table));
        return out;
    }

    const HtmlElementParsers &m_custom;
    const HtmlDecodeOptions &m_options;
    HtmlContentParser m_contentParser;
};

} // namespace

// Names are compared exactly, in lower case. "span" and "mark" add no formatting by name, but
// their style is still read.
bool isStandardInlineHtmlElement(const QString &localName)
{
    static const QStringList names = {QStringLiteral("a"),    QStringLiteral("i"),    QStringLiteral("em"),
                                      QStringLiteral("b"),    QStringLiteral("u"),    QStringLiteral("del"),
                                      QStringLiteral("strong"), QStringLiteral("span"), QStringLiteral("code"),
                                      QStringLiteral("s"),    QStringLiteral("font"), QStringLiteral("mark")};
    return names.contains(localName);
}

// A name listed here always starts a block and can't be taken over by a custom parser. One added
// here without a case in blockElement is simply read through to its children.
bool isStandardBlockHtmlElement(const QString &localName)
{
    static const QStringList names = {QStringLiteral("ul"),    QStringLiteral("ol"),  QStringLiteral("div"),
                                      QStringLiteral("li"),    QStringLiteral("table"), QStringLiteral("p"),
                                      QStringLiteral("blockquote"), QStringLiteral("input"), QStringLiteral("img"),
                                      QStringLiteral("section")};
    return names.contains(localName) || isHeading(localName);
}

// The reader lives only for this call, so the references it holds to the parsers and options stay
// valid throughout.
Blocks decodeHtmlChildren(const markup::Node &container, const HtmlElementParsers &custom, const HtmlDecodeOptions &options)
{
    return HtmlReader(custom, options).blocks(container);
}

// Only the body is read, so text in the head never becomes a block. Without a body the result is
// empty.
Blocks decodeHtml(const QString &html, const HtmlElementParsers &custom, const HtmlDecodeOptions &options)
{
    const markup::NodePtr document = markup::parseHtmlDocument(html);
    const markup::NodePtr body = markup::firstElementNamed(*document, u"body");
    if (!body)
        return {};
    return decodeHtmlChildren(*body, custom, options);
}

} // namespace quellory::editor
