/*
 * Exercises reminders that the process times and shows by itself. Advancing the virtual scheduler
 * fires the wake-ups, and the callbacks catch what would have been shown or dismissed. A test
 * schedules first, then advances time, then reads the shown list. Tests that need another clock or
 * callback build a second instance on the fixture's history and reporter. That history decides
 * whether a showing is new, so an entry made before the fire time can suppress a reminder.
 */
#include "features/reminders/in_process_reminder_os.h"
#include "features/reminders/reminder_failure_reporter.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace quellory;
using quellory::testing::runToEnd;

namespace {

// A task that is finished at once, for callbacks that must return one.
QCoro::Task<> noop()
{
    co_return;
}

class InProcessTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler{TimePoint(std::chrono::seconds(1'773'130'000))}; // 2026-03-10 08:06:40 UTC
    ReminderFailureReporter reporter{scheduler.clock()};
    ShownReminderHistory history{scheduler.clock()};
    QTimeZone zone{"Europe/Berlin"};
    std::vector<std::pair<qint64, ScheduledReminder>> shown;
    // Declared last because its callbacks capture this fixture and use the shown list and the
    // zone. Both are then built before it and destroyed after it.
    InProcessReminderOs display{scheduler, history, reporter, callbacks()};

    // Returns a new set on each call, so a test can replace one callback before it builds its own
    // instance.
    InProcessReminderOs::Callbacks callbacks()
    {
        InProcessReminderOs::Callbacks c;
        c.show = [this](qint64 id, ScheduledReminder reminder) {
            shown.emplace_back(id, std::move(reminder));
            return noop();
        };
        c.dismiss = [](qint64) { return noop(); };
        c.zone = [this] { return zone; };
        return c;
    }
    DateTime now() const { return DateTime::now(scheduler.clock()); }
    // Every reminder made here has the same id and key, whatever its time. A test that needs two
    // pending side by side must give one of them another id.
    ScheduledReminder habitAt(const DateTime &fireAt, std::optional<ReminderRepeat> repeat = std::nullopt)
    {
        return ScheduledReminder{reminderNotificationId(ReminderKind::habit, QStringLiteral("h1_08:00")),
                                 QStringLiteral("h1"), QStringLiteral("Stretch"), std::nullopt, fireAt, repeat};
    }
};

} // namespace

TEST_F(InProcessTest, TheTimerWakesAtLeastEveryMinuteAndShowsOnTime)
{
    ASSERT_TRUE(runToEnd(display.schedule(habitAt(now().add(std::chrono::minutes(2))))));
    // The reminder is due after 120 seconds, but the timer wakes after 60, finds nothing and arms
    // itself again, which leaves one timer pending.
    scheduler.advance(std::chrono::seconds(60));
    EXPECT_TRUE(shown.empty()) << "the first wake finds nothing due";
    EXPECT_EQ(scheduler.pendingTimers(), 1u);
    scheduler.advance(std::chrono::seconds(60));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second.title, QStringLiteral("Stretch"));
    // With no reminder left there is nothing to wake for, so the timer is not armed again.
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    EXPECT_FALSE(runToEnd(display.schedule(habitAt(now().subtract(std::chrono::seconds(1))))))
        << "a reminder in the past is not scheduled";
}

// A machine that sleeps: its clock jumps ahead of the timers.
class SleepingScheduler final : public Scheduler {
public:
    // The clock keeps a reference to this scheduler and reads the slept time only when asked, so
    // it may be built before that member is set.
    explicit SleepingScheduler(VirtualScheduler &awake) : m_awake(awake), m_clock(*this) {}
    const Clock &clock() const override { return m_clock; }
    // Timers are passed on with their plain delay, so time slept neither shortens nor fires them.
    Timer singleShot(Duration delay, Callback callback) override { return m_awake.singleShot(delay, std::move(callback)); }
    Timer periodic(Duration interval, Callback callback) override { return m_awake.periodic(interval, std::move(callback)); }
    void microtask(Callback callback) override { m_awake.microtask(std::move(callback)); }
    // Moves only what the clock shows; a negative value takes back part of an earlier sleep.
    void sleepFor(Duration d) { m_slept += d; }

private:
    struct SleptClock final : Clock {
        explicit SleptClock(const SleepingScheduler &owner) : owner(owner) {}
        TimePoint now() const override { return owner.m_awake.clock().now() + owner.m_slept; }
        const SleepingScheduler &owner;
    };
    VirtualScheduler &m_awake;
    SleptClock m_clock;
    Duration m_slept = Duration::zero();
};

TEST_F(InProcessTest, AReminderMoreThanFiveMinutesLateIsDroppedARepeatingOneMovesOn)
{
    SleepingScheduler sleepy(scheduler);
    InProcessReminderOs late(sleepy, history, reporter, callbacks());
    const DateTime fire = DateTime::now(sleepy.clock()).add(std::chrono::seconds(30));
    auto oneShot = habitAt(fire);
    // Another id, so that the single reminder does not take the place of the repeating one.
    oneShot.id = reminderNotificationId(ReminderKind::habit, QStringLiteral("h2"));
    runToEnd(late.schedule(habitAt(fire, ReminderRepeat::daily)));
    runToEnd(late.schedule(oneShot));
    sleepy.sleepFor(std::chrono::minutes(6));
    // The timer fires 30 seconds on by the awake scheduler, when the sleeping clock already reads
    // 6 minutes 30 seconds. Due at 30 seconds, both reminders are then exactly 6 minutes late,
    // past the limit of five.
    scheduler.advance(std::chrono::seconds(30));
    EXPECT_TRUE(shown.empty()) << "6 minutes late is not shown";
    const QList<qint64> pending = runToEnd(late.pendingIds());
    EXPECT_EQ(pending, QList<qint64>{habitAt(fire).id}) << "only the repeating one stays pending";

    // Taking back two of the six minutes leaves the clock four minutes ahead of the timers, which
    // is within the limit.
    sleepy.sleepFor(std::chrono::minutes(-2));
    scheduler.advance(std::chrono::hours(24));
    EXPECT_EQ(shown.size(), 1u) << "the repeating one shows at its next time, 4 minutes late";
}

TEST_F(InProcessTest, NextOccurrenceFollowsTheWallClock)
{
    const QTimeZone berlin("Europe/Berlin");
    // Monthly on the 31st passes over February and April.
    const DateTime jan31 = DateTime::fromQDateTime(QDateTime(QDate(2026, 1, 31), QTime(9, 0), berlin));
    // The first argument is the original fire time, which supplies the day and clock time; the
    // second is the occurrence the result must come after.
    const DateTime march = InProcessReminderOs::nextOccurrence(jan31, jan31, ReminderRepeat::monthly, berlin);
    EXPECT_EQ(march.toQDateTime().toTimeZone(berlin), QDateTime(QDate(2026, 3, 31), QTime(9, 0), berlin));
    // Still counted from 31 January, with only the second argument moved on. April has 30 days, so
    // May is next.
    const DateTime may = InProcessReminderOs::nextOccurrence(jan31, march, ReminderRepeat::monthly, berlin);
    EXPECT_EQ(may.toQDateTime().toTimeZone(berlin), QDateTime(QDate(2026, 5, 31), QTime(9, 0), berlin));
    // Across the spring change a daily 08:00 stays at 08:00 local and comes once a day.
    const DateTime sat = DateTime::fromQDateTime(QDateTime(QDate(2026, 3, 28), QTime(8, 0), berlin));
    const DateTime sun = InProcessReminderOs::nextOccurrence(sat, sat, ReminderRepeat::daily, berlin);
    EXPECT_EQ(sun.toQDateTime().toTimeZone(berlin), QDateTime(QDate(2026, 3, 29), QTime(8, 0), berlin));
    // That Sunday has only 23 hours in Berlin, so a step of 24 hours would have come at 09:00.
    EXPECT_EQ(sun - sat, std::chrono::hours(23));
    const DateTime mon = InProcessReminderOs::nextOccurrence(sat, sun, ReminderRepeat::daily, berlin);
    EXPECT_TRUE(mon.isAfter(sun));
    // A daily 02:30 on the morning the clocks skip from 02:00 to 03:00 comes at 03:30, then at
    // 02:30 again: in New York, Auckland (whose change is in September) and Berlin.
    const struct {
        const char *zone;
        QDate skipped;
    } changes[] = {{"America/New_York", QDate(2026, 3, 8)},
                   {"Pacific/Auckland", QDate(2026, 9, 27)},
                   {"Europe/Berlin", QDate(2026, 3, 29)}};
    for (const auto &change : changes) {
        SCOPED_TRACE(change.zone);
        const QTimeZone zone(change.zone);
        // Each zone starts at 02:30 on the day before its own change, when that time still exists.
        const DateTime before =
            DateTime::fromQDateTime(QDateTime(change.skipped.addDays(-1), QTime(2, 30), zone));
        const DateTime skipped =
            InProcessReminderOs::nextOccurrence(before, before, ReminderRepeat::daily, zone);
        EXPECT_EQ(skipped.toQDateTime().toTimeZone(zone), QDateTime(change.skipped, QTime(3, 30), zone));
        // Starting from the original 02:30 and not from the shifted occurrence keeps 03:30 from
        // being carried into the following days.
        const DateTime after =
            InProcessReminderOs::nextOccurrence(before, skipped, ReminderRepeat::daily, zone);
        EXPECT_EQ(after.toQDateTime().toTimeZone(zone),
                  QDateTime(change.skipped.addDays(1), QTime(2, 30), zone));
    }
    // Yearly on the 29th of February waits for a leap year.
    const DateTime leap = DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(7, 0), berlin));
    // 2025, 2026 and 2027 have no 29 February, and the date does not slip to the 28th or to 1
    // March.
    const DateTime nextLeap = InProcessReminderOs::nextOccurrence(leap, leap, ReminderRepeat::yearly, berlin);
    EXPECT_EQ(nextLeap.toQDateTime().toTimeZone(berlin).date(), QDate(2028, 2, 29));
}

