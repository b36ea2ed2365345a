#include "core/items/lists/task_list_providers.h"

#include "core/store/collections/record_memo.h"
#include "core/time/app_clock.h"
#include "core/time/calendar_dates.h"
#include "core/time/date_time.h"
#include "core/types/provider_names.h"
#include "core/items/lookups/item_lookups.h"

#include <algorithm>
#include <unordered_set>

namespace quellory {

namespace {

using TasksState = AsyncValue<DecodedList<Task>>;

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
    TasksByDay byDay;
    for (const TaskRef &task : tasks) {
        if (const std::optional<QDate> day = dayOf(task))
            byDay[*day].tasks.push_back(task);
    }
    for (auto &[day, list] : byDay)
        sortTasks(list.tasks, compareTaskRefsByPosition);
    return byDay;
}

std::vector<TaskRef> openDatedTasks(Ref &ref)
{
    return selectFromTasks(
        ref, [](const TaskRef &task) { return isOpenTask(*task) && task->dueDate.has_value(); });
}

// The instant a timed task with a duration ends; none for date-only tasks and tasks without one.
std::optional<DateTime> spanEnd(const Task &task)
{
    if (!task.hasDueTime || !task.extras->durationMinutes || *task.extras->durationMinutes < 1)
        return std::nullopt;
    return task.dueDate->add(std::chrono::minutes(*task.extras->durationMinutes));
}

void addSpan(TasksByDay &byDay, const TaskRef &task, QDate first, QDate last)
{
    const std::optional<QDate> start = taskDueDay(task);
    if (!start)
        return;
    const std::optional<DateTime> end = spanEnd(*task);
    for (QDate day = *start; day <= last; day = day.addDays(1)) {
        if (day >= first)
            byDay[day].tasks.push_back(task);
        if (!end || !taskDayStart(day.addDays(1)).isBefore(*end))
            break;
    }
}

TaskListSelection openList(Ref &ref, KeptTaskPredicate predicate, SelectOpenTasksOptions options)
{
    return {selectOpenTasks(ref, std::move(predicate), options, byPosition())};
}

// The open-task index, watched for changes of one kind of its shelves only.
const OpenTaskIndex &watchFiled(Ref &ref, quint64 FiledOpenTasks::*serial)
{
    return *ref.watch(select(openTaskIndexProvider, [serial](const FiledOpenTasks &filed) {
                   return std::pair(filed.index, filed.*serial);
               })).first;
}

TaskListSelection inPositionOrder(std::vector<TaskRef> tasks)
{
    std::ranges::stable_sort(tasks, compareTaskRefsByPosition);
    return TaskListSelection{std::move(tasks)};
}

// What the lists of days read, watched: today, the index's days and the archived projects, whose
// tasks those lists leave out. Rebuilt at local midnight.
struct WatchedDays {
    QDate today;
    const OpenTaskIndex &index;
    QSet<QString> archived;

