/*
 * Holds a document as a tree in which each node owns its children and points back to its parent,
 * and converts that tree to and from JSON. Every edit of a node's type, data or child list ends in
 * changed(), which drops the kept text and length from that node up to the root. Saving relies on
 * this: writeJson reuses the kept text of the blocks below the root and rebuilds only what was
 * dropped. There are two writers, one producing a Json value and one producing text directly, and
 * they have to agree on key order and on what is left out. Document wraps the root and adds
 * searches in document order.
 */
#include "platform/editor/node.h"

#include "platform/json/json_compare.h"
#include "platform/json/json_text_writer.h"

#include <atomic>
#include <utility>

namespace quellory::editor {

bool isAncestorPath(const NodePath &ancestor, const NodePath &path)
{
    // The size test comes first so that a path is not its own ancestor: {2} is above {2, 1} but
    // not above {2}.
    return ancestor.size() < path.size() && path.mid(0, ancestor.size()) == ancestor;
}

int comparePaths(const NodePath &a, const NodePath &b)
{
    // The first differing index decides; only when the shared part is equal does length count. {1,
    // 5} comes before {2}, and {1} before {1, 0}.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

NodePath nextSiblingPath(const NodePath &path)
{
    // Only the last index moves, so {2, 1} becomes {2, 2}; nothing checks that a node exists
    // there. The root has no sibling, and its empty path comes back unchanged.
    NodePath next = path;
    if (!next.isEmpty())
        ++next.last();
    return next;
}

NodePath parentPath(const NodePath &path)
{
    return path.mid(0, std::max<qsizetype>(0, path.size() - 1));
}

namespace {

quint64 nextBlockId()
{
    // The increment comes before the return, so ids start at 1 and 0 is never handed out at the
    // start. The atomic keeps ids distinct when nodes are built on several threads.
    static std::atomic<quint64> counter{0};
    return ++counter;
}

} // namespace

Node::Node(QString type, Json data) : m_type(std::move(type)), m_id(nextBlockId())
{
    setData(std::move(data));
}

Node::~Node() = default;

void Node::setType(const QString &type)
{
    m_type = type;
    changed();
}

void Node::setData(Json data)
{
    // Anything but an object is replaced by an empty one, which lets the rest of the code call
    // find() and iterate over the data without checking its kind.
    m_data = data.is_object() ? std::move(data) : Json::object();
    changed();
}

void Node::updateData(const Json &changes)
{
    // Unlike setData, a value that is not an object is ignored here and the existing data stays.
    if (!changes.is_object())
        return;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        m_data[it.key()] = it.value();
    changed();
}

void Node::changed()
{
    // The walk has to reach the root because a node's kept text contains the text of everything
    // below it; stopping early would let an ancestor write out stale content.
    for (const Node *node = this; node != nullptr; node = node->m_parent) {
        node->m_jsonText.clear();
        node->m_textLength = -1;
    }
}

bool Node::hasDelta() const
{
    const auto it = m_data.find("delta");
    return it != m_data.end() && it->is_array();
}

Delta Node::delta() const
{
    // The delta is decoded from the JSON on each call, so a caller that needs it repeatedly should
    // hold on to the result.
    const auto it = m_data.find("delta");
    return it != m_data.end() ? Delta::fromJson(*it) : Delta();
}

void Node::setDelta(const Delta &delta)
{
    m_data["delta"] = delta.toJson();
    changed();
}

qsizetype Node::textLength() const
{
    if (m_textLength < 0)
        m_textLength = delta().length();
    return m_textLength;
}

Node *Node::childAt(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_children[std::size_t(index)].get();
}

int Node::indexInParent() const
{
    // A linear search through the parent's children, so the cost grows with the number of
    // siblings; path() pays it once per level.
    if (!m_parent)
        return -1;
    const auto &siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return int(i);
    }
    return -1;
}

void Node::insertChild(int index, std::unique_ptr<Node> child)
{
    // An index out of range is pulled to the nearest end: with three children, 99 inserts at 3 and
    // -1 at 0. The child must not be null, and its parent link is set before the move empties the
    // pointer.
    index = std::clamp(index, 0, childCount());
    child->m_parent = this;
    m_children.insert(m_children.begin() + index, std::move(child));
    changed();
}

void Node::appendChild(std::unique_ptr<Node> child)
{
    insertChild(childCount(), std::move(child));
}

std::unique_ptr<Node> Node::takeChild(int index)
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Ownership passes to the caller. The slot is erased once emptied, so that no null child stays
    // in the list, and the parent link is cleared because the detached subtree may outlive this
    // node. Its own kept text remains valid, since that depends only on the subtree.
    auto child = std::move(m_children[std::size_t(index)]);
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    changed();
    return child;
}

