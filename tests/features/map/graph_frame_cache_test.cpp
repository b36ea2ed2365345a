// The map drawn through its tiles: the same picture as drawing it straight onto the view at every
// level of detail and pixel ratio, a drag that draws only the tiles it brings into view, and the
// frames placed over the whole view (the hover card) drawn directly, and a wheel zoom or an
// animated move that stretches and shifts the tiles it has until it settles, then looks as drawing
// straight onto the view does. Labels are laid out once per key.

#include "features/map/screen/graph_painter.h"
#include "tests/features/map/graph_test_support.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

constexpr QSize kView(600, 400);

// Forty items on a grid, each linked to its right and lower neighbour, some far apart so that
// links cross several tiles.
struct Map {
    GraphData data;
    GraphPositions positions;
    GraphPaintInput input;

    Map()
    {
        const QStringList kinds{"task", "note", "person", "project"};
        for (int i = 0; i < 40; ++i) {
            const QString key = kinds[i % 4] + QStringLiteral(":%1").arg(i);
            data.nodes.push_back(graphNode(key, QStringLiteral("Item %1").arg(i)));
            data.nodes.back().degree = i % 7;
            positions.insert(key, QPointF((i % 8) * 130.0 + (i % 3) * 17, (i / 8) * 110.0));
        }
        for (int i = 0; i < 40; ++i) {
            if (i % 8 != 7)
                data.links.push_back(graphLink(data.nodes[i].key(), data.nodes[i + 1].key()));
            if (i + 8 < 40)
                data.links.push_back(graphLink(data.nodes[i].key(), data.nodes[i + 8].key()));
            if (i % 5 == 0)
                data.links.push_back(graphLink(data.nodes[i].key(), data.nodes[39 - i].key(),
                                               EdgeSourceKind::system, EdgeRelationshipState::inferred));
        }
        input.data = &data;
        input.positions = &positions;
        input.ink = QColor(0x24, 0x1F, 0x1B);
        input.secondaryInk = QColor(0x6B, 0x64, 0x5C);
        input.surface = Qt::white;
        input.background = QColor(0xFA, 0xF8, 0xF5);
        input.shadow = QColor(0, 0, 0, 40);
    }

    static QTransform camera(double zoom, QPointF shift)
    {
        return QTransform(zoom, 0, 0, zoom, shift.x(), shift.y());
    }

    // The view as the map screen paints it, at `ratio` device pixels per view pixel; `moving` while
    // a zoom or an animated move is under way.
    QImage frame(const QTransform &camera, GraphFrameCache *cache, double ratio = 1, bool moving = false)
    {
        QImage image(kView * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(input.background);
        input.zoom = camera.m11();
        input.visibleRect = camera.inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(kView)));
        QPainter painter(&image);
        if (cache) {
            cache->paint(painter, camera, input, moving);
        } else {
            painter.setTransform(camera, true);
            paintConnectionsGraph(painter, input);
        }
        return image;
    }
};

// Whether two pictures look the same: fewer than one pixel in 2,000 differs by more than an
// eighth of a channel's range. Text blended onto a clear tile and then onto the view comes out a
// few steps from text blended straight onto it, and antialiased line ends cut at a tile's border
// land a few pixels apart; a missing or moved item or line differs in far more.
// The share of pixels that differ by more than an eighth of a channel's range.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1;
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int apart = std::max(
                {std::abs(qRed(rowA[x]) - qRed(rowB[x])), std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                 std::abs(qBlue(rowA[x]) - qBlue(rowB[x])), std::abs(qAlpha(rowA[x]) - qAlpha(rowB[x]))});
            differing += apart > 32 ? 1 : 0;
        }
    }
    return double(differing) / (qsizetype(a.width()) * a.height());
}

bool looksTheSame(const QImage &a, const QImage &b)
{
    return differingShare(a, b) < 1.0 / 2000;
}

