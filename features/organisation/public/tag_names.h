#pragma once

// The rules a tag's name follows wherever one is typed: the blanks and leading "#" characters that
// are dropped, the longest name, and the name another tag already has.

#include "core/model/organisation.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

inline constexpr qsizetype kMaxTagNameLength = 100;
// The most tags a trigger popup lists.
inline constexpr std::size_t kTopTagMatches = 8;

using TagList = std::vector<std::shared_ptr<const Tag>>;

// The tags as their chips draw them, in order: {"name", "color"}, the colour "#RRGGBB" as stored or
// empty for none.
QVariantList tagChipEntries(const TagList &tags);

// Surrounding blanks trimmed; then, while it starts with "#", that character dropped and the rest
// trimmed again ("  # #Work " → "Work").
QString normalizeTagName(const QString &text);

// The first tag whose normalised name equals `name`'s, ignoring letter case; none without one, and
// none for a name that normalises to nothing.
std::optional<Tag> findTagByName(const TagList &tags, const QString &name);

// The query without leading "#" and surrounding blanks, lower-cased: nothing left matches every tag;
// otherwise the tags whose lower-cased name holds it. The order stays.
TagList filterTagsByQuery(const TagList &tags, const QString &query);

// Whether a tag named by the query may be made: its normalised name has 1 to 100 UTF-16 code units
// and no tag has it already.
bool canOfferTagCreate(const TagList &tags, const QString &query);

// At most kTopTagMatches of the filtered tags, in list order: when more match, those whose names
// answer the query best (equal, then starting with it, then holding it; earlier first on a tie).
TagList topTagMatches(const TagList &tags, const QString &query);

// Why the editor refuses `typed` for the tag `editingId` (none for a new tag), or none when it may be
// saved: "Give the tag a name", "Keep it under 100 characters", or the name another tag has.
std::optional<QString> tagNameProblem(const TagList &tags, const QString &typed,
                                      const std::optional<QString> &editingId);

} // namespace quellory
