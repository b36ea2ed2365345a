#pragma once

// The words of a goal: its type and status vocabularies with their labels, icons and palette
// colours, the closed test, and the bodies of the update and create calls.

#include "core/model/habits_goals_calendar.h"

#include <QString>
#include <QStringList>

namespace quellory {

// The listed type and status words, in the order pickers list them.
const QStringList &goalTypeWords();
const QStringList &goalStatusWords();

struct GoalTypeLabel {
    uint icon = 0; // a Material Icons code point
    QString label;
};
// "binary" → "Yes / No" and so on; any other word is its own label, with the folder icon.
GoalTypeLabel goalTypeLabel(const QString &type);
QString goalTypeShortLabel(const QString &type);
uint goalTypeIcon(const QString &type);

// Palette colours are named by the theme's colour properties ("success" is sage, "inkMuted" the
// faint ink, "inkSecondary" the secondary ink).
struct GoalStatusLabel {
    QString label;
    QString color;
};
// "Completed" in sage whenever the completion time is set, whatever the word says.
GoalStatusLabel goalStatusLabel(const Goal &goal);
QString goalStatusColor(const QString &status, bool completed);
// The status picker's row: its label and its dot's colour ("not_started" is secondary ink there).
GoalStatusLabel goalStatusPickerEntry(const QString &status);
inline constexpr uint kGoalStatusDotIcon = 0xE163;

// Completed (a completion time) or abandoned.
bool isGoalClosed(const Goal &goal);
inline bool isGoalCompleted(const Goal &goal)
{
    return goal.completedAt.has_value();
}

// The body of PUT "/goals/<id>": "title", "description", "goal_type", "status", "target_value",
// "unit", "target_date" (the calendar day), "cover_image_url", "expected_version" when set, then
// explicit nulls for cleared description, unit, target date and cover image (a clear wins over a
// value). Current value, start date, parent, colour and sort order never travel here.
Json goalUpdateBody(const UpdateGoalRequest &request);

// The body of POST "/goals": all thirteen keys, absent values as null, the dates as their local
// calendar day at midnight without a zone designator ("2024-03-09T00:00:00.000").
Json goalCreateBody(const CreateGoalRequest &request);
// {"value", "note"}, the note null when there is none.
Json goalProgressBody(const GoalProgressRequest &request);
// The local calendar day of a date, as a local midnight; goalDayJson writes it as sent in goal bodies.
DateTime goalCalendarDay(const DateTime &value);
Json goalDayJson(const DateTime &value);

// The create request that brings a deleted goal back under its own identifier.
CreateGoalRequest createRequestFrom(const Goal &goal);

} // namespace quellory