TEST(GraphFrameCacheTest, TilesShowWhatDrawingStraightOntoTheViewShows)
{
    const struct {
        const char *name;
        double zoom;
        QPointF shift;
        double ratio;
        bool selected;
    } cases[] = {
        {"dots", 0.15, {40.5, 30.25}, 1, false},
        {"small shapes", 0.3, {-12, 7}, 1, false},
        {"shapes with icons", 0.6, {-300.75, -20}, 1, false},
        {"labels across tiles", 1.3, {-250, -120.5}, 1, false},
        {"a selection", 0.6, {-300, -20}, 1, true},
        {"twice the pixels", 0.6, {-300.5, -20}, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Map map;
        if (c.selected)
            map.input.selected = QStringLiteral("note:9");
        GraphFrameCache cache;
        const QTransform camera = Map::camera(c.zoom, c.shift);
        const QImage direct = map.frame(camera, nullptr, c.ratio);
        EXPECT_TRUE(looksTheSame(map.frame(camera, &cache, c.ratio), direct));
        // Drawn again from the tiles it keeps.
        EXPECT_TRUE(looksTheSame(map.frame(camera, &cache, c.ratio), direct));
    }
}

TEST(GraphFrameCacheTest, ADragDrawsOnlyTheTilesItBringsIntoView)
{
    Map map;
    GraphFrameCache cache;
    QPointF at(-200, -50);
    map.frame(Map::camera(0.6, at), &cache);
    const int first = cache.tilesDrawn();
    EXPECT_GE(first, 6); // 600 × 400 takes at least 3 × 2 tiles
    // A few pixels along, the same tiles serve.
    at += QPointF(3, -2);
    EXPECT_TRUE(
        looksTheSame(map.frame(Map::camera(0.6, at), &cache), map.frame(Map::camera(0.6, at), nullptr)));
    EXPECT_EQ(cache.tilesDrawn(), first);
    // A tile's width along, a column of new tiles.
    at += QPointF(-GraphFrameCache::kTileSize, 0);
    EXPECT_TRUE(
        looksTheSame(map.frame(Map::camera(0.6, at), &cache), map.frame(Map::camera(0.6, at), nullptr)));
    EXPECT_GT(cache.tilesDrawn(), first);
    EXPECT_LE(cache.tilesDrawn(), first + 3);
    // A step in zoom, or moved items, draw every tile afresh.
    const int beforeZoom = cache.tilesDrawn();
    map.frame(Map::camera(0.61, at), &cache);
    EXPECT_GE(cache.tilesDrawn(), beforeZoom + first);
    const int beforeMove = cache.tilesDrawn();
    map.positions[QStringLiteral("task:0")] += QPointF(40, 0);
    EXPECT_TRUE(
        looksTheSame(map.frame(Map::camera(0.61, at), &cache), map.frame(Map::camera(0.61, at), nullptr)));
    EXPECT_GE(cache.tilesDrawn(), beforeMove + first);
}

TEST(GraphFrameCacheTest, FramesWithTheHoverCardAreDrawnDirectly)
{
    Map map;
    GraphFrameCache cache;
    const QTransform camera = Map::camera(1.3, {-250, -120});
    map.frame(camera, &cache);
    map.input.hovered = QStringLiteral("note:9");
    const int drawn = cache.tilesDrawn();
    EXPECT_EQ(map.frame(camera, &cache), map.frame(camera, nullptr));
    EXPECT_EQ(cache.tilesDrawn(), drawn);
}

// Steps of a wheel zoom about the view's middle, each `factor` closer, from a sharp frame. A step
// in stretches the tiles held; a step out may run out of them once, and then draws a ring around
// the view that the later steps stretch.
TEST(GraphFrameCacheTest, AZoomStretchesTheTilesItHasAndSettlesSharp)
{
    const struct {
        const char *name;
        double zoom;
        double factor;
        int steps;
        int sharpSteps;  // at most
        bool sameDetail; // the level of detail changes only when the zoom settles
    } cases[] = {
        {"in, with icons", 0.6, 1.02, 5, 0, true},
        {"in across a change of detail", 0.38, 1.02, 3, 0, false},
        {"out", 0.6, 1 / 1.02, 8, 1, true},
    };
    const QPointF middle(kView.width() / 2.0, kView.height() / 2.0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Map map;
        GraphFrameCache cache;
        QTransform camera = Map::camera(c.zoom, {-200.5, -50});
        const QImage before = map.frame(camera, &cache);
        int drawn = cache.tilesDrawn();
        int sharp = 0;
        bool lastStretched = false;
        for (int i = 0; i < c.steps; ++i) {
            SCOPED_TRACE(i);
            camera = camera * QTransform::fromTranslate(-middle.x(), -middle.y()).scale(c.factor, c.factor) *
                     QTransform::fromTranslate(middle.x(), middle.y());
            const QImage stepped = map.frame(camera, &cache, 1, true);
            const QImage direct = map.frame(camera, nullptr);
            lastStretched = cache.stretched();
            if (!lastStretched) {
                ++sharp;
                EXPECT_TRUE(looksTheSame(stepped, direct));
                drawn = cache.tilesDrawn();
                continue;
            }
            EXPECT_EQ(cache.tilesDrawn(), drawn);
            // The items are where the new zoom puts them, nearly: far closer than the frame before.
            if (c.sameDetail)
                EXPECT_LT(differingShare(stepped, direct) * 3, differingShare(before, direct));
        }
        EXPECT_LE(sharp, c.sharpSteps);
        const QImage settled = map.frame(camera, &cache);
        EXPECT_FALSE(cache.stretched());
        // Sharp tiles at the zoom it settled on, unless its last step drew them.
        EXPECT_EQ(cache.tilesDrawn() > drawn, lastStretched);
        EXPECT_TRUE(looksTheSame(settled, map.frame(camera, nullptr)));
    }
}

// The camera's animated moves, 22 frames of 16 ms from a sharp frame: Fit all (out and across),
// centring on an item (in and across, or across at the same zoom). Their frames stretch and shift
// the tiles held, drawing only the tiles brought into view or now and then a ring around it, where
// drawing each frame afresh would draw every tile 22 times; where the move rests it is drawn sharp.
TEST(GraphFrameCacheTest, AnAnimatedMoveReusesTheTilesAndSettlesSharp)
{
    const struct {
        const char *name;
        QTransform to;
        int frameDraws; // at most this many frames' worth of tiles drawn during the move
    } cases[] = {
        {"across at the same zoom", Map::camera(0.6, {-420.3, -131.7}), 1},
        {"out and across", Map::camera(0.3, {40.5, 60.25}), 3},
        {"in and across", Map::camera(1.0, {-520.5, -190.25}), 1},
    };
    constexpr int kFrames = 22;
    const QTransform from = Map::camera(0.6, {-200.5, -50});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Map map;
        GraphFrameCache cache;
        map.frame(from, &cache);
        const int full = cache.tilesDrawn();
        int reused = 0;
        for (int i = 1; i <= kFrames; ++i) {
            const double t = double(i) / kFrames;
            const auto mix = [t](double a, double b) { return a + (b - a) * t; };
            const double zoom = mix(from.m11(), c.to.m11());
            const int before = cache.tilesDrawn();
            map.frame(Map::camera(zoom, {mix(from.dx(), c.to.dx()), mix(from.dy(), c.to.dy())}), &cache, 1,
                      true);
            reused += cache.tilesDrawn() - before < full ? 1 : 0;
        }
        EXPECT_LE(cache.tilesDrawn() - full, c.frameDraws * full) << full;
        EXPECT_GE(reused, kFrames - c.frameDraws);
        const QImage settled = map.frame(c.to, &cache);
        EXPECT_FALSE(cache.stretched());
        EXPECT_TRUE(looksTheSame(settled, map.frame(c.to, nullptr)));
    }
}

