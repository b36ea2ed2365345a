/*
 * Checks the texts that describe a repeating task: the summary of its rule, ordinal numbers, how
 * much of the series is left and when it next falls due. The repeating() helper builds a recurring
 * task and hands it to a callback, so a table row states just what differs from the bare rule. The
 * progress tests run in a fixture that pins the app clock to noon on 10 March 2026, which makes
 * words such as "Tomorrow" predictable. Table rows run in loops that label a failure with the row
 * it came from.
 */
#include "features/tasks/public/recurrence_texts.h"

#include "core/time/app_clock.h"
#include "core/time/date_labels.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

// The callback runs after the defaults are set, so it can also undo them, as the rows that turn
// isRecurring off or reset the frequency do. It may be left empty; the check below matters because
// calling an empty std::function throws.
Task repeating(RecurrenceFrequency frequency, std::function<void(Task &)> change = {})
{
    Task task;
    task.isRecurring = true;
    task.repeat.edit().recurrenceFrequency = frequency;
    if (change)
        change(task);
    return task;
}

TEST(RecurrenceSummary, WordsEveryRule)
{
    using enum RecurrenceFrequency;
    // Callbacks that use this capture it by reference. That works because repeating() calls them
    // at once, while the table is being built and this local is still alive.
    const auto relative = [](Task &t) {
        t.repeat.edit().recurrenceScheduleType = RecurrenceScheduleType::relative;
    };
    struct Case {
        Task task;
        const char *summary;
    };
    // Weekdays are numbered from 0 for Monday to 6 for Sunday. Full sets get a name of their own:
    // 0 to 4 is "Weekdays", 5 and 6 "Weekends", and all seven read as "Daily" even though the
    // frequency is weekly.
    const Case cases[] = {
        {repeating(daily), "Daily"},
        {repeating(weekly), "Weekly"},
        {repeating(weekly, [](Task &t) { t.repeat.edit().recurrenceInterval = 1; }), "Weekly"},
        {repeating(weekly,
                   [](Task &t) {
                       // Listed as 6 before 5 to show that the order of the list does not matter.
                       t.repeat.edit().recurrenceWeekdays = QList<qint64>{6, 5};
                   }),
         "Weekends"},
        {repeating(weekly,
                   [](Task &t) {
                       t.repeat.edit().recurrenceWeekdays = QList<qint64>{0, 1, 2, 3, 4};
                   }),
         "Weekdays"},
        {repeating(weekly,
                   [](Task &t) { t.repeat.edit().recurrenceWeekdays = QList<qint64>{0, 1, 2, 3, 4, 5, 6}; }),
         "Daily"},
        {repeating(weekly,
                   [](Task &t) {
                       // Stored as 4, 0, 2 but worded in week order, Monday first.
                       t.repeat.edit().recurrenceWeekdays = QList<qint64>{4, 0, 2};
                   }),
         "Every Mon, Wed, Fri"},
        {repeating(weekly,
                   [](Task &t) { t.repeat.edit().recurrenceWeekdays = QList<qint64>{0, 1, 2, 3, 4, 5}; }),
         "Every Mon, Tue, Wed, Thu, Fri, Sat"},
        {repeating(weekly, [](Task &t) { t.repeat.edit().recurrenceWeekdays = QList<qint64>{}; }), "Weekly"},
        {repeating(weekly,
                   [](Task &t) {
                       // With an interval above 1 the day names are dropped, so Monday and
                       // Thursday do not appear in the text.
                       t.repeat.edit().recurrenceInterval = 2;
                       t.repeat.edit().recurrenceWeekdays = QList<qint64>{0, 3};
                   }),
         "Every 2 weeks"},
        {repeating(weekly,
                   [&](Task &t) {
                       // A rule that counts from completion does not land on set days, so the
                       // chosen weekdays are left out. The monthly row with day 15 below follows
                       // the same rule.
                       relative(t);
                       t.repeat.edit().recurrenceWeekdays = QList<qint64>{0, 3};
                   }),
         "Weekly after completion"},
        {repeating(monthly, [](Task &t) { t.repeat.edit().recurrenceMonthDay = 15; }), "Monthly on the 15th"},
        {repeating(monthly,
                   [&](Task &t) {
                       relative(t);
                       t.repeat.edit().recurrenceMonthDay = 15;
                   }),
         "Monthly after completion"},
        {repeating(monthly,
                   [](Task &t) {
                       t.repeat.edit().recurrenceInterval = 2;
                       // Week -1 stands for the last one of the month. Unlike the weekly rule, a
                       // monthly one keeps its day when the interval is above 1.
                       t.repeat.edit().recurrenceMonthWeek = -1;
                       t.repeat.edit().recurrenceWeekdays = QList<qint64>{4};
                   }),
         "Every 2 months on the last Friday"},
        {repeating(monthly,
                   [](Task &t) {
                       t.repeat.edit().recurrenceMonthWeek = 2;
                       t.repeat.edit().recurrenceWeekdays = QList<qint64>{1};
                   }),
         "Monthly on the 2nd Tuesday"},
        {repeating(monthly,
                   [](Task &t) {
                       // The "2nd Tuesday" wording works with one weekday. Here there are two, so
                       // the summary falls back to the month day, 22.
                       t.repeat.edit().recurrenceMonthWeek = 2;
                       t.repeat.edit().recurrenceWeekdays = QList<qint64>{1, 2};
                       t.repeat.edit().recurrenceMonthDay = 22;
                   }),
         "Monthly on the 22nd"},
        {repeating(monthly,
                   [](Task &t) {
                       // The same two weekdays without a month day leave nothing to add to the
                       // plain frequency.
                       t.repeat.edit().recurrenceMonthWeek = 2;
                       t.repeat.edit().recurrenceWeekdays = QList<qint64>{1, 2};
                   }),
         "Monthly"},
        {repeating(daily,
                   [&](Task &t) {
                       relative(t);
                       t.repeat.edit().recurrenceInterval = 10;
                   }),
         "Every 10 days after completion"},
        {repeating(yearly), "Yearly"},
        {repeating(yearly, [](Task &t) { t.repeat.edit().recurrenceInterval = 3; }), "Every 3 years"},
        {repeating(daily, [](Task &t) { t.isRecurring = false; }), ""},
        {repeating(daily, [](Task &t) { t.repeat.edit().recurrenceFrequency.reset(); }), ""},
    };
    // The last two rows expect an empty text: a summary needs both isRecurring and a frequency.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(recurrenceSummary(c.task), QString::fromUtf8(c.summary));
    }
}

