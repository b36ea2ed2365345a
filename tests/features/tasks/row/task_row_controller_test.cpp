/*
 * Exercises the row controller with no view attached. Calls through its ports land in a log as
 * short strings, and time moves only when a test advances the virtual scheduler, so the completion
 * timeline can be checked to the millisecond. The fixture owns the clock, the scheduler and the
 * log that its rows use, so a row has to be gone before the fixture is. Tests act on a row through
 * taps, keys or setters, then compare the log and the controller's state.
 */
#include "features/tasks/public/task_row_controller.h"

#include "row_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// Calls are kept in order as "name:id", for example "open:t1". Feedback has its own list, so a
// test can compare the service calls without the haptics getting in between. Only the last renamed
// title is kept.
struct PortLog {
    std::vector<QString> calls;
    std::vector<std::pair<HapticKind, bool>> feedback;
    QString renamedTo;
};

// The ports write to the caller's log by reference, so it must outlive each row that holds them.
// The prepareCompletion port stays unset, so a check made with these ports completes without a
// planning question first.
TaskRowPorts loggingPorts(PortLog &log)
{
    TaskRowPorts ports;
    const auto record = [&log](const char *name) {
        // The name is captured as a bare pointer, which works because the callers pass string
        // literals.
        return [&log, name](const Task &task) { log.calls.push_back(QString::fromLatin1(name) + ":" + task.id); };
    };
    ports.open = record("open");
    ports.tap = record("tap");
    ports.runCompletion = record("complete");
    ports.reopen = record("reopen");
    ports.remove = record("delete");
    ports.moveUp = record("up");
    ports.moveDown = record("down");
    ports.contextMenu = [&log](const Task &task, QPointF) { log.calls.push_back("menu:" + task.id); };
    ports.rename = [&log](const Task &task, const QString &title) {
        log.calls.push_back("rename:" + task.id);
        log.renamedTo = title;
    };
    ports.navigate = [&log](const QString &route) { log.calls.push_back("navigate:" + route); };
    ports.feedback = [&log](HapticKind kind, bool sound) { log.feedback.emplace_back(kind, sound); };
    return ports;
}

class TaskRowControllerTest : public ::testing::Test {
protected:
    // Rows made by one test share the fixture's log and scheduler, so a second row's calls are
    // appended after the first one's.
    std::unique_ptr<TaskRowController> makeRow(Task task = rowTask(), TaskRowOptions options = {})
    {
        auto row = std::make_unique<TaskRowController>(scheduler, loggingPorts(log));
        row->setOptions(std::move(options));
        row->setTask(std::move(task));
        return row;
    }

    RowClock clock;
    VirtualScheduler scheduler;
    // A row that is destroyed in mid-animation still reports its completion, so the log has to be
    // there until the last row has gone.
    PortLog log;
};

