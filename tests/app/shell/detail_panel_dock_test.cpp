/*
 * Checks the dock around the detail panel: its header, its full-view routes, its return to the
 * daily note when the page changes, and the strip that brings a hidden panel back. The dock holds
 * no layout of its own; it reads and changes a shared PanelLayoutState and reports navigation
 * through a push callback. Returning to the daily note is put off to a later scheduler turn, so
 * tests advance virtual time before looking. Empty content stands for the daily note throughout.
 */
#include "app/shell/detail_panel_dock.h"
#include "app/shell/shell_preferences.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using Kind = DetailPanelContent::Kind;

TEST(DetailPanelHeader, BackLabelIconAndTitleFollowTheContentAndTheRoute)
{
    struct Case {
        DetailPanelContent content;
        const char *location;
        DetailPanelHeaderText header;
    };
    // The back label depends on both content and route. A task says "Back to note" on /tasks/today
    // and /home but "Close task" on /tasks/inbox, while a note says "Back to note" even there. The
    // daily note has an empty label, as there is nothing to go back to.
    const Case cases[] = {
        {{Kind::task, QStringLiteral("t1")}, "/tasks/today",
         {QStringLiteral("Back to note"), QStringLiteral("check_circle_outline"), QStringLiteral("Task details")}},
        {{Kind::task, QStringLiteral("t1")}, "/home",
         {QStringLiteral("Back to note"), QStringLiteral("check_circle_outline"), QStringLiteral("Task details")}},
        {{Kind::task, QStringLiteral("t1")}, "/tasks/inbox",
         {QStringLiteral("Close task"), QStringLiteral("check_circle_outline"), QStringLiteral("Task details")}},
        {{Kind::note, QStringLiteral("n1")}, "/tasks/inbox",
         {QStringLiteral("Back to note"), QStringLiteral("description"), QStringLiteral("Note")}},
        {{}, "/tasks/today", {QString(), QStringLiteral("today"), QStringLiteral("Daily note")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(detailPanelHeaderFor(c.content, QString::fromLatin1(c.location)), c.header);
    }
    // The route is matched exactly: a trailing slash is enough to miss.
    EXPECT_FALSE(isDailyNoteHomeRoute(QStringLiteral("/tasks/today/")));
}

TEST(DetailPanelHeader, FullViewRoutes)
{
    EXPECT_EQ(detailPanelFullViewRoute({Kind::task, QStringLiteral("t1")}, std::nullopt), QStringLiteral("/tasks/t1"));
    EXPECT_EQ(detailPanelFullViewRoute({Kind::note, QStringLiteral("n1")}, std::nullopt), QStringLiteral("/notes/n1"));
    EXPECT_EQ(detailPanelFullViewRoute({}, QStringLiteral("d1")), QStringLiteral("/notes/d1"));
    EXPECT_EQ(detailPanelFullViewRoute({}, std::nullopt), std::nullopt) << "no daily note: nowhere";
    // An empty id counts as no daily note; otherwise the route would be a bare "/notes/".
    EXPECT_EQ(detailPanelFullViewRoute({}, QString()), std::nullopt);
}

// The dock keeps a pointer to `panels`, so `panels` is declared before it and outlives it. Pushed
// routes are recorded instead of followed.
class DetailPanelDockTest : public ::testing::Test {
protected:
    DetailPanelDockTest()
    {
        DetailPanelDockSeams seams;
        seams.push = [this](const QString &route) { pushed.push_back(route); };
        dock = std::make_unique<DetailPanelDock>(&panels, scheduler, std::move(seams));
    }
    // An invalid QVariant means the key was never written, which is different from a stored false.
    QVariant stored(const char *key) const { return prefs->value(QString::fromLatin1(key)).value_or(QVariant()); }

    VirtualScheduler scheduler;
    std::shared_ptr<InMemoryShellPreferences> prefs = std::make_shared<InMemoryShellPreferences>();
    PanelLayoutState panels{prefs, scheduler, 1600, false};
    QString location = QStringLiteral("/tasks/today");
    std::vector<QString> pushed;
    std::unique_ptr<DetailPanelDock> dock;
};

TEST_F(DetailPanelDockTest, AnotherPageReturnsATaskOrNoteToTheDailyNoteOnTheNextTurn)
{
    // The first location is only remembered. Without this call the move to the inbox below would
    // count as the first one and reset nothing.
    dock->followLocation(location);
    panels.showTaskInPanel(QStringLiteral("t1"));
    EXPECT_EQ(dock->backLabel(), QStringLiteral("Back to note"));
    dock->followLocation(location);
    scheduler.advance(1ms);
    EXPECT_EQ(panels.detailContent().kind, Kind::task) << "the same location resets nothing";

    location = QStringLiteral("/tasks/inbox");
    dock->followLocation(location);
    EXPECT_EQ(panels.detailContent().kind, Kind::task) << "never while the page is being built";
    scheduler.advance(1ms);
    EXPECT_EQ(panels.detailContent(), DetailPanelContent{});

    // A dock taken down before that turn leaves the content alone.
    panels.showNoteInPanel(QStringLiteral("n1"));
    location = QStringLiteral("/tasks/today");
    dock->followLocation(location);
    // The reset is already scheduled when the dock goes away, so the pending turn must cope with a
    // dock that no longer exists.
    dock.reset();
    scheduler.advance(1ms);
    EXPECT_EQ(panels.detailContent().kind, Kind::note);
}

// The dock has no earlier location to compare with, so a task opened before the first page is
// known survives it.
TEST_F(DetailPanelDockTest, TheFirstLocationResetsNothingAndBackShowsTheDailyNote)
{
    panels.showTaskInPanel(QStringLiteral("t1"));
    dock->followLocation(QStringLiteral("/tasks/inbox"));
    scheduler.advance(1ms);
    EXPECT_EQ(panels.detailContent().kind, Kind::task);
    EXPECT_EQ(dock->backLabel(), QStringLiteral("Close task"));
    dock->back();
    EXPECT_EQ(panels.detailContent(), DetailPanelContent{});
    EXPECT_FALSE(dock->hasBack());
}

TEST_F(DetailPanelDockTest, FullViewHidesWithoutStoringAndCollapseStores)
{
    panels.showTaskInPanel(QStringLiteral("t1"));
    // Opening the full view hides the panel for this session only: the key stays unwritten, while
    // collapse() further down stores false.
    dock->openFullView();
    EXPECT_EQ(pushed, std::vector<QString>{QStringLiteral("/tasks/t1")});
    EXPECT_FALSE(panels.detailVisible());
    EXPECT_EQ(stored(kDetailPanelVisibleKey), QVariant()) << "the next start shows the panel again";

    panels.setDetailVisible(true);
    panels.resetPanelToDailyNote();
    // The fixture sets only the push callback, so no daily note id is available and the daily note
    // has no full view to open.
    EXPECT_FALSE(dock->canOpenFullView()) << "this window cannot name the daily note";
    dock->collapse();
    EXPECT_FALSE(panels.detailVisible());
    EXPECT_EQ(stored(kDetailPanelVisibleKey), QVariant(false));
    EXPECT_EQ(dock->collapseLabel(), QStringLiteral("Collapse panel (Ctrl+\\)"));
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// The strip shows while the panel is hidden but fits (or would, once a docked assistant closed),
// never in focus mode or without a panel view; its tap brings the panel back, closing that assistant.
TEST(DetailPanelToggle, ShowsWhileTheHiddenPanelFitsAndBringsItBack)
{
    struct Case {
        const char *name;
        double width;
        bool visible;
        bool assistantOpen;
        bool focusMode;
        bool built;
        bool shown;
    };
    // The panel fits when at least 1100 is left beside the 261 sidebar and any docked assistant. A
    // 1600 window leaves 1339, which is enough; 1200 leaves 939, which is not. With the
    // assistant's 420 taken, 1600 leaves 919, so the strip appears although the panel is wanted.
    const Case cases[] = {
        {"docked", 1600, true, false, false, true, false},
        {"hidden, room", 1600, false, false, false, true, true},
        {"hidden, too narrow", 1200, false, false, false, true, false},
        {"wanted, the assistant takes the room", 1600, true, true, false, true, true},
        {"focus mode", 1600, false, false, true, true, false},
        {"no panel view", 1600, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        PanelLayoutState panels(std::make_shared<InMemoryShellPreferences>(), scheduler, c.width, true);
        panels.setDetailPanelBuilt(c.built);
        panels.setDetailVisible(c.visible);
        if (c.assistantOpen)
            panels.openAiPanel();
        panels.setFocusMode(c.focusMode);
        DetailPanelDock dock(&panels, scheduler, {});
        EXPECT_EQ(dock.toggleShown(), c.shown);
        if (!c.shown)
            continue;
        dock.showPanel();
        EXPECT_TRUE(panels.detailDocked());
        EXPECT_FALSE(dock.toggleShown());
        // The assistant is evicted only in the case where it stood in the way; otherwise showing
        // the panel evicts nothing.
        EXPECT_EQ(panels.aiEvicted(), c.assistantOpen);
    }
    VirtualScheduler scheduler;
    // The shortcut text does not depend on the layout, so a dock without one can still give it.
    EXPECT_EQ(DetailPanelDock(nullptr, scheduler, {}).toggleShortcut(), QStringLiteral("Ctrl+\\"));
}

TEST(DetailPanelToggle, FocusModeTakesThePanelsColumnAwayAndItemsOpenAsPages)
{
    VirtualScheduler scheduler;
    PanelLayoutState panels(std::make_shared<InMemoryShellPreferences>(), scheduler, 1600, false);
    panels.setDetailPanelBuilt(true);
    // Establishes that the panel can be used at this width, so the refusal below can come only
    // from focus mode.
    ASSERT_TRUE(panels.canShowDetailInPanel());
    panels.setFocusMode(true);
    EXPECT_FALSE(panels.canShowDetailInPanel());
    EXPECT_DOUBLE_EQ(panels.detailSlotWidth(), 0);
    panels.setFocusMode(false);
    // Leaving focus mode gives the column its full width again, so the width was kept and not
    // reset to 0.
    EXPECT_DOUBLE_EQ(panels.detailSlotWidth(), panels.detailWidth());
}

} // namespace
} // namespace quellory
