#pragma once

// A text field that edits one value of an item in place (a goal's title or description) follows
// the item when it changes elsewhere, unless the user is editing that field.

#include <QString>

#include <optional>

namespace quellory {

// The field's text after the item changed from `previous` to `next`: the new value (empty for
// none) when it differs and the field is not focused; otherwise what the field shows now.
QString followedFieldText(const std::optional<QString> &previous, const std::optional<QString> &next, bool focused,
                          const QString &shown);

} // namespace quellory
