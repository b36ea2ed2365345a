#pragma once

// Counts in running text: "1,204 items", "1 connection", "2,500 people".

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quellory {

// Decimal digits with "," between groups of three: -1000 -> "-1,000".
QString formatThousands(qint64 value);

// The noun when count is exactly 1; otherwise the given plural, or the noun + "s".
QString pluralizeNoun(qint64 count, QStringView noun, std::optional<QStringView> plural = std::nullopt);

// formatThousands(count) + " " + pluralizeNoun(...).
QString formatCountNoun(qint64 count, QStringView noun, std::optional<QStringView> plural = std::nullopt);

// "1 task", "0 tasks", "2 people": the plain count (no group separators), a blank and the noun,
// plural unless the count is 1.
QString pluralCount(qint64 count, const QString &noun, const QString &plural = QString());

// The non-empty texts as one: "a", "a and b", "a, b and c" (no comma before "and"); none gives "".
QString joinWithAnd(const QStringList &texts);

} // namespace quellory
