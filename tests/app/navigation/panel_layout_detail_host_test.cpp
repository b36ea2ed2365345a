/*
 * Drives PanelLayoutDetailHost over a real PanelLayoutState and checks where a note or task ends
 * up: in the docked panel, with the router left where it was, or as a page of the router. The
 * window width and the assistant's dock reach the state through its constructor and an in-memory
 * preference store. Queued work runs on a virtual scheduler, so it happens when a test asks for
 * it.
 */
#include "app/navigation/item_opener.h"
#include "app/navigation/panel_layout_detail_host.h"
#include "app/shell/panel_layout_state.h"
#include "app/shell/shell_preferences.h"
#include "platform/async/scheduler.h"

#include "test_router.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// With the sidebar shown the page and panel get the window width less 261. A frame without a
// detail view never docks one: the note opens as a page however wide the window.
TEST(PanelLayoutDetailHostTest, NotesFromLinksDockFromAContentWidthOf1100)
{
    const struct {
        double windowWidth;
        bool panelBuilt;
        OpenedIn opened;
        QString location;
    } cases[] = {
        {1360, true, OpenedIn::page, "/notes/n1"},  // 1099 left
        {1361, true, OpenedIn::panel, "/calendar"}, // 1100 left
        {1600, false, OpenedIn::page, "/notes/n1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.windowWidth);
        VirtualScheduler scheduler;
        PanelLayoutState state(std::make_shared<InMemoryShellPreferences>(), scheduler, c.windowWidth, false);
        // 1600 less 261 leaves 1339, well over the threshold, so in the last case only this flag
        // can send the note to a page.
        state.setDetailPanelBuilt(c.panelBuilt);
        PanelLayoutDetailHost panel(&state);
        auto router = testing::makeAppRouter(QStringLiteral("/calendar"));
        EXPECT_EQ(openNoteFromLink(&panel, *router, QStringLiteral("n1")), c.opened);
        EXPECT_EQ(router->location(), c.location);
        const bool inPanel = c.opened == OpenedIn::panel;
        // A note that opened as a page must leave the panel's content at its default, so it never
        // shows in both places.
        EXPECT_EQ(state.detailContent(),
                  inPanel ? (DetailPanelContent{DetailPanelContent::Kind::note, QStringLiteral("n1")})
                          : DetailPanelContent{});
    }
}

TEST(PanelLayoutDetailHostTest, ExplicitOpenEvictsADockedAssistantThatAloneBlocksThePanel)
{
    VirtualScheduler scheduler;
    auto preferences = std::make_shared<InMemoryShellPreferences>();
    // The value has to be in the store before the state is built, because the assistant is
    // expected to be docked right after construction.
    preferences->setValue(QString::fromLatin1(kAiDockOpenKey), true);
    PanelLayoutState state(preferences, scheduler, 1500, true);
    // Without a docked assistant blocking the panel, the explicit open below would have nothing to
    // evict.
    ASSERT_TRUE(state.aiDocked());
    ASSERT_FALSE(state.canDockDetail());
    state.setDetailPanelBuilt(true);
    PanelLayoutDetailHost panel(&state);

    openInDetailPanel(panel, QStringLiteral("n1"));
    scheduler.runMicrotasks();
    EXPECT_FALSE(state.aiOpen());
    EXPECT_TRUE(state.detailDocked());
    EXPECT_EQ(state.detailContent(),
              (DetailPanelContent{DetailPanelContent::Kind::note, QStringLiteral("n1")}));

    state.closeDetailPanel(false);
    scheduler.runMicrotasks();
    EXPECT_TRUE(state.aiOpen()) << "the assistant returns when the detail panel closes";
}

TEST(PanelLayoutDetailHostTest, AGoneStateNeverDocks)
{
    // The state and its scheduler die when the lambda returns, so the host outlives the state it
    // points to and has to notice that by itself.
    auto panel = [] {
        VirtualScheduler scheduler;
        PanelLayoutState state(std::make_shared<InMemoryShellPreferences>(), scheduler, 2000, false);
        return PanelLayoutDetailHost(&state);
    }();
    auto router = testing::makeAppRouter(QStringLiteral("/calendar"));
    EXPECT_EQ(openItem(&panel, *router, QStringLiteral("task"), QStringLiteral("t1")), OpenedIn::page);
    // These two have no result to check: what matters is that they return without reaching for the
    // destroyed state.
    panel.prepareForDetail();
    panel.showNote(QStringLiteral("n1"));
}

} // namespace
} // namespace quellory
