/*
 * Checks how a route supplies defaults for a new task, how the trigger counters fire, and how the
 * scratch pad toggle and the root actions are put together. The toggle and the root wiring are
 * structs of callbacks, which the fixture fills with functions that add a name to one shared list.
 * Comparing that list shows both which steps ran and in which order. The signed-in state is read
 * through a callback at the time of each press, so a test can change it between two calls.
 */
#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/desktop/hotkeys/scratch_pad_toggle.h"

#include "hotkey_fakes.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::FakeMainWindow;

TEST(QuickAddDefaultsTest, TheRouteGivesDueDateProjectOrArea)
{
    // The last day of a year, so tomorrow has to carry into the next month and year: 31 December
    // 2026 gives 1 January 2027.
    const DateTime today = DateTime::local(2026, 12, 31);
    const DateTime tomorrow = DateTime::local(2027, 1, 1);
    struct Case {
        const char *location;
        std::optional<DateTime> due;
        std::optional<QString> project;
        std::optional<QString> area;
    };
    // The first path segment decides and the query is ignored. So /areas/a7/projects/p1 gives area
    // a7 and no project, /notes/today gives no date, and next7days gives tomorrow. An empty id, as
    // in /areas//x, gives nothing, and neither does text that is not a valid URL, such as the last
    // entry.
    const Case cases[] = {
        {"/tasks/today", today, {}, {}},
        {"/tasks/tomorrow", tomorrow, {}, {}},
        {"/tasks/next7days", tomorrow, {}, {}},
        {"/tasks/today?view=board", today, {}, {}},
        {"/tasks/inbox", {}, {}, {}},
        {"/tasks/upcoming", {}, {}, {}},
        {"/tasks", {}, {}, {}},
        {"/tasks/3f2c9a1e-0000-4000-8000-000000000001", {}, {}, {}},
        {"/projects/p1", {}, QStringLiteral("p1"), {}},
        {"/projects/p1/notes/n9", {}, QStringLiteral("p1"), {}},
        {"/projects/", {}, {}, {}},
        {"/areas/a7", {}, {}, QStringLiteral("a7")},
        {"/areas/a7/projects/p1", {}, {}, QStringLiteral("a7")},
        {"/areas/", {}, {}, {}},
        {"/areas//x", {}, {}, {}},
        {"/notes/today", {}, {}, {}},
        {"/notes/n1", {}, {}, {}},
        {"/today", {}, {}, {}},
        {"", {}, {}, {}},
        {"http://[::1", {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        const QuickAddDefaults defaults = quickAddDefaultsForRoute(QString::fromLatin1(c.location), today);
        // Compares presence first, so a date on one side only fails here. The check below then
        // runs only when both sides have a date.
        EXPECT_EQ(defaults.dueDate.has_value(), c.due.has_value());
        if (defaults.dueDate && c.due) {
            EXPECT_TRUE(defaults.dueDate->isAtSameMomentAs(*c.due));
        }
        EXPECT_EQ(defaults.projectId, c.project);
        EXPECT_EQ(defaults.areaId, c.area);
    }
}

TEST(QuickAddDefaultsTest, WithoutAGivenDayTodayComesFromTheClock)
{
    const QuickAddDefaults defaults = quickAddDefaultsForRoute(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(defaults.dueDate);
    // The due date is the start of the day, not the current time.
    EXPECT_EQ(defaults.dueDate->hour(), 0);
    EXPECT_TRUE(quickAddDefaultsForRoute(QStringLiteral("/inbox")).isEmpty());
}

TEST(QuickAddTriggerTest, BumpRaisesTheCounterReturnsThePreviousAndFiresEveryTime)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    std::vector<int> heard;
    auto subscription =
        container.listen(quickAddTaskTriggerProvider,
                         [&](const std::optional<int> &, const int &next) { heard.push_back(next); });
    auto &trigger = container.notifier(quickAddTaskTriggerProvider);
    EXPECT_EQ(container.read(quickAddTaskTriggerProvider), 0);
    // Returns the value before the bump, so two bumps give 0 and 1 and leave the counter at 2. The
    // listener gets the new values 1 and 2 and is not called for the starting 0.
    EXPECT_EQ(bumpTrigger(trigger), 0);
    EXPECT_EQ(bumpTrigger(trigger), 1);
    EXPECT_EQ(container.read(quickAddTaskTriggerProvider), 2);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(container.read(scratchPadFocusRequestProvider), 0); // separate counters
}

// Wires a toggle whose steps write to events, the same list the fake window logs to.
// togglePadWindow stays unset here, so the toggle works on the main window unless a test fills it
// in.
class RootWiringTest : public ::testing::Test {
protected:
    RootWiringTest()
    {
        window->log = events;
        // Reads the member on each call, so changing signedIn later takes effect without wiring
        // again.
        toggle.isSignedIn = [this] { return signedIn; };
        toggle.mainWindow = window;
        toggle.refreshDueCount = [this] { *events << QStringLiteral("refreshDueCount"); };
        toggle.showScratchPad = [this] { *events << QStringLiteral("scratchPadVisible"); };
        toggle.requestScratchPadFocus = [this] { *events << QStringLiteral("focusScratchPad"); };
    }

    std::shared_ptr<QStringList> events = std::make_shared<QStringList>();
    std::shared_ptr<FakeMainWindow> window = std::make_shared<FakeMainWindow>();
    ScratchPadToggle toggle;
    bool signedIn = true;
};

TEST_F(RootWiringTest, TheToggleMinimizesAFocusedWindowAndOtherwiseOpensTheScratchPad)
{
    // The window comes forward first and the focus request comes last, after the scratch pad has
    // been made visible.
    const QStringList opens{"show", "refreshDueCount", "scratchPadVisible", "focusScratchPad"};
    struct Case {
        bool signedIn;
        bool visible;
        bool focused;
        QStringList expected;
    };
    // Only a window that is both visible and focused is minimised. One that is visible behind
    // others gets the scratch pad instead, and signed out nothing runs, whatever the window's
    // state.
    const Case cases[] = {
        {true, true, true, {"minimize"}}, {true, true, false, opens}, {true, false, false, opens},
        {false, true, true, {}},          {false, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.signedIn << c.visible << c.focused);
        signedIn = c.signedIn;
        window->visible = c.visible;
        window->focused = c.focused;
        events->clear();
        toggleScratchPadWindow(toggle);
        EXPECT_EQ(*events, c.expected);
    }
}

TEST_F(RootWiringTest, PressingTheToggleTwiceHidesThenBringsTheScratchPadBack)
{
    // The first toggle clears both flags in the fake, which sends the second down the opening
    // path.
    window->visible = window->focused = true;
    toggleScratchPadWindow(toggle);
    toggleScratchPadWindow(toggle);
    EXPECT_EQ(*events,
              (QStringList{"minimize", "show", "refreshDueCount", "scratchPadVisible", "focusScratchPad"}));
    EXPECT_TRUE(window->visible && window->focused);
}

// Where the pad has a window of its own, the toggle goes to that window and leaves the main window
// alone, however it stands; signed out, nothing happens.
TEST_F(RootWiringTest, ThePadsOwnWindowTakesTheToggleAndTheMainWindowIsLeftAlone)
{
    toggle.togglePadWindow = [this] {
        *events << QStringLiteral("padWindow");
        // Returning true reports the toggle as handled, so no main window step follows.
        return true;
    };
    for (const bool focused : {true, false}) {
        window->visible = window->focused = focused;
        events->clear();
        toggleScratchPadWindow(toggle);
        EXPECT_EQ(*events, QStringList{QStringLiteral("padWindow")}) << focused;
        EXPECT_EQ(window->visible, focused);
    }
    signedIn = false;
    events->clear();
    toggleScratchPadWindow(toggle);
    EXPECT_TRUE(events->isEmpty());
}

TEST_F(RootWiringTest, TheRootSlotsBumpQuickAddOnlyWhenSignedIn)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    RootQuickCaptureWiring wiring;
    wiring.isSignedIn = [this] { return signedIn; };
    // Uses the real counter rather than the event list, so quick add shows up in the container and
    // not in events.
    wiring.bumpQuickAddTrigger = [&] { bumpTrigger(container.notifier(quickAddTaskTriggerProvider)); };
    wiring.toggleScratchPad = [this] { toggleScratchPadWindow(toggle); };
    wiring.showMainWindow = [this] { window->showAndFocus(); };
    wiring.refreshDueCount = [this] { *events << QStringLiteral("refreshDueCount"); };
    wiring.quitApp = [this] { *events << QStringLiteral("quit"); };
    const QuickCaptureActions actions = rootQuickCaptureActions(wiring);

    actions.onQuickAddTask();
    actions.onCreateTaskHotkey();
    // Both the tray item and the hotkey raise the same counter, once each.
    EXPECT_EQ(container.read(quickAddTaskTriggerProvider), 2);
    signedIn = false;
    actions.onCreateTaskHotkey();
    actions.onScratchPad();
    EXPECT_EQ(container.read(quickAddTaskTriggerProvider), 2);
    EXPECT_TRUE(events->isEmpty());

    // Still signed out here: showing the window and quitting do not depend on signing in.
    // onShowApp brings the window forward first and then refreshes the due count.
    actions.onShowApp();
    actions.onQuit();
    EXPECT_EQ(*events, (QStringList{"show", "refreshDueCount", "quit"}));
}

} // namespace
} // namespace quellory
