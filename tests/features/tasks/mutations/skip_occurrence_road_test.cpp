// Skipping an occurrence over real HTTP against the stand-in service: the series moves to its next
// day in the list and on the service, the subtasks the service reopened come back to the list, and
// a task that does not repeat sends nothing.
#include "tests/features/tasks/integration/tasks_window.h"

#include "core/items/lists/task_days.h"
#include "features/tasks/public/task_row_actions.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

// Runs on the system scheduler and a real connection, so the tests wait with spinUntil() and a
// limit in real time instead of advancing a clock.
class SkipRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service starts before its base URL is read for the config. The account comes next,
        // and one sync cycle has to be complete before the list is mounted.
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
        window = std::make_unique<TasksWindow>(scheduler, config, QStringLiteral("device-a"));
        ASSERT_TRUE(runToEnd(window->auth().registerAccount(
            QStringLiteral("skip@example.com"), QStringLiteral("correct horse"), QStringLiteral("Ada"))));
        ASSERT_TRUE(spinUntil([&] { return window->sync()->completedCycles() >= 1; }, 5s));
        window->mount();
    }

    // The window goes first, while the service, scheduler and config it was built on are still
    // there.
    void TearDown() override { window.reset(); }

    // The forced sync runs after the optimistic create, so the tests go on with the task already
    // sent. The returned task is the one the create call gave, not one read again after the sync.
    // Due dates are the start of today, which is the base for the "next day" check.
    Task create(const QString &title, bool recurring, std::optional<QString> parent = std::nullopt)
    {
        CreateTaskRequest request;
        request.title = title;
        request.parentId = std::move(parent);
        request.dueDate = taskDayStart(QDate::currentDate());
        if (recurring)
            request.recurrence = SetRecurrenceRequest{};
        const Task created = runToEnd(window->mutations().createTaskOptimistically(request));
        runToEnd(window->sync()->syncNowForced());
        return created;
    }

    // The whole path has to match, so skips of other tasks are not counted, and a repeated request
    // would show as 2.
    int skipsSentFor(const QString &id) const
    {
        int count = 0;
        for (const auto &request : service.requestLog())
            count += request.method == u"POST" && request.path == QStringLiteral("/tasks/") + id + "/skip";
        return count;
    }

    // Empty when the task is not in the list state, which is how the tests tell that a completed
    // subtask has left it.
    std::optional<Task> listed(const QString &id)
    {
        return findTaskInListState(window->container().notifier(tasksProvider), id);
    }

    StandInService service;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
    std::unique_ptr<TasksWindow> window;
};

TEST_F(SkipRoad, skippingMovesTheSeriesOnAndReopensItsSubtasks)
{
    const Task series = create(QStringLiteral("Water plants"), true);
    // The subtask does not repeat itself, so completing it takes it out of the list while its
    // series stays.
    const Task subtask = create(QStringLiteral("Fill the can"), false, series.id);
    runToEnd(window->mutations().completeGuarded(subtask.id));
    // The completion refreshes the list quietly; skip from a settled list.
    ASSERT_TRUE(spinUntil([&] { return listed(series.id) && !listed(subtask.id); }, 5s))
        << window->activeIds().join(',').toStdString() << " series " << series.id.toStdString() << " loading "
        << window->container().read(tasksProvider).isLoading();

    const std::optional<Task> skipped = runToEnd(skipTaskOccurrence(&window->container(), series.id));
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipsSentFor(series.id), 1);
    ASSERT_TRUE(skipped->dueDate && series.dueDate);
    // Due today at creation, the series is due tomorrow after one skip; it moves on without being
    // marked completed.
    EXPECT_EQ(taskDueDay(*skipped), taskDueDay(series)->addDays(1)) << "the next daily occurrence";
    EXPECT_FALSE(skipped->completedAt);

    // The list may catch up only after the skip has returned, so both tasks are waited for.
    ASSERT_TRUE(spinUntil([&] { return listed(series.id) && listed(subtask.id); }, 5s));
    const auto inList = listed(series.id);
    ASSERT_TRUE(inList);
    EXPECT_EQ(inList->dueDate, skipped->dueDate) << "the answer replaced the listed task";
    const auto reopened = listed(subtask.id);
    ASSERT_TRUE(reopened) << "the subtask the service reopened is back in the list";
    EXPECT_FALSE(reopened->completedAt);
    // The same due date is compared in three places: the returned task, the list and the stored
    // row.
    const auto stored = window->storedTask(series.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(fromJson<Task>(*stored).dueDate, skipped->dueDate) << "the answer is written through";
}

TEST_F(SkipRoad, aTaskThatDoesNotRepeatIsLeftAlone)
{
    const Task single = create(QStringLiteral("Post letter"), false);
    const std::optional<Task> result = runToEnd(skipTaskOccurrence(&window->container(), single.id));
    // Leaving the task alone is not a failure: the call still gives the task back, with its due
    // date as it was.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dueDate, single.dueDate);
    EXPECT_EQ(skipsSentFor(single.id), 0);
}

} // namespace
