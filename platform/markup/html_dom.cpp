/*
 * Builds, edits, queries and serialises the node tree. Ownership runs downwards through shared
 * pointers in m_children, while m_parent is a plain back pointer, so every edit has to change both
 * sides together. Moves go through insertChildren(), which detaches nodes with takeOutOfParent()
 * before linking them again. Queries and text collection work on the list from descendants(), a
 * snapshot that holds its nodes. Serialisation walks the live tree with a stack of its own and
 * leaves the tree unchanged.
 */
#include "platform/markup/html_dom.h"

#include "platform/markup/css_selector.h"

#include <QRegularExpression>

#include <algorithm>

namespace quellory::markup {

NodePtr Node::document()
{
    return NodePtr(new Node(NodeKind::document));
}

NodePtr Node::element(const QString &localName, std::vector<Attribute> attributes)
{
    NodePtr node(new Node(NodeKind::element));
    // Names are lowered once here because is() and the selector matching compare them exactly.
    // Attribute names are stored as given, so a selector, which lowers its own, finds only
    // lower-case ones.
    node->m_name = localName.toLower();
    node->m_attributes = std::move(attributes);
    return node;
}

NodePtr Node::text(const QString &text)
{
    NodePtr node(new Node(NodeKind::text));
    node->m_data = text;
    return node;
}

NodePtr Node::comment(const QString &text)
{
    NodePtr node(new Node(NodeKind::comment));
    node->m_data = text;
    return node;
}

Node::~Node()
{
    // Children that outlive this node (someone still holds them) must not point back at it.
    for (const NodePtr &child : m_children)
        child->m_parent = nullptr;
}

bool Node::is(QStringView localName) const
{
    return m_kind == NodeKind::element && m_name == localName;
}

std::optional<QString> Node::attribute(QStringView name) const
{
    for (const Attribute &attribute : m_attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return std::nullopt;
}

void Node::setAttribute(const QString &name, const QString &value)
{
    // An existing attribute keeps its position, so changing a value doesn't reorder the serialised
    // tag.
    for (Attribute &attribute : m_attributes) {
        if (attribute.name == name) {
            attribute.value = value;
            return;
        }
    }
    m_attributes.push_back({name, value});
}

void Node::removeAttribute(QStringView name)
{
    std::erase_if(m_attributes, [&](const Attribute &attribute) { return attribute.name == name; });
}

QStringList Node::classList() const
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return attribute(u"class").value_or(QString()).split(blanks, Qt::SkipEmptyParts);
}

QString Node::textContent() const
{
    // A text node has no descendants to collect from, so it answers for itself. A comment gives an
    // empty string, and comments below an element are left out.
    if (m_kind == NodeKind::text)
        return m_data;
    QString out;
    for (const NodePtr &node : descendants()) {
        if (node->isText())
            out += node->m_data;
    }
    return out;
}

Node *Node::parentElement() const
{
    // Null for a child of the document too, which is where selector matching stops climbing.
    return m_parent && m_parent->isElement() ? m_parent : nullptr;
}

std::vector<NodePtr> Node::childElements() const
{
    std::vector<NodePtr> out;
    for (const NodePtr &child : m_children) {
        if (child->isElement())
            out.push_back(child);
    }
    return out;
}

NodePtr Node::firstChild() const
{
    return m_children.empty() ? nullptr : m_children.front();
}

NodePtr Node::lastChild() const
{
    return m_children.empty() ? nullptr : m_children.back();
}

qsizetype Node::indexInParent() const
{
    if (!m_parent)
        return -1;
    const auto &siblings = m_parent->m_children;
    const auto found = std::find_if(siblings.begin(), siblings.end(), [&](const NodePtr &n) { return n.get() == this; });
    return found == siblings.end() ? -1 : found - siblings.begin();
}

// Clears the link on both sides. The parent may hold the last reference, in which case the erase
// destroys this node; hence the parent is copied to a local, m_parent is cleared first, and no
// member is touched afterwards. Callers that still need the node must hold a reference.
void Node::takeOutOfParent()
{
    if (!m_parent)
        return;
    const qsizetype index = indexInParent();
    Node *parent = m_parent;
    m_parent = nullptr;
    if (index >= 0)
        parent->m_children.erase(parent->m_children.begin() + index);
}

void Node::appendChild(const NodePtr &child)
{
    insertChild(qsizetype(m_children.size()), child);
}

void Node::insertChild(qsizetype index, const NodePtr &child)
{
    insertChildren(index, {child});
}

void Node::insertChildren(qsizetype index, std::vector<NodePtr> nodes)
{
    // Taking a node out of this same parent shifts the place it goes to.
    for (const NodePtr &node : nodes) {
        // With children A, B, C, D, moving A to index 3 lowers the index to 2 and gives B, C, A,
        // D: A still lands in front of D, which stood at 3. The vector passed by value keeps each
        // node alive between leaving the old parent and joining this one.
        if (node->m_parent == this && node->indexInParent() < index)
            --index;
        node->takeOutOfParent();
    }
    // Clamped only after the nodes are out, since taking them from this same parent makes the list
    // shorter.
    index = std::clamp<qsizetype>(index, 0, qsizetype(m_children.size()));
    m_children.insert(m_children.begin() + index, nodes.begin(), nodes.end());
    for (const NodePtr &node : nodes)
        node->m_parent = this;
}

std::vector<NodePtr> Node::removeChildren(qsizetype index, qsizetype count)
{
    const qsizetype size = qsizetype(m_children.size());
    index = std::clamp<qsizetype>(index, 0, size);
    // The count is limited by what remains after the clamped index: of 3 children, index 2 with
    // count 5 removes one. A negative count removes none.
    count = std::clamp<qsizetype>(count, 0, size - index);
    std::vector<NodePtr> removed(m_children.begin() + index, m_children.begin() + index + count);
    m_children.erase(m_children.begin() + index, m_children.begin() + index + count);
    for (const NodePtr &node : removed)
        node->m_parent = nullptr;
    return removed;
}

void Node::removeAllChildren()
{
    removeChildren(0, qsizetype(m_children.size()));
}

void Node::remove()
{
    // Keeps the node alive until the function returns, even when the parent held the last
    // reference.
    NodePtr keep = shared_from_this();
    takeOutOfParent();
}

void Node::replaceWith(const NodePtr &other)
{
    if (!m_parent || other.get() == this)
        return;
    NodePtr keep = shared_from_this();
    Node *parent = m_parent;
    // The other node leaves first because it may be a sibling, which would shift this node's
    // index. For A, B, C with C replaced by A: B, C remain, C is at 1, and inserting A there after
    // C has gone gives B, A.
    other->takeOutOfParent();
    const qsizetype index = indexInParent();
    takeOutOfParent();
    parent->insertChild(index, other);
}

std::vector<NodePtr> Node::descendants(bool elementsOnly) const
{
    std::vector<NodePtr> out;
    // An explicit stack: the tree may be deep.
    std::vector<std::pair<const Node *, size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        // These are references into the stack, so "next" has to be advanced before emplace_back(),
        // which may move the entries. "child" refers into the tree instead and stays valid.
        auto &[node, next] = stack.back();
        if (next >= node->m_children.size()) {
            stack.pop_back();
            continue;
        }
        const NodePtr &child = node->m_children[next++];
        if (!elementsOnly || child->isElement())
            out.push_back(child);
        if (!child->m_children.empty())
            stack.emplace_back(child.get(), 0);
    }
    return out;
}

