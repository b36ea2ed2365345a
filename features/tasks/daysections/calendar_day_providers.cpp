/*
 * Supplies the day sections with calendar events, the list of dismissed events and the link from
 * events to notes, and holds the rules for reading an event's start, title and order. The event
 * and action providers start with defaults that answer empty or do nothing. DismissedEvents starts
 * empty, loads the day's stored list in a microtask, and afterwards publishes each change before
 * writing it in the background.
 */
#include "features/tasks/public/calendar_day_providers.h"
#include "platform/providers/seams.h"

#include "core/store/collections/collection_providers.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

namespace {

QCoro::Task<bool> notConnected()
{
    co_return false;
}

QCoro::Task<EventList> noEvents()
{
    co_return EventList{};
}

} // namespace

// While this answers false, the today and tomorrow sections show no events, whatever the event
// providers hold.
const FutureProvider<bool> googleCalendarConnectedProvider(QStringLiteral("googleCalendarConnectedProvider"),
                                                           [](Ref &) { return notConnected(); });
const FutureProvider<EventList> todayEventsProvider(QStringLiteral("todayEventsProvider"),
                                                    [](Ref &) { return noEvents(); });
const FutureProvider<EventList> tomorrowEventsProvider(QStringLiteral("tomorrowEventsProvider"),
                                                       [](Ref &) { return noEvents(); });
const Provider<std::map<QDate, EventList>> upcomingEventsProvider(QStringLiteral("upcomingEventsProvider"),
                                                                  [](Ref &) { return std::map<QDate, EventList>(); });

// Kept alive so that loading and saving dismissals meet the same store; a rebuilt default would be
// a new object.
const Provider<std::shared_ptr<LocalPreferences>> devicePreferencesProvider(
    QStringLiteral("devicePreferencesProvider"),
    [](Ref &) -> std::shared_ptr<LocalPreferences> { return std::make_shared<InMemoryLocalPreferences>(); },
    KeepAlive::yes);

// One key per day, so a new day starts with nothing dismissed. Month and day are padded to two
// digits: the fifth of March ends in "-03-05".
QString dismissedEventsKey(QDate date)
{
    return QStringLiteral("dismissed_events_") + date.toString(QStringLiteral("yyyy-MM-dd"));
}

QStringList DismissedEvents::build(Ref &ref)
{
    // Watched rather than read, so a change of day builds the state again and loads the new day's
    // list.
    const QDate today = ref.watch(todayAnchorProvider);
    auto store = ref.read(devicePreferencesProvider);
    // Read after the build: the stored list replaces the empty start.
    ref.scheduler().microtask([this, alive = ref.aliveToken(), store, today] {
        if (alive)
            detach(load(this, alive, store, today), QStringLiteral("DismissedEvents"));
    });
    return {};
}

// Takes the notifier as a plain pointer with its alive token, because the coroutine can outlast
// the notifier. `self` may be used only after the token has been checked.
QCoro::Task<> DismissedEvents::load(DismissedEvents *self, ProviderAliveToken alive,
                                    std::shared_ptr<LocalPreferences> store, QDate date)
{
    std::optional<QVariant> stored;
    try {
        stored = co_await store->get(dismissedEventsKey(date));
    } catch (...) {
        logLine(QStringLiteral("[DismissedEvents] Failed to load dismissed events: ") +
                failureText(std::current_exception()));
        // A failed read leaves the state as it is.
        co_return;
    }
    // Checked again because the notifier may have gone during the wait.
    if (!alive)
        co_return;
    QStringList ids = stored ? stored->toStringList() : QStringList();
    ids.removeDuplicates();
    self->setState(std::move(ids));
}

// The new list is published before it is written, so watchers see the change without waiting for
// the store. An id already in the list is not added twice.
void DismissedEvents::dismiss(const QString &eventId)
{
    QStringList ids = state();
    if (!ids.contains(eventId))
        ids.append(eventId);
    setState(ids);
    persist(ids);
}

void DismissedEvents::restore(const QString &eventId)
{
    QStringList ids = state();
    ids.removeAll(eventId);
    setState(ids);
    persist(ids);
}

void DismissedEvents::persist(const QStringList &ids)
{
    // Today's key at the time of writing, so a change made just after midnight lands on the new day.
    const QDate today = ref().read(todayAnchorProvider);
    // Writes the whole list, replacing what the day's key held. The write is detached, so callers
    // are not told when it ends.
    detach(write(ref().read(devicePreferencesProvider), dismissedEventsKey(today), ids),
           QStringLiteral("DismissedEvents"));
}

// The parameters are values, not references, because the caller's list and key may be gone when
// the coroutine resumes. A failed write is only logged: the published state keeps the change, but
// the store does not have it.
QCoro::Task<> DismissedEvents::write(std::shared_ptr<LocalPreferences> store, QString key, QStringList ids)
{
    try {
        co_await store->set(std::move(key), QVariant(ids));
    } catch (...) {
        logLine(QStringLiteral("[DismissedEvents] Failed to persist dismissed state: ") +
                failureText(std::current_exception()));
    }
}

const NotifierProvider<DismissedEvents> dismissedEventsProvider(QStringLiteral("dismissedEventsProvider"),
                                                                KeepAlive::yes);

