// The Today screen over a signed-in window and the stand-in service on 127.0.0.1: the groups from
// real fixtures, the completion road from a row's check online and offline, and Undo.
#include "tests/features/tasks/integration/tasks_window.h"

#include "core/api/api_providers.h"
#include "features/tasks/public/completed_views.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/public/today_screen_model.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

class TodayScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
        window = std::make_unique<TasksWindow>(scheduler, config, QStringLiteral("device-today"));
        ASSERT_TRUE(runToEnd(window->auth().registerAccount(QStringLiteral("today@example.com"),
                                                            QStringLiteral("correct horse"), QStringLiteral("Ada"))));
        ASSERT_TRUE(spinUntil([&] { return window->sync()->completedCycles() >= 1; }, 5s));
        window->mount();
    }

    void TearDown() override
    {
        model.reset();
        // A client retired with a request still out polls for it on the scheduler; once the test
        // ends nothing turns the event loop, so the window closes only after its calls have settled.
        if (window)
            settleRequests();
        window.reset();
    }

    bool settleRequests()
    {
        const auto client = window->container().read(apiClientProvider);
        return spinUntil([&] { return client->requestsInFlight() == 0; }, 3s);
    }

    // Waits until the screen is still: no request out, no task refresh running, and for a while
    // neither a new task list nor a rebuild (a habit, event or preference read the opening started
    // lands late under load), so nothing the opening asked for lands among the rebuilds counted.
    bool settleScreen()
    {
        auto lastChange = std::chrono::steady_clock::now();
        const auto watch =
            holdSubscription(window->container().listen(tasksProvider, [&](const auto &, const auto &) {
                lastChange = std::chrono::steady_clock::now();
            }));
        const QMetaObject::Connection rebuilt = QObject::connect(
            model.get(), &TodayScreenModel::changed, [&] { lastChange = std::chrono::steady_clock::now(); });
        auto &tasks = window->container().notifier(tasksProvider);
        const auto client = window->container().read(apiClientProvider);
        const bool still = spinUntil(
            [&] {
                return client->requestsInFlight() == 0 && !tasks.refreshing() &&
                       std::chrono::steady_clock::now() - lastChange > 300ms;
            },
            5s);
        QObject::disconnect(rebuilt);
        return still;
    }

    Task create(const QString &title, QDate due)
    {
        CreateTaskRequest request;
        request.title = title;
        request.dueDate = taskDayStart(due);
        return runToEnd(window->mutations().createTaskOptimistically(request));
    }

    // "Show completed" stays off: the list preferences are not wired into this window (the
    // Completed group is drawn in the view tests over cached fixtures).
    void open()
    {
        model = std::make_unique<TodayScreenModel>(window->container());
    }

    QStringList itemKeys() const
    {
        QStringList keys;
        for (const auto &item : model->items()->items())
            keys << item.key;
        return keys;
    }

    QStringList groupTitles() const
    {
        QStringList titles;
        for (const auto &group : model->view().groups)
            titles << group.title;
        return titles;
    }

    // The row's check, then the completion road after the row's motion.
    void tapCheck(const QString &taskId)
    {
        TaskRowController *row = model->rowFor(taskId);
        ASSERT_TRUE(row);
        ASSERT_TRUE(row->tapCheck());
        EXPECT_TRUE(row->checkValue()) << "the check turns at once";
        ASSERT_TRUE(spinUntil([&] { return window->toastText() == QStringLiteral("Task completed"); }, 3s));
    }

    StandInService service;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
    std::unique_ptr<TasksWindow> window;
    std::unique_ptr<TodayScreenModel> model;
    const QDate today = currentDay();
};

TEST_F(TodayScreen, FixturesFillOverdueAndTodayInOrderAndCountTheCompleted)
{
    const Task late = create(QStringLiteral("Renew passport"), today.addDays(-2));
    const Task first = create(QStringLiteral("Buy bread"), today);
    const Task second = create(QStringLiteral("Call Ana"), today);
    const Task done = create(QStringLiteral("Water plants"), today);
    runToEnd(window->mutations().completeGuarded(done.id));
    open();
    ASSERT_TRUE(spinUntil([&] { return model->progressText() == u"1 of 4"; }, 3s))
        << model->progressText().toStdString() << "; rows: " << itemKeys().join(',').toStdString();

    EXPECT_EQ(groupTitles(), (QStringList{"Overdue", "Today"}));
    const QStringList keys = itemKeys();
    const auto at = [&](const QString &key) { return keys.indexOf(key); };
    EXPECT_LT(at("group:0"), at(late.id));
    EXPECT_LT(at(late.id), at("group:1"));
    EXPECT_LT(at("group:1"), at(first.id));
    EXPECT_LT(at("group:1"), at(second.id));
    EXPECT_EQ(at(done.id), -1) << "completed rows only while Show completed is on";
    EXPECT_EQ(keys.back(), "spacer");
    EXPECT_EQ(model->bodyState(), "data");
    EXPECT_EQ(model->subtitle(), longDateText(today));

    // Collapsing keeps the header and its count, hides the rows.
    model->toggleGroup(QStringLiteral("today_overdue_collapsed"));
    EXPECT_TRUE(itemKeys().contains("group:0"));
    EXPECT_FALSE(itemKeys().contains(late.id));
    model->toggleGroup(QStringLiteral("today_overdue_collapsed"));
    EXPECT_TRUE(itemKeys().contains(late.id));
}

