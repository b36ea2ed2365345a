/*
 * Derives the task lists of the app's views from the one list of all tasks. Each view gives a
 * predicate to selectFromTasks, directly or through selectOpenTasks, which adds the rules for
 * open, top-level and archived-project tasks. The chosen tasks are then sorted or grouped by day.
 * Views that depend on the current day are rebuilt by watching todayAnchorProvider, which
 * invalidates itself when the next day starts. The predicates copy what they need, so a changed
 * day, section set or archive set reaches them through a rebuild.
 */
#include "features/tasks/lists/task_list_providers.h"

#include "core/time/app_clock.h"
#include "core/time/calendar_dates.h"
#include "core/time/date_time.h"
#include "core/types/provider_names.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"

#include <algorithm>

namespace quellory {

namespace {

using TasksState = AsyncValue<DecodedList<Task>>;

// An empty order leaves the tasks as they stand, which is how callers that sort or group for
// themselves skip this step.
void sortTasks(std::vector<TaskRef> &tasks, const TaskOrder &order)
{
    if (order)
        std::stable_sort(tasks.begin(), tasks.end(), order);
}

bool isTopLevel(const Task &task)
{
    return !task.parentId.has_value();
}
bool isOpenTask(const Task &task)
{
    return !task.completedAt.has_value();
}

// Groups `tasks` under the days `dayOf` gives (none: left out), each day's list by position.
template <class DayOf> TasksByDay groupByDay(const std::vector<TaskRef> &tasks, DayOf dayOf)
{
    // Days without tasks get no entry, so readers must expect gaps between the keys.
    TasksByDay byDay;
    for (const TaskRef &task : tasks) {
        if (const std::optional<QDate> day = dayOf(task))
            byDay[*day].tasks.push_back(task);
    }
    // Sorting comes after the grouping, so the order in which `tasks` arrives matters only between
    // tasks that compare equal.
    for (auto &[day, list] : byDay)
        sortTasks(list.tasks, compareTaskRefsByPosition);
    return byDay;
}

// Applies neither the top-level nor the archived-project rule of selectOpenTasks, so subtasks and
// tasks of archived projects are included.
std::vector<TaskRef> openDatedTasks(Ref &ref)
{
    return selectFromTasks(
        ref, [](const TaskRef &task) { return isOpenTask(*task) && task->dueDate.has_value(); });
}

// The instant a timed task with a duration ends; none for date-only tasks and tasks without one.
std::optional<DateTime> spanEnd(const Task &task)
{
    // A duration below one minute counts as none. The due date is read without a check, so call
    // this only for a task that has one.
    if (!task.hasDueTime || !task.durationMinutes || *task.durationMinutes < 1)
        return std::nullopt;
    return task.dueDate->add(std::chrono::minutes(*task.durationMinutes));
}

// Adds the task to each day it touches from `first` to `last`, both included. The lists are left
// unsorted, for the caller to sort once all tasks are in.
void addSpan(TasksByDay &byDay, const TaskRef &task, QDate first, QDate last)
{
    const std::optional<QDate> start = taskDueDay(task);
    if (!start)
        return;
    const std::optional<DateTime> end = spanEnd(*task);
    // The walk begins at the task's own day even if that lies before `first`, since a long task
    // may reach into the range. A start after `last` adds nothing.
    for (QDate day = *start; day <= last; day = day.addDays(1)) {
        if (day >= first)
            byDay[day].tasks.push_back(task);
        // Goes on only while the next day begins before the task ends. A task from 23:00 lasting
        // 120 minutes lands on two days; one lasting 60 ends exactly at midnight and stays on the
        // first.
        if (!end || !taskDayStart(day.addDays(1)).isBefore(*end))
            break;
    }
}

TaskSelection openList(Ref &ref, TaskPredicate predicate, SelectOpenTasksOptions options,
                       TaskOrder order = compareTaskRefsByPosition)
{
    return {selectOpenTasks(ref, std::move(predicate), options, std::move(order))};
}

// todayOrder without a day lookup per comparison: overdue ones moved first, each part by position.
void sortForToday(std::vector<TaskRef> &tasks, QDate today)
{
    // The partition is stable and so are both sorts, so tasks equal in position keep the order of
    // the task list. The result must agree with todayOrder.
    const auto overdueEnd = std::stable_partition(tasks.begin(), tasks.end(),
                                                  [today](const TaskRef &t) { return isOverdue(t, today); });
    std::stable_sort(tasks.begin(), overdueEnd, compareTaskRefsByPosition);
    std::stable_sort(overdueEnd, tasks.end(), compareTaskRefsByPosition);
}

// overdueOrder with each task's attention day looked up once.
void sortOverdue(std::vector<TaskRef> &tasks)
{
    std::vector<std::pair<QDate, TaskRef>> keyed;
    keyed.reserve(tasks.size());
    // The day is worked out before the pair's constructor moves the reference away, as std::move
    // by itself moves nothing. A task without a day gets a null QDate, which sorts ahead of real
    // dates just as an empty optional does in overdueOrder.
    for (TaskRef &task : tasks)
        keyed.emplace_back(taskAttentionDay(task).value_or(QDate()), std::move(task));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return compareTasksByPosition(*a.second, *b.second);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        tasks[i] = std::move(keyed[i].second);
}

constexpr SelectOpenTasksOptions kDated{false, true, true};
constexpr SelectOpenTasksOptions kTopLevel{true, false, false};

} // namespace

// Lets a selection be compared with the one before it, so that an update that leaves the chosen
// records the same need not count as a change.
bool operator==(const TaskSelection &a, const TaskSelection &b)
{
    return sameRecords<Task>(a.tasks, b.tasks);
}

QString providerArgText(const SectionTasksKey &key)
{
    return recordArgumentText(key.projectId, key.sectionId);
}
std::size_t hashValue(const SectionTasksKey &key)
{
    // Equal keys must give equal hashes, so only fields that identify the key belong here. The
    // factor keeps two equal part hashes from simply cancelling out under the XOR.
    return qHash(key.projectId) ^ (qHash(key.sectionId) * 31U);
}

QString providerArgText(const DateRangeKey &key)
{
    return recordArgumentText(DateTime::local(key.start.year(), key.start.month(), key.start.day()), key.days);
}
std::size_t hashValue(const DateRangeKey &key)
{
    return qHash(key.start) ^ (std::size_t(key.days) * 31U);
}

bool compareTaskRefsByPosition(const TaskRef &a, const TaskRef &b)
{
    return compareTasksByPosition(*a, *b);
}

// The returned order keeps its own copy of the day, so it must be made anew once the day changes.
TaskOrder todayOrder(QDate today)
{
    return [today](const TaskRef &a, const TaskRef &b) {
        const bool aOverdue = isOverdue(a, today);
        const bool bOverdue = isOverdue(b, today);
        if (aOverdue != bOverdue)
            return aOverdue;
        return compareTasksByPosition(*a, *b);
    };
}

bool overdueOrder(const TaskRef &a, const TaskRef &b)
{
    const auto aDay = taskAttentionDay(a);
    const auto bDay = taskAttentionDay(b);
    // Optionals are compared here: one without a day is less than one with a day, and two without
    // go on to position.
    if (aDay != bDay)
        return aDay < bDay;
    return compareTasksByPosition(*a, *b);
}

// Watches the task list through a selector and returns a sorted vector of its own. While the list
// has no value yet, the result is empty.
std::vector<TaskRef> selectFromTasks(Ref &ref, TaskPredicate predicate, TaskOrder order)
{
    // The selector keeps list order; sorting after it runs only when the selection changed.
    auto selection = select(tasksProvider, [predicate = std::move(predicate)](const TasksState &state) {
        TaskSelection selected;
        if (const DecodedList<Task> *tasks = state.valueOrNull()) {
            for (const TaskRef &task : *tasks) {
                // Null entries are dropped before the predicate runs, which is why the predicates
                // here dereference without a check.
                if (task && predicate(task))
                    selected.tasks.push_back(task);
            }
        }
        return selected;
    });
    std::vector<TaskRef> tasks = ref.watch(selection).tasks;
    sortTasks(tasks, order);
    return tasks;
}

// Combines the shared rules with the caller's predicate, which runs last and so sees only tasks
// that passed them. The watches made here belong to the calling provider and rebuild it.
std::vector<TaskRef> selectOpenTasks(Ref &ref, TaskPredicate predicate, SelectOpenTasksOptions options,
                                     TaskOrder order)
{
    // The returned day is not used; the watch is there to rebuild the caller when the day turns.
    if (options.followToday)
        ref.watch(todayAnchorProvider);
    // Stays empty when archived projects are not to be excluded, and then the lookup in the filter
    // turns no task away.
    QSet<QString> archived;
    if (options.excludeArchivedProjects)
        archived = ref.watch(archivedProjectIdsProvider);
    auto filter = [predicate = std::move(predicate), topLevelOnly = options.topLevelOnly,
                   archived = std::move(archived)](const TaskRef &task) {
        if (!isOpenTask(*task))
            return false;
        if (topLevelOnly && !isTopLevel(*task))
            return false;
        if (task->projectId && archived.contains(*task->projectId))
            return false;
        return predicate(task);
    };
    return selectFromTasks(ref, std::move(filter), std::move(order));
}

// Gives the current local day and renews itself: the timer fires once, the invalidation leads to a
// new build, and that build sets the next timer. At 22:30 on an ordinary day the wait is 90
// minutes.
const Provider<QDate> todayAnchorProvider(QStringLiteral("todayAnchorProvider"), [](Ref &ref) {
    const DateTime now = AppClock::now();
    // Not always 24 hours away, and never now: a daylight-saving day or a zone that skips midnight
    // moves to the next day's first instant.
    const DateTime nextDay = nextLocalDayStart(now);
    // The slot breaks the element -> timer -> callback -> ref cycle when the build ends.
    auto slot = std::make_shared<std::optional<Ref>>(ref);
    auto timer = std::make_shared<Timer>(ref.scheduler().singleShot(nextDay - now, [slot] {
        // Both checks are needed, as the slot may have been emptied or the provider unmounted by
        // the time the timer fires.
        if (*slot && (*slot)->mounted())
            (*slot)->invalidateSelf();
    }));
    // Runs when a build is discarded, so that an old timer doesn't fire beside the one set by the
    // next build.
    ref.onDispose([slot, timer] {
        timer->cancel();
        slot->reset();
    });
    // Taken from the same `now` as the wait, so the day and its timer agree even if midnight
    // passes during the build.
    return QDate(now.year(), now.month(), now.day());
});

const Provider<QSet<QString>>
    archivedProjectIdsProvider(QStringLiteral("archivedProjectIdsProvider"), [](Ref &ref) {
        // Selecting the ids narrows the dependency to the set of archived projects, so a renamed
        // project leaves the result equal.
        return ref.watch(select(projectsProvider, [](const AsyncValue<DecodedList<Project>> &state) {
            QSet<QString> ids;
            if (const DecodedList<Project> *projects = state.valueOrNull()) {
                for (const auto &project : *projects) {
                    if (project && project->archivedAt)
                        ids.insert(project->id);
                }
            }
            return ids;
        }));
    });

const ProviderFamily<ProjectSectionIds, QString>
    projectSectionIdsProvider(QStringLiteral("projectSectionIdsProvider"),
                              [](Ref &ref, const QString &projectId) { return watchProjectSectionIds(ref, projectId); });

const Provider<TaskSelection> todayTasksProvider(QStringLiteral("todayTasksProvider"), [](Ref &ref) {
    // The day is copied into the predicate, and the same value goes to sortForToday, so filter and
    // order can't disagree about what is overdue.
    const QDate today = currentDay();
    TaskSelection selection{selectOpenTasks(
        ref, [today](const TaskRef &task) { return isDueTodayOrOverdue(task, today); }, kDated, {})};
    sortForToday(selection.tasks, today);
    return selection;
});

const Provider<TaskSelection> overdueTasksProvider(QStringLiteral("overdueTasksProvider"), [](Ref &ref) {
    const QDate today = currentDay();
    // The empty order skips the sort by position, which sortOverdue would redo with the day as its
    // first key.
    TaskSelection selection{
        selectOpenTasks(ref, [today](const TaskRef &task) { return isOverdue(task, today); }, kDated, {})};
    sortOverdue(selection.tasks);
    return selection;
});

const Provider<TaskSelection> tomorrowTasksProvider(QStringLiteral("tomorrowTasksProvider"), [](Ref &ref) {
    const QDate today = currentDay();
    return openList(
        ref, [today](const TaskRef &task) { return isDueTomorrow(task, today); }, kDated);
});

const Provider<TasksByDay>
    next7DaysTasksByDateProvider(QStringLiteral("next7DaysTasksByDateProvider"), [](Ref &ref) {
        const QDate today = currentDay();
        const auto tasks = selectOpenTasks(
            ref, [today](const TaskRef &task) { return isInNext7Days(task, today); }, kDated, {});
        // Groups by attention day, where the month and range views use the due day.
        return groupByDay(tasks, [](const TaskRef &task) { return taskAttentionDay(task); });
    });

const Provider<TaskSelection> somedayTasksProvider(QStringLiteral("somedayTasksProvider"), [](Ref &ref) {
    // A deadline alone is enough to keep a task out of this list.
    return openList(ref, [](const TaskRef &task) { return !task->dueDate && !task->deadline; },
                    {true, true, false});
});

const Provider<TaskSelection> inboxTasksProvider(QStringLiteral("inboxTasksProvider"), [](Ref &ref) {
    return openList(
        ref, [](const TaskRef &task) { return !task->areaId && !task->projectId; }, kTopLevel);
});

const ProviderFamily<TaskSelection, QString>
    areaTasksProvider(QStringLiteral("areaTasksProvider"), [](Ref &ref, const QString &areaId) {
        // Both conditions are needed, as a task may carry an area and a project at once.
        return openList(
            // A task of one of the area's projects is filed in the project, not directly in the area.
            ref, [areaId](const TaskRef &task) { return task->areaId == areaId && !task->projectId; }, kTopLevel);
    });

const ProviderFamily<TaskSelection, QString>
    projectTasksProvider(QStringLiteral("projectTasksProvider"), [](Ref &ref, const QString &projectId) {
        return openList(
            ref, [projectId](const TaskRef &task) { return task->projectId == projectId; }, kTopLevel);
    });

const ProviderFamily<TaskSelection, SectionTasksKey>
    sectionTasksProvider(QStringLiteral("sectionTasksProvider"), [](Ref &ref, const SectionTasksKey &key) {
        return openList(
            ref,
            [key](const TaskRef &task) {
                return task->projectId == key.projectId && task->sectionId == key.sectionId;
            },
            kTopLevel);
    });

// Also takes tasks whose section id is not among the project's sections. If a task names section
// "s9" and the project has only "s1" and "s2", it appears here instead of in no list.
const ProviderFamily<TaskSelection, QString> unsectionedProjectTasksProvider(
    QStringLiteral("unsectionedProjectTasksProvider"), [](Ref &ref, const QString &projectId) {
        const QSet<QString> sections = ref.watch(projectSectionIdsProvider(projectId)).ids;
        return openList(
            ref,
            [projectId, sections](const TaskRef &task) {
                return task->projectId == projectId &&
                       (!task->sectionId || !sections.contains(*task->sectionId));
            },
            kTopLevel);
    });

const ProviderFamily<TaskSelection, QDate>
    tasksForDateProvider(QStringLiteral("tasksForDateProvider"), [](Ref &ref, const QDate &day) {
        // The day is a fixed argument, so the current day need not be watched. Subtasks and tasks
        // of archived projects are included.
        return TaskSelection{selectFromTasks(
            ref,
            [day](const TaskRef &task) {
                return isOpenTask(*task) && task->dueDate && taskDueDay(task) == day;
            },
            compareTaskRefsByPosition)};
    });

const ProviderFamily<TasksByDay, QDate> calendarTasksByMonthProvider(
    QStringLiteral("calendarTasksByMonthProvider"), [](Ref &ref, const QDate &month) {
        const QDate first(month.year(), month.month(), 1);
        // Steps back to the Monday on or before the 1st, as dayOfWeek counts Monday as 1. For a
        // month starting on a Wednesday, 1 - 3 goes back two days.
        const QDate gridStart = first.addDays(1 - first.dayOfWeek());
        // With both ends included this makes 42 days, six full weeks, enough for a 31-day month
        // that starts on a Sunday.
        const QDate gridEnd = gridStart.addDays(41);
        return groupByDay(openDatedTasks(ref),
                          [gridStart, gridEnd](const TaskRef &task) -> std::optional<QDate> {
                              const auto day = taskDueDay(task);
                              if (!day || *day < gridStart || *day > gridEnd)
                                  return std::nullopt;
                              return day;
                          });
    });

const ProviderFamily<TasksByDay, DateRangeKey>
    tasksForDateRangeProvider(QStringLiteral("tasksForDateRangeProvider"),
                              [](Ref &ref, const DateRangeKey &range) {
                                  TasksByDay byDay;
                                  // An empty or invalid range gives an empty map before any watch
                                  // is made.
                                  if (range.days < 1 || !range.start.isValid())
                                      return byDay;
                                  // The start day counts as one of the days: 7 days from the 1st
                                  // end on the 7th.
                                  const QDate last = range.start.addDays(range.days - 1);
                                  for (const TaskRef &task : openDatedTasks(ref))
                                      addSpan(byDay, task, range.start, last);
                                  // Done once after all spans are in, because tasks running over
                                  // from earlier days are mixed with those that start on the day.
                                  for (auto &[day, list] : byDay)
                                      sortTasks(list.tasks, compareTaskRefsByPosition);
                                  return byDay;
                              });

} // namespace quellory