TEST_F(TaskRowControllerTest, CheckFlipsAtOnceAndTheServiceIsReachedAfterTheCollapse)
{
    auto row = makeRow();
    ASSERT_TRUE(row->tapCheck());
    EXPECT_TRUE(row->checkValue()) << "flips at once";
    EXPECT_TRUE(row->completedLocally());
    EXPECT_TRUE(row->striking() && row->flashing());
    EXPECT_EQ(row->burstSerial(), 1);
    EXPECT_EQ(log.feedback, (std::vector<std::pair<HapticKind, bool>>{{HapticKind::confirm, true}}));
    EXPECT_EQ(row->checkFill(), 1) << "fill starts at once";
    EXPECT_EQ(row->checkMark(), 0);

    // Each entry gives the state expected once that moment has been reached. The pairs 319/320 and
    // 499/500 pin the exact edges of the collapse: it begins at 320 ms, and at 500 ms it is over
    // and the completion goes out.
    const struct {
        std::chrono::milliseconds at;
        bool striking, flashing, collapsing, collapsed, completed;
        double mark, pop;
    } timeline[] = {
        {40ms, true, true, false, false, false, 1, 0},
        {80ms, true, true, false, false, false, 1, 1},
        {120ms, false, true, false, false, false, 1, 1},
        {300ms, false, false, false, false, false, 1, 1},
        {319ms, false, false, false, false, false, 1, 1},
        {320ms, false, false, true, false, false, 1, 1},
        {499ms, false, false, true, false, false, 1, 1},
        {500ms, false, false, false, true, true, 1, 1},
    };
    auto elapsed = 0ms;
    for (const auto &step : timeline) {
        SCOPED_TRACE(step.at.count());
        // The table holds times since the tap while advance() takes a step, so going from 319 to
        // 320 moves the clock by 1 ms.
        scheduler.advance(step.at - elapsed);
        elapsed = step.at;
        EXPECT_EQ(row->striking(), step.striking);
        EXPECT_EQ(row->flashing(), step.flashing);
        EXPECT_EQ(row->collapsing(), step.collapsing);
        EXPECT_EQ(row->collapsed(), step.collapsed);
        // The whole log is compared, so a completion sent too early fails at its step, and a
        // second one fails at the last step.
        EXPECT_EQ(log.calls == std::vector<QString>{"complete:t1"}, step.completed);
        EXPECT_EQ(row->checkMark(), step.mark);
        EXPECT_EQ(row->checkPop(), step.pop);
    }
    // Runs whatever timers are left, to catch one that would complete the task again.
    scheduler.runUntilIdle();
    EXPECT_EQ(log.calls, std::vector<QString>{"complete:t1"}) << "completed once";
}

TEST_F(TaskRowControllerTest, ReducedMotionReachesTheServiceAtOnceWithoutPhases)
{
    auto row = makeRow();
    row->setReducedMotion(true);
    ASSERT_TRUE(row->tapCheck());
    // The scheduler has not been advanced, so the call must have come from within tapCheck itself.
    EXPECT_EQ(log.calls, std::vector<QString>{"complete:t1"});
    EXPECT_TRUE(row->checkValue());
    EXPECT_FALSE(row->striking() || row->flashing() || row->collapsing());
    EXPECT_EQ(row->burstSerial(), 0) << "no burst";
    // The three check values stand at their end state instead of running up to it.
    EXPECT_EQ(row->checkFill(), 1);
    EXPECT_EQ(row->checkMark(), 1);
    EXPECT_EQ(row->checkPop(), 1);
    EXPECT_FALSE(row->checkAnimating());
}

TEST_F(TaskRowControllerTest, SecondTapWithinTheGuardIsIgnored)
{
    auto row = makeRow();
    ASSERT_TRUE(row->tapCheck());
    // The guard outlasts the 500 ms animation, so the completion is already in the log here and
    // only the guard can refuse the tap. It blocks at 1499 ms and lets go at 1500 ms.
    scheduler.advance(1499ms);
    EXPECT_FALSE(row->tapCheck()) << "a double click";
    EXPECT_EQ(log.feedback.size(), 1u) << "an ignored tap plays nothing";
    scheduler.advance(1ms);
    EXPECT_TRUE(row->tapCheck()) << "after 1.5 s the checked check reopens";
    EXPECT_EQ(log.calls, (std::vector<QString>{"complete:t1", "reopen:t1"}));
    // Reopening gives a soft haptic without sound, while completing gives the confirming one with
    // sound.
    EXPECT_EQ(log.feedback.back(), std::make_pair(HapticKind::soft, false));

    // No setTask has handed the row a reopened task, so this toggle must not start a second burst.
    row->toggleCompletion();
    EXPECT_EQ(row->burstSerial(), 1) << "a row completes its task once";
}

