/*
 * Holds the table of block types with the data keys they may carry, and uses it to judge, repair
 * and normalise documents. The node half looks up a block's rule through BlockSchema::find: the
 * isWellFormed and hasWellFormed functions only read, while sanitizeBlockData writes converted
 * values back into the tree. The JSON half works on stored documents before any node is involved:
 * storedPageChildren finds the page's block list, and normalizeEmbedOps rewrites the text ops
 * below it. The key lists drive both checking and repair, so changing a kind in them changes both.
 */
#include "features/editor/public/stored_document.h"

#include "platform/editor/node.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace quellory {

namespace {

using enum AttributeShape;
using editor::Node;

// Checked and repaired on every block whose type is in kBlocks, on top of that type's own list.
// Keys in neither list are not looked at, so extra data does not make a block ill-formed.
constexpr BlockDataKey kNodeLevelKeys[] = {{"align", string}, {"textDirection", string}, {"bgColor", string}};
constexpr BlockDataKey kHeadingKeys[] = {{"level", integer}};
constexpr BlockDataKey kTodoKeys[] = {{"checked", boolean}};
constexpr BlockDataKey kNumberedKeys[] = {{"number", integer}};
constexpr BlockDataKey kImageKeys[] = {{"url", string}, {"align", string}, {"width", number}, {"height", number}};
// colsHeight is the one decimal here: a stored 120 fails the check until repair turns it into
// 120.0, while the number keys accept either form.
constexpr BlockDataKey kTableKeys[] = {
    {"colsLen", integer},       {"rowsLen", integer},     {"colDefaultWidth", number}, {"rowDefaultHeight", number},
    {"colMinimumWidth", number}, {"borderWidth", number}, {"colsHeight", decimal}};
constexpr BlockDataKey kCellKeys[] = {{"rowPosition", integer}, {"colPosition", integer},
                                      {"width", number},        {"height", number},
                                      {"rowBackgroundColor", string}, {"colBackgroundColor", string}};
constexpr BlockDataKey kCodeKeys[] = {{"language", string}, {"label", string}};
constexpr BlockDataKey kCalloutKeys[] = {{"icon", string}, {"calloutType", string}};
// "icon" is an integer here but a string in kCalloutKeys, so a key's kind can only be judged
// together with the block type.
constexpr BlockDataKey kItemCardKeys[] = {{"label", string}, {"example", string}, {"icon", integer}, {"color", integer}};
constexpr BlockDataKey kTaskKeys[] = {{"task_id", string}, {"title", string}};
constexpr BlockDataKey kToggleKeys[] = {{"collapsed", boolean}};

// One row per known type: its name, whether it must carry a delta, its own keys, and an optional
// check of structure. A type with no row has no rule, so its blocks count as ill-formed and their
// own data is left unrepaired.
const BlockTypeRule kBlocks[] = {
    {BlockTypes::paragraph, true, {}, nullptr},
    {BlockTypes::heading, true, kHeadingKeys, nullptr},
    {BlockTypes::quote, true, {}, nullptr},
    {BlockTypes::todoList, true, kTodoKeys, nullptr},
    {BlockTypes::bulletedList, true, {}, nullptr},
    {BlockTypes::numberedList, true, kNumberedKeys, nullptr},
    {BlockTypes::divider, false, {}, nullptr},
    {BlockTypes::image, false, kImageKeys, nullptr},
    {BlockTypes::table, false, kTableKeys, &isWellFormedTable},
    {BlockTypes::tableCell, false, kCellKeys, &isWellFormedTableCell},
    {BlockTypes::code, true, kCodeKeys, nullptr},
    {BlockTypes::callout, true, kCalloutKeys, nullptr},
    {BlockTypes::itemCard, true, kItemCardKeys, nullptr},
    {BlockTypes::toc, false, {}, nullptr},
    {BlockTypes::task, false, kTaskKeys, nullptr},
    {BlockTypes::toggleList, true, kToggleKeys, nullptr},
};

// The numeric kinds overlap only partly: 3 is an integer and a number, 3.0 is a decimal and a
// number, and neither passes as the other's narrow kind.
bool hasKind(const Json &value, AttributeShape kind)
{
    switch (kind) {
    case string:
        return value.is_string();
    case integer:
        return value.is_number_integer();
    case number:
        return value.is_number();
    case decimal:
        return value.is_number_float();
    case boolean:
        return value.is_boolean();
    }
    return false;
}

// Present and not null.
const Json *valueOf(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    // A null value is folded into "absent" here, so callers treat {"level": null} just like a
    // missing key.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Judges only keys that are present; a missing or null key passes. Code that requires a key, such
// as isWellFormedTable, has to test for it separately.
bool keysHaveTheirKinds(const Json &data, std::span<const BlockDataKey> keys)
{
    for (const auto &entry : keys) {
        const Json *value = valueOf(data, entry.key);
        if (value && !hasKind(*value, entry.kind))
            return false;
    }
    return true;
}

bool stringsWherePresent(const Json &object, std::span<const std::string_view> keys)
{
    for (auto key : keys) {
        const Json *value = valueOf(object, key);
        if (value && !value->is_string())
            return false;
    }
    return true;
}

// The op must be an object, which hasWellFormedText checks first. Only attributes are examined:
// the listed style and embed fields must be strings where present, and each embed must itself be
// an object. The value of "insert" is not looked at.
bool isWellFormedInsert(const Json &op)
{
    const auto attrs = op.find("attributes");
    if (attrs == op.end() || attrs->is_null())
        return true;
    if (!attrs->is_object())
        return false;
    // "find_bg_color" is the editor's own find-highlight colour.
    static constexpr std::string_view kStyleStrings[] = {"href", "font_color", "bg_color", "find_bg_color"};
    static constexpr std::string_view kMention[] = {"id", "type", "name", "triggerType"};
    static constexpr std::string_view kTag[] = {"name", "color"};
    static constexpr std::string_view kPriority[] = {"priority"};
    if (!stringsWherePresent(*attrs, kStyleStrings))
        return false;
    const std::pair<std::string_view, std::span<const std::string_view>> embeds[] = {
        {"mention", kMention}, {"tag", kTag}, {"priority", kPriority}};
    for (const auto &[key, fields] : embeds) {
        const Json *embed = valueOf(*attrs, key);
        if (embed && (!embed->is_object() || !stringsWherePresent(*embed, fields)))
            return false;
    }
    return true;
}

// Surrounding spaces are accepted, so " 12 " gives 12, but "12.0", an empty text or a value beyond
// 64 bits gives nullopt.
std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> parseFinite(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// Expects a value that already failed hasKind for this kind; a value that fits gets nullopt, not
// itself. Nullopt means no lossless reading was found, and repairKeys then leaves the stored value
// as it was.
std::optional<Json> converted(const Json &value, AttributeShape kind)
{
    switch (kind) {
    case boolean:
        if (value.is_string() && value.get<std::string>() == "true")
            return Json(true);
        if (value.is_string() && value.get<std::string>() == "false")
            return Json(false);
        return std::nullopt;
    case integer:
        if (value.is_string()) {
            if (auto parsed = parseInteger(jsonString(value)))
                return Json(*parsed);
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            // Only whole floats become integers: 3.0 gives 3, while 3.5 is refused. The bound
            // stays just under the 64-bit limit of about 9.223e18, beyond which the cast would be
            // undefined.
            if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) < 9.2e18)
                return Json(qint64(d));
        }
        return std::nullopt;
    case number:
        if (value.is_string()) {
            const QString text = jsonString(value);
            // Whole numbers are tried first so that "120" becomes 120 rather than 120.0; "120.5"
            // fails that parse and falls through to the double.
            if (auto whole = parseInteger(text))
                return Json(*whole);
            if (auto parsed = parseFinite(text))
                return Json(*parsed);
        }
        return std::nullopt;
    case decimal:
        if (value.is_number_integer())
            return Json(value.get<double>());
        if (value.is_string()) {
            if (auto parsed = parseFinite(jsonString(value)))
                return Json(*parsed);
        }
        return std::nullopt;
    // Nothing is turned into a string, so a number stored under a string key stays and keeps
    // failing the check.
    case string:
        return std::nullopt;
    }
    return std::nullopt;
}

// Whether anything was converted.
bool repairKeys(Json &data, std::span<const BlockDataKey> keys)
{
    bool repaired = false;
    for (const auto &entry : keys) {
        const Json *value = valueOf(data, entry.key);
        if (!value || hasKind(*value, entry.kind))
            continue;
        if (auto fixed = converted(*value, entry.kind)) {
            // The key is known to exist, since valueOf found it, so this replaces a value and
            // never adds a key.
            data[std::string(entry.key)] = std::move(*fixed);
            repaired = true;
        }
    }
    return repaired;
}

// Uses contains, so an embed key holding null counts as present here, unlike in valueOf.
bool isTextCarryingEmbedAttributes(const Json &attributes)
{
    return attributes.is_object()
        && (attributes.contains("mention") || attributes.contains("tag") || attributes.contains("priority"));
}

// U+FFFC, the object replacement character, stands in the text for one embed. It is a single
// UTF-16 unit, which lets expandEmbedOp step over it with i + 1.
const QString kEmbed = QString(QChar(u'\uFFFC'));

// Rewrites one stored block and then its children, to any depth. Running it again changes nothing:
// the resulting pieces are either a lone placeholder or text without embed attributes, and
// isTextCarryingEmbedOp rejects both.
void normalizeNode(Json &node)
{
    if (!node.is_object())
        return;
    if (const auto data = node.find("data"); data != node.end() && data->is_object()) {
        if (const auto delta = data->find("delta"); delta != data->end() && delta->is_array()) {
            // A first pass looks for an op that needs splitting, so a delta without one is neither
            // copied nor rebuilt.
            bool needed = false;
            for (const auto &op : *delta)
                needed = needed || isTextCarryingEmbedOp(op);
            if (needed) {
                Json expanded = Json::array();
                for (const auto &op : *delta) {
                    for (auto &piece : expandEmbedOp(op))
                        expanded.push_back(std::move(piece));
                }
                *delta = std::move(expanded);
            }
        }
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (auto &child : *children)
            normalizeNode(child);
    }
}

} // namespace

