#pragma once

#include "ui/pages/feature_module.h"

namespace quellory {

// The calendar screen ("/calendar"), the day screens' "open this day in the calendar", and the page
// of one date ("/dates/<date>").
FeatureModule calendarModule();

} // namespace quellory
