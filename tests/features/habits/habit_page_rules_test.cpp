// What the habit page works out itself: the late reminder's day, the log's lines, the last 30 days,
// the history grid, the reminder times and the milestone sentence.

#include "features/habits/data/habit_page_rules.h"

#include "core/time/date_labels.h"
#include "core/time/date_time.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Tuesday.
const QDate kToday(2026, 3, 11);

// Builds a habit made 38 days before kToday, so its creation day does not get in the way unless a
// case changes it. The target of 8 holds for a boolean habit too. Cases that need a finished day
// say so through the summary's complete flag.
Habit habitOf(const char *kind, const char *direction = "at_least")
{
    Habit habit;
    habit.id = QStringLiteral("h1");
    habit.title = QStringLiteral("Read");
    habit.habitKind = QString::fromLatin1(kind);
    habit.goalDirection = QString::fromLatin1(direction);
    habit.periodTarget = 8;
    habit.createdAt = DateTime::local(2026, 2, 1, 9);
    return habit;
}

// The total and the complete flag are set apart from each other, so a test can ask for a day over
// its target that is not complete, or a complete day with nothing logged.
std::shared_ptr<const HabitDaySummary> summaryOf(const QDate &day, double total, bool complete)
{
    HabitDaySummary summary;
    summary.day = DateTime::local(day.year(), day.month(), day.day());
    summary.total = total;
    summary.complete = complete;
    return std::make_shared<const HabitDaySummary>(summary);
}

// The id is made from the day, so two records of one day would share it. The check-in time is 8:05
// local on that same day.
std::shared_ptr<const HabitCheckin> recordOf(const QDate &day, double value, bool skipped)
{
    HabitCheckin record;
    record.id = QStringLiteral("c-") + day.toString(Qt::ISODate);
    record.value = value;
    record.skipped = skipped;
    record.localDate = DateTime::local(day.year(), day.month(), day.day());
    record.checkedAt = DateTime::local(day.year(), day.month(), day.day(), 8, 5);
    return std::make_shared<const HabitCheckin>(record);
}

TEST(HabitPromptDay, OnlyAMissedRecentDayIsOffered)
{
    const QDate yesterday = kToday.addDays(-1);
    Habit createdYesterday = habitOf("boolean");
    // Made half an hour before midnight. Yesterday is still offered, since the creation day counts
    // by its date and not by its hour.
    createdYesterday.createdAt = DateTime::local(2026, 3, 10, 23, 30);
    // The offer reaches from one to six days back, here 10 March down to 5 March, while 4 March is
    // too old. Within that range a skipped or complete day is not offered, but a part total such
    // as 3 of 8 is. A limit gets no offer, as a day with nothing logged already keeps it.
    const struct {
        const char *name;
        Habit habit;
        std::optional<QDate> day;
        RecordList<HabitDaySummary> summaries;
        RecordList<HabitCheckin> records;
        std::optional<QDate> offered;
    } cases[] = {
        {"yesterday, not done", habitOf("boolean"), yesterday, {}, {}, yesterday},
        {"yesterday, part done",
         habitOf("measurable"),
         yesterday,
         {summaryOf(yesterday, 3, false)},
         {},
         yesterday},
        {"six days back", habitOf("boolean"), kToday.addDays(-6), {}, {}, kToday.addDays(-6)},
        {"made yesterday evening", createdYesterday, yesterday, {}, {}, yesterday},
        {"no day", habitOf("boolean"), std::nullopt, {}, {}, std::nullopt},
        {"seven days back", habitOf("boolean"), kToday.addDays(-7), {}, {}, std::nullopt},
        {"today", habitOf("boolean"), kToday, {}, {}, std::nullopt},
        {"tomorrow", habitOf("boolean"), kToday.addDays(1), {}, {}, std::nullopt},
        {"before the habit existed", createdYesterday, kToday.addDays(-2), {}, {}, std::nullopt},
        {"skipped", habitOf("boolean"), yesterday, {}, {recordOf(yesterday, 0, true)}, std::nullopt},
        {"already complete",
         habitOf("boolean"),
         yesterday,
         {summaryOf(yesterday, 1, true)},
         {},
         std::nullopt},
        {"a limit", habitOf("measurable", "at_most"), yesterday, {}, {}, std::nullopt},
    };
    // Today is passed in, so the cases do not depend on the date of the run.
    for (const auto &entry : cases)
        EXPECT_EQ(habitPromptDay(entry.habit, entry.day, kToday, entry.summaries, entry.records),
                  entry.offered)
            << entry.name;
}

