/*
 * Parses HTML text with Gumbo and copies the result into a tree of Node objects. The copy walks
 * Gumbo's nodes with an explicit stack, and each frame pairs a source node with the target that
 * receives its children. Elements get their own frame, while text and comments are added directly.
 */
#include "platform/markup/html_dom.h"

#include <QRegularExpression>

#include <gumbo.h>

#include <memory>

namespace quellory::markup {
namespace {

struct OutputFree {
    // The output must be freed with the same options, and so the same allocator, that the parse
    // used.
    void operator()(GumboOutput *output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

QString fromPiece(const char *text, size_t length)
{
    return QString::fromUtf8(text, qsizetype(length));
}

// Custom elements ("quellory-code") have no tag of the parser's own: their name comes from the source.
QString elementName(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    // A local copy, because Gumbo narrows the piece in place from the whole tag to its name. It
    // points into the parsed UTF-8 buffer, which must still exist. A tag like <X-Note id="a">
    // gives "x-note".
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    QString name = fromPiece(piece.data, piece.length);
    const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[\\s/>]")));
    return (end >= 0 ? name.left(end) : name).toLower();
}

NodePtr convertElement(const GumboElement &element)
{
    std::vector<Node::Attribute> attributes;
    attributes.reserve(element.attributes.length);
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
        // Names are lowered because attribute lookups compare exactly and selectors lower theirs.
        attributes.push_back({QString::fromUtf8(attribute->name).toLower(), QString::fromUtf8(attribute->value)});
    }
    return Node::element(elementName(element), std::move(attributes));
}

NodePtr convertLeaf(const GumboNode &node)
{
    switch (node.type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    // White space between elements is kept as text, so the tree can be written out with its
    // original spacing.
    case GUMBO_NODE_WHITESPACE: return Node::text(QString::fromUtf8(node.v.text.text));
    case GUMBO_NODE_COMMENT: return Node::comment(QString::fromUtf8(node.v.text.text));
    default: return nullptr;
    }
}

const GumboVector *childrenOf(const GumboNode &node)
{
    switch (node.type) {
    case GUMBO_NODE_DOCUMENT: return &node.v.document.children;
    case GUMBO_NODE_ELEMENT:
    // Gumbo stores a template in the same union member as an element.
    case GUMBO_NODE_TEMPLATE: return &node.v.element.children;
    default: return nullptr;
    }
}

} // namespace

NodePtr parseHtmlDocument(const QString &html)
{
    // Named so that it outlives the output, whose source pieces point into it; being declared
    // first, it is destroyed last.
    const QByteArray utf8 = html.toUtf8();
    std::unique_ptr<GumboOutput, OutputFree> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size())));
    NodePtr document = Node::document();
    if (!output || !output->document)
        return document;

    // "target" is a plain pointer: the document or an element already attached below it, which
    // keeps it alive.
    struct Frame {
        const GumboNode *source;
        unsigned next;
        Node *target;
        int depth;
    };
    std::vector<Frame> stack{{output->document, 0, document.get(), 0}};
    while (!stack.empty()) {
        Frame &frame = stack.back();
        const GumboVector *children = childrenOf(*frame.source);
        if (!children || frame.next >= children->length) {
            stack.pop_back();
            continue;
        }
        const auto *child = static_cast<const GumboNode *>(children->data[frame.next++]);
        if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE) {
            // An element inside one at depth 256 gets no node of its own. Its frame reuses the
            // same target and depth, so its text and comments still arrive there in order.
            if (frame.depth >= kMaxHtmlDepth) {
                // Too deep: the element's content joins its deepest allowed ancestor.
                stack.push_back({child, 0, frame.target, frame.depth});
                continue;
            }
            NodePtr element = convertElement(child->v.element);
            frame.target->appendChild(element);
            // Read before the push, which may move the stack and leave "frame" dangling.
            const int depth = frame.depth + 1;
            stack.push_back({child, 0, element.get(), depth});
        } else if (NodePtr leaf = convertLeaf(*child)) {
            frame.target->appendChild(leaf);
        }
    }
    return document;
}

} // namespace quellory::markup
