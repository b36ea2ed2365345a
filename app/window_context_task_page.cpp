// The side detail panel's header and actions, following the window's router.

#include "app/window_context.h"

#include "app/navigation/item_opener.h"
#include "app/shell/detail_panel_dock.h"
#include "app/shell/panel_layout_state.h"
#include "features/notes/notes_module.h"
#include "platform/router/router.h"

#include <QPointer>

namespace quellory {

// Builds the dock on the first call and returns the same one afterwards. The window keeps
// ownership, so callers must not delete it.
DetailPanelDock *WindowContext::detailDock()
{
    if (m_detailDock)
        return m_detailDock.get();
    const QPointer<WindowContext> self(this);
    DetailPanelDockSeams seams;
    seams.push = navigator().pusher();
    // Held weakly so the seam does not extend the panel's life; once the panel is gone there is no
    // daily note id.
    seams.dailyNoteId = [panel = std::weak_ptr<DetailPanelHost>(m_detailPanel)]() -> std::optional<QString> {
        const std::shared_ptr<DetailPanelHost> shown = panel.lock();
        return shown ? shownDailyNoteId(*shown) : std::nullopt;
    };
    m_detailDock = std::make_unique<DetailPanelDock>(m_panels.get(), m_scheduler, std::move(seams));
    // With the dock as the context object, Qt drops this connection when the dock is destroyed.
    connect(this, &WindowContext::currentPageChanged, m_detailDock.get(), [self] {
        Router *current = self ? self->router() : nullptr;
        if (self && current)
            self->m_detailDock->followLocation(current->matchedLocation());
    });
    // The signal only reports later page changes, so the location already shown is passed on by
    // hand.
    if (Router *current = router())
        m_detailDock->followLocation(current->matchedLocation());
    return m_detailDock.get();
}

} // namespace quellory