std::span<const BlockTypeRule> BlockSchema::blocks()
{
    return kBlocks;
}

// Returns a pointer into the static table, which callers must not free, or null for an unknown
// type. The comparison is exact, including case.
const BlockTypeRule *BlockSchema::find(const QString &type)
{
    for (const auto &rule : kBlocks) {
        if (rule.type == type)
            return &rule;
    }
    return nullptr;
}

std::span<const BlockDataKey> BlockSchema::nodeLevelKeys()
{
    return kNodeLevelKeys;
}

// Returns a pointer into the caller's object, so it is valid only while that object lives and its
// children array is not replaced. Null means the document/children path is missing or has the
// wrong shape.
Json *storedPageChildren(Json &documentObject)
{
    if (!documentObject.is_object())
        return nullptr;
    const auto page = documentObject.find("document");
    if (page == documentObject.end() || !page->is_object())
        return nullptr;
    const auto children = page->find("children");
    return children != page->end() && children->is_array() ? &*children : nullptr;
}

const Json *storedPageChildren(const Json &documentObject)
{
    // The cast only shares the lookup: the other overload uses find, which does not insert keys,
    // and the result becomes const again on return.
    return storedPageChildren(const_cast<Json &>(documentObject));
}

Json pageDocument(std::vector<Json> blocks)
{
    Json children = Json::array();
    for (auto &block : blocks)
        children.push_back(std::move(block));
    // A page always gets at least one block, so an empty list, as passed by emptyPageDocument,
    // yields a single paragraph with an empty delta.
    if (children.empty())
        children.push_back(paragraphBlock(Json::array()));
    Json page = Json::object();
    page["type"] = "page";
    page["children"] = std::move(children);
    Json document = Json::object();
    document["document"] = std::move(page);
    return document;
}

