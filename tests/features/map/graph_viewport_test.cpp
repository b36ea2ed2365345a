// The map's camera and pointer handling: fitting, zoom limits, hit tolerance by zoom, telling a
// tap from a drag, and the fade of the items away from the hovered one.

#include "features/map/graph_viewport.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The order of the members matters: the camera takes the scheduler and the pointer takes the
// camera, so each must already be constructed. The callbacks capture this and read size, panel and
// selection when called, so a test may change those later. A copy would still call into the first
// object.
struct Viewport {
    VirtualScheduler scheduler;
    QSizeF size{1000, 800};
    double panel = 0;
    GraphCamera camera{scheduler, {[this] { return std::optional<QSizeF>(size); }, [this] { return panel; },
                                   [] { return true; }, [] {}}};
    // Log of the pointer's callbacks in the order they arrive; the positions passed with a pin are
    // left out.
    QStringList events;
    bool selection = false;
    GraphPointerController pointer{
        camera,
        {[this](const QString &key, double, double) { events << "pin " + key; },
         [this](const QString &key) { events << "unpin " + key; }, [this] { events << "reheat"; },
         [this](const std::optional<QString> &key) { events << "select " + key.value_or("none"); }, [] {},
         [this] { return selection; }}};

    // Gives all nodes the same size input, so that hits depend on distance and zoom alone. Call it
    // before sending pointer events, since they look items up in this index.
    void index(const GraphPositions &positions)
    {
        QHash<QString, GraphPointerController::NodeSize> sizes;
        for (auto it = positions.cbegin(); it != positions.cend(); ++it)
            sizes.insert(it.key(), {0, std::nullopt});
        pointer.rebuildIndex(positions, sizes);
    }
};

TEST(GraphCameraTest, FitsTheBoxOfThePositionsIntoTheVisibleArea)
{
    Viewport view;
    // Without positions there is no box to fit, so the result is empty and not an identity
    // transform.
    EXPECT_FALSE(graphFitTransform({}, view.size).has_value());
    // One item: a 200 x 200 box, scale min(1000, 800) / 200 x 0.9, centred.
    const auto single = graphFitTransform({{"note:a", {50, 50}}}, view.size);
    ASSERT_TRUE(single.has_value());
    EXPECT_DOUBLE_EQ(single->m11(), 3.6);
    EXPECT_EQ(single->map(QPointF(50, 50)), QPointF(500, 400));
    // A huge spread is held at the smallest zoom.
    const auto wide = graphFitTransform({{"a", {0, 0}}, {"b", {1e7, 0}}}, view.size);
    EXPECT_DOUBLE_EQ(wide->m11(), kGraphMinZoom);

    // With the detail panel open, the fit uses the width left of it.
    view.panel = 400;
    // The panel takes 400 of the 1000, leaving 600, so the item's centre moves to x = 300 while y
    // stays at 400.
    ASSERT_TRUE(view.camera.fitNow({{"note:a", {50, 50}}}));
    EXPECT_EQ(view.camera.transform().map(QPointF(50, 50)), QPointF(300, 400));
}

TEST(GraphCameraTest, UserZoomStaysWithinItsLimits)
{
    Viewport view;
    // With the identity, screen and world coordinates are the same, which keeps the expected
    // points easy to read.
    view.camera.setTransform(QTransform());
    view.camera.zoomAbout(QPointF(100, 100), 1000);
    EXPECT_DOUBLE_EQ(view.camera.zoom(), kGraphMaxZoom);
    EXPECT_EQ(view.camera.toWorld(QPointF(100, 100)), QPointF(100, 100)); // the point under the pointer stays
    view.camera.zoomAbout(QPointF(0, 0), 1e-6);
    EXPECT_DOUBLE_EQ(view.camera.zoom(), kGraphMinZoom);
}

TEST(GraphPointerTest, HitToleranceFollowsTheZoom)
{
    // The distance is in world units, as hitTest takes it. The zoom therefore changes just the
    // tolerance: the same 22 screen pixels are 220 units at 0.1 and 22 at 1.
    const struct {
        double zoom;
        double distance;
        bool hit;
    } cases[] = {
        {0.1, 219, true},  // 22 / 0.1 = 220 world units
        {0.1, 221, false},
        {1, 21.9, true},   // radius 14 + 6 = 20, never less than 22
        {1, 22.5, false},
        {0.01, 1099, true}, // the zoom is clamped to 0.02: 1100 units
    };
    for (const auto &c : cases) {
        Viewport view;
        view.camera.setTransform(QTransform::fromScale(c.zoom, c.zoom));
        // The second item is more than 7000 units away, beyond the tolerance of every case, so a
        // hit can come from note:a alone.
        view.index({{"note:a", {0, 0}}, {"note:far", {5000, 5000}}});
        EXPECT_EQ(view.pointer.hitTest(QPointF(c.distance, 0)).has_value(), c.hit) << c.zoom << " " << c.distance;
    }
}