TEST_F(TaskRowControllerTest, CheckWaitsForThePlanAndACancelledPlanLeavesItUnchecked)
{
    std::vector<CompletionDecision> asked;
    TaskRowPorts ports = loggingPorts(log);
    // Keeps each decision callback instead of answering it, so the test chooses when the answer
    // comes. The number of callbacks is also the number of questions asked.
    ports.prepareCompletion = [&asked](const Task &, CompletionDecision decide) { asked.push_back(std::move(decide)); };
    const auto makePlannedRow = [&] {
        auto row = std::make_unique<TaskRowController>(scheduler, ports);
        row->setTask(rowTask());
        return row;
    };
    const CompletionRun run = [this] { log.calls.push_back("planned run"); };

    // The question is open: nothing moves, and Space or the menu cannot start a second plan.
    auto row = makePlannedRow();
    ASSERT_TRUE(row->tapCheck());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(row->planningCompletion());
    EXPECT_FALSE(row->checkValue());
    EXPECT_FALSE(row->completeFromRow());
    // Returns nothing to check, so the unchanged number of questions shows that it was ignored.
    row->toggleCompletion();
    EXPECT_EQ(asked.size(), 1u);
    // Longer than the 1.5 s double-tap guard, so that the tap after the cancelled plan is not
    // swallowed.
    scheduler.advance(2s);
    asked[0](std::nullopt);
    EXPECT_FALSE(row->checkValue() || row->completedLocally() || row->planningCompletion());
    scheduler.runUntilIdle();
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(row->burstSerial(), 0);

    // Answered later with a run: the check flips then and the run follows the motion, not the port.
    ASSERT_TRUE(row->tapCheck());
    ASSERT_EQ(asked.size(), 2u);
    // The motion is timed from this answer and not from the tap: the run comes 500 ms after it,
    // and "complete:t1" never enters the log.
    asked[1](run);
    EXPECT_TRUE(row->checkValue());
    scheduler.advance(499ms);
    EXPECT_TRUE(log.calls.empty());
    scheduler.advance(1ms);
    EXPECT_EQ(log.calls, std::vector<QString>{"planned run"});

    // The row goes away while the question is open: a later answer runs nothing.
    auto leaving = makePlannedRow();
    ASSERT_TRUE(leaving->tapCheck());
    leaving.reset();
    // The callback is still held here after its row was destroyed, so calling it must neither
    // touch the row nor start the run.
    asked.back()(run);
    scheduler.runUntilIdle();
    EXPECT_EQ(log.calls, std::vector<QString>{"planned run"});
}

TEST_F(TaskRowControllerTest, RowTakenAwayMidAnimationStillCompletesItsTask)
{
    auto row = makeRow();
    row->tapCheck();
    scheduler.advance(200ms);
    // At 200 ms the completion is still 300 ms away, so the row has to deliver it while being
    // destroyed. The timer must not deliver it again afterwards, which the run until idle checks.
    row.reset();
    EXPECT_EQ(log.calls, std::vector<QString>{"complete:t1"});
    scheduler.runUntilIdle();
    EXPECT_EQ(log.calls.size(), 1u);
}

