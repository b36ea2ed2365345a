#include "app/shell/shell_frame_model.h"

#include "app/shell/panel_layout_state.h"

namespace quellory {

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

void ShellFrameModel::recompute()
{
    const bool collapsed = m_panels && m_panels->sidebarCollapsed();
    const double dockedAi = m_panels && m_panels->aiDocked() ? m_panels->aiWidth() : 0;
    const ShellFrame next = computeShellFrame({.windowWidth = m_windowWidth,
                                               .sidebarCollapsed = collapsed,
                                               .focusMode = m_focusMode,
                                               .dockedAiWidth = dockedAi});
    if (next == m_frame)
        return;
    m_frame = next;
    emit frameChanged();
}

} // namespace quellory
