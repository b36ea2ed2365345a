/*
 * Gives sign-out's service seams their do-nothing defaults, whose tasks finish at once, and
 * implements two working ones. PushTeardownHook runs whichever operation is held at the moment of
 * sign-out, and MirroredShellCopy forwards to the session mirror if there is one.
 */
#include "core/session/teardown/teardown_seams.h"

#include "core/session/shell_session_mirror.h"
#include "platform/log/log.h"

namespace quellory {

QCoro::Task<> SignOutPushMessaging::logoutTeardown()
{
    co_return;
}

std::shared_ptr<void> PushTeardownHook::hold(Operation operation)
{
    auto held = std::make_shared<const Operation>(std::move(operation));
    m_held = held;
    // The handle owns no object and tests as null, yet its deleter still runs when the last copy
    // goes. It refers to the hook weakly, so the hook must itself be owned by a shared_ptr or
    // letting go has no effect.
    return std::shared_ptr<void>(nullptr, [hook = weak_from_this(), held = std::weak_ptr<const Operation>(held)](void *) {
        const auto self = hook.lock();
        // If A is held and then B, letting go of A finds B in m_held and leaves it there.
        if (self && self->m_held && self->m_held == held.lock())
            self->m_held.reset();
    });
}

QCoro::Task<> PushTeardownHook::logoutTeardown()
{
    // The operation is kept while it runs, even if its registration lets go of the hook meanwhile.
    const auto held = m_held;
    // The second test covers an empty std::function, which would throw when called.
    if (!held || !*held)
        co_return;
    std::exception_ptr failure;
    try {
        co_await (*held)();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[PushMessaging] logout teardown failed: ") + exceptionMessage(failure));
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
