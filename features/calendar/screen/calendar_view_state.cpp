/*
 * Holds the calendar's position as one small value and moves it with plain functions that take a
 * state and return a changed copy. CalendarViewNotifier feeds its current state through those
 * functions and publishes the result with setState, so key presses and menu choices end in the
 * same transitions. Month and year views read their period from anchorMonth, while timelines start
 * at selectedDay. The remaining functions derive titles, labels and the menu's view from a state
 * without changing it.
 */
#include "features/calendar/screen/calendar_view_state.h"

#include "core/time/app_clock.h"
#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

namespace quellory {

namespace {

// Drops the time of day from the app clock's now, so the result compares directly with the plain
// dates in the state.
QDate todayDate()
{
    const DateTime now = AppClock::now();
    return QDate(now.year(), now.month(), now.day());
}

} // namespace

CalendarViewState initialCalendarState(QDate today)
{
    // The month view ignores the day count of 3, but withMultiDay picks it up when the user first
    // switches to several days.
    return CalendarViewState{firstOfMonth(today), today, CalendarViewMode::month, 3};
}

// One day has two spellings: day mode, and a timeline with a count of 1. withViewMode and
// withOpenDay produce the second, so testing viewMode for day alone would miss them.
bool showsOneDay(const CalendarViewState &state)
{
    return state.viewMode == CalendarViewMode::day ||
           (state.viewMode == CalendarViewMode::timeline && state.dayCount == 1);
}

QDate firstOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

// The day an instant falls on for the user. A UTC value must be shifted first: 23:30 UTC on 4 May
// is already 5 May in a zone two hours ahead. Other values keep their own date fields.
QDate localDateOnly(const DateTime &value)
{
    const DateTime local = value.isUtc() ? inUserZone(value) : value;
    return QDate(local.year(), local.month(), local.day());
}

// Moves both dates, so every view lands on today; the view mode and day count stay as they are.
CalendarViewState goToToday(CalendarViewState state, QDate today)
{
    state.anchorMonth = firstOfMonth(today);
    state.selectedDay = today;
    return state;
}

CalendarViewState movePeriod(CalendarViewState state, int direction)
{
    switch (state.viewMode) {
    case CalendarViewMode::day:
    case CalendarViewMode::timeline: {
        const int step = state.viewMode == CalendarViewMode::timeline ? state.dayCount : 1;
        // A timeline moves by its whole width, so neighbouring periods neither overlap nor leave
        // gaps: from 30 January with 3 days, direction 1 gives 2 February. anchorMonth then
        // follows to 1 February, which keeps a later switch to the month view on the same dates.
        state.selectedDay = state.selectedDay.addDays(qint64(direction) * step);
        state.anchorMonth = firstOfMonth(state.selectedDay);
        break;
    }
    case CalendarViewMode::month:
        // Only the anchor moves here and in the year case. selectedDay stays behind, so switching
        // to a timeline afterwards starts at the day last selected, not in the month paged to.
        state.anchorMonth = firstOfMonth(state.anchorMonth).addMonths(direction);
        break;
    case CalendarViewMode::year:
        state.anchorMonth = firstOfMonth(state.anchorMonth).addYears(direction);
        break;
    }
    return state;
}

CalendarViewState withViewMode(CalendarViewState state, CalendarViewMode mode)
{
    // Day mode is turned into a one-day timeline and not stored. This overwrites dayCount, while
    // month and year leave it alone for a later return to several days.
    if (mode == CalendarViewMode::day)
        return withDayCount(state, 1);
    state.viewMode = mode;
    return state;
}

CalendarViewState withDayCount(CalendarViewState state, int count)
{
    state.viewMode = CalendarViewMode::timeline;
    // A count of zero or less becomes 1, so a timeline has at least one column and movePeriod a
    // step that isn't zero.
    state.dayCount = std::clamp(count, 1, kMaxTimelineDays);
    return state;
}

CalendarViewState withMultiDay(CalendarViewState state)
{
    // A count of 5 stays 5, but 1 would still be the day view, so it becomes 3. Going from 5 days
    // to Day and back therefore gives 3.
    return withDayCount(state, state.dayCount == 1 ? 3 : state.dayCount);
}

CalendarViewState withOpenDay(CalendarViewState state, QDate day)
{
    state.selectedDay = day;
    state.anchorMonth = firstOfMonth(day);
    state.viewMode = CalendarViewMode::timeline;
    state.dayCount = 1;
    return state;
}

// Leaves selectedDay untouched, so the opened month need not contain it.
CalendarViewState withOpenMonth(CalendarViewState state, int year, int month)
{
    state.anchorMonth = QDate(year, month, 1);
    state.viewMode = CalendarViewMode::month;
    return state;
}

QString calendarPeriodTitle(const CalendarViewState &state)
{
    switch (state.viewMode) {
    case CalendarViewMode::day:
    case CalendarViewMode::timeline: {
        if (showsOneDay(state))
            return formatWeekdayMonthDay(state.selectedDay);
        const QDate first = state.selectedDay;
        // The first day counts too, hence the minus one: 3 days from 30 January end on 1 February
        // and the title names both months, while 4 to 6 May names May once.
        const QDate last = first.addDays(state.dayCount - 1);
        QString title = formatMonthShort(first.month()) + QLatin1Char(' ') + QString::number(first.day()) +
                        QStringLiteral(" - ");
        if (last.month() != first.month())
            title += formatMonthShort(last.month()) + QLatin1Char(' ');
        return title + QString::number(last.day());
    }
    case CalendarViewMode::month:
        return monthName(state.anchorMonth.month()) + QLatin1Char(' ') + QString::number(state.anchorMonth.year());
    case CalendarViewMode::year:
        return QString::number(state.anchorMonth.year());
    }
    return {};
}

bool isCurrentPeriod(const CalendarViewState &state, QDate today)
{
    switch (state.viewMode) {
    case CalendarViewMode::day:
    case CalendarViewMode::timeline: {
        const int days = state.viewMode == CalendarViewMode::timeline ? state.dayCount : 1;
        // The end is exclusive: with 3 days from 4 May, today may be the 4th, 5th or 6th, but not
        // the 7th.
        return today >= state.selectedDay && today < state.selectedDay.addDays(days);
    }
    case CalendarViewMode::month:
        return state.anchorMonth.year() == today.year() && state.anchorMonth.month() == today.month();
    case CalendarViewMode::year:
        return state.anchorMonth.year() == today.year();
    }
    return false;
}

// Looks at the key code alone, so modifiers and text focus have to be checked before calling. An
// empty result means the key is no calendar shortcut.
std::optional<CalendarShortcut> calendarShortcutFor(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return CalendarShortcut::previousPeriod;
    case Qt::Key_Right:
        return CalendarShortcut::nextPeriod;
    case Qt::Key_T:
        return CalendarShortcut::today;
    case Qt::Key_D:
        return CalendarShortcut::dayView;
    case Qt::Key_W:
        return CalendarShortcut::multiDayView;
    case Qt::Key_M:
        return CalendarShortcut::monthView;
    case Qt::Key_Y:
        return CalendarShortcut::yearView;
    default:
        return std::nullopt;
    }
}

