/*
 * Checks the identity rules reminders share and the throttling of failure reports. A reminder's id
 * holds its kind in the top bits and a hash of its key below, while the id of a shown notification
 * is hashed from a text and must fall outside the reminder ranges. That text uses the UTC fire
 * time, so one instant gives one id in every zone. The reporter test moves a single hand-set clock
 * forward, so its steps build on each other and depend on their order.
 */
#include "core/types/scheduled_reminder.h"
#include "features/reminders/reminder_failure_reporter.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <stdexcept>

using namespace quellory;

TEST(ReminderIdentity, IdentifiersCarryTheirKindInTheTopBits)
{
    // These are the 32-bit FNV-1a values; an empty key hashes to the algorithm's offset basis.
    // Changing the hash changes every id derived from it.
    EXPECT_EQ(reminderKeyHash(QStringLiteral("abc")), 0x1A47E90Bu);
    EXPECT_EQ(reminderKeyHash(QString()), 0x811C9DC5u);
    struct Case {
        ReminderKind kind;
        const char *key;
        qint64 id;
    };
    // The kind replaces the top four bits of the hash and the lower 28 stay. For the empty task
    // key, 0x811C9DC5 keeps 0x011C9DC5 and gains 0x10000000, giving 0x111C9DC5. The task id of
    // "abc" equals its plain hash only because that hash already starts with 1.
    for (const Case &c : {Case{ReminderKind::task, "abc", 0x1A47E90B}, Case{ReminderKind::habit, "abc", 0x2A47E90B},
                          Case{ReminderKind::event, "abc", 0x3A47E90B}, Case{ReminderKind::snooze, "abc", 0x4A47E90B},
                          Case{ReminderKind::task, "", 0x111C9DC5}}) {
        const qint64 id = reminderNotificationId(c.kind, QString::fromUtf8(c.key));
        EXPECT_EQ(id, c.id) << c.key;
        EXPECT_EQ(reminderKindOfNotificationId(id), c.kind) << c.key;
    }
    EXPECT_EQ(shownNotificationId(QStringLiteral("overdue_alert")), 154126906);
    // Kinds occupy 0x10000000 to 0x4FFFFFFF. The values just outside each end, a negative one and
    // one wider than 32 bits must give no kind instead of being masked into one.
    for (const qint64 foreign : {qint64(0x0FFFFFFF), qint64(0x50000000), qint64(0x7FFFFFFF), qint64(-1),
                                 qint64(0x100000000)})
        EXPECT_FALSE(reminderKindOfNotificationId(foreign).has_value()) << foreign;
    EXPECT_EQ(reminderKindOfNotificationId(0x10000000), ReminderKind::task);
    EXPECT_EQ(reminderKindOfNotificationId(0x4FFFFFFF), ReminderKind::snooze);
    EXPECT_FALSE(reminderKindOfNotificationId(shownNotificationId(QStringLiteral("anything"))).has_value());
}

TEST(ReminderIdentity, OneInstantGivesOneFireTextInEveryZone)
{
    const DateTime utc = DateTime::utc(2026, 3, 10, 8, 45);
    // Tokyo is nine hours ahead, so this is 17:45 on the local clock but the same instant.
    const DateTime tokyo = DateTime::fromQDateTime(utc.toQDateTime().toTimeZone(QTimeZone("Asia/Tokyo")));
    EXPECT_EQ(reminderFireText(utc), QStringLiteral("2026-03-10T08:45:00.000Z"));
    EXPECT_EQ(reminderFireText(tokyo), reminderFireText(utc));
    ScheduledReminder a{reminderNotificationId(ReminderKind::snooze, QStringLiteral("t1")), QStringLiteral("t1"),
                        QStringLiteral("Call"), std::nullopt, utc, std::nullopt};
    ScheduledReminder b = a;
    b.fireAt = tokyo;
    // A snooze uses the task prefix here, so the key names the item and its fire time, not the
    // kind of reminder.
    EXPECT_EQ(shownReminderKey(a), QStringLiteral("task:t1|2026-03-10T08:45:00.000Z"));
    EXPECT_EQ(shownNotificationId(shownReminderKey(a)), shownNotificationId(shownReminderKey(b)));
}

