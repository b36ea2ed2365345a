#pragma once

// The actions menu of a saved filter: edit it, or delete it after a confirmation. The delete is
// optimistic (FilterMutations.deleteFilter); the caller's after-delete action runs first, so a page
// that shows the filter is left before the filter disappears.

#include "core/model/organisation.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace quellory {

class ProviderContainer;

struct FilterMenuEntry {
    QString key;
    QString icon;
    QString label;
    bool destructive = false;

    friend bool operator==(const FilterMenuEntry &, const FilterMenuEntry &) = default;
};

// "edit" always; "delete" only for a filter that is not one of the defaults.
QList<FilterMenuEntry> filterMenuEntries(const PinnedFilter &filter);
QList<ChoiceMenuItem> filterMenuItems(const PinnedFilter &filter);

// "Are you sure you want to delete \"<name>\"?"
QString deleteFilterMessage(const QString &name);

// What lives in the window. Unset `mounted` counts as mounted; unset `editFilter` makes "edit" do
// nothing.
struct FilterMenuSeams {
    using ChoiceMenu = std::function<QCoro::Task<std::optional<QString>>(std::optional<AnchorRect> anchor,
                                                                         QList<ChoiceMenuItem> items)>;
    using Confirm = std::function<QCoro::Task<bool>(QString confirmLabel, QString message, QString title,
                                                    bool destructive)>;
    using EditFilter = std::function<QCoro::Task<>(PinnedFilter filter)>;

    ChoiceMenu showChoiceMenu;
    Confirm confirm;
    // Opens the saved-filter editor titled "Edit filter" for the filter (openFilterEditor); its
    // result is not used.
    EditFilter editFilter;
    // Whether the view that opened the menu is still there.
    std::function<bool()> mounted;
};

// The choice menu and confirmation of a window's surfaces, with the given editor opener.
FilterMenuSeams windowFilterMenuSeams(QPointer<Surfaces> surfaces, FilterMenuSeams::EditFilter editFilter,
                                      std::function<bool()> mounted = {});

// Shows the menu at the anchor and runs the chosen action. True only when the filter was deleted
// (sent, or kept in the outbox); dismissing the menu or the confirmation changes nothing.
QCoro::Task<bool> showFilterActionsMenu(ProviderContainer &container, FilterMenuSeams seams,
                                        PinnedFilter filter, std::optional<AnchorRect> anchor,
                                        std::function<void()> afterDelete);

// Asks "Delete filter"; on a confirmation runs `afterDelete`, then the delete. A refused delete is
// shown as a failure toast (the filter comes back at the end of the list).
QCoro::Task<bool> confirmDeleteFilter(ProviderContainer &container, FilterMenuSeams seams,
                                      PinnedFilter filter, std::function<void()> afterDelete);

} // namespace quellory