TEST_F(InProcessTest, TheSameReminderByTwoRoadsShowsOnce)
{
    const DateTime fire = now().add(std::chrono::seconds(10));
    // Enters the showing as if another route had already made it. Kind and key match those of
    // habitAt, and the recorded time is 20 seconds later than the one scheduled below.
    ASSERT_TRUE(history.add(QStringLiteral("habit"), QStringLiteral("h1"), fire.add(std::chrono::seconds(20))));
    runToEnd(display.schedule(habitAt(fire)));
    scheduler.advance(std::chrono::seconds(10));
    EXPECT_TRUE(shown.empty()) << "fire times 20 s apart are one showing";

    // Ten seconds have passed, so this one is due 100 seconds from the start. That is 90 seconds
    // after the first reminder and 70 after the recorded time, far enough to count as new.
    auto later = habitAt(now().add(std::chrono::seconds(90)));
    runToEnd(display.schedule(later));
    scheduler.advance(std::chrono::seconds(90));
    EXPECT_EQ(shown.size(), 1u) << "90 s apart is another showing";

    scheduler.advance(std::chrono::hours(1) + std::chrono::seconds(1));
    // The same kind, key and fire time as the reminder just shown; add() returns true because the
    // old entry has expired.
    EXPECT_TRUE(history.add(QStringLiteral("habit"), QStringLiteral("h1"), later.fireAt))
        << "the history forgets a showing after an hour";
}

