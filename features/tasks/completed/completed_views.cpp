/*
 * Derives from the loaded completed tasks the selections that views show: by day, inbox, project,
 * area, board column or filter. The base is the main completed list, or a history list when an
 * anchor is given. Views of a scope also drop tasks that are open and, for the inbox and projects,
 * merge in older pages from the scoped list. Board columns and day screens first look up in a map
 * of view keys whether completed tasks are shown, and subscribe to the tasks only then.
 */
#include "features/tasks/public/completed_views.h"

#include "core/time/timezone_service.h"
#include "core/types/provider_names.h"

#include <QSet>
#include <QVariant>

#include <algorithm>
#include <stdexcept>

namespace quellory {

namespace {

std::optional<QDate> completionDay(const Task &task)
{
    if (!task.completedAt)
        return std::nullopt;
    // The day on the clock of the user: a task completed at 23:30 UTC belongs to the next day in a
    // zone two hours ahead of UTC.
    return inUserZone(*task.completedAt).toQDateTime().date();
}

bool inArchivedProject(const Task &task, const QSet<QString> &archived)
{
    return task.projectId && archived.contains(*task.projectId);
}

void sortByCompletion(std::vector<TaskRef> &tasks)
{
    std::ranges::stable_sort(tasks,
                             [](const TaskRef &a, const TaskRef &b) { return completedOrder(*a, *b); });
}

// The predicate is called untested and must be set; the order may be empty, which keeps the order
// of the list. A state without a value gives an empty selection.
TaskListSelection filtered(const CompletedState &state, const CompletedTaskFilter &predicate,
                       const CompletedOrder &order)
{
    TaskListSelection result;
    if (const auto *list = state.valueOrNull()) {
        for (const auto &task : *list) {
            if (predicate(*task))
                result.tasks.push_back(task);
        }
    }
    if (order)
        std::ranges::stable_sort(result.tasks,
                                 [&](const TaskRef &a, const TaskRef &b) { return order(*a, *b); });
    return result;
}

TaskListSelection collectionMatching(Ref &ref, const CompletedTaskFilter &predicate)
{
    const auto archived = ref.watch(archivedProjectIdsProvider);
    return completedTasksMatching(
        ref,
        [predicate, archived](const Task &task) {
            return predicate(task) && !inArchivedProject(task, archived);
        },
        std::nullopt, completedOrder);
}

// Tasks without an attention day are left out, and tasks of one day keep their relative order.
std::map<QDate, TaskListSelection> byAttentionDay(const TaskListSelection &selection)
{
    std::map<QDate, TaskListSelection> days;
    for (const auto &task : selection.tasks) {
        if (const auto day = taskAttentionDay(task))
            days[*day].tasks.push_back(task);
    }
    return days;
}

} // namespace

// The inbox takes tasks with neither area nor project. A predicate scope whose predicate is empty
// contains nothing.
bool CompletedViewScope::contains(const Task &task) const
{
    switch (kind) {
    case Kind::inbox:
        return !task.areaId && !task.projectId;
    case Kind::project:
        return task.projectId == projectId;
    case Kind::predicate:
        return predicate && predicate(task);
    }
    return false;
}

// A predicate has no counterpart among the scopes used for paging, so such a view gets no older
// pages of its own.
std::optional<CompletedScope> CompletedViewScope::pagedScope() const
{
    switch (kind) {
    case Kind::inbox:
        return CompletedScope::inbox();
    case Kind::project:
        return CompletedScope::project(projectId);
    case Kind::predicate:
        break;
    }
    return std::nullopt;
}

// With an anchor it reads the history list of that moment, otherwise the main list. Watching
// through select makes the caller depend on the picked tasks rather than on the whole state.
TaskListSelection completedTasksMatching(Ref &ref, CompletedTaskFilter predicate, std::optional<DateTime> anchor,
                                     CompletedOrder order)
{
    const auto pick = [predicate, order](const CompletedState &state) {
        return filtered(state, predicate, order);
    };
    if (anchor)
        return ref.watch(select(completedHistoryProvider(*anchor), pick));
    return ref.watch(select(completedTasksProvider, pick));
}

// A task found among the open ones counts as open, even if a completed list still holds it. With a
// and b from the main list and b, c and d from the older pages, where c is open, the result is a,
// b and d.
TaskListSelection completedTasksOfScope(Ref &ref, const CompletedViewScope &scope)
{
    const auto contains = [scope](const Task &task) { return scope.contains(task); };
    QSet<QString> open;
    for (const TaskRef &task : selectOpenTasks(
             ref, [contains](const TaskRef &task, const TaskFilterInputs &) { return contains(*task); }))
        open.insert(task->id);
    auto result = completedTasksMatching(ref, contains, std::nullopt, completedOrder);
    std::erase_if(result.tasks, [&](const TaskRef &task) { return open.contains(task->id); });

    const auto paged = scope.pagedScope();
    if (!paged)
        return result;
    const auto older = ref.watch(scopedCompletedProvider(*paged));
    const auto *list = older.valueOrNull();
    if (!list || list->empty())
        return result;
    QSet<QString> present;
    for (const auto &task : result.tasks)
        present.insert(task->id);
    for (const auto &task : *list) {
        if (!open.contains(task->id) && !present.contains(task->id)) {
            present.insert(task->id);
            result.tasks.push_back(task);
        }
    }
    // Appended tasks need not be older than those before them, so the whole selection is sorted
    // again.
    sortByCompletion(result.tasks);
    return result;
}

const Provider<bool> completedHasOlderPagesProvider(QStringLiteral("completedHasOlderPagesProvider"),
                                                    [](Ref &ref) {
                                                        // hasMore is read from the notifier and is not
                                                        // itself watched; watching the state makes this run
                                                        // again when a page is published.
                                                        if (!ref.watch(completedTasksProvider).hasValue())
                                                            return false;
                                                        return ref.notifier(completedTasksProvider).hasMore();
                                                    });

const Provider<AsyncValue<TaskListSelection>>
    completedTodayTasksProvider(QStringLiteral("completedTodayTasksProvider"), [](Ref &ref) {
        const auto today = ref.watch(todayAnchorProvider);
        const auto archived = ref.watch(archivedProjectIdsProvider);
        const auto open = ref.watch(todayTasksProvider);
        const auto collection = ref.watch(completedTasksProvider);
        // A state that has a value counts as data here; only without one do error or loading pass
        // through.
        if (!collection.hasValue()) {
            if (collection.hasError())
                return AsyncValue<TaskListSelection>::fromError(collection.error(), collection.errorMessage());
            return AsyncValue<TaskListSelection>::loading();
        }
        TaskListSelection done;
        for (const auto &task : collection.value()) {
            if (completionDay(*task) == today && !inArchivedProject(*task, archived))
                done.tasks.push_back(task);
        }
        sortByCompletion(done.tasks);
        // Collected before the removal below, so a chain collapses fully: with a task, its subtask
        // and a subtask of that all done and without attention days, the removed middle one still
        // counts as the listed parent of the last.
        QSet<QString> shown;
        for (const auto &task : open.tasks)
            shown.insert(task->id);
        for (const auto &task : done.tasks)
            shown.insert(task->id);
        // A completed subtask shows under its parent when the parent is listed.
        std::erase_if(done.tasks, [&](const TaskRef &task) {
            // A subtask with an attention day of its own keeps its own row.
            return task->parentId && !taskAttentionDay(task) && shown.contains(*task->parentId);
        });
        return AsyncValue<TaskListSelection>::data(std::move(done));
    },
    KeepAlive::yes);

const Provider<TaskListSelection>
    completedTomorrowTasksProvider(QStringLiteral("completedTomorrowTasksProvider"), [](Ref &ref) {
        const auto today = ref.watch(todayAnchorProvider);
        return collectionMatching(ref, [today](const Task &task) { return isDueTomorrow(task, today); });
    });

const Provider<TaskListSelection>
    completedNext7DaysTasksProvider(QStringLiteral("completedNext7DaysTasksProvider"), [](Ref &ref) {
        const auto today = ref.watch(todayAnchorProvider);
        return collectionMatching(ref, [today](const Task &task) { return isInNext7Days(task, today); });
    });

const Provider<TaskListSelection> completedInboxTasksProvider(
    QStringLiteral("completedInboxTasksProvider"),
    [](Ref &ref) { return completedTasksOfScope(ref, CompletedViewScope::inbox()); }, KeepAlive::yes);

const ProviderFamily<TaskListSelection, QString> completedProjectTasksProvider(
    QStringLiteral("completedProjectTasksProvider"), [](Ref &ref, const QString &projectId) {
        return completedTasksOfScope(ref, CompletedViewScope::project(projectId));
    });

// A predicate scope has no paged scope, so an area shows only completed tasks that the main list
// has loaded.
const ProviderFamily<TaskListSelection, QString> completedAreaTasksProvider(
    QStringLiteral("completedAreaTasksProvider"), [](Ref &ref, const QString &areaId) {
        const CompletedTaskFilter inArea = [areaId](const Task &task) { return task.areaId == areaId; };
        return completedTasksOfScope(ref, CompletedViewScope::matching(inArea, QStringLiteral("area:") + areaId));
    });

QString providerArgText(const BoardColumnKey &key)
{
    return recordArgumentText(key.projectId, key.sectionId.value_or(QString()));
}

std::size_t hashValue(const BoardColumnKey &key)
{
    // Hashing has_value separately keeps a key without a section apart from one whose section id
    // is empty.
    return qHashMulti(0, key.projectId, key.sectionId.has_value(), key.sectionId.value_or(QString()));
}

const ProviderFamily<TaskListSelection, BoardColumnKey> boardColumnCompletedTasksProvider(
    QStringLiteral("boardColumnCompletedTasksProvider"), [](Ref &ref, const BoardColumnKey &key) {
        const QString viewKey = QStringLiteral("project_") + key.projectId;
        const bool shown = ref.watch(select(showCompletedByViewProvider, [viewKey](const auto &views) {
            const auto it = views.find(viewKey);
            return it != views.end() && it->second;
        }));
        // Returning before the watches below keeps a hidden column from depending on the sections
        // and tasks.
        if (!shown)
            return TaskListSelection{};
        const QSet<QString> sections = ref.watch(projectSectionIdsProvider(key.projectId)).ids;
        TaskListSelection column = ref.watch(completedProjectTasksProvider(key.projectId));
        std::erase_if(column.tasks, [&](const TaskRef &task) {
            if (key.sectionId)
                return task->sectionId != key.sectionId;
            // The column without a section also takes tasks whose section the project does not
            // list: with s1 and s2 known, a task in s9 appears here instead of nowhere.
            return task->sectionId && sections.contains(*task->sectionId);
        });
        return column;
    });

const ProviderFamily<TaskListSelection, std::optional<DateTime>> filteredCompletedTasksProvider(
    QStringLiteral("filteredCompletedTasksProvider"), [](Ref &ref, const std::optional<DateTime> &anchor) {
        const auto archived = ref.watch(archivedProjectIdsProvider);
        return completedTasksMatching(
            ref, [archived](const Task &task) { return !inArchivedProject(task, archived); }, anchor);
    });

const Provider<CompletedViewScope>
    somedayCompletedScopeProvider(QStringLiteral("somedayCompletedScopeProvider"), [](Ref &ref) {
        const auto archived = ref.watch(archivedProjectIdsProvider);
        auto ids = QStringList(archived.begin(), archived.end());
        // A QSet iterates in no fixed order; sorting gives the same archived projects the same
        // scope text.
        ids.sort();
        return CompletedViewScope::matching(
            [archived](const Task &task) {
                return !task.dueDate && !task.deadline && !task.parentId &&
                       !inArchivedProject(task, archived);
            },
            QStringLiteral("someday:") + ids.join(QLatin1Char(',')));
    });

QString providerArgText(const FilterCriteria &criteria)
{
    return textOf(criteria);
}

// This definition compiles any criteria to a predicate that rejects every task, so a scope built
// with it is empty.
const Provider<FilterPredicateCompiler> filterPredicateCompilerProvider(
    QStringLiteral("filterPredicateCompilerProvider"), [](Ref &) -> FilterPredicateCompiler {
        return
            [](const FilterCriteria &) -> CompletedTaskFilter { return [](const Task &) { return false; }; };
    });

const ProviderFamily<CompletedViewScope, FilterCriteria> filterCompletedScopeProvider(
    QStringLiteral("filterCompletedScopeProvider"), [](Ref &ref, const FilterCriteria &criteria) {
        // Works on a copy with the status forced to completed, since criteria asking for open
        // tasks would otherwise exclude what this scope is for. The scope text comes from the
        // copy, so criteria that differ only in status share it.
        auto completed = criteria;
        completed.completionStatus = CompletionStatus::completed;
        const auto compile = ref.watch(filterPredicateCompilerProvider);
        return CompletedViewScope::matching(compile(completed),
                                            QStringLiteral("filter:") + textOf(completed));
    });

// The entry show_completed_project_p1 with true becomes project_p1 with true, the form of key the
// board columns look up. Values that are not booleans are skipped, and those lookups treat a view
// without an entry as hidden.
std::map<QString, bool> showCompletedByView(const std::map<QString, QVariant> &listPreferences)
{
    static const QString prefix = QStringLiteral("show_completed_");
    std::map<QString, bool> views;
    for (const auto &[key, value] : listPreferences) {
        if (key.startsWith(prefix) && value.typeId() == QMetaType::Bool)
            views[key.mid(prefix.size())] = value.toBool();
    }
    return views;
}

const Provider<std::map<QString, bool>> showCompletedByViewProvider(
    QStringLiteral("showCompletedByViewProvider"), [](Ref &) { return std::map<QString, bool>{}; },
    KeepAlive::yes);

const ProviderFamily<std::map<QDate, TaskListSelection>, QString> dayScreenCompletedByDateProvider(
    QStringLiteral("dayScreenCompletedByDateProvider"), [](Ref &ref, const QString &screenKey) {
        const bool shown = ref.watch(select(showCompletedByViewProvider, [screenKey](const auto &views) {
            const auto it = views.find(screenKey);
            return it != views.end() && it->second;
        }));
        std::map<QDate, TaskListSelection> days;
        // Today files the whole selection under one date, whatever attention days its tasks have,
        // while the other screens group by attention day.
        if (screenKey == QLatin1String(kTodayScreenKey)) {
            if (!shown)
                return days;
            const auto today = ref.watch(todayAnchorProvider);
            const auto done = ref.watch(completedTodayTasksProvider);
            if (const auto *list = done.valueOrNull(); list && !list->tasks.empty())
                days[today] = *list;
            return days;
        }
        if (screenKey == QLatin1String(kTomorrowScreenKey))
            return shown ? byAttentionDay(ref.watch(completedTomorrowTasksProvider)) : days;
        if (screenKey == QLatin1String(kNext7DaysScreenKey))
            return shown ? byAttentionDay(ref.watch(completedNext7DaysTasksProvider)) : days;
        throw std::invalid_argument("screenKey: not a day screen");
    });

} // namespace quellory
