/*
 * Runs the actions menu of a saved filter, from the choice through the confirmation to the delete.
 * The UI is reached through FilterMenuSeams, which windowFilterMenuSeams fills for a real window.
 * runMenu waits for a key and either opens the editor or goes on to runConfirmDelete, which
 * confirmDeleteFilter also enters directly. After the menu and after the confirmation, `mounted`
 * is asked before the flow goes on, because the view may have closed during the wait.
 */
#include "features/filters/filter_menu.h"

#include "features/filters/filter_mutations.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

const QString kEditKey = QStringLiteral("edit");
const QString kDeleteKey = QStringLiteral("delete");

bool stillMounted(const FilterMenuSeams &seams)
{
    return !seams.mounted || seams.mounted();
}

// Answers false when there is nothing to ask with, the user declines, the view is gone or the
// delete throws. A failure ends here as a toast and is not passed on to the caller.
QCoro::Task<bool> runConfirmDelete(ProviderContainer *container, FilterMenuSeams seams, PinnedFilter filter,
                                   std::function<void()> afterDelete)
{
    if (!seams.confirm)
        co_return false;
    QCoro::Task<bool> asking = seams.confirm(QStringLiteral("Delete"), deleteFilterMessage(filter.name),
                                             QStringLiteral("Delete filter"), true);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !stillMounted(seams))
        co_return false;
    // Held before anything changes: leaving the page may take the caller's view away.
    FilterMutations &mutations = container->notifier(filterMutationsProvider);
    ToastController &toasts = container->notifier(toastControllerProvider);
    // Runs before the outcome is known, so the caller has already left the page even if the delete
    // is then refused.
    if (afterDelete)
        afterDelete();
    std::exception_ptr failure;
    try {
        co_await mutations.deleteFilter(filter.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        showFailureToast(toasts, failure);
        co_return false;
    }
    co_return true;
}

// An edit answers false like a dismissed menu, because the result tells only whether a delete went
// through.
QCoro::Task<bool> runMenu(ProviderContainer *container, FilterMenuSeams seams, PinnedFilter filter,
                          std::optional<AnchorRect> anchor, std::function<void()> afterDelete)
{
    if (!seams.showChoiceMenu)
        co_return false;
    QCoro::Task<std::optional<QString>> choosing = seams.showChoiceMenu(anchor, filterMenuItems(filter));
    const std::optional<QString> key = co_await std::move(choosing);
    if (!key || !stillMounted(seams))
        co_return false;
    if (*key == kEditKey) {
        if (seams.editFilter)
            co_await seams.editFilter(filter);
        co_return false;
    }
    // The default flag is checked here as well as when the rows are built, so a "delete" key alone
    // cannot start the delete of a default filter.
    if (*key == kDeleteKey && !filter.isDefault) {
        const bool deleted = co_await runConfirmDelete(container, seams, filter, afterDelete);
        co_return deleted;
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> choiceOn(QPointer<Surfaces> surfaces, std::optional<AnchorRect> anchor,
                                             QList<ChoiceMenuItem> items)
{
    // A window that has gone gives the same answer as a dismissed menu, so runMenu needs no
    // separate case for it.
    if (!surfaces)
        co_return std::nullopt;
    const std::optional<QString> chosen = co_await surfaces->showChoiceMenu(anchor, std::move(items));
    co_return chosen;
}

} // namespace

QList<FilterMenuEntry> filterMenuEntries(const PinnedFilter &filter)
{
    QList<FilterMenuEntry> entries{{kEditKey, materialIconText(0xF030F), QStringLiteral("Edit filter"), false}};
    if (!filter.isDefault)
        entries.push_back({kDeleteKey, materialIconText(0xE1BB), QStringLiteral("Delete filter"), true});
    return entries;
}

QList<ChoiceMenuItem> filterMenuItems(const PinnedFilter &filter)
{
    QList<ChoiceMenuItem> items;
    // The two types order their fields differently: an entry has icon before label, a menu item
    // label before icon. Both are QString, so a swap would still compile.
    for (const FilterMenuEntry &entry : filterMenuEntries(filter))
        items.push_back({entry.key, entry.label, entry.icon, entry.destructive, std::nullopt});
    return items;
}

QString deleteFilterMessage(const QString &name)
{
    return QStringLiteral("Are you sure you want to delete \"") + name + QStringLiteral("\"?");
}

FilterMenuSeams windowFilterMenuSeams(QPointer<Surfaces> surfaces, FilterMenuSeams::EditFilter editFilter,
                                      std::function<bool()> mounted)
{
    FilterMenuSeams seams;
    // The lambda is not a coroutine itself; it passes copies to choiceOn, whose frame keeps them
    // while the menu is open. Captures of a lambda coroutine would live in the lambda object and
    // could be gone on resuming.
    seams.showChoiceMenu = [surfaces](std::optional<AnchorRect> anchor, QList<ChoiceMenuItem> items) {
        return choiceOn(surfaces, anchor, std::move(items));
    };
    // The first three arguments are all strings, in the order button label, message, title; the
    // compiler will not notice if they are mixed up.
    seams.confirm = [surfaces](QString confirmLabel, QString message, QString title, bool destructive) {
        return showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message),
                                 std::move(title), destructive);
    };
    seams.editFilter = std::move(editFilter);
    seams.mounted = std::move(mounted);
    return seams;
}

QCoro::Task<bool> showFilterActionsMenu(ProviderContainer &container, FilterMenuSeams seams,
                                        PinnedFilter filter, std::optional<AnchorRect> anchor,
                                        std::function<void()> afterDelete)
{
    // The container is passed on by address and not owned, so the caller must see that it stays
    // alive while the task uses it.
    return runMenu(&container, std::move(seams), std::move(filter), anchor, std::move(afterDelete));
}

QCoro::Task<bool> confirmDeleteFilter(ProviderContainer &container, FilterMenuSeams seams,
                                      PinnedFilter filter, std::function<void()> afterDelete)
{
    return runConfirmDelete(&container, std::move(seams), std::move(filter), std::move(afterDelete));
}

} // namespace quellory
