/*
 * Works out where a dropped or resized Google event lands, shows it there before the request is
 * answered, and sends the change. dropEvent turns the action into a span, moveGoogleEvent settles
 * the question for repeating events and runs the edit behind an error guard, and
 * GoogleEventEdits::apply holds the pending span in its state meanwhile. drawnGoogleEventsProvider
 * lays that state over the fetched window, so a new or withdrawn edit shows without waiting for a
 * fetch. A serial number on each edit tells whether an answer still concerns the latest edit of
 * its event.
 */
#include "features/calendar/screen/calendar_event_moves.h"

#include "core/api/api_error.h"
#include "core/time/app_clock.h"
#include "core/time/timezone_service.h"
#include "features/calendar/google_calendar_repository.h"
#include "features/calendar/screen/timeline_layout.h"
#include "features/tasks/public/calendar_day_providers.h"

#include <QPointer>

namespace quellory {

namespace {

// Only the date field is read, so timed values and unreadable dates give none.
std::optional<QDate> dateOf(const std::optional<GoogleEventDateTime> &time)
{
    if (!time || !time->date)
        return std::nullopt;
    const QDate date = QDate::fromString(*time->date, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

DateTime localMidnightOf(QDate day)
{
    return DateTime::local(day.year(), day.month(), day.day());
}

std::optional<QString> startZoneOf(const GoogleCalendarEvent &event)
{
    return event.start ? event.start->timeZone : std::nullopt;
}

// A confirmed edit is drawn until the fetched copy has caught up. With a confirmation stamped
// 10:00:05, a copy updated at 10:00:00 is still covered by the edit, while one updated at 10:00:05
// or later is shown as fetched.
bool editApplies(const GoogleCalendarEvent &event, const PendingEventEdit &edit)
{
    if (!edit.confirmedAt || !event.updated)
        return true;
    const std::optional<DateTime> updated = DateTime::tryParse(*event.updated);
    return !updated || updated->isBefore(*edit.confirmedAt);
}

// The event's own stamp is preferred because editApplies compares it with later stamps of the same
// kind; the local clock only stands in when that stamp is missing or unreadable.
DateTime confirmationOf(const GoogleCalendarEvent &updated)
{
    if (updated.updated) {
        if (const std::optional<DateTime> stamp = DateTime::tryParse(*updated.updated))
            return *stamp;
    }
    return AppClock::now();
}

} // namespace

TimedEventSpan spanForDuration(const GoogleCalendarEvent &event, int minutes)
{
    const DateTime start = eventStartOf(event).value_or(AppClock::now()).toUtc();
    return TimedEventSpan{start, (start + std::chrono::minutes(minutes)).toUtc(), startZoneOf(event)};
}

// The end date is exclusive, so 3 March to 5 March is two days, and a drop on the 10th gives
// midnight of the 10th to midnight of the 12th. Timed events, unreadable dates and an end not
// after the start fall back to one day.
AllDayEventSpan allDaySpanForDrop(const GoogleCalendarEvent &event, QDate day)
{
    int days = 1;
    const std::optional<QDate> first = dateOf(event.start);
    const std::optional<QDate> last = dateOf(event.end);
    if (isAllDayEvent(event) && first && last && first->daysTo(*last) > 0)
        days = int(first->daysTo(*last));
    return AllDayEventSpan{localMidnightOf(day), localMidnightOf(day.addDays(days))};
}

TimedEventSpan timedSpanAt(const GoogleCalendarEvent &event, const DateTime &wallClock)
{
    const DateTime start = TimezoneService::instance().fromUserZone(wallClock).toUtc();
    // The length is added after the conversion to UTC, as elapsed minutes, so a clock change in
    // between does not alter it.
    return TimedEventSpan{start, (start + std::chrono::minutes(eventDurationMinutes(event))).toUtc(),
                          startZoneOf(event)};
}

EventSpan spanForDayDrop(const GoogleCalendarEvent &event, QDate day)
{
    const std::optional<DateTime> start = eventStartOf(event);
    if (isAllDayEvent(event) || !start)
        return allDaySpanForDrop(event, day);
    // A day cell carries no time, so the time of day is taken from the old start in the user's
    // zone: an event at 14:30 dropped on the 10th starts at 14:30 on the 10th. An event without a
    // readable start has already become all-day above.
    const DateTime wall = inUserZone(*start);
    return timedSpanAt(event, DateTime::local(day.year(), day.month(), day.day(), wall.hour(), wall.minute()));
}

std::optional<EventSpan> spanForEventDrop(const GoogleCalendarEvent &event, const DropAction &action)
{
    if (const auto *allDay = std::get_if<SetAllDayDate>(&action))
        return allDaySpanForDrop(event, allDay->day);
    if (const auto *timed = std::get_if<SetDateTime>(&action))
        return timedSpanAt(event, timed->slot);
    if (const auto *day = std::get_if<MoveToDay>(&action))
        return spanForDayDrop(event, day->day);
    return std::nullopt;
}

bool crossesAllDayBoundary(const GoogleCalendarEvent &event, const EventSpan &span)
{
    return isAllDayEvent(event) != std::holds_alternative<AllDayEventSpan>(span);
}

CalendarEvents applyPendingEventEdits(CalendarEvents events, const PendingEventEdits &edits)
{
    if (edits.empty())
        return events;
    for (GoogleCalendarEvent &event : events) {
        const auto edit = edits.find(eventKey(event));
        if (edit != edits.end() && editApplies(event, edit->second))
            event = withEventSpan(event, edit->second.span);
    }
    return events;
}

PendingEventEdits GoogleEventEdits::build(Ref &)
{
    return {};
}

// The new span is published before the first co_await, so the event moves at once. After the wait
// the edit is either confirmed or removed, but only if no later edit of the same event has
// replaced it.
QCoro::Task<> GoogleEventEdits::apply(GoogleCalendarEvent event, EventSpan span, bool series)
{
    const QString key = eventKey(event);
    const PendingEventEdit pending{span, std::nullopt, ++m_serial};
    PendingEventEdits shown = state();
    shown.insert_or_assign(key, pending);
    setState(std::move(shown));
    const auto repository = ref().read(googleCalendarEventsRepositoryProvider);
    // The notifier can be disposed of during the wait, so no member may be touched afterwards
    // until this token has been checked.
    const ProviderAliveToken alive = aliveToken();
    std::exception_ptr failure;
    GoogleCalendarEvent updated;
    try {
        updated = co_await repository->editEventTime(event, span, series);
    } catch (...) {
        // Kept for later so that success and failure both pass the alive and serial checks below.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // The state is read afresh because other edits may have come or gone during the wait, and
    // writing back an earlier copy would undo them.
    PendingEventEdits next = state();
    const auto current = next.find(key);
    // If edit 4 is under way and the user drags the event again as edit 5, the answer to 4 neither
    // confirms nor removes 5.
    const bool stillOurs = current != next.end() && current->second.serial == pending.serial;
    if (failure) {
        if (stillOurs) {
            next.erase(current);
            setState(std::move(next));
        }
        // Thrown even when a later edit has taken over, so the caller still learns that this
        // request failed.
        std::rethrow_exception(failure);
    }
    if (!stillOurs)
        co_return;
    // The edit stays in the map after success; removing it now would show the old place until the
    // refetch arrives.
    current->second.confirmedAt = confirmationOf(updated);
    setState(std::move(next));
    ref().container().invalidate(googleCalendarEventsProvider);
}

const NotifierProvider<GoogleEventEdits> googleEventEditsProvider(QStringLiteral("googleEventEditsProvider"),
                                                                  KeepAlive::yes);

const ProviderFamily<AsyncValue<CalendarEvents>, EventWindow>
    drawnGoogleEventsProvider(QStringLiteral("drawnGoogleEventsProvider"), [](Ref &ref, const EventWindow &window) {
        const AsyncValue<CalendarEvents> events = ref.watch(googleCalendarEventsProvider(window));
        const PendingEventEdits &edits = ref.watch(googleEventEditsProvider);
        if (!events.hasValue())
            return events;
        AsyncValue<CalendarEvents> drawn = AsyncValue<CalendarEvents>::data(applyPendingEventEdits(events.value(), edits));
        // During a reload the drawn events go along as the previous value, so a moved event does
        // not jump back.
        return events.isLoading() ? AsyncValue<CalendarEvents>::loading().withPrevious(drawn) : drawn;
    });

namespace {

// Taking the event and span by value puts them in the coroutine's own frame, so the running task
// does not depend on the captures of the lambda that started it.
QCoro::Task<> applyEdit(ProviderContainer *container, GoogleCalendarEvent event, EventSpan span, bool series)
{
    co_await container->notifier(googleEventEditsProvider).apply(std::move(event), std::move(span), series);
}

} // namespace

QCoro::Task<> moveGoogleEvent(EventMovePorts ports, GoogleCalendarEvent event, EventSpan span)
{
    bool series = false;
    if (isRecurringEvent(event)) {
        if (!ports.askRecurring)
            co_return;
        const std::optional<RecurringMoveChoice> choice =
            co_await ports.askRecurring(crossesAllDayBoundary(event, span));
        if (!choice)
            co_return;
        series = *choice == RecurringMoveChoice::allEvents;
    }
    // The container is asked for only after the question is answered, because the screen may have
    // closed in the meantime; the move is then dropped.
    ProviderContainer *container = ports.live ? ports.live() : nullptr;
    if (!container)
        co_return;
    const GuardedAction action = [container, event, span, series] { return applyEdit(container, event, span, series); };
    co_await ErrorSnackbar::guard(ports.snackbar, action);
}

QCoro::Task<> dropEvent(EventMovePorts ports, DropAction action, GoogleCalendarEvent event)
{
    const std::optional<EventSpan> span = spanForEventDrop(event, action);
    if (!span)
        co_return;
    co_await moveGoogleEvent(std::move(ports), std::move(event), *span);
}

} // namespace quellory
