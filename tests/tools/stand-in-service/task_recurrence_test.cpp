/*
 * Checks how a recurrence rule, a due date and a completion time give the next due date, and how
 * the date texts behind them are read. A table of cases runs through one loop: the rule goes in as
 * flat JSON, the two times are parsed from text, and the result is turned back into text for
 * comparison. An empty result stands for a series that has ended or never repeated. The cases
 * share no state, so their order does not matter.
 */
#include "tools/stand-in-service/task_recurrence.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using nlohmann::ordered_json;

// The optional is dereferenced unchecked, so the text must be one that dateTimeOf can parse; texts
// meant to fail go to dateTimeOf directly.
QDateTime utc(const char *text)
{
    return *dateTimeOf(ordered_json(text));
}

TEST(TaskRecurrenceTest, NextOccurrenceFollowsTheRule)
{
    struct Case {
        const char *name;
        ordered_json rule;
        const char *due;
        const char *completedAt;
        const char *expected; // nullptr: the series has no further occurrence
    };
    // Weekdays count from Monday as 0, and 2026-03-02 is a Monday: {2, 0} therefore leads from the
    // 2nd to Wednesday the 4th, whatever order the list has. With interval 2, Wednesday the 4th
    // passes over Monday the 9th and lands on the 16th. A relative rule takes the day from the
    // completion but the time from the due date, so finishing on the 5th at 15:00 gives the 6th at
    // 09:00. The end date counts as a whole day: midnight on the 3rd still admits 09:00 that day.
    const Case cases[] = {
        {"every second day",
         {{"recurrence_frequency", "daily"}, {"recurrence_interval", 2}},
         "2026-03-02T09:00:00Z",
         "2026-03-02T10:00:00Z",
         "2026-03-04T09:00:00.000Z"},
        {"weekly without weekdays",
         {{"recurrence_frequency", "weekly"}},
         "2026-03-02T09:00:00Z",
         "2026-03-02T10:00:00Z",
         "2026-03-09T09:00:00.000Z"},
        {"monday to wednesday",
         {{"recurrence_frequency", "weekly"}, {"recurrence_weekdays", {2, 0}}},
         "2026-03-02T09:00:00Z",
         "2026-03-02T10:00:00Z",
         "2026-03-04T09:00:00.000Z"},
        {"wednesday wraps to monday",
         {{"recurrence_frequency", "weekly"}, {"recurrence_weekdays", {0, 2}}},
         "2026-03-04T09:00:00Z",
         "2026-03-04T10:00:00Z",
         "2026-03-09T09:00:00.000Z"},
        {"fortnightly skips the odd week",
         {{"recurrence_frequency", "weekly"}, {"recurrence_interval", 2}, {"recurrence_weekdays", {0, 2}}},
         "2026-03-04T09:00:00Z",
         "2026-03-04T10:00:00Z",
         "2026-03-16T09:00:00.000Z"},
        {"day 31 clamps to february",
         {{"recurrence_frequency", "monthly"}, {"recurrence_month_day", 31}},
         "2026-01-31T09:00:00Z",
         "2026-01-31T10:00:00Z",
         "2026-02-28T09:00:00.000Z"},
        {"last friday",
         {{"recurrence_frequency", "monthly"}, {"recurrence_month_week", -1}, {"recurrence_weekdays", {4}}},
         "2026-03-27T09:00:00Z",
         "2026-03-27T10:00:00Z",
         "2026-04-24T09:00:00.000Z"},
        {"second tuesday",
         {{"recurrence_frequency", "monthly"}, {"recurrence_month_week", 2}, {"recurrence_weekdays", {1}}},
         "2026-03-10T09:00:00Z",
         "2026-03-10T10:00:00Z",
         "2026-04-14T09:00:00.000Z"},
        {"leap day moves to february 28",
         {{"recurrence_frequency", "yearly"}},
         "2024-02-29T09:00:00Z",
         "2024-02-29T10:00:00Z",
         "2025-02-28T09:00:00.000Z"},
        {"relative counts from completion",
         {{"recurrence_frequency", "daily"}, {"recurrence_schedule_type", "relative"}},
         "2026-03-02T09:00:00Z",
         "2026-03-05T15:00:00Z",
         "2026-03-06T09:00:00.000Z"},
        {"relative weekly ignores weekdays",
         {{"recurrence_frequency", "weekly"},
          {"recurrence_schedule_type", "relative"},
          {"recurrence_weekdays", {0}}},
         "2026-03-02T09:00:00Z",
         "2026-03-04T15:00:00Z",
         "2026-03-11T09:00:00.000Z"},
        {"wall-clock due date stays wall-clock",
         {{"recurrence_frequency", "daily"}},
         "2026-03-02T09:00:00",
         "2026-03-02T10:00:00Z",
         "2026-03-03T09:00:00.000"},
        {"end date before the next occurrence",
         {{"recurrence_frequency", "daily"}, {"recurrence_end_date", "2026-03-02T00:00:00Z"}},
         "2026-03-02T09:00:00Z",
         "2026-03-02T10:00:00Z",
         nullptr},
        {"end date on the next occurrence's day",
         {{"recurrence_frequency", "daily"}, {"recurrence_end_date", "2026-03-03T00:00:00Z"}},
         "2026-03-02T09:00:00Z",
         "2026-03-02T10:00:00Z",
         "2026-03-03T09:00:00.000Z"},
        {"no frequency",
         {{"recurrence_interval", 1}},
         "2026-03-02T09:00:00Z",
         "2026-03-02T10:00:00Z",
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The due text may lack a zone, and that form has to survive to the result: a due date
        // without Z must come back without one.
        const auto next = nextOccurrence(c.rule, *dateTimeOf(ordered_json(c.due)), utc(c.completedAt));
        if (!c.expected) {
            EXPECT_FALSE(next.has_value());
            continue;
        }
        // An assertion rather than an expectation, because the next line dereferences the value; a
        // failure here also ends the remaining cases.
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(dateTimeJson(*next), c.expected);
    }
}

TEST(TaskRecurrenceTest, DatesReadInTheirOwnForm)
{
    // 23:30 at two hours behind UTC is 01:30 on the 3rd in UTC. The same clock time without an
    // offset, on the next line, keeps the day as written.
    EXPECT_EQ(dayOf(utc("2026-03-02T23:30:00-02:00")), QDate(2026, 3, 3)); // the UTC day
    EXPECT_EQ(dayOf(*dateTimeOf(ordered_json("2026-03-02T23:30:00"))), QDate(2026, 3, 2));
    // Unreadable text and a JSON value that is not a string both give an empty optional instead of
    // an exception.
    EXPECT_FALSE(dateTimeOf(ordered_json("yesterday")).has_value());
    EXPECT_FALSE(dateTimeOf(ordered_json(12)).has_value());
}

} // namespace
} // namespace quellory
