/*
 * Plain values that carry what was read from one title, compared field by field and printable
 * through the toString overloads.
 */
#pragma once

#include "core/types/enums.h"
#include "features/tasks/parsing/recurrence_hint.h"
#include "core/items/tokens/text_range.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

QString toString(NaturalLanguageTokenType type);
QString toString(NaturalLanguageWarning warning);
QString toString(PriorityHint priority);

// One phrase the parser used.
struct NaturalLanguageToken {
    qsizetype start = 0;
    // One past the last character: "p1" opening a title spans 0 to 2.
    qsizetype end = 0;
    NaturalLanguageTokenType kind = NaturalLanguageTokenType::date;
    // Set on date phrases.
    std::optional<QDateTime> value;
    bool hasTime = false;

    bool operator==(const NaturalLanguageToken &other) const = default;
};

QString toString(const NaturalLanguageToken &token);

// What the title parser found in one title. Date-times are local.
struct TitleParseResult {
    QString title;
    std::vector<TextRange> tokenRanges;
    // Can be set while hasDate is false: a repeat that gives only a time of day puts today here.
    std::optional<QDateTime> date;
    bool hasDate = false;
    bool hasTime = false;
    // A deadline found among the range phrases wins, at local midnight; otherwise the end of the
    // primary date's range.
    std::optional<QDateTime> deadline;
    std::vector<QDateTime> dates;
    std::optional<RecurrenceHint> recurrence;
    std::optional<PriorityHint> priority;
    // Grouped by family, not sorted by position: dates, repeats, ranges, then the priority marker.
    std::vector<NaturalLanguageToken> spans;
    std::vector<NaturalLanguageWarning> warnings;

    bool operator==(const TitleParseResult &other) const = default;
};

QString toString(const TitleParseResult &result);

} // namespace quellory
