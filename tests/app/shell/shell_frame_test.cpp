/*
 * Covers the shell's layout at two levels. The first tests pass plain inputs to free functions
 * that compute a frame, place the scratch pad or classify a point on the title strip. The later
 * ones drive a ShellFrameModel on top of a PanelLayoutState: width, focus and sidebar changes
 * enter through the model, assistant calls go straight to the panel state, and the model's derived
 * values must follow both. Two numbers recur: the 600 pixel breakpoint between compact and wide,
 * and the 261 pixels taken by the sidebar and its divider.
 */
#include "app/shell/panel_layout_state.h"
#include "app/shell/shell_frame.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/shell_preferences.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(ShellFrame, LayoutAcrossWidthsSidebarAndFocusMode)
{
    // Rows are filled by position: window width, sidebar collapsed, focus mode, docked assistant
    // width. Swapping the two bool members of ShellFrameInputs would still compile and silently
    // change what the rows mean.
    struct Case {
        const char *name;
        ShellFrameInputs in;
        ShellFrame expected;
    };
    // An open sidebar costs 260 plus 1 for the divider, so a 600 window leaves 600 - 261 = 339.
    // With a 401 assistant column, 1000 - 261 - 401 = 338 falls one short of the 339 minimum: the
    // content is still laid out at 339 and the clip flag is set. At 1500 with a 420 column, 819
    // remains.
    const Case cases[] = {
        {"exactly 600 is wide",
         {600, false, false, 0},
         {ShellKind::wide, true, 260, true, false, 339, 339, false, 0}},
        {"599.5 is compact: drawer and bottom bar",
         {599.5, false, false, 0},
         {ShellKind::compact, false, 0, false, false, 599.5, 599.5, false, 56}},
        {"one pixel short of 339 clips",
         {1000, false, false, 401},
         {ShellKind::wide, true, 260, true, false, 338, 339, true, 0}},
        {"collapsed sidebar offers the expand button",
         {1200, true, false, 0},
         {ShellKind::wide, false, 0, true, true, 1200, 1200, false, 0}},
        {"focus mode hides the sidebar and offers no toggle",
         {1200, false, true, 0},
         {ShellKind::wide, false, 0, false, false, 1200, 1200, false, 0}},
        {"focus mode whatever the stored state",
         {1200, true, true, 0},
         {ShellKind::wide, false, 0, false, false, 1200, 1200, false, 0}},
        {"docked assistant narrows the content area",
         {1500, false, false, 420},
         {ShellKind::wide, true, 260, true, false, 819, 819, false, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(computeShellFrame(c.in), c.expected);
    }
}

TEST(ShellFrame, ScratchPadFloatsWhenWideAndOpensAsAPageWhenCompact)
{
    struct Case {
        ShellKind kind;
        bool requested;
        const char *location;
        ScratchPadPlacement expected;
    };
    // In the compact layout the pad takes over the page instead of floating. The last flag asks
    // for navigation and is false when the location is already /scratch.
    const Case cases[] = {
        {ShellKind::wide, true, "/tasks/today", {true, false, false}},
        {ShellKind::wide, false, "/tasks/today", {false, false, false}},
        {ShellKind::compact, true, "/tasks/today", {false, true, true}},
        {ShellKind::compact, true, "/scratch", {false, true, false}},
        {ShellKind::compact, false, "/tasks/today", {false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(placeScratchPad(c.kind, c.requested, QString::fromLatin1(c.location)), c.expected);
    }
}

TEST(ShellFrame, TitleStripMovesTheWindowEverywhereButTheButtonsAndTheDivider)
{
    using enum TitleStripRegion;
    // Inputs left out of the initialisers keep their defaults. The table below holds references to
    // these frames, so they must outlive it.
    const ShellFrame shown = computeShellFrame({.windowWidth = 1200});
    const ShellFrame collapsed = computeShellFrame({.windowWidth = 1200, .sidebarCollapsed = true});
    const ShellFrame focus = computeShellFrame({.windowWidth = 1200, .focusMode = true});
    const ShellFrame compact = computeShellFrame({.windowWidth = 480, .sidebarCollapsed = true});
    struct Case {
        const char *name;
        const ShellFrame &frame;
        double x;
        TitleStripRegion expected;
    };
    // Regions include their left edge and exclude their right: the divider covers 260 up to, but
    // not including, 261. With the sidebar collapsed, the window buttons and their gap run from 0
    // to 70 and the expand button from 70 to 100. The compact frame is also marked collapsed, yet
    // x = 10 there is still a drag area.
    const Case cases[] = {
        {"above the sidebar", shown, 0, windowDrag},
        {"last pixel above the sidebar", shown, 259.5, windowDrag},
        {"the sidebar's divider", shown, 260, divider},
        {"just past the divider", shown, 261, windowDrag},
        {"the window's own buttons", collapsed, 0, windowControls},
        {"last pixel of their gap", collapsed, 69.5, windowControls},
        {"the expand button", collapsed, 70, expandButton},
        {"the expand button's far edge", collapsed, 99.5, expandButton},
        {"past the expand button", collapsed, 100, windowDrag},
        {"where the divider was", collapsed, 260, windowDrag},
        {"focus mode has no button and no gap", focus, 10, windowDrag},
        {"focus mode, no divider", focus, 260, windowDrag},
        {"compact strip", compact, 10, windowDrag},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titleStripRegionAt(c.frame, c.x), c.expected);
    }
}

TEST(ShellFrame, AnOpenAssistantThatCannotDockFloatsOverTheLayout)
{
    struct Case {
        const char *name;
        ShellFrameInputs in;
        bool shown;
        double width;
    };
    // The overlay is 420 wide, capped at the window: 800 gives 420, 390 gives 390.
    const Case cases[] = {
        {"closed", {.windowWidth = 800}, false, 0},
        {"open and undocked", {.windowWidth = 800, .aiOpenUndocked = true}, true, 420},
        {"never wider than the window", {.windowWidth = 390, .aiOpenUndocked = true}, true, 390},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ShellFrame frame = computeShellFrame(c.in);
        EXPECT_EQ(frame.aiOverlayShown, c.shown);
        EXPECT_EQ(frame.aiOverlayWidth, c.width);
    }
}

class ShellFrameModelTest : public ::testing::Test {
protected:
    // Declaration order matters: panels is built from prefs and scheduler, and model from the
    // address of panels, so each member must follow the ones it uses.
    VirtualScheduler scheduler;
    std::shared_ptr<InMemoryShellPreferences> prefs = std::make_shared<InMemoryShellPreferences>();
    PanelLayoutState panels{prefs, scheduler, 1200, true};
    ShellFrameModel model{&panels};
};

TEST_F(ShellFrameModelTest, CrossingTheBreakpointSwitchesLayoutsAndReportsTheWidth)
{
    QSignalSpy changed(&model, &ShellFrameModel::frameChanged);
    QSignalSpy drawer(&model, &ShellFrameModel::drawerOpenRequested);
    EXPECT_TRUE(model.wide());
    model.openDrawer(); // no drawer in the wide layout
    model.setWindowWidth(599.5);
    EXPECT_FALSE(model.wide());
    model.openDrawer();
    EXPECT_EQ(drawer.count(), 1);
    EXPECT_DOUBLE_EQ(model.bottomInset(), 56);
    EXPECT_DOUBLE_EQ(panels.windowWidth(), 599.5);
    model.setWindowWidth(600);
    EXPECT_TRUE(model.wide());
    // One change for each crossing of the breakpoint; neither openDrawer call counts as a frame
    // change.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ShellFrameModelTest, SidebarToggleIsStoredAndRefusedInFocusMode)
{
    model.toggleSidebar();
    EXPECT_FALSE(model.sidebarShown());
    EXPECT_TRUE(model.showsExpandButton());
    EXPECT_EQ(model.expandTooltip(), QStringLiteral("Expand sidebar (Ctrl+B)"));
    EXPECT_EQ(prefs->value(QString::fromLatin1(kSidebarCollapsedKey)), QVariant(true));

    model.setFocusMode(true);
    // The refused toggle must leave the stored collapse alone, or the toggle made after focus mode
    // ends would collapse the sidebar instead of expanding it.
    model.toggleSidebar();
    EXPECT_TRUE(panels.sidebarCollapsed());
    model.setFocusMode(false);
    model.toggleSidebar();
    EXPECT_TRUE(model.sidebarShown());
    EXPECT_DOUBLE_EQ(model.sidebarBoxWidth(), 260);
}

TEST_F(ShellFrameModelTest, DockedAssistantTakesItsWidthFromThePage)
{
    // Without a built view the open panel would get no column; with one, 1200 - 261 - 420 = 519 is
    // left.
    panels.setAiPanelBuilt(true);
    panels.openAiPanel();
    EXPECT_DOUBLE_EQ(model.pageWidth(), 1200 - 261 - 420);
    EXPECT_FALSE(model.aiOverlayShown());
    panels.closeAiPanel();
    EXPECT_DOUBLE_EQ(model.pageWidth(), 1200 - 261);
}

// A frame without an assistant view keeps no column for it, even while the panel counts as docked.
TEST_F(ShellFrameModelTest, AnAssistantWithoutAViewTakesNothingFromThePage)
{
    panels.openAiPanel();
    ASSERT_TRUE(panels.aiDocked());
    EXPECT_DOUBLE_EQ(panels.aiSlotWidth(), 0);
    EXPECT_DOUBLE_EQ(model.pageWidth(), 1200 - 261);
    panels.setAiPanelBuilt(true);
    EXPECT_DOUBLE_EQ(panels.aiSlotWidth(), 420);
    EXPECT_DOUBLE_EQ(model.pageWidth(), 1200 - 261 - 420);
}

TEST_F(ShellFrameModelTest, AssistantFloatsWhenTheWindowNarrowsBelowItsDock)
{
    // At 1200 the panel has room to dock, since 1200 - 261 = 939. Narrowing to 900 leaves 639, so
    // the still open panel moves to the overlay.
    panels.openAiPanel();
    model.setWindowWidth(900); // 900 - 261 < 700
    EXPECT_FALSE(panels.aiDocked());
    EXPECT_TRUE(model.aiOverlayShown());
    EXPECT_DOUBLE_EQ(model.pageWidth(), 900 - 261) << "a floating panel takes nothing from the page";
    panels.closeAiPanel();
    EXPECT_FALSE(model.aiOverlayShown());
}

TEST_F(ShellFrameModelTest, TitleStripDragsAndDoubleClicksReachTheWindowOnlyOverDragAreas)
{
    int moves = 0;
    int toggles = 0;
    model.setWindowControls({.startMove = [&] { ++moves; }, .toggleMaximized = [&] { ++toggles; }});

    // The result tells whether the point lies in a drag area, and the callbacks run only when it
    // does. Of the six calls below three are refused, which leaves one move and two toggles.
    EXPECT_TRUE(model.beginWindowDrag(500));
    EXPECT_TRUE(model.toggleWindowMaximized(100));
    EXPECT_FALSE(model.beginWindowDrag(260)) << "the divider";
    model.toggleSidebar();
    EXPECT_FALSE(model.beginWindowDrag(20)) << "the window's buttons";
    EXPECT_FALSE(model.toggleWindowMaximized(80)) << "the expand button";
    EXPECT_TRUE(model.toggleWindowMaximized(20 + kTitleStripExpandGap + kTitleStripExpandButtonWidth));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(toggles, 2);

    // Over the pages outside the frame the whole plain bar is a drag area.
    EXPECT_TRUE(model.beginPlainBarDrag());
    EXPECT_TRUE(model.togglePlainBarMaximized());
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(toggles, 3);
}

TEST_F(ShellFrameModelTest, TitleStripOverAMissingWindowIsHarmless)
{
    model.attachWindow(nullptr);
    EXPECT_TRUE(model.beginWindowDrag(500)) << "a drag area, with a window gone";
    EXPECT_TRUE(model.toggleWindowMaximized(500));
}

TEST_F(ShellFrameModelTest, ScratchPadFloatsWhenWideAndBecomesThePageWhenCompact)
{
    QSignalSpy opened(&model, &ShellFrameModel::openLocationRequested);
    QSignalSpy request(&model, &ShellFrameModel::scratchPadRequestedChanged);
    model.setLocation(QStringLiteral("/tasks/today"));
    model.setScratchPadRequested(true);
    EXPECT_TRUE(model.scratchPadFloating());
    EXPECT_FALSE(model.scratchPadPlaceholder());
    // The wide layout has no placeholder, so the call is ignored; acting on it would clear the
    // request and take the floating pad away.
    model.scratchPadPlaceholderShown(); // a late call from a placeholder that was replaced
    EXPECT_TRUE(model.scratchPadRequested());

    model.setWindowWidth(480);
    EXPECT_FALSE(model.scratchPadFloating());
    EXPECT_TRUE(model.scratchPadPlaceholder());
    // This asks for /scratch and clears the request, which in turn removes the placeholder. If the
    // request stayed set, widening the window later would float the pad as well.
    model.scratchPadPlaceholderShown();
    EXPECT_FALSE(model.scratchPadRequested());
    EXPECT_FALSE(model.scratchPadPlaceholder());
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("/scratch"));
    EXPECT_EQ(request.count(), 2) << "asked, then switched back off";

    model.setLocation(QStringLiteral("/scratch"));
    model.setScratchPadRequested(true);
    // The request is cleared here too, even though no navigation follows.
    model.scratchPadPlaceholderShown();
    EXPECT_FALSE(model.scratchPadRequested());
    EXPECT_EQ(opened.count(), 1) << "already on the scratch page";
}

} // namespace
} // namespace quellory
