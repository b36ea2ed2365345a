/*
 * Runs the ledger against a recording backend and a counting store, and checks which calls a pass
 * makes. A pass compares the wanted reminders with what the backend has pending and what the
 * ledger recorded, then cancels and schedules only the differences, within one kind. The stored
 * text lets a later ledger recognise earlier work. A guard or session check that fails midway
 * takes back what the pass scheduled. Most tests store an empty ledger first, so that the pass
 * does not open by cancelling everything.
 */
#include "features/reminders/reminder_failure_reporter.h"
#include "features/reminders/reminder_ledger.h"
#include "tests/features/reminders/reminder_fakes.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quellory;
using namespace quellory::testing;

namespace {

// The id is hashed from the key plus "_15", as for a 15-minute offset, while the key field stays
// bare. Several ids can therefore belong to one item.
ScheduledReminder reminder(ReminderKind kind, const QString &key, int hour = 10)
{
    return ScheduledReminder{reminderNotificationId(kind, key + QStringLiteral("_15")), key, key + QStringLiteral(" title"),
                             std::nullopt, DateTime::utc(2026, 3, 10, hour), std::nullopt};
}

class LedgerTest : public ::testing::Test {
protected:
    ManualClock clock;
    ReminderFailureReporter reporter{clock};
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    std::shared_ptr<CountingSlot> slot = std::make_shared<CountingSlot>();
    // Declared last because members are built in declaration order and the ledger takes the three
    // above it.
    ReminderLedger ledger{backend, slot, reporter};

    void reconcile(ReminderKind kind, std::vector<ScheduledReminder> wanted, ReminderLedger::Guard guard = {},
                   ReminderLedger::StillCurrent current = {})
    {
        runToEnd(ledger.reconcile(kind, std::move(wanted), std::move(guard), std::move(current)));
    }
};

// The guard lambdas return this coroutine instead of being coroutines themselves. The flag is read
// when the guard is called and copied into the coroutine's frame, so no lambda capture has to
// outlive the call.
QCoro::Task<bool> answer(bool value)
{
    co_return value;
}

} // namespace

TEST_F(LedgerTest, FirstRunCancelsEverythingThenAnUnchangedListTouchesNothing)
{
    // The slot is left as it was created, unlike in the tests that store {} first. With no ledger
    // to compare against, the pass clears the whole backend, even ids of other kinds, before it
    // asks what is pending.
    backend->pending = {0x05, reminderNotificationId(ReminderKind::habit, QStringLiteral("h1"))};
    const auto a = reminder(ReminderKind::task, QStringLiteral("a"));
    reconcile(ReminderKind::task, {a});
    EXPECT_EQ(backend->calls, (QStringList{"cancel all", "pending", QStringLiteral("schedule %1").arg(a.id)}));
    EXPECT_EQ(slot->writes, 1);

    backend->calls.clear();
    reconcile(ReminderKind::task, {a});
    EXPECT_EQ(backend->calls, QStringList{"pending"}) << "an unchanged list asks only for what is pending";
    EXPECT_EQ(slot->writes, 1) << "and writes nothing";
}

TEST_F(LedgerTest, DuplicatesAreCancelledOtherKindsAndForeignIdsNeverAre)
{
    slot->text = QStringLiteral("{}");
    const auto a = reminder(ReminderKind::task, QStringLiteral("a"));
    const auto gone = reminder(ReminderKind::task, QStringLiteral("gone"));
    const qint64 habit = reminderNotificationId(ReminderKind::habit, QStringLiteral("h1"));
    const qint64 snooze = reminderNotificationId(ReminderKind::snooze, QStringLiteral("a"));
    // The wanted id is pending twice and not recorded, so both copies are cancelled and one is
    // scheduled afresh. The last id lies below 0x10000000 and so has no reminder kind; the habit
    // and snooze ids belong to other kinds, even though the snooze shares the key "a".
    backend->pending = {a.id, a.id, gone.id, habit, snooze, 0x0ABCDEF};
    reconcile(ReminderKind::task, {a});
    EXPECT_EQ(backend->calls.count(QStringLiteral("cancel %1").arg(a.id)), 2);
    EXPECT_EQ(backend->calls.count(QStringLiteral("schedule %1").arg(a.id)), 1);
    EXPECT_TRUE(backend->calls.contains(QStringLiteral("cancel %1").arg(gone.id)));
    for (const qint64 untouched : {habit, snooze, qint64(0x0ABCDEF)})
        EXPECT_FALSE(backend->calls.contains(QStringLiteral("cancel %1").arg(untouched))) << untouched;

    backend->calls.clear();
    // Neither the reminder nor its fire time changes here. The zone alone makes the recorded
    // signature differ, which forces a cancel followed by a new schedule.
    backend->zone = QStringLiteral("Asia/Tokyo");
    reconcile(ReminderKind::task, {a});
    EXPECT_EQ(backend->calls, (QStringList{"pending", QStringLiteral("cancel %1").arg(a.id),
                                           QStringLiteral("schedule %1").arg(a.id)}))
        << "a new zone changes the signature";
}