// A completion taken back while the row is still there (the toast's Undo) leaves the row open, and
// its check completes the task again rather than doing nothing.
TEST_F(TaskRowControllerTest, ACompletionTakenBackLeavesTheCheckWorking)
{
    const struct {
        const char *name;
        bool seenCompleted; // the row was shown the completed task before it came back
    } cases[] = {{"shown completed, then open", true}, {"open again as the copy it was", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned in place, because the ports of the rows refer to this same object.
        log = {};
        Task task = rowTask();
        auto row = makeRow(task);
        ASSERT_TRUE(row->tapCheck());
        scheduler.runUntilIdle();
        ASSERT_EQ(log.calls, std::vector<QString>{"complete:t1"});
        if (c.seenCompleted) {
            Task completed = task;
            completed.completedAt = DateTime::utc(2024, 3, 5);
            // The versions rise by one with each change: the completed copy has the original
            // version plus 1, the reopened one plus 2. In the other case the row gets a copy with
            // its original version, which must count as a take-back too.
            completed.version = task.version + 1;
            row->setTask(completed);
            EXPECT_TRUE(row->checkValue());
        }
        Task reopened = task;
        if (c.seenCompleted)
            reopened.version = task.version + 2;
        row->setTask(reopened);
        EXPECT_FALSE(row->completedLocally());
        EXPECT_FALSE(row->checkValue());
        EXPECT_FALSE(row->collapsed()) << "the row shows again";
        // The first completion has already used 500 ms, so 1000 more reach the 1500 ms at which a
        // tap counts again.
        scheduler.advance(1s); // past the double-tap guard
        ASSERT_TRUE(row->tapCheck());
        scheduler.runUntilIdle();
        EXPECT_EQ(log.calls, (std::vector<QString>{"complete:t1", "complete:t1"}));
    }
}

TEST_F(TaskRowControllerTest, CompletedViewCheckReopensAndSpaceIsSilent)
{
    TaskRowOptions completed;
    completed.completedView = true;
    Task task = rowTask();
    task.completedAt = DateTime::utc(2024, 3, 5);
    auto row = makeRow(task, completed);
    EXPECT_TRUE(row->checkValue());
    EXPECT_EQ(row->checkFill(), 1) << "made checked: the full check at once";
    EXPECT_FALSE(row->checkAnimating());
    // Reopening has no animation to wait for, so the call is logged without advancing the
    // scheduler.
    row->tapCheck();
    EXPECT_EQ(log.calls, std::vector<QString>{"reopen:t1"});

    auto open = makeRow();
    open->keyPressed(Qt::Key_Space, Qt::NoModifier);
    EXPECT_TRUE(open->completedLocally());
    // The one entry comes from the reopening tap on the first row, since both rows share the log.
    EXPECT_EQ(log.feedback.size(), 1u) << "Space completes without the tap's sound";
}

TEST_F(TaskRowControllerTest, KeysRunTheRowActions)
{
    const QPointF centre(50, 20);
    // An empty list of calls means that the key must do nothing in that state. The point is where
    // a keyboard-opened menu is asked for; (-1, -1) stands for a row that has no layout yet, and
    // then no menu is asked for.
    const struct {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        TaskRowOptions options;
        QPointF centre;
        std::vector<QString> calls;
    } cases[] = {
        {"Enter opens", Qt::Key_Return, Qt::NoModifier, {}, centre, {"open:t1"}},
        {"keypad Enter opens", Qt::Key_Enter, Qt::KeypadModifier, {}, centre, {"open:t1"}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, {}, centre, {"delete:t1"}},
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier, {}, centre, {"up:t1"}},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, {}, centre, {"down:t1"}},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, {}, centre, {"menu:t1"}},
        {"menu key before layout", Qt::Key_Menu, Qt::NoModifier, {}, QPointF(-1, -1), {}},
        {"plain Up is the list's", Qt::Key_Up, Qt::NoModifier, {}, centre, {}},
        {"selection: Enter toggles selection", Qt::Key_Return, Qt::NoModifier, {.selectionMode = true}, centre,
         {"tap:t1"}},
        {"selection: Space toggles selection", Qt::Key_Space, Qt::NoModifier, {.selectionMode = true}, centre,
         {"tap:t1"}},
        {"selection: no delete", Qt::Key_Delete, Qt::NoModifier, {.selectionMode = true}, centre, {}},
        {"completed view: no rename", Qt::Key_F2, Qt::NoModifier, {.completedView = true}, centre, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        auto row = makeRow(rowTask(), c.options);
        row->keyPressed(c.key, int(c.modifiers), c.centre);
        EXPECT_EQ(log.calls, c.calls);
        // Starting a rename logs nothing until it is saved, so the log alone would not show F2
        // being wrongly accepted in the completed view.
        EXPECT_FALSE(row->renaming());
    }
    log.calls.clear();
    // Outside selection mode a tap goes to the open port; the tap port is used for selecting.
    auto row = makeRow();
    row->tap();
    EXPECT_EQ(log.calls, std::vector<QString>{"open:t1"});
}

