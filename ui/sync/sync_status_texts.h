#pragma once

#include "core/types/enums.h"
#include "core/types/server_address.h"
#include "platform/async/clock.h"

#include <QString>

#include <chrono>
#include <optional>

// The words and rules of the sync banner, the sync button and the conflict notice.
namespace quellory {

// Offline counts as stale once the last sync is more than this long ago (or never happened).
inline constexpr Duration staleOfflineAfter = std::chrono::seconds(600);

// Material Icons code points.
inline constexpr char16_t customServerIconCodePoint = 0xEFD4;
inline constexpr char16_t offlineIconCodePoint = 0xEF61;
inline constexpr char16_t syncIconCodePoint = 0xE62F;

bool isStaleOffline(ConnectivityStatus status, std::optional<TimePoint> lastSyncedAt, TimePoint now);

// The host (with its port when one is given) of a base URL that parses with a host, else the text.
QString serverLabel(const QString &baseUrl);

// ", 3 changes waiting", ", 1 change waiting", or nothing at 0.
QString changesWaitingSuffix(int queuedCount);
// "Offline, not synced yet" or "Offline, last synced 12m ago", then the waiting changes.
QString offlineBannerText(std::optional<TimePoint> lastSyncedAt, int queuedCount);
QString customServerBannerText(const QString &label);
QString customServerBannerTooltip(const QString &label);
QString offlineBannerTooltip();

// "Sync now", or "Sync now, 2 changes waiting".
QString syncButtonTooltip(int queuedCount);
// Empty at 0 (the badge hides), the number up to 9, "9+" above.
QString syncBadgeText(int queuedCount);

// "This task was changed elsewhere. Your version is saved as "Plan (conflict)"."
QString conflictNoticeText(const QString &kindWord, const QString &copyTitle);

} // namespace quellory
