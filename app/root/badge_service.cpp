/*
 * Sends badge counts to the shell while skipping repeats, by comparing each clamped count with the
 * last one accepted and the one under way, both kept in a state that outlives the service if a
 * call is still running.
 */
#include "app/root/badge_service.h"

#include "platform/async/detach.h"
#include "platform/channels/method_channel.h"
#include "platform/log/log.h"

#include <QCborMap>

#include <algorithm>
#include <exception>

namespace quellory {

namespace {

QCoro::Task<> alreadyShown()
{
    co_return;
}

} // namespace

QCoro::Task<> BadgeService::send(MethodChannelRegistry *registry, std::shared_ptr<State> state, int count)
{
    // Set before the await, so a second request for the same count is recognised while the first
    // still runs.
    state->pending = count;
    try {
        QCborMap arguments;
        arguments.insert(QStringLiteral("count"), count);
        co_await registry->invokeMethod(badgeChannelName, QStringLiteral("setBadge"), QCborValue(arguments));
        state->lastSent = count;
    } catch (...) {
        logLine(QStringLiteral("[BadgeService] setBadge(%1) failed: ").arg(count) +
                exceptionMessage(std::current_exception()));
    }
    // A later, different count may be under way by now: that one is still pending.
    if (state->pending == count)
        state->pending = -1;
}

BadgeService::BadgeService(MethodChannelRegistry &registry) : m_registry(&registry) {}

QCoro::Task<> BadgeService::setBadge(int count)
{
    // 12000 becomes 9999 and -3 becomes 0. The initial -1 lies outside this range, so even a first
    // count of 0 is sent.
    const int clamped = std::clamp(count, 0, maxCount);
    if (clamped == m_state->lastSent || clamped == m_state->pending)
        return alreadyShown();
    return send(m_registry, m_state, clamped);
}

void BadgeService::postBadge(int count)
{
    detach(setBadge(count), QStringLiteral("BadgeService"));
}

} // namespace quellory
