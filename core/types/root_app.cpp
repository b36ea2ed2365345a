/*
 * Brings the window forward, then refreshes the badge in a coroutine that tests a liveness token
 * before using members after an await.
 */
#include "core/types/root_app.h"

namespace quellory {

QCoro::Task<> RootApp::showAppFromTray()
{
    if (m_window.isMinimized())
        m_window.restore();
    m_window.showActive();
    m_window.focus();
    co_await refreshDockBadge();
}

QCoro::Task<> RootApp::refreshDockBadge()
{
    if (!m_badge.isSignedIn())
        co_return;
    // Kept in the coroutine frame, so it can be tested without reading a member.
    const auto alive = m_alive.token();
    const int count = co_await m_badge.readBadgeCount();
    if (!alive)
        co_return;
    co_await m_badge.setDockBadge(count);
    if (!alive)
        co_return;
    // An empty optional differs from every int, so the first count, even 0, renews the tooltip.
    const bool changed = m_lastBadgeCount != count;
    m_lastBadgeCount = count;
    if (changed)
        co_await m_badge.renewTrayTooltip(count);
}

} // namespace quellory
