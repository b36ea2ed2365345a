#include "core/session/teardown/teardown_seams.h"

#include "core/session/shell_session_mirror.h"

namespace quellory {

QCoro::Task<> SignOutPushMessaging::logoutTeardown()
{
    co_return;
}

QCoro::Task<> SignOutShellCopy::clearTokens()
{
    co_return;
}

MirroredShellCopy::MirroredShellCopy(std::shared_ptr<ShellSessionMirror> mirror) : m_mirror(std::move(mirror))
{
}

QCoro::Task<> MirroredShellCopy::clearTokens()
{
    // Keeps the mirror alive while its call runs, even if the window lets go of it.
    auto mirror = m_mirror;
    if (mirror)
        co_await mirror->clearTokens();
}

QCoro::Task<> SignOutWidgets::reloadAllWidgetsNow()
{
    co_return;
}

QCoro::Task<> SignOutNotifications::clearForSignOut()
{
    co_return;
}

QCoro::Task<> SignOutPopOuts::closeAll()
{
    co_return;
}

QCoro::Task<> SignOutBadge::setBadge(int)
{
    co_return;
}

QCoro::Task<> SignOutEntityStore::signOutClear()
{
    co_return;
}

void SignOutEntityStore::clearScope() {}

QCoro::Task<> SignOutRecentSearches::clearForUser(QString)
{
    co_return;
}

QCoro::Task<> SignOutOverdueAlerts::forgetUser(QString)
{
    co_return;
}

} // namespace quellory
