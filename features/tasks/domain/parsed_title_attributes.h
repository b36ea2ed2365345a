#pragma once

// The attributes a quick-add title set, and taking one of them back.

#include "core/model/record.h"
#include "core/model/tasks_notes.h"
#include "features/tasks/parsing/title_parse_result.h"

#include <QList>

#include <optional>

namespace quellory {

// The composer's due date and time, with the value it had before the title set it.
struct ComposerSchedule {
    QuickAddDateSlot value;
    std::optional<QuickAddDateSlot> beforeTitle;

    static constexpr std::string_view typeName = "ComposerSchedule";
    static constexpr auto fields = FieldTable{
        field("value", &ComposerSchedule::value),
        field("beforeTitle", &ComposerSchedule::beforeTitle),
    };
};

// A snapshot of the composer fields a title can set; copyWith replaces any of them.
struct ParsedTitleAttributes {
    ComposerSchedule schedule;
    std::optional<SetRecurrenceRequest> rule;
    bool ruleFromTitle = false;
    TaskPriority priority = TaskPriority::none;
    bool priorityFromTitle = false;
    std::optional<DateTime> deadline;
    bool deadlineFromTitle = false;
    QList<DateTime> extraDates; // further dates of the title: one more task each

    static constexpr std::string_view typeName = "ParsedTitleAttributes";
    static constexpr auto fields = FieldTable{
        field("schedule", &ParsedTitleAttributes::schedule),
        field("rule", &ParsedTitleAttributes::rule),
        field("ruleFromTitle", &ParsedTitleAttributes::ruleFromTitle),
        field("priority", &ParsedTitleAttributes::priority),
        field("priorityFromTitle", &ParsedTitleAttributes::priorityFromTitle),
        field("deadline", &ParsedTitleAttributes::deadline),
        field("deadlineFromTitle", &ParsedTitleAttributes::deadlineFromTitle),
        field("extraDates", &ParsedTitleAttributes::extraDates),
    };
};

// The title side of the composer's state, changed as one.
struct ComposerTitleState {
    QuickAddRow mode = QuickAddRow::task;
    std::optional<TitleParseResult> parse;
    QList<NaturalLanguageTokenType> dismissed; // since the title was last parsed
    ParsedTitleAttributes attributes;
};

// The attributes with one kind taken back; a kind the title did not set changes nothing.
ParsedTitleAttributes withoutTitleKind(const ParsedTitleAttributes &attributes, NaturalLanguageTokenType kind);

// Marks the kind dismissed and takes its attribute back (a tap on a highlighted span).
void dismissTitleKind(ComposerTitleState &state, NaturalLanguageTokenType kind);

// The title field's key handler: dismisses the first parsed kind not yet dismissed, in the order
// date, deadline, start, recurrence bound, recurrence, priority. Answers whether it handled the key.
bool dismissFirstParsedAttribute(ComposerTitleState &state);

// The spans still highlighted: those whose kind is not dismissed.
std::vector<NaturalLanguageToken> highlightedSpans(const ComposerTitleState &state);

} // namespace quellory
