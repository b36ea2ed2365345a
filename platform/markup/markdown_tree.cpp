/*
 * Parses Markdown with cmark-gfm and builds the matching HTML tree. The cmark iterator reports
 * entering and leaving containers, and a stack of frames tracks which target element receives
 * content at each moment. Inline "<u>" and "</u>" tags arrive as separate leaves, so they open and
 * close frames of their own. Table rows are grouped when their table is left. Formulas are split
 * out of the text last, because that step looks at a text node's ancestors.
 */
#include "platform/markup/markdown_tree.h"

#include "platform/markup/cmark_document.h"

#include <QRegularExpression>

#include <cmark-gfm-core-extensions.h>

#include <cstring>
#include <memory>

namespace quellory::markup {
namespace {

QString literalOf(cmark_node *node)
{
    return QString::fromUtf8(cmark_node_get_literal(node));
}

bool hasTypeString(cmark_node *node, const char *name)
{
    // Extension nodes such as tables get their type numbers at run time, so they are recognised by
    // name.
    const char *type = cmark_node_get_type_string(node);
    return type && std::strcmp(type, name) == 0;
}

bool isTaskItem(cmark_node *node)
{
    // The tasklist extension leaves the node type as a plain item and changes only the type
    // string, so both are tested.
    return cmark_node_get_type(node) == CMARK_NODE_ITEM && hasTypeString(node, "tasklist");
}

NodePtr taskCheckbox(cmark_node *item)
{
    const bool checked = cmark_gfm_extensions_get_tasklist_item_checked(item);
    return Node::element(QStringLiteral("input"), {{QStringLiteral("type"), QStringLiteral("checkbox")},
                                                   {QStringLiteral("checked"), checked ? QStringLiteral("true") : QStringLiteral("false")}});
}

NodePtr listElement(cmark_node *node)
{
    if (cmark_node_get_list_type(node) != CMARK_ORDERED_LIST)
        return Node::element(QStringLiteral("ul"));
    NodePtr list = Node::element(QStringLiteral("ol"));
    const int start = cmark_node_get_list_start(node);
    // The attribute is written only when it differs from the HTML default: a list beginning with
    // "3." gets start="3", one beginning with "1." gets none.
    if (start != 1)
        list->setAttribute(QStringLiteral("start"), QString::number(start));
    return list;
}

NodePtr codeBlockElement(cmark_node *node)
{
    NodePtr code = Node::element(QStringLiteral("code"));
    const QString info = QString::fromUtf8(cmark_node_get_fence_info(node)).trimmed();
    // Only the first word of the fence info counts: "cpp title=x" gives the class "language-cpp".
    // An indented block has no info and so gets no class.
    const QString language = info.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    if (!language.isEmpty())
        code->setAttribute(QStringLiteral("class"), QStringLiteral("language-") + language);
    code->appendChild(Node::text(literalOf(node)));
    NodePtr pre = Node::element(QStringLiteral("pre"));
    pre->appendChild(code);
    return pre;
}

// The element a container node opens; null for a paragraph in a list item (its content joins the item).
NodePtr containerElement(cmark_node *node)
{
    const char *type = cmark_node_get_type_string(node);
    const QString name = QString::fromLatin1(type ? type : "");
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_PARAGRAPH: {
        cmark_node *parent = cmark_node_parent(node);
        if (parent && cmark_node_get_type(parent) == CMARK_NODE_ITEM)
            return nullptr;
        return Node::element(QStringLiteral("p"));
    }
    case CMARK_NODE_HEADING: return Node::element(QStringLiteral("h%1").arg(cmark_node_get_heading_level(node)));
    case CMARK_NODE_BLOCK_QUOTE: return Node::element(QStringLiteral("blockquote"));
    case CMARK_NODE_LIST: return listElement(node);
    case CMARK_NODE_ITEM: {
        NodePtr item = Node::element(QStringLiteral("li"));
        if (isTaskItem(node)) {
            item->setAttribute(QStringLiteral("class"), QStringLiteral("task-list-item"));
            // The checkbox has to be the item's first child: parseMarkdownTree() looks for a lone
            // "input" to tell that the item has no text yet.
            item->appendChild(taskCheckbox(node));
        }
        return item;
    }
    case CMARK_NODE_EMPH: return Node::element(QStringLiteral("em"));
    case CMARK_NODE_STRONG: return Node::element(QStringLiteral("strong"));
    case CMARK_NODE_LINK: {
        NodePtr link = Node::element(QStringLiteral("a"), {{QStringLiteral("href"), QString::fromUtf8(cmark_node_get_url(node))}});
        const QString title = QString::fromUtf8(cmark_node_get_title(node));
        if (!title.isEmpty())
            link->setAttribute(QStringLiteral("title"), title);
        return link;
    }
    case CMARK_NODE_IMAGE: {
        NodePtr image = Node::element(QStringLiteral("img"), {{QStringLiteral("src"), QString::fromUtf8(cmark_node_get_url(node))}});
        const QString title = QString::fromUtf8(cmark_node_get_title(node));
        if (!title.isEmpty())
            image->setAttribute(QStringLiteral("title"), title);
        return image;
    }
    default: break;
    }
    // Extension types have no case label above and arrive here through the default. A kind that
    // isn't named below becomes a span, so its content is kept.
    if (name == u"table")
        return Node::element(QStringLiteral("table"));
    if (name == u"table_header" || name == u"table_row")
        return Node::element(QStringLiteral("tr"));
    if (name == u"table_cell") {
        cmark_node *row = cmark_node_parent(node);
        const bool header = row && cmark_gfm_extensions_get_table_row_is_header(row);
        return Node::element(header ? QStringLiteral("th") : QStringLiteral("td"));
    }
    if (name == u"strikethrough")
        return Node::element(QStringLiteral("del"));
    return Node::element(QStringLiteral("span"));
}

// The node a leaf adds; null for nothing.
NodePtr leafNode(cmark_node *node)
{
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_TEXT: return Node::text(literalOf(node));
    case CMARK_NODE_SOFTBREAK: return Node::text(QStringLiteral("\n"));
    case CMARK_NODE_LINEBREAK: return Node::element(QStringLiteral("br"));
    case CMARK_NODE_CODE: {
        NodePtr code = Node::element(QStringLiteral("code"));
        code->appendChild(Node::text(literalOf(node)));
        return code;
    }
    case CMARK_NODE_HTML_BLOCK:
    // Raw HTML becomes a text node, so serialising it shows the tags as escaped text instead of
    // turning them into elements.
    case CMARK_NODE_HTML_INLINE: return Node::text(literalOf(node));
    case CMARK_NODE_CODE_BLOCK: return codeBlockElement(node);
    case CMARK_NODE_THEMATIC_BREAK: return Node::element(QStringLiteral("hr"));
    default: return nullptr;
    }
}

