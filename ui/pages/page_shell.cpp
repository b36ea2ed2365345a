#include "ui/pages/page_shell.h"

namespace quellory {

PageShell::PageShell(Actions actions, QObject *parent) : QObject(parent), m_actions(std::move(actions)) {}

void PageShell::setSidebarCollapsed(bool collapsed)
{
    if (collapsed == m_sidebarCollapsed)
        return;
    m_sidebarCollapsed = collapsed;
    emit sidebarCollapsedChanged();
}

void PageShell::showQuickFind() const
{
    if (m_actions.showQuickFind)
        m_actions.showQuickFind();
}

void PageShell::openDrawer() const
{
    if (m_actions.openDrawer)
        m_actions.openDrawer();
}

} // namespace quellory
