/*
 * Keeps the date and clock reading but takes them as local to the override zone, so 09:00 at UTC+2
 * becomes 07:00 UTC; with the override off or the zone invalid, the input returns unchanged.
 */
#include "features/tasks/parsing/user_time_zone.h"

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
    return QDateTime(dateTime.date(), dateTime.time(), zone).toUTC();
}

} // namespace quellory
