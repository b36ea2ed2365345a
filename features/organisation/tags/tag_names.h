#pragma once

// The rules a tag's name follows wherever one is typed: the blanks and leading "#" characters that
// are dropped, the longest name, and the name another tag already has.

#include "core/model/organisation.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

inline constexpr qsizetype kMaxTagNameLength = 100;

// Surrounding blanks trimmed; then, while it starts with "#", that character dropped and the rest
// trimmed again ("  # #Work " → "Work").
QString normalizeTagName(const QString &text);

// The first tag whose normalised name equals `name`'s, ignoring letter case; none without one.
std::optional<Tag> findTagByName(const std::vector<std::shared_ptr<const Tag>> &tags, const QString &name);

// Why the editor refuses `typed` for the tag `editingId` (none for a new tag), or none when it may be
// saved: "Give the tag a name", "Keep it under 100 characters", or the name another tag has.
std::optional<QString> tagNameProblem(const std::vector<std::shared_ptr<const Tag>> &tags, const QString &typed,
                                      const std::optional<QString> &editingId);

} // namespace quellory
