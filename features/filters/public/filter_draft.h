#pragma once

// The saved-filter editor's content as one value, the drafts kept in memory between openings, and the
// unsaved filter made from the new-filter draft.

#include "core/model/organisation.h"
#include "core/model/screen_state.h"
#include "platform/providers/providers.h"

#include <QString>

#include <map>
#include <optional>
#include <variant>

namespace quellory {

// Only the blank draft depends on it: in notes scope a new filter starts with notes chosen.
enum class FilterEditorScope { all, notes };

inline const QString kTaskEntityType = QStringLiteral("task");
inline const QString kNoteEntityType = QStringLiteral("note");
inline const QString kUnsavedFilterId = QStringLiteral("unsaved");

FilterCriteria blankCriteria(FilterEditorScope scope = FilterEditorScope::all);
SavedFilterDraft blankDraft(FilterEditorScope scope = FilterEditorScope::all);
// An existing filter's name, colour and criteria; the blank draft for a new filter.
SavedFilterDraft initialDraft(const std::optional<PinnedFilter> &filter, FilterEditorScope scope);

// No item types, places, tags or priorities, no preset, status active and no title text. An item
// type the editor does not offer ("person") still counts as a condition.
bool criteriaIsEmpty(const FilterCriteria &criteria);
// Item types that hold notes and not tasks: the task-only conditions do not apply.
bool isNotesOnly(const QStringList &entityTypes);

// What keeps Save disabled, in the user's words; empty when nothing does.
QString filterValidationMessage(const QString &name, const FilterCriteria &criteria);

// The id of the filter being edited; none for a new filter (shared with the unsaved filter).
using FilterDraftKey = std::optional<QString>;
using FilterDraftMap = std::map<FilterDraftKey, SavedFilterDraft>;

// In memory for as long as the application runs; never stored.
extern const StateProvider<FilterDraftMap> filterDraftsProvider;

// The new-filter draft as a filter with the id "unsaved" (named "Unsaved filter" while the draft has
// no name); none without a draft.
extern const Provider<std::optional<PinnedFilter>> unsavedFilterProvider;

// Watched by the unsaved-filter page: once nobody watches it, the new-filter draft is removed in a
// microtask (never while the provider is being disposed), so leaving that page discards the filter.
extern const Provider<std::monostate> unsavedFilterKeeperProvider;

// Removes the new-filter draft when there is one.
void removeNewFilterDraft(ProviderContainer &container);

struct FilterSaved {
    PinnedFilter filter;
};
struct FilterApplied {
    FilterCriteria criteria;
};
using FilterEditorResult = std::variant<FilterSaved, FilterApplied>;

} // namespace quellory
