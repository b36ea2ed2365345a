#pragma once

// A saved version's body made ready for the read-only preview, and its comparison with the item as
// it is now: block by block, in document order, by fingerprint.

#include "platform/editor/node.h"
#include "platform/json/json.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quellory {

enum class BlockChange { unchanged, modified, added, removed };
QString blockChangeName(BlockChange change);

// A body longer than this (UTF-16 code units) is never parsed for the preview.
inline constexpr qsizetype kVersionPreviewLimit = 500000;

inline constexpr auto kVersionTooLargeText = "Version content too large to preview";
inline constexpr auto kVersionUnreadableText = "Content could not be loaded";
inline constexpr auto kVersionLoadFailedText = "Failed to load version. Check your connection and try again.";

// What a stored body gives the preview: the decoded document object or older operation list
// (none: nothing to show), or the error text the preview shows instead.
struct PreparedVersionContent {
    std::optional<Json> decoded;
    std::optional<QString> error;
};
// Empty or absent: nothing. Too long: the "too large" text, unparsed. A JSON object is the stored
// document, a list the older delta format; anything else shows nothing. A parse failure is logged
// and gives "Content could not be loaded".
PreparedVersionContent prepareVersionContent(const std::optional<QString> &text);

// The type, the text with mentions and tags by name, and the attributes besides the text as
// canonical JSON; a table by its size and its cells sorted by position.
QString blockFingerprint(const editor::Node &block);
// Keys sorted at every level, lists kept in order.
std::string canonicalJson(const Json &value);

struct VersionComparison {
    bool titleChanged = false;
    // By the id of each block of the version's document (tables count as one block).
    std::map<quint64, BlockChange> blockMarks;
    // Blocks the current content has beyond the version's last one.
    int removedCount = 0;
};

// Position by position: the version's j-th block (depth first, tables whole) is unchanged when it
// has the depth and fingerprint of the current content's j-th, modified otherwise, added past
// the current content's end. A missing version document has no blocks.
VersionComparison compareVersionDocuments(const editor::Document *version, const editor::Document &current,
                                          const QString &versionTitle, const QString &currentTitle);

} // namespace quellory
