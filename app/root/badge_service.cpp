#include "app/root/badge_service.h"

#include "platform/async/detach.h"
#include "platform/channels/method_channel.h"
#include "platform/log/log.h"

#include <exception>

namespace quellory {

namespace {

QCoro::Task<> sendBadge(const MethodChannelRegistry *registry, int count)
{
    try {
        co_await registry->invokeMethod(badgeChannelName, QStringLiteral("setBadge"), QCborValue(count));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[Badge] setBadge failed: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

void BadgeService::setBadge(int count) const
{
    detach(sendBadge(m_registry, count), QStringLiteral("Badge"));
}

} // namespace quellory
