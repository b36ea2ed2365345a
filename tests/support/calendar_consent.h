#pragma once

// The calendar's test controls of the stand-in service, and Google's consent page as the stand-in service serves it, followed as a browser would: the
// address the service gave for connecting a calendar, answered with the redirect to the
// application's callback link.

#include "tools/stand-in-service/service_router.h"
#include "tools/stand-in-service/stand_in_service.h"

#include "core/time/date_time.h"

#include <QDate>
#include <QUrl>
#include <QUrlQuery>

namespace quellory::testing {

// The "quellory://calendar/google/callback?code&state" link the consent page redirects to; an
// empty URL when the page answered otherwise.
inline QUrl followCalendarConsent(StandInService &service, const QUrl &consent)
{
    ServiceRequest request;
    request.method = QStringLiteral("GET");
    request.path = consent.path();
    request.query = QUrlQuery(consent);
    const ServiceResponse response = service.handle(request);
    if (response.status != 302)
        return {};
    for (const auto &[name, value] : response.headers) {
        if (name.compare("Location", Qt::CaseInsensitive) == 0)
            return QUrl(QString::fromUtf8(value));
    }
    return {};
}

// POSTs a calendar test control ("/test-control/calendar/<name>") with the run's secret.
inline int calendarControl(StandInService &service, const char *name, const nlohmann::ordered_json &body)
{
    ServiceRequest request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("/test-control/calendar/") + QString::fromLatin1(name);
    request.headers.append(qMakePair(QByteArray(StandInService::kControlSecretHeader), service.controlSecret()));
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    request.body = QByteArray::fromStdString(body.dump());
    return service.handle(request).status;
}

// Today's local wall-clock time as a UTC ISO 8601 text, as the service relays event times.
inline std::string localIsoToday(int hour, int minute = 0)
{
    const QDate today = QDate::currentDate();
    return DateTime::local(today.year(), today.month(), today.day(), hour, minute).toUtc().toIso8601String().toStdString();
}

// An event of today from `hour` to `endHour`:`endMinute` with its Google link.
inline nlohmann::ordered_json todayCalendarEvent(const char *id, const char *summary, int hour, int endHour,
                                                 int endMinute = 0)
{
    return {{"id", id},
            {"summary", summary},
            {"htmlLink", "https://calendar.example/" + std::string(id)},
            {"start", {{"dateTime", localIsoToday(hour)}}},
            {"end", {{"dateTime", localIsoToday(endHour, endMinute)}}}};
}

} // namespace quellory::testing
