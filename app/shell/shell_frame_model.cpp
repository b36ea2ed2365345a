/*
 * Caches one ShellFrame and recomputes it when the window width, the focus mode or the panel
 * layout state changes. Location, covering pages and the scratch pad request are kept beside the
 * frame, so their setters emit signals themselves. Title strip gestures are checked against the
 * cached frame before they reach the window controls.
 */
#include "app/shell/shell_frame_model.h"

#include "app/shell/panel_layout_state.h"
#include "ui/theme/layout_tokens.h"

namespace quellory {

// The panel state must not be null here, since its width is read at once; later uses test the
// guarded pointer, which clears itself if the panel state is destroyed.
ShellFrameModel::ShellFrameModel(PanelLayoutState *panels, QObject *parent)
    : QObject(parent), m_panels(panels), m_windowWidth(panels->windowWidth())
{
    connect(panels, &PanelLayoutState::layoutChanged, this, &ShellFrameModel::recompute);
    recompute();
}

void ShellFrameModel::setWindowWidth(double width)
{
    if (width == m_windowWidth)
        return;
    // Stored before the panel state is told: if that call emits layoutChanged, recompute() runs
    // inside it and must already see the new width.
    m_windowWidth = width;
    if (m_panels)
        m_panels->setWindowWidth(width);
    recompute();
}

void ShellFrameModel::setFocusMode(bool on)
{
    if (on == m_focusMode)
        return;
    m_focusMode = on;
    recompute();
}

void ShellFrameModel::setCoveringPages(int count)
{
    if (count == m_coveringPages)
        return;
    m_coveringPages = count;
    emit frameChanged();
}

void ShellFrameModel::setLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    emit frameChanged();
}

void ShellFrameModel::setScratchPadRequested(bool requested)
{
    if (requested == m_scratchPadRequested)
        return;
    m_scratchPadRequested = requested;
    emit scratchPadRequestedChanged(requested);
    // The floating and placeholder properties depend on the request but notify through
    // frameChanged, so both signals are needed.
    emit frameChanged();
}

bool ShellFrameModel::scratchPadFloating() const
{
    return placeScratchPad(m_frame.kind, m_scratchPadRequested, m_location).showFloating;
}

bool ShellFrameModel::scratchPadPlaceholder() const
{
    return placeScratchPad(m_frame.kind, m_scratchPadRequested, m_location).clearRequest;
}

void ShellFrameModel::scratchPadPlaceholderShown()
{
    // Taken before the request is cleared, because afterwards the same call would return an empty
    // placement and the scratch page would not open.
    const ScratchPadPlacement placement = placeScratchPad(m_frame.kind, m_scratchPadRequested, m_location);
    if (!placement.clearRequest)
        return;
    setScratchPadRequested(false);
    if (placement.openScratchPage)
        emit openLocationRequested(QString::fromLatin1(kScratchPadRoute));
}

void ShellFrameModel::attachWindow(QWindow *window)
{
    m_window = window;
}

WindowControls ShellFrameModel::windowControls() const
{
    // Injected controls win outright, even if their functions are empty; the window is not
    // consulted as a fallback.
    return m_injectedControls ? *m_injectedControls : windowControlsFor(m_window);
}

bool ShellFrameModel::isWindowDragAt(double x) const
{
    return titleStripRegionAt(m_frame, x) == TitleStripRegion::windowDrag;
}

bool ShellFrameModel::beginWindowDrag(double x)
{
    // False means either that the point is no drag area or that the controls cannot start a move.
    return isWindowDragAt(x) && beginPlainBarDrag();
}

bool ShellFrameModel::toggleWindowMaximized(double x)
{
    return isWindowDragAt(x) && togglePlainBarMaximized();
}

bool ShellFrameModel::beginPlainBarDrag()
{
    const WindowControls controls = windowControls();
    if (!controls.startMove)
        return false;
    controls.startMove();
    return true;
}

bool ShellFrameModel::togglePlainBarMaximized()
{
    const WindowControls controls = windowControls();
    if (!controls.toggleMaximized)
        return false;
    controls.toggleMaximized();
    return true;
}

QString ShellFrameModel::expandTooltip()
{
    return QStringLiteral("Expand sidebar (%1)").arg(shortcutLabel(QStringLiteral("B")));
}

void ShellFrameModel::toggleSidebar()
{
    if (m_frame.offersSidebarToggle && m_panels)
        m_panels->toggleSidebarCollapsed();
}

void ShellFrameModel::openDrawer()
{
    if (m_frame.kind == ShellKind::compact)
        emit drawerOpenRequested();
}

// Without a panel state the sidebar counts as expanded and the assistant as closed, with no docked
// width.
void ShellFrameModel::recompute()
{
    const bool collapsed = m_panels && m_panels->sidebarCollapsed();
    const double dockedAi = m_panels ? m_panels->aiSlotWidth() : 0;
    const bool aiOpenUndocked = m_panels && m_panels->aiOpen() && !m_panels->aiDocked();
    const ShellFrame next = computeShellFrame({.windowWidth = m_windowWidth,
                                               .sidebarCollapsed = collapsed,
                                               .focusMode = m_focusMode,
                                               .dockedAiWidth = dockedAi,
                                               .aiOpenUndocked = aiOpenUndocked});
    if (next == m_frame)
        return;
    m_frame = next;
    emit frameChanged();
}

} // namespace quellory
