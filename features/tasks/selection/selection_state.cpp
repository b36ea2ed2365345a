/*
 * Holds the selections of the lists in one map and derives the read-only answers that rows and
 * toolbars watch. A change copies the map, edits the copy and publishes it with setState. A view
 * has to be entered first: toggling, ranges, select all and deselect all do nothing for a view
 * without an entry. The selected count and the per-item answer are built on the view's set of
 * selected ids, which is itself read from the map.
 */
#include "features/tasks/public/selection_state.h"

#include <algorithm>

namespace quellory {

const NotifierProvider<SelectionController> selectionStateProvider(QStringLiteral("selectionStateProvider"),
                                                                   KeepAlive::yes);

SelectionStates SelectionController::build(Ref &)
{
    return {};
}

void SelectionController::enter(const QString &viewKey, const QString &kind, const QString &id)
{
    SelectionStates states = state();
    states[viewKey] = SelectionState{true, QSet<QString>{id}, kind, id};
    setState(std::move(states));
}

void SelectionController::exit(const QString &viewKey)
{
    // Returning here avoids publishing an unchanged map.
    if (!isSelecting(viewKey))
        return;
    SelectionStates states = state();
    states.erase(viewKey);
    setState(std::move(states));
}

// Shared path for edits to an existing entry; `change` is not called when the view has none.
void SelectionController::changeSelected(const QString &viewKey,
                                         const std::function<void(SelectionState &)> &change)
{
    SelectionStates states = state();
    const auto found = states.find(viewKey);
    if (found == states.end())
        return;
    // `found` points into `states`, so the change must run before the map is moved away.
    change(found->second);
    setState(std::move(states));
}

void SelectionController::toggle(const QString &viewKey, const QString &id)
{
    const std::optional<SelectionState> current = stateOf(viewKey);
    if (!current)
        return;
    // Unticking the last item leaves selection mode: toggling a in {a} exits, while in {a, b} it
    // leaves {b}.
    if (current->selectedIds.contains(id) && current->selectedIds.size() == 1) {
        exit(viewKey);
        return;
    }
    changeSelected(viewKey, [&id](SelectionState &selection) {
        // Removing an item leaves the anchor as it was, so the anchor can name an unselected item,
        // and a later range selects it again.
        if (selection.selectedIds.remove(id))
            return;
        selection.selectedIds.insert(id);
        selection.anchorId = id;
    });
}

void SelectionController::selectRange(const QString &viewKey, const QString &id, const QStringList &orderedIds)
{
    changeSelected(viewKey, [&](SelectionState &selection) {
        const qsizetype a = orderedIds.indexOf(selection.anchorId);
        const qsizetype b = orderedIds.indexOf(id);
        // With the anchor or the item missing from the list, for example after a filter, there is
        // no range: the item alone is added and becomes the anchor.
        if (a < 0 || b < 0) {
            selection.selectedIds.insert(id);
            selection.anchorId = id;
            return;
        }
        // Works in both directions, ends included: in a, b, c, d with anchor c, picking a adds a,
        // b and c. The anchor stays at c and earlier picks are kept.
        for (qsizetype i = std::min(a, b); i <= std::max(a, b); ++i)
            selection.selectedIds.insert(orderedIds[i]);
    });
}

void SelectionController::selectAll(const QString &viewKey, const QStringList &ids)
{
    // Replaces the set, so ids outside `ids` are dropped; the anchor is untouched.
    changeSelected(viewKey,
                   [&ids](SelectionState &selection) { selection.selectedIds = QSet<QString>(ids.begin(), ids.end()); });
}

void SelectionController::deselectAll(const QString &viewKey)
{
    // The entry stays, so the view is still in selection mode with nothing picked; `exit` is what
    // ends it.
    changeSelected(viewKey, [](SelectionState &selection) { selection.selectedIds.clear(); });
}

std::optional<SelectionState> SelectionController::stateOf(const QString &viewKey) const
{
    const auto found = state().find(viewKey);
    if (found == state().end())
        return std::nullopt;
    return found->second;
}

const ProviderFamily<bool, QString>
    isSelectingProvider(QStringLiteral("isSelectingProvider"), [](Ref &ref, const QString &viewKey) {
        return ref.watch(select(selectionStateProvider,
                                [viewKey](const SelectionStates &states) { return states.contains(viewKey); }));
    });

const ProviderFamily<QSet<QString>, QString>
    selectedIdsProvider(QStringLiteral("selectedIdsProvider"), [](Ref &ref, const QString &viewKey) {
        return ref.watch(select(selectionStateProvider, [viewKey](const SelectionStates &states) {
            const auto found = states.find(viewKey);
            // A view that is not selecting reads as an empty set, the same as one just cleared;
            // isSelectingProvider tells them apart.
            return found == states.end() ? QSet<QString>() : found->second.selectedIds;
        }));
    });

const ProviderFamily<int, QString>
    selectedCountProvider(QStringLiteral("selectedCountProvider"), [](Ref &ref, const QString &viewKey) {
        return int(ref.watch(selectedIdsProvider(viewKey)).size());
    });

const Provider<bool> anySelectionActiveProvider(QStringLiteral("anySelectionActiveProvider"), [](Ref &ref) {
    // Counts entries, not items, so a view with an emptied selection is still active.
    return ref.watch(select(selectionStateProvider, [](const SelectionStates &states) { return !states.empty(); }));
});

QString providerArgText(const SelectedItemKey &key)
{
    return key.viewKey + QStringLiteral(", ") + key.id;
}

std::size_t hashValue(const SelectedItemKey &key)
{
    // The factor keeps the two halves unequal: without it, swapped texts would collide and a view
    // key equal to its id would hash to 0.
    return qHash(key.viewKey) ^ (qHash(key.id) * 31u);
}

const ProviderFamily<bool, SelectedItemKey>
    isSelectedProvider(QStringLiteral("isSelectedProvider"), [](Ref &ref, const SelectedItemKey &key) {
        return ref.watch(select(selectedIdsProvider(key.viewKey),
                                [id = key.id](const QSet<QString> &ids) { return ids.contains(id); }));
    });

QStringList selectedInOrder(const QSet<QString> &selected, const QStringList &orderedIds)
{
    QStringList ids;
    for (const QString &id : orderedIds) {
        if (selected.contains(id))
            ids << id;
    }
    // Selected ids that the list does not show go last. They are sorted because QSet has no stable
    // order: {z, b, x} against a, b, c gives b, x, z.
    QStringList rest;
    for (const QString &id : selected) {
        if (!orderedIds.contains(id))
            rest << id;
    }
    rest.sort();
    return ids + rest;
}

void selectTaskInScope(ProviderContainer &container, const SelectionScope &scope, const QString &taskId)
{
    container.notifier(selectionStateProvider)
        .enter(scope.viewKey, QString::fromLatin1(kTaskSelectionKind), taskId);
}

} // namespace quellory
