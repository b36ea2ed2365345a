/*
 * Collects bursts of reload requests into one delayed message per widget kind, using one timer per
 * kind in m_pending, and sends a request for all kinds without delay.
 */
#include "app/root/home_widgets.h"

#include "platform/async/detach.h"
#include "platform/channels/method_channel.h"

#include <QCborMap>

namespace quellory {

HomeWidgets::HomeWidgets(MethodChannelRegistry &registry, Scheduler &scheduler)
    : m_registry(&registry), m_scheduler(scheduler)
{
}

HomeWidgets::~HomeWidgets() = default; // pending reloads are dropped with their timers

void HomeWidgets::reload(const QString &kind)
{
    // Assigning over the old timer restarts the wait: calls at 0 s and 1.5 s give one request at
    // 3.5 s.
    m_pending[kind] = m_scheduler.singleShot(kWidgetReloadDelay, [this, kind] {
        // Released, not cancelled: the timer is running this callback.
        if (auto found = m_pending.find(kind); found != m_pending.end()) {
            found->second.release();
            m_pending.erase(found);
        }
        send(kind);
    });
}

void HomeWidgets::reloadAllNow()
{
    // Cleared first, so no kind is asked for again by an older timer after the full reload.
    m_pending.clear();
    send(std::nullopt);
}

void HomeWidgets::send(std::optional<QString> kind)
{
    detach(requestWidgetReload(m_registry, std::move(kind)), QStringLiteral("HomeWidgets.reload"));
}

QCoro::Task<> HomeWidgets::requestWidgetReload(MethodChannelRegistry *registry, std::optional<QString> kind)
{
    QCborValue arguments;
    if (kind) {
        QCborMap map;
        map.insert(QStringLiteral("kind"), *kind);
        arguments = map;
    }
    try {
        co_await registry->invokeMethod(widgetsChannelName, QStringLiteral("reloadWidgets"), arguments);
    } catch (const MethodChannelError &) {
        // The widgets reload on their own schedule.
    }
}

} // namespace quellory
