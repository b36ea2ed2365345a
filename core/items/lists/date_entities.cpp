/*
 * Asks the service for the items of one day, together with the user's offset from UTC on that day.
 * The fetch refuses unusable path segments, works out the offset, sends the request and decodes
 * the JSON object it gets back. The provider builds the repository on the API client it watches.
 */
#include "core/items/lists/date_entities.h"

#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/time/app_clock.h"
#include "core/time/timezone_service.h"
#include "platform/http/http_client.h"
#include "platform/http/request_options.h"

#include <QRegularExpression>

#include <stdexcept>

namespace quellory {

namespace {

int deviceOffsetMinutes()
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(AppClock::now().millisecondsSinceEpoch(), deviceTimeZone());
    return now.offsetFromUtc() / 60;
}

QDate routeDate(const QString &text)
{
    // The anchors hold the whole text to the form, where "$" would let a trailing newline through.
    // "2024-02-30" fits the form, yet fromString still gives an invalid date.
    static const QRegularExpression form(QStringLiteral("\\A[0-9]{4}-[0-9]{2}-[0-9]{2}\\z"));
    return form.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
}

} // namespace

int dayUtcOffsetMinutes(const QString &dateText)
{
    const QDate day = routeDate(dateText);
    if (!day.isValid())
        return deviceOffsetMinutes();
    try {
        const QTimeZone zone = TimezoneService::instance().zone();
        // Noon lies clear of clock changes made at night: in Europe/Berlin 2024-03-31 gives 120,
        // though that day begins at 60.
        const QDateTime noon(day, QTime(12, 0), zone);
        if (zone.isValid() && noon.isValid())
            return noon.offsetFromUtc() / 60;
    } catch (const std::exception &) {
        // An unknown zone falls back to the device below.
    }
    return deviceOffsetMinutes();
}

QCoro::Task<DateEntitiesResponse> DateRepository::fetchDateEntities(QString date) const
{
    if (date.isEmpty() || date == u"." || date == u"..")
        throw std::invalid_argument("fetchDateEntities: the date is not a path segment");
    const int offset = dayUtcOffsetMinutes(date);
    RequestOptions options;
    options.method = HttpMethod::get;
    options.path = QStringLiteral("/dates/") + encodePathSegment(date) + QStringLiteral("/entities");
    // At UTC no offset is sent. The hours are cut toward zero: 330 minutes go with 5 hours, -210
    // with -3.
    if (offset != 0)
        options.query = {{QStringLiteral("tz_offset_minutes"), QString::number(offset)},
                         {QStringLiteral("tz_offset_hours"), QString::number(offset / 60)}};
    const Response response = co_await sendApiRequest(m_client, std::move(options));
    const Json &body = response.json();
    if (!body.is_object())
        throw std::runtime_error("DateEntities: not an object");
    co_return fromJson<DateEntitiesResponse>(body);
}

const Provider<std::shared_ptr<DateRepository>>
    dateRepositoryProvider(QStringLiteral("dateRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<DateRepository>(ref.watch(apiClientProvider));
    });

} // namespace quellory