// One edit of a task reaches several of the screen's lists (all tasks, today's, overdue): the
// screen rebuilds once for it, after the last of them.
TEST_F(TodayScreen, OneTaskEditRebuildsTheScreenOnce)
{
    const Task task = create(QStringLiteral("Buy bread"), today);
    create(QStringLiteral("Renew passport"), today.addDays(-2));
    open();
    ASSERT_TRUE(spinUntil([&] { return model->rowFor(task.id) != nullptr; }, 3s));
    ASSERT_TRUE(settleScreen());
    // Rebuilds that show the edit; a list the service was still sending (the old title) is a
    // change of its own and is not counted.
    int rebuilds = 0;
    QObject::connect(model.get(), &TodayScreenModel::changed, [&] {
        const auto *row = model->rowFor(task.id);
        if (row && row->task().title == u"Buy brown bread")
            ++rebuilds;
    });

    auto tasks = window->container().read(tasksProvider).value();
    for (auto &shown : tasks) {
        if (shown->id != task.id)
            continue;
        Task renamed = *shown;
        renamed.title = QStringLiteral("Buy brown bread");
        shown = std::make_shared<const Task>(renamed);
    }
    // As an edit is made: a cached list read that began before it keeps it.
    window->container().notifier(tasksProvider).applyLocalChange(tasks);

    ASSERT_TRUE(spinUntil([&] { return rebuilds > 0; }, 3s));
    spinUntil([] { return false; }, 100ms); // a second rebuild for the same edit would come meanwhile
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(TodayScreen, NothingDueShowsAnEmptyStateAndANewAccountIsInvitedToStart)
{
    open();
    ASSERT_TRUE(spinUntil([&] { return model->statusKind() == u"startChoice"; }, 3s))
        << model->statusKind().toStdString();
    EXPECT_EQ(model->statusTitle(), "Start with one thing.");
    EXPECT_EQ(model->statusMessage(), "Pick one to begin.");
    EXPECT_TRUE(model->statusFillsScreen());

    const Task task = create(QStringLiteral("Someday maybe"), today.addDays(3));
    ASSERT_TRUE(spinUntil([&] { return model->statusKind() == u"emptyState"; }, 3s));
    QSet<QString> fresh;
    for (int index = 0; index < 4; ++index)
        fresh << todayEmptyMessage(index, false).first;
    EXPECT_TRUE(fresh.contains(model->statusTitle())) << model->statusTitle().toStdString();
    EXPECT_EQ(itemKeys(), QStringList{"status"}) << "the status fills the screen, no spacer";
    EXPECT_FALSE(task.id.isEmpty());
}

TEST_F(TodayScreen, CompletionFromTheRowOnlineLeavesTodayAndUndoReopens)
{
    const Task task = create(QStringLiteral("Post letter"), today);
    open();
    ASSERT_TRUE(spinUntil([&] { return model->rowFor(task.id) != nullptr; }, 3s));
    tapCheck(task.id);
    ASSERT_TRUE(spinUntil([&] { return !window->todayIds().contains(task.id); }, 3s));
    ASSERT_TRUE(spinUntil([&] { return !itemKeys().contains(task.id); }, 3s)) << "the row leaves the screen";

    // Undo within the toast's time reopens.
    ASSERT_TRUE(window->container().notifier(toastControllerProvider).runUndoShortcut());
    ASSERT_TRUE(spinUntil([&] { return window->todayIds().contains(task.id); }, 3s));
    ASSERT_TRUE(spinUntil([&] { return itemKeys().contains(task.id); }, 3s)) << "the row comes back";
}

TEST_F(TodayScreen, CompletionOfflineLeavesTodayWithOneOutboxEntry)
{
    const Task task = create(QStringLiteral("Call back"), today);
    runToEnd(window->sync()->syncNowForced());
    open();
    ASSERT_TRUE(spinUntil([&] { return model->rowFor(task.id) != nullptr; }, 3s));
    LogCapture log;
    window->setOnline(false);
    tapCheck(task.id);
    ASSERT_TRUE(spinUntil([&] { return !itemKeys().contains(task.id); }, 3s));
    ASSERT_TRUE(spinUntil([&] { return window->queue()->queue().size() == 1u; }, 3s));
    EXPECT_EQ(window->queue()->queue().front().endpoint, QStringLiteral("/tasks/") + task.id + "/complete");
    EXPECT_FALSE(window->activeIds().contains(task.id));
    // The entry shows in the queue before it is stored; the completion call settles once it is.
    // Closing before that leaves the retired client waiting on a timer that never fires again.
    ASSERT_TRUE(settleRequests());
    EXPECT_TRUE(log.contains(QStringLiteral("[Offline] Queued POST /tasks/") + task.id + "/complete"));
    EXPECT_EQ(window->queue()->queue().size(), 1u) << "the window closes offline with the entry kept";
}

} // namespace
