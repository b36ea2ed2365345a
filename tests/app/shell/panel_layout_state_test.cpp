/*
 * Checks how the sidebar, the assistant and the detail panel share the window's width, and what
 * survives in the preferences. When the detail panel needs room the assistant is closed and
 * remembered as evicted; it returns once the panel closes or the window grows enough. That return
 * runs in a microtask, so tests call runMicrotasks before looking, and it checks the room again
 * when it runs. Switches are stored when changed by the user, widths only after a pause. The
 * numbers rest on a sidebar of 261, an assistant of 420 and 1100 as the least content width for
 * docking the detail.
 */
#include "app/shell/panel_layout_state.h"
#include "app/shell/shell_preferences.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// Both directions throw, and the message holds the verb and the key, so a test can tell from the
// log which access failed.
class FailingShellPreferences final : public ShellPreferences {
public:
    std::optional<QVariant> value(const QString &key) const override
    {
        throw std::runtime_error(("read " + key).toStdString());
    }
    void setValue(const QString &key, const QVariant &) override
    {
        throw std::runtime_error(("write " + key).toStdString());
    }
};

class PanelLayoutStateTest : public ::testing::Test {
protected:
    std::unique_ptr<PanelLayoutState> make(double width, bool aiAvailable = true)
    {
        // Built on the fixture's current store, so calling this twice with the same store acts as
        // a restart, and replacing the store gives a clean start.
        return std::make_unique<PanelLayoutState>(prefs, scheduler, width, aiAvailable);
    }
    // A window with the assistant docked at 420 beside a shown sidebar.
    std::unique_ptr<PanelLayoutState> withAssistantOpen(double width)
    {
        auto state = make(width);
        state->openAiPanel();
        scheduler.runMicrotasks();
        return state;
    }
    QVariant stored(const char *key) const
    {
        return prefs->value(QString::fromLatin1(key)).value_or(QVariant());
    }

    VirtualScheduler scheduler;
    std::shared_ptr<InMemoryShellPreferences> prefs = std::make_shared<InMemoryShellPreferences>();
};

TEST_F(PanelLayoutStateTest, ShowingTheDetailEvictsTheAssistantAndClosingItBringsItBack)
{
    auto state = withAssistantOpen(1500);
    state->setDetailVisible(false);
    ASSERT_TRUE(state->aiDocked());
    // 1500 − 261 − 420 = 819, below 1100, so the detail cannot dock beside the assistant.
    EXPECT_DOUBLE_EQ(state->contentWidth(), 819);
    EXPECT_FALSE(state->canDockDetail());

    state->prepareForDetail();
    scheduler.runMicrotasks();
    EXPECT_FALSE(state->aiOpen());
    EXPECT_TRUE(state->aiEvicted());
    EXPECT_TRUE(state->detailDocked());
    // With the assistant gone, 1500 − 261 = 1239. The docked detail is not subtracted: it takes
    // its share out of this width, at most half, which is 619.5.
    EXPECT_DOUBLE_EQ(state->contentWidth(), 1239);
    EXPECT_DOUBLE_EQ(state->maxDetailWidth(), 619.5);
    // An eviction is stored like any other close, so it is the in-memory flag that remembers to
    // bring the assistant back.
    EXPECT_EQ(stored(kAiDockOpenKey), QVariant(false));
    EXPECT_EQ(stored(kDetailPanelVisibleKey), QVariant(true));

    state->closeDetailPanel(false);
    scheduler.runMicrotasks();
    EXPECT_TRUE(state->aiDocked());
    EXPECT_FALSE(state->aiEvicted());
    EXPECT_FALSE(state->detailVisible());
    EXPECT_EQ(stored(kAiDockOpenKey), QVariant(true));
    // The panel's own close is not stored.
    EXPECT_EQ(stored(kDetailPanelVisibleKey), QVariant(true));
}

