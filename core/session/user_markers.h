#pragma once

#include "core/session/local_preferences.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

// The "install_marker_v1" flag: set once this installation has started.
class InstallHistory {
public:
    static constexpr auto markerKey = "install_marker_v1";

    // Writes the marker when it is not there yet. Never throws (a failure is logged).
    static QCoro::Task<> markInstall(std::shared_ptr<LocalPreferences> preferences);
};

// Keeps "last_active_user_id_v1" equal to the user whose entity cache is open; installed as the
// cache's scope-change hook.
class CacheBootScope {
public:
    static constexpr auto lastActiveUserKey = "last_active_user_id_v1";

    // `userId` none: no user's cache is open. Never throws (a failure is logged).
    static QCoro::Task<> mirrorScope(std::shared_ptr<LocalPreferences> preferences, std::optional<QString> userId);
};

// Whether `key` belongs to an older version and is deleted at start.
bool isRetiredPreferenceKey(const QString &key);

// Deletes every retired key and logs how many. Never throws (a failure is logged).
QCoro::Task<> sweepRetiredPreferences(std::shared_ptr<LocalPreferences> preferences);

} // namespace quellory