    bool listed(const TaskRef &task) const
    {
        return !task->projectId || !archived.contains(*task->projectId);
    }
};

WatchedDays watchDays(Ref &ref)
{
    ref.watch(todayAnchorProvider);
    const QDate today = currentDay();
    QSet<QString> archived = ref.watch(archivedProjectIdsProvider);
    return {today, watchFiled(ref, &FiledOpenTasks::daysSerial), std::move(archived)};
}

// The indexed open tasks that `shelves` takes from the index's days for today, without those of
// archived projects.
template <class Shelves> std::vector<TaskRef> fromDayShelves(Ref &ref, Shelves shelves)
{
    const WatchedDays days = watchDays(ref);
    std::vector<TaskRef> tasks = shelves(days.index, days.today);
    std::erase_if(tasks, [&days](const TaskRef &task) { return !days.listed(task); });
    return tasks;
}

// The indexed open tasks due before today (or through today), without those of archived projects,
// in order of their attention days; placed(tasks, from, day, today) hears of each day's tasks once
// they are added, from `from` on.
template <class Placed> std::vector<TaskRef> dueFromIndex(Ref &ref, bool throughToday, Placed placed)
{
    const WatchedDays days = watchDays(ref);
    std::vector<TaskRef> tasks;
    days.index.forEachDayBefore(days.today, throughToday, [&](QDate day, const std::vector<TaskRef> &shelf) {
        const std::size_t from = tasks.size();
        std::ranges::copy_if(shelf, std::back_inserter(tasks),
                             [&days](const TaskRef &task) { return days.listed(task); });
        placed(tasks, from, day, days.today);
    });
    return tasks;
}

// The indexed open tasks whose attention day is `first` through `last` days after today, without
// those of archived projects, in no order; rebuilt at local midnight.
std::vector<TaskRef> attendedFromIndex(Ref &ref, qint64 first, qint64 last)
{
    return fromDayShelves(ref, [first, last](const OpenTaskIndex &index, QDate today) {
        return index.attendedWithin(today.addDays(first), today.addDays(last));
    });
}

// One provider's selection, brought from one task list to the next: a few changed tasks are taken
// out of it and put in their places; more, or new inputs, make it anew.
class KeptSelection {
public:
    // Brings the selection to `list`; answers a number that moves on whenever the selection changed.
    quint64 bringTo(const TaskListSnapshot &list, const TaskFilterInputs &inputs,
                    const KeptTaskPredicate &predicate, const TaskSorting &sorting)
    {
        // Days of tasks judged in another zone are stale as well.
        if (m_inputs != inputs || m_zone != taskDayZoneGeneration()) {
            m_picked.clear();
            m_inputs = inputs;
            m_zone = taskDayZoneGeneration();
            m_remake = true;
        }
        std::vector<TaskRef> gone;
        std::vector<TaskRef> came;
        const auto judge = [&](const TaskRef &task) -> char { return predicate(task, inputs) ? 1 : 0; };
        m_picked.update(
            list, judge, [&](char picked, const TaskRef &task) { note(picked, task, came); },
            [&](char picked, const TaskRef &task) { note(picked, task, gone); });
        const std::size_t changes = gone.size() + came.size();
        if (m_remake || (changes > 0 && (!sorting.before || changes > patchedAtMost())))
            remake(*list, inputs, sorting);
        else if (changes > 0)
            patch(gone, std::move(came), inputs, sorting);
        return m_serial;
    }

    const std::vector<TaskRef> &selection() const { return m_selection; }

private:
    // Beyond this many changed tasks (taken out and put in) the selection is made anew: placing
    // each costs a search of the selection, making it anew a sort of all of it.
    std::size_t patchedAtMost() const { return std::max<std::size_t>(32, m_selection.size() / 2); }

    void note(char picked, const TaskRef &task, std::vector<TaskRef> &changes)
    {
        if (picked && !m_remake)
            changes.push_back(task);
    }

    void remake(const DecodedList<Task> &list, const TaskFilterInputs &inputs, const TaskSorting &sorting)
    {
        ++m_serial;
        m_selection.clear();
        const std::vector<char> &picked = m_picked.results();
        for (std::size_t i = 0; i < picked.size(); ++i) {
            if (picked[i])
                m_selection.push_back(list[i]);
        }
        sorting.sort(m_selection, inputs);
        m_remake = false;
    }

    // Takes the gone tasks out and puts each that came after the tasks it does not go before, as
    // inserting them one by one would, in one pass over the selection.
    void patch(const std::vector<TaskRef> &gone, std::vector<TaskRef> came, const TaskFilterInputs &inputs,
               const TaskSorting &sorting)
    {
        ++m_serial;
        if (!gone.empty()) {
            std::unordered_set<const Task *> out;
            for (const TaskRef &task : gone)
                out.insert(task.get());
            std::erase_if(m_selection, [&out](const TaskRef &task) { return out.contains(task.get()); });
        }
        if (came.empty())
            return;
        const auto before = [&](const TaskRef &a, const TaskRef &b) { return sorting.before(a, b, inputs); };
        std::ranges::stable_sort(came, before);
        std::vector<TaskRef> merged;
        merged.reserve(m_selection.size() + came.size());
        auto from = m_selection.begin();
        for (TaskRef &task : came) {
            const auto at = std::upper_bound(from, m_selection.end(), task, before);
            std::move(from, at, std::back_inserter(merged));
            merged.push_back(std::move(task));
            from = at;
        }
        std::move(from, m_selection.end(), std::back_inserter(merged));
        m_selection = std::move(merged);
    }

