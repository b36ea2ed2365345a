// The main window over the stand-in service, with a notification server of our own on a private
// session bus (dbus-run-session, see CMakeLists.txt): a timed task's reminder shows with its
// buttons, "Complete" completes the task on the service, a click on the notification opens the task.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/features/reminders/fake_notification_server.h"

#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/public/reminders_wiring.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QDBusConnection>

namespace quellory {
namespace {

using namespace testing;

class RemindersWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here, before the body runs, keeps a machine without a bus from reporting a
        // failure.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
    }

    // Due `lead` from now, reminded 15 minutes before; made an hour before it was due unless `made` says
    // otherwise.
    void seedTimedTask(StandInWindow &window, const QString &id, const QString &title, std::chrono::seconds lead,
                       std::optional<QDateTime> made = std::nullopt)
    {
        // A negative `lead` puts the due time in the past. With 904 seconds the 15-minute reminder
        // falls 4 seconds from now; with -660 the task is already 11 minutes late.
        const QDateTime due = QDateTime::currentDateTimeUtc().addSecs(lead.count());
        // By default the task exists before its due time: one due 11 minutes ago was made 71
        // minutes ago.
        const QDateTime created = made.value_or(due.addSecs(-3600));
        nlohmann::ordered_json fields = {{"id", id.toStdString()},
                                         {"created_at", created.toString(Qt::ISODateWithMs).toStdString()},
                                         {"title", title.toStdString()},
                                         {"description", nullptr},
                                         {"due_date", due.toString(Qt::ISODateWithMs).toStdString()},
                                         {"has_due_time", true},
                                         {"priority", "none"},
                                         {"area_id", nullptr},
                                         {"project_id", nullptr},
                                         {"sort_order", 0},
                                         {"completed_at", nullptr},
                                         {"reminder_offsets", nlohmann::ordered_json::array({15})},
                                         {"is_recurring", false},
                                         {"parent_id", nullptr}};
        // This writes to the service only; the window learns of the task through a sync.
        window.service.entities().create(QStringLiteral("tasks"), window.adaId, fields);
    }
};

TEST_F(RemindersWindowTest, ATimedTasksReminderCompletesAndOpensTheTask)
{
    // Declared before the window so that it is registered before boot and, as locals are destroyed
    // in reverse order, outlives it.
    FakeNotificationServer server;
    ASSERT_TRUE(server.isRegistered());
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // Made on another device: the next sync brings them, and their reminders with them.
    seedTimedTask(window, QStringLiteral("rent"), QStringLiteral("Pay <b>rent</b>"), std::chrono::seconds(15 * 60 + 4));
    seedTimedTask(window, QStringLiteral("call"), QStringLiteral("Call Bo"), std::chrono::seconds(15 * 60 + 5));
    seedTimedTask(window, QStringLiteral("late"), QStringLiteral("Water plants"), -std::chrono::seconds(11 * 60));
    // Written down three hours after its time: never missed, so never alerted.
    seedTimedTask(window, QStringLiteral("born-late"), QStringLiteral("Stretch"), -std::chrono::seconds(3 * 3600),
                  QDateTime::currentDateTimeUtc());
    // The provider yields a callable; the trailing parentheses start the sync.
    window.context->providers().read(requestSyncProvider)();
    // False while the provider holds no value yet, and null entries are passed over.
    const auto listed = [&](const char *id) {
        const auto &tasks = window.context->providers().read(tasksProvider);
        return tasks.hasValue() && std::ranges::any_of(tasks.value(), [id](const auto &task) {
                   return task && task->id == QLatin1String(id);
               });
    };
    // "born-late" is waited for too: otherwise the later check that it raised no alert could pass
    // merely because it had not arrived.
    ASSERT_TRUE(waitUntil([&] { return listed("rent") && listed("call") && listed("late") && listed("born-late"); },
                          std::chrono::seconds(40)))
        << "the sync brings the tasks";

    // Finds the first notification with exactly this title, or null, so the result also serves as
    // a condition in the waits.
    const auto shownTitled = [&](const QString &title) -> const FakeNotificationServer::Notification * {
        for (const auto &notification : server.shown()) {
            if (notification.summary == title)
                return &notification;
        }
        return nullptr;
    };
    // The markup in the title must come through in the summary unchanged.
    ASSERT_TRUE(waitUntil([&] { return shownTitled(QStringLiteral("Pay <b>rent</b>")) && shownTitled(QStringLiteral("Call Bo")); },
                          std::chrono::seconds(20)))
        << "both reminders show a quarter of an hour before their tasks are due";
    EXPECT_TRUE(waitUntil([&] { return shownTitled(QStringLiteral("Task overdue: Water plants")); }))
        << "a task eleven minutes late is alerted at once, and only that one";
    // Checked once, after the single alert has shown: counting "born-late" as overdue would make
    // two.
    EXPECT_FALSE(shownTitled(QStringLiteral("2 tasks are overdue")));
    // Copied, so the fields stay usable whatever the server receives later.
    const auto rent = *shownTitled(QStringLiteral("Pay <b>rent</b>"));
    EXPECT_EQ(rent.body, QStringLiteral("Due in 15 minutes"));
    // A flat list of key and label pairs; "default" with an empty label stands for a click on the
    // notification itself.
    EXPECT_EQ(rent.actions, (QStringList{"default", "", "COMPLETE_TASK", "Complete", "SNOOZE_15_MIN", "15m",
                                         "SNOOZE_30_MIN", "30m", "SNOOZE_1_HOUR", "1h"}));

    server.invoke(rent.id, QStringLiteral("COMPLETE_TASK"));
    // The key is seeded as null, so its presence proves nothing; only a string shows completion.
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = window.service.entities().current(QStringLiteral("tasks"), window.adaId, QStringLiteral("rent"));
        return stored && stored->contains("completed_at") && (*stored)["completed_at"].is_string();
    })) << "the task is completed on the service";

    const uint call = shownTitled(QStringLiteral("Call Bo"))->id;
    server.invoke(call, QStringLiteral("default"));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/call"); }));

    // "15m": the same reminder is kept for a quarter of an hour later.
    const auto service = window.context->providers().read(reminderNotificationServiceProvider);
    ASSERT_TRUE(service);
    // The id is computed from the kind and the task id, so the test can look for the snoozed entry
    // without being handed it.
    const qint64 snoozed = reminderNotificationId(ReminderKind::snooze, QStringLiteral("call"));
    server.invoke(call, QStringLiteral("SNOOZE_15_MIN"));
    // Waiting for the id first means the record is read only once it exists.
    EXPECT_TRUE(waitUntil([&] { return service->ledger()->recordedIds().contains(snoozed); }));
    const auto recorded = runToEnd(service->ledger()->recorded(snoozed));
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->title, QStringLiteral("Call Bo"));
}

} // namespace
} // namespace quellory
