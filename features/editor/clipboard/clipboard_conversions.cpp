/*
 * Converts blocks for the clipboard and turns pasted HTML into blocks. On the way out,
 * toClipboardBlock() copies a tree with its embeds written as text, and two encoders make plain
 * text or HTML from lists of blocks. On the way in, pastedHtmlToBlocks() reshapes the markup as a
 * DOM, decodes it and strips text colours. Link and image checks and the trimming of empty edges
 * are separate passes over a block list, which pastedHtmlToBlocks() does not run itself.
 */
#include "features/editor/clipboard/clipboard_conversions.h"

#include "features/editor/conversions/block_parsers.h"
#include "features/editor/conversions/code_block_html.h"
#include "features/editor/public/links.h"
#include "features/editor/conversions/pasted_html_cleanup.h"
#include "platform/editor/codecs/html_decoder.h"
#include "platform/editor/codecs/html_encoder.h"
#include "platform/editor/node.h"
#include "platform/markup/html_dom.h"

namespace quellory {

using editor::Delta;
using editor::DeltaOp;
using editor::Node;

namespace {

const QString kEmbed = QString(QChar(editor::kEmbedCharacter));

bool hasEmbedKey(const Json &attributes)
{
    return attributes.is_object()
        && (attributes.contains("mention") || attributes.contains("tag") || attributes.contains("priority"));
}

QString stringOr(const Json &object, const char *key, const QString &fallback)
{
    if (object.is_object() && object.contains(key) && object.at(key).is_string())
        return QString::fromStdString(object.at(key).get<std::string>());
    return fallback;
}

Json keptAttributes(const Json &attributes)
{
    Json kept = Json::object();
    if (attributes.is_object())
        for (const char *key : kClipboardTextAttributes)
            if (attributes.contains(key))
                kept[key] = attributes.at(key);
    // Nothing kept gives a null Json, not an empty object, the same form the other rebuilt runs
    // here use for plain text.
    return kept.empty() ? Json() : kept;
}

// The block's text rebuilt run by run through `rewrite`, which may change a copy of the run's
// attributes and answers whether it did.
template <typename Rewrite> bool rewriteRuns(Node &block, Rewrite rewrite)
{
    Delta rebuilt;
    bool changed = false;
    const Delta text = block.delta();
    for (const DeltaOp &op : text.ops()) {
        if (!op.isInsert())
            continue;
        Json attributes = op.attributes;
        // rewrite() stands first on purpose: after `changed ||` it would be skipped for the runs
        // that follow the first changed one.
        if (attributes.is_object())
            changed = rewrite(attributes) || changed;
        rebuilt.push(DeltaOp::insert(op.text, attributes.is_object() && attributes.empty() ? Json() : attributes));
    }
    if (changed)
        block.setDelta(rebuilt);
    return changed;
}

// A block without text adds no line, though its children still may. Without depthFirst the
// children are left out.
void appendLines(const Node &block, bool depthFirst, QStringList &lines)
{
    if (block.hasDelta())
        lines << block.delta().plainText();
    if (depthFirst)
        for (const auto &child : block.children())
            appendLines(*child, depthFirst, lines);
}

bool isDisallowedImage(const Node &block)
{
    if (block.type() != QLatin1String("image"))
        return false;
    // The conditional yields a temporary Json, which the reference keeps alive to the end of the
    // function. A missing url becomes null and so counts as disallowed.
    const Json &url = block.data().contains("url") ? block.data().at("url") : Json();
    return !url.is_string() || !isAllowedImageUrl(QString::fromStdString(url.get<std::string>()));
}

void sanitizeTree(Node &block)
{
    sanitizeBlockLinks(block);
    // Going backwards keeps the indexes still to be visited valid when a child is taken out. The
    // block passed in is not tested as an image itself; the caller must have done that.
    for (int i = block.childCount() - 1; i >= 0; --i) {
        if (isDisallowedImage(*block.childAt(i)))
            block.takeChild(i);
    }
    for (const auto &child : block.children())
        sanitizeTree(*child);
}

bool isEmptyEdgeBlock(const Node &block)
{
    return block.hasDelta() && block.delta().isEmpty() && block.childCount() == 0;
}

// The walk stops at `item`, so the list that holds the item does not count, only lists between the
// two.
bool insideNestedList(const markup::Node &element, const markup::Node &item)
{
    for (const markup::Node *up = element.parent(); up && up != &item; up = up->parent())
        if (up->is(u"ul") || up->is(u"ol"))
            return true;
    return false;
}

bool isInlineHtmlElement(const QString &name)
{
    static const QStringList names{"a", "i", "em", "b", "u", "del", "strong", "span", "code", "s", "font", "mark"};
    return names.contains(name);
}

} // namespace

std::optional<QString> taskBlockId(const Node &block)
{
    if (block.type() != QLatin1String("task"))
        return std::nullopt;
    const QString id = stringOr(block.data(), "task_id", QString());
    // An empty id counts as none, so toClipboardBlock() copies such a task like an ordinary block.
    return id.isEmpty() ? std::nullopt : std::optional(id);
}

QString taskBlockTitle(const Node &block)
{
    return stringOr(block.data(), "title", QString());
}

std::unique_ptr<Node> toClipboardBlock(const Node &block)
{
    if (taskBlockId(block)) {
        // A task leaves as an unchecked to-do with its title as text; its id is not carried along.
        Json data = Json::object();
        data["checked"] = false;
        return editor::makeTextNode(QStringLiteral("todo_list"), Delta().insert(taskBlockTitle(block)), std::move(data));
    }
    auto copy = std::make_unique<Node>(block.type(), block.data());
    if (block.hasDelta())
        copy->setDelta(toClipboardDelta(block.delta()));
    for (const auto &child : block.children())
        copy->appendChild(toClipboardBlock(*child));
    return copy;
}

std::vector<DeltaOp> embedInsertsOf(const Delta &delta)
{
    std::vector<DeltaOp> ops;
    for (const DeltaOp &op : delta.ops()) {
        // One insert can hold several embed characters that share attributes. Three of them with a
        // tag named "a" become three inserts, so the text reads "#a#a#a" and not a single "#a".
        const qsizetype embeds = op.isInsert() && hasEmbedKey(op.attributes) ? op.text.count(kEmbed) : 0;
        if (embeds < 2) {
            ops.push_back(op);
            continue;
        }
        for (qsizetype i = 0; i < embeds; ++i)
            ops.push_back(DeltaOp::insert(kEmbed, op.attributes));
    }
    return ops;
}

Delta toClipboardDelta(const Delta &delta)
{
    Delta out;
    for (const DeltaOp &op : embedInsertsOf(delta)) {
        if (!op.isInsert())
            continue;
        // An embed's text goes in without attributes; other runs keep those listed in
        // kClipboardTextAttributes.
        if (const auto text = embedClipboardText(op.attributes))
            out.insert(*text);
        else
            out.insert(op.text, keptAttributes(op.attributes));
    }
    return out;
}

std::optional<QString> embedClipboardText(const Json &attributes)
{
    if (!attributes.is_object())
        return std::nullopt;
    // The order decides when a run has several of these keys: mention first, then tag, then
    // priority.
    if (attributes.contains("mention")) {
        const Json &mention = attributes.at("mention");
        return mention.is_object() ? mentionClipboardText(mention) : QStringLiteral("@unknown");
    }
    if (attributes.contains("tag"))
        return QStringLiteral("#") + stringOr(attributes.at("tag"), "name", QStringLiteral("unknown"));
    if (attributes.contains("priority"))
        return QStringLiteral("!") + stringOr(attributes.at("priority"), "priority", QStringLiteral("unknown"));
    return std::nullopt;
}

QString mentionClipboardText(const Json &mention)
{
    // For the name "Plan" the result is "[[Plan]]" for a wikiLink, "#Plan" for hash and "@Plan"
    // for any other trigger or none.
    const QString name = stringOr(mention, "name", QStringLiteral("unknown"));
    const QString trigger = stringOr(mention, "triggerType", QString());
    if (trigger == QLatin1String("wikiLink"))
        return QStringLiteral("[[") + name + QStringLiteral("]]");
    if (trigger == QLatin1String("hash"))
        return QStringLiteral("#") + name;
    return QStringLiteral("@") + name;
}

QString clipboardPlainText(const std::vector<const Node *> &blocks, bool depthFirst)
{
    QStringList lines;
    for (const Node *block : blocks)
        appendLines(*block, depthFirst, lines);
    return lines.join(QLatin1Char('\n'));
}

QString clipboardHtml(const std::vector<const Node *> &blocks)
{
    return editor::encodeHtml(blocks, {codeBlockHtmlEncoder()});
}

void sanitizeBlockLinks(Node &block)
{
    if (!block.hasDelta())
        return;
    Delta rebuilt;
    const Delta text = block.delta();
    for (const DeltaOp &op : text.ops()) {
        if (!op.isInsert())
            continue;
        Json attributes = op.attributes;
        // The link goes but the run's text and its other attributes stay.
        if (attributes.is_object() && attributes.contains("href") && attributes.at("href").is_string()
            && !isSafeLinkTarget(QString::fromStdString(attributes.at("href").get<std::string>())))
            attributes.erase("href");
        rebuilt.push(DeltaOp::insert(op.text, attributes.is_object() && attributes.empty() ? Json() : attributes));
    }
    block.setDelta(rebuilt);
}

void sanitizePastedBlocks(BlockList &blocks)
{
    // Top-level images are removed here because sanitizeTree() tests the children of a block, not
    // the block it is given.
    std::erase_if(blocks, [](const auto &block) { return isDisallowedImage(*block); });
    for (const auto &block : blocks)
        sanitizeTree(*block);
}

void trimEmptyEdgeBlocks(BlockList &blocks)
{
    // Trimming stops at the first block that has text, children or no delta at all, such as an
    // image. Empty blocks between others stay, and a list of nothing but empty blocks ends up
    // empty.
    while (!blocks.empty() && isEmptyEdgeBlock(*blocks.front()))
        blocks.erase(blocks.begin());
    while (!blocks.empty() && isEmptyEdgeBlock(*blocks.back()))
        blocks.pop_back();
}

void stripTextColors(Node &block)
{
    if (block.hasDelta())
        rewriteRuns(block, [](Json &attributes) {
            // This must be read before the erasing, as it tells rewriteRuns() whether the block
            // needs its text set again.
            const bool had = attributes.contains("font_color") || attributes.contains("bg_color");
            attributes.erase("font_color");
            attributes.erase("bg_color");
            return had;
        });
    for (const auto &child : block.children())
        stripTextColors(*child);
}

BlockList pastedHtmlToBlocks(const QString &html)
{
    BlockList blocks = editor::decodeHtml(preparePastedHtml(html), pastedElementParsers());
    for (const auto &block : blocks)
        stripTextColors(*block);
    return blocks;
}

QString preparePastedHtml(const QString &html)
{
    const markup::NodePtr document = markup::parseHtmlDocument(html);
    const markup::NodePtr body = markup::firstElementNamed(*document, u"body");
    if (!body)
        return html;
    removeHtmlComments(*body);
    dropDisallowedImages(*body);
    convertWordLists(*body);
    convertPastedHtml(*body);
    markCheckboxLists(*body);
    normalizePastedHtml(*body);
    return body->innerHtml();
}

void markCheckboxLists(markup::Node &body)
{
    for (const markup::NodePtr &list : body.querySelectorAll(QStringLiteral("ul, ol"))) {
        // The matches were gathered before the loop began to change the tree; a list without a
        // parent element has no place where it could be replaced.
        if (!list->parentElement())
            continue;
        std::vector<markup::NodePtr> items;
        for (const markup::NodePtr &child : list->childElements())
            if (child->is(u"li"))
                items.push_back(child);
        // One item with a checkbox of its own is enough to convert the list; the items without one
        // become quellory-bullet elements within it.
        if (std::none_of(items.begin(), items.end(), [](const auto &item) { return findOwnCheckbox(*item) != nullptr; }))
            continue;
        const markup::NodePtr todoList = markup::Node::element(QStringLiteral("quellory-todo-list"));
        for (const markup::NodePtr &item : items)
            todoList->appendChild(convertCheckboxListItem(*item));
        list->replaceWith(todoList);
    }
}

markup::NodePtr convertCheckboxListItem(markup::Node &item)
{
    const markup::NodePtr checkbox = findOwnCheckbox(item);
    markup::NodePtr converted;
    if (!checkbox) {
        converted = markup::Node::element(QStringLiteral("quellory-bullet"));
    } else {
        // The state is read before the checkbox is removed, and the removal comes before the
        // children move over, so the box does not end up in the item's content.
        const bool checked = checkbox->hasAttribute(u"checked") || checkbox->classList().contains(QStringLiteral("checkbox-on"));
        checkbox->remove();
        converted = markup::Node::element(QStringLiteral("quellory-todo"),
                                          {{QStringLiteral("checked"), checked ? QStringLiteral("true") : QStringLiteral("false")}});
    }
    converted->insertChildren(0, item.children());
    return converted;
}

markup::NodePtr findOwnCheckbox(const markup::Node &item)
{
    // Real inputs are looked for before elements styled as checkboxes. A box in a nested list
    // belongs to an item of that list and is passed over.
    for (const markup::NodePtr &input : item.querySelectorAll(QStringLiteral("input")))
        if (input->attribute(u"type").value_or(QString()).toLower() == QLatin1String("checkbox")
            && !insideNestedList(*input, item))
            return input;
    for (const markup::NodePtr &box : item.querySelectorAll(QStringLiteral(".checkbox"))) {
        const QStringList classes = box->classList();
        if ((classes.contains(QStringLiteral("checkbox-on")) || classes.contains(QStringLiteral("checkbox-off")))
            && !insideNestedList(*box, item))
            return box;
    }
    return nullptr;
}

void normalizePastedHtml(markup::Node &element)
{
    // Children go first because splitting an inline child puts a br into this element. In a p
    // holding a b with "a", br, "b", the b becomes two with a br between them, and the p is then
    // split there into two paragraphs.
    for (const markup::NodePtr &child : element.childElements())
        normalizePastedHtml(*child);
    const auto &children = element.children();
    if (std::none_of(children.begin(), children.end(), [](const auto &node) { return node->is(u"br"); }))
        return;
    std::vector<std::vector<markup::NodePtr>> runs(1);
    for (const markup::NodePtr &node : element.removeChildren(0, qsizetype(children.size()))) {
        if (node->is(u"br"))
            runs.emplace_back();
        else
            runs.back().push_back(node);
    }
    // Leading, trailing and doubled breaks leave empty runs: "a", br, br, "b" gives two runs, not
    // three. An element holding nothing but breaks is left with no run and is removed below
    // without a replacement.
    std::erase_if(runs, [](const auto &run) { return run.empty(); });

    markup::Node *parent = element.parentElement();
    // The body, or an element without a parent, cannot be replaced by copies of itself, so its
    // runs are wrapped in divs inside it.
    if (!parent || element.is(u"body")) {
        for (auto &run : runs) {
            const markup::NodePtr div = markup::Node::element(QStringLiteral("div"));
            div->insertChildren(0, std::move(run));
            element.appendChild(div);
        }
        return;
    }
    const bool isInline = isInlineHtmlElement(element.localName());
    std::vector<markup::NodePtr> copies;
    for (auto &run : runs) {
        // Copies of an inline element would flow together on one line, so the break is kept
        // between them for the parent to split at. Copies of other elements get none.
        if (isInline && !copies.empty())
            copies.push_back(markup::Node::element(QStringLiteral("br")));
        const markup::NodePtr copy = markup::Node::element(element.localName(), element.attributes());
        copy->insertChildren(0, std::move(run));
        copies.push_back(copy);
    }
    // The index has to be read while the element is still in its parent; the copies then take its
    // place there.
    const qsizetype at = element.indexInParent();
    element.remove();
    parent->insertChildren(at, std::move(copies));
}

} // namespace quellory
