// The notification service over a notification server of our own on a private session bus
// (dbus-run-session, see CMakeLists.txt); without a session bus these tests skip.

#include "features/reminders/freedesktop_notification_facility.h"
#include "features/reminders/public/notification_service.h"
#include "tests/features/reminders/fake_notification_server.h"
#include "tests/support/run_task.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace quellory;
using namespace quellory::testing;

namespace {

// Joins real and virtual time: the service schedules on a virtual clock, while its messages to the
// notification server cross a real bus. Tests therefore advance the scheduler to make a reminder
// due, then wait in real time for the server to see it.
class DesktopNotifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no test goes on without a bus.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
    }

    // The service is initialized first and then told its user, u1. Tests rely on both: reminders
    // and alerts are handed over together with the current account.
    std::unique_ptr<NotificationService> makeService()
    {
        NotificationService::Dependencies deps;
        // A plain pointer to the fixture's member. It stays valid because each test keeps its
        // service in a local variable, which goes before the fixture does.
        deps.scheduler = &scheduler;
        deps.facility = std::make_shared<FreedesktopNotificationFacility>();
        deps.accountSlot = std::make_shared<MemoryTextSlot>();
        // A fixed zone, so the results do not depend on the machine's own.
        deps.zone = [] { return QTimeZone("Europe/Berlin"); };
        deps.zoneName = [] { return QStringLiteral("Europe/Berlin"); };
        auto service = std::make_unique<NotificationService>(std::move(deps));
        runToEnd(service->initialize());
        runToEnd(service->onSessionUser(QStringLiteral("u1"), false));
        return service;
    }

    // The id is built from the same text each time, so two calls describe the same reminder. The
    // due time is counted from the virtual clock.
    ScheduledReminder taskReminder(const QString &body, Duration in)
    {
        return ScheduledReminder{reminderNotificationId(ReminderKind::task, QStringLiteral("t1_15")),
                                 QStringLiteral("t1"), QStringLiteral("Pay rent"), body,
                                 DateTime::now(scheduler.clock()).add(in), std::nullopt};
    }

    // A reminder of task t1 due in a minute; true once the server shows it, that minute later.
    bool showTaskReminder(NotificationService &service, const FakeNotificationServer &server, const QString &body)
    {
        runToEnd(service.updateTaskReminders(QStringLiteral("t1"), {taskReminder(body, std::chrono::seconds(60))},
                                             service.currentAccount(), {}));
        // Makes the reminder due at once in virtual time; the wait below is for the bus.
        scheduler.advance(std::chrono::seconds(60));
        // Looks for exactly one notification, so this helper suits a server that has shown none
        // before.
        return waitUntil([&] { return server.shown().size() == 1; });
    }

    VirtualScheduler scheduler;
};

} // namespace

// A click the server reports before its answer to Notify is read (the user was quick, or the
// answer waited its turn) still reaches the service as a tap on that reminder.
TEST_F(DesktopNotifications, AClickReportedBeforeTheServersIdIsStillATap)
{
    // Must be on the bus before the service is made, which without a server is not allowed to
    // notify.
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    // Clicks from inside the server's handling of Notify, while the service does not yet know the
    // id that the click names.
    server.onShown = [&server](uint id) { server.invoke(id, QStringLiteral("default")); };
    auto service = makeService();
    ASSERT_TRUE(service->isReady());
    std::vector<NotificationResponse> taps;
    service->setTapHandler([&taps](const NotificationResponse &r) { taps.push_back(r); });

    ASSERT_TRUE(showTaskReminder(*service, server, QStringLiteral("Due")));
    ASSERT_TRUE(waitUntil([&] { return taps.size() == 1; }));
    EXPECT_EQ(taps[0].payload, QStringLiteral("t1"));
    // The key default means the notification itself was clicked, and it reaches the tap handler
    // with no action id. A button's key goes to the action handler.
    EXPECT_FALSE(taps[0].actionId.has_value());
}