Json paragraphBlock(Json ops)
{
    Json data = Json::object();
    data["delta"] = std::move(ops);
    Json block = Json::object();
    block["type"] = "paragraph";
    block["data"] = std::move(data);
    return block;
}

Json emptyPageDocument()
{
    return pageDocument({});
}

Json editorDocumentJson(const editor::Document &document)
{
    return document.toJson();
}

QString editorDocumentJsonText(const editor::Document &document)
{
    return QString::fromStdString(document.toJsonUtf8());
}

// Checks key kinds alone. Table structure and the presence of a delta are left to
// isWellFormedBlock.
bool hasWellFormedData(const Node &block)
{
    const BlockTypeRule *rule = BlockSchema::find(block.type());
    return rule && keysHaveTheirKinds(block.data(), BlockSchema::nodeLevelKeys()) &&
           keysHaveTheirKinds(block.data(), rule->keys);
}

// A missing or non-array delta passes, because this function cannot tell whether the type needs
// text. Ops without "insert" are skipped.
bool hasWellFormedText(const Node &block)
{
    const Json &data = block.data();
    const auto delta = data.find("delta");
    if (delta == data.end() || !delta->is_array())
        return true;
    for (const auto &op : *delta) {
        if (op.is_object() && op.contains("insert") && !isWellFormedInsert(op))
            return false;
    }
    return true;
}