TEST_F(PanelLayoutStateTest, EvictsOnlyWhenClosingTheAssistantMakesRoom)
{
    struct Case {
        double width;
        bool collapsed;
        bool evicts;
        bool detailDocked;
    };
    const Case cases[] = {
        {1500, false, true, true},   // 1239 after the sidebar
        {1500, true, true, true},    // 1080 beside the assistant, 1500 without
        {1000, false, false, false}, // 739 even without the assistant
        {2000, false, false, true},  // already fits beside the assistant
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        // A new store for each case; otherwise values written by the previous one would be read by
        // the next state. The sidebar value has to be there before the state is built, because it
        // is read at construction.
        prefs = std::make_shared<InMemoryShellPreferences>();
        prefs->setValue(QString::fromLatin1(kSidebarCollapsedKey), c.collapsed);
        auto state = withAssistantOpen(c.width);
        state->prepareForDetail();
        scheduler.runMicrotasks();
        EXPECT_EQ(state->aiEvicted(), c.evicts);
        EXPECT_EQ(state->aiOpen(), !c.evicts);
        // The panel counts as wanted even at 1000, where it cannot dock. Visible records the wish,
        // docked whether there is room.
        EXPECT_TRUE(state->detailVisible());
        EXPECT_EQ(state->detailDocked(), c.detailDocked);
    }
}

TEST_F(PanelLayoutStateTest, WideningUntilBothFitRestoresTheAssistantInAMicrotask)
{
    auto state = withAssistantOpen(1500);
    state->prepareForDetail();
    scheduler.runMicrotasks();
    ASSERT_TRUE(state->aiEvicted());

    state->setWindowWidth(1700); // 1439 − 420 < 1100: still no room for both
    scheduler.runMicrotasks();
    EXPECT_FALSE(state->aiOpen());

    state->setWindowWidth(1800); // 1539 − 420 ≥ 1100
    // Still closed straight after the resize: the room is found at once, but the assistant opens
    // only in the microtask.
    EXPECT_FALSE(state->aiOpen());
    scheduler.runMicrotasks();
    EXPECT_TRUE(state->aiDocked());
    EXPECT_TRUE(state->detailDocked());
    EXPECT_FALSE(state->aiEvicted());
}

// Scheduling is only a promise to look again. At 1800 there is room and a restore is queued, but
// by the time it runs the width is 1500 and the assistant must stay closed, still marked evicted
// for a later try.
TEST_F(PanelLayoutStateTest, RestoreRechecksWhenItRuns)
{
    auto state = withAssistantOpen(1500);
    state->prepareForDetail();
    scheduler.runMicrotasks();
    state->setWindowWidth(1800); // schedules the restore
    state->setWindowWidth(1500); // and takes the room away before it runs
    scheduler.runMicrotasks();
    EXPECT_FALSE(state->aiOpen());
    EXPECT_TRUE(state->aiEvicted());

    state->setWindowWidth(1800);
    // Destroys the state between scheduling and running, so the queued restore must not reach into
    // it.
    state.reset(); // a restore pending for a state that is gone does nothing
    scheduler.runMicrotasks();
}

TEST_F(PanelLayoutStateTest, ExplicitOpenForgetsTheEvictionExplicitCloseDoesNot)
{
    auto state = withAssistantOpen(1500);
    state->prepareForDetail();
    scheduler.runMicrotasks();
    // Closing an assistant that is already evicted leaves the mark in place, so closing the detail
    // panel still brings it back.
    state->closeAiPanel();
    EXPECT_TRUE(state->aiEvicted());
    state->closeDetailPanel(true);
    scheduler.runMicrotasks();
    EXPECT_TRUE(state->aiOpen());
    EXPECT_EQ(stored(kDetailPanelVisibleKey), QVariant(false));

    state->prepareForDetail();
    scheduler.runMicrotasks();
    ASSERT_TRUE(state->aiEvicted());
    // Opening it by hand settles the matter. The later close is then final, and closing the detail
    // panel no longer reopens it.
    state->toggleAiPanel(); // opens: the eviction is forgotten
    EXPECT_TRUE(state->aiOpen());
    EXPECT_FALSE(state->aiEvicted());
    state->closeAiPanel();
    state->closeDetailPanel(false);
    scheduler.runMicrotasks();
    EXPECT_FALSE(state->aiOpen());
}

