#pragma once

// The service's Google Calendar endpoints. The application never talks to Google: the service
// keeps the grants and relays accounts, calendars and events under "/calendar/".
// GoogleCalendarRepository serves the connection side (accounts of the settings page, connect,
// complete, disconnect); GoogleCalendarEventsRepository what the calendar views need. Failures are
// ApiError, except fetchCalendarEvents, which logs and answers no events.

#include "core/model/habits_goals_calendar.h"
#include "features/calendar/calendar_events.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;

class GoogleCalendarRepository {
public:
    explicit GoogleCalendarRepository(std::shared_ptr<HttpClient> client);

    // GET "/calendar/google/accounts".
    QCoro::Task<std::vector<GoogleAccount>> listAccounts();
    // GET "/calendar/google/connect", "read_only" and "force_reauth" sent only when true; the
    // consent address ("url") to open.
    QCoro::Task<QString> startConnect(bool forceReauth, bool readOnly);
    // POST "/calendar/google/complete" {"code", "state"}.
    QCoro::Task<> completeConnect(QString code, QString state);
    // DELETE "/calendar/google/disconnect" with "account_id".
    QCoro::Task<> disconnect(QString accountId);

private:
    std::shared_ptr<HttpClient> m_client;
};

class GoogleCalendarEventsRepository {
public:
    static constexpr int kCalendarsPerRun = 5;

    explicit GoogleCalendarEventsRepository(std::shared_ptr<HttpClient> client);

    QCoro::Task<std::vector<GoogleAccount>> listAccounts();
    // GET "/calendar/google/calendars".
    QCoro::Task<std::vector<GoogleCalendar>> listCalendars();
    // GET "/calendar/google/events" with the window's ends in UTC: the events as Google gives them.
    QCoro::Task<std::vector<GoogleCalendarEvent>> listEvents(QString accountId, QString calendarId, DateTime start,
                                                             DateTime end);
    // GET "/calendar/preferences".
    QCoro::Task<std::vector<CalendarPreference>> listPreferences();
    // PUT "/calendar/preferences"; kept in the outbox while the service cannot be reached.
    QCoro::Task<> savePreference(CalendarPreference preference);
    // PATCH "/calendar/google/events": the updated event.
    QCoro::Task<GoogleCalendarEvent> editEventTime(GoogleCalendarEvent event, EventSpan span, bool series);
    // The events of every visible calendar in the window, stamped with their calendar's colour and
    // access, sorted by start (events without one last). No accounts: no calendars are fetched.
    QCoro::Task<std::vector<GoogleCalendarEvent>> fetchWindow(DateTime start, DateTime end);
    // One calendar's stamped events; a failure is logged and gives none.
    QCoro::Task<std::vector<GoogleCalendarEvent>> fetchCalendarEvents(GoogleCalendar calendar, bool readOnly,
                                                                      std::optional<QString> overrideColor,
                                                                      DateTime start, DateTime end);

private:
    std::shared_ptr<HttpClient> m_client;
};

// The edit request's body: ids, "start" and "end" in the span's form, "scope" "series" or "instance".
Json eventEditBody(const GoogleCalendarEvent &event, const EventSpan &span, bool series);

extern const Provider<std::shared_ptr<GoogleCalendarRepository>> googleCalendarRepositoryProvider;
extern const Provider<std::shared_ptr<GoogleCalendarEventsRepository>> googleCalendarEventsRepositoryProvider;

} // namespace quellory
