/*
 * Builds the draft an editor starts from, decides whether criteria hold a condition worth saving,
 * and keeps unfinished drafts in one shared map. A draft is keyed by the id of the filter being
 * edited, or by nullopt for a filter not yet created. From the nullopt entry unsavedFilterProvider
 * derives a filter that can be shown like a saved one, and unsavedFilterKeeperProvider removes
 * that entry once the keeper is disposed.
 */
#include "features/filters/public/filter_draft.h"

#include "core/time/date_time.h"

namespace quellory {

// In the notes scope the note type is already chosen, so that blank does not count as empty in
// criteriaIsEmpty.
FilterCriteria blankCriteria(FilterEditorScope scope)
{
    FilterCriteria criteria;
    if (scope == FilterEditorScope::notes)
        criteria.entityTypes = {kNoteEntityType};
    return criteria;
}

SavedFilterDraft blankDraft(FilterEditorScope scope)
{
    return {QString(), std::nullopt, blankCriteria(scope)};
}

SavedFilterDraft initialDraft(const std::optional<PinnedFilter> &filter, FilterEditorScope scope)
{
    if (!filter)
        return blankDraft(scope);
    return {filter->name, filter->color, filter->criteria};
}

// A titleContains that is set counts as a condition even with empty text;
// FilterEditorForm::criteria therefore leaves it unset for blank input.
bool criteriaIsEmpty(const FilterCriteria &criteria)
{
    return criteria.entityTypes.isEmpty() && criteria.areaIds.isEmpty() && criteria.projectIds.isEmpty() &&
           criteria.tagIds.isEmpty() && criteria.priorities.isEmpty() && !criteria.dueDatePreset &&
           criteria.completionStatus == CompletionStatus::active && !criteria.titleContains;
}

// An empty type list is not notes only, and neither is a list that holds both notes and tasks.
bool isNotesOnly(const QStringList &entityTypes)
{
    return entityTypes.contains(kNoteEntityType) && !entityTypes.contains(kTaskEntityType);
}

QString filterValidationMessage(const QString &name, const FilterCriteria &criteria)
{
    const bool named = !name.trimmed().isEmpty();
    const bool conditions = !criteriaIsEmpty(criteria);
    if (named && conditions)
        return {};
    if (named)
        return QStringLiteral("Add at least one condition to save.");
    if (conditions)
        return QStringLiteral("Add a name to save.");
    return QStringLiteral("Add a name and at least one condition to save.");
}

const StateProvider<FilterDraftMap> filterDraftsProvider(
    QStringLiteral("filterDraftsProvider"), [](Ref &) { return FilterDraftMap(); }, KeepAlive::yes);

const Provider<std::optional<PinnedFilter>>
    unsavedFilterProvider(QStringLiteral("unsavedFilterProvider"),
                          [](Ref &ref) -> std::optional<PinnedFilter> {
                              // Watching the map rebuilds this filter after each draft change, so
                              // both timestamps below are the time of the last rebuild.
                              const FilterDraftMap drafts = ref.watch(filterDraftsProvider);
                              const auto found = drafts.find(std::nullopt);
                              if (found == drafts.end())
                                  return std::nullopt;
                              const SavedFilterDraft &draft = found->second;
                              const QString name = draft.name.trimmed();
                              const DateTime now = DateTime::now(ref.scheduler().clock());
                              PinnedFilter filter;
                              filter.id = kUnsavedFilterId;
                              filter.name = name.isEmpty() ? QStringLiteral("Unsaved filter") : name;
                              filter.color = draft.color;
                              filter.criteria = draft.criteria;
                              filter.createdAt = now;
                              filter.updatedAt = now;
                              return filter;
                          });

void removeNewFilterDraft(ProviderContainer &container)
{
    auto &drafts = container.notifier(filterDraftsProvider);
    if (!drafts.get().contains(std::nullopt))
        return;
    drafts.update([](FilterDraftMap map) {
        map.erase(std::nullopt);
        return map;
    });
}

const Provider<std::monostate>
    unsavedFilterKeeperProvider(QStringLiteral("unsavedFilterKeeperProvider"), [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        Scheduler *scheduler = &ref.scheduler();
        // The drafts outlive the keeper; the token tells when the container itself is gone.
        const ProviderAliveToken drafts = container->notifier(filterDraftsProvider).aliveToken();
        // The map is changed in a microtask, after the disposal has returned, and the token is
        // tested inside it because the container may go in between. Pointers are captured since
        // `ref` belongs to the provider being disposed.
        ref.onDispose([container, scheduler, drafts] {
            scheduler->microtask([container, drafts] {
                if (drafts)
                    removeNewFilterDraft(*container);
            });
        });
        return std::monostate{};
    });

} // namespace quellory
