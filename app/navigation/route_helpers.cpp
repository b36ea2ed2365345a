#include "app/navigation/route_helpers.h"

#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/router/router.h"

#include <QPointer>

#include <memory>
#include <stdexcept>

namespace quellory {

PopOrGoResult popOrGo(Router &router, const std::optional<QString> &fallback)
{
    if (router.canPop() && router.pop())
        return PopOrGoResult::popped;
    if (!fallback)
        return PopOrGoResult::nothing;
    router.go(*fallback);
    return PopOrGoResult::wentToFallback;
}

QString currentRouteLocation(const Router &router, const QString &pageKey)
{
    // From the top: a view of a shell (its sidebar, say) belongs to the shell's topmost page.
    const auto &stack = router.stack();
    for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry) {
        if (entry->page.key == pageKey || (entry->shellPage && entry->shellPage->key == pageKey))
            return entry->state.matchedLocation;
    }
    throw std::logic_error("currentRouteLocation: the view is not inside a routed page");
}

namespace {

bool pastSplash(const Router &router)
{
    return router.matchedLocation() != u"/";
}

// The listener and the time limit of one wait; whichever fires first ends both.
struct SplashWait {
    Completer<> done;
    QMetaObject::Connection listener;
    QMetaObject::Connection routerGone;
    Timer limit;

    void finish()
    {
        QObject::disconnect(listener);
        QObject::disconnect(routerGone);
        limit.cancel();
        if (!done.future().isReady())
            done.complete();
    }
};

} // namespace

QCoro::Task<> waitUntilPastSplash(Router &router, Scheduler &scheduler)
{
    if (pastSplash(router))
        co_return;
    auto wait = std::make_shared<SplashWait>();
    const std::weak_ptr<SplashWait> weak = wait;
    QPointer<Router> guard(&router);
    wait->listener = QObject::connect(&router, &Router::locationChanged, &router, [weak, guard] {
        auto state = weak.lock();
        if (state && guard && pastSplash(*guard))
            state->finish();
    });
    // The router going away ends the wait as well: nobody will navigate any more.
    wait->routerGone = QObject::connect(&router, &QObject::destroyed, [weak] {
        if (auto state = weak.lock())
            state->finish();
    });
    wait->limit = scheduler.singleShot(kSplashWaitLimit, [weak] {
        if (auto state = weak.lock())
            state->finish();
    });
    const SharedFuture<> future = wait->done.future();
    co_await future;
    wait->finish();
}

} // namespace quellory
