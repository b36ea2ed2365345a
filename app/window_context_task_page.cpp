// The side detail panel's header and actions, following the window's router.

#include "app/host/window_shell.h"
#include "app/window_context.h"
#include "app/window_context_p.h"

#include "app/navigation/item_opener.h"
#include "app/shell/detail_panel_dock.h"
#include "app/shell/panel_layout_state.h"
#include "features/notes/notes_module.h"
#include "platform/router/router.h"

#include <QPointer>

namespace quellory {

QObject *WindowContext::createDetailPanelDock(QObject *owner)
{
    const QPointer<WindowContext> self(this);
    DetailPanelDockSeams seams;
    seams.push = navigator().pusher();
    seams.dailyNoteId = [panel = std::weak_ptr<DetailPanelHost>(
                             d->m_windowShell->detailPanel())]() -> std::optional<QString> {
        const std::shared_ptr<DetailPanelHost> shown = panel.lock();
        return shown ? shownDailyNoteId(*shown) : std::nullopt;
    };
    auto *dock = new DetailPanelDock(d->m_windowShell->panels(), d->m_scheduler, std::move(seams), owner);
    const QPointer<DetailPanelDock> live(dock);
    connect(this, &WindowContext::currentPageChanged, dock, [self, live] {
        Router *current = self ? self->router() : nullptr;
        if (live && current)
            live->followLocation(current->matchedLocation());
    });
    if (Router *current = router())
        dock->followLocation(current->matchedLocation());
    return dock;
}

} // namespace quellory
