/*
 * Decides whether an item docks in the detail panel or is pushed as a page. The openNoteFromLink()
 * and container overloads all end in the openItem() that takes a panel and a router, which checks
 * the item's path first and the panel second. openConnectedItem() and the two functions it uses
 * act on the panel directly, without asking canDockDetail().
 */
#include "app/navigation/item_opener.h"

#include "app/navigation/item_routes.h"
#include "app/router/app_router_provider.h"
#include "platform/router/route_location.h"
#include "platform/router/router.h"

namespace quellory {

const Provider<std::shared_ptr<DetailPanelHost>>
    detailPanelHostProvider(QStringLiteral("detailPanelHostProvider"),
                            [](Ref &) { return std::shared_ptr<DetailPanelHost>(); });

namespace {

const QString kTask = QStringLiteral("task");
const QString kNote = QStringLiteral("note");

// The panel takes only identifiers that are safe as they are; others open their (encoded) page.
bool fitsPanel(const DetailPanelHost *panel, const QString &identifier)
{
    return panel && panel->canDockDetail() && isSafeRouteId(identifier);
}

} // namespace

void openInDetailPanel(DetailPanelHost &panel, const QString &noteId)
{
    panel.prepareForDetail();
    panel.showNote(noteId);
}

void showInDetailPanel(DetailPanelHost &panel, const QString &taskId)
{
    panel.prepareForDetail();
    panel.showTask(taskId);
}

bool openConnectedItem(DetailPanelHost &panel, const QString &kind, const QString &identifier)
{
    // Tested before the panel is touched, so a refused identifier leaves its content and layout as
    // they were.
    if (!isSafeRouteId(identifier))
        return false;
    if (kind == kNote)
        openInDetailPanel(panel, identifier);
    else if (kind == kTask)
        showInDetailPanel(panel, identifier);
    else
        return false;
    return true;
}

OpenedIn openNoteFromLink(DetailPanelHost *panel, Router &router, const QString &noteId)
{
    return openItem(panel, router, kNote, noteId);
}

OpenedIn openItem(DetailPanelHost *panel, Router &router, const QString &kind, const QString &identifier)
{
    // The path is needed even when the panel will take the item: a task called "today", whose
    // location belongs to a fixed view, opens nothing at all instead of docking.
    const auto path = itemPagePath(kind, identifier);
    if (!path)
        return OpenedIn::nothing;
    if ((kind == kTask || kind == kNote) && fitsPanel(panel, identifier)) {
        if (kind == kTask)
            showInDetailPanel(*panel, identifier);
        else
            openInDetailPanel(*panel, identifier);
        return OpenedIn::panel;
    }
    router.push(*path);
    return OpenedIn::page;
}

OpenedIn openNoteFromLink(ProviderContainer &container, const QString &noteId)
{
    return openItem(container, kNote, noteId);
}

OpenedIn openItem(ProviderContainer &container, const QString &kind, const QString &identifier)
{
    // The local shared pointers keep panel and router alive during the call, which takes only a
    // raw pointer and a reference.
    const auto panel = container.read(detailPanelHostProvider);
    const auto router = container.read(appRouterProvider);
    return openItem(panel.get(), *router, kind, identifier);
}

} // namespace quellory
