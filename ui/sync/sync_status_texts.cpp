/*
 * Builds the texts of the sync banner, sync button and conflict notice, and decides when being
 * offline counts as stale. The functions keep no state; the offline text and the button's tooltip
 * share one suffix for waiting changes.
 */
#include "ui/sync/sync_status_texts.h"

#include "core/time/date_labels.h"
#include "core/time/date_time.h"

#include <QUrl>

namespace quellory {

bool isStaleOffline(ConnectivityStatus status, std::optional<TimePoint> lastSyncedAt, TimePoint now)
{
    if (status != ConnectivityStatus::offline)
        return false;
    // The missing value is tested first, which guards the dereference. Exactly 600 s is not yet
    // stale; the banner's timer relies on this strict comparison.
    return !lastSyncedAt || now - *lastSyncedAt > staleOfflineAfter;
}

QString serverLabel(const QString &baseUrl)
{
    const QUrl url(baseUrl.trimmed(), QUrl::StrictMode);
    // Text that fails strict parsing or has no host is returned untrimmed, as it was given.
    if (!url.isValid() || url.host().isEmpty())
        return baseUrl;
    // QUrl reports -1 when the address names no port, and the scheme's usual port is not filled
    // in.
    if (url.port() < 0)
        return url.host();
    return QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
}

QString changesWaitingSuffix(int queuedCount)
{
    if (queuedCount <= 0)
        return {};
    const QString noun = queuedCount == 1 ? QStringLiteral(" change") : QStringLiteral(" changes");
    return QStringLiteral(", ") + QString::number(queuedCount) + noun + QStringLiteral(" waiting");
}

QString offlineBannerText(std::optional<TimePoint> lastSyncedAt, int queuedCount)
{
    const QString head = lastSyncedAt ? QStringLiteral("Offline, last synced ") +
                                            relativeTimeShort(DateTime::fromTimePoint(*lastSyncedAt, true))
                                      : QStringLiteral("Offline, not synced yet");
    return head + changesWaitingSuffix(queuedCount);
}

QString customServerBannerText(const QString &label)
{
    return QStringLiteral("Custom server, ") + label;
}

QString customServerBannerTooltip(const QString &label)
{
    return QStringLiteral("Warning: connected to non-default server ") + label;
}

QString offlineBannerTooltip()
{
    return QStringLiteral("Warning: offline, showing saved data");
}

QString syncButtonTooltip(int queuedCount)
{
    return QStringLiteral("Sync now") + changesWaitingSuffix(queuedCount);
}

QString syncBadgeText(int queuedCount)
{
    if (queuedCount <= 0)
        return {};
    // Keeps the badge to two characters: 9 gives "9", while 10 and 120 both give "9+".
    if (queuedCount > 9)
        return QStringLiteral("9+");
    return QString::number(queuedCount);
}

QString conflictNoticeText(const QString &kindWord, const QString &copyTitle)
{
    // The two-argument arg fills both places in one pass, so a title that itself contains "%1" is
    // kept as written. Chained calls would replace it.
    return QStringLiteral("This %1 was changed elsewhere. Your version is saved as \"%2\".")
        .arg(kindWord, copyTitle);
}

} // namespace quellory