// Judges this one block and does not descend into its children, apart from what a type's
// extraCheck reads. The rule is tested before use because an unknown type has none.
bool isWellFormedBlock(const Node &block)
{
    const BlockTypeRule *rule = BlockSchema::find(block.type());
    if (!rule || !hasWellFormedData(block))
        return false;
    if (rule->extraCheck && !rule->extraCheck(block))
        return false;
    const Json &data = block.data();
    const auto delta = data.find("delta");
    // Without a delta only types that carry no text pass: a divider does, a paragraph does not. If
    // a non-text type does have a delta, its ops are still checked below.
    if (delta == data.end() || !delta->is_array())
        return !rule->carriesText;
    return hasWellFormedText(block);
}

// Requires the children to fill the grid exactly, in any order. With colsLen 2 and rowsLen 3 there
// must be six cells; since each position is in range and used once, six cells leave no gap.
bool isWellFormedTable(const Node &table)
{
    const Json &data = table.data();
    if (!keysHaveTheirKinds(data, {{{"colDefaultWidth", number}, {"rowDefaultHeight", number},
                                    {"colMinimumWidth", number}, {"borderWidth", number}}}))
        return false;
    const Json *cols = valueOf(data, "colsLen");
    const Json *rows = valueOf(data, "rowsLen");
    if (!cols || !rows || !cols->is_number_integer() || !rows->is_number_integer())
        return false;
    const qint64 columns = cols->get<qint64>();
    const qint64 rowCount = rows->get<qint64>();
    if (columns <= 0 || rowCount <= 0 || columns * rowCount != table.childCount())
        return false;
    std::set<std::pair<qint64, qint64>> seen;
    for (const auto &cell : table.children()) {
        if (cell->type() != BlockTypes::tableCell)
            return false;
        const Json *col = valueOf(cell->data(), "colPosition");
        const Json *row = valueOf(cell->data(), "rowPosition");
        if (!col || !row || !col->is_number_integer() || !row->is_number_integer())
            return false;
        const qint64 c = col->get<qint64>();
        const qint64 r = row->get<qint64>();
        // The emplace both records the position and reports a repeat, so a second cell at (1, 0)
        // fails the table.
        if (c < 0 || c >= columns || r < 0 || r >= rowCount || !seen.emplace(c, r).second)
            return false;
    }
    return true;
}

// A cell is valid only while attached to a table, so one checked before insertion fails, as does a
// cell with no child block.
bool isWellFormedTableCell(const Node &cell)
{
    return cell.parent() && cell.parent()->type() == BlockTypes::table && cell.childCount() > 0;
}