TEST_F(LedgerTest, StoredFormSurvivesAndUnreadableEntriesAreSkipped)
{
    const auto a = reminder(ReminderKind::task, QStringLiteral("a"));
    reconcile(ReminderKind::task, {a});
    const QString stored = *slot->text;

    LogCapture log;
    // Dropping the closing brace lets one more entry be spliced in. It holds two strings, so it
    // alone is skipped and the good entry survives.
    auto entries = parseReminderLedger(stored.chopped(1) + QStringLiteral(",\"7\":[\"a\",\"b\"]}"));
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at(a.id).key, QStringLiteral("a"));
    EXPECT_TRUE(log.contains(QStringLiteral("[ReminderLedger] skipped 1 unreadable entries")));
    // Here the id is not a number, and the whole text is discarded with a different log line, not
    // just the entry.
    EXPECT_TRUE(parseReminderLedger(QStringLiteral("{\"x\":[\"a\",\"b\",\"c\"]}")).empty());
    EXPECT_TRUE(log.contains(QStringLiteral("[ReminderLedger] discarding unreadable ledger: ")));

    // A second engine reading the same store recognises what is scheduled.
    ReminderLedger again(backend, slot, reporter);
    backend->calls.clear();
    runToEnd(again.reconcile(ReminderKind::task, {a}, {}, {}));
    EXPECT_EQ(backend->calls, QStringList{"pending"});
    const auto recorded = runToEnd(again.recorded(a.id));
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->title, QStringLiteral("a title"));
    // A missing body must come back as missing, not as an empty string.
    EXPECT_FALSE(recorded->body.has_value());
}

TEST_F(LedgerTest, AGuardThatFlipsDuringThePassUndoesThatPass)
{
    slot->text = QStringLiteral("{}");
    bool allowed = true;
    // The guard holds when the pass starts and turns false with the first schedule call, so the
    // failure always lands in the middle of a pass.
    backend->onSchedule = [&allowed] { allowed = false; };
    const auto a = reminder(ReminderKind::task, QStringLiteral("a"));
    const auto b = reminder(ReminderKind::task, QStringLiteral("b"), 11);
    reconcile(ReminderKind::task, {a, b}, [&allowed] { return answer(allowed); });
    EXPECT_TRUE(backend->pending.isEmpty()) << backend->calls.join(u',').toStdString();
    // Undoing covers the backend, the ledger's memory and the stored text alike. A leftover record
    // would make the next pass take the reminder for scheduled.
    EXPECT_TRUE(ledger.recordedIds().empty());
    EXPECT_EQ(*slot->text, QStringLiteral("{}"));

    backend->calls.clear();
    reconcile(ReminderKind::task, {a}, [] { return answer(false); });
    EXPECT_TRUE(backend->calls.isEmpty()) << "a guard that does not hold runs nothing";
}

TEST_F(LedgerTest, AStaleSessionStopsAtTheNextReminder)
{
    slot->text = QStringLiteral("{}");
    int scheduled = 0;
    backend->onSchedule = [&scheduled] { ++scheduled; };
    const auto a = reminder(ReminderKind::task, QStringLiteral("a"));
    const auto b = reminder(ReminderKind::task, QStringLiteral("b"), 11);
    // This check is a plain function, not an awaited guard. It turns false once "a" is scheduled,
    // so "b" is never reached and the count stays at 1.
    reconcile(ReminderKind::task, {a, b}, {}, [&scheduled] { return scheduled == 0; });
    EXPECT_EQ(scheduled, 1);
    EXPECT_TRUE(backend->pending.isEmpty()) << "the one scheduled after the session changed is cancelled again";
}

TEST_F(LedgerTest, ReconcileOneReplacesOnlyThatItemsReminders)
{
    slot->text = QStringLiteral("{}");
    const auto a = reminder(ReminderKind::task, QStringLiteral("a"));
    const auto other = reminder(ReminderKind::task, QStringLiteral("other"));
    reconcile(ReminderKind::task, {a, other});
    auto snooze = a;
    // Only the id changes, and the id is what carries the kind. The key stays "a", which ties the
    // snooze to its task.
    snooze.id = reminderNotificationId(ReminderKind::snooze, QStringLiteral("a"));
    runToEnd(ledger.reconcileOne(ReminderKind::snooze, QStringLiteral("a"), {snooze}, {}));
    // The snooze id does not depend on the fire time, so moving it from 10:00 to 10:15 replaces
    // the pending one instead of adding a second.
    snooze.fireAt = snooze.fireAt.add(std::chrono::minutes(15));
    runToEnd(ledger.reconcileOne(ReminderKind::snooze, QStringLiteral("a"), {snooze}, {}));
    EXPECT_EQ(backend->pending.count(snooze.id), 1) << "two snoozes leave one";

    // An empty wanted list cancels the item's reminders of that kind. Each call covers a single
    // kind, so clearing a task completely takes one call for the task and one for the snooze.
    runToEnd(ledger.reconcileOne(ReminderKind::task, QStringLiteral("a"), {}, {}));
    runToEnd(ledger.reconcileOne(ReminderKind::snooze, QStringLiteral("a"), {}, {}));
    EXPECT_EQ(backend->pending, QList<qint64>{other.id}) << "editing a task cancels its reminders and its snooze";
}
