#include "core/time/device_timezone_provider.h"

#include "core/time/timezone_service.h"

namespace quellory {

const StateProvider<QString> deviceTimezoneProvider(
    QStringLiteral("deviceTimezoneProvider"), [](Ref &) { return TimezoneService::instance().zoneName(); },
    KeepAlive::yes);

} // namespace quellory
