#pragma once

// The open-task lists every task view reads: each selects and orders tasks from tasksProvider and
// notifies its watchers only when its own content changes.

#include "core/model/selections.h"
#include "core/store/collections/collection_providers.h"
#include "core/items/lists/open_task_index.h"
#include "core/items/lists/task_days.h"
#include "platform/providers/providers.h"

#include <QDate>
#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quellory {

using TaskRef = std::shared_ptr<const Task>;
using TaskPredicate = std::function<bool(const TaskRef &)>;
using TaskOrder = std::function<bool(const TaskRef &, const TaskRef &)>;

// Day -> tasks of that day, days ascending; days without tasks are absent.
using TasksByDay = std::map<QDate, TaskListSelection>;

struct SelectOpenTasksOptions {
    bool topLevelOnly = false;
    bool excludeArchivedProjects = false;
    bool followToday = false;
};

struct SectionTasksKey {
    QString projectId;
    QString sectionId;

    friend bool operator==(const SectionTasksKey &, const SectionTasksKey &) = default;
};
QString providerArgText(const SectionTasksKey &key);
std::size_t hashValue(const SectionTasksKey &key);

struct DateRangeKey {
    QDate start;
    int days = 1;

    friend bool operator==(const DateRangeKey &, const DateRangeKey &) = default;
};
// The start as a local date-time and the day count.
QString providerArgText(const DateRangeKey &key);
std::size_t hashValue(const DateRangeKey &key);

bool compareTaskRefsByPosition(const TaskRef &a, const TaskRef &b);
// Overdue tasks first; each part by position.
TaskOrder todayOrder(QDate today);
// Attention day ascending, then by position.
bool overdueOrder(const TaskRef &a, const TaskRef &b);

// Watches tasksProvider through a selector: the latest known list (empty before any), filtered and,
// with an order, sorted.
std::vector<TaskRef> selectFromTasks(Ref &ref, TaskPredicate predicate, TaskOrder order = {});
// The loaded tasks as one shared list (empty before any load); a new object only when the list
// changed. Kept selections compare its records by identity.
using TaskListSnapshot = std::shared_ptr<const DecodedList<Task>>;
extern const Provider<TaskListSnapshot> taskListSnapshotProvider;

// All a kept selection's predicate may read besides the task, its days and its provider's own
// argument; a change of any of them, or of the days' zone, judges every task again.
struct TaskFilterInputs {
    QDate today;                    // with followToday
    QSet<QString> archivedProjects; // with excludeArchivedProjects
    QSet<QString> ids;              // the caller's own (a project's sections, say)

    friend bool operator==(const TaskFilterInputs &, const TaskFilterInputs &) = default;
};
using KeptTaskPredicate = std::function<bool(const TaskRef &, const TaskFilterInputs &)>;
// How a kept selection is ordered: `sort` orders a whole selection; `before` is the same order one
// pair at a time, a total order, so that a task put in its place by it stands where `sort` would
// put it. Without `before` the selection keeps the list's order and is made anew on each change.
struct TaskSorting {
    std::function<void(std::vector<TaskRef> &, const TaskFilterInputs &)> sort;
    std::function<bool(const TaskRef &, const TaskRef &, const TaskFilterInputs &)> before;
};
// Sort order ascending, then newest first, then id (compareTasksByPosition).
TaskSorting byPosition();

// The tasks of the loaded list that `predicate` picks, sorted by `sort`. The selection is kept with
// the provider: a change of the task list judges only the tasks that changed, and the caller
// rebuilds only when its selection did. One such selection per provider.
std::vector<TaskRef> selectKeptTasks(Ref &ref, KeptTaskPredicate predicate,
                                     TaskSorting sorting = byPosition(), TaskFilterInputs inputs = {});
// The list providers' selection: drops completed tasks, then subtasks (topLevelOnly), then tasks of
// archived projects (excludeArchivedProjects), then asks the predicate; ordered by `sorting`, and kept
// as selectKeptTasks keeps it. followToday rebuilds the caller at local midnight.
std::vector<TaskRef> selectOpenTasks(Ref &ref, KeptTaskPredicate predicate,
                                     SelectOpenTasksOptions options = {}, TaskSorting sorting = byPosition(),
                                     QSet<QString> ids = {});

// Today's date, renewed at local midnight by a one-shot timer on the container's scheduler.
extern const Provider<QDate> todayAnchorProvider;

// Seams. The identifiers of archived projects (from projectsProvider's loaded list); the ids of a
// project's sections (from the project's sections list).
extern const Provider<QSet<QString>> archivedProjectIdsProvider;
extern const ProviderFamily<ProjectSectionIds, QString> projectSectionIdsProvider;

// The open tasks filed by day and by place, kept with the task list for the life of the container.
// Equal while the index answers alike; the index itself is brought to each new list in place.
// Each serial moves on when the answers of its kind of shelf changed, so a list watches only its own.
struct FiledOpenTasks {
    std::shared_ptr<const OpenTaskIndex> index;
    quint64 daysSerial = 0;
    quint64 inboxSerial = 0;
    quint64 placesSerial = 0;

    friend bool operator==(const FiledOpenTasks &, const FiledOpenTasks &) = default;
};
extern const Provider<FiledOpenTasks> openTaskIndexProvider;

// Read from openTaskIndexProvider.
extern const Provider<TaskListSelection> todayTasksProvider;
extern const Provider<TaskListSelection> overdueTasksProvider;
extern const Provider<TaskListSelection> tomorrowTasksProvider;
extern const Provider<TasksByDay> next7DaysTasksByDateProvider;
extern const Provider<TaskListSelection> somedayTasksProvider;
extern const Provider<TaskListSelection> inboxTasksProvider; // read from openTaskIndexProvider
// Open top-level tasks filed directly in the area (its identifier, no project), by position.
extern const ProviderFamily<TaskListSelection, QString> areaTasksProvider;
extern const ProviderFamily<TaskListSelection, QString> projectTasksProvider;
extern const ProviderFamily<TaskListSelection, SectionTasksKey> sectionTasksProvider;
extern const ProviderFamily<TaskListSelection, QString> unsectionedProjectTasksProvider;
extern const ProviderFamily<TaskListSelection, QDate> tasksForDateProvider;
// Any date of the month; the six-week grid starting on the Monday on or before its 1st.
extern const ProviderFamily<TasksByDay, QDate> calendarTasksByMonthProvider;
extern const ProviderFamily<TasksByDay, DateRangeKey> tasksForDateRangeProvider;

// The names of the three day screens.
inline constexpr auto kTodayScreenKey = "today";
inline constexpr auto kTomorrowScreenKey = "tomorrow";
inline constexpr auto kNext7DaysScreenKey = "next7days";

} // namespace quellory
