/*
 * Turns filter criteria into lists of matching tasks and notes. For tasks, the criteria become a
 * list of conditions that must all hold, compiled into one predicate; notes are tested directly,
 * and criteria that notes cannot meet give an empty list. The providers gather the inputs (today,
 * the projects inside the chosen areas, the tag index), run the matching and rebuild when a
 * watched input changes. Open and completed tasks come from separate providers and are joined by
 * identifier, so that a task present in both appears once.
 */
#include "features/filters/public/filter_evaluation.h"

#include "core/types/small_helpers.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/task_sort.h"
#include "core/items/lists/task_days.h"
#include "core/items/tokens/title_tokens.h"

#include <algorithm>
#include <utility>

namespace quellory {

namespace {

using TaskCondition = std::function<bool(const Task &)>;

template <typename T> DecodedList<T> listOf(const AsyncValue<DecodedList<T>> &state)
{
    // A state without a value, such as a first load, counts as an empty list, so callers need no
    // loading case of their own.
    const DecodedList<T> *list = state.valueOrNull();
    return list ? *list : DecodedList<T>{};
}

// The key carries the item kind, as in "task:" or "note:" plus the id, because tasks and notes
// share one index. One common tag is enough. Without an index nothing matches, so inputs.tags must
// be set whenever the criteria name tags.
bool sharesTag(const FilterMatchInputs &inputs, const QString &key, const QStringList &wanted)
{
    if (!inputs.tags)
        return false;
    const EntityTagIndex::Entry *found = inputs.tags->find(key);
    if (!found)
        return false;
    return std::ranges::any_of(inputs.tags->tagIds(*found),
                               [&](const QString &tag) { return wanted.contains(tag); });
}

// An item belongs to an area directly or through its project. projectsInAreas must already include
// nested projects, since no parent is looked up here.
bool inChosenAreas(const std::optional<QString> &areaId, const std::optional<QString> &projectId,
                   const QStringList &areaIds, const QSet<QString> &projectsInAreas)
{
    return (areaId && areaIds.contains(*areaId)) || (projectId && projectsInAreas.contains(*projectId));
}

bool inChosenProjects(const std::optional<QString> &projectId, const QStringList &projectIds)
{
    return projectId && projectIds.contains(*projectId);
}

// Today's weekday, Monday = 1 ... Sunday = 7.
bool dayQualifies(DueDatePreset preset, QDate day, QDate today)
{
    // Weeks end on Sunday. On a Wednesday (3), this week runs from today to today + 4, and next
    // week from today + 5 (Monday) to today + 11 (Sunday). On a Sunday (7), this week is today
    // alone and next week starts tomorrow. Days already past in the current week count as overdue,
    // not as this week.
    const int weekday = today.dayOfWeek();
    switch (preset) {
    case DueDatePreset::today:
        return day == today;
    case DueDatePreset::tomorrow:
        return day == today.addDays(1);
    case DueDatePreset::thisWeek:
        return day >= today && day <= today.addDays(7 - weekday);
    case DueDatePreset::nextWeek:
        return day >= today.addDays(8 - weekday) && day <= today.addDays(14 - weekday);
    case DueDatePreset::overdue:
        return day < today;
    // dueDatePresetMatches settles this preset before calling, because it needs to know that both
    // days are missing.
    case DueDatePreset::noDate:
        return false;
    }
    return false;
}

// Each criterion that is set adds one condition; an unset one adds none and so does not restrict
// the result. The lambdas hold copies of what they need, because the predicate outlives the
// criteria and inputs passed in.
std::vector<TaskCondition> taskConditions(const FilterCriteria &criteria, const FilterMatchInputs &inputs)
{
    std::vector<TaskCondition> conditions;
    switch (criteria.completionStatus) {
    case CompletionStatus::active:
        conditions.emplace_back([](const Task &task) { return !task.completedAt; });
        break;
    case CompletionStatus::completed:
        conditions.emplace_back([](const Task &task) { return task.completedAt.has_value(); });
        break;
    case CompletionStatus::all:
        break;
    }
    if (!criteria.areaIds.isEmpty()) {
        conditions.emplace_back([areas = criteria.areaIds, projects = inputs.projectsInAreas](const Task &task) {
            return inChosenAreas(task.areaId, task.projectId, areas, projects);
        });
    }
    if (!criteria.projectIds.isEmpty()) {
        conditions.emplace_back(
            [projects = criteria.projectIds](const Task &task) { return inChosenProjects(task.projectId, projects); });
    }
    if (!criteria.tagIds.isEmpty()) {
        conditions.emplace_back([tags = criteria.tagIds, inputs](const Task &task) {
            return sharesTag(inputs, QStringLiteral("task:") + task.id, tags);
        });
    }
    if (!criteria.priorities.isEmpty()) {
        // The chosen priorities by value, read once rather than a word made for every task.
        std::vector<TaskPriority> priorities;
        for (const QString &word : criteria.priorities) {
            // Words that name no known priority are skipped. If none is known, the condition is
            // still added with an empty list and no task passes.
            if (const auto priority = enumFromJsonWord<TaskPriority>(word))
                priorities.push_back(*priority);
        }
        conditions.emplace_back([priorities = std::move(priorities)](const Task &task) {
            return std::ranges::find(priorities, task.priority) != priorities.end();
        });
    }
    if (const auto preset = criteria.dueDatePreset) {
        conditions.emplace_back(
            [preset = *preset, today = inputs.today](const Task &task) { return dueDatePresetMatches(preset, task, today); });
    }
    if (criteria.titleContains && !criteria.titleContains->isEmpty()) {
        conditions.emplace_back([query = *criteria.titleContains](const Task &task) {
            // Mention tokens are turned into plain text first, so the query is compared with the
            // readable title and not with token markup.
            return matchesQuery(mentionTokensToPlainText(task.title), query);
        });
    }
    return conditions;
}

// Archived notes, daily notes, scratch pads and notes in an archived project stay out of filter
// results, whatever the criteria say.
bool isKeptNote(const Note &note, const QSet<QString> &archivedProjectIds)
{
    return !note.archivedAt && !note.isDailyNote && !note.isScratchPad &&
           !(note.projectId && archivedProjectIds.contains(*note.projectId));
}

// Expects that notesFilterLimitation has already ruled out priority, date and completed criteria;
// they are not looked at here. Unlike for tasks, the text is searched in the content as well as in
// the title.
bool noteMatches(const FilterCriteria &criteria, const Note &note, const FilterMatchInputs &inputs)
{
    if (!criteria.areaIds.isEmpty() &&
        !inChosenAreas(note.areaId, note.projectId, criteria.areaIds, inputs.projectsInAreas))
        return false;
    if (!criteria.projectIds.isEmpty() && !inChosenProjects(note.projectId, criteria.projectIds))
        return false;
    if (!criteria.tagIds.isEmpty() && !sharesTag(inputs, QStringLiteral("note:") + note.id, criteria.tagIds))
        return false;
    if (criteria.titleContains && !criteria.titleContains->isEmpty()) {
        return anyTextMatchesQuery({mentionTokensToPlainText(note.title), note.content}, *criteria.titleContains);
    }
    return true;
}

// The tasks of `tasks` whose identifier is not in `listed`.
std::vector<TaskRef> withoutListed(const std::vector<TaskRef> &tasks, const std::vector<TaskRef> &listed)
{
    QSet<QString> ids;
    for (const TaskRef &task : listed)
        ids.insert(task->id);
    std::vector<TaskRef> rest;
    for (const TaskRef &task : tasks) {
        if (!ids.contains(task->id))
            rest.push_back(task);
    }
    return rest;
}

FilterCriteria withStatus(FilterCriteria criteria, CompletionStatus status)
{
    criteria.completionStatus = status;
    return criteria;
}

// Watches the projects and tags only when the criteria use them, so a filter without tags does not
// rebuild when some item's tags change.
FilterMatchInputs watchMatchInputs(Ref &ref, const FilterCriteria &criteria)
{
    FilterMatchInputs inputs;
    inputs.today = ref.watch(todayAnchorProvider);
    if (!criteria.areaIds.isEmpty())
        inputs.projectsInAreas = ref.watch(projectIdsInAreasProvider(areaSetKey(criteria.areaIds)));
    if (!criteria.tagIds.isEmpty())
        inputs.tags = ref.watch(entityTagsCacheProvider);
    return inputs;
}

} // namespace

QSet<QString> projectIdsInAreas(const DecodedList<Project> &projects, const QSet<QString> &areaIds)
{
    QSet<QString> found;
    if (areaIds.isEmpty())
        return found;
    for (const auto &project : projects) {
        if (project->areaId && areaIds.contains(*project->areaId))
            found.insert(project->id);
    }
    // Adds subprojects until a pass finds nothing new, since a child may come before its parent in
    // the list. With A in the area, B under A and C under B, listed as C, B, A, the first pass
    // adds B, the second C and the third ends the loop. A project is added only once, so a parent
    // cycle cannot keep it running.
    for (bool added = true; added;) {
        added = false;
        for (const auto &project : projects) {
            if (!found.contains(project->id) && project->parentProjectId &&
                found.contains(*project->parentProjectId)) {
                found.insert(project->id);
                added = true;
            }
        }
    }
    return found;
}

QString areaSetKey(const QStringList &areaIds)
{
    // Sorting gives the same key for the same areas in any order: both "b", "a" and "a", "b"
    // become "a,b" and share one provider entry. The provider splits the key at commas, so an id
    // must not contain one.
    QStringList sorted = areaIds;
    sorted.sort();
    return sorted.join(QLatin1Char(','));
}

bool dueDatePresetMatches(DueDatePreset preset, const Task &task, QDate today)
{
    const std::optional<QDate> due = taskDueDay(task);
    const std::optional<QDate> deadline = taskDeadlineDay(task);
    if (preset == DueDatePreset::noDate)
        return !due && !deadline;
    // Either day is enough. A task due yesterday with its deadline today matches both the overdue
    // and the today preset.
    return (due && dayQualifies(preset, *due, today)) || (deadline && dayQualifies(preset, *deadline, today));
}

CompletedTaskFilter compileFilterPredicate(const FilterCriteria &criteria, FilterMatchInputs inputs)
{
    return [conditions = taskConditions(criteria, inputs)](const Task &task) {
        // With no conditions this is true, so criteria with status "all" and nothing else set
        // match every task.
        return std::ranges::all_of(conditions, [&](const TaskCondition &condition) { return condition(task); });
    };
}

// The first reason found is returned, even when several apply. Callers in this code also use it as
// a yes or no test for leaving notes out. The statuses "active" and "all" do not exclude notes.
std::optional<QString> notesFilterLimitation(const FilterCriteria &criteria)
{
    if (!criteria.priorities.isEmpty())
        return QStringLiteral("Notes have no priority");
    if (criteria.dueDatePreset)
        return QStringLiteral("Notes have no due date");
    if (criteria.completionStatus == CompletionStatus::completed)
        return QStringLiteral("Notes cannot be completed");
    return std::nullopt;
}

DecodedList<Note> matchingNotes(const FilterCriteria &criteria, const DecodedList<Note> &notes,
                                const FilterMatchInputs &inputs, const QSet<QString> &archivedProjectIds)
{
    DecodedList<Note> matched;
    if (notesFilterLimitation(criteria))
        return matched;
    for (const auto &note : notes) {
        if (note && isKeptNote(*note, archivedProjectIds) && noteMatches(criteria, *note, inputs))
            matched.push_back(note);
    }
    // Most recently updated first; notes with equal times keep their incoming order.
    std::ranges::stable_sort(matched, [](const auto &a, const auto &b) { return a->updatedAt.isAfter(b->updatedAt); });
    return matched;
}

QString filterViewKey(const QString &filterId)
{
    return QStringLiteral("filter_") + filterId;
}

bool operator==(const DisplayedFilterKey &a, const DisplayedFilterKey &b)
{
    return a.viewKey == b.viewKey && a.criteria == b.criteria;
}

std::size_t hashValue(const DisplayedFilterKey &key)
{
    // Hashing goes through the text form, so keys that compare equal must also give equal text, or
    // a lookup would miss its entry.
    return qHash(providerArgText(key));
}

QString providerArgText(const DisplayedFilterKey &key)
{
    return key.viewKey + QLatin1Char(' ') + textOf(key.criteria);
}

const ProviderFamily<QSet<QString>, QString> projectIdsInAreasProvider(
    QStringLiteral("projectIdsInAreasProvider"), [](Ref &ref, const QString &key) {
        // Splitting an empty key would give one empty id instead of no ids.
        if (key.isEmpty())
            return QSet<QString>{};
        const auto areas = key.split(QLatin1Char(','));
        return projectIdsInAreas(listOf(ref.watch(projectsProvider)), QSet<QString>(areas.begin(), areas.end()));
    });

// The criteria are not known yet, so all inputs are watched up front. The returned function works
// on these snapshots without the ref and can compile many filters; after a change the caller needs
// a new one from its rebuild.
FilterPredicateCompiler watchFilterPredicateCompiler(Ref &ref)
{
    const QDate today = ref.watch(todayAnchorProvider);
    const DecodedList<Project> projects = listOf(ref.watch(projectsProvider));
    const auto tags = ref.watch(entityTagsCacheProvider);
    return [today, projects, tags](const FilterCriteria &criteria) {
        const auto areas = criteria.areaIds;
        return compileFilterPredicate(
            criteria, {today, projectIdsInAreas(projects, QSet<QString>(areas.begin(), areas.end())), tags});
    };
}

const ProviderFamily<TaskListSelection, FilterCriteria> filterCompletedTasksProvider(
    QStringLiteral("filterCompletedTasksProvider"), [](Ref &ref, const FilterCriteria &criteria) {
        const CompletedViewScope scope = ref.watch(filterCompletedScopeProvider(criteria));
        return completedTasksMatching(ref, scope.predicate);
    });

const ProviderFamily<TaskListSelection, FilterCriteria> filterResultsTasksProvider(
    QStringLiteral("filterResultsTasksProvider"), [](Ref &ref, const FilterCriteria &criteria) {
        switch (criteria.completionStatus) {
        case CompletionStatus::active: {
            const auto test = compileFilterPredicate(criteria, watchMatchInputs(ref, criteria));
            return TaskListSelection{selectFromTasks(ref, [test](const TaskRef &task) { return test(*task); })};
        }
        case CompletionStatus::completed:
            return ref.watch(filterCompletedTasksProvider(criteria));
        case CompletionStatus::all:
            break;
        }
        // Status "all" reads this same family under the "active" key, which returns from the
        // switch above, so the recursion goes one level deep. Completed tasks follow the open
        // ones, minus those already listed.
        TaskListSelection open = ref.watch(filterResultsTasksProvider(withStatus(criteria, CompletionStatus::active)));
        const TaskListSelection completed = ref.watch(filterCompletedTasksProvider(criteria));
        for (TaskRef &task : withoutListed(completed.tasks, open.tasks))
            open.tasks.push_back(std::move(task));
        return open;
    });

const ProviderFamily<DecodedList<Note>, FilterCriteria> filterResultsNotesProvider(
    QStringLiteral("filterResultsNotesProvider"), [](Ref &ref, const FilterCriteria &criteria) {
        if (notesFilterLimitation(criteria))
            return DecodedList<Note>{};
        const FilterMatchInputs inputs = watchMatchInputs(ref, criteria);
        return matchingNotes(criteria, listOf(ref.watch(notesProvider)), inputs,
                             ref.watch(archivedProjectIdsProvider));
    });

const ProviderFamily<DisplayedFilterTasks, DisplayedFilterKey> displayedFilterTasksProvider(
    QStringLiteral("displayedFilterTasksProvider"), [](Ref &ref, const DisplayedFilterKey &key) {
        const TaskSortOption sort = ref.watch(taskSortOptionProvider(key.viewKey));
        const CompletionStatus status = key.criteria.completionStatus;
        DisplayedFilterTasks shown;
        if (status != CompletionStatus::completed) {
            // Asks for the open part alone even for status "all", because open and completed tasks
            // are kept and sorted as separate lists here.
            const auto open = ref.watch(filterResultsTasksProvider(withStatus(key.criteria, CompletionStatus::active)));
            shown.open.tasks = sortTasksByOption(open.tasks, sort);
        }
        shown.completedShown = true;
        if (status == CompletionStatus::active) {
            // Selecting this view's flag avoids a rebuild when another view is toggled. A view
            // with no entry hides its completed tasks. For the other statuses completed tasks are
            // part of the filter itself and stay shown.
            shown.completedShown = ref.watch(select(showCompletedByViewProvider, [view = key.viewKey](const auto &views) {
                const auto found = views.find(view);
                return found != views.end() && found->second;
            }));
        }
        if (shown.completedShown) {
            const auto completed = ref.watch(filterCompletedTasksProvider(key.criteria));
            shown.completed.tasks = sortTasksByOption(withoutListed(completed.tasks, shown.open.tasks), sort);
        }
        return shown;
    });

const ProviderFamily<bool, CompletedScope> scopedCompletedHasOlderProvider(
    QStringLiteral("scopedCompletedHasOlderProvider"), [](Ref &ref, const CompletedScope &scope) {
        if (!ref.watch(pagedCompletedScopesProvider).contains(scope))
            return ref.watch(completedHasOlderPagesProvider);
        // The value is not used; watching it makes this provider run again when the scope's list
        // changes, as reading hasMore() from the notifier does not subscribe to anything.
        ref.watch(scopedCompletedProvider(scope));
        return ref.notifier(scopedCompletedProvider(scope)).hasMore();
    });

} // namespace quellory