// The kinds the iterator enters only once.
bool isLeaf(cmark_node *node)
{
    // This list must agree with cmark's own leaves, which get no exit event. A leaf missing here
    // would be pushed as a container and take in the siblings after it until its parent is left.
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_HTML_BLOCK:
    case CMARK_NODE_THEMATIC_BREAK:
    case CMARK_NODE_CODE_BLOCK:
    case CMARK_NODE_TEXT:
    case CMARK_NODE_SOFTBREAK:
    case CMARK_NODE_LINEBREAK:
    case CMARK_NODE_CODE:
    case CMARK_NODE_HTML_INLINE: return true;
    default: return false;
    }
}

bool isUnderlineTag(cmark_node *node, bool closing)
{
    if (cmark_node_get_type(node) != CMARK_NODE_HTML_INLINE)
        return false;
    // Only the bare tag counts, in either case: "<U>" is an underline, while a "<u>" with
    // attributes stays text.
    return literalOf(node).trimmed().compare(closing ? u"</u>" : u"<u>", Qt::CaseInsensitive) == 0;
}

// A table's rows grouped: the header row into "thead", the others into "tbody".
void groupTableRows(Node &table)
{
    // This copy of the list keeps the order while the rows move. From r1, r2, r3 the table passes
    // through r2, r3, thead, tbody and ends as thead with r1 and tbody with r2 and r3. A table
    // with only a header row gets no tbody.
    std::vector<NodePtr> rows = table.childElements();
    if (rows.empty())
        return;
    NodePtr head = Node::element(QStringLiteral("thead"));
    table.appendChild(head);
    head->appendChild(rows.front());
    if (rows.size() > 1) {
        NodePtr body = Node::element(QStringLiteral("tbody"));
        table.appendChild(body);
        for (size_t i = 1; i < rows.size(); ++i)
            body->appendChild(rows[i]);
    }
}

// Text between single dollar signs, not part of "$$".
const QRegularExpression &formulaPattern()
{
    // "$x$" matches and captures "x"; "$$x$$" doesn't, since each of its dollars touches another.
    // A formula can't be empty or run over a line break.
    static const QRegularExpression pattern(QStringLiteral(R"((?<!\$)\$(?!\$)([^$\n]+?)(?<!\$)\$(?!\$))"));
    return pattern;
}

// Replaces a text node by its pieces: "a $x$ b" matches from 2 to 5 and gives the text "a ", a
// formula element and the text " b". The node needs a parent, and the caller must hold a
// reference, since remove() may drop the tree's last one.
void splitFormulas(Node &textNode)
{
    const QString text = textNode.data();
    std::vector<NodePtr> pieces;
    qsizetype cursor = 0;
    for (auto it = formulaPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > cursor)
            pieces.push_back(Node::text(text.mid(cursor, match.capturedStart() - cursor)));
        NodePtr formula = Node::element(QStringLiteral("formula"), {{QStringLiteral("formula"), match.captured(1)}});
        // The child text is only a "$" placeholder; the formula's source is kept in the attribute.
        formula->appendChild(Node::text(QStringLiteral("$")));
        pieces.push_back(formula);
        cursor = match.capturedEnd();
    }
    // No match leaves the node untouched in the tree.
    if (pieces.empty())
        return;
    if (cursor < text.size())
        pieces.push_back(Node::text(text.mid(cursor)));
    Node *parent = textNode.parent();
    // Parent and index are read before the removal, which clears both; the pieces then go in where
    // the node stood.
    const qsizetype index = textNode.indexInParent();
    textNode.remove();
    parent->insertChildren(index, pieces);
}

