#pragma once

// The messages the task list screens show instead of an empty list: the generic list empty state
// (with "Add task" on wide windows), Today's one-line note, the state of a priority filter that
// hides every task, and the empty Completed history. The screens decide when each shows.

#include "core/types/enums.h"
#include "features/tasks/public/today_view.h"

namespace quellory {

// The screens that show the generic empty state with their own words.
enum class ListEmptyScreen { inbox, someday, next7days, tomorrow };

// The lists whose priority filter can hide every task.
enum class FilteredEmptyPlace { inbox, someday, today };

TodayStatus listEmptyState(QString title, QString text, bool compactWidth);
TodayStatus listEmptyState(ListEmptyScreen screen, bool compactWidth);
// "No tasks left for today." once something was completed today, else "No tasks due today.".
TodayStatus todayEmptyLine(bool completedToday);
// "No matching tasks", "No high priority tasks in inbox." and "Clear filters".
TodayStatus filteredEmptyState(TaskPriorityFilter filter, FilteredEmptyPlace place);
TodayStatus completedEmptyState();

} // namespace quellory
