// Reminders the service announces over the realtime stream, in the main window over the stand-in
// with a notification server of our own on a private session bus: a task's reminder shows once
// however often it is announced, other kinds and impossible daily-note dates show nothing, and a
// click opens the task.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/features/reminders/fake_notification_server.h"

#include "tools/stand-in-service/realtime_events.h"

#include <gtest/gtest.h>

#include <QDBusConnection>

namespace quellory {
namespace {

using namespace testing;

TEST(RemoteRemindersWindowTest, AnnouncedTaskAndDailyNoteRemindersShowOnceAndOpenTheirItem)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.service.realtime().streamCount() > 0; }, std::chrono::seconds(20)));
    // The task list has loaded and the local reminders have had their first pass, which starts by
    // taking back every task reminder the last run left.
    window.settleRequests();

    const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    const std::string aMinuteOn = QDateTime::currentDateTimeUtc().addSecs(90).toString(Qt::ISODateWithMs).toStdString();
    const auto announce = [&](nlohmann::ordered_json event) { window.service.realtime().publish(window.adaId, event); };
    const auto task = [](std::string kind, std::string id, std::string title, std::string fireAt) {
        return nlohmann::ordered_json{{"type", "reminder"}, {"entity_type", kind}, {"entity_id", id},
                                      {"title", title},     {"body", "Due now"},   {"fire_at", fireAt}};
    };
    announce(task("task", "t9", "Call the bank", now));
    announce(task("task", "t9", "Call the bank", now));
    announce(task("habit", "h1", "Stretch", now));
    announce({{"type", "daily_note_reminder"}, {"daily_note_date", "2025-02-30"}, {"title", "Impossible"}, {"fire_at", now}});
    announce({{"type", "daily_note_reminder"}, {"daily_note_date", "2025-03-01"}, {"title", "Write today's note"},
              {"body", ""}, {"fire_at", now}});
    announce(task("task", "t9", "Call the bank again", aMinuteOn));

    const auto titled = [&](const QString &title) {
        return std::count_if(server.shown().begin(), server.shown().end(),
                             [&](const auto &notification) { return notification.summary == title; });
    };
    ASSERT_TRUE(waitUntil([&] { return titled(QStringLiteral("Call the bank again")) == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(titled(QStringLiteral("Call the bank")), 1);
    EXPECT_EQ(titled(QStringLiteral("Write today's note")), 1);
    EXPECT_EQ(titled(QStringLiteral("Stretch")), 0);
    EXPECT_EQ(titled(QStringLiteral("Impossible")), 0);
    const auto bank = std::find_if(server.shown().begin(), server.shown().end(),
                                   [](const auto &notification) { return notification.summary == u"Call the bank"; });
    EXPECT_EQ(bank->body, QStringLiteral("Due now"));

    server.invoke(bank->id, QStringLiteral("default"));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/t9"); })) << window.location().toStdString();
}

} // namespace
} // namespace quellory
