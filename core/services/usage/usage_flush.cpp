#include "core/services/usage/usage_flush.h"

#include "core/services/usage/analytics_logger.h"
#include "core/services/usage/interactions_logger.h"

#include <QCoro/QCoroTask>

namespace quellory {

namespace {

QCoro::Task<> awaitBoth(SharedFuture<> first, SharedFuture<> second)
{
    co_await first;
    co_await second;
}

} // namespace

SharedFuture<> endSessionAndFlushAll(AnalyticsLogger *analytics, InteractionsLogger *interactions)
{
    SharedFuture<> events = analytics ? analytics->endSessionAndFlush() : SharedFuture<>::ready();
    SharedFuture<> clicks = interactions ? interactions->flush() : SharedFuture<>::ready();
    if (events.isReady() && clicks.isReady())
        return SharedFuture<>::ready();
    return SharedFuture<>(awaitBoth(std::move(events), std::move(clicks)));
}

} // namespace quellory
