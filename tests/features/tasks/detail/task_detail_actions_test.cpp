/*
 * Checks which notice explains why a task can't go back to being a subtask, and that an id is
 * marked as pending for as long as its delete action runs. The first is a table of cases for one
 * function; the second holds a coroutine at a gate so that the pending set can be read midway.
 */
#include "features/tasks/public/task_detail_actions.h"

#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

TEST(TaskDetailActions, ConversionNoticesInTheirOrder)
{
    Task parent;
    parent.id = QStringLiteral("p");
    Task nestedParent = parent;
    nestedParent.parentId = QStringLiteral("grand");
    Task task;
    task.id = QStringLiteral("t");
    Task repeating = task;
    repeating.isRecurring = true;
    struct Case {
        const char *name;
        bool hasOwnSubtasks;
        std::optional<Task> parent;
        Task task;
        std::optional<QString> notice;
    };
    // Each case also meets the conditions of the blocking cases below it, so the text returned
    // proves the order: the second has a nested parent, a repeating task and own subtasks, and
    // still reports the parent.
    const Case cases[] = {
        {"parent deleted wins over everything", true, std::nullopt, repeating,
         QStringLiteral("The parent task was deleted, so this stays a task.")},
        {"parent is a subtask now", true, nestedParent, repeating,
         QStringLiteral("The parent task is now a subtask, so this stays a task.")},
        {"repeating", true, parent, repeating, QStringLiteral("A repeating task can't be a subtask, so this stays a task.")},
        {"own subtasks", true, parent, task, QStringLiteral("This task has its own subtasks now, so it stays a task.")},
        {"may go back", false, parent, task, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(subtaskConversionNotice(c.hasOwnSubtasks, c.parent, c.task), c.notice);
    }
}

// Waits before it may throw, so a failure arrives after the action has been suspended. The
// parameters are taken by value because they must survive that suspension.
QCoro::Task<> waitFor(SharedFuture<> gate, bool fail)
{
    co_await gate;
    if (fail)
        throw std::runtime_error("refused");
}

// The id is pending exactly while its action runs, whether it ends well or not; other ids stay.
TEST(TaskDetailActions, AnIdIsPendingWhileItsActionRuns)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    container.notifier(pendingDeleteIdsProvider).set({QStringLiteral("other")});
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failed" : "succeeded");
        Completer<> gate;
        // The set is read right after this call with nothing else run, so the id has to be added
        // before the first suspension. The captured gate is a copy that completes together with
        // the local one.
        auto running = runWhilePending(&container, pendingDeleteIdsProvider, QStringLiteral("t1"),
                                       [gate, fail] { return waitFor(gate.future(), fail); });
        EXPECT_EQ(container.read(pendingDeleteIdsProvider), (QSet<QString>{"other", "t1"}));
        gate.complete();
        if (fail)
            EXPECT_THROW(testing::runToEnd(std::move(running)), std::runtime_error);
        else
            testing::runToEnd(std::move(running));
        // The second pass uses the same container and starts from what the first left behind, so
        // an id not removed would show there too.
        EXPECT_EQ(container.read(pendingDeleteIdsProvider), QSet<QString>{"other"});
    }
}

} // namespace
} // namespace quellory
