/*
 * Checks the drag and key arithmetic of a panel whose left edge moves: a smaller x means a wider
 * panel, and requests are not clamped here.
 */
#include "ui/layout/panel_resize.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(PanelResize, ADragLeftWidensAndADragBackRestores)
{
    PanelResizeDrag drag;
    QSignalSpy dragging(&drag, &PanelResizeDrag::draggingChanged);
    EXPECT_DOUBLE_EQ(drag.move(500), 0) << "no drag yet";
    drag.begin(400, 900);
    EXPECT_TRUE(drag.dragging());
    // Counted from the start of the drag, not the last move: 400 + (900 - 870).
    EXPECT_DOUBLE_EQ(drag.move(870), 430);
    EXPECT_DOUBLE_EQ(drag.move(900), 400);
    EXPECT_DOUBLE_EQ(drag.move(950), 350);
    drag.end();
    drag.end();
    // The second `end()` changes nothing, so only two signals arrive.
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(dragging.size(), 2);
}

TEST(PanelResize, KeysStepSixteenAndTheValueIsWholePixels)
{
    EXPECT_DOUBLE_EQ(PanelResizeDrag::widened(400), 416);
    EXPECT_DOUBLE_EQ(PanelResizeDrag::narrowed(400), 384);
    EXPECT_EQ(panelWidthAccessibleValue(399.6), QStringLiteral("400 pixels"));
    EXPECT_EQ(panelWidthAccessibleValue(PanelResizeDrag::widened(399.6)), QStringLiteral("416 pixels"));
    EXPECT_EQ(panelWidthAccessibleValue(320.4), QStringLiteral("320 pixels"));
}

} // namespace
} // namespace quellory
