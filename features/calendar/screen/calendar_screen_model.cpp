/*
 * Turns the calendar's provider data into the QVariant rows its views draw, and turns taps, keys,
 * menus, drags and resizes into notifier calls, seam calls or detached coroutines. Provider
 * subscriptions lead to rebuild(), which builds the rows of the current view mode and emits
 * changed() when the result differs from what was shown. On the way, remember() files the drawn
 * events and tasks in m_items under an item key, and menus, drops and resizes later come back with
 * that key. A rebuild empties that map first, so handlers look the key up afresh and give their
 * coroutines copies. Those coroutines hold the model through a QPointer because it may be
 * destroyed while they wait.
 */
#include "features/calendar/screen/calendar_screen_model.h"

#include "features/calendar/calendar_sync_problem.h"

#include "core/api/error_presentation.h"
#include "core/store/collections/collection_providers.h"
#include "core/time/app_clock.h"
#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"
#include "features/calendar/calendar_events.h"
#include "features/calendar/screen/calendar_grids.h"
#include "features/calendar/screen/timeline_layout.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "features/tasks/public/drop_coordinator.h"
#include "core/items/lists/task_days.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/providers/held_subscription.h"

#include <QtCore/qnamespace.h>

#include <algorithm>
#include <set>
#include <utility>

namespace quellory {

namespace {

// Takes the day from AppClock rather than from QDate::currentDate(), so the "today" marks, the
// year's shading and the occurrence window share the app's clock.
QDate todayDate()
{
    const DateTime now = AppClock::now();
    return QDate(now.year(), now.month(), now.day());
}

// Text that is no ISO date, the empty string included, gives an invalid QDate and no error.
// Handlers such as tapMonthDay() and openSlot() test isValid() before they act on the day.
QDate dateOf(const QString &iso)
{
    return QDate::fromString(iso, Qt::ISODate);
}

QString isoOf(QDate day)
{
    return day.toString(Qt::ISODate);
}

// Empty for an event without a start, which makes eventRow() leave the time out of the spoken
// text. The all-day test comes first, so such an event gets its fixed text and no clock range. A
// start without an end is passed on as a range with an open end.
QString eventTimeText(const GoogleCalendarEvent &event)
{
    if (isAllDayEvent(event))
        return QStringLiteral("All day");
    const std::optional<DateTime> start = eventStartOf(event);
    if (!start)
        return {};
    const std::optional<DateTime> end = eventEndOf(event);
    return formatTimeRange(start->toLocal(), end ? std::optional<DateTime>(end->toLocal()) : std::nullopt);
}

// Events by start, those without one last.
CalendarEvents sortedByStart(CalendarEvents events)
{
    std::stable_sort(events.begin(), events.end(), [](const GoogleCalendarEvent &a, const GoogleCalendarEvent &b) {
        const std::optional<DateTime> x = eventStartOf(a);
        const std::optional<DateTime> y = eventStartOf(b);
        // Two events without a start give false both ways round, so they count as equal and the
        // stable sort keeps their incoming order. With one start missing, the event that has one
        // goes first. The test also keeps the comparison below from reading an empty optional.
        if (!x || !y)
            return x.has_value() && !y.has_value();
        return x->isBefore(*y);
    });
    return events;
}

// The events covering each day, by the user's wall clock (an all-day event's end date is exclusive).
std::map<QDate, CalendarEvents> eventsByDay(const CalendarEvents &events)
{
    // An event that spans several days is copied into the list of every day it covers, up to the
    // loop's bound, so a month cell or an all-day chip needs just one lookup by date.
    std::map<QDate, CalendarEvents> byDay;
    for (const GoogleCalendarEvent &event : events) {
        const std::optional<WallSpan> span = eventWallSpan(event);
        if (!span)
            continue;
        // The first day is entered without looking at the end, so an event of zero length still
        // shows on the day it starts.
        const QDate first(span->start.year(), span->start.month(), span->start.day());
        // A day is covered while its midnight is before the end; a year at most.
        byDay[first].push_back(event);
        // For a span from March 5, 22:00 to March 7, 00:00, March 6 has 1440 minutes left before
        // the end and is added, while March 7 has 0 and stops the loop. The 366-day bound keeps a
        // far-off end from filling the map without limit.
        for (QDate day = first.addDays(1); first.daysTo(day) <= 366 && wallMinutesFrom(day, span->end) > 0;
             day = day.addDays(1))
            byDay[day].push_back(event);
    }
    return byDay;
}

// The "Next occurrences" text: the title, then one line per occurrence of the coming 365 days.
QCoro::Task<QString> nextOccurrencesText(ProviderContainer *container, GoogleCalendarEvent event)
{
    // Container pointer and event are taken by value, so the event lives in the coroutine's frame
    // across the wait; the container itself must outlive the task.
    const QDate today = todayDate();
    QStringList lines{eventTitle(event)};
    try {
        // The window starts with the whole of today, so occurrences from earlier today are loaded
        // too; nextOccurrences() drops them against the current time further down.
        const CalendarEvents events =
            co_await container->readFuture(googleCalendarEventsProvider(localDaysWindow(today, 365)));
        // Edits that are still pending are laid over the loaded events before the occurrences are
        // picked, so the filter by start and the order work on the edited list.
        const CalendarEvents edited = applyPendingEventEdits(events, container->read(googleEventEditsProvider));
        const std::vector<GoogleCalendarEvent> next = nextOccurrences(event, edited, AppClock::now());
        if (next.empty())
            lines.append(QStringLiteral("No upcoming occurrences in the next 365 days."));
        for (const GoogleCalendarEvent &occurrence : next)
            lines.append(occurrenceText(occurrence));
    } catch (...) {
        // A failed load becomes a line below the title instead of an exception, so the caller has
        // text to show in either case.
        lines.append(QStringLiteral("Could not load occurrences. ") + toUserFacingError(std::current_exception()).message);
    }
    co_return lines.join(QLatin1Char('\n'));
}

} // namespace

// The container is used by reference and must outlive the model. The four watches here last as
// long as the model; those on the event window and on the year's heatmap depend on the shown
// period, so rebuild() sets them up and replaces them. The closing rebuild() fills the rows
// without waiting for a first change.
CalendarScreenModel::CalendarScreenModel(ProviderContainer &container, CalendarScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams))
{
    const auto changed = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(container.listen(calendarProvider, changed)));
    m_watches.push_back(holdSubscription(container.listen(tasksProvider, changed)));
    m_watches.push_back(holdSubscription(container.listen(eventNoteMapProvider, changed)));
    m_watches.push_back(holdSubscription(container.listen(googleSyncStatusProvider, changed)));
    rebuild();
}