bool insideCode(const Node &node)
{
    for (const Node *up = node.parent(); up; up = up->parent()) {
        if (up->is(u"code") || up->is(u"pre"))
            return true;
    }
    return false;
}

void addFormulas(Node &document)
{
    // descendants() returns a finished list, so replacing nodes doesn't disturb the loop, the new
    // pieces aren't scanned again, and each replaced node stays alive while it is being split.
    for (const NodePtr &node : document.descendants()) {
        // Top-level text is raw HTML; code keeps its dollars.
        if (node->isText() && node->parent() != &document && node->data().contains(u'$') && !insideCode(*node))
            splitFormulas(*node);
    }
}

} // namespace

NodePtr parseMarkdownTree(const QString &markdown)
{
    NodePtr document = Node::document();
    const CmarkDocument root = parseCmark(markdown.toUtf8(), CMARK_OPT_DEFAULT, {"table", "strikethrough", "tasklist"});
    if (!root)
        return document;
    // cmark may split a run of text at characters such as "_". Joining the pieces lets the formula
    // pattern see "$a_b$" as a whole.
    cmark_consolidate_text_nodes(root.get());

    struct Frame {
        cmark_node *source; // null for an open "<u>"
        Node *target;
        int depth;
    };
    std::vector<Frame> stack{{root.get(), document.get(), 0}};
    // Receives the alternative text of images. It is never attached to the document, but must live
    // through the whole walk because frames point to it.
    const NodePtr altSink = Node::element(QStringLiteral("span"));
    const CmarkIterator iter(cmark_iter_new(root.get()));
    for (cmark_event_type event = cmark_iter_next(iter.get()); event != CMARK_EVENT_DONE;
         event = cmark_iter_next(iter.get())) {
        cmark_node *node = cmark_iter_get_node(iter.get());
        if (node == root.get())
            continue;
        if (event == CMARK_EVENT_EXIT) {
            // The bottom frame belongs to the root and is never popped. For "*<u>a*", leaving the
            // emphasis first drops the open underline frame and then the emphasis itself.
            while (stack.size() > 1 && stack.back().source != node)
                stack.pop_back(); // an unclosed "<u>" ends with its container
            if (stack.size() > 1)
                stack.pop_back();
            if (hasTypeString(node, "table") && !stack.empty()) {
                // With its frame gone, the table is the last child of the target now on top. The
                // name is checked because the depth limit may have kept the table out of the tree.
                if (NodePtr table = stack.back().target->lastChild(); table && table->is(u"table"))
                    groupTableRows(*table);
            }
            continue;
        }
        Frame &top = stack.back();
        // At the depth limit the tag isn't opened but falls through to the leaves and is kept as
        // text.
        if (isUnderlineTag(node, false) && top.depth < kMaxHtmlDepth) {
            NodePtr underline = Node::element(QStringLiteral("u"));
            top.target->appendChild(underline);
            stack.push_back({nullptr, underline.get(), top.depth + 1});
            continue;
        }
        // Closes an underline only when it is the innermost open frame; any other "</u>" is added
        // as text.
        if (isUnderlineTag(node, true) && !top.source) {
            stack.pop_back();
            continue;
        }
        if (!isLeaf(node)) {
            // A container (an empty one is still entered and left).
            Node *target = top.target;
            // Target and depth are copied out of "top", whose reference the pushes below may
            // invalidate.
            int depth = top.depth;
            NodePtr element = containerElement(node);
            if (!element) {
                // A paragraph in a list item has no element of its own, so a line break separates
                // it from what the item already holds: two paragraphs "a" and "b" give "a", "\n",
                // "b". A lone checkbox doesn't count as content.
                if (!target->children().empty() && !(target->children().size() == 1 && target->firstChild()->is(u"input")))
                    target->appendChild(Node::text(QStringLiteral("\n")));
            } else if (depth < kMaxHtmlDepth) {
                // Below the limit the element is attached and becomes the target. At the limit it
                // is dropped, and its children join the current target.
                target->appendChild(element);
                target = element.get();
                ++depth;
            }
            if (element && element->is(u"img")) {
                // Alternative text is not kept.
                stack.push_back({node, altSink.get(), depth});
                continue;
            }
            // Pushed even when no element was added, because the exit event for this node looks
            // for its frame.
            stack.push_back({node, target, depth});
            continue;
        }
        if (NodePtr leaf = leafNode(node))
            top.target->appendChild(leaf);
    }
    addFormulas(*document);
    return document;
}

} // namespace quellory::markup