TEST(GraphPointerTest, ShortPressIsATapLongerMoveIsADrag)
{
    // A move of 18 is still a tap and 19 is a drag. The press and the move each pin the item, and
    // the release unpins it before the outcome follows: select for a tap, reheat for a drag. A
    // cancelled release unpins and does neither, even with no movement.
    const struct {
        double move;
        bool cancelled;
        QStringList events;
    } cases[] = {
        {18, false, {"pin note:a", "pin note:a", "unpin note:a", "select note:a"}},
        {19, false, {"pin note:a", "pin note:a", "unpin note:a", "reheat"}},
        {0, true, {"pin note:a", "pin note:a", "unpin note:a"}},
    };
    for (const auto &c : cases) {
        Viewport view;
        view.camera.setTransform(QTransform());
        view.index({{"note:a", {100, 100}}});
        view.pointer.onPointerDown(QPointF(100, 100));
        // An item counts as dragged from the press on, before it has moved.
        EXPECT_TRUE(view.pointer.dragging());
        EXPECT_EQ(view.pointer.cursor(), QStringLiteral("grabbing"));
        view.pointer.onPointerMove(QPointF(100 + c.move, 100));
        view.pointer.onPointerUp(QPointF(100 + c.move, 100), c.cancelled);
        EXPECT_EQ(view.events, c.events) << c.move;
        EXPECT_FALSE(view.pointer.dragging());
    }
}

TEST(GraphPointerTest, BackgroundTapClearsTheSelectionOnlyAfterAPressOnEmptySpace)
{
    Viewport view;
    view.camera.setTransform(QTransform());
    view.index({{"note:a", {100, 100}}});
    view.selection = true;
    // The press on empty space is what allows the background tap to clear. Cancelling takes that
    // back, so the tap after it does nothing until a new press.
    view.pointer.onPointerDown(QPointF(600, 600));
    view.pointer.onTapCancelled(); // it became a pan
    view.pointer.onBackgroundTap();
    EXPECT_TRUE(view.events.isEmpty());
    view.pointer.onPointerDown(QPointF(600, 600));
    view.pointer.onBackgroundTap();
    EXPECT_EQ(view.events, (QStringList{"select none"}));
}

TEST(GraphDimAnimationTest, FadesInOverItsDurationAndBackFromWhereverItStood)
{
    using std::chrono::milliseconds;
    VirtualScheduler scheduler;
    int frames = 0;
    GraphDimAnimation dim(
        scheduler, [] { return false; }, [&] { ++frames; });
    EXPECT_EQ(dim.progress(), 0);
    // The first step below sets the same focus again, which must not disturb the fade.
    dim.setFocused(true);
    // {time since the last step, focused from then on, progress after it}
    struct Step {
        int ms;
        bool focused;
        double progress;
    };
    // The full fade takes 200 ms: 96 / 200 = 0.48, and 112 more passes the end and stops at 1.
    // Turning round does not jump: from 1, 48 ms back gives 1 - 0.24 = 0.76, and 32 ms forward
    // again gives 0.76 + 0.16 = 0.92.
    const Step steps[] = {{96, true, 0.48}, {112, true, 1.0},  {400, true, 1.0},
                          {0, false, 1.0},  {48, false, 0.76}, {0, true, 0.76},
                          {32, true, 0.92}, {48, true, 1.0},   {208, false, 0.0}};
    for (const Step &step : steps) {
        dim.setFocused(step.focused);
        scheduler.advance(milliseconds(step.ms));
        EXPECT_NEAR(dim.progress(), step.progress, 1e-9) << step.ms << " " << step.focused;
    }
    EXPECT_GT(frames, 0);
    // At rest nothing keeps drawing.
    const int atRest = frames;
    scheduler.advance(milliseconds(500));
    EXPECT_EQ(frames, atRest);
}

TEST(GraphDimAnimationTest, ReducedMotionFadesAtOnce)
{
    VirtualScheduler scheduler;
    GraphDimAnimation dim(
        scheduler, [] { return true; }, [] {});
    // The first callback reports reduced motion, so the end value is there without advancing the
    // scheduler.
    dim.setFocused(true);
    EXPECT_EQ(dim.progress(), 1);
    dim.setFocused(false);
    EXPECT_EQ(dim.progress(), 0);
}

TEST(GraphPointerTest, LeavingTheMapClearsTheHover)
{
    Viewport view;
    view.index({{QStringLiteral("note:a"), QPointF(0, 0)}});
    view.camera.setTransform(QTransform());
    view.pointer.onHover(QPointF(0, 0));
    // An ASSERT, because clearing the hover proves nothing unless one was set.
    ASSERT_EQ(view.pointer.hoverKey(), QStringLiteral("note:a"));
    view.pointer.onHoverLeft();
    EXPECT_FALSE(view.pointer.hoverKey().has_value());
}

} // namespace
} // namespace quellory::testing
