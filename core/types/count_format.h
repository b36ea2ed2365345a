#pragma once

// Counts in running text: "1,204 items", "1 connection", "2,500 people".

#include <QString>
#include <QStringView>

#include <optional>

namespace quellory {

// Decimal digits with "," between groups of three: -1000 -> "-1,000".
QString formatThousands(qint64 value);

// The noun when count is exactly 1; otherwise the given plural, or the noun + "s".
QString pluralizeNoun(qint64 count, QStringView noun, std::optional<QStringView> plural = std::nullopt);

// formatThousands(count) + " " + pluralizeNoun(...).
QString formatCountNoun(qint64 count, QStringView noun, std::optional<QStringView> plural = std::nullopt);

} // namespace quellory
