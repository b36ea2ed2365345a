#pragma once

// Which items of a list are picked for a bulk action. A list is named by its view key ("today",
// "inbox", a project's key ...) and is in selection mode exactly while the store holds a state for
// that key; each change publishes a new map, so every list rereads only what it watches.

#include "platform/providers/providers.h"

#include <QSet>
#include <QString>
#include <QStringList>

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

    bool isSelecting(const QString &viewKey) const { return state().contains(viewKey); }
    std::optional<SelectionState> stateOf(const QString &viewKey) const;
};

// Kept alive: a list's selection outlives a moment with no one watching (a row rebuilt, a menu open).
extern const NotifierProvider<SelectionController> selectionStateProvider;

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
