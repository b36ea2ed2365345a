#pragma once

#include <QDateTime>
#include <QString>

namespace quellory {

// The user's time-zone choice, as the time-zone service holds it.
struct UserTimeZoneSetting {
    bool overrideEnabled = false;
    QString zoneName = QStringLiteral("America/New_York"); // IANA name

    bool operator==(const UserTimeZoneSetting &other) const = default;
};

// A picked or parsed date-time as an instant: with the override on, its wall time is read in the chosen zone
// and returned in UTC; with it off, or when the zone cannot be loaded, the same instant.
// Date-only values (a repeat's end, a deadline day) stay QDates and never come through here.
QDateTime toUserTimeZone(const QDateTime &dateTime, const UserTimeZoneSetting &setting);

} // namespace quellory