// These labels repeat the keys of calendarShortcutFor by hand; change both together.
QString calendarShortcutLabel(CalendarShortcut shortcut)
{
    switch (shortcut) {
    case CalendarShortcut::previousPeriod:
        return QStringLiteral("←");
    case CalendarShortcut::nextPeriod:
        return QStringLiteral("→");
    case CalendarShortcut::today:
        return QStringLiteral("T");
    case CalendarShortcut::dayView:
        return QStringLiteral("D");
    case CalendarShortcut::multiDayView:
        return QStringLiteral("W");
    case CalendarShortcut::monthView:
        return QStringLiteral("M");
    case CalendarShortcut::yearView:
        return QStringLiteral("Y");
    }
    return {};
}

QString calendarShortcutDescription(CalendarShortcut shortcut)
{
    switch (shortcut) {
    case CalendarShortcut::previousPeriod:
        return QStringLiteral("Previous day, week, month or year");
    case CalendarShortcut::nextPeriod:
        return QStringLiteral("Next day, week, month or year");
    case CalendarShortcut::today:
        return QStringLiteral("Go to today");
    case CalendarShortcut::dayView:
        return QStringLiteral("Day view");
    case CalendarShortcut::multiDayView:
        return QStringLiteral("Multi-day view");
    case CalendarShortcut::monthView:
        return QStringLiteral("Month view");
    case CalendarShortcut::yearView:
        return QStringLiteral("Year view");
    }
    return {};
}

