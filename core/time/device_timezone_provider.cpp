#include "core/time/device_timezone_provider.h"

#include "core/time/timezone_service.h"

namespace quellory {

const StateProvider<QString> deviceTimezoneProvider(
    QStringLiteral("deviceTimezoneProvider"), [](Ref &) { return TimezoneService::instance().zoneName(); },
    KeepAlive::yes);

QCoro::Task<> refreshDeviceTimezone(std::function<ProviderContainer *()> container)
{
    TimezoneService &service = TimezoneService::instance();
    co_await service.refresh();
    ProviderContainer *providers = container ? container() : nullptr;
    if (!providers || providers->isDisposed())
        co_return;
    const QString zone = service.zoneName();
    if (providers->read(deviceTimezoneProvider) != zone)
        providers->notifier(deviceTimezoneProvider).set(zone);
}

} // namespace quellory
