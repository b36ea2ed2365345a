#pragma once

// The stored form of rich text (note bodies, task descriptions, drafts, versions, the blocks
// clipboard): {"document": {"type": "page", "children": [...]}}, a page of typed blocks whose text
// is a "delta" of inserts with inline attributes, and whose mentions, tags and priorities are
// U+FFFC embeds. Here: the block types and their data schema, the well-formedness check, the
// repair of data values of the wrong kind, and the re-split of embed runs.

#include "core/types/enums.h"
#include "platform/json/json.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <span>
#include <string_view>
#include <vector>

namespace quellory {

namespace editor {
class Document;
class Node;
} // namespace editor

// The block type names of the format.
struct BlockTypes {
    static constexpr QLatin1String page{"page"};
    static constexpr QLatin1String paragraph{"paragraph"};
    static constexpr QLatin1String heading{"heading"};
    static constexpr QLatin1String quote{"quote"};
    static constexpr QLatin1String todoList{"todo_list"};
    static constexpr QLatin1String bulletedList{"bulleted_list"};
    static constexpr QLatin1String numberedList{"numbered_list"};
    static constexpr QLatin1String divider{"divider"};
    static constexpr QLatin1String image{"image"};
    static constexpr QLatin1String table{"table"};
    static constexpr QLatin1String tableCell{"table/cell"};
    static constexpr QLatin1String code{"code"};
    static constexpr QLatin1String callout{"callout"};
    static constexpr QLatin1String itemCard{"item_card"};
    static constexpr QLatin1String toc{"toc"};
    static constexpr QLatin1String task{"task"};
    static constexpr QLatin1String toggleList{"toggle_list"};
};

// One data key of a block type and the kind its value must have.
struct BlockDataKey {
    std::string_view key;
    AttributeShape kind;
};

// One entry of the block schema.
struct BlockTypeRule {
    QLatin1String type;
    bool carriesText = false;
    std::span<const BlockDataKey> keys;
    bool (*extraCheck)(const editor::Node &) = nullptr;
};

struct BlockSchema {
    // The block types in the format's order ("page" is not a block type).
    static std::span<const BlockTypeRule> blocks();
    // nullptr for a type the format does not know.
    static const BlockTypeRule *find(const QString &type);
    // "align", "textDirection" and "bgColor", allowed on every block.
    static std::span<const BlockDataKey> nodeLevelKeys();
};

// The top-level blocks of a decoded stored document: its page's "children" array, or nullptr when
// the object has another shape.
const Json *storedPageChildren(const Json &documentObject);
Json *storedPageChildren(Json &documentObject);

// {"document": {"type": "page", "children": blocks}}; no blocks gives one empty paragraph.
Json pageDocument(std::vector<Json> blocks);
// {"type": "paragraph", "data": {"delta": ops}}.
Json paragraphBlock(Json ops);
Json emptyPageDocument();

// The stored-document object of an editor's document, and its stored text (compact JSON), which is
// what every save of a note body or task description sends.
Json editorDocumentJson(const editor::Document &document);
QString editorDocumentJsonText(const editor::Document &document);

// Whether a block follows the schema: a known type, data values of the right kind, the type's
// extra check, and a delta (present exactly when the type carries text) whose inserts have
// well-typed attributes. Looks at the one block, not its descendants.
bool isWellFormedBlock(const editor::Node &block);
// A known type whose data values, the node-level ones ("align", "textDirection", "bgColor")
// included, have their kinds; nothing else of the block is looked at.
bool hasWellFormedData(const editor::Node &block);
// The inserts of the block's delta have well-typed attributes; true without a delta.
bool hasWellFormedText(const editor::Node &block);
bool isWellFormedTable(const editor::Node &table);
bool isWellFormedTableCell(const editor::Node &cell);

// Repairs data values of the wrong kind in a loaded tree, in place, depth first: "true" -> true,
// 3.0 -> 3 for an integer, "12" -> 12 for a number, 3 -> 3.0 for a decimal. A value with no
// conversion stays as it was; types the schema does not know keep their data.
void sanitizeBlockData(editor::Node &root);

// Re-splits embed runs in every delta of a decoded stored document, in place: a mention stored as
// its visible text ("@Ann") becomes one U+FFFC, merged embeds become one per U+FFFC. Deltas that
// hold no such run are left untouched. Returns the same object.
Json &normalizeEmbedOps(Json &documentObject);
// An insert with a mention, tag or priority attribute whose text is not exactly one U+FFFC.
bool isTextCarryingEmbedOp(const Json &op);
// The visible texts that stand for the embed: "@" name and "#" name for a mention, "#" name for a
// tag, "!" priority for a priority.
QStringList embedOpExpectedTexts(const Json &attributes);
Json withoutEmbedAttributes(const Json &attributes);
// The operations that replace one delta operation (see normalizeEmbedOps).
std::vector<Json> expandEmbedOp(const Json &op);

} // namespace quellory
