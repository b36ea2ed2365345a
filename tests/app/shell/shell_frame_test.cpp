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
    struct Case {
        const char *name;
        ShellFrameInputs in;
        ShellFrame expected;
    };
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

class ShellFrameModelTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ShellFrameModelTest, SidebarToggleIsStoredAndRefusedInFocusMode)
{
    model.toggleSidebar();
    EXPECT_FALSE(model.sidebarShown());
    EXPECT_TRUE(model.showsExpandButton());
    EXPECT_EQ(prefs->value(QString::fromLatin1(kSidebarCollapsedKey)), QVariant(true));

    model.setFocusMode(true);
    model.toggleSidebar();
    EXPECT_TRUE(panels.sidebarCollapsed());
    model.setFocusMode(false);
    model.toggleSidebar();
    EXPECT_TRUE(model.sidebarShown());
    EXPECT_DOUBLE_EQ(model.sidebarBoxWidth(), 260);
}

TEST_F(ShellFrameModelTest, DockedAssistantTakesItsWidthFromThePage)
{
    panels.openAiPanel();
    EXPECT_DOUBLE_EQ(model.pageWidth(), 1200 - 261 - 420);
    panels.closeAiPanel();
    EXPECT_DOUBLE_EQ(model.pageWidth(), 1200 - 261);
}

} // namespace
} // namespace quellory
