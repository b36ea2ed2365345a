#pragma once

// Saved filters evaluated on the device, over the tasks and notes the local cache holds: the
// criteria become a test over tasks and one over notes, and the providers below give a filter's
// open, completed and note results and the lists as its page shows them. Result families are keyed
// by the criteria, so equal criteria share one evaluation.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/tasks/public/completed_views.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/providers/providers.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// What a test reads besides the item itself.
struct FilterMatchInputs {
    QDate today;
    // The projects of the criteria's areas, sub-projects at any depth included.
    QSet<QString> projectsInAreas;
    // Read only when the criteria name tags.
    std::shared_ptr<const EntityTagIndex> tags;
};

// The projects filed in one of `areaIds`, then every project whose parent is already in the set,
// pass after pass; archived projects included.
QSet<QString> projectIdsInAreas(const DecodedList<Project> &projects, const QSet<QString> &areaIds);
// The key of projectIdsInAreasProvider: the identifiers sorted and joined with ",".
QString areaSetKey(const QStringList &areaIds);

// Whether the task's due day, or else its deadline's day, falls in the preset's days; noDate: the
// task has neither. Completion is not looked at.
bool dueDatePresetMatches(DueDatePreset preset, const Task &task, QDate today);

// The task test of the criteria: every named condition holds (none: every task).
CompletedTaskFilter compileFilterPredicate(const FilterCriteria &criteria, FilterMatchInputs inputs);

// Why a filter can match no note: "Notes have no priority", "Notes have no due date", "Notes cannot
// be completed"; none when notes can match.
std::optional<QString> notesFilterLimitation(const FilterCriteria &criteria);
// The notes the criteria match (limitation, kept kinds, areas, projects, tags, title or text),
// newest update first.
DecodedList<Note> matchingNotes(const FilterCriteria &criteria, const DecodedList<Note> &notes,
                                const FilterMatchInputs &inputs, const QSet<QString> &archivedProjectIds);

// The view key of a filter's page: "filter_" + the identifier ("filter_unsaved" for the unsaved one).
QString filterViewKey(const QString &filterId);

// The lists a filter's page shows.
struct DisplayedFilterTasks {
    TaskListSelection open;
    TaskListSelection completed;
    bool completedShown = false;

    friend bool operator==(const DisplayedFilterTasks &, const DisplayedFilterTasks &) = default;
};

struct DisplayedFilterKey {
    FilterCriteria criteria;
    QString viewKey;

    friend bool operator==(const DisplayedFilterKey &a, const DisplayedFilterKey &b);
};
QString providerArgText(const DisplayedFilterKey &key);
std::size_t hashValue(const DisplayedFilterKey &key);

extern const ProviderFamily<QSet<QString>, QString> projectIdsInAreasProvider;
extern const ProviderFamily<TaskListSelection, FilterCriteria> filterResultsTasksProvider;
extern const ProviderFamily<TaskListSelection, FilterCriteria> filterCompletedTasksProvider;
extern const ProviderFamily<DecodedList<Note>, FilterCriteria> filterResultsNotesProvider;
extern const ProviderFamily<DisplayedFilterTasks, DisplayedFilterKey> displayedFilterTasksProvider;
// Whether older completed tasks of a paged scope remain on the service.
extern const ProviderFamily<bool, CompletedScope> scopedCompletedHasOlderProvider;

// The body that binds filterPredicateCompilerProvider: the criteria's task test over the current
// day, projects and tag index.
FilterPredicateCompiler watchFilterPredicateCompiler(Ref &ref);

} // namespace quellory
