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

TEST(MinimapTest, TheKindGlyphFillsTheNodeShapeInsideItsRing)
{
    QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintGraphNodeGlyph(painter, image.size(), QColor(200, 40, 40), QColor(0, 0, 255));
    }
    // The centre is the fill; the square ends 3.2 in from each side, its corners rounded off.
    EXPECT_EQ(image.pixelColor(11, 11), QColor(200, 40, 40));
    EXPECT_EQ(image.pixelColor(1, 11).alpha(), 0);
    EXPECT_LT(image.pixelColor(3, 3).alpha(), 40);
    // The edge carries the ring's blue over the fill.
    EXPECT_GT(image.pixelColor(3, 11).blue(), 40);
    EXPECT_GT(image.pixelColor(18, 11).blue(), 40);
}

TEST(MinimapTest, TheKindDotsIconTakesTheInkThatReadsOnItsColour)
{
    const QColor dark(0x24, 0x1F, 0x1B);
    for (const auto &[fill, ink] :
         {std::pair{QColor(0xF5, 0xD7, 0x6E), dark}, std::pair{QColor(0x2E, 0x4A, 0x8C), QColor(Qt::white)},
          std::pair{QColor(Qt::white), dark}, std::pair{QColor(Qt::black), QColor(Qt::white)}})
        EXPECT_EQ(contrastGlyphColor(fill), ink) << fill.name().toStdString();
    // Without an icon the dot is the glyph alone.
    QImage glyph(22, 22, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QImage dot = glyph;
    {
        QPainter painter(&glyph);
        paintGraphNodeGlyph(painter, glyph.size(), Qt::darkGreen, Qt::black);
    }
    {
        QPainter painter(&dot);
        paintKindDot(painter, dot.size(), Qt::darkGreen, Qt::black, QString(), QFont());
    }
    EXPECT_EQ(glyph, dot);
}

} // namespace
} // namespace quellory::testing
