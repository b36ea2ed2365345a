/*
 * Sends calendar requests to the service and decodes the JSON answers into records. Both
 * repositories work through send, which builds a request, and readList, which decodes arrays. The
 * parts meet in fetchWindow: it joins accounts, preferences and calendars, picks what to show, has
 * fetchCalendarEvents load and stamp those calendars in groups, and sorts the result. It goes on
 * using the repository after suspending, so the repository has to outlive its task.
 */
#include "features/calendar/google_calendar_repository.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/store/entity_cache.h"
#include "platform/async/when_all.h"
#include "platform/log/log.h"

#include <algorithm>
#include <map>
#include <set>

namespace quellory {

namespace {

// All or nothing: an answer that is not an array throws, and an exception from one item's fromJson
// leaves no partial list. An empty array gives an empty list.
template <class R> std::vector<R> readList(const Json &answer)
{
    if (!answer.is_array())
        throw RecordReadError(std::string(R::typeName) + " list: not a JSON array");
    std::vector<R> items;
    items.reserve(answer.size());
    for (const Json &item : answer)
        items.push_back(fromJson<R>(item));
    return items;
}

// Arguments are taken by value because the coroutine can suspend after the caller's own variables
// are gone. The shared client is held the same way.
QCoro::Task<Json> send(std::shared_ptr<HttpClient> client, HttpMethod method, QString path,
                       QueryParameters query = {}, std::optional<Json> body = std::nullopt, bool declineApplied = false)
{
    RequestOptions options = apiRequest(method, std::move(path), std::move(body));
    options.query = std::move(query);
    if (declineApplied)
        options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    co_return answer;
}

QCoro::Task<std::vector<GoogleAccount>> fetchAccounts(std::shared_ptr<HttpClient> client)
{
    const Json answer = co_await send(std::move(client), HttpMethod::get, QStringLiteral("/calendar/google/accounts"));
    co_return readList<GoogleAccount>(answer);
}

// The alternative held by the span decides the form. An all-day date is taken from the value's own
// year, month and day, with no zone conversion that could move it to a neighbouring day.
Json spanEnd(const EventSpan &span, bool start)
{
    if (const auto *allDay = std::get_if<AllDayEventSpan>(&span)) {
        const DateTime &day = start ? allDay->firstDay : allDay->end;
        return Json{{"date", formatDateKey(QDate(day.year(), day.month(), day.day())).toStdString()}};
    }
    const auto &timed = std::get<TimedEventSpan>(span);
    return timedEditJson(start ? timed.start : timed.end, timed.timeZone);
}

// A calendar is identified by both ids together, since two accounts can list the same calendar id:
// "a1" and "work" give "a1|work". Filling and searching the colour map must both use this key.
QString preferenceKey(const QString &accountId, const QString &calendarId)
{
    return accountId + u'|' + calendarId;
}

// Replaces a missing start when sorting: such an event compares as 1 January 2099, after one from,
// say, 2025. The static is built once, not per comparison.
const DateTime &noStartSortsAt()
{
    static const DateTime farFuture = DateTime::local(2099, 1, 1);
    return farFuture;
}

} // namespace

GoogleCalendarRepository::GoogleCalendarRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<std::vector<GoogleAccount>> GoogleCalendarRepository::listAccounts()
{
    return fetchAccounts(m_client);
}

QCoro::Task<QString> GoogleCalendarRepository::startConnect(bool forceReauth, bool readOnly)
{
    QueryParameters query;
    if (readOnly)
        query.add(QStringLiteral("read_only"), QStringLiteral("true"));
    if (forceReauth)
        query.add(QStringLiteral("force_reauth"), QStringLiteral("true"));
    const Json answer = co_await send(m_client, HttpMethod::get, QStringLiteral("/calendar/google/connect"), std::move(query));
    // The type is checked before reading, so a missing or non-string "url" ends as an ApiError and
    // not as an exception of the JSON library.
    if (!answer.is_object() || !answer.contains("url") || !answer.at("url").is_string())
        throw ApiError::unreadableResponse(QStringLiteral("calendar connect: no \"url\""));
    co_return QString::fromStdString(answer.at("url").get<std::string>());
}

QCoro::Task<> GoogleCalendarRepository::completeConnect(QString code, QString state)
{
    co_await send(m_client, HttpMethod::post, QStringLiteral("/calendar/google/complete"), {},
                  Json{{"code", code.toStdString()}, {"state", state.toStdString()}});
}

QCoro::Task<> GoogleCalendarRepository::disconnect(QString accountId)
{
    QueryParameters query;
    query.add(QStringLiteral("account_id"), accountId);
    co_await send(m_client, HttpMethod::del, QStringLiteral("/calendar/google/disconnect"), std::move(query));
}

GoogleCalendarEventsRepository::GoogleCalendarEventsRepository(std::shared_ptr<HttpClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<std::vector<GoogleAccount>> GoogleCalendarEventsRepository::listAccounts()
{
    return fetchAccounts(m_client);
}

QCoro::Task<std::vector<GoogleCalendar>> GoogleCalendarEventsRepository::listCalendars()
{
    const Json answer = co_await send(m_client, HttpMethod::get, QStringLiteral("/calendar/google/calendars"));
    co_return readList<GoogleCalendar>(answer);
}

QCoro::Task<std::vector<GoogleCalendarEvent>> GoogleCalendarEventsRepository::listEvents(QString accountId,
                                                                                         QString calendarId,
                                                                                         DateTime start, DateTime end)
{
    QueryParameters query;
    query.add(QStringLiteral("account_id"), accountId);
    query.add(QStringLiteral("calendar_id"), calendarId);
    // Both ends are converted so that the text names the same instant whatever zone they came in:
    // midnight at UTC+2 is sent as 22:00 of the day before.
    query.add(QStringLiteral("time_min"), start.toUtc().toIso8601String());
    query.add(QStringLiteral("time_max"), end.toUtc().toIso8601String());
    const Json answer = co_await send(m_client, HttpMethod::get, QStringLiteral("/calendar/google/events"), std::move(query));
    co_return readList<GoogleCalendarEvent>(answer);
}

QCoro::Task<std::vector<CalendarPreference>> GoogleCalendarEventsRepository::listPreferences()
{
    const Json answer = co_await send(m_client, HttpMethod::get, QStringLiteral("/calendar/preferences"));
    co_return readList<CalendarPreference>(answer);
}

QCoro::Task<> GoogleCalendarEventsRepository::savePreference(CalendarPreference preference)
{
    // A preference without a colour sends "color" as null rather than leaving the key out.
    // Visibility and colour go together, so the caller passes both even when changing one.
    Json body{{"account_id", preference.accountId.toStdString()},
              {"calendar_id", preference.calendarId.toStdString()},
              {"visible", preference.visible},
              {"color", preference.color ? Json(preference.color->toStdString()) : Json()}};
    co_await send(m_client, HttpMethod::put, QStringLiteral("/calendar/preferences"), {}, std::move(body));
}

Json eventEditBody(const GoogleCalendarEvent &event, const EventSpan &span, bool series)
{
    // A missing account or calendar id becomes null, so the key itself is still sent.
    const auto text = [](const std::optional<QString> &value) { return value ? Json(value->toStdString()) : Json(); };
    return Json{{"account_id", text(event.accountId)},
                {"calendar_id", text(event.calendarId)},
                {"event_id", event.id.toStdString()},
                {"start", spanEnd(span, true)},
                {"end", spanEnd(span, false)},
                {"scope", series ? "series" : "instance"}};
}

QCoro::Task<GoogleCalendarEvent> GoogleCalendarEventsRepository::editEventTime(GoogleCalendarEvent event,
                                                                               EventSpan span, bool series)
{
    // The new times come from span; the event supplies only its ids. The final true marks the
    // request with "declineAppliedAnswer", which the other calls here leave unset.
    const Json answer = co_await send(m_client, HttpMethod::patch, QStringLiteral("/calendar/google/events"), {},
                                      eventEditBody(event, span, series), true);
    co_return fromJson<GoogleCalendarEvent>(answer);
}

// Catches its own failures so that one calendar's error doesn't end the whole fetchWindow. An
// empty result can therefore mean no events or a failed fetch, and only the log tells them apart.
QCoro::Task<std::vector<GoogleCalendarEvent>>
GoogleCalendarEventsRepository::fetchCalendarEvents(GoogleCalendar calendar, bool readOnly,
                                                    std::optional<QString> overrideColor, DateTime start, DateTime end)
{
    try {
        // Thrown inside the try, so a calendar without an account is logged and gives no events,
        // like a failed request.
        if (!calendar.accountId)
            throw std::invalid_argument("the calendar has no account");
        std::vector<GoogleCalendarEvent> events =
            co_await listEvents(*calendar.accountId, calendar.id, std::move(start), std::move(end));
        // Account and calendar must both allow editing: a "writer" calendar of a read-only account
        // gives false.
        const bool canEdit = !readOnly && (calendar.accessRole == u"owner" || calendar.accessRole == u"writer");
        for (GoogleCalendarEvent &event : events) {
            event.calendarColor = overrideColor ? overrideColor : calendar.backgroundColor;
            event.colorOverridden = overrideColor.has_value();
            event.readOnly = readOnly;
            event.accountId = calendar.accountId;
            event.calendarId = calendar.id;
            event.canEdit = canEdit;
        }
        co_return events;
    } catch (...) {
        logLine(QStringLiteral("[GoogleCalendarRepository] Failed to fetch events for calendar ") + calendar.id +
                QStringLiteral(": ") + failureText(std::current_exception()));
    }
    co_return std::vector<GoogleCalendarEvent>{};
}

QCoro::Task<std::vector<GoogleCalendarEvent>> GoogleCalendarEventsRepository::fetchWindow(DateTime start, DateTime end)
{
    // Accounts and preferences together; the first failure in that order fails the fetch.
    auto accountsTask = listAccounts();
    // A QCoro::Task starts running when it is created, so both requests are under way before the
    // first co_await below.
    auto preferencesTask = listPreferences();
    std::vector<GoogleAccount> accounts;
    std::vector<CalendarPreference> preferences;
    std::exception_ptr failure;
    try {
        accounts = co_await std::move(accountsTask);
    } catch (...) {
        failure = std::current_exception();
    }
    // Awaited even when the accounts have failed, so this request isn't left running behind a
    // finished fetch.
    try {
        preferences = co_await std::move(preferencesTask);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    if (accounts.empty())
        co_return std::vector<GoogleCalendarEvent>{};

    std::set<QString> readOnlyAccounts;
    for (const GoogleAccount &account : accounts) {
        if (account.readOnly)
            readOnlyAccounts.insert(account.id);
    }
    const std::vector<GoogleCalendar> calendars = co_await listCalendars();

    // Only preferences with a colour get an entry, so a missing key means the calendar keeps its
    // own colour. Should a calendar have several preferences, the last coloured one counts here,
    // while the first decides visibility below.
    std::map<QString, QString> colors;
    for (const CalendarPreference &preference : preferences) {
        if (preference.color)
            colors[preferenceKey(preference.accountId, preference.calendarId)] = *preference.color;
    }
    std::vector<GoogleCalendar> shown;
    for (const GoogleCalendar &calendar : calendars) {
        const auto preference = std::ranges::find_if(preferences, [&](const CalendarPreference &p) {
            // The separate accountId test matters because value_or turns a missing id into an
            // empty string, which would match a preference whose account id is empty.
            return p.accountId == calendar.accountId.value_or(QString()) && calendar.accountId && p.calendarId == calendar.id;
        });
        // No stored preference means shown; hiding takes an explicit one.
        const bool visible = preference == preferences.end() || preference->visible;
        // Dropping calendars without an account here is what allows *calendar.accountId to be read
        // unchecked in the loop below.
        if (visible && calendar.accountId)
            shown.push_back(calendar);
    }

    std::vector<GoogleCalendarEvent> joined;
    // A group finishes before the next starts, which limits the event requests running at once.
    // With 12 calendars and groups of 5, the indexes go as 0 to 4, 5 to 9, then 10 to 11; std::min
    // cuts the last group short.
    for (std::size_t first = 0; first < shown.size(); first += kCalendarsPerRun) {
        std::vector<QCoro::Task<std::vector<GoogleCalendarEvent>>> run;
        for (std::size_t i = first; i < std::min(shown.size(), first + kCalendarsPerRun); ++i) {
            const GoogleCalendar &calendar = shown[i];
            const auto color = colors.find(preferenceKey(*calendar.accountId, calendar.id));
            run.push_back(fetchCalendarEvents(calendar, readOnlyAccounts.contains(*calendar.accountId),
                                              color == colors.end() ? std::nullopt : std::optional<QString>(color->second),
                                              start, end));
        }
        for (auto &events : co_await whenAll(std::move(run)))
            joined.insert(joined.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    }
    // Stable, so events with equal starts keep the order in which they were joined.
    std::ranges::stable_sort(joined, [](const GoogleCalendarEvent &a, const GoogleCalendarEvent &b) {
        return eventStartOf(a).value_or(noStartSortsAt()).isBefore(eventStartOf(b).value_or(noStartSortsAt()));
    });
    co_return joined;
}

const Provider<std::shared_ptr<GoogleCalendarRepository>> googleCalendarRepositoryProvider(
    QStringLiteral("googleCalendarRepositoryProvider"),
    [](Ref &ref) { return std::make_shared<GoogleCalendarRepository>(ref.watch(apiClientProvider)); });

const Provider<std::shared_ptr<GoogleCalendarEventsRepository>> googleCalendarEventsRepositoryProvider(
    QStringLiteral("googleCalendarEventsRepositoryProvider"),
    [](Ref &ref) { return std::make_shared<GoogleCalendarEventsRepository>(ref.watch(apiClientProvider)); });

} // namespace quellory
