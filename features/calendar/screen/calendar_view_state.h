#pragma once

// The period and view the calendar shows, kept for the application's lifetime, with the moves between
// periods, the header's title and current-period test, the keyboard vocabulary and the date label the
// calendar's views share. Days are local dates; moving by days recomputes the date fields, so a
// daylight-saving change never shifts a day.

#include "core/time/date_time.h"
#include "core/types/enums.h"
#include "platform/providers/providers.h"

#include <QDate>
#include <QString>

#include <optional>

namespace quellory {

struct CalendarViewState {
    QDate anchorMonth; // first day of the month the month view shows; its year is the year view's
    QDate selectedDay; // the selected date; the timeline's first day
    CalendarViewMode viewMode = CalendarViewMode::month;
    int dayCount = 3; // 1..14

    friend bool operator==(const CalendarViewState &, const CalendarViewState &) = default;
};

inline constexpr int kMaxTimelineDays = 14;

// Month view of the current month, today selected, three days for the multi-day timeline.
CalendarViewState initialCalendarState(QDate today);
// Whether the state shows a one-day timeline (mode day, or timeline with one day).
bool showsOneDay(const CalendarViewState &state);

// The operations, as pure functions of the state (the notifier publishes their results).
CalendarViewState goToToday(CalendarViewState state, QDate today);
CalendarViewState movePeriod(CalendarViewState state, int direction);
CalendarViewState withViewMode(CalendarViewState state, CalendarViewMode mode);
CalendarViewState withDayCount(CalendarViewState state, int count);
CalendarViewState withMultiDay(CalendarViewState state);
CalendarViewState withOpenDay(CalendarViewState state, QDate day);
CalendarViewState withOpenMonth(CalendarViewState state, int year, int month);

// The local calendar date of a value: a UTC value is read in the user's zone first.
QDate localDateOnly(const DateTime &value);
QDate firstOfMonth(QDate day);

// The header subtitle: the day label, "Mar 3 - 9" / "Mar 30 - Apr 2", "March 2026" or "2026".
QString calendarPeriodTitle(const CalendarViewState &state);
bool isCurrentPeriod(const CalendarViewState &state, QDate today);

// The shortcut of a key (Qt::Key), none for any other key.
std::optional<CalendarShortcut> calendarShortcutFor(int key);
QString calendarShortcutLabel(CalendarShortcut shortcut);
QString calendarShortcutDescription(CalendarShortcut shortcut);

// The "View" menu's entry for a state, and the label of an entry ("Day", "Multi-Day", "Month", "Year").
internal::CalendarView calendarViewOf(const CalendarViewState &state);
QString calendarViewLabel(internal::CalendarView view);

class CalendarViewNotifier final : public Notifier<CalendarViewState> {
public:
    CalendarViewState build(Ref &ref) override;

    void goToToday();
    void goToNextPeriod();
    void goToPreviousPeriod();
    void setViewMode(CalendarViewMode mode);
    void showMultiDay();
    void setDayCount(int count);
    void setAnchorMonth(QDate day);
    void selectDay(QDate day);
    void openDay(QDate day);
    void openMonth(int year, int month);
    void applyShortcut(CalendarShortcut shortcut);
    // Chooses an entry of the "View" menu.
    void chooseView(internal::CalendarView view);
};
extern const NotifierProvider<CalendarViewNotifier> calendarProvider;

} // namespace quellory