TEST(HabitCheckinLog, LinesByKindOfRecord)
{
    Habit running = habitOf("measurable");
    running.unit = QStringLiteral("km");
    Habit unitless = habitOf("measurable");
    // A skip comes before the kind of habit: both kinds read "Skipped". Otherwise a boolean record
    // reads "Done", and a measured one shows its amount, with 3.0 written as 3 and no space left
    // behind when there is no unit.
    const struct {
        Habit habit;
        double value;
        bool skipped;
        const char *text;
    } cases[] = {
        {running, 2.5, false, "+2.5 km"},       {running, 3, false, "+3 km"},
        {running, 0, true, "Skipped"},          {unitless, 3, false, "+3"},
        {habitOf("boolean"), 1, false, "Done"}, {habitOf("boolean"), 0, true, "Skipped"},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(habitCheckinText(entry.habit, *recordOf(kToday, entry.value, entry.skipped)),
                  QString::fromLatin1(entry.text))
            << entry.text;
}

TEST(HabitCheckinLog, DatesReadInLocalTimeWithTheClockSetting)
{
    // Within this year, so no year is written.
    const int year = QDate::currentDate().year();
    const QDate day(year, 3, 10);
    // The date falls on another weekday each year, so the expected name is worked out and not
    // written down.
    const QString weekday = formatWeekdayShort(day.dayOfWeek());
    HabitCheckin record;
    record.checkedAt = DateTime::local(year, 3, 10, 17, 5);
    const struct {
        bool clock24;
        QString text;
    } cases[] = {
        {true, weekday + QStringLiteral(", Mar 10 · 17:05")},
        {false, weekday + QStringLiteral(", Mar 10 · 5:05 PM")},
    };
    for (const auto &entry : cases) {
        // The source is shared by the whole program and this one refers to entry, so it is
        // replaced on the next turn and again after the loop, before the setting is read once
        // more.
        setUses24HourClockSource([&] { return entry.clock24; });
        EXPECT_EQ(habitCheckinDateText(record), entry.text);
    }

    // A moment stored in UTC is shown on the local clock, whatever the zone.
    setUses24HourClockSource([] { return true; });
    record.checkedAt = DateTime::utc(year, 6, 1, 23, 30);
    // Qt's own conversion gives the expected time. One hour east of UTC, 23:30 on 1 June is 00:30
    // on 2 June, so the day is checked as well as the clock.
    const QDateTime local = QDateTime(QDate(year, 6, 1), QTime(23, 30), Qt::UTC).toLocalTime();
    EXPECT_TRUE(habitCheckinDateText(record).endsWith(local.toString(QStringLiteral(" · HH:mm"))))
        << habitCheckinDateText(record).toStdString();
    EXPECT_TRUE(habitCheckinDateText(record).contains(QString::number(local.date().day())));
    // Takes the test's source away again, or later tests in the same run would read its setting.
    setUses24HourClockSource({});
}

TEST(HabitCompletions, TheLast30DaysHoldThirtyOneDays)
{
    // Both ends count: 30 days back is 9 February and is in, 31 back is 8 February and is out. The
    // day three back is not complete, which leaves 2 of the 4.
    const RecordList<HabitDaySummary> summaries{
        summaryOf(kToday.addDays(-31), 1, true), summaryOf(kToday.addDays(-30), 1, true),
        summaryOf(kToday.addDays(-3), 1, false), summaryOf(kToday, 1, true)};
    EXPECT_EQ(habitCompletionsInLast30Days(summaries, kToday), 2);
    EXPECT_EQ(habitCompletionsInLast30Days({}, kToday), 0);
}

TEST(HabitHistoryGrid, WeeksFitTheWidthAndDaysTakeTheirStep)
{
    // The count stays between 6 and 26 weeks, so no width at all still gives 6 and 2000 gives no
    // more than 26. 463 and 464 lie on the two sides of the last step.
    const struct {
        double width;
        int weeks;
    } widths[] = {{0, 6}, {120, 6}, {139, 7}, {463, 25}, {464, 26}, {2000, 26}};
    for (const auto &entry : widths)
        EXPECT_EQ(habitHistoryWeekCount(entry.width), entry.weeks) << entry.width;

    const QDate partDay = kToday.addDays(-1);
    const QDate fullDay = kToday.addDays(-2);
    const QDate keptLimit = kToday.addDays(-8);
    // Against a target of 8 these are a part day, a full day, a complete day with a total of 0,
    // and a day over the target that is not complete.
    const RecordList<HabitDaySummary> summaries{summaryOf(partDay, 3, false), summaryOf(fullDay, 8, true),
                                                summaryOf(keptLimit, 0, true), summaryOf(kToday, 9, false)};
    // A width of 120 gives 6 columns of 7 days: 42 days, from Monday 2 February to Sunday 15
    // March.
    const auto grid = habitHistoryGrid(summaries, 8, kToday, 120);
    ASSERT_EQ(grid.size(), 6u);
    for (const auto &column : grid) {
        ASSERT_EQ(column.size(), 7u);
        EXPECT_EQ(column.front().date.dayOfWeek(), 1) << "weeks start on Monday";
    }
    EXPECT_EQ(grid.back().back().date, QDate(2026, 3, 15)) << "the last column ends on this week's Sunday";
    EXPECT_EQ(grid.front().front().date, QDate(2026, 2, 2));
    // A day outside the grid gives a default cell, so a wrong date shows up as a failed check.
    const auto cellOf = [&](const QDate &day) {
        for (const auto &column : grid) {
            for (const auto &cell : column) {
                if (cell.date == day)
                    return cell;
            }
        }
        return HabitHistoryCell{};
    };
    // The date part comes from the same formatter the app uses, so the checks below fix what
    // follows the dot.
    const auto dayText = [](const QDate &day) {
        return formatWeekdayDate(DateTime::local(day.year(), day.month(), day.day())) + QStringLiteral(" · ");
    };
    EXPECT_EQ(cellOf(partDay).step, 2) << "3 of 8 is the second step";
    EXPECT_EQ(cellOf(partDay).tooltip, dayText(partDay) + QStringLiteral("3"));
    // The top step belongs to the complete flag and not to the total: 8 with the flag gives 4, as
    // does 0 with it, while 9 without it stops at 3.
    EXPECT_EQ(cellOf(fullDay).step, 4);
    EXPECT_EQ(cellOf(keptLimit).step, 4) << "a kept limit is complete with nothing logged";
    EXPECT_EQ(cellOf(keptLimit).tooltip, dayText(keptLimit) + QStringLiteral("0 ✓"));
    EXPECT_EQ(cellOf(kToday).step, 3) << "more than the target, not complete: the top part step";
    EXPECT_TRUE(cellOf(kToday).isToday);
    EXPECT_EQ(cellOf(kToday.addDays(-3)).step, 0);
    // A day without a summary says so, unlike the kept limit, which has a summary with a total of
    // 0.
    EXPECT_EQ(cellOf(kToday.addDays(-3)).tooltip, dayText(kToday.addDays(-3)) + QStringLiteral("no data"));
    // The last column runs on to Sunday, so it holds days after today. They are marked and carry
    // no tooltip.
    EXPECT_TRUE(cellOf(kToday.addDays(1)).future);
    EXPECT_TRUE(cellOf(kToday.addDays(1)).tooltip.isEmpty());

    // A target of 0 cannot be divided by, so the share is taken as one half. That lands on the
    // same step as 3 of 8.
    const auto untargeted = habitHistoryGrid({summaryOf(partDay, 1, false)}, 0, kToday, 120);
    // Columns start on Monday and dayOfWeek() counts from 1, hence the minus one.
    EXPECT_EQ(untargeted.back()[partDay.dayOfWeek() - 1].step, 2) << "no target counts as half done";
}

TEST(HabitReminderTimes, ReadAsTheClockSettingWritesThem)
{
    // Bad times are still shown: a part that is not a number or is missing reads as 0, and one
    // that is too large is held at its limit, so "25:99" becomes 23:59. Seconds are dropped.
    const struct {
        const char *remindAt;
        bool clock24;
        const char *shown;
    } cases[] = {
        {"7:5", true, "07:05"},         {"x:30", true, "00:30"}, {"08:00:00", true, "08:00"},
        {"18:30:00", false, "6:30 PM"}, {"", true, "00:00"},     {"25:99", true, "23:59"},
    };
    for (const auto &entry : cases) {
        setUses24HourClockSource([&] { return entry.clock24; });
        EXPECT_EQ(habitReminderTimeText(QString::fromLatin1(entry.remindAt)),
                  QString::fromLatin1(entry.shown))
            << entry.remindAt;
    }
    setUses24HourClockSource({});
    // The stored form is the same under either clock setting: 24 hours, two digits and seconds.
    EXPECT_EQ(habitRemindAtText(QTime(18, 30)), QStringLiteral("18:30:00"));
    EXPECT_EQ(habitRemindAtText(QTime(7, 5)), QStringLiteral("07:05:00"));
}

TEST(HabitMilestones, SentencesByMilestoneAndPeriod)
{
    // The full year sentence needs both 365 and days. 365 weeks get the ordinary one, and the
    // ending changes with the number, as 7 and 100 show.
    const struct {
        qint64 milestone;
        const char *period;
        const char *text;
    } cases[] = {
        {7, "day", "7-day streak on Read, keep it going"},
        {365, "day", "A full year of Read, 365 days"},
        {365, "week", "365-week streak on Read, keep it going"},
        {100, "month", "100-month streak on Read, quite the run"},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(
            streakMilestoneText(entry.milestone, QString::fromLatin1(entry.period), QStringLiteral("Read")),
            QString::fromLatin1(entry.text));
}

} // namespace
} // namespace quellory