TEST_F(DesktopNotifications, ATaskReminderShowsWithItsFourButtonsAndComesBackAsResponses)
{
    // Announces body-markup, which decides how the body text is sent.
    FakeNotificationServer server({QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")});
    ASSERT_TRUE(server.isRegistered());
    auto service = makeService();
    ASSERT_TRUE(service->isReady());
    std::vector<NotificationResponse> taps;
    std::vector<NotificationResponse> actions;
    service->setTapHandler([&taps](const NotificationResponse &r) { taps.push_back(r); });
    service->setActionHandler([&actions](const NotificationResponse &r) { actions.push_back(r); });

    ASSERT_TRUE(showTaskReminder(*service, server, QStringLiteral("<b>Due</b> & soon")));
    const auto &shown = server.shown().front();
    EXPECT_EQ(shown.appName, QStringLiteral("Quellory"));
    EXPECT_EQ(shown.summary, QStringLiteral("Pay rent"));
    // The brackets and the ampersand are escaped, so the user sees the text as it was written and
    // not a bold word.
    EXPECT_EQ(shown.body, QStringLiteral("&lt;b&gt;Due&lt;/b&gt; &amp; soon")) << "the server reads markup";
    EXPECT_EQ(shown.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("quellory"));
    // A flat list of key and label in turn, as the desktop notification protocol has it: five
    // pairs, the click on the notification itself first, then the four buttons.
    EXPECT_EQ(shown.actions, (QStringList{"default", "", "COMPLETE_TASK", "Complete", "SNOOZE_15_MIN", "15m",
                                          "SNOOZE_30_MIN", "30m", "SNOOZE_1_HOUR", "1h"}));

    server.invoke(shown.id, QStringLiteral("SNOOZE_15_MIN"));
    server.invoke(shown.id, QStringLiteral("default"));
    // An id the service was never given. It is sent last, so the two expected responses may be in
    // before it.
    server.invoke(shown.id + 100, QStringLiteral("default"));
    ASSERT_TRUE(waitUntil([&] { return actions.size() == 1 && taps.size() == 1; }));
    EXPECT_EQ(actions[0].actionId, QStringLiteral("SNOOZE_15_MIN"));
    EXPECT_EQ(actions[0].payload, QStringLiteral("t1"));
    EXPECT_FALSE(taps[0].actionId.has_value());
    EXPECT_EQ(taps[0].payload, QStringLiteral("t1"));
    // That something does not happen cannot be waited for, so this gives the stray click real time
    // to arrive before the taps are counted again.
    QTest::qWait(100);
    EXPECT_EQ(taps.size(), 1u) << "another program's notification is not ours";

    // Snoozed for 15 minutes: shown again 900 s later, with the same buttons.
    runToEnd(service->scheduleSnooze(service->currentAccount(), QStringLiteral("Due"), NotificationService::kSnooze15,
                                     QStringLiteral("t1"), QStringLiteral("Pay rent")));
    // One second short of the 900, so a snooze that came early would be caught; the next second
    // makes it due.
    scheduler.advance(std::chrono::seconds(899));
    QTest::qWait(100);
    EXPECT_EQ(server.shown().size(), 1u);
    scheduler.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return server.shown().size() == 2; }));
    // Ten strings are five pairs: the default click and the same four buttons.
    EXPECT_EQ(server.shown()[1].actions.size(), 10);
}

TEST_F(DesktopNotifications, ShownAtOnceUnderOneKeyReplacesAndPlainServersGetPlainText)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    auto service = makeService();
    const auto account = service->currentAccount();
    runToEnd(service->showNow(account, QStringLiteral("Overdue"), QStringLiteral("<b>1</b> task"),
                              QString::fromLatin1(NotificationService::kOverdueAlertKey), std::nullopt));
    // Waits for the first alert before sending the second, which has to name the first one's id to
    // replace it.
    ASSERT_TRUE(waitUntil([&] { return server.shown().size() == 1; }));
    runToEnd(service->showNow(account, QStringLiteral("Overdue"), QStringLiteral("2 tasks are overdue"),
                              QString::fromLatin1(NotificationService::kOverdueAlertKey), std::nullopt));
    // The server's list keeps every notification it was sent, so a replacement adds an entry and
    // the count is two.
    ASSERT_TRUE(waitUntil([&] { return server.shown().size() == 2; }));
    EXPECT_EQ(server.shown()[0].body, QStringLiteral("<b>1</b> task")) << "no body-markup: sent as it is";
    EXPECT_EQ(server.shown()[1].replacesId, server.shown()[0].id) << "the second alert replaces the first";
    EXPECT_EQ(server.shown()[1].actions, (QStringList{"default", ""})) << "no buttons";

    // The session belongs to u1, so this account does not match and its notification is held back
    // without an error.
    NotificationAccount other{QStringLiteral("u2"), QStringLiteral("b")};
    runToEnd(service->showNow(other, QStringLiteral("Not yours"), std::nullopt, QStringLiteral("k"), std::nullopt));
    QTest::qWait(100);
    EXPECT_EQ(server.shown().size(), 2u) << "another account's notification is not shown";
    // Asked again after that, the permission still stands: it depends on the server and not on the
    // account.
    EXPECT_TRUE(runToEnd(service->checkPermission()));
}

TEST_F(DesktopNotifications, WithoutAServerNothingIsAllowed)
{
    // No server is put on the bus here. The service can still be made; it answers no to each
    // question instead of failing.
    auto service = makeService();
    EXPECT_FALSE(runToEnd(service->checkPermission()));
    EXPECT_EQ(runToEnd(service->requestPermission()), NotificationPermissionOutcome::denied);
    EXPECT_FALSE(service->openSystemSettings());
}