TEST_F(InProcessTest, DismissingWithdrawsShownRemindersTheKeepTestRejects)
{
    // Declared before the instance whose callback refers to it, so it outlives that instance.
    std::vector<qint64> dismissed;
    InProcessReminderOs::Callbacks c = callbacks();
    c.dismiss = [&dismissed](qint64 id) {
        dismissed.push_back(id);
        return noop();
    };
    InProcessReminderOs own(scheduler, history, reporter, c);
    ScheduledReminder task{reminderNotificationId(ReminderKind::task, QStringLiteral("t1_0")), QStringLiteral("t1"),
                           QStringLiteral("Pay"), std::nullopt, now().add(std::chrono::seconds(5)), std::nullopt};
    runToEnd(own.schedule(task));
    scheduler.advance(std::chrono::seconds(5));
    ASSERT_EQ(shown.size(), 1u);
    // The keep test is asked about the shown reminder of this kind and key; its answer true leaves
    // the reminder on screen.
    runToEnd(own.dismissShown({ReminderKind::task}, QStringLiteral("t1"),
                              [](const ScheduledReminder &, const DateTime &) { return true; }));
    EXPECT_TRUE(dismissed.empty()) << "kept";
    // With an empty keep test nothing is spared, so the shown reminder of this kind and key is
    // withdrawn.
    runToEnd(own.dismissShown({ReminderKind::task}, QStringLiteral("t1"), {}));
    // Dismissal must use the id that was handed to the show callback, or the wrong notification
    // would be withdrawn.
    EXPECT_EQ(dismissed, std::vector<qint64>{shown[0].first});
}
