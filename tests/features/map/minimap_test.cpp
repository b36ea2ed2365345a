// The minimap's fitting of the map into its card, a tap's way back to the map, its dots and the
// node glyph's shape.

#include "features/map/screen/graph_painter.h"

#include "tests/features/map/graph_test_support.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

TEST(MinimapTest, TheBoundsAreFittedAndCentredKeepingTheirAspect)
{
    // Twice as wide as high: the width fills the card, 20 above and below.
    const MinimapTransform wide = minimapTransform(QRectF(0, 0, 400, 200), kMinimapSize);
    EXPECT_DOUBLE_EQ(wide.scale, 0.4);
    EXPECT_EQ(wide.offset, QPointF(0, 20));
    EXPECT_EQ(wide.toMinimap(QPointF(400, 200)), QPointF(160, 100));
    // A tap maps back onto the map point under it.
    EXPECT_EQ(wide.toWorld(QPointF(80, 60)), QPointF(200, 100));

    // Every item on one point: the 100-square around it.
    GraphPositions onePoint{{"note:a", QPointF(10, 10)}, {"note:b", QPointF(10, 10)}};
    const QRectF square = mapContentBounds(onePoint);
    EXPECT_EQ(square, QRectF(-40, -40, 100, 100));
    const MinimapTransform centred = minimapTransform(square, kMinimapSize);
    EXPECT_DOUBLE_EQ(centred.scale, 1.2);
    EXPECT_EQ(centred.offset, QPointF(20, 0));
    EXPECT_EQ(centred.toWorld(QPointF(80, 60)), QPointF(10, 10));

    EXPECT_TRUE(mapContentBounds({}).isNull());
    // Bounds without width map nothing.
    EXPECT_FALSE(minimapTransform(QRectF(5, 0, 0, 100), kMinimapSize).valid());
}

TEST(MinimapTest, ZeroWidthBoundsDrawAnEmptyCard)
{
    GraphData data;
    data.nodes = {graphNode("note:a")};
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintGraphMinimap(painter, kMinimapSize, data, {{"note:a", QPointF(5, 5)}}, QRectF(0, 0, 10, 10),
                      QRectF(5, 0, 0, 100), Qt::black);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

TEST(MinimapTest, GroupsAreLargerDotsAndTheGlyphKeepsTheNodeShape)
{
    GraphNode item = graphNode("note:a");
    EXPECT_EQ(minimapDotRadius(item), 1.5);
    item.sizeWeight = 1;
    EXPECT_EQ(minimapDotRadius(item), 6);

    const GlyphShape glyph = graphNodeGlyphShape(QSizeF(22, 22));
    EXPECT_NEAR(glyph.rect.width(), 15.6, 1e-9);
    EXPECT_NEAR(glyph.radius, 3, 1e-9);
    EXPECT_EQ(glyph.rect.center(), QPointF(11, 11));
    // The shorter side decides.
    EXPECT_NEAR(graphNodeGlyphShape(QSizeF(10, 30)).rect.width(), 1.56 * 4, 1e-9);
}

} // namespace
} // namespace quellory::testing