TEST(RecurrenceSummary, OrdinalNumbers)
{
    // The last digit picks the suffix, except that 11, 12 and 13 take "th". The exception goes by
    // the last two digits, so 111 gives "111th" while 101 gives "101st".
    const std::pair<qint64, const char *> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                     {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                     {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"},
                                                     {111, "111th"}, {101, "101st"}};
    for (const auto &[n, text] : cases)
        EXPECT_EQ(ordinalNumber(n), QString::fromLatin1(text)) << n;
}

class RecurrenceProgressTexts : public ::testing::Test {
protected:
    RecurrenceProgressTexts() { m_clock.set(DateTime::local(2026, 3, 10, 12, 0).toTimePoint()); }
    // Must stay declared before m_scope, which is built from it: members are constructed in this
    // order and destroyed in reverse, so the clock outlives the override.
    ManualClock m_clock;
    AppClock::Override m_scope{m_clock};
};

TEST_F(RecurrenceProgressTexts, EndAndCounts)
{
    struct Case {
        const char *name;
        std::function<void(Task &)> change;
        std::optional<QString> end;
        std::optional<QString> counts;
    };
    const Case cases[] = {
        {"nothing", {}, std::nullopt, std::nullopt},
        {"all done",
         [](Task &t) {
             t.repeat.edit().recurrenceEndCount = 5;
             t.repeat.edit().recurrenceCompletedCount = 5;
         },
         QStringLiteral("All occurrences complete"), QStringLiteral("5 completed")},
        {"one left",
         [](Task &t) {
             // Skipped occurrences do not use up the end count: 5 - 4 completed leaves 1, where
             // counting the skip as well would leave 0.
             t.repeat.edit().recurrenceEndCount = 5;
             t.repeat.edit().recurrenceCompletedCount = 4;
             t.repeat.edit().recurrenceSkippedCount = 1;
         },
         QStringLiteral("1 occurrence remaining"), QStringLiteral("4 completed · 1 skipped")},
        {"several left", [](Task &t) { t.repeat.edit().recurrenceEndCount = 5; },
         QStringLiteral("5 occurrences remaining"), std::nullopt},
        {"a count of 0 is no end", [](Task &t) { t.repeat.edit().recurrenceEndCount = 0; }, std::nullopt,
         std::nullopt},
        {"only skipped", [](Task &t) { t.repeat.edit().recurrenceSkippedCount = 2; }, std::nullopt,
         QStringLiteral("2 skipped")},
        {"an end date wins over a count",
         [](Task &t) {
             // Both kinds of end are set and only the date is worded. 11 March is the day after
             // the pinned clock.
             t.repeat.edit().recurrenceEndCount = 5;
             t.repeat.edit().recurrenceEndDate = DateTime::utc(2026, 3, 11);
         },
         QStringLiteral("Ends Tomorrow"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Task task = repeating(RecurrenceFrequency::daily, c.change);
        EXPECT_EQ(recurrenceEndText(task), c.end);
        EXPECT_EQ(occurrenceCountsText(task), c.counts);
    }
}

TEST_F(RecurrenceProgressTexts, NextOccurrence)
{
    Task task = repeating(RecurrenceFrequency::daily);
    EXPECT_FALSE(nextOccurrenceText(task)) << "no due date, no Next line";
    task.dueDate = DateTime::utc(2026, 3, 11);
    EXPECT_EQ(nextOccurrenceText(task), QStringLiteral("Tomorrow")) << "an all-day date keeps its day in any zone";
    // For a timed task the text is the day label, a comma and the clock time. The expected value
    // is built with the same label helpers, so the test does not fix how they format a day or
    // time.
    const DateTime timed = DateTime::local(2026, 3, 11, 9, 0);
    task.dueDate = timed;
    task.hasDueTime = true;
    EXPECT_EQ(nextOccurrenceText(task), relativeDayLabel(DateTime::local(2026, 3, 11)) + QStringLiteral(", ") +
                                            formatUserLocalClockTime(timed));
}

} // namespace
} // namespace quellory
