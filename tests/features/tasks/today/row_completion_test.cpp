// Completing from a Today row in virtual time: the plan (and the open-subtasks question) comes before
// the check moves, a cancelled question leaves the row as it was, and the service is reached about
// 500 ms after the tap (at once under reduced motion).
#include "today_fixtures.h"

#include "features/tasks/actions/completion_plan.h"
#include "ui/actions/task_list_dialogs.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// Drives a real TodayScreenModel and its rows with a scheduler that moves when told to, while the
// completion operations are replaced by coroutines that write down their calls. A tap on the check
// or a menu entry first passes the subtasks question, which answers at once with the choice given
// to RowCompletion, then flips the check, and after the motion reaches the recorded operations.
// The tests read the recorded calls, the check and the toast at chosen moments. Operations and
// question share the vectors held by RowCompletion, so it has to outlive whatever is still
// running.
QCoro::Task<> recordCall(std::vector<QString> *calls, QString entry)
{
    calls->push_back(std::move(entry));
    co_return;
}

// The id is taken by value, so the coroutine's frame holds its own copy and does not depend on the
// caller's string. The empty answer means that no reopened task is handed back.
QCoro::Task<std::optional<Task>> recordReopen(std::vector<QString> *calls, QString id)
{
    calls->push_back(QStringLiteral("reopen:") + id);
    co_return std::nullopt;
}

QCoro::Task<std::optional<ParentCompletionChoice>> answerWith(std::optional<ParentCompletionChoice> choice)
{
    co_return choice;
}

// The Today fixture plus a parent due today with two open subtasks, recorded completion operations
// and a subtasks question that answers `choice`.
class RowCompletion {
public:
    // The overrides made by extra hold this pointer and use it later, so the object must stay
    // where it was built and not be copied or moved.
    explicit RowCompletion(std::optional<ParentCompletionChoice> choice)
        : fixture(tasks(), {}, false, extra(choice)), model(fixture.container)
    {
    }

    TaskRowController &row(const QString &id)
    {
        TaskRowController *found = model.rowFor(id);
        EXPECT_TRUE(found) << id.toStdString();
        return *found;
    }

    QString toast()
    {
        const auto &current = fixture.container.notifier(toastControllerProvider).current();
        return current ? current->message : QString();
    }

    // The order of these members matters. What the overrides write to is built before the fixture
    // that receives them, and the model comes last because it needs the fixture's container.
    // Destruction runs the other way, so the model and fixture are gone before the vectors and
    // tickets they may use.
    std::vector<QString> calls;
    std::vector<int> questions;
    CompletionTickets tickets;
    TodayFixture fixture;
    TodayScreenModel model;

private:
    // Static because it runs while the fixture is still being constructed and needs no member.
    static DecodedList<Task> tasks()
    {
        DecodedList<Task> list = fixtureOpenTasks();
        const auto add = [&](Task task) { list.push_back(std::make_shared<const Task>(std::move(task))); };
        add(fixtureTask("p1", "Pack for the trip", fixtureToday()));
        for (const char *id : {"s1", "s2"}) {
            Task subtask = fixtureTask(id, "Subtask", std::nullopt);
            // The parent id ties the subtasks to p1, and being open they count in its question.
            // They have no due date of their own.
            subtask.parentId = QStringLiteral("p1");
            add(subtask);
        }
        return list;
    }

    std::vector<Override> extra(std::optional<ParentCompletionChoice> choice)
    {
        TaskCompletionOps ops;
        ops.completeGuarded = [this](QString id) { return recordCall(&calls, QStringLiteral("complete:") + id); };
        ops.undoAdvance = [this](QString id) { return recordCall(&calls, QStringLiteral("undoAdvance:") + id); };
        ops.reopenTask = [this](QString id) { return recordReopen(&calls, id); };
        // Answers the member itself by reference, so tickets taken in one call are still there in
        // the next.
        ops.tickets = [this]() -> CompletionTickets & { return tickets; };
        // Notes the number of open subtasks it was asked about, 2 for p1, and ignores the second
        // number. An empty vector afterwards means that the question never came up.
        const ConfirmCompleteSubtasks confirm = [this, choice](int open, int) {
            questions.push_back(open);
            return answerWith(choice);
        };
        return {taskCompletionOpsProvider.overrideWithValue(ops), confirmCompleteSubtasksProvider.overrideWithValue(confirm)};
    }
};

