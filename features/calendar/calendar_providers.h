#pragma once

// The providers the calendar's screens read Google data through: the accounts fetch feeds the
// account list, the connection flag and the sync status; the connection flag, the window cache and
// the events repository feed the event stream of a time window; the day screens cut their ranges
// out of the windows.

#include "core/model/habits_goals_calendar.h"
#include "features/calendar/calendar_events.h"
#include "platform/providers/providers.h"

#include <QDate>

#include <exception>
#include <map>
#include <vector>

namespace quellory {

using CalendarEvents = std::vector<GoogleCalendarEvent>;

// The accounts, or an empty list together with the failure of their fetch.
struct GoogleAccountsResult {
    std::vector<GoogleAccount> accounts;
    std::exception_ptr error;

    bool operator==(const GoogleAccountsResult &other) const
    {
        return accounts == other.accounts && error == other.error;
    }
};

// A time window of events: its ends as instants. Two windows are the same key when both ends are
// the same instants with the same UTC flag.
struct EventWindow {
    DateTime start;
    DateTime end;

    bool operator==(const EventWindow &other) const;
};
std::size_t hashValue(const EventWindow &window);
QString providerArgText(const EventWindow &window);
// Local midnight of `first` to local midnight `days` calendar days later.
EventWindow localDaysWindow(QDate first, int days);

extern const FutureProvider<GoogleAccountsResult> googleAccountsResultProvider;
// ok, needsReauth (with the first such account's e-mail), notConnected, offline or failed.
extern const FutureProvider<GoogleSyncStatus> googleSyncStatusProvider;
extern const FutureProvider<std::vector<GoogleAccount>> googleCalendarAccountsProvider;
// The settings page's account list; a failure is logged and gives none.
extern const FutureProvider<std::vector<GoogleAccount>> googleCalendarSettingsAccountsProvider;
// Every calendar of every account; a failure is logged and gives none.
extern const FutureProvider<std::vector<GoogleCalendar>> googleCalendarsListProvider;

// The sync status of an accounts result.
GoogleSyncStatus syncStatusOf(const GoogleAccountsResult &result);
// Whether an account is connected; what googleCalendarConnectedProvider answers once bound.
QCoro::Task<bool> isGoogleCalendarConnected(Ref ref);

// The visibility and colour choices; each change shows at once and is saved with a PUT. A change
// kept in the outbox stays; any other refused change puts the list back and rethrows.
class CalendarPreferences final : public Notifier<AsyncValue<std::vector<CalendarPreference>>> {
public:
    AsyncValue<std::vector<CalendarPreference>> build(Ref &ref) override;

    QCoro::Task<> toggleVisibility(QString accountId, QString calendarId);
    QCoro::Task<> setColor(QString accountId, QString calendarId, std::optional<QString> color);

private:
    static QCoro::Task<> load(CalendarPreferences *self, ProviderAliveToken alive,
                              std::shared_ptr<class GoogleCalendarEventsRepository> repository);
    QCoro::Task<> write(CalendarPreference preference);
    std::vector<CalendarPreference> current() const;
};
extern const NotifierProvider<CalendarPreferences> calendarPreferencesProvider;
// The preference of a calendar: the first with its account and calendar, if any.
const CalendarPreference *preferenceFor(const std::vector<CalendarPreference> &preferences,
                                        const QString &accountId, const QString &calendarId);

// The events of one window: the cached copy first, then the fetched one (written to the cache).
// Without a connected account the cached copy stays, or an empty list with nothing cached. A failed
// fetch keeps the cached copy (logged) and fails the stream only when nothing was cached.
extern const StreamProviderFamily<CalendarEvents, EventWindow> googleCalendarEventsProvider;

// The day screens' ranges; a failure is logged and gives none.
QCoro::Task<CalendarEvents> todayEvents(Ref ref);
QCoro::Task<CalendarEvents> tomorrowEvents(Ref ref);
// Today to today + 7 days by local day; days outside the range are dropped.
extern const FutureProvider<std::map<QDate, CalendarEvents>> upcomingEventsByDayProvider;
// Keeps only the days in [first, first + days).
std::map<QDate, CalendarEvents> daysWithin(std::map<QDate, CalendarEvents> byDay, QDate first, int days);

// Invalidates the accounts result, the sync status and the account list, in that order.
void refreshCalendarConnections(ProviderContainer &container);

// The overrides that bind the day screens' calendar seams to the providers above.
std::vector<Override> calendarSeamOverrides();

} // namespace quellory
