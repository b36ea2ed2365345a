#pragma once

// The completed lists of the views, built on the paged completed lists: each selects, filters and
// orders, and notifies only when its own content changes.

#include "core/model/organisation.h"
#include "features/tasks/public/completed_tasks.h"
#include "core/items/lists/task_list_providers.h"

#include <QDate>

#include <map>
#include <optional>

namespace quellory {

// The scope of a view's completed list: the inbox or a project (the service pages those), or a
// predicate served from the collection only.
struct CompletedViewScope {
    enum class Kind { inbox, project, predicate };
    Kind kind = Kind::inbox;
    QString projectId;
    CompletedTaskFilter predicate;
    // Tells predicate scopes built from different inputs apart (a predicate cannot be compared).
    QString predicateKey;

    static CompletedViewScope inbox() { return {Kind::inbox, {}, {}, {}}; }
    static CompletedViewScope project(QString id) { return {Kind::project, std::move(id), {}, {}}; }
    static CompletedViewScope matching(CompletedTaskFilter predicate, QString key)
    {
        return {Kind::predicate, {}, std::move(predicate), std::move(key)};
    }

    // Whether a task belongs to the scope.
    bool contains(const Task &task) const;
    // The service's scope of an inbox or project scope.
    std::optional<CompletedScope> pagedScope() const;

    friend bool operator==(const CompletedViewScope &a, const CompletedViewScope &b)
    {
        return a.kind == b.kind && a.projectId == b.projectId && a.predicateKey == b.predicateKey;
    }
};

using CompletedOrder = std::function<bool(const Task &, const Task &)>;

// The source's latest list (the history of `anchor` when given, else the collection), filtered and,
// with an order, sorted; `ref` is rebuilt only when the result changes task by task.
TaskListSelection completedTasksMatching(Ref &ref, CompletedTaskFilter predicate,
                                     std::optional<DateTime> anchor = std::nullopt,
                                     CompletedOrder order = {});
// A view's completed tasks: without tasks reopened locally, and for a paged scope with its older
// tasks from the scoped list. The scope's open tasks are a kept selection of the calling provider
// (selectOpenTasks), so one call per provider.
TaskListSelection completedTasksOfScope(Ref &ref, const CompletedViewScope &scope);

extern const Provider<bool> completedHasOlderPagesProvider;
// Today's and the Inbox's completed lists stay current for the container's life: each visit of
// those screens reads them instead of going over every completed task again.
extern const Provider<AsyncValue<TaskListSelection>> completedTodayTasksProvider;
extern const Provider<TaskListSelection> completedTomorrowTasksProvider;
extern const Provider<TaskListSelection> completedNext7DaysTasksProvider;
extern const Provider<TaskListSelection> completedInboxTasksProvider;
extern const ProviderFamily<TaskListSelection, QString> completedProjectTasksProvider;
// The completed tasks whose area is the key (served from the collection: areas are not paged).
extern const ProviderFamily<TaskListSelection, QString> completedAreaTasksProvider;

// One column of a project's board: a section, or none for the column of tasks without one.
struct BoardColumnKey {
    QString projectId;
    std::optional<QString> sectionId;

    friend bool operator==(const BoardColumnKey &, const BoardColumnKey &) = default;
};
QString providerArgText(const BoardColumnKey &key);
std::size_t hashValue(const BoardColumnKey &key);
// The project's completed tasks in one column, in completedProjectTasksProvider's order: those of the
// section, or for the column without one those with no section or a section the project no longer
// has. Empty while the project view's "Show completed" switch is off.
extern const ProviderFamily<TaskListSelection, BoardColumnKey> boardColumnCompletedTasksProvider;
extern const ProviderFamily<TaskListSelection, std::optional<DateTime>> filteredCompletedTasksProvider;
extern const Provider<CompletedViewScope> somedayCompletedScopeProvider;

// Seam: turns saved-filter criteria into a task predicate. Until the organisation subsystem provides
// its compiler, no task matches.
QString providerArgText(const FilterCriteria &criteria);
using FilterPredicateCompiler = std::function<CompletedTaskFilter(const FilterCriteria &)>;
extern const Provider<FilterPredicateCompiler> filterPredicateCompilerProvider;
// The saved filter's predicate with the completion status forced to completed.
extern const ProviderFamily<CompletedViewScope, FilterCriteria> filterCompletedScopeProvider;

// Seam: the list preferences' "show_completed_<view>" switches, view key -> on. Empty until the
// preferences subsystem provides it.
extern const Provider<std::map<QString, bool>> showCompletedByViewProvider;
// Builds the view map from a list-preferences map: every boolean under "show_completed_<view>".
std::map<QString, bool> showCompletedByView(const std::map<QString, QVariant> &listPreferences);

// Day -> completed tasks of that day for "today", "tomorrow" and "next7days"; empty when the view's
// switch is off. Any other key throws std::invalid_argument.
extern const ProviderFamily<std::map<QDate, TaskListSelection>, QString> dayScreenCompletedByDateProvider;

} // namespace quellory
