#pragma once

// How a parse of the composer's title becomes its attributes: the parse fills what is empty or what
// an earlier parse filled, never overrides what the user chose, and gives back what it took when its
// phrase is edited away. Pure; `now` is read once by the caller.

#include "features/tasks/domain/parsed_title_attributes.h"

#include <QDateTime>
#include <QList>

#include <optional>
#include <utility>

namespace quellory {

// The slot of a place's default date: a time when its hour or minute is not zero; none: no date.
QuickAddDateSlot defaultDateSlot(const std::optional<DateTime> &date);

// The day of `day` at the hour and minute of `clock` (seconds zero, local).
DateTime combineDateAndTime(const DateTime &day, const DateTime &clock);

// The schedule after a parse. Every parse starts from the user's own slot (the one kept before the
// title changed it), so editing a phrase away restores it.
ComposerSchedule mergeParsedSchedule(const ComposerSchedule &schedule, const TitleParseResult &result,
                                     const QDateTime &now);

// The repeat rule a parsed hint stands for; none for a hint no rule can carry (a week ordinal that is
// not one weekday of a monthly repeat without a day of the month).
std::optional<SetRecurrenceRequest> recurrenceRuleFromParse(const RecurrenceHint &hint);

// One attribute the parse may set: (from-parse flag, value).
template <typename T>
std::pair<bool, std::optional<T>> mergeParsedField(const std::optional<T> &current, bool dismissed,
                                                   bool fromParse, const std::optional<T> &parsed)
{
    if (dismissed)
        return {fromParse, current};
    if (!parsed)
        return fromParse ? std::pair<bool, std::optional<T>>{false, std::nullopt}
                         : std::pair<bool, std::optional<T>>{false, current};
    if (!current || fromParse)
        return {true, parsed};
    return {fromParse, current};
}

// Every attribute after a parse, given the current ones and the kinds the user dismissed.
ParsedTitleAttributes mergeParsedAttributes(const TitleParseResult &result, const ParsedTitleAttributes &current,
                                            const QList<NaturalLanguageTokenType> &dismissed,
                                            const QDateTime &now);

} // namespace quellory
