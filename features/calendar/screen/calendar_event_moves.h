#pragma once

// Moving and resizing Google events: the span each kind of drop gives an event, the pending time
// edits laid over the fetched windows so a moved event shows at its new place at once, and the move
// flow itself (ask for one event or the series when it repeats, edit, confirm or roll back).

#include "core/model/habits_goals_calendar.h"
#include "features/calendar/calendar_events.h"
#include "features/calendar/calendar_providers.h"
#include "features/tasks/public/drag_drop.h"
#include "platform/providers/providers.h"
#include "ui/toast/failure_toast.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <functional>
#include <map>
#include <optional>

namespace quellory {

// A resize: the start kept, the end the given minutes later, both in UTC, the start's zone.
TimedEventSpan spanForDuration(const GoogleCalendarEvent &event, int minutes);
// The all-day span from `day` for the event's number of days (1 unless it is a multi-day all-day event).
AllDayEventSpan allDaySpanForDrop(const GoogleCalendarEvent &event, QDate day);
// A timed span starting at `wallClock` read in the user's zone, as long as the event.
TimedEventSpan timedSpanAt(const GoogleCalendarEvent &event, const DateTime &wallClock);
// A month-grid day: all-day events keep their days, timed ones their time of day.
EventSpan spanForDayDrop(const GoogleCalendarEvent &event, QDate day);
// The span of a drop action, none for actions that do not move an event.
std::optional<EventSpan> spanForEventDrop(const GoogleCalendarEvent &event, const DropAction &action);
// Whether the span switches the event between all day and a set time.
bool crossesAllDayBoundary(const GoogleCalendarEvent &event, const EventSpan &span);

struct PendingEventEdit {
    EventSpan span;
    std::optional<DateTime> confirmedAt;
    // Tells two edits of one event apart (the latest replaces the earlier).
    quint64 serial = 0;
    friend bool operator==(const PendingEventEdit &, const PendingEventEdit &) = default;
};
using PendingEventEdits = std::map<QString, PendingEventEdit>;

// The events with their pending edits: an edit applies while unconfirmed, or while the event's
// "updated" is unreadable or before the confirmation.
CalendarEvents applyPendingEventEdits(CalendarEvents events, const PendingEventEdits &edits);

class GoogleEventEdits final : public Notifier<PendingEventEdits> {
public:
    PendingEventEdits build(Ref &ref) override;
    // Shows the span at once, sends it, then confirms it or takes it back (and rethrows).
    QCoro::Task<> apply(GoogleCalendarEvent event, EventSpan span, bool series);

private:
    quint64 m_serial = 0;
};
extern const NotifierProvider<GoogleEventEdits> googleEventEditsProvider;

// The events of a window with the pending edits laid over them; loading or failed as the window is.
extern const ProviderFamily<AsyncValue<CalendarEvents>, EventWindow> drawnGoogleEventsProvider;

// What a move needs of the screen: its container while it is open, where failures show, and the
// this-event-or-series question (none: cancelled).
struct EventMovePorts {
    std::function<ProviderContainer *()> live;
    ErrorSnackbarTargets snackbar;
    std::function<QCoro::Task<std::optional<RecurringMoveChoice>>(bool onlyThisEvent)> askRecurring;
};

QCoro::Task<> moveGoogleEvent(EventMovePorts ports, GoogleCalendarEvent event, EventSpan span);
// An event dropped with an action: the span of the action, then moveGoogleEvent.
QCoro::Task<> dropEvent(EventMovePorts ports, DropAction action, GoogleCalendarEvent event);

} // namespace quellory
