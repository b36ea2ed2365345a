// The deadline badge's urgency and label, the created-and-completed line, the created-day chip and
// what the deadline picker's answer means.
#include "core/time/app_clock.h"
#include "ui/actions/task_action_seams.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/row/date_badges.h"
#include "platform/async/clock.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using internal::DeadlineUrgency;

// A deadline is a calendar day held as midnight UTC, so the test dates are built the same way.
DateTime dayOf(QDate day)
{
    return DateTime::utc(day.year(), day.month(), day.day());
}

TEST(DeadlineBadgeTest, UrgencyGlyphAndLabelFollowTheDaysLeft)
{
    // Wednesday 16 December 2026, mid-morning.
    const ManualClock now(DateTime::local(2026, 12, 16, 10).toTimePoint());
    // Refers to a clock declared before it, so `now` outlives the override that was made from it.
    const AppClock::Override clock(now);
    const QDate today(2026, 12, 16);
    struct Case {
        const char *name;
        int days;
        bool completed;
        DeadlineUrgency urgency;
        int glyph;
        const char *text;
    };
    // The limit lies between three and four days: Saturday 19 December still counts as
    // approaching, Sunday 20 December does not. Completing a task takes the urgency away even when
    // its day has passed, and the glyph follows the urgency rather than the date.
    const std::vector<Case> cases = {
        {"yesterday", -1, false, DeadlineUrgency::past, 0xE072, "Yesterday"},
        {"yesterday, done", -1, true, DeadlineUrgency::normal, 0xEE66, "Yesterday"},
        {"today", 0, false, DeadlineUrgency::approaching, 0xE072, "Today"},
        {"in three days", 3, false, DeadlineUrgency::approaching, 0xE072, "Saturday"},
        {"in four days", 4, false, DeadlineUrgency::normal, 0xEE66, "Sunday"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DeadlineBadge badge = deadlineBadge(dayOf(today.addDays(c.days)), c.completed, today);
        EXPECT_EQ(badge.urgency, c.urgency);
        EXPECT_EQ(badge.glyph, c.glyph);
        EXPECT_EQ(badge.text, QString::fromLatin1(c.text));
    }
}

TEST(CreatedLineTest, CreationAndCompletionInRelativeTime)
{
    const DateTime created = DateTime::local(2026, 12, 16, 10);
    // Half a minute after creation, which is still too short to be counted in minutes.
    ManualClock now((created + std::chrono::seconds(30)).toTimePoint());
    const AppClock::Override clock(now);
    EXPECT_EQ(createdCompletedText(created, std::nullopt), QStringLiteral("Created just now"));
    const DateTime completed = created + std::chrono::hours(2);
    // Moves the clock to the moment of completion, so one text shows both forms: creation lies two
    // hours back, completion no time at all.
    now.set(completed.toTimePoint());
    EXPECT_EQ(createdCompletedText(created, completed), QStringLiteral("Created 2 hours ago · Completed just now"));
}

TEST(CreatedDayChipTest, TheCreationDayOpensItsDayScreen)
{
    const CreatedDayChip chip = createdDayChip(DateTime::local(2024, 3, 5, 12));
    EXPECT_EQ(chip.label, QStringLiteral("Created Mar 5, 2024"));
    EXPECT_EQ(chip.accessibleLabel, QStringLiteral("Created Mar 5, 2024, open that day"));
    EXPECT_EQ(chip.route, QStringLiteral("/dates/2024-03-05"));
    // The day is the application's: late evening UTC is already the next day at UTC+14.
    setTaskDayTimeZone({true, QStringLiteral("Pacific/Kiritimati")});
    // 20:00 UTC on 5 March is 10:00 on 6 March in that zone. The route is kept in a local so that
    // the zone, which is shared beyond this test, is set back before the check.
    const QString route = createdDayChip(DateTime::utc(2024, 3, 5, 20)).route;
    setTaskDayTimeZone({});
    EXPECT_EQ(route, QStringLiteral("/dates/2024-03-06"));
}

TEST(DeadlinePickerAnswerTest, ADayOrClearedOrNothing)
{
    const auto picked = deadlinePickFromText(QStringLiteral("2026-12-20"));
    ASSERT_TRUE(picked);
    EXPECT_FALSE(picked->cleared);
    EXPECT_EQ(picked->date, DateTime::utc(2026, 12, 20));
    // Clearing is an answer of its own: a value is returned, with the flag set and no date in it.
    // Text that is neither a day nor this word returns no value, so a caller can tell "remove the
    // deadline" from "nothing was chosen".
    const auto cleared = deadlinePickFromText(QStringLiteral("cleared"));
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->cleared);
    EXPECT_FALSE(cleared->date);
    EXPECT_FALSE(deadlinePickFromText(QStringLiteral("soon")));
    // The picker opens on the deadline's own day, whatever the device's zone.
    EXPECT_EQ(deadlinePickerDay(DateTime::utc(2026, 12, 20)), QStringLiteral("2026-12-20"));
    // Without a deadline there is no day to open on, which is passed on as an empty string.
    EXPECT_EQ(deadlinePickerDay(std::nullopt), QString());
}

} // namespace
} // namespace quellory
