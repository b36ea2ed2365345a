#pragma once

// The counts navigation, badges and headers show, and the queued-operations stream. Counts never
// fail: a source that is missing or not loaded counts as empty.

#include "core/model/selections.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_repository.h"
#include "platform/providers/providers.h"

#include <QString>

#include <map>

namespace quellory {

// The outbox queue: a copy of the current list first, then every changed list. Without a source it
// stays loading.
extern const StreamProvider<QueuedOperations> pendingOperationsStreamProvider;

extern const Provider<int> todayCountProvider;
extern const Provider<int> tomorrowCountProvider;
extern const Provider<int> overdueCountProvider;
extern const Provider<int> next7DaysCountProvider;
// Inbox tasks plus inbox notes.
extern const Provider<int> inboxCountProvider;
extern const Provider<int> notesCountProvider;
extern const Provider<int> peopleCountProvider;
// Length of the latest queue list; 0 before any.
extern const Provider<int> queuedOperationCountProvider;
// Active habits whose current period is complete.
extern const Provider<int> completedTodayCountProvider;
// Consecutive days with a non-blank journal entry, ending today (or yesterday when today has none).
extern const Provider<int> journalStreakProvider;

using CountsById = std::map<QString, int>;
// Open top-level tasks by the id `key` gives each (none: not counted). Kept with the provider: a
// change of the task list counts only the tasks that changed. One such count per provider.
using TaskCountKey = const std::optional<QString> &(*)(const Task &task);
CountsById countOpenTopLevelTasks(Ref &ref, TaskCountKey key);

// Project id -> open top-level tasks.
extern const Provider<TaskCountByProject> projectTaskCountsProvider;
// Project id -> top-level tasks in the completed collection.
extern const Provider<TaskCountByProject> _completedProjectTallyProvider;
// Project id -> (completed, open + completed).
extern const Provider<std::map<QString, TaskCounts>> projectTaskProgressProvider;
extern const Provider<CountsById> projectNoteCountsProvider;
extern const Provider<CountsById> areaNoteCountsProvider;
extern const Provider<CountsById> peopleCountByOrganizationProvider;

// The streak over days that hold a non-blank entry.
int journalStreak(const std::vector<JournalDay> &days, QDate today);

} // namespace quellory