// Repairs the whole subtree in place. It works on a copy of the data and calls setData only if
// something was converted. An unknown type keeps its data, but its children are still visited.
void sanitizeBlockData(Node &root)
{
    if (const BlockTypeRule *rule = BlockSchema::find(root.type())) {
        Json data = root.data();
        const bool nodeLevel = repairKeys(data, BlockSchema::nodeLevelKeys());
        // The node-level repair runs beforehand and this call stands first in the condition; with
        // the operands swapped, a node-level repair would short-circuit the type's own keys.
        if (repairKeys(data, rule->keys) || nodeLevel)
            root.setData(std::move(data));
    }
    for (const auto &child : root.children())
        sanitizeBlockData(*child);
}

// True when an op has embed attributes but its text is something other than the lone placeholder,
// such as "@Plan" or text with a placeholder inside it.
bool isTextCarryingEmbedOp(const Json &op)
{
    if (!op.is_object())
        return false;
    const auto attrs = op.find("attributes");
    const auto insert = op.find("insert");
    return attrs != op.end() && isTextCarryingEmbedAttributes(*attrs) && insert != op.end()
        && insert->is_string() && jsonString(*insert) != kEmbed;
}

// Lists the texts that spell out the embed itself. A mention named "Plan" gives "@Plan" and
// "#Plan", a tag gives "#Plan", and a priority "high" gives "!high". Embeds without a string value
// add nothing.
QStringList embedOpExpectedTexts(const Json &attributes)
{
    QStringList texts;
    const auto nameOf = [](const Json *object, std::string_view key) -> std::optional<QString> {
        const Json *value = object && object->is_object() ? valueOf(*object, key) : nullptr;
        return value && value->is_string() ? std::optional(jsonString(*value)) : std::nullopt;
    };
    if (const auto name = nameOf(valueOf(attributes, "mention"), "name"))
        texts << QLatin1Char('@') + *name << QLatin1Char('#') + *name;
    if (const auto name = nameOf(valueOf(attributes, "tag"), "name"))
        texts << QLatin1Char('#') + *name;
    if (const auto priority = nameOf(valueOf(attributes, "priority"), "priority"))
        texts << QLatin1Char('!') + *priority;
    return texts;
}

Json withoutEmbedAttributes(const Json &attributes)
{
    Json rest = attributes.is_object() ? attributes : Json::object();
    rest.erase("mention");
    rest.erase("tag");
    rest.erase("priority");
    return rest;
}

std::vector<Json> expandEmbedOp(const Json &op)
{
    if (!isTextCarryingEmbedOp(op))
        return {op};
    const Json &attributes = op["attributes"];
    const QString text = jsonString(op["insert"]);
    // Starts from a copy of the op so its other fields survive in every piece, and drops
    // "attributes" entirely when none remain.
    const auto withText = [&op](const QString &insert, const Json &attrs) {
        Json piece = op;
        piece["insert"] = toJson(insert);
        if (attrs.is_object() && !attrs.empty())
            piece["attributes"] = attrs;
        else
            piece.erase("attributes");
        return piece;
    };
    if (embedOpExpectedTexts(attributes).contains(text))
        return {withText(kEmbed, attributes)};
    std::vector<Json> pieces;
    const Json plain = withoutEmbedAttributes(attributes);
    qsizetype runStart = 0;
    // The loop runs one step past the last character so that the final run of plain text is
    // flushed too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        const bool isEmbed = !atEnd && text.at(i) == u'\uFFFC';
        if (atEnd || isEmbed) {
            if (i > runStart)
                pieces.push_back(withText(text.mid(runStart, i - runStart), plain));
            if (isEmbed)
                pieces.push_back(withText(kEmbed, attributes));
            runStart = i + 1;
        }
    }
    return pieces;
}

// Edits the document in place and returns the same object for chaining. A document without a page
// children array comes back unchanged.
Json &normalizeEmbedOps(Json &documentObject)
{
    if (Json *children = storedPageChildren(documentObject)) {
        for (auto &child : *children)
            normalizeNode(child);
    }
    return documentObject;
}

} // namespace quellory
