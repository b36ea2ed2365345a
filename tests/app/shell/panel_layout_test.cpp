/*
 * Feeds window widths and panel wishes to computePanelLayout and compares the computed fields with
 * fixed figures. A second table hands the resulting layout on to three predicates that decide
 * whether the assistant and the detail panel can share the window. A last test pins the ranges
 * applied to stored widths. The functions are used as plain input to output, so the rows share no
 * state and their order does not matter.
 */
#include "app/shell/panel_layout.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

struct LayoutCase {
    const char *name;
    // Filled by position in the rows below, so the order counts: window width, sidebar collapsed,
    // assistant open, assistant available, detail wanted, assistant width, detail width.
    PanelLayoutInputs in;
    bool canShowAi;
    bool aiDocked;
    double aiWidth;
    double maxAiWidth;
    double contentWidth;
    bool canDockDetail;
    bool detailDocked;
    double maxDetailWidth;
    double detailWidth;
};

TEST(PanelLayout, ComputesWidthsAndDockingAcrossWindows)
{
    // A shown sidebar takes 261 first: 1500 - 261 = 1239, and a docked assistant of 420 leaves the
    // page 819, short of the 1100 the detail needs. Where the assistant can show, its limit is the
    // least of 720, half the window and what leaves the page 340, but not under 360: 1000 wide
    // gives 739 - 340 = 399, and 1361 gives 680.5. The detail's limit is half the page, held
    // within 280 to 900: 819 gives 409.5 and 340 gives 280.
    const LayoutCase cases[] = {
        {"wide window, sidebar, assistant docked: detail opens as a page",
         {1500, false, true, true, true, 420, 320},
         true,
         true,
         420,
         720,
         819,
         false,
         false,
         409.5,
         320},
        {"sidebar collapsed: still too narrow beside the assistant",
         {1500, true, true, true, true, 420, 320},
         true,
         true,
         420,
         720,
         1080,
         false,
         false,
         540,
         320},
        {"assistant fits but squeezed to what leaves the page 340",
         {1000, false, true, true, true, 420, 320},
         true,
         true,
         399,
         399,
         340,
         false,
         false,
         280,
         280},
        {"below 700 after the sidebar: assistant cannot dock",
         {690, true, true, true, true, 420, 320},
         false,
         false,
         0,
         0,
         690,
         false,
         false,
         345,
         320},
        {"exactly 700 after the sidebar docks the assistant at 360",
         {700, true, true, true, true, 420, 320},
         true,
         true,
         360,
         360,
         340,
         false,
         false,
         280,
         280},
        {"exactly 1100 for page and panel docks the detail",
         {1361, false, false, true, true, 420, 320},
         true,
         false,
         420,
         680.5,
         1100,
         true,
         true,
         550,
         320},
        {"one pixel less does not",
         {1360, false, false, true, true, 420, 320},
         true,
         false,
         420,
         680,
         1099,
         false,
         false,
         549.5,
         320},
        {"assistant wanted but switched off takes no room",
         {2400, true, true, false, true, 420, 1200},
         true,
         false,
         420,
         720,
         2400,
         true,
         true,
         900,
         900},
        {"detail not wanted never docks",
         {2000, true, false, true, false, 420, 320},
         true,
         false,
         420,
         720,
         2000,
         true,
         false,
         900,
         320},
        {"unknown window width",
         {0, false, true, true, true, 420, 320},
         false,
         false,
         0,
         0,
         0,
         false,
         false,
         280,
         280},
    };
    for (const auto &c : cases) {
        // Adds the row's name to a failure, since the rows all fail at the same lines.
        SCOPED_TRACE(c.name);
        const PanelLayout layout = computePanelLayout(c.in);
        EXPECT_EQ(layout.canShowAi, c.canShowAi);
        EXPECT_EQ(layout.aiDocked, c.aiDocked);
        EXPECT_DOUBLE_EQ(layout.aiWidth, c.aiWidth);
        EXPECT_DOUBLE_EQ(layout.maxAiWidth, c.maxAiWidth);
        EXPECT_DOUBLE_EQ(layout.contentWidth, c.contentWidth);
        EXPECT_EQ(layout.canDockDetail, c.canDockDetail);
        EXPECT_EQ(layout.detailDocked, c.detailDocked);
        EXPECT_DOUBLE_EQ(layout.maxDetailWidth, c.maxDetailWidth);
        EXPECT_DOUBLE_EQ(layout.detailWidth, c.detailWidth);
        // Derived from the inputs instead of a column: the assistant counts as open when asked for
        // and available, even in the 690 row where it cannot dock.
        EXPECT_EQ(layout.aiOpen, c.in.aiPanelOpen && c.in.aiAvailable);
    }
}

TEST(PanelLayout, EvictionAndRestorePredicates)
{
    struct Case {
        const char *name;
        PanelLayoutInputs in;
        bool closingMakesRoom;
        bool roomForBoth;
        bool canRestore;
    };
    // 1239 holds the 1100 for page and detail, but not 420 more for the assistant, while 1800 -
    // 261 - 420 = 1119 leaves enough for both. The second row has the same width as the first and
    // may still restore the assistant, because an unwanted detail needs no room.
    const Case cases[] = {
        {"1239 after the sidebar: closing makes room, both do not fit",
         {1500, false, true, true, true, 420, 320},
         true,
         false,
         false},
        {"same with the detail unwanted: may come back",
         {1500, false, false, true, false, 420, 320},
         false,
         false,
         true},
        {"739 after the sidebar: closing does not make room",
         {1000, false, true, true, true, 420, 320},
         false,
         false,
         false},
        {"1800 wide: both fit", {1800, false, false, true, true, 420, 320}, false, true, true},
        {"assistant cannot show", {690, true, false, true, false, 420, 320}, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PanelLayout layout = computePanelLayout(c.in);
        EXPECT_EQ(closingAiWouldMakeRoom(layout), c.closingMakesRoom);
        EXPECT_EQ(roomForBoth(layout), c.roomForBoth);
        EXPECT_EQ(canRestoreAiPanel(layout), c.canRestore);
    }
}

TEST(PanelLayout, StoredWidthsAreReadIntoTheirRanges)
{
    // A width outside the range moves to the nearest end, 280 or 900 here and 360 or 720 for the
    // assistant; one inside it, such as 450, comes back unchanged.
    EXPECT_DOUBLE_EQ(clampStoredDetailWidth(1200), 900);
    EXPECT_DOUBLE_EQ(clampStoredDetailWidth(100), 280);
    EXPECT_DOUBLE_EQ(clampStoredDetailWidth(450), 450);
    EXPECT_DOUBLE_EQ(clampStoredAiWidth(100), 360);
    EXPECT_DOUBLE_EQ(clampStoredAiWidth(1000), 720);
}

} // namespace
} // namespace quellory
