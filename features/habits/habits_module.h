#pragma once

#include "ui/pages/feature_module.h"

#include <QDate>

#include <optional>

namespace quellory {

// The habits page ("/habits"), one habit's page ("/habits/<id>"), and the check-in of the Today
// screen's habits group with the habit editor and menus on the window's surfaces.
FeatureModule habitsModule();

// The "day" query of a habit page: a real calendar date written YYYY-MM-DD, else none.
std::optional<QDate> parseHabitDay(const std::optional<QString> &text);

} // namespace quellory