// What the zoom shows changing in the middle of it (a selection, moved items) is drawn sharp.
TEST(GraphFrameCacheTest, AZoomStepThatChangesTheMapDrawsItSharp)
{
    const struct {
        const char *name;
        void (*change)(Map &);
    } cases[] = {
        {"a selection", [](Map &map) { map.input.selected = QStringLiteral("note:9"); }},
        {"a moved item", [](Map &map) { map.positions[QStringLiteral("task:0")] += QPointF(40, 0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Map map;
        GraphFrameCache cache;
        map.frame(Map::camera(0.6, {-200, -50}), &cache);
        const QTransform camera = Map::camera(0.62, {-210, -55});
        c.change(map);
        EXPECT_TRUE(looksTheSame(map.frame(camera, &cache, 1, true), map.frame(camera, nullptr)));
        EXPECT_FALSE(cache.stretched());
    }
}

// A label is laid out once per key: an equal key (a weight of 400 given or left out) is answered
// from the kept box, while another width, size or colour is laid out on its own; a width wraps the
// text onto more lines within it.
TEST(GraphLabelLayoutsTest, AnEqualKeyIsAnsweredFromItsKeptLayout)
{
    GraphLabelLayouts layouts;
    const QString text = QStringLiteral("Plan the garden beds for spring");
    const QSizeF line = layouts.size(GraphLabelKey::of(text, 11, 0xff202020u, 400));
    EXPECT_EQ(layouts.size(GraphLabelKey::of(text, 11, 0xff202020u, std::nullopt)), line);
    EXPECT_EQ(layouts.kept(), 1u) << "the equal key shares the entry";

    const QSizeF wrapped = layouts.size(GraphLabelKey::of(text, 11, 0xff202020u, 400, std::nullopt, 60.0));
    EXPECT_LE(wrapped.width(), 60.0);
    EXPECT_GT(wrapped.height(), line.height());
    layouts.size(GraphLabelKey::of(text, 12, 0xff202020u, 400));
    layouts.size(GraphLabelKey::of(text, 11, 0xffffffffu, 400));
    EXPECT_EQ(layouts.kept(), 4u);
    EXPECT_EQ(layouts.size(GraphLabelKey::of(text, 11, 0xff202020u, 400, std::nullopt, 60.0)), wrapped);
    EXPECT_EQ(layouts.kept(), 4u);
}

} // namespace
} // namespace quellory::testing