std::vector<NodePtr> Node::querySelectorAll(const QString &selectors) const
{
    const std::optional<SelectorList> parsed = parseSelectorList(selectors);
    std::vector<NodePtr> out;
    if (!parsed)
        return out;
    for (const NodePtr &node : descendants(true)) {
        // Matching climbs through real parents, also above the node being queried, so "body p"
        // asked of a div inside the body can still find its paragraphs.
        if (matchesSelectorList(*parsed, *node))
            out.push_back(node);
    }
    return out;
}

NodePtr Node::querySelector(const QString &selectors) const
{
    const std::optional<SelectorList> parsed = parseSelectorList(selectors);
    if (!parsed)
        return nullptr;
    for (const NodePtr &node : descendants(true)) {
        if (matchesSelectorList(*parsed, *node))
            return node;
    }
    return nullptr;
}

NodePtr firstElementNamed(const Node &node, QStringView localName)
{
    // shared_from_this() needs the node to be owned by a shared pointer, which the factory
    // functions see to. The cast is needed because a const node hands out a pointer to const.
    if (node.is(localName))
        return std::const_pointer_cast<Node>(node.shared_from_this());
    for (const NodePtr &child : node.descendants(true)) {
        if (child->is(localName))
            return child;
    }
    return nullptr;
}