TEST_F(TaskRowControllerTest, RenameKeepsTokensAndSkipsUnchangedOrBlankTitles)
{
    auto row = makeRow(rowTask(QStringLiteral("Call [@Ana](person:p1) today")));
    ASSERT_TRUE(row->keyPressed(Qt::Key_F2, Qt::NoModifier));
    ASSERT_TRUE(row->renaming());
    // The editor shows the mention as "@Ana" and hides its target, which has to be put back when
    // the title is saved.
    EXPECT_EQ(row->renameText(), "Call @Ana today");
    EXPECT_FALSE(row->keyPressed(Qt::Key_Return, Qt::NoModifier)) << "the row's keys rest while renaming";

    // Blanks typed around the title, then a title blanked out.
    row->startRename();
    row->editRename(QStringLiteral(" Call @Ana today"), 1, 1);
    row->editRename(QStringLiteral(" Call @Ana today "), 16, 16);
    // Without the outer blanks the text equals the title as shown, so there is nothing to save.
    row->saveRename();
    EXPECT_FALSE(row->renaming());
    row->startRename();
    row->setRenameText(QStringLiteral("   "));
    row->saveRename();
    EXPECT_FALSE(row->renaming());
    EXPECT_TRUE(log.calls.empty()) << "no service call";

    row->startRename();
    row->setRenameText(QStringLiteral("Call @Ana tomorrow "));
    row->saveRename();
    EXPECT_FALSE(row->renaming());
    EXPECT_EQ(log.calls, std::vector<QString>{"rename:t1"});
    // The trailing blank is dropped, and "@Ana", left untouched by the edit, gets its target back.
    EXPECT_EQ(log.renamedTo, "Call [@Ana](person:p1) tomorrow");

    row->startRename();
    row->setRenameText("Something else");
    row->cancelRename();
    EXPECT_EQ(row->renameText(), "Call @Ana today");
    // Still the single rename from the save above, so cancelling sent nothing.
    EXPECT_EQ(log.calls.size(), 1u);
}

TEST_F(TaskRowControllerTest, HoverLeavingClearsPressAndLocationChipNavigates)
{
    auto row = makeRow();
    row->setHovered(true);
    row->setPressed(true);
    row->setHovered(false);
    EXPECT_FALSE(row->pressed());

    // The row was given neither a project nor a location, and its chip leads to the inbox.
    row->openLocation();
    EXPECT_EQ(log.calls, std::vector<QString>{"navigate:/tasks/inbox"});
    EXPECT_EQ(log.feedback, (std::vector<std::pair<HapticKind, bool>>{{HapticKind::soft, false}}));
}

// A list gives every row its context and its day again on each pass over its items: only a real
// change redraws the row (each redraw makes the row's view again and every binding of its delegate
// read it anew, which over thousands of rows held up the list on every pass, and one card dropped
// on a board redrew every card).
TEST_F(TaskRowControllerTest, OnlyAChangedListContextOrDayRedrawsTheRow)
{
    TaskRowListContext inbox;
    inbox.isInbox = true;
    TaskRowListContext dayList;
    dayList.listDay = QDate(2026, 3, 14);
    struct Case {
        const char *name;
        std::function<void(TaskRowController &)> give;
        int redraws;
    };
    // The context is compared by value, so passing an equal one again counts as no change. Going
    // from a context to none does count.
    const std::vector<Case> cases{
        {"the same context", [&](TaskRowController &row) { row.setListContext(inbox); }, 0},
        {"another context", [&](TaskRowController &row) { row.setListContext(dayList); }, 1},
        {"no context", [](TaskRowController &row) { row.setListContext(std::nullopt); }, 1},
        {"the same day", [](TaskRowController &row) { row.setToday(QDate(2026, 3, 14)); }, 0},
        {"the next day", [](TaskRowController &row) { row.setToday(QDate(2026, 3, 15)); }, 1},
    };
    for (const Case &test : cases) {
        auto row = makeRow();
        // The starting state is set before the signal is connected, so only the change under test
        // is counted.
        row->setListContext(inbox);
        row->setToday(QDate(2026, 3, 14));
        int redraws = 0;
        QObject::connect(row.get(), &TaskRowController::changed, [&redraws] { ++redraws; });
        test.give(*row);
        EXPECT_EQ(redraws, test.redraws) << test.name;
    }
}

} // namespace
} // namespace quellory::testing