NodePath Node::path() const
{
    NodePath path;
    // Climbs from the node to the root, putting each index in front, so the result reads from the
    // top down. The root gives an empty path.
    for (const Node *node = this; node->m_parent; node = node->m_parent)
        path.prepend(node->indexInParent());
    return path;
}

Node *Node::descendant(const NodePath &path)
{
    Node *node = this;
    // An empty path returns this node itself; an index out of range at any level ends the walk,
    // since childAt answers null for it.
    for (int index : path) {
        node = node->childAt(index);
        if (!node)
            return nullptr;
    }
    return node;
}

const Node *Node::descendant(const NodePath &path) const
{
    return const_cast<Node *>(this)->descendant(path);
}

Node *Node::previousSibling() const
{
    // For a first child this asks for index -1, which childAt turns into null; nextSibling relies
    // on the same check past the last child.
    return m_parent ? m_parent->childAt(indexInParent() - 1) : nullptr;
}

Node *Node::nextSibling() const
{
    return m_parent ? m_parent->childAt(indexInParent() + 1) : nullptr;
}

std::unique_ptr<Node> Node::clone() const
{
    auto copy = std::make_unique<Node>(m_type, m_data);
    for (const auto &child : m_children)
        copy->appendChild(child->clone());
    return copy;
}

bool Node::sameContent(const Node &other) const
{
    // The child counts must match before the loop below, which indexes both lists with the same i.
    if (m_type != other.m_type || !jsonDeepEqual(m_data, other.m_data)
        || m_children.size() != other.m_children.size())
        return false;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]->sameContent(*other.m_children[i]))
            return false;
    }
    return true;
}

std::unique_ptr<Node> makeTextNode(const QString &type, const Delta &delta, Json data)
{
    auto node = std::make_unique<Node>(type, std::move(data));
    node->setDelta(delta);
    return node;
}

namespace {

bool isEmptyAttributes(const Json &attributes)
{
    return attributes.is_null() || (attributes.is_object() && attributes.empty());
}

Json deltaToStoredJson(const Json &ops)
{
    Json written = Json::array();
    for (const auto &op : ops) {
        // Entries that are not objects are kept as they are, so the output has as many entries as
        // the input.
        if (!op.is_object()) {
            written.push_back(op);
            continue;
        }
        Json entry = op;
        const auto attrs = entry.find("attributes");
        if (attrs != entry.end() && isEmptyAttributes(*attrs))
            entry.erase("attributes");
        written.push_back(std::move(entry));
    }
    return written;
}

// The writer below walks the tree and writes the text nodeToJson's value dumps to, without that
// copy of every block: saving a long document then costs little more than dumping its values.
void writeStoredDelta(JsonTextWriter &out, const Json &ops)
{
    out.raw("[");
    bool firstOp = true;
    for (const auto &op : ops) {
        if (!std::exchange(firstOp, false))
            out.raw(",");
        if (!op.is_object()) {
            out.value(op);
            continue;
        }
        out.raw("{");
        bool firstKey = true;
        for (auto it = op.begin(); it != op.end(); ++it) {
            // The skip comes before the comma is written; the other way round, a dropped key would
            // leave a stray comma in the text.
            if (it.key() == "attributes" && isEmptyAttributes(it.value()))
                continue;
            if (!std::exchange(firstKey, false))
                out.raw(",");
            out.key(it.key());
            out.value(it.value());
        }
        out.raw("}");
    }
    out.raw("]");
}

// Key order and omissions here must match nodeToJson, so a change to one needs the same change in
// the other.
void writeNode(JsonTextWriter &out, const Node &node)
{
    out.raw("{");
    out.key("type");
    out.value(toJson(node.type()));
    if (node.childCount() > 0) {
        out.raw(",");
        out.key("children");
        out.raw("[");
        bool first = true;
        for (const auto &child : node.children()) {
            if (!std::exchange(first, false))
                out.raw(",");
            // Goes through writeJson rather than writeNode, so an unchanged child contributes its
            // kept text without being walked again.
            child->writeJson(out);
        }
        out.raw("]");
    }
    if (!node.data().empty()) {
        out.raw(",");
        out.key("data");
        out.raw("{");
        bool first = true;
        for (auto it = node.data().begin(); it != node.data().end(); ++it) {
            if (it.value().is_null())
                continue;
            if (!std::exchange(first, false))
                out.raw(",");
            out.key(it.key());
            if (it.key() == "delta" && it.value().is_array())
                writeStoredDelta(out, it.value());
            else
                out.value(it.value());
        }
        out.raw("}");
    }
    out.raw("}");
}

} // namespace