// Serialisation, after the HTML5 fragment serialisation algorithm.
namespace {

bool isVoidElement(QStringView name)
{
    static const QStringList names = {QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"), QStringLiteral("col"), QStringLiteral("embed"), QStringLiteral("hr"),
                                      QStringLiteral("img"), QStringLiteral("input"), QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("source"),
                                      QStringLiteral("track"), QStringLiteral("wbr"), QStringLiteral("basefont"), QStringLiteral("bgsound"), QStringLiteral("frame"),
                                      QStringLiteral("keygen"), QStringLiteral("param")};
    return names.contains(name);
}

bool isRawTextElement(QStringView name)
{
    static const QStringList names = {QStringLiteral("style"), QStringLiteral("script"), QStringLiteral("xmp"), QStringLiteral("iframe"),
                                      QStringLiteral("noembed"), QStringLiteral("noframes"), QStringLiteral("plaintext")};
    return names.contains(name);
}

// Quotes matter only inside an attribute value and angle brackets only in text: a<"b" becomes
// a&lt;"b" as text and a<&quot;b&quot; as an attribute. Ampersands and no-break spaces are
// replaced in both.
QString escapeHtml(const QString &text, bool inAttribute)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"; break;
        case 0xA0: out += u"&nbsp;"; break;
        case u'"':
            if (inAttribute)
                out += u"&quot;";
            else
                out += c;
            break;
        case u'<':
            if (inAttribute)
                out += c;
            else
                out += u"&lt;";
            break;
        case u'>':
            if (inAttribute)
                out += c;
            else
                out += u"&gt;";
            break;
        default: out += c;
        }
    }
    return out;
}

void openTag(const Node &element, QString &out)
{
    out += u'<';
    out += element.localName();
    for (const Node::Attribute &attribute : element.attributes()) {
        out += u' ';
        out += attribute.name;
        out += u"=\"";
        out += escapeHtml(attribute.value, true);
        out += u'"';
    }
    out += u'>';
}

void writeLeaf(const Node &node, QString &out)
{
    if (node.isText()) {
        // Text directly inside elements such as "script" or "style" is written unchanged, because
        // an HTML parser doesn't decode entities there. A detached text node has no parent and is
        // escaped.
        const Node *parent = node.parent();
        if (parent && parent->isElement() && isRawTextElement(parent->localName()))
            out += node.data();
        else
            out += escapeHtml(node.data(), false);
    } else if (node.isComment()) {
        out += QStringLiteral("<!--") + node.data() + QStringLiteral("-->");
    }
}

void writeChildren(const Node &root, QString &out)
{
    // Each entry is an open element and the index of its next child. The end tag is written when
    // the children run out; the root gets none, as its tags are left to the caller.
    std::vector<std::pair<const Node *, size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto &[node, next] = stack.back();
        if (next >= node->children().size()) {
            if (node != &root)
                out += QStringLiteral("</") + node->localName() + QLatin1Char('>');
            stack.pop_back();
            continue;
        }
        const Node &child = *node->children()[next++];
        if (!child.isElement()) {
            writeLeaf(child, out);
            continue;
        }
        openTag(child, out);
        // A void element isn't pushed, so it gets neither an end tag nor any children it might
        // hold.
        if (!isVoidElement(child.localName()))
            stack.emplace_back(&child, 0);
    }
}

} // namespace

QString Node::innerHtml() const
{
    QString out;
    writeChildren(*this, out);
    return out;
}

QString Node::outerHtml() const
{
    if (!isElement()) {
        QString out;
        if (m_kind == NodeKind::document)
            writeChildren(*this, out);
        else
            writeLeaf(*this, out);
        return out;
    }
    QString out;
    openTag(*this, out);
    if (isVoidElement(m_name))
        return out;
    writeChildren(*this, out);
    out += QStringLiteral("</") + m_name + QLatin1Char('>');
    return out;
}

} // namespace quellory::markup
