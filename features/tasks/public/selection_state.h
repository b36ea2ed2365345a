#pragma once

// Which items of a list are picked for a bulk action. A list is named by its view key ("today",
// "inbox", a project's key ...) and is in selection mode exactly while the store holds a state for
// that key; each change publishes a new map, so every list rereads only what it watches.

#include "platform/providers/providers.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace quellory {

inline constexpr auto kTaskSelectionKind = "task";
inline constexpr auto kNoteSelectionKind = "note";

struct SelectionState {
    // Always true while the state is present.
    bool active = true;
    QSet<QString> selectedIds;
    // kTaskSelectionKind or kNoteSelectionKind.
    QString kind;
    // The item last picked, where a range selection starts.
    QString anchorId;
    friend bool operator==(const SelectionState &, const SelectionState &) = default;
};

using SelectionStates = std::map<QString, SelectionState>;

class SelectionController final : public Notifier<SelectionStates> {
public:
    SelectionStates build(Ref &ref) override;

    // The view's state becomes exactly this one item, which is also the anchor; any earlier state of
    // the view is dropped.
    void enter(const QString &viewKey, const QString &kind, const QString &id);
    // Leaves selection mode; nothing when the view is not selecting.
    void exit(const QString &viewKey);
    // The operations below change only a view in selection mode.
    // Adds the item, or removes it when selected; an empty selection leaves selection mode, else the
    // item becomes the anchor.
    void toggle(const QString &viewKey, const QString &id);
    // Adds every item from the anchor to this one in `orderedIds`, keeping the anchor; with either
    // missing from the order, adds only this item and makes it the anchor.
    void selectRange(const QString &viewKey, const QString &id, const QStringList &orderedIds);
    // The selection becomes exactly these items.
    void selectAll(const QString &viewKey, const QStringList &ids);
    // Nothing selected; the view stays in selection mode.
    void deselectAll(const QString &viewKey);

    bool isSelecting(const QString &viewKey) const { return state().contains(viewKey); }
    std::optional<SelectionState> stateOf(const QString &viewKey) const;

private:
    void changeSelected(const QString &viewKey, const std::function<void(SelectionState &)> &change);
};

// Kept alive: a list's selection outlives a moment with no one watching (a row rebuilt, a menu open).
extern const NotifierProvider<SelectionController> selectionStateProvider;

// The view is in selection mode.
extern const ProviderFamily<bool, QString> isSelectingProvider;
// The view's selected identifiers; empty when it is not selecting.
extern const ProviderFamily<QSet<QString>, QString> selectedIdsProvider;
extern const ProviderFamily<int, QString> selectedCountProvider;
// Some view is in selection mode.
extern const Provider<bool> anySelectionActiveProvider;

// One item of one view.
struct SelectedItemKey {
    QString viewKey;
    QString id;
    friend bool operator==(const SelectedItemKey &, const SelectedItemKey &) = default;
};
QString providerArgText(const SelectedItemKey &key);
std::size_t hashValue(const SelectedItemKey &key);
extern const ProviderFamily<bool, SelectedItemKey> isSelectedProvider;

// The selected identifiers in the list's order, then any others (no longer listed) by identifier.
QStringList selectedInOrder(const QSet<QString> &selected, const QStringList &orderedIds);

// The selectable list a row sits in: its view key and the identifiers it shows, in order. A row
// without one offers no "select" entry.
struct SelectionScope {
    QString viewKey;
    QStringList orderedIds;
    friend bool operator==(const SelectionScope &, const SelectionScope &) = default;
};

// The row's "select" entry: selection mode in the scope's list with only this task, as the anchor.
void selectTaskInScope(ProviderContainer &container, const SelectionScope &scope, const QString &taskId);

} // namespace quellory
