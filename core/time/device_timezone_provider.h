#pragma once

#include "platform/providers/providers.h"

#include <QString>

namespace quellory {

// The user's zone name as screens watch it. Its first value is TimezoneService's zone name when it
// is first read; the time-zone sync sets it after a refresh changed the service's zone.
extern const StateProvider<QString> deviceTimezoneProvider;

} // namespace quellory