    std::optional<TaskFilterInputs> m_inputs;
    quint64 m_zone = 0;
    RecordMemo<Task, char> m_picked;
    bool m_remake = true;
    std::vector<TaskRef> m_selection;
    quint64 m_serial = 0;
};

} // namespace

QString providerArgText(const SectionTasksKey &key)
{
    return recordArgumentText(key.projectId, key.sectionId);
}
std::size_t hashValue(const SectionTasksKey &key)
{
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
    if (aDay != bDay)
        return aDay < bDay;
    return compareTasksByPosition(*a, *b);
}

std::vector<TaskRef> selectFromTasks(Ref &ref, TaskPredicate predicate, TaskOrder order)
{
    // The selector keeps list order; sorting after it runs only when the selection changed.
    auto selection = select(tasksProvider, [predicate = std::move(predicate)](const TasksState &state) {
        TaskListSelection selected;
        if (const DecodedList<Task> *tasks = state.valueOrNull()) {
            for (const TaskRef &task : *tasks) {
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

TaskSorting byPosition()
{
    return {[](std::vector<TaskRef> &tasks, const TaskFilterInputs &) {
                std::stable_sort(tasks.begin(), tasks.end(), compareTaskRefsByPosition);
            },
            [](const TaskRef &a, const TaskRef &b, const TaskFilterInputs &) {
                return compareTaskRefsByPosition(a, b);
            }};
}

std::vector<TaskRef> selectKeptTasks(Ref &ref, KeptTaskPredicate predicate, TaskSorting sorting,
                                     TaskFilterInputs inputs)
{
    // Picked both when the list changes (to decide whether the caller rebuilds) and in the rebuild
    // that follows; the second finds the list already brought in.
    const auto kept = ref.kept<KeptSelection>();
    auto pick = [kept, inputs = std::move(inputs), predicate = std::move(predicate),
                 sorting = std::move(sorting)](const TaskListSnapshot &list) {
        return kept->bringTo(list, inputs, predicate, sorting);
    };
    ref.watch(select(taskListSnapshotProvider, std::move(pick)));
    return kept->selection();
}

std::vector<TaskRef> selectOpenTasks(Ref &ref, KeptTaskPredicate predicate, SelectOpenTasksOptions options,
                                     TaskSorting sorting, QSet<QString> ids)
{
    TaskFilterInputs inputs{.ids = std::move(ids)};
    if (options.followToday) {
        ref.watch(todayAnchorProvider);
        inputs.today = currentDay();
    }
    if (options.excludeArchivedProjects)
        inputs.archivedProjects = ref.watch(archivedProjectIdsProvider);
    auto open = [predicate = std::move(predicate),
                 topLevelOnly = options.topLevelOnly](const TaskRef &task, const TaskFilterInputs &in) {
        if (!isOpenTask(*task) || (topLevelOnly && !isTopLevel(*task)))
            return false;
        if (task->projectId && in.archivedProjects.contains(*task->projectId))
            return false;
        return predicate(task, in);
    };
    return selectKeptTasks(ref, std::move(open), std::move(sorting), std::move(inputs));
}

const Provider<TaskListSnapshot>
    taskListSnapshotProvider(QStringLiteral("taskListSnapshotProvider"), [](Ref &ref) {
        static const auto kNone = std::make_shared<const DecodedList<Task>>();
        // The last snapshot again while the records are the same ones: a change of the list's loading
        // state alone keeps it.
        return ref.watch(
            select(tasksProvider, [kept = ref.kept<TaskListSnapshot>()](const TasksState &state) {
                const DecodedList<Task> *tasks = state.valueOrNull();
                if (!tasks || tasks->empty())
                    return kNone;
                if (!*kept || **kept != *tasks)
                    *kept = std::make_shared<const DecodedList<Task>>(*tasks);
                return *kept;
            }));
    });

const Provider<QDate> todayAnchorProvider(QStringLiteral("todayAnchorProvider"), [](Ref &ref) {
    const DateTime now = AppClock::now();
    // Not always 24 hours away, and never now: a daylight-saving day or a zone that skips midnight
    // moves to the next day's first instant.
    const DateTime nextDay = nextLocalDayStart(now);
    // The slot breaks the element -> timer -> callback -> ref cycle when the build ends.
    auto slot = std::make_shared<std::optional<Ref>>(ref);
    auto timer = std::make_shared<Timer>(ref.scheduler().singleShot(nextDay - now, [slot] {
        if (*slot && (*slot)->mounted())
            (*slot)->invalidateSelf();
    }));
    ref.onDispose([slot, timer] {
        timer->cancel();
        slot->reset();
    });
    return QDate(now.year(), now.month(), now.day());
});

const Provider<QSet<QString>>
    archivedProjectIdsProvider(QStringLiteral("archivedProjectIdsProvider"), [](Ref &ref) {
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

const Provider<FiledOpenTasks> openTaskIndexProvider(
    QStringLiteral("openTaskIndexProvider"),
    [](Ref &ref) {
        struct Kept {
            std::shared_ptr<OpenTaskIndex> index = std::make_shared<OpenTaskIndex>();
            FiledOpenTasks filed;
        };
        const auto kept = ref.kept<Kept>();
        const OpenTaskFilingChanges changes = kept->index->bringTo(ref.watch(taskListSnapshotProvider));
        FiledOpenTasks &filed = kept->filed;
        filed.index = kept->index;
        filed.daysSerial += changes.days ? 1 : 0;
        filed.inboxSerial += changes.inbox ? 1 : 0;
        filed.placesSerial += changes.places ? 1 : 0;
        return filed;
    },
    KeepAlive::yes);

// Overdue tasks first, then today's, each part by position (todayOrder): the index gives them by day,
// so no task's day is worked out again.
const Provider<TaskListSelection> todayTasksProvider(QStringLiteral("todayTasksProvider"), [](Ref &ref) {
    std::size_t overdueEnd = 0;
    std::vector<TaskRef> tasks = dueFromIndex(
        ref, true, [&overdueEnd](const std::vector<TaskRef> &placed, std::size_t, QDate day, QDate today) {
            if (day < today)
                overdueEnd = placed.size();
        });
    const auto end = tasks.begin() + std::ptrdiff_t(overdueEnd);
    std::stable_sort(tasks.begin(), end, compareTaskRefsByPosition);
    std::stable_sort(end, tasks.end(), compareTaskRefsByPosition);
    return TaskListSelection{std::move(tasks)};
});

// By attention day, each day's by position (overdueOrder).
const Provider<TaskListSelection> overdueTasksProvider(QStringLiteral("overdueTasksProvider"), [](Ref &ref) {
    return TaskListSelection{
        dueFromIndex(ref, false, [](std::vector<TaskRef> &placed, std::size_t from, QDate, QDate) {
            std::stable_sort(placed.begin() + std::ptrdiff_t(from), placed.end(), compareTaskRefsByPosition);
        })};
});

const Provider<TaskListSelection>
    tomorrowTasksProvider(QStringLiteral("tomorrowTasksProvider"),
                          [](Ref &ref) { return inPositionOrder(attendedFromIndex(ref, 1, 1)); });

const Provider<TasksByDay>
    next7DaysTasksByDateProvider(QStringLiteral("next7DaysTasksByDateProvider"), [](Ref &ref) {
        return groupByDay(attendedFromIndex(ref, 0, 7),
                          [](const TaskRef &task) { return taskAttentionDay(task); });
    });

const Provider<TaskListSelection> somedayTasksProvider(QStringLiteral("somedayTasksProvider"), [](Ref &ref) {
    return openList(
        ref, [](const TaskRef &task, const TaskFilterInputs &) { return !task->dueDate && !task->deadline; },
        {true, true, false});
});

const Provider<TaskListSelection> inboxTasksProvider(QStringLiteral("inboxTasksProvider"), [](Ref &ref) {
    return inPositionOrder(watchFiled(ref, &FiledOpenTasks::inboxSerial).inbox());
});

// The place lists hold open top-level tasks, archived projects' included, in position order.
const ProviderFamily<TaskListSelection, QString>
    areaTasksProvider(QStringLiteral("areaTasksProvider"), [](Ref &ref, const QString &areaId) {
        // A task of one of the area's projects is filed in the project, not directly in the area.
        return inPositionOrder(watchFiled(ref, &FiledOpenTasks::placesSerial).inAreaAlone(areaId));
    });

const ProviderFamily<TaskListSelection, QString>
    projectTasksProvider(QStringLiteral("projectTasksProvider"), [](Ref &ref, const QString &projectId) {
        return inPositionOrder(watchFiled(ref, &FiledOpenTasks::placesSerial).inProject(projectId));
    });

const ProviderFamily<TaskListSelection, SectionTasksKey>
    sectionTasksProvider(QStringLiteral("sectionTasksProvider"), [](Ref &ref, const SectionTasksKey &key) {
        std::vector<TaskRef> tasks = watchFiled(ref, &FiledOpenTasks::placesSerial).inProject(key.projectId);
        std::erase_if(tasks, [&key](const TaskRef &task) { return task->sectionId != key.sectionId; });
        return inPositionOrder(std::move(tasks));
    });

const ProviderFamily<TaskListSelection, QString> unsectionedProjectTasksProvider(
    QStringLiteral("unsectionedProjectTasksProvider"), [](Ref &ref, const QString &projectId) {
        const QSet<QString> sections = ref.watch(projectSectionIdsProvider(projectId)).ids;
        std::vector<TaskRef> tasks = watchFiled(ref, &FiledOpenTasks::placesSerial).inProject(projectId);
        std::erase_if(tasks, [&sections](const TaskRef &task) {
            return task->sectionId && sections.contains(*task->sectionId);
        });
        return inPositionOrder(std::move(tasks));
    });

const ProviderFamily<TaskListSelection, QDate>
    tasksForDateProvider(QStringLiteral("tasksForDateProvider"), [](Ref &ref, const QDate &day) {
        return inPositionOrder(watchFiled(ref, &FiledOpenTasks::daysSerial).dueWithin(day, day));
    });

const ProviderFamily<TasksByDay, QDate> calendarTasksByMonthProvider(
    QStringLiteral("calendarTasksByMonthProvider"), [](Ref &ref, const QDate &month) {
        const QDate first(month.year(), month.month(), 1);
        const QDate gridStart = first.addDays(1 - first.dayOfWeek());
        const QDate gridEnd = gridStart.addDays(41);
        return groupByDay(watchFiled(ref, &FiledOpenTasks::daysSerial).dueWithin(gridStart, gridEnd),
                          [](const TaskRef &task) { return taskDueDay(task); });
    });

const ProviderFamily<TasksByDay, DateRangeKey>
    tasksForDateRangeProvider(QStringLiteral("tasksForDateRangeProvider"),
                              [](Ref &ref, const DateRangeKey &range) {
                                  TasksByDay byDay;
                                  if (range.days < 1 || !range.start.isValid())
                                      return byDay;
                                  const QDate last = range.start.addDays(range.days - 1);
                                  for (const TaskRef &task : openDatedTasks(ref))
                                      addSpan(byDay, task, range.start, last);
                                  for (auto &[day, list] : byDay)
                                      sortTasks(list.tasks, compareTaskRefsByPosition);
                                  return byDay;
                              });

} // namespace quellory
