#pragma once

// A habit as the habit screens' views read it: one map of texts, colours and flags for the title
// line, the schedule line, the streak chip, the check-in ring and the progress pill.

#include "core/model/habits_goals_calendar.h"

#include <QVariantMap>

namespace quellory {

// "title", "iconText", "iconFont" (empty without a stored icon), "summary", "streak", "streakLabel"
// ("5 week streak"), "progress", "progressSpoken", "pillShown", "pillTone" ("over", "complete" or
// "plain"), "fraction", "ringColor", "ringComplete", "countText" (empty when the ring shows no count),
// "ringLabel", "tapUndoes", "tapCompletes", "hasToday".
QVariantMap habitViewValues(const Habit &habit);

} // namespace quellory
