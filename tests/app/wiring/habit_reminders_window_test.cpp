// Habit reminders in the main window over the stand-in service, with a notification server of our own
// on a private session bus (dbus-run-session, see CMakeLists.txt): a time picked in the dialog becomes
// a chip, reaches the service and is scheduled; its remove button takes it off again.

#include "tests/app/wiring/habit_page_window.h"
#include "tests/features/reminders/fake_notification_server.h"

#include "features/reminders/public/notification_service.h"
#include "features/reminders/public/reminders_wiring.h"

#include <QAccessible>
#include <QDBusConnection>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

class HabitRemindersWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
    }
};

TEST_F(HabitRemindersWindowTest, RemindersAreAddedThroughTheTimeDialogScheduledAndRemoved)
{
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    HabitPageWindow window;
    window.seedHabit("read", "Read", 0);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(window.openPage(QStringLiteral("/habits/read"), "habitAddReminder"));
    window.click(window.shownItem(QStringLiteral("habitAddReminder")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("timeDialogOk")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("timeDialogHourUp")));
    window.click(window.shownItem(QStringLiteral("timeDialogOk")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitReminderChip")) != nullptr; }));
    EXPECT_EQ(window.textOf(QStringLiteral("habitReminderTime")), QStringLiteral("10:00"));
    const auto storedTimes = [&] {
        QStringList times;
        for (const auto &reminder :
             window.stored("read")->value("reminders", nlohmann::ordered_json::array()))
            times << QString::fromStdString(reminder.value("remind_at", ""));
        return times;
    };
    EXPECT_EQ(storedTimes(), QStringList{QStringLiteral("10:00:00")});
    ASSERT_TRUE(window.listed("read")->reminders.has_value());
    const QString reminderId = window.listed("read")->reminders->front()->id;

    // The reminder scheduler picks the new time up from the habit list.
    const auto service = window.providers().read(reminderNotificationServiceProvider);
    ASSERT_TRUE(service);
    const qint64 scheduled =
        reminderNotificationId(ReminderKind::habit, QStringLiteral("read_") + reminderId);
    EXPECT_TRUE(waitUntil([&] { return service->ledger()->recordedIds().contains(scheduled); }));

    QQuickItem *remove = window.shownItem(QStringLiteral("habitReminderRemove"));
    ASSERT_TRUE(remove);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(remove);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Remove 10:00 reminder"));
    window.click(remove);
    EXPECT_TRUE(waitUntil([&] { return storedTimes().isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("habitReminderChip")) == nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("habitAddReminder")));
    EXPECT_TRUE(waitUntil([&] { return !service->ledger()->recordedIds().contains(scheduled); }));
    window.settleRequests();
}

} // namespace
} // namespace quellory::testing
