#pragma once

#include "platform/editor/delta.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quellory {
class JsonTextWriter;
}

namespace quellory::editor {

// Where a node sits: the child index at each level below the root ({} is the root itself,
// {0} its first block, {2, 1} the second child of the third block).
using NodePath = QList<int>;

// True when `ancestor` is a strict prefix of `path`.
bool isAncestorPath(const NodePath &ancestor, const NodePath &path);
// Document order: negative, zero or positive. An ancestor comes before its descendants.
int comparePaths(const NodePath &a, const NodePath &b);
NodePath nextSiblingPath(const NodePath &path);
NodePath parentPath(const NodePath &path);

// Thrown by the node reader for a value that is not a node: "type" must be a string, "data" an
// object when present and "children" an array of objects when present.
class NodeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One node of a document: the page, a block, a table cell. Its data is an ordered JSON object
// whose key order is kept, so a loaded document writes back byte for byte; a text-carrying
// block keeps its text there under "delta". Every node has a block id, unique in the process,
// that the view keys its rows by.
class Node {
public:
    explicit Node(QString type, Json data = Json::object());
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    ~Node();

    const QString &type() const { return m_type; }
    void setType(const QString &type);
    quint64 id() const { return m_id; }

    // Always an object.
    const Json &data() const { return m_data; }
    void setData(Json data);
    // Lays `changes` over the data: existing keys keep their place, new keys go last, a null value
    // stays as null (the writer drops it).
    void updateData(const Json &changes);

    // True when the data holds a "delta" array.
    bool hasDelta() const;
    // The text; empty when there is none.
    Delta delta() const;
    // Stores the text under "delta" (in its place when the key exists, last otherwise).
    void setDelta(const Delta &delta);
    // Length of the text in UTF-16 code units, kept until the node changes: selections are
    // checked against it on every caret move.
    qsizetype textLength() const;

    Node *parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Node>> &children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }
    Node *childAt(int index) const;
    int indexInParent() const;
    void insertChild(int index, std::unique_ptr<Node> child);
    void appendChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> takeChild(int index);

    NodePath path() const;
    // The node below this one at a relative path, or nullptr.
    Node *descendant(const NodePath &path);
    const Node *descendant(const NodePath &path) const;
    Node *previousSibling() const;
    Node *nextSibling() const;

    // A deep copy with fresh block ids and no parent.
    std::unique_ptr<Node> clone() const;
    // Type, data (by JSON value) and children, recursively; ids and parents are not compared.
    bool sameContent(const Node &other) const;

    // Writes the node's compact text as the codec below gives it. A node with a parent keeps its
    // text until it or a node below it changes, so a document of thousands of blocks is written
    // again only where it changed. A document is read by one thread at a time.
    void writeJson(JsonTextWriter &out) const;

private:
    // Forgets what is kept of this node and of every node above it.
    void changed();

    QString m_type;
    Json m_data;
    std::vector<std::unique_ptr<Node>> m_children;
    Node *m_parent = nullptr;
    quint64 m_id;
    mutable std::string m_jsonText;
    mutable qsizetype m_textLength = -1; // kept like m_jsonText; -1 until asked for
};

// A block with a text: {"type": type, "data": {"delta": ...}} plus `data`'s other keys first.
std::unique_ptr<Node> makeTextNode(const QString &type, const Delta &delta = {},
                                   Json data = Json::object());

// The node codec. Writing gives "type", then "children" (only when there are any), then "data"
// (only when it has entries; null-valued entries are dropped, so all-null data writes as {}).
// A delta is written as its operations, "attributes" only when non-empty.
Json nodeToJson(const Node &node);
std::unique_ptr<Node> nodeFromJson(const Json &value);

// A page of blocks. The stored form is {"document": page node}.
class Document {
public:
    explicit Document(std::unique_ptr<Node> root);
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    Document(Document &&) noexcept;
    Document &operator=(Document &&) noexcept;
    ~Document();

    // A page holding one empty paragraph.
    static Document blank();
    // Reads {"document": node}; throws NodeFormatError for any other shape.
    static Document fromJson(const Json &documentObject);
    Json toJson() const;
    // The compact text of toJson(), byte for byte, written straight from the tree.
    std::string toJsonUtf8() const;
    Document clone() const;

    Node &root() { return *m_root; }
    const Node &root() const { return *m_root; }
    // nullptr when the path leads nowhere; {} is the root.
    Node *nodeAt(const NodePath &path);
    const Node *nodeAt(const NodePath &path) const;
    // The first and last text-carrying blocks in document order, or nullptr.
    Node *firstTextNode();
    Node *lastTextNode();
    // Depth-first, document order, root excluded.
    std::vector<Node *> allNodes();
    // The first node in document order for which `matches` holds (the walk stops there); nullptr
    // when none does.
    Node *firstNodeWhere(const std::function<bool(Node &)> &matches);
    Node *nodeWithId(quint64 id);

private:
    std::unique_ptr<Node> m_root;
};

// Tables: a "table" node with "colsLen" and "rowsLen" holds one "table/cell" per position, each
// cell holding the blocks shown in it (a new cell holds one empty paragraph).
std::unique_ptr<Node> makeTableNode(int columns, int rows);
// The cell at (column, row) by its position data, or nullptr.
Node *tableCellAt(Node &table, int column, int row);

} // namespace quellory::editor
