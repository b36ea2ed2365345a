#pragma once

// What the day screens read of the calendar: whether an account is connected, the events of today
// and tomorrow, the events dismissed for today (kept on the device per date), the event-to-note map
// and the event actions. The connection, the event windows and the meeting-note flow belong to the
// calendar feature; until it binds them here the seams answer "not connected", no events, and do
// nothing.

#include "core/model/habits_goals_calendar.h"
#include "core/session/local_preferences.h"
#include "platform/providers/providers.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace quellory {

using EventList = std::vector<GoogleCalendarEvent>;

// Seams: the calendar feature overrides them. Defaults: not connected; no events.
extern const FutureProvider<bool> googleCalendarConnectedProvider;
extern const FutureProvider<EventList> todayEventsProvider;
extern const FutureProvider<EventList> tomorrowEventsProvider;
// The events of the coming days by the local day they start on (Next 7 Days). Seam: the calendar
// feature overrides it; an empty map while its events load or when they failed.
extern const Provider<std::map<QDate, EventList>> upcomingEventsProvider;

// The device's key-value preference store (not per user). Seam: an in-memory store by default.
extern const Provider<std::shared_ptr<LocalPreferences>> devicePreferencesProvider;

// "dismissed_events_" + yyyy-MM-dd.
QString dismissedEventsKey(QDate date);

// The identifiers of the events dismissed for today, in the order they were dismissed. Rebuilt with
// the day, so a dismissal lasts for the calendar day it was made on.
class DismissedEvents final : public Notifier<QStringList> {
public:
    QStringList build(Ref &ref) override;

    void dismiss(const QString &eventId);
    void restore(const QString &eventId);
    // Writes the set under today's key; a failure is logged and the state keeps the change.
    void persist(const QStringList &ids);

private:
    static QCoro::Task<> load(DismissedEvents *self, ProviderAliveToken alive,
                              std::shared_ptr<LocalPreferences> store, QDate date);
    static QCoro::Task<> write(std::shared_ptr<LocalPreferences> store, QString key, QStringList ids);
};
extern const NotifierProvider<DismissedEvents> dismissedEventsProvider;

// Event identifier -> identifier of the note linked to it (from the notes list; a later note with the
// same event replaces an earlier one).
extern const Provider<std::map<QString, QString>> eventNoteMapProvider;

// The event actions. Seams: unbound they do nothing.
using EventAction = std::function<void(const GoogleCalendarEvent &event)>;
// Creates the note linked to the event and opens it.
extern const Provider<EventAction> createMeetingNoteFromEventProvider;
// Opens a note by identifier; answers false without one.
using OpenNoteById = std::function<bool(const QString &noteId)>;
extern const Provider<OpenNoteById> openNoteByIdProvider;
// Opens an address in the browser (the event's link).
using OpenLink = std::function<void(const QString &address)>;
extern const Provider<OpenLink> openLinkInBrowserProvider;
// Sets the calendar screen's focused day.
using OpenCalendarDay = std::function<void(const QDate &day)>;
extern const Provider<OpenCalendarDay> calendarOpenDayProvider;
// Goes to a route of the router ("/calendar").
using Navigate = std::function<void(const QString &route)>;
extern const Provider<Navigate> navigateProvider;

// The days of the map holding at least one event not in `dismissed`, ascending.
std::vector<QDate> daysWithUndismissedEvents(const std::map<QDate, EventList> &eventsByDay,
                                             const QStringList &dismissed);

// The local day an event starts on: the all-day date, else the timed start in local time; none when
// the start is missing or unreadable.
std::optional<QDate> eventStartDay(const GoogleCalendarEvent &event);
// The timed start of an event, none for all-day events or a missing/unreadable start.
std::optional<DateTime> eventStartTime(const GoogleCalendarEvent &event);
bool isAllDayEvent(const GoogleCalendarEvent &event);
// "Untitled event" when the summary is empty.
QString eventTitle(const GoogleCalendarEvent &event);
// Whether the user's own attendee entry declined.
bool isDeclinedBySelf(const GoogleCalendarEvent &event);
// All-day events first in the given order, then timed ones by start, events without a start last.
EventList orderedEvents(EventList events);

} // namespace quellory