// Reduces a state to the menu entry it belongs to, the reverse of chooseView. A timeline counts as
// Day or Multi-Day depending on its day count.
internal::CalendarView calendarViewOf(const CalendarViewState &state)
{
    if (state.viewMode == CalendarViewMode::year)
        return internal::CalendarView::year;
    if (state.viewMode == CalendarViewMode::month)
        return internal::CalendarView::month;
    return showsOneDay(state) || state.dayCount == 1 ? internal::CalendarView::day : internal::CalendarView::multiDay;
}

QString calendarViewLabel(internal::CalendarView view)
{
    switch (view) {
    case internal::CalendarView::day:
        return QStringLiteral("Day");
    case internal::CalendarView::multiDay:
        return QStringLiteral("Multi-Day");
    case internal::CalendarView::month:
        return QStringLiteral("Month");
    case internal::CalendarView::year:
        return QStringLiteral("Year");
    }
    return {};
}

// Watches no other provider, so midnight passing doesn't by itself move the selected day.
CalendarViewState CalendarViewNotifier::build(Ref &)
{
    return initialCalendarState(todayDate());
}

void CalendarViewNotifier::goToToday()
{
    // The qualifier is needed: inside the class, the plain name finds this member, which takes no
    // arguments and hides the free function.
    setState(quellory::goToToday(state(), todayDate()));
}

void CalendarViewNotifier::goToNextPeriod()
{
    setState(movePeriod(state(), 1));
}

void CalendarViewNotifier::goToPreviousPeriod()
{
    setState(movePeriod(state(), -1));
}

void CalendarViewNotifier::setViewMode(CalendarViewMode mode)
{
    setState(withViewMode(state(), mode));
}

void CalendarViewNotifier::showMultiDay()
{
    setState(withMultiDay(state()));
}

void CalendarViewNotifier::setDayCount(int count)
{
    setState(withDayCount(state(), count));
}

void CalendarViewNotifier::setAnchorMonth(QDate day)
{
    CalendarViewState next = state();
    next.anchorMonth = firstOfMonth(day);
    setState(next);
}

// anchorMonth stays put, so selecting a neighbouring month's day doesn't turn the month grid.
void CalendarViewNotifier::selectDay(QDate day)
{
    CalendarViewState next = state();
    next.selectedDay = day;
    setState(next);
}

void CalendarViewNotifier::openDay(QDate day)
{
    setState(withOpenDay(state(), day));
}

void CalendarViewNotifier::openMonth(int year, int month)
{
    setState(withOpenMonth(state(), year, month));
}

void CalendarViewNotifier::applyShortcut(CalendarShortcut shortcut)
{
    switch (shortcut) {
    case CalendarShortcut::previousPeriod:
        return goToPreviousPeriod();
    case CalendarShortcut::nextPeriod:
        return goToNextPeriod();
    case CalendarShortcut::today:
        return goToToday();
    case CalendarShortcut::dayView:
        return setViewMode(CalendarViewMode::day);
    case CalendarShortcut::multiDayView:
        return showMultiDay();
    case CalendarShortcut::monthView:
        return setViewMode(CalendarViewMode::month);
    case CalendarShortcut::yearView:
        return setViewMode(CalendarViewMode::year);
    }
}

void CalendarViewNotifier::chooseView(internal::CalendarView view)
{
    switch (view) {
    case internal::CalendarView::day:
        return setViewMode(CalendarViewMode::day);
    case internal::CalendarView::multiDay:
        return showMultiDay();
    case internal::CalendarView::month:
        return setViewMode(CalendarViewMode::month);
    case internal::CalendarView::year:
        return setViewMode(CalendarViewMode::year);
    }
}

const NotifierProvider<CalendarViewNotifier> calendarProvider(QStringLiteral("calendarProvider"), KeepAlive::yes);

} // namespace quellory
