#pragma once

#include "core/session/local_preferences.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quellory {

// The preference that keeps this installation's identifier.
inline constexpr auto deviceIdPreferenceKey = "device_id";

// 1 to 64 of [A-Za-z0-9._-].
bool isValidDeviceId(const QString &value);

// The stored identifier, or a new random UUID stored in place of a missing or malformed one.
QCoro::Task<QString> loadOrCreateDeviceId(std::shared_ptr<LocalPreferences> preferences);

} // namespace quellory
