#include "core/time/user_time_zone.h"

#include "core/time/date_time.h"

#include <QTimeZone>

namespace quellory {

QDateTime toUserTimeZone(const QDateTime &dateTime, const UserTimeZoneSetting &setting)
{
    if (!setting.overrideEnabled) {
        return dateTime;
    }
    const QTimeZone zone(setting.zoneName.toUtf8());
    if (!zone.isValid()) {
        return dateTime;
    }
    // A wall time the zone's clocks skip still names an instant.
    return QDateTime::fromMSecsSinceEpoch(
        wallClockInstant(dateTime.date(), dateTime.time(), zone).millisecondsSinceEpoch(), QTimeZone::utc());
}

} // namespace quellory