void Node::writeJson(JsonTextWriter &out) const
{
    // The root is written afresh each time: any edit below would drop its text anyway, and keeping
    // it would hold a second copy of the whole document.
    if (m_parent == nullptr) {
        writeNode(out, *this);
        return;
    }
    // Empty can stand for "not built yet" because a node's text has at least its braces.
    if (m_jsonText.empty()) {
        JsonTextWriter own;
        writeNode(own, *this);
        m_jsonText = own.take();
    }
    out.raw(m_jsonText);
}

Json nodeToJson(const Node &node)
{
    Json json = Json::object();
    json["type"] = toJson(node.type());
    if (node.childCount() > 0) {
        Json children = Json::array();
        for (const auto &child : node.children())
            children.push_back(nodeToJson(*child));
        json["children"] = std::move(children);
    }
    if (!node.data().empty()) {
        Json data = Json::object();
        for (auto it = node.data().begin(); it != node.data().end(); ++it) {
            if (it.value().is_null())
                continue;
            if (it.key() == "delta" && it.value().is_array())
                data[it.key()] = deltaToStoredJson(it.value());
            else
                data[it.key()] = it.value();
        }
        json["data"] = std::move(data);
    }
    return json;
}

std::unique_ptr<Node> nodeFromJson(const Json &value)
{
    if (!value.is_object())
        throw NodeFormatError("node is not an object");
    const auto type = value.find("type");
    if (type == value.end() || !type->is_string())
        throw NodeFormatError("node type is not a string");
    // A missing "data" gives an empty object, whereas a "data" of null or any other kind throws.
    Json data = Json::object();
    if (const auto it = value.find("data"); it != value.end()) {
        if (!it->is_object())
            throw NodeFormatError("node data is not an object");
        data = *it;
    }
    auto node = std::make_unique<Node>(jsonString(*type), std::move(data));
    if (const auto it = value.find("children"); it != value.end()) {
        if (!it->is_array())
            throw NodeFormatError("node children is not an array");
        // Reads the subtree recursively; if a nested child is malformed, the exception releases
        // the nodes already built through their unique_ptrs.
        for (const auto &child : *it)
            node->appendChild(nodeFromJson(child));
    }
    return node;
}

Document::Document(std::unique_ptr<Node> root) : m_root(std::move(root))
{
    // Keeps the root non-null, as root() and the searches dereference it unchecked. A moved-from
    // document no longer has one and can only be assigned to or destroyed.
    if (!m_root)
        m_root = std::make_unique<Node>(QStringLiteral("page"));
}

Document::Document(Document &&) noexcept = default;
Document &Document::operator=(Document &&) noexcept = default;
Document::~Document() = default;

