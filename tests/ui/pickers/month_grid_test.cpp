// The month grid: how many weeks a month shows, which cells are its own, what is marked, and
// what the picker reports and shows as the user moves through the months.
#include "ui/pickers/month_grid.h"

#include "core/time/app_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Today is 15 January 2025 on this device, at noon so no zone moves the day.
struct ClockOnDay {
    explicit ClockOnDay(QDate day) : clock(DateTime::local(day.year(), day.month(), day.day(), 12).toTimePoint()) {}
    ManualClock clock;
    AppClock::Override use{clock};
};

int leadingNeighbours(const QList<MonthGridCell> &cells)
{
    int count = 0;
    while (count < cells.size() && !cells[count].inMonth)
        ++count;
    return count;
}

TEST(MonthGrid, ShowsExactlyTheWeeksTheMonthTouches)
{
    struct Case {
        QDate month;
        int rows;
        int leading;
        const char *why;
    };
    const Case cases[] = {
        {QDate(2021, 2, 1), 4, 0, "common-year February from a Monday"},
        {QDate(2027, 2, 1), 4, 0, "another common-year February from a Monday"},
        {QDate(2015, 2, 1), 5, 6, "common-year February from a Sunday"},
        {QDate(2024, 2, 1), 5, 3, "leap-year February from a Thursday"},
        {QDate(2025, 8, 1), 5, 4, "31 days from a Friday"},
        {QDate(2025, 3, 1), 6, 5, "31 days from a Saturday"},
        {QDate(2025, 11, 1), 5, 5, "30 days from a Saturday"},
        {QDate(2025, 6, 1), 6, 6, "30 days from a Sunday"},
        {QDate(2025, 9, 1), 5, 0, "30 days from a Monday"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QList<MonthGridCell> cells = monthGridCells(c.month, std::nullopt, QDate(2000, 1, 1));
        ASSERT_EQ(cells.size() % 7, 0);
        EXPECT_EQ(cells.size() / 7, c.rows);
        EXPECT_EQ(leadingNeighbours(cells), c.leading);
        // The grid starts on a Monday, as the calendar's weeks do, and holds every day of the month
        // once, in order.
        EXPECT_EQ(cells.front().date.dayOfWeek(), Qt::Monday);
        int own = 0;
        for (int i = 1; i < cells.size(); ++i)
            EXPECT_EQ(cells[i - 1].date.addDays(1), cells[i].date);
        for (const MonthGridCell &cell : cells)
            own += cell.inMonth ? 1 : 0;
        EXPECT_EQ(own, c.month.daysInMonth());
    }
}

TEST(MonthGrid, MarksOnlyTheMonthsOwnSelectedDayAndToday)
{
    // March 2025 starts on a Saturday: its grid begins with 24 February and ends with 6 April.
    const QDate march(2025, 3, 1);
    struct Case {
        std::optional<QDate> selected;
        QDate today;
        std::optional<QDate> markedSelected;
        std::optional<QDate> markedToday;
    };
    const Case cases[] = {
        {QDate(2025, 3, 5), QDate(2025, 3, 7), QDate(2025, 3, 5), QDate(2025, 3, 7)},
        // On a neighbour cell, neither the fill nor the ring.
        {QDate(2025, 2, 28), QDate(2025, 4, 2), std::nullopt, std::nullopt},
        {QDate(2025, 7, 1), QDate(2025, 3, 7), std::nullopt, QDate(2025, 3, 7)},
        {std::nullopt, QDate(2025, 3, 31), std::nullopt, QDate(2025, 3, 31)},
        // Today selected: the fill only.
        {QDate(2025, 3, 7), QDate(2025, 3, 7), QDate(2025, 3, 7), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selected ? c.selected->toString(Qt::ISODate).toStdString() : std::string("none"));
        std::optional<QDate> selected, today;
        for (const MonthGridCell &cell : monthGridCells(march, c.selected, c.today)) {
            if (cell.selected)
                selected = cell.date;
            if (cell.today && !cell.selected)
                today = cell.date;
        }
        EXPECT_EQ(selected, c.markedSelected);
        EXPECT_EQ(today, c.markedToday);
    }
}

TEST(MonthGrid, BoundsDisableTheDaysOutsideThem)
{
    const DayBounds bounds{QDate(2025, 3, 10), QDate(2025, 3, 20)};
    for (const MonthGridCell &cell : monthGridCells(QDate(2025, 3, 1), std::nullopt, QDate(2025, 3, 1), bounds))
        EXPECT_EQ(cell.enabled, cell.date >= QDate(2025, 3, 10) && cell.date <= QDate(2025, 3, 20))
            << cell.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(bounds.clamp(QDate(2025, 1, 1)), QDate(2025, 3, 10));
    EXPECT_EQ(bounds.clamp(QDate(2026, 1, 1)), QDate(2025, 3, 20));
    EXPECT_EQ(bounds.clamp(QDate(2025, 3, 12)), QDate(2025, 3, 12));
}

TEST(MonthDatePicker, HeaderButtonsMoveTheMonthWithoutReporting)
{
    const ClockOnDay today(QDate(2025, 1, 15));
    MonthDatePickerModel picker;
    QSignalSpy picked(&picker, &MonthDatePickerModel::dateSelected);
    picker.setSelectedDate(QDate(2025, 1, 20));
    EXPECT_EQ(picker.title(), QStringLiteral("Jan 2025"));
    picker.previousMonth();
    EXPECT_EQ(picker.title(), QStringLiteral("Dec 2024"));
    for (int i = 0; i < 13; ++i)
        picker.nextMonth();
    EXPECT_EQ(picker.title(), QStringLiteral("Jan 2026"));
    picker.goToThisMonth();
    EXPECT_EQ(picker.title(), QStringLiteral("Jan 2025"));
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(picker.selectedDate(), QDate(2025, 1, 20));
}

TEST(MonthDatePicker, ANeighbourTapShowsItsMonthAndReportsLocalMidnight)
{
    const ClockOnDay today(QDate(2025, 1, 15));
    MonthDatePickerModel picker;
    picker.setSelectedDate(QDate(2025, 3, 20));
    QSignalSpy picked(&picker, &MonthDatePickerModel::dateSelected);
    // March 2025's last row ends with 1 to 6 April.
    const QList<MonthGridCell> cells = picker.cells();
    const auto second = std::find_if(cells.begin(), cells.end(),
                                     [](const MonthGridCell &cell) { return cell.date == QDate(2025, 4, 2); });
    ASSERT_NE(second, cells.end());
    EXPECT_GE(second - cells.begin(), cells.size() - 7) << "in the last row";
    picker.pick(int(second - cells.begin()));
    EXPECT_EQ(picker.title(), QStringLiteral("Apr 2025"));
    ASSERT_EQ(picked.count(), 1);
    const QDateTime midnight = picked.at(0).at(0).toDateTime();
    EXPECT_EQ(midnight.date(), QDate(2025, 4, 2));
    EXPECT_EQ(midnight.time(), QTime(0, 0));
    EXPECT_EQ(midnight.timeSpec(), Qt::LocalTime);
    // A day of the shown month is reported and the month stays.
    picker.pick(10);
    EXPECT_EQ(picker.title(), QStringLiteral("Apr 2025"));
    EXPECT_EQ(picked.count(), 2);
}

TEST(MonthDatePicker, OpensOnTheSelectionsMonthAndThenNeverFollowsIt)
{
    const ClockOnDay today(QDate(2025, 1, 15));
    MonthDatePickerModel picker;
    picker.setSelectedDate(QDate(2025, 5, 3));
    EXPECT_EQ(picker.title(), QStringLiteral("May 2025"));
    // "Tomorrow" chosen elsewhere: the grid stays on May and marks nothing.
    picker.setSelectedDate(QDate(2025, 1, 16));
    EXPECT_EQ(picker.title(), QStringLiteral("May 2025"));
    for (const MonthGridCell &cell : picker.cells())
        EXPECT_FALSE(cell.selected);

    // Without a selection it opens on this month with only the today ring.
    MonthDatePickerModel empty;
    empty.setSelectedDate(QDate());
    EXPECT_EQ(empty.title(), QStringLiteral("Jan 2025"));
    int rings = 0;
    for (const MonthGridCell &cell : empty.cells()) {
        EXPECT_FALSE(cell.selected);
        rings += cell.today ? 1 : 0;
    }
    EXPECT_EQ(rings, 1);
}

TEST(MonthDatePicker, KeepsToItsBounds)
{
    const ClockOnDay today(QDate(2025, 1, 15));
    MonthDatePickerModel picker;
    picker.setFirstIso(QStringLiteral("2025-01-15"));
    picker.setLastIso(QStringLiteral("2025-02-10"));
    picker.setSelectedIso(QStringLiteral("2024-06-01")); // before the first day: opens on that day's month
    EXPECT_EQ(picker.title(), QStringLiteral("Jan 2025"));
    EXPECT_FALSE(picker.canGoBack());
    picker.previousMonth();
    EXPECT_EQ(picker.title(), QStringLiteral("Jan 2025"));
    QSignalSpy picked(&picker, &MonthDatePickerModel::dayPicked);
    picker.pick(0); // 30 December, outside the bounds
    EXPECT_EQ(picked.count(), 0);
    picker.nextMonth();
    EXPECT_EQ(picker.title(), QStringLiteral("Feb 2025"));
    EXPECT_FALSE(picker.canGoForward());
}

} // namespace
} // namespace quellory
