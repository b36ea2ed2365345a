// The task page of the window ("/tasks/<id>") and a task in the side detail panel, which use the
// same model: the panel keeps its moves (parent, copy, close) inside the panel.

#include "app/window_context.h"

#include "app/navigation/item_routes.h"
#include "app/shell/detail_panel_dock.h"
#include "app/shell/panel_layout_state.h"
#include "features/tasks/detail/page/task_detail_page_model.h"
#include "platform/router/route_location.h"
#include "platform/router/router.h"
#include "ui/theme/theme.h"

#include <QPointer>

namespace quellory {

QObject *WindowContext::createPanelTaskModel(QObject *owner, const QString &taskId)
{
    const QPointer<PanelLayoutState> panels = m_panels.get();
    TaskDetailPageSeams seams;
    // "Close" on a gone task, and a finished delete, empty the panel back to the daily note.
    seams.back = [panels] {
        if (panels)
            panels->resetPanelToDailyNote();
    };
    // The parent link shows the parent task or note in the panel.
    seams.push = [panels](const QString &kind, const QString &id) {
        if (!panels || !isSafeRouteId(id))
            return;
        if (kind == u"note")
            panels->showNoteInPanel(id);
        else
            panels->showTaskInPanel(id);
    };
    seams.replace = [panels](const QString &copyId) {
        if (panels && isSafeRouteId(copyId))
            panels->showTaskInPanel(copyId);
    };
    seams.palette = paletteSourceOf(m_theme.get());
    seams.logSource = QStringLiteral("DetailPanelTask");
    return new TaskDetailPageModel(*m_providers, taskId, std::move(seams), owner);
}

QObject *WindowContext::createDetailPanelDock(QObject *owner)
{
    const QPointer<WindowContext> self(this);
    DetailPanelDockSeams seams;
    seams.push = navigator().pusher();
    seams.dailyNoteId = [self] { return self ? self->shownDailyNoteId() : std::nullopt; };
    auto *dock = new DetailPanelDock(m_panels.get(), m_scheduler, std::move(seams), owner);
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
