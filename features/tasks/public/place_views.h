#pragma once

// What the place screens show, worked out from their inputs: the Inbox (tasks, notes, completed), the
// Someday list (undated tasks, completed) and the Completed history grouped by day. They share the day
// screens' view (groups, status item, footer), so one screen frame draws all six.

#include "features/tasks/public/note_sort.h"
#include "features/tasks/public/today_view.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

// The Inbox's inputs, read from providers by the screen model.
struct InboxInputs {
    std::vector<TaskRef> tasks;          // inboxTasksProvider, provider order
    std::vector<NoteRef> notes;          // inboxNotesProvider, provider order
    std::vector<TaskRef> completedTasks; // completedInboxTasksProvider
    bool showCompleted = false;
    bool hasOlderCompleted = false; // the inbox scope has older completed tasks on the service
    TaskSortOption sort = TaskSortOption::priority;
    TaskPriorityFilter priorityFilter = TaskPriorityFilter::all;
    NoteSortOption noteSort = NoteSortOption::dateModified;
    bool narrowWindow = false;

    bool operator==(const InboxInputs &) const = default;
};

// The Someday list's inputs.
struct SomedayInputs {
    std::vector<TaskRef> tasks;          // somedayTasksProvider, provider order
    std::vector<TaskRef> completedTasks; // somedayCompletedTasks
    bool showCompleted = false;
    bool hasOlderCompleted = false;
    TaskSortOption sort = TaskSortOption::priority;
    TaskPriorityFilter priorityFilter = TaskPriorityFilter::all;
    bool narrowWindow = false;
};

// The Completed history's inputs.
struct CompletedInputs {
    std::vector<TaskRef> listed; // filteredCompletedTasksProvider(anchor)
    std::optional<QDate> anchorDay;
    qint64 total = 0;  // the history's total count on the service
    qint64 loaded = 0; // how many of them are loaded
    bool hasOlder = false;
    QDate today;
};

// One day of the Completed history.
struct CompletedDayGroup {
    QDate day;
    QString label;
    std::vector<TaskRef> tasks; // newest completion first
};

// The completed tasks of the someday scope without those active again in Someday, in order.
std::vector<TaskRef> tasksWithoutIds(const std::vector<TaskRef> &tasks, const std::vector<TaskRef> &without);
// Newest completion first; a task without a completion time counts as completed at the start of 1970.
std::vector<TaskRef> byCompletionNewestFirst(std::vector<TaskRef> tasks);

// "Today", "Yesterday", else "Tue, Dec 15" (with the year when it is not the current one).
QString completedDayLabel(QDate day, QDate today);
// The listed tasks by completion day, newest day first; tasks without a completion time are left out.
std::vector<CompletedDayGroup> groupCompletedByDay(const std::vector<TaskRef> &tasks, QDate today);

TodayView buildInboxView(const InboxInputs &inputs);
TodayView buildSomedayView(const SomedayInputs &inputs);
TodayView buildCompletedView(const CompletedInputs &inputs);

} // namespace quellory