TEST(ReminderIdentity, PayloadsHintsAndEventBodies)
{
    EXPECT_EQ(reminderPayloadText(QStringLiteral("task"), QStringLiteral("t1")), QStringLiteral("t1"));
    EXPECT_EQ(reminderPayloadText(QStringLiteral("snooze"), QStringLiteral("t1")), QStringLiteral("t1"));
    EXPECT_EQ(reminderPayloadText(QStringLiteral("habit"), QStringLiteral("h1")), QStringLiteral("habit:h1"));
    EXPECT_EQ(reminderPayloadText(QStringLiteral("event"), QStringLiteral("e1")), QStringLiteral("event:e1"));
    EXPECT_EQ(reminderTapHint(ReminderKind::snooze), QStringLiteral("Click to view task"));
    EXPECT_EQ(reminderTapHint(ReminderKind::habit), QStringLiteral("Click to check in"));
    EXPECT_EQ(eventStartsText(std::nullopt, 0), QStringLiteral("Starts now"));
    // Only whole hours are named, so 90 minutes reads as 1 hour. The place is trimmed before it is
    // appended, and a blank one is left out together with its separator.
    EXPECT_EQ(eventStartsText(QStringLiteral("  Room 4 "), 90), QStringLiteral("Starts in 1 hour · Room 4"));
    EXPECT_EQ(eventStartsText(QStringLiteral("   "), 120), QStringLiteral("Starts in 2 hours"));
    EXPECT_EQ(eventStartsText(std::nullopt, 1), QStringLiteral("Starts in 1 minute"));
    EXPECT_EQ(eventStartsText(std::nullopt, 10), QStringLiteral("Starts in 10 minutes"));
    ScheduledReminder snooze{reminderNotificationId(ReminderKind::snooze, QStringLiteral("t1")), QStringLiteral("t1")};
    EXPECT_EQ(reminderPresentation(snooze).category, QStringLiteral("task_reminder"));
}

TEST(ReminderFailureReporting, FirstIsSentLaterOnesAreHeldAndCounted)
{
    ManualClock clock;
    std::vector<ReminderFailureReport> sent;
    ReminderFailureReporter reporter(clock, [&sent](const ReminderFailureReport &report) { sent.push_back(report); });
    const auto failure = std::make_exception_ptr(std::runtime_error("boom"));
    LogCapture log;
    reporter.report(QStringLiteral("reconcile task"), failure);
    // These reports fall at 3, 6 and 9 minutes after the first, all inside its ten-minute window.
    for (int i = 0; i < 3; ++i) {
        clock.set(clock.now() + std::chrono::minutes(3));
        reporter.report(QStringLiteral("reconcile task"), failure);
    }
    reporter.report(QStringLiteral("reconcile habit"), failure, 4);
    ASSERT_EQ(sent.size(), 2u) << "three within ten minutes are held; another operation has its own window";
    EXPECT_EQ(sent[0].heldBackSinceLastReport, 0);
    EXPECT_EQ(sent[1].operation, QStringLiteral("reconcile habit"));
    EXPECT_EQ(sent[1].failures, 4);
    // Now 11 minutes have passed since the first report, so the next one goes out and carries the
    // count of the three held before it.
    clock.set(clock.now() + std::chrono::minutes(2));
    reporter.report(QStringLiteral("reconcile task"), failure);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].heldBackSinceLastReport, 3);
    // The failures field is this call's own count of 1; the held reports are listed separately and
    // not added to it.
    EXPECT_EQ(reminderFailureContext(sent[2]),
              Json({{"operation", "reconcile task"}, {"failures", 1}, {"held_back_since_last_report", 3}}));
    EXPECT_TRUE(log.contains(QStringLiteral("[Reminders] reconcile task failed (1): boom")));

    // The operation name is new, so no window is open for it and any other error would be sent at
    // once. Only the error text can hold this one back.
    reporter.report(QStringLiteral("x"), std::make_exception_ptr(std::runtime_error("exact_alarms_not_permitted")));
    EXPECT_EQ(sent.size(), 3u) << "an exact-alarm refusal is never reported";
}