// Maps a calendar event's id to the id of its note. While the notes have no value the map is
// empty, and when two notes name the same event the later one in the list wins.
const Provider<std::map<QString, QString>>
    eventNoteMapProvider(QStringLiteral("eventNoteMapProvider"), [](Ref &ref) {
        std::map<QString, QString> map;
        const auto notes = ref.watch(notesProvider);
        if (const auto *list = notes.valueOrNull()) {
            for (const auto &note : *list) {
                if (note && note->googleEventId && !note->googleEventId->isEmpty())
                    map[*note->googleEventId] = note->id;
            }
        }
        return map;
    });

const Provider<EventAction>
    createMeetingNoteFromEventProvider(QStringLiteral("createMeetingNoteFromEventProvider"),
                                       [](Ref &) { return EventAction([](const auto &) {}); });
const Provider<OpenNoteById> openNoteByIdProvider(QStringLiteral("openNoteByIdProvider"), [](Ref &) {
    return OpenNoteById([](const QString &) { return false; });
});
const Provider<OpenLink> openLinkInBrowserProvider(QStringLiteral("openLinkInBrowserProvider"),
                                                   [](Ref &) { return OpenLink([](const QString &) {}); });
const Provider<OpenCalendarDay> calendarOpenDayProvider(QStringLiteral("calendarOpenDayProvider"), [](Ref &) {
    return OpenCalendarDay([](const QDate &) {});
});
const Provider<Navigate> navigateProvider(QStringLiteral("navigateProvider"),
                                          [](Ref &) { return Navigate([](const QString &) {}); });

// An event that carries both a date and a time counts as timed; one without a start is not an
// all-day event.
bool isAllDayEvent(const GoogleCalendarEvent &event)
{
    return event.start && event.start->date && !event.start->dateTime;
}

// Empty for all-day events, for a missing start and for a time that cannot be parsed.
std::optional<DateTime> eventStartTime(const GoogleCalendarEvent &event)
{
    if (!event.start || !event.start->dateTime)
        return std::nullopt;
    return DateTime::tryParse(*event.start->dateTime);
}

std::optional<QDate> eventStartDay(const GoogleCalendarEvent &event)
{
    // An all-day date is taken as written, with no time-zone shift; only its first ten characters
    // are read.
    if (isAllDayEvent(event)) {
        const QDate date = QDate::fromString(event.start->date->left(10), QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    const auto start = eventStartTime(event);
    if (!start)
        return std::nullopt;
    // Converted before the day is taken: 23:30 UTC falls on the next day for a user two hours
    // ahead.
    const DateTime local = start->toLocal();
    return QDate(local.year(), local.month(), local.day());
}

// A title of nothing but spaces counts as missing.
QString eventTitle(const GoogleCalendarEvent &event)
{
    const QString summary = event.summary.value_or(QString()).trimmed();
    return summary.isEmpty() ? QStringLiteral("Untitled event") : summary;
}

// The same attendee must be both the user and declined, so another guest's refusal does not count.
bool isDeclinedBySelf(const GoogleCalendarEvent &event)
{
    if (!event.attendees)
        return false;
    return std::ranges::any_of(*event.attendees, [](const auto &attendee) {
        return attendee && attendee->isSelf.value_or(false) && attendee->responseStatus == u"declined";
    });
}

// Ranks all-day events first, then timed ones by start, then those without a readable start. Input
// of 14:00, all-day, unreadable, 09:00 comes out as all-day, 09:00, 14:00, unreadable. The sort is
// stable, so equal events keep their incoming order.
EventList orderedEvents(EventList events)
{
    const auto rank = [](const GoogleCalendarEvent &event) {
        if (isAllDayEvent(event))
            return 0;
        return eventStartTime(event) ? 1 : 2;
    };
    std::ranges::stable_sort(events, [&](const GoogleCalendarEvent &a, const GoogleCalendarEvent &b) {
        const int ra = rank(a);
        const int rb = rank(b);
        if (ra != rb)
            return ra < rb;
        // Rank 1 means the start was parsed, so both values can be dereferenced here.
        if (ra == 1)
            return eventStartTime(a)->toTimePoint() < eventStartTime(b)->toTimePoint();
        return false;
    });
    return events;
}

// Days come out in ascending order, as the map holds them. A day with no events is left out, just
// like one whose events are all dismissed.
std::vector<QDate> daysWithUndismissedEvents(const std::map<QDate, EventList> &eventsByDay,
                                             const QStringList &dismissed)
{
    std::vector<QDate> days;
    for (const auto &[day, events] : eventsByDay) {
        if (std::ranges::any_of(events, [&](const GoogleCalendarEvent &event) { return !dismissed.contains(event.id); }))
            days.push_back(day);
    }
    return days;
}

// Seams the running window is to bind; until then their defaults do nothing.
const SeamRegistration googleCalendarConnectedSeam(googleCalendarConnectedProvider, "s28");
const SeamRegistration todayEventsSeam(todayEventsProvider, "s28");
const SeamRegistration tomorrowEventsSeam(tomorrowEventsProvider, "s28");
const SeamRegistration upcomingEventsSeam(upcomingEventsProvider, "s28");
const SeamRegistration devicePreferencesSeam(devicePreferencesProvider, "s24");
const SeamRegistration openNoteByIdSeam(openNoteByIdProvider, "s19");
const SeamRegistration openLinkInBrowserSeam(openLinkInBrowserProvider, "s21");
const SeamRegistration navigateSeam(navigateProvider, "s6");

} // namespace quellory