CalendarScreenModel::~CalendarScreenModel()
{
    // The subscription callbacks capture a bare this and call rebuild(). Letting go of them in the
    // body, while all members still exist, keeps a late callback from running on a half-destroyed
    // model.
    m_minuteTimer.reset();
    m_windowWatch.reset();
    m_yearWatch.reset();
    m_watches.clear();
}

CalendarViewNotifier &CalendarScreenModel::notifier() const
{
    return m_container.notifier(calendarProvider);
}

CalendarViewState CalendarScreenModel::viewState() const
{
    return m_container.read(calendarProvider);
}

QString CalendarScreenModel::subtitle() const
{
    return calendarPeriodTitle(viewState());
}

bool CalendarScreenModel::showToday() const
{
    return !isCurrentPeriod(viewState(), todayDate());
}

QString CalendarScreenModel::viewMode() const
{
    // Reports "day" whenever showsOneDay() holds, whatever mode is stored. viewKey() below joins
    // the stored mode and the day count instead, so a change of either gives another key.
    const CalendarViewState state = viewState();
    return showsOneDay(state) ? QStringLiteral("day") : enumName(state.viewMode);
}

QString CalendarScreenModel::viewKey() const
{
    const CalendarViewState state = viewState();
    return enumName(state.viewMode) + QLatin1Char('_') + QString::number(state.dayCount);
}

QString CalendarScreenModel::viewLabel() const
{
    return calendarViewLabel(calendarViewOf(viewState()));
}

QStringList CalendarScreenModel::viewLabels() const
{
    using internal::CalendarView;
    return {calendarViewLabel(CalendarView::day), calendarViewLabel(CalendarView::multiDay),
            calendarViewLabel(CalendarView::month), calendarViewLabel(CalendarView::year)};
}

int CalendarScreenModel::dayCount() const
{
    return viewState().dayCount;
}

void CalendarScreenModel::previous()
{
    notifier().goToPreviousPeriod();
}

void CalendarScreenModel::next()
{
    notifier().goToNextPeriod();
}

void CalendarScreenModel::goToToday()
{
    notifier().goToToday();
}

void CalendarScreenModel::chooseView(const QString &label)
{
    using internal::CalendarView;
    // The label itself is the identifier: runViewMenu() uses it both as the menu item's id and as
    // its text, and it is matched here against the same calendarViewLabel() results. A label that
    // matches no view changes nothing, so viewLabels() and this list have to cover the same views.
    for (const CalendarView view : {CalendarView::day, CalendarView::multiDay, CalendarView::month, CalendarView::year}) {
        if (calendarViewLabel(view) == label)
            return notifier().chooseView(view);
    }
}

void CalendarScreenModel::openViewMenu(double x, double y, double width, double height)
{
    detach(runViewMenu(QPointer(this), QRectF(x, y, width, height)), QStringLiteral("CalendarScreen.viewMenu"));
}

QCoro::Task<> CalendarScreenModel::runViewMenu(QPointer<CalendarScreenModel> self, QRectF anchor)
{
    // Without a menu seam there is nothing to ask with, so the request ends quietly.
    if (!self || !self->m_seams.chooseFromMenu)
        co_return;
    QList<ChoiceMenuItem> items;
    for (const QString &label : self->viewLabels())
        items.append(ChoiceMenuItem{label, label, {}});
    // The menu can stay open for any length of time and the model may be gone when it closes,
    // which is why self is tested again before the choice is used. An empty choice leaves the view
    // as it is.
    const std::optional<QString> choice = co_await self->m_seams.chooseFromMenu(anchor, items);
    if (self && choice)
        self->chooseView(*choice);
}

void CalendarScreenModel::setDayCount(int count)
{
    notifier().setDayCount(count);
}

bool CalendarScreenModel::handleKey(int key, int modifiers, bool ownFocus, bool textFocused)
{
    const std::optional<CalendarShortcut> shortcut = calendarShortcutFor(key);
    // Ctrl, Meta, Alt or Shift held down makes the key no shortcut here, and so does a focused
    // text field, where the key is typing. The keypad modifier is not in the mask, so a key from
    // the number pad still counts.
    constexpr int guarded = Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier;
    if (!shortcut || (modifiers & guarded) != 0 || textFocused)
        return false;
    // Moving by a period needs the calendar's own focus on top of the other conditions; without it
    // the result is false and the key stays unhandled. The remaining shortcuts work without that
    // focus.
    const bool arrow = *shortcut == CalendarShortcut::previousPeriod || *shortcut == CalendarShortcut::nextPeriod;
    if (arrow && !ownFocus)
        return false;
    notifier().applyShortcut(*shortcut);
    return true;
}

void CalendarScreenModel::retry()
{
    // m_loadState is derived from tasksProvider alone, so this is the provider to reload; the
    // watch from the constructor brings the result into rebuild().
    m_container.invalidate(tasksProvider);
}

void CalendarScreenModel::runSyncBannerAction()
{
    if (m_syncBanner.isEmpty())
        return;
    // buildSyncBanner() has stored in the banner which of the two actions applies. With
    // opensSettings set, the button leads to the settings page and nothing is reloaded. Otherwise
    // the accounts and the events are fetched again, the latter for the whole provider and not
    // just for the shown window.
    if (m_syncBanner.value(QStringLiteral("opensSettings")).toBool()) {
        if (m_seams.push)
            m_seams.push(QStringLiteral("/settings"));
        return;
    }
    m_container.invalidate(googleAccountsResultProvider);
    m_container.invalidate(googleCalendarEventsProvider);
}

void CalendarScreenModel::retryYear()
{
    // m_watchedYear has a meaning only while the year watch is held, and rebuild() drops that
    // watch outside the year view. The test therefore also makes a late call from another view do
    // nothing.
    if (m_yearWatch)
        m_container.invalidate(yearHeatmapProvider(m_watchedYear));
}

