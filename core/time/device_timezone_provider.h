#pragma once

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace quellory {

// The user's zone name as screens watch it. Its first value is TimezoneService's zone name when it
// is first read; the time-zone sync sets it after a refresh changed the service's zone.
extern const StateProvider<QString> deviceTimezoneProvider;

// Detects the device's zone again (TimezoneService::refresh on the shared instance), then, when the
// service's name differs from the provider's value, makes it the value in the container `container`
// answers once the detection is done (none: the window is gone, nothing is published).
QCoro::Task<> refreshDeviceTimezone(std::function<ProviderContainer *()> container);

} // namespace quellory