Document Document::blank()
{
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    page->appendChild(makeTextNode(QStringLiteral("paragraph")));
    return Document(std::move(page));
}

Document Document::fromJson(const Json &documentObject)
{
    if (!documentObject.is_object())
        throw NodeFormatError("document is not an object");
    const auto it = documentObject.find("document");
    if (it == documentObject.end())
        throw NodeFormatError("document has no page");
    return Document(nodeFromJson(*it));
}

Json Document::toJson() const
{
    Json json = Json::object();
    json["document"] = nodeToJson(*m_root);
    return json;
}

std::string Document::toJsonUtf8() const
{
    JsonTextWriter out;
    out.raw("{");
    out.key("document");
    m_root->writeJson(out);
    out.raw("}");
    return out.take();
}

Document Document::clone() const
{
    return Document(m_root->clone());
}

Node *Document::nodeAt(const NodePath &path)
{
    return m_root->descendant(path);
}

const Node *Document::nodeAt(const NodePath &path) const
{
    return m_root->descendant(path);
}

std::vector<Node *> Document::allNodes()
{
    std::vector<Node *> nodes;
    firstNodeWhere([&nodes](Node &node) {
        nodes.push_back(&node);
        // Never reports a match, so the walk visits every node. The pointers are borrowed from the
        // tree and last only as long as their nodes.
        return false;
    });
    return nodes;
}

Node *Document::firstNodeWhere(const std::function<bool(Node &)> &matches)
{
    // Children are pushed last to first so that the first is popped first. With blocks A and B,
    // and A1 inside A, the stack starts as B, A and the visits run A, A1, B. The callback must not
    // delete nodes, since the stack may still point to them.
    std::vector<Node *> stack;
    for (int i = m_root->childCount() - 1; i >= 0; --i)
        stack.push_back(m_root->childAt(i));
    while (!stack.empty()) {
        Node *node = stack.back();
        stack.pop_back();
        if (matches(*node))
            return node;
        for (int i = node->childCount() - 1; i >= 0; --i)
            stack.push_back(node->childAt(i));
    }
    return nullptr;
}

Node *Document::nodeWithId(quint64 id)
{
    return firstNodeWhere([id](const Node &node) { return node.id() == id; });
}

Node *Document::firstTextNode()
{
    return firstNodeWhere([](const Node &node) { return node.hasDelta(); });
}

Node *Document::lastTextNode()
{
    // The walk only runs forwards, so the nodes are collected first and then searched from the
    // end.
    const auto nodes = allNodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if ((*it)->hasDelta())
            return *it;
    }
    return nullptr;
}

std::unique_ptr<Node> makeTableNode(int columns, int rows)
{
    Json data = Json::object();
    data["colsLen"] = columns;
    data["rowsLen"] = rows;
    auto table = std::make_unique<Node>(QStringLiteral("table"), std::move(data));
    // Cells are stored column by column: with 2 columns and 3 rows, the cell at column 1, row 2 is
    // child 1 * 3 + 2 = 5.
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            Json position = Json::object();
            position["rowPosition"] = row;
            position["colPosition"] = column;
            auto cell = std::make_unique<Node>(QStringLiteral("table/cell"), std::move(position));
            cell->appendChild(makeTextNode(QStringLiteral("paragraph")));
            table->appendChild(std::move(cell));
        }
    }
    return table;
}

Node *tableCellAt(Node &table, int column, int row)
{
    // Matches on the stored position rather than the child index, so the order of cells does not
    // matter. Cells without two integer positions are skipped, and the first of any duplicates
    // wins.
    for (const auto &cell : table.children()) {
        const auto &data = cell->data();
        const auto col = data.find("colPosition");
        const auto r = data.find("rowPosition");
        if (col != data.end() && r != data.end() && col->is_number_integer()
            && r->is_number_integer() && col->get<int>() == column && r->get<int>() == row)
            return cell.get();
    }
    return nullptr;
}

} // namespace quellory::editor
