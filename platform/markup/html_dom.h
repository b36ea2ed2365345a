#pragma once

// A small mutable HTML tree: documents, elements, text and comments, with the edits the paste clean-up
// needs (remove, replace, append, insert and remove ranges), CSS selector queries and HTML5
// serialisation. Parents own their children; a node taken out of the tree stays alive while someone
// holds it, and its parent() then answers null.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quellory::markup {

class Node;
using NodePtr = std::shared_ptr<Node>;

enum class NodeKind { document, element, text, comment };

class Node : public std::enable_shared_from_this<Node> {
public:
    struct Attribute {
        QString name;
        QString value;
        bool operator==(const Attribute &other) const = default;
    };

    static NodePtr document();
    static NodePtr element(const QString &localName, std::vector<Attribute> attributes = {});
    static NodePtr text(const QString &text);
    static NodePtr comment(const QString &text);

    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    ~Node();

    NodeKind kind() const { return m_kind; }
    bool isElement() const { return m_kind == NodeKind::element; }
    bool isText() const { return m_kind == NodeKind::text; }
    bool isComment() const { return m_kind == NodeKind::comment; }
    // An element of this local name.
    bool is(QStringView localName) const;

    // Elements: the lower-case local name; empty for other kinds.
    const QString &localName() const { return m_name; }
    const std::vector<Attribute> &attributes() const { return m_attributes; }
    std::optional<QString> attribute(QStringView name) const;
    bool hasAttribute(QStringView name) const { return attribute(name).has_value(); }
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(QStringView name);
    // The white-space separated names of the "class" attribute.
    QStringList classList() const;

    // Text and comment nodes: their text.
    const QString &data() const { return m_data; }
    void setData(const QString &data) { m_data = data; }

    // The concatenated text of every descendant text node (a text node's own text).
    QString textContent() const;

    Node *parent() const { return m_parent; }
    Node *parentElement() const;
    const std::vector<NodePtr> &children() const { return m_children; }
    std::vector<NodePtr> childElements() const;
    NodePtr firstChild() const;
    NodePtr lastChild() const;
    // The index of this node among its parent's children; -1 without a parent.
    qsizetype indexInParent() const;

    // Each of these first takes the moved node out of its current parent.
    void appendChild(const NodePtr &child);
    void insertChild(qsizetype index, const NodePtr &child);
    // Takes `nodes` by value: they may be another node's children, which the move empties.
    void insertChildren(qsizetype index, std::vector<NodePtr> nodes);
    // Removes `count` children from `index` (clamped) and hands them back, detached.
    std::vector<NodePtr> removeChildren(qsizetype index, qsizetype count);
    void removeAllChildren();
    // Takes this node out of its parent; nothing happens without one.
    void remove();
    // Puts `other` in this node's place; this node is then detached.
    void replaceWith(const NodePtr &other);

    // Descendants (not the node itself) matching a CSS selector list, in document order. A selector
    // that does not parse matches nothing.
    std::vector<NodePtr> querySelectorAll(const QString &selectors) const;
    NodePtr querySelector(const QString &selectors) const;
    // Every descendant in document order, optionally only elements.
    std::vector<NodePtr> descendants(bool elementsOnly = false) const;

    QString innerHtml() const;
    QString outerHtml() const;

private:
    explicit Node(NodeKind kind) : m_kind(kind) {}
    void takeOutOfParent();

    NodeKind m_kind;
    QString m_name;
    std::vector<Attribute> m_attributes;
    QString m_data;
    Node *m_parent = nullptr;
    std::vector<NodePtr> m_children;
};

// Parses an HTML5 document (or fragment, which the parser places in a body). Nesting deeper than
// `kMaxHtmlDepth` elements is flattened into the deepest allowed element, so that no walk over the
// tree can run out of stack on hostile input.
inline constexpr int kMaxHtmlDepth = 256;
NodePtr parseHtmlDocument(const QString &html);

// The first element named `localName` at or below `node`, in document order.
NodePtr firstElementNamed(const Node &node, QStringView localName);

} // namespace quellory::markup
