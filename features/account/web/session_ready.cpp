#include "features/account/web/session_ready.h"

namespace quellory {

QCoro::Task<> runWhenSessionReady(SessionReadySeams seams, std::function<QCoro::Task<>()> action)
{
    const auto ready = [&seams] { return seams.isRootMounted() && seams.isSignedIn(); };
    co_await seams.waitForStoredSession();
    if (!ready())
        co_return;
    co_await seams.waitForRouter();
    if (!ready())
        co_return;
    const QString location = seams.currentLocation();
    // The start routes decide what comes first; a link must not jump past them.
    if (location == QLatin1String("/") || location == QLatin1String("/onboarding"))
        co_return;
    co_await action();
}

std::function<QCoro::Task<>(std::function<QCoro::Task<>()>)> sessionReadyRunner(SessionReadySeams seams)
{
    return [seams](std::function<QCoro::Task<>()> action) { return runWhenSessionReady(seams, std::move(action)); };
}

} // namespace quellory
