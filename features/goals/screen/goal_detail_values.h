#pragma once

// The words and numbers of the goal page that are rules rather than layout: how its two text fields
// follow the goal, the progress panel's percentage and headline, the progress log's value texts and
// chart scale, and the checks of the goal value dialog. Pure functions.

#include "core/model/habits_goals_calendar.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

// The texts of the page's title and description fields.
struct GoalFieldTexts {
    QString title;
    QString description;

    bool operator==(const GoalFieldTexts &) const = default;
};

// A field takes the goal's new value only when that value changed and the field has no focus, so
// text the user is typing is never overwritten. Each field is decided on its own.
GoalFieldTexts followGoalFields(const Goal &previous, const Goal &next, GoalFieldTexts current,
                                bool titleFocused, bool descriptionFocused);

// 100 only from a fraction of 1; otherwise rounded (halves away from zero) and capped at 99.
int goalProgressPercent(double fraction);

// The panel's headline: a large number and a smaller text beside it; `textOnly` when the headline is
// a single text (a deadline goal without a date, or a type without a number).
struct GoalProgressHeadline {
    QString number;
    QString suffix;
    // Theme colour names: "success", "accent", "ink", "inkSecondary" or "headline" (the panel's).
    QString numberColor = QStringLiteral("headline");
    QString suffixColor = QStringLiteral("inkSecondary");
    bool suffixBold = false;
    bool textOnly = false;

    bool operator==(const GoalProgressHeadline &) const = default;
};
GoalProgressHeadline goalProgressHeadline(const Goal &goal);

// Whether the type logs values: "currency", "numeric" or "percentage".
bool goalLogsProgress(const Goal &goal);

// A logged value in full ("$1,250", "12.5%", "3 books").
QString progressLogValueText(const Goal &goal, double value);
// The chart's top: the largest value, the goal's target or 0, and 1 when that is not above 0.
double progressChartMax(const std::vector<GoalProgressEntry> &entries, const Goal &goal);

// The update-progress check: "Enter a value", "Enter a number", "Enter 0 or more",
// "Enter a value from 0 to 100" (percentages), or none.
std::optional<QString> goalProgressValueError(const QString &goalType, const QString &text);
// A number as typed into the value dialogs: up to two decimals, no grouping, so it reads back.
QString goalValueFieldText(const std::optional<double> &value);

} // namespace quellory