QString CalendarScreenModel::hourLabel(int hour) const
{
    if (uses24HourClock())
        return QString::number(hour);
    // On a 12-hour clock, hours 0 and 12 have remainder 0 and are written as 12: 0 gives "12 AM",
    // 12 gives "12 PM" and 13 gives "1 PM".
    return QString::number(hour % 12 == 0 ? 12 : hour % 12) + (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

void CalendarScreenModel::armMinuteTimer()
{
    const DateTime now = AppClock::now();
    // Aims at the next full minute: at 10:15:42.300 the wait is 18 s less 300 ms, so 17.7 s.
    // Working it out anew for each shot keeps delays from adding up, as they would with a fixed 60
    // s interval.
    const auto untilNextMinute = std::chrono::seconds(60 - now.second()) - std::chrono::milliseconds(now.millisecond());
    const QPointer<CalendarScreenModel> self(this);
    m_minuteTimer = std::make_shared<Timer>(m_container.scheduler().singleShot(untilNextMinute, [self] {
        if (self)
            self->tickMinute();
    }));
}

void CalendarScreenModel::tickMinute()
{
    const DateTime now = inUserZone(AppClock::now());
    // m_nowMinute is the minute of the day in the user's zone, 570 for 9:30. A shot that arrives
    // slightly early finds the old minute, emits nothing and is armed again below for the short
    // remainder.
    if (const int minute = now.hour() * 60 + now.minute(); minute != m_nowMinute) {
        m_nowMinute = minute;
        emit nowChanged();
    }
    armMinuteTimer();
}

void CalendarScreenModel::tapMonthDay(const QString &isoDate)
{
    const QDate day = dateOf(isoDate);
    if (!day.isValid())
        return;
    // The first tap on a day selects and arms it, and the second tap on the same day opens it. A
    // tap on another day moves the arming there: tapping the 5th, then the 6th, opens neither.
    if (m_armedDay == day)
        return notifier().openDay(day);
    m_armedDay = day;
    notifier().selectDay(day);
    // The explicit rebuild puts the "Open day" tooltip on the armed cell even if the day was
    // already selected and selectDay() therefore changed nothing.
    rebuild();
}

void CalendarScreenModel::openDay(const QString &isoDate)
{
    if (const QDate day = dateOf(isoDate); day.isValid())
        notifier().openDay(day);
}

void CalendarScreenModel::openMonth(int month)
{
    // The tapped card gives only its month number. The year comes from the same anchorMonth that
    // buildYear() drew the cards for.
    notifier().openMonth(viewState().anchorMonth.year(), month);
}

void CalendarScreenModel::addTaskOn(const QString &isoDate)
{
    // No time is passed, in contrast to openSlot(), so the seam can tell a tap on a day from a tap
    // on an hour.
    if (const QDate day = dateOf(isoDate); day.isValid() && m_seams.addTask)
        m_seams.addTask(day, std::nullopt);
}

void CalendarScreenModel::openSlot(const QString &isoDate, int minute)
{
    // The minute counts from midnight and is split into hour and minute: 570 becomes 9:30. It has
    // to lie in 0..1439, since QTime is invalid beyond that.
    if (const QDate day = dateOf(isoDate); day.isValid() && m_seams.addTask)
        m_seams.addTask(day, QTime(minute / 60, minute % 60));
}

void CalendarScreenModel::openTask(const QString &taskId)
{
    if (m_seams.push)
        m_seams.push(QStringLiteral("/tasks/") + taskId);
}

QString CalendarScreenModel::remember(const GoogleCalendarEvent &event)
{
    // The "e:" and "t:" prefixes keep an event and a task with equal ids apart. buildTimeline()
    // puts together the same strings to find the item being resized, so the formats must change
    // together. An event drawn on several days has one entry, which the later call overwrites.
    QString key = QStringLiteral("e:") + eventKey(event);
    m_items.insert_or_assign(key, DraggedItem{event, std::nullopt});
    return key;
}

QString CalendarScreenModel::remember(const Task &task)
{
    QString key = QStringLiteral("t:") + task.id;
    // Exactly one of the two optionals is filled. The readers rely on this: where event is empty
    // they dereference task without a further test.
    m_items.insert_or_assign(key, DraggedItem{std::nullopt, task});
    return key;
}

std::optional<DragPayload> CalendarScreenModel::payloadOf(const QString &itemKey) const
{
    // A key whose row is no longer drawn is not found and gives no payload, so a drag that
    // outlives its row is refused by the hover, drop and accept methods alike.
    const auto found = m_items.find(itemKey);
    if (found == m_items.end())
        return std::nullopt;
    if (found->second.event)
        return eventPayload(*found->second.event, {});
    return taskPayload(*found->second.task, {});
}

void CalendarScreenModel::openEventMenu(const QString &itemKey, double x, double y, double width, double height)
{
    const auto found = m_items.find(itemKey);
    if (found == m_items.end() || !found->second.event)
        return;
    // The event is copied out of the map because a rebuild may clear m_items while the menu is
    // open.
    detach(runEventMenu(QPointer(this), *found->second.event, QRectF(x, y, width, height)),
           QStringLiteral("CalendarScreen.eventMenu"));
}

QCoro::Task<> CalendarScreenModel::runEventMenu(QPointer<CalendarScreenModel> self, GoogleCalendarEvent event,
                                                QRectF anchor)
{
    if (!self || !self->m_seams.chooseFromMenu)
        co_return;
    const bool hasNote = self->m_container.read(eventNoteMapProvider).contains(event.id);
    QList<ChoiceMenuItem> items;
    items.append(ChoiceMenuItem{QStringLiteral("note"),
                                hasNote ? QStringLiteral("Open meeting note") : QStringLiteral("Create meeting note"),
                                {}});
    // Only an event that recurs gets the occurrences item, so the menu has two or three entries.
    if (isRecurringEvent(event))
        items.append(ChoiceMenuItem{QStringLiteral("occurrences"), QStringLiteral("See next occurrences"), {}});
    items.append(ChoiceMenuItem{QStringLiteral("external"), QStringLiteral("Open in Google Calendar"), {}});
    const std::optional<QString> choice = co_await self->m_seams.chooseFromMenu(anchor, items);
    if (!self || !choice)
        co_return;
    if (*choice == u"note") {
        if (self->m_seams.createMeetingNote)
            self->m_seams.createMeetingNote(event);
    } else if (*choice == u"occurrences") {
        if (self->m_seams.showOccurrences)
            self->m_seams.showOccurrences(QStringLiteral("Next occurrences"),
                                          co_await nextOccurrencesText(&self->m_container, event));
    } else if (*choice == u"external" && event.htmlLink && self->m_seams.openLink) {
        self->m_seams.openLink(*event.htmlLink);
    }
}

void CalendarScreenModel::openEventNote(const QString &itemKey)
{
    const auto found = m_items.find(itemKey);
    if (found == m_items.end() || !found->second.event || !m_seams.openNote)
        return;
    const auto &notes = m_container.read(eventNoteMapProvider);
    // The map leads from event id to note id, and the note id is what the seam opens. An event
    // without a note does nothing here.
    if (const auto note = notes.find(found->second.event->id); note != notes.end())
        m_seams.openNote(note->second);
}

void CalendarScreenModel::openEventLink(const QString &itemKey)
{
    const auto found = m_items.find(itemKey);
    if (found != m_items.end() && found->second.event && found->second.event->htmlLink && m_seams.openLink)
        m_seams.openLink(*found->second.event->htmlLink);
}

// ---- Drops

void CalendarScreenModel::setDrag(QString label, QVariantMap preview)
{
    // Hover calls come with every pointer move, many of them with the same result. An equal label
    // and preview emit nothing, and clearing twice in a row is silent as well.
    if (label == m_dragLabel && preview == m_dragPreview)
        return;
    m_dragLabel = std::move(label);
    m_dragPreview = std::move(preview);
    emit dragChanged();
}

void CalendarScreenModel::hoverTime(const QString &itemKey, const QString &isoDate, double y)
{
    const std::optional<DragPayload> payload = payloadOf(itemKey);
    const QDate day = dateOf(isoDate);
    if (!payload || !day.isValid())
        return clearHover();
    const auto found = m_items.find(itemKey);
    const DraggedItem &item = found->second;
    const double hourHeight = timelineHourHeight(viewState().dayCount);
    // The item's own start minute takes part in finding the slot. dropOnTime() computes the slot
    // from the same three inputs, so the preview shows where the item will land; a change to one
    // calculation belongs in both.
    const std::optional<int> own = item.event ? eventStartMinute(*item.event) : taskStartMinute(*item.task);
    const int minute = dropMinuteAt(own, y, hourHeight);
    const DateTime slot = DateTime::local(day.year(), day.month(), day.day(), minute / 60, minute % 60);
    // A slot that dropActionFor() refuses for this item shows no preview, in agreement with
    // drop(), which asks the same question.
    if (!dropActionFor(*payload, TimeSlotTarget{slot}))
        return clearHover();
    // A task with a missing, zero or negative duration is previewed as 15 minutes; one with 45
    // keeps its 45.
    const int length = item.event ? eventDurationMinutes(*item.event)
                       : int(std::max<qint64>(item.task->extras->durationMinutes.value_or(0), 0)) >= 1
                           ? int(*item.task->extras->durationMinutes)
                           : 15;
    // Lengths up to 15 minutes show just the start time, so a task without a duration does not
    // appear to have an end. A 30-minute item at 9:00 shows the range from 9:00 to 9:30.
    const QString text = length < 16 ? formatClockTime(slot)
                                     : formatTimeRange(slot, slot + std::chrono::minutes(length));
    // Minutes are scaled to pixels: at an hour height of 48, minute 570 gives a top of 9.5 * 48 =
    // 456. The height has a lower bound so that short items stay visible.
    setDrag(text, QVariantMap{{QStringLiteral("date"), isoDate},
                              {QStringLiteral("top"), minute / 60.0 * hourHeight},
                              {QStringLiteral("height"), std::max(length / 60.0 * hourHeight, kMinBlockHeight)}});
}

void CalendarScreenModel::clearHover()
{
    setDrag({}, {});
}

bool CalendarScreenModel::drop(const QString &itemKey, const DropTarget &target)
{
    // The preview goes first, so it also disappears when the drop is refused below. A result of
    // true means that the move was accepted and started; it runs detached and may still fail
    // later.
    clearHover();
    const std::optional<DragPayload> payload = payloadOf(itemKey);
    if (!payload)
        return false;
    const std::optional<DropAction> action = dropActionFor(*payload, target);
    if (!action)
        return false;
    detach(runDrop(QPointer(this), *action, *payload), QStringLiteral("CalendarScreen.drop"));
    return true;
}

bool CalendarScreenModel::dropOnTime(const QString &itemKey, const QString &isoDate, double y)
{
    const auto found = m_items.find(itemKey);
    const QDate day = dateOf(isoDate);
    if (found == m_items.end() || !day.isValid())
        return false;
    const DraggedItem &item = found->second;
    const std::optional<int> own = item.event ? eventStartMinute(*item.event) : taskStartMinute(*item.task);
    const int minute = dropMinuteAt(own, y, timelineHourHeight(viewState().dayCount));
    return drop(itemKey, TimeSlotTarget{DateTime::local(day.year(), day.month(), day.day(), minute / 60, minute % 60)});
}

bool CalendarScreenModel::dropOnAllDay(const QString &itemKey, const QString &isoDate)
{
    return drop(itemKey, AllDaySlotTarget{dateOf(isoDate)});
}

bool CalendarScreenModel::dropOnMonthDay(const QString &itemKey, const QString &isoDate)
{
    return drop(itemKey, DayTarget{dateOf(isoDate), true});
}

bool CalendarScreenModel::acceptsAllDay(const QString &itemKey, const QString &isoDate) const
{
    const std::optional<DragPayload> payload = payloadOf(itemKey);
    // Asks the same dropActionFor() as drop() but starts nothing, so a view can query it during a
    // drag and highlight exactly what a drop would accept.
    return payload && dropActionFor(*payload, AllDaySlotTarget{dateOf(isoDate)}).has_value();
}

bool CalendarScreenModel::acceptsMonthDay(const QString &itemKey, const QString &isoDate) const
{
    const std::optional<DragPayload> payload = payloadOf(itemKey);
    return payload && dropActionFor(*payload, DayTarget{dateOf(isoDate), true}).has_value();
}

QCoro::Task<> CalendarScreenModel::runDrop(QPointer<CalendarScreenModel> self, DropAction action, DragPayload payload)
{
    if (!self)
        co_return;
    // Events are moved through the seams, tasks through the drop coordinator. The pointer leads
    // into payload, which lives in this coroutine's frame and so stays valid across the wait.
    // After either wait self is not touched again.
    if (const auto *event = std::get_if<EventDrag>(&payload.item)) {
        co_await dropEvent(self->m_seams.moves, std::move(action), event->event);
        co_return;
    }
    DropContext context;
    context.snackbar = self->m_seams.snackbar;
    co_await self->m_container.notifier(dropCoordinatorProvider).handleDrop(std::move(context), std::move(action),
                                                                          std::move(payload));
}

// ---- Resizing

void CalendarScreenModel::beginResize(const QString &itemKey, const QString &isoDate)
{
    const auto found = m_items.find(itemKey);
    const QDate day = dateOf(isoDate);
    if (found == m_items.end() || !day.isValid())
        return;
    const DraggedItem &item = found->second;
    std::optional<DateTime> start;
    int length = 0;
    if (item.event) {
        // An event without a wall span leaves start empty, and the resize is then not begun.
        if (const std::optional<WallSpan> span = eventWallSpan(*item.event))
            start = span->start;
        length = eventDurationMinutes(*item.event);
    } else {
        start = taskWallStart(*item.task);
        length = int(item.task->extras->durationMinutes.value_or(0));
    }
    if (!start)
        return;
    // The offset counts from midnight of the column's day, so it is negative for an item that
    // began earlier: 9:30 on that day gives 570, 23:00 on the day before gives -60. The second
    // argument is held at 0 or above, here 570 and 0.
    const int offset = int(wallMinutesFrom(day, *start));
    // The starting length is stored now because the rebuilds during the resize put the previewed
    // item into m_items, and its length there is no longer the original one.
    m_resize = ActiveResize{itemKey, resizeLimitsFor(offset, std::max(offset, 0)), length, 0};
    rebuild();
}

std::optional<int> CalendarScreenModel::resizePreview() const
{
    if (!m_resize)
        return std::nullopt;
    // The preview is worked out each time from the starting length and the whole distance dragged,
    // not from the last preview, so rounding does not pile up over many small moves.
    return resizePreviewMinutes(m_resize->startingLength, m_resize->delta, timelineHourHeight(viewState().dayCount),
                                m_resize->limits);
}

void CalendarScreenModel::updateResize(double deltaPixels)
{
    if (!m_resize)
        return;
    const std::optional<int> before = resizePreview();
    // The distance adds up in fractional pixels even when the preview stays the same, so slow
    // drags are not lost. Rows are built again only once the preview in minutes changes.
    m_resize->delta += deltaPixels;
    if (resizePreview() != before)
        rebuild();
}

void CalendarScreenModel::endResize()
{
    if (!m_resize)
        return;
    const std::optional<int> preview = resizePreview();
    const ActiveResize resize = *m_resize;
    const auto found = m_items.find(resize.itemKey);
    // With no change in length, or with the item gone from the rows, there is nothing to save: the
    // resize ends and the rebuild draws the block without a preview.
    if (!preview || *preview == resize.startingLength || found == m_items.end()) {
        m_resize.reset();
        rebuild();
        return;
    }
    // m_resize stays set while the save runs, so rebuilds in the meantime go on drawing the new
    // length and the block does not jump back. runResize() clears it afterwards.
    detach(runResize(QPointer(this), found->second, *preview), QStringLiteral("CalendarScreen.resize"));
}

namespace {

QCoro::Task<> setTaskDuration(ProviderContainer *container, QString taskId, int minutes)
{
    // Only the duration is set in the patch. The id is a by-value parameter and thus belongs to
    // the coroutine's frame, which may outlive the caller's string.
    UpdateTaskRequest patch;
    patch.durationMinutes = minutes;
    co_await container->notifier(taskMutationsProvider).updateTask(std::move(taskId), std::move(patch));
}

} // namespace

QCoro::Task<> CalendarScreenModel::runResize(QPointer<CalendarScreenModel> self, DraggedItem item, int minutes)
{
    if (item.event) {
        co_await moveGoogleEvent(self->m_seams.moves, *item.event, spanForDuration(*item.event, minutes));
    } else {
        ProviderContainer *container = &self->m_container;
        const QString id = item.task->id;
        // The lambda is no coroutine itself; it copies its captures into the parameters of
        // setTaskDuration(). The running task therefore does not depend on the lambda object
        // staying alive.
        const GuardedAction action = [container, id, minutes] { return setTaskDuration(container, id, minutes); };
        co_await ErrorSnackbar::guard(self->m_seams.snackbar, action);
    }
    if (!self)
        co_return;
    // Once the save has returned, the preview is dropped and the rows are drawn from what the
    // providers now hold.
    self->m_resize.reset();
    self->rebuild();
}

// ---- Building the rows

void CalendarScreenModel::watchWindow(const EventWindow &window)
{
    // rebuild() calls this every time, so an unchanged window must keep its subscription;
    // otherwise each change would subscribe again. It has to run before windowEvents(), which
    // reads the window stored here.
    if (m_window && *m_window == window)
        return;
    m_window = window;
    m_windowWatch.reset();
    m_windowWatch = holdSubscription(
        m_container.listen(drawnGoogleEventsProvider(window), [this](const auto &, const auto &) { rebuild(); }));
}

CalendarEvents CalendarScreenModel::windowEvents() const
{
    if (!m_window)
        return {};
    const AsyncValue<CalendarEvents> drawn = m_container.read(drawnGoogleEventsProvider(*m_window));
    // While events are loading, or after a failure without earlier data, the list is empty and the
    // view still draws its tasks. buildSyncBanner() looks at the error separately.
    return drawn.hasValue() ? drawn.value() : CalendarEvents{};
}

void CalendarScreenModel::rebuild()
{
    // A snapshot of all that the builders may replace, compared with the new rows at the end. The
    // lists are implicitly shared Qt containers, so copying them here is cheap.
    const auto before = std::tuple(m_loadState, m_monthCells, m_agenda, m_timeline, m_year, m_syncBanner);
    // Let go of the lists the last rebuild kept once this one holds what it reads again.
    const std::vector<std::shared_ptr<void>> lastKept = std::exchange(m_readKept, {});
    const auto &tasks = m_container.read(tasksProvider);
    // A value is looked for first, so tasks that are already there stay on show as "ready" during
    // a reload or after a failed one.
    m_loadState = tasks.hasValue()   ? QStringLiteral("ready")
                  : tasks.hasError() ? QStringLiteral("error")
                                     : QStringLiteral("loading");
    const CalendarViewState state = viewState();
    // The first of the two taps counts only within the month view. After leaving it, the next tap
    // on that day selects it again instead of opening it.
    if (state.viewMode != CalendarViewMode::month)
        m_armedDay.reset();
    // The builders below refill the map through remember(). Iterators and references into it end
    // here, so code that calls rebuild() must not use them afterwards.
    m_items.clear();
    switch (state.viewMode) {
    case CalendarViewMode::month: {
        const std::vector<QDate> days = monthGridDays(state.anchorMonth);
        // The window covers the whole grid, not just the month. For March 2026, whose 1st is a
        // Sunday, the 42 days run from February 23 to April 5.
        watchWindow(localDaysWindow(days.front(), int(days.size())));
        buildMonth(state, windowEvents());
        break;
    }
    case CalendarViewMode::day:
    case CalendarViewMode::timeline: {
        // The day mode shows one day and leaves the stored dayCount alone, so a larger count does
        // not widen its window.
        const int count = state.viewMode == CalendarViewMode::day ? 1 : state.dayCount;
        watchWindow(localDaysWindow(state.selectedDay, count));
        buildTimeline(state, windowEvents());
        break;
    }
    case CalendarViewMode::year:
        // No window is set for the year, so the last one and its watch stay in place and
        // buildSyncBanner() goes on reading that window's error.
        buildYear(state);
        break;
    }
    if (state.viewMode != CalendarViewMode::year)
        m_yearWatch.reset();
    buildSyncBanner();
    // The views draw their rows anew on every change; an equal rebuild keeps them (and a drag).
    if (before != std::tuple(m_loadState, m_monthCells, m_agenda, m_timeline, m_year, m_syncBanner) ||
        state != m_shownState) {
        // A changed state is announced even with equal rows, because subtitle(), viewLabel(),
        // dayCount() and others read the state directly and are not part of the comparison.
        m_shownState = state;
        emit changed();
    }
}

void CalendarScreenModel::buildSyncBanner()
{
    const AsyncValue<GoogleSyncStatus> status = m_container.read(googleSyncStatusProvider);
    // State and email stay empty until the status has a value. The problem is then judged from the
    // window's event error alone, if there is one.
    std::optional<GoogleSyncState> known;
    std::optional<QString> email;
    if (status.hasValue()) {
        known = status.value().state;
        email = status.value().email;
    }
    std::exception_ptr eventsError;
    if (m_window) {
        const AsyncValue<CalendarEvents> events = m_container.read(drawnGoogleEventsProvider(*m_window));
        if (events.hasError())
            eventsError = events.error();
    }
    const std::optional<GoogleSyncState> problem = calendarSyncProblem(known, eventsError);
    if (!problem) {
        // An empty map stands for "no banner", and runSyncBannerAction() tests for exactly that.
        m_syncBanner.clear();
        return;
    }
    const CalendarSyncBannerText text = calendarSyncBannerText(*problem, email);
    m_syncBanner = QVariantMap{{QStringLiteral("state"), enumName(*problem)},
                               {QStringLiteral("message"), text.message},
                               {QStringLiteral("button"), text.button},
                               {QStringLiteral("accent"), text.accent},
                               {QStringLiteral("opensSettings"), text.opensSettings},
                               {QStringLiteral("icon"), text.icon}};
}

// One row shape serves the agenda, the all-day chips and the timeline; timelineItemRow() adds the
// placement and replaces "draggable". The spoken text is the title, followed by a comma and the
// time if there is one.
QVariantMap CalendarScreenModel::eventRow(const GoogleCalendarEvent &event, const QString &itemKey)
{
    const auto &notes = m_container.read(eventNoteMapProvider);
    const auto note = notes.find(event.id);
    const QString title = eventTitle(event);
    const QString time = eventTimeText(event);
    return QVariantMap{{QStringLiteral("itemKey"), itemKey},
                       {QStringLiteral("kind"), QStringLiteral("event")},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("timeText"), time},
                       {QStringLiteral("spoken"), time.isEmpty() ? title : title + QStringLiteral(", ") + time},
                       {QStringLiteral("color"), eventBlockColor(event.calendarColor).name()},
                       {QStringLiteral("recurring"), isRecurringEvent(event)},
                       {QStringLiteral("declined"), isDeclinedBySelf(event)},
                       {QStringLiteral("hasNote"), note != notes.end()},
                       {QStringLiteral("hasLink"), event.htmlLink.has_value()},
                       {QStringLiteral("draggable"), isEventDraggable(event)}};
}

QVariantMap CalendarScreenModel::taskRow(const Task &task, const QString &itemKey)
{
    return QVariantMap{{QStringLiteral("itemKey"), itemKey},
                       {QStringLiteral("kind"), QStringLiteral("task")},
                       {QStringLiteral("taskId"), task.id},
                       {QStringLiteral("title"), task.title},
                       {QStringLiteral("priority"), enumName(task.priority)},
                       {QStringLiteral("completed"), task.completedAt.has_value()},
                       {QStringLiteral("draggable"), !task.completedAt.has_value()}};
}

void CalendarScreenModel::buildMonth(const CalendarViewState &state, const CalendarEvents &events)
{
    const QDate today = todayDate();
    const TasksByDay tasksByDay = readKept(calendarTasksByMonthProvider(state.anchorMonth));
    const std::map<QDate, CalendarEvents> byDay = eventsByDay(events);
    m_monthCells.clear();
    for (const QDate &day : monthGridDays(state.anchorMonth)) {
        const auto tasks = tasksByDay.find(day);
        // Days without tasks or events are missing from the maps, so absence has to be read as 0.
        const int taskCount = tasks == tasksByDay.end() ? 0 : int(tasks->second.tasks.size());
        const auto dayEvents = byDay.find(day);
        const int eventCount = dayEvents == byDay.end() ? 0 : int(dayEvents->second.size());
        QList<TaskPriority> priorities;
        if (tasks != tasksByDay.end()) {
            for (const auto &task : tasks->second.tasks)
                priorities.append(task->priority);
        }
        QStringList markers;
        // The event mark is added after the priorities, which leave room for it. A day with high,
        // medium and low tasks and one event gets the first two priorities and then "event", so
        // three marks in all.
        for (const TaskPriority priority : dayMarkerPriorities(priorities, eventCount))
            markers.append(enumName(priority));
        if (eventCount > 0)
            markers.append(QStringLiteral("event"));
        // Comparing month numbers is enough for "inMonth", since 42 days cannot reach the same
        // month of another year. The tooltip depends on the armed day, which is why arming a day
        // needs a rebuild.
        m_monthCells.append(QVariantMap{
            {QStringLiteral("date"), isoOf(day)},
            {QStringLiteral("day"), day.day()},
            {QStringLiteral("isToday"), day == today},
            {QStringLiteral("isSelected"), day == state.selectedDay},
            {QStringLiteral("inMonth"), day.month() == state.anchorMonth.month()},
            {QStringLiteral("markers"), markers},
            {QStringLiteral("tooltip"), m_armedDay == day ? QStringLiteral("Open day") : QString()},
            {QStringLiteral("spoken"), monthDaySummary(day, day == today, taskCount, eventCount)}});
    }
    // A selected day that no loaded event covers gets an empty list. The agenda's tasks have a
    // provider of their own, keyed by the day.
    buildAgenda(state.selectedDay, byDay.contains(state.selectedDay) ? byDay.at(state.selectedDay) : CalendarEvents{});
}

void CalendarScreenModel::buildAgenda(QDate day, const CalendarEvents &events)
{
    const TaskListSelection tasks = readKept(tasksForDateProvider(day));
    QVariantList eventRows;
    // remember() runs while the row is made, so a row's key can be looked up as soon as the row is
    // out.
    for (const GoogleCalendarEvent &event : sortedByStart(events))
        eventRows.append(eventRow(event, remember(event)));
    QVariantList taskRows;
    for (const auto &task : tasks.tasks)
        taskRows.append(taskRow(*task, remember(*task)));
    const int count = int(eventRows.size() + taskRows.size());
    m_agenda = QVariantMap{{QStringLiteral("date"), isoOf(day)},
                           {QStringLiteral("title"), formatWeekdayMonthDay(day)},
                           {QStringLiteral("countText"), itemCountText(count)},
                           {QStringLiteral("empty"), count == 0},
                           {QStringLiteral("events"), eventRows},
                           {QStringLiteral("tasks"), taskRows}};
}

void CalendarScreenModel::buildTimeline(const CalendarViewState &state, const CalendarEvents &events)
{
    const int count = showsOneDay(state) ? 1 : state.dayCount;
    const QDate first = state.selectedDay;
    const QDate today = todayDate();
    const int hourHeight = timelineHourHeight(count);
    const bool compact = timelineIsCompact(count);
    const TasksByDay tasksByDay = readKept(tasksForDateRangeProvider(DateRangeKey{first, count}));
    const auto &notes = m_container.read(eventNoteMapProvider);
    const std::optional<int> preview = resizePreview();
    // The window's timed events once, a resize's preview applied; the all-day ones become chips.
    CalendarEvents timed;
    CalendarEvents allDayEvents;
    // Taken by value because the event is either moved into one of the two lists or given a
    // previewed span first.
    for (GoogleCalendarEvent event : events) {
        if (isAllDayEvent(event)) {
            allDayEvents.push_back(std::move(event));
            continue;
        }
        // The preview is applied before the layout, so neighbouring blocks make room for the new
        // length while the drag goes on.
        if (preview && m_resize && m_resize->itemKey == QStringLiteral("e:") + eventKey(event))
            event = withEventSpan(event, EventSpan(spanForDuration(event, *preview)));
        timed.push_back(std::move(event));
    }
    const std::map<QDate, CalendarEvents> allDayByDay = eventsByDay(allDayEvents);
    // One task list per day column, under the same index j as the days. All of them must be filled
    // before the layout below, which takes the whole range at once.
    std::vector<TimelineTasks> timedTasks(static_cast<std::size_t>(count));
    QVariantList days;
    QVariantList allDay;
    QVariantList columns;
    bool hasAllDay = false;
    int todayIndex = -1;
    for (int j = 0; j < count; ++j) {
        const QDate day = first.addDays(j);
        if (day == today)
            todayIndex = j;
        days.append(QVariantMap{
            {QStringLiteral("date"), isoOf(day)},
            {QStringLiteral("weekday"),
             count == 1 ? formatWeekdayLong(day.dayOfWeek()) : formatWeekdayShort(day.dayOfWeek())},
            {QStringLiteral("day"), day.day()},
            {QStringLiteral("isToday"), day == today},
            {QStringLiteral("spoken"),
             formatWeekdayMonthDay(day) + (day == today ? QStringLiteral(", today") : QString())}});
        QVariantList chips;
        if (const auto tasks = tasksByDay.find(day); tasks != tasksByDay.end()) {
            for (const auto &task : tasks->second.tasks) {
                // A task without a due time has no place on the hour scale and becomes a chip in
                // the all-day row, next to the all-day events.
                if (!task->hasDueTime) {
                    chips.append(taskRow(*task, remember(*task)));
                    continue;
                }
                std::shared_ptr<const Task> shown = task;
                if (preview && m_resize && m_resize->itemKey == QStringLiteral("t:") + task->id) {
                    // The provider's tasks are shared and const, so the previewed duration goes
                    // into a copy that takes the task's place for this build.
                    auto resized = std::make_shared<Task>(*task);
                    resized->extras.edit().durationMinutes = *preview;
                    shown = resized;
                }
                timedTasks[std::size_t(j)].push_back(shown);
            }
        }
        if (const auto dayEvents = allDayByDay.find(day); dayEvents != allDayByDay.end()) {
            for (const GoogleCalendarEvent &event : dayEvents->second)
                chips.append(eventRow(event, remember(event)));
        }
        hasAllDay = hasAllDay || !chips.isEmpty();
        // The explicit QVariant keeps the chips together as one entry per day. Appending the list
        // directly would add its elements one by one and break the match between entry and day
        // index.
        allDay.append(QVariant(chips));
    }
    // The resulting items refer to their source by index, so timed and timedTasks must not be
    // reordered or resized between this call and the loop below.
    const std::vector<std::vector<TimelineItem>> laidOut =
        layoutTimelineDays(first, count, timed, timedTasks, isEventDraggable);
    for (int j = 0; j < count; ++j) {
        const QDate day = first.addDays(j);
        const TimelineTasks &dayTasks = timedTasks[std::size_t(j)];
        QVariantList items;
        for (const TimelineItem &item : laidOut[std::size_t(j)]) {
            const bool event = item.kind == TimelineItemKind::event;
            // For an event the index counts in the window-wide timed list, for a task in that
            // day's own list. Exactly one of the two pointers handed on is set.
            items.append(timelineItemRow(item, event ? &timed[std::size_t(item.index)] : nullptr,
                                         event ? nullptr : dayTasks[std::size_t(item.index)].get(), notes,
                                         TimelineScale{hourHeight, compact}));
        }
        columns.append(QVariantMap{{QStringLiteral("date"), isoOf(day)},
                                   {QStringLiteral("isToday"), day == today},
                                   {QStringLiteral("items"), items}});
    }
    const DateTime now = inUserZone(AppClock::now());
    // The minute timer runs only while today is among the columns. tickMinute() sets the current
    // minute at once and arms the timer; one that is already running is left alone, so frequent
    // rebuilds do not restart it.
    if (todayIndex < 0)
        m_minuteTimer.reset();
    else if (!m_minuteTimer)
        tickMinute();
    // A todayIndex of -1 means that today is not shown. With 3 days the count text is "3d" and the
    // tooltip "3 days"; fewer days are on offer above 1, more below kMaxTimelineDays.
    m_timeline = QVariantMap{{QStringLiteral("hourHeight"), hourHeight},
                             {QStringLiteral("compact"), compact},
                             {QStringLiteral("dayCount"), count},
                             {QStringLiteral("firstDay"), isoOf(first)},
                             {QStringLiteral("scrollHour"), timelineScrollHour(todayIndex >= 0, now.hour())},
                             {QStringLiteral("todayIndex"), todayIndex},
                             {QStringLiteral("days"), days},
                             {QStringLiteral("hasAllDay"), hasAllDay},
                             {QStringLiteral("allDay"), allDay},
                             {QStringLiteral("columns"), columns},
                             {QStringLiteral("canFewerDays"), count > 1},
                             {QStringLiteral("canMoreDays"), count < kMaxTimelineDays},
                             {QStringLiteral("dayCountText"), QString::number(count) + QLatin1Char('d')},
                             {QStringLiteral("dayCountTooltip"), QString::number(count) + QStringLiteral(" days")}};
}

QVariantMap CalendarScreenModel::timelineItemRow(const TimelineItem &item, const GoogleCalendarEvent *event,
                                                 const Task *task, const std::map<QString, QString> &notes,
                                                 TimelineScale scale)
{
    // Only top and height are taken from the geometry. The horizontal place travels as column and
    // count, so the row does not depend on a column width in pixels.
    const TimelineGeometry geometry = timelineItemGeometry(item, 0, scale.hourHeight);
    QVariantMap row = event ? eventRow(*event, remember(*event)) : taskRow(*task, remember(*task));
    // Measured from the segment's minutes, apart from the geometry's height. At an hour height of
    // 48, a 45-minute item gives 36: an event shows its time if not compact (over 30), a task does
    // not (over 40), and neither gets two lines.
    const double fullHeight = (item.segment.endMinute - item.segment.startMinute) / 60.0 * scale.hourHeight;
    if (event) {
        const auto note = notes.find(event->id);
        row.insert(QStringLiteral("noteId"), note == notes.end() ? QString() : note->second);
    } else if (item.kind == TimelineItemKind::taskBlock) {
        // The start can be dereferenced because buildTimeline() passes only tasks with a due time
        // to the layout. A block without a duration is labelled as 30 minutes long.
        const DateTime start = *taskWallStart(*task);
        row.insert(
            QStringLiteral("timeText"),
            formatTimeRange(start, start + std::chrono::minutes(task->extras->durationMinutes.value_or(30))));
        row.insert(QStringLiteral("color"), QString());
    }
    row.insert(QStringLiteral("key"), item.key);
    row.insert(QStringLiteral("blockKind"), item.kind == TimelineItemKind::event ? QStringLiteral("event")
                                            : item.kind == TimelineItemKind::taskBlock
                                                ? QStringLiteral("block")
                                                : QStringLiteral("marker"));
    row.insert(QStringLiteral("column"), item.slot.column);
    row.insert(QStringLiteral("count"), item.slot.count);
    row.insert(QStringLiteral("top"), geometry.top);
    row.insert(QStringLiteral("height"), geometry.height);
    row.insert(QStringLiteral("grabOffset"), timelineGrabOffset(item, scale.hourHeight));
    // insert() replaces the value that eventRow() or taskRow() has already set under this key, so
    // the layout's decision holds in the timeline.
    row.insert(QStringLiteral("draggable"), item.draggable);
    row.insert(QStringLiteral("resizable"), item.resizable);
    row.insert(QStringLiteral("twoLines"), fullHeight > 40);
    row.insert(QStringLiteral("showTime"), event ? !scale.compact && fullHeight > 30 : fullHeight > 40);
    return row;
}

void CalendarScreenModel::buildYear(const CalendarViewState &state)
{
    const int year = state.anchorMonth.year();
    const QDate today = todayDate();
    // Subscribes again only for another year or after the watch was dropped. The watch's own
    // callback comes back here through rebuild(), and without this test it would replace the
    // subscription it is running from.
    if (!m_yearWatch || m_watchedYear != year) {
        m_yearWatch.reset();
        m_watchedYear = year;
        m_yearWatch = holdSubscription(
            m_container.listen(yearHeatmapProvider(year), [this](const auto &, const auto &) { rebuild(); }));
    }
    const AsyncValue<YearHeatmap> loaded = m_container.read(yearHeatmapProvider(year));
    // A failed reload shows the error even if older data is there, unless another attempt is under
    // way. During such an attempt the older data is shown, or "loading" if there is none.
    if (!loaded.hasValue() || (loaded.hasError() && !loaded.isLoading())) {
        // Loading shows the placeholder; a failure its "Try again".
        m_year = QVariantMap{{QStringLiteral("state"), loaded.hasError() && !loaded.isLoading()
                                                           ? QStringLiteral("error")
                                                           : QStringLiteral("loading")},
                             {QStringLiteral("cards"), QVariantList()}};
        return;
    }
    const YearHeatmap &heatmap = loaded.value();
    QVariantList cards;
    for (int month = 1; month <= 12; ++month) {
        const bool current = year == today.year() && month == today.month();
        int completed = 0;
        int scheduled = 0;
        QVariantList cells;
        for (const std::optional<QDate> &day : yearMonthDays(year, month)) {
            // Blank cells carry no date or step and only hold the place in the week, so nothing is
            // added to the totals for them.
            if (!day) {
                cells.append(QVariantMap{{QStringLiteral("blank"), true}});
                continue;
            }
            const QString key = heatmapDayKey(*day);
            // A day missing from the heatmap counts as 0. Both totals run over all days of the
            // month, while the shading uses just one of the two numbers, depending on the day.
            const int done = heatmap.completed.contains(key) ? int(heatmap.completed.at(key)) : 0;
            const int due = heatmap.scheduled.contains(key) ? int(heatmap.scheduled.at(key)) : 0;
            completed += done;
            scheduled += due;
            // Today belongs to the past side: it is shaded by what was completed, and tomorrow is
            // the first day shaded by what is scheduled.
            const bool past = *day <= today;
            cells.append(QVariantMap{{QStringLiteral("blank"), false},
                                     {QStringLiteral("date"), key},
                                     {QStringLiteral("isToday"), *day == today},
                                     {QStringLiteral("scale"), past ? QStringLiteral("completed") : QStringLiteral("scheduled")},
                                     {QStringLiteral("step"), past ? completedStep(done, heatmap.averagePerDay)
                                                                   : scheduledStep(due)}});
        }
        cards.append(QVariantMap{{QStringLiteral("month"), month},
                                 {QStringLiteral("label"), formatMonthShort(month)},
                                 {QStringLiteral("isCurrent"), current},
                                 {QStringLiteral("spoken"), yearMonthSummary(year, month, current, completed, scheduled)},
                                 {QStringLiteral("cells"), cells}});
    }
    // The average is rounded to one decimal for display, so 2.34 reads "2.3"; the shading steps
    // above were worked out from the unrounded value.
    m_year = QVariantMap{{QStringLiteral("state"), QStringLiteral("ready")},
                         {QStringLiteral("completed"), heatmap.totalCompleted},
                         {QStringLiteral("streak"), heatmap.currentStreak},
                         {QStringLiteral("best"), heatmap.longestStreak},
                         {QStringLiteral("average"), QString::number(heatmap.averagePerDay, 'f', 1)},
                         {QStringLiteral("cards"), cards}};
}

} // namespace quellory
