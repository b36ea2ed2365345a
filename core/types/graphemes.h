#pragma once

// User-perceived characters (grapheme clusters): a flag, an emoji with its modifiers or a letter
// with its accents count as one.

#include <QString>

namespace quellory {

qsizetype graphemeCount(const QString &text);

// The text cut after `limit` user-perceived characters, followed by `ellipsis` when anything was
// cut; the text itself when it is no longer than that.
QString cutToGraphemes(const QString &text, qsizetype limit, const QString &ellipsis = QStringLiteral("…"));

} // namespace quellory
