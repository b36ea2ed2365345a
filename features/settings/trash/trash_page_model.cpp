/*
 * Turns the state of the trash provider into the error, loading or list view of the page. The
 * constructor subscribes first and then draws, and a later change of the provider rebuilds the
 * whole set of rows. Row actions and the confirmed emptying go to the notifier, whose changed list
 * comes back through the same subscription, so nothing here edits rows directly.
 */
#include "features/settings/trash/trash_page_model.h"

#include "core/time/calendar_dates.h"
#include "core/types/entity_kind.h"
#include "features/settings/trash/trash_notifier.h"
#include "platform/async/detach.h"
#include "ui/theme/material_icons.h"

#include <QPointer>

namespace quellory {

namespace {

// The delete icon above "Nothing in the trash", and the restore icon of the rows.
constexpr char16_t kEmptyIcon = 0xE1BB;
constexpr char16_t kRestoreIcon = 0xF318;

QString glyph(char32_t codePoint)
{
    return materialIconText(int(codePoint));
}

QCoro::Task<> restoreItem(ProviderContainer *container, TrashItem item)
{
    co_await container->notifier(trashProvider).restore(std::move(item));
}

QCoro::Task<> deleteItem(ProviderContainer *container, TrashItem item)
{
    co_await container->notifier(trashProvider).deleteForever(std::move(item));
}

ArchivedRowEntry trashRow(ProviderContainer *container, const TrashItem &item, const DateTime &today)
{
    ArchivedRowEntry row;
    row.texts.title = trashItemTitle(item);
    row.texts.subtitle = trashItemSubtitle(item);
    row.texts.restoreIcon = glyph(kRestoreIcon);
    row.texts.restoreLabel = QStringLiteral("Restore");
    row.texts.deleteConfirmTitle = QStringLiteral("Delete now?");
    // With a remaining time of "5 days" the message reads "It leaves the trash for good instead of
    // in 5 days."
    row.texts.deleteConfirmMessage = QStringLiteral("It leaves the trash for good instead of in ") +
                                     trashRemainingText(item, today) + QStringLiteral(".");
    row.icon = glyph(entityKindIcon(item.kind).codePoint);
    // Both actions hold their own copy of the item and hand it on as a coroutine parameter, so a
    // running one does not depend on this row, which a rebuild may replace meanwhile. The
    // container is a bare pointer and must outlive them.
    row.restore = [container, item] { return restoreItem(container, item); };
    row.remove = [container, item] { return deleteItem(container, item); };
    return row;
}

} // namespace

TrashPageModel::TrashPageModel(ProviderContainer &container, ArchivedPageSeams seams, QObject *parent)
    : ArchivedPageModel(container, std::move(seams), parent)
{
    setTexts(QStringLiteral("Trash"), QStringLiteral("Nothing in the trash"), glyph(kEmptyIcon));
    m_watch = std::make_shared<ProviderSubscription<TrashNotifier::State>>(
        container.listen(trashProvider, [this](const auto &, const auto &) { rebuild(); }));
    rebuild();
}

TrashPageModel::~TrashPageModel()
{
    // Ends the subscription while this object is still whole, because the callback calls rebuild()
    // on it.
    m_watch.reset();
}

void TrashPageModel::rebuild()
{
    const TrashNotifier::State state = container().read(trashProvider);
    // An error is shown only when no load is running. A state that is loading again but still
    // carries the old error falls through to the loading view.
    if (state.hasError() && !state.isLoading()) {
        ProviderContainer *providers = &container();
        setHeaderAction({}, {});
        showError(state.error(), [providers] { providers->invalidate(trashProvider); });
        return;
    }
    if (state.isLoading() || !state.hasValue()) {
        setHeaderAction({}, {});
        showLoading();
        return;
    }
    const TrashList &items = state.value();
    const DateTime today = todayLocalDate();
    std::vector<ArchivedRowEntry> rows;
    rows.reserve(items.size());
    for (const TrashItem &item : items)
        rows.push_back(trashRow(&container(), item, today));
    if (items.empty())
        setHeaderAction({}, {});
    else
        setHeaderAction(QStringLiteral("Empty trash"),
                        [this] { detach(confirmEmptyTrash(), QStringLiteral("TrashPage")); });
    showRows(std::move(rows));
}

QCoro::Task<> TrashPageModel::confirmEmptyTrash()
{
    const QPointer<TrashPageModel> self(this);
    const int listed = int(rowControllers().size());
    const auto confirm = seams().confirm;
    bool confirmed = false;
    // Without a confirm seam the answer stays false and nothing is emptied.
    if (confirm)
        confirmed = co_await confirm(QStringLiteral("Empty trash"), emptyTrashConfirmMessage(listed),
                                     QStringLiteral("Empty the trash?"));
    if (!confirmed || !self)
        co_return;
    // Fetched before the next wait, since the page may be destroyed during the request; after it,
    // only the guarded pointer decides whether a toast is shown.
    const ViewContext context = viewContext();
    ProviderContainer *providers = &container();
    std::exception_ptr failure;
    try {
        co_await providers->notifier(trashProvider).emptyTrash();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self)
        showErrorToastFor(context, failure);
}

} // namespace quellory