TEST_F(PanelLayoutStateTest, AssistantStartsOpenOnlyWhenStoredAvailableAndItFits)
{
    struct Case {
        const char *name;
        QVariant stored;
        bool available;
        double width;
        bool open;
    };
    // A 1500 window leaves 1239 beside the sidebar, which is enough, and 960 leaves 699, which is
    // not. A width of 0 means not yet known, so the assistant stays closed even though it was
    // stored open.
    const Case cases[] = {
        {"stored open, fits", true, true, 1500, true},
        {"stored closed", false, true, 1500, false},
        {"nothing stored", QVariant(), true, 1500, false},
        {"assistant off", true, false, 1500, false},
        {"width unknown", true, true, 0, false},
        {"too narrow beside the sidebar", true, true, 960, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prefs = std::make_shared<InMemoryShellPreferences>();
        // An invalid value leaves the key unwritten, which tests "nothing stored" apart from a
        // stored false.
        if (c.stored.isValid())
            prefs->setValue(QString::fromLatin1(kAiDockOpenKey), c.stored);
        auto state = make(c.width, c.available);
        EXPECT_EQ(state->aiOpen(), c.open);
    }
}

TEST_F(PanelLayoutStateTest, SwitchesAndWidthsSurviveARestart)
{
    {
        auto state = make(2400);
        state->toggleSidebarCollapsed();
        // Stores false, and prepareForDetail two lines on stores true over it, so the restarted
        // state must see the later value. At 2400 both panels fit, so nothing is evicted.
        state->closeDetailPanel(true);
        state->openAiPanel();
        state->prepareForDetail();
        state->resizeDetailPanel(500);
        state->resizeAiPanel(600);
        // Widths are written late, so the pause has to pass while this state still lives; the next
        // one reads only what reached the store.
        scheduler.advance(kPanelWidthWriteDelay);
    }
    auto restarted = make(2400);
    EXPECT_TRUE(restarted->sidebarCollapsed());
    EXPECT_TRUE(restarted->detailVisible());
    EXPECT_TRUE(restarted->aiOpen());
    EXPECT_DOUBLE_EQ(restarted->detailWidth(), 500);
    EXPECT_DOUBLE_EQ(restarted->aiWidth(), 600);
    EXPECT_FALSE(restarted->aiEvicted());
}

TEST_F(PanelLayoutStateTest, DefaultsWithNothingStored)
{
    auto state = make(2400);
    EXPECT_FALSE(state->sidebarCollapsed());
    EXPECT_TRUE(state->detailVisible());
    EXPECT_FALSE(state->aiOpen());
    EXPECT_DOUBLE_EQ(state->detailWidth(), kDefaultDetailWidth);
    state->openAiPanel();
    EXPECT_DOUBLE_EQ(state->aiWidth(), kDefaultAiWidth);
    EXPECT_EQ(state->detailContent(), DetailPanelContent{});
}

TEST_F(PanelLayoutStateTest, StoredWidthsAreClampedOnReadAndDrawnWithinTheLayout)
{
    prefs->setValue(QString::fromLatin1(kDetailPanelWidthKey), 1200);
    prefs->setValue(QString::fromLatin1(kAiChatWidthKey), 100);
    // Wide enough that the half-of-content limit, (3000 − 261 − 360) / 2 = 1189.5, stays above
    // 900. What shows here is the clamp on the stored values alone.
    auto state = make(3000);
    state->openAiPanel();
    EXPECT_DOUBLE_EQ(state->detailWidth(), 900);
    EXPECT_DOUBLE_EQ(state->aiWidth(), 360);
    state->setWindowWidth(1600); // content 1600 − 261 − 360 = 979: the detail may take 489.5
    EXPECT_DOUBLE_EQ(state->detailWidth(), 489.5);
}

TEST_F(PanelLayoutStateTest, ResizingTakesTheWidthAtOnceAndStoresTheLastOneAfterAPause)
{
    auto state = make(2400);
    state->resizeDetailPanel(400);
    scheduler.advance(200ms);
    state->resizeDetailPanel(5000); // clamped to the layout's 900
    EXPECT_DOUBLE_EQ(state->detailWidth(), 900);
    // 400 ms after the first resize but only 200 ms after the second. Nothing is written yet,
    // because each resize starts the pause again; 100 ms later the last width alone is stored.
    scheduler.advance(200ms);
    EXPECT_FALSE(prefs->value(QString::fromLatin1(kDetailPanelWidthKey)).has_value());
    scheduler.advance(100ms);
    EXPECT_EQ(stored(kDetailPanelWidthKey).toDouble(), 900);

    // The assistant cannot show at this width: nothing to resize.
    auto narrow = make(900);
    narrow->resizeAiPanel(500);
    // Runs whatever is pending, so the missing key proves no write was scheduled, not merely that
    // it was late.
    scheduler.runUntilIdle();
    EXPECT_FALSE(prefs->value(QString::fromLatin1(kAiChatWidthKey)).has_value());
}

TEST_F(PanelLayoutStateTest, PreferenceFailuresAreLoggedAndNeverThrown)
{
    // Must exist before the state, whose constructor does the reads that fail.
    LogCapture log;
    PanelLayoutState state(std::make_shared<FailingShellPreferences>(), scheduler, 2400, true);
    EXPECT_TRUE(state.detailVisible());
    EXPECT_FALSE(state.aiOpen());
    EXPECT_FALSE(state.sidebarCollapsed());
    EXPECT_TRUE(
        log.contains(QStringLiteral("[DetailPanel] Visibility read failed: read detail_panel_visible")));
    EXPECT_TRUE(log.contains(QStringLiteral("[AiPanel] Open-state read failed: read ai_dock_open")));
    EXPECT_TRUE(log.contains(QStringLiteral("[Sidebar] Collapsed-state read failed: ")));

    // A failed write costs only the stored value. The switch still changes in memory, and the
    // checks below expect both the new state and the log line.
    state.openAiPanel();
    state.closeDetailPanel(true);
    state.toggleSidebarCollapsed();
    EXPECT_TRUE(state.aiOpen());
    EXPECT_FALSE(state.detailVisible());
    EXPECT_TRUE(state.sidebarCollapsed());
    EXPECT_TRUE(log.contains(QStringLiteral("[AiPanel] Open-state write failed: write ai_dock_open")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("[DetailPanel] Visibility write failed: write detail_panel_visible")));
    EXPECT_TRUE(log.contains(QStringLiteral("[Sidebar] Collapsed-state write failed: ")));
}

TEST_F(PanelLayoutStateTest, DailyNoteInThePanelMakesRoomFirst)
{
    auto state = withAssistantOpen(1500);
    state->showTaskInPanel(QStringLiteral("t1"));
    EXPECT_EQ(state->detailContent(),
              (DetailPanelContent{DetailPanelContent::Kind::task, QStringLiteral("t1")}));
    state->showDailyNoteInPanel();
    // No microtasks are run in this test: making room happens within the calls, and only bringing
    // the assistant back is deferred.
    EXPECT_TRUE(state->aiEvicted());
    EXPECT_TRUE(state->detailDocked());
    EXPECT_EQ(state->detailContent(), DetailPanelContent{});
}

// The task whose row is drawn active: only while the panel stands in the window and shows a task.
TEST_F(PanelLayoutStateTest, TheActiveTaskIsTheShownPanelsTaskOnly)
{
    // Starts without the assistant, so 1500 leaves 1239 and the panel docks. Each step below takes
    // away one condition, then restores it, and the task id has to return without being set again.
    auto state = make(1500);
    state->setDetailPanelBuilt(true);
    state->showTaskInPanel(QStringLiteral("t1"));
    EXPECT_EQ(state->activeDetailTaskId(), QStringLiteral("t1"));

    state->closeDetailPanel(false);
    EXPECT_EQ(state->activeDetailTaskId(), QString()) << "hidden, though it still holds the task";
    state->prepareForDetail();
    EXPECT_EQ(state->activeDetailTaskId(), QStringLiteral("t1")) << "shown again";

    state->setFocusMode(true);
    EXPECT_EQ(state->activeDetailTaskId(), QString());
    state->setFocusMode(false);
    // 700 − 261 = 439, far below 1100. The content still holds t1, so widening the window is
    // enough to mark the row again.
    state->setWindowWidth(700);
    EXPECT_EQ(state->activeDetailTaskId(), QString()) << "too narrow to dock";
    state->setWindowWidth(1500);
    EXPECT_EQ(state->activeDetailTaskId(), QStringLiteral("t1"));

    state->showNoteInPanel(QStringLiteral("n1"));
    EXPECT_EQ(state->activeDetailTaskId(), QString());
    state->showTaskInPanel(QStringLiteral("t2"));
    // The reset clears the task itself, not just the view of it, so the id is empty although the
    // panel is still shown.
    state->resetPanelToDailyNote();
    EXPECT_EQ(state->activeDetailTaskId(), QString());
}

} // namespace
} // namespace quellory
