#pragma once

// The find-in-list marks of a row title, drawn as styled text.

#include <QString>

namespace quellory {

// The title as styled text for a Text item: escaped, each match of `query` (the shared highlight
// rule) bold in `markColor`.
QString highlightedTitleMarkup(const QString &text, const QString &query,
                               const QString &markColor = QStringLiteral("#E2725B"));

} // namespace quellory