TEST(TodayRowCompletion, PlanComesBeforeTheCheckAndTheServiceFollowsTheMotion)
{
    // Subtasks are completed before their parent, and the comparison of vectors checks that order
    // too.
    const std::vector<QString> all{"complete:s1", "complete:s2", "complete:p1"};
    struct Case {
        const char *name;
        QString taskId;
        std::optional<ParentCompletionChoice> choice;
        bool reducedMotion;
        std::vector<int> questions;
        bool flips;
        std::vector<QString> calls;
        std::chrono::milliseconds runAt;
    };
    // A dismissed question, with no choice at all, ends like a cancelled one. The plain tasks have
    // no choice either, but t1 has no open subtasks, so the question is not asked and the tap goes
    // through.
    const Case cases[] = {
        {"plain task", "t1", std::nullopt, false, {}, true, {"complete:t1"}, 500ms},
        {"plain task, reduced motion", "t1", std::nullopt, true, {}, true, {"complete:t1"}, 0ms},
        {"subtasks: cancel", "p1", ParentCompletionChoice::cancel, false, {2}, false, {}, 0ms},
        {"subtasks: dismissed", "p1", std::nullopt, false, {2}, false, {}, 0ms},
        {"subtasks: parent only", "p1", ParentCompletionChoice::parentOnly, false, {2}, true, {"complete:p1"}, 500ms},
        {"subtasks: all", "p1", ParentCompletionChoice::all, false, {2}, true, all, 500ms},
        {"subtasks: all, reduced motion", "p1", ParentCompletionChoice::all, true, {2}, true, all, 0ms},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case: recorded calls, the clock and the row's guard against
        // repeated taps would otherwise carry over.
        RowCompletion screen(c.choice);
        TaskRowController &row = screen.row(c.taskId);
        row.setReducedMotion(c.reducedMotion);
        ASSERT_TRUE(row.tapCheck());
        EXPECT_EQ(screen.questions, c.questions);
        EXPECT_EQ(row.checkValue(), c.flips) << "the check follows the plan at once";
        EXPECT_FALSE(row.planningCompletion());
        // One step to 499 ms must leave the service untouched, and one more millisecond reaches
        // 500 and must call it. Cases with 0 ms skip this, since either nothing is to come or it
        // came at once with the tap.
        if (c.runAt > 0ms) {
            screen.fixture.scheduler.advance(c.runAt - 1ms);
            EXPECT_TRUE(screen.calls.empty()) << "nothing reaches the service during the motion";
            EXPECT_EQ(screen.toast(), QString());
            screen.fixture.scheduler.advance(1ms);
        }
        EXPECT_EQ(screen.calls, c.calls);
        EXPECT_EQ(screen.toast(), c.flips ? QStringLiteral("Task completed") : QString());
        // The second tap falls at 500 ms or at 0 ms and is refused in both, also after a cancelled
        // question. One more second must add no call.
        EXPECT_FALSE(row.tapCheck()) << "a second click within 1.5 s";
        screen.fixture.scheduler.advance(1s);
        EXPECT_EQ(screen.calls, c.calls) << "completed once";
        EXPECT_EQ(row.checkValue(), c.flips);
    }
}

TEST(TodayRowCompletion, CompleteEntryTakesTheRowsRoad)
{
    RowCompletion screen(ParentCompletionChoice::cancel);
    // The fixture answers cancel, but t2 completes anyway because it has no open subtasks to ask
    // about.
    screen.model.runMenuEntry(QStringLiteral("t2"), QStringLiteral("complete"));
    EXPECT_TRUE(screen.row(QStringLiteral("t2")).checkValue());
    EXPECT_TRUE(screen.calls.empty());
    screen.fixture.scheduler.advance(500ms);
    EXPECT_EQ(screen.calls, std::vector<QString>{"complete:t2"});

    // Same screen, now with the parent: the question is cancelled, and a full second later the
    // earlier call for t2 is still the only one recorded.
    screen.model.runMenuEntry(QStringLiteral("p1"), QStringLiteral("complete"));
    EXPECT_FALSE(screen.row(QStringLiteral("p1")).checkValue()) << "the cancelled question changes nothing";
    screen.fixture.scheduler.advance(1s);
    EXPECT_EQ(screen.calls, std::vector<QString>{"complete:t2"});
}

} // namespace
} // namespace quellory::testing
