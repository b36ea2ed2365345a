#pragma once

// A habit row of the Today list and what the habits feature does for it: the row's values for its
// views, its ring's tap and reset, the skip of a daily toggle and the habit's page. The completion
// sequence drives the row through the hooks the row hands in.

#include "core/model/habits_goals_calendar.h"

#include <QPointF>
#include <QVariantMap>

#include <chrono>
#include <functional>

namespace quellory {

// A completing row plays its burst this long before it starts folding away, and folds for this long.
inline constexpr std::chrono::milliseconds kHabitRowFoldDelay{320};
inline constexpr std::chrono::milliseconds kHabitRowFoldDuration{300};

// The row a completion sequence runs on.
struct HabitRowHooks {
    // Whether the row is still in the list.
    std::function<bool()> isShown;
    std::function<void(bool busy)> setBusy;
    std::function<void()> playBurst;
    // Folds the row out of the list (forward) or back in.
    std::function<void(bool forward)> runExit;
    bool reducedMotion = false;
};

struct TodayHabitRowBinding {
    // The row's view values (habitViewValues).
    std::function<QVariantMap(const Habit &habit)> values;
    std::function<void(const Habit &habit, HabitRowHooks row)> ringTap;
    // The ring's long press and the "Reset today" of its right-click menu at a window point.
    std::function<void(const Habit &habit)> ringLongPress;
    std::function<void(const Habit &habit, QPointF at)> ringMenu;
    // A daily toggle's skip with Undo.
    std::function<void(const Habit &habit)> skip;
    // Opens "/habits/<id>".
    std::function<void(const QString &habitId)> open;

    bool bound() const { return bool(ringTap); }
};

} // namespace quellory
