// The marks the task lists draw by hand: the line through a completing title and the dashed border
// of an empty drop zone.

#include "ui/controls/mark_painters.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The columns of row y that hold paint.
int paintedIn(const QImage &image, int y, int from, int to)
{
    int painted = 0;
    for (int x = from; x < to; ++x)
        painted += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    return painted;
}

TEST(MarkPaintersTest, TheStrikeRunsFromTheLeftAcrossItsFractionOfTheWidth)
{
    struct Case {
        double fraction;
        int paintedColumns; // of row 10 in a 100 by 20 box
    };
    for (const Case &c : {Case{0, 0}, Case{-0.2, 0}, Case{0.5, 50}, Case{1, 100}, Case{1.4, 100}}) {
        QImage image = blank({100, 20});
        {
            QPainter painter(&image);
            paintStrikeThrough(painter, image.size(), c.fraction, Qt::black);
        }
        EXPECT_EQ(paintedIn(image, 10, 0, 100) + paintedIn(image, 9, 0, 100) > 0, c.paintedColumns > 0)
            << c.fraction;
        if (c.paintedColumns > 0) {
            // The line lies on the middle, 1 wide, up to the fraction's end.
            const int middle = std::max(paintedIn(image, 9, 0, 100), paintedIn(image, 10, 0, 100));
            EXPECT_NEAR(middle, c.paintedColumns, 1) << c.fraction;
            EXPECT_EQ(paintedIn(image, 5, 0, 100), 0) << c.fraction;
        }
    }
}

TEST(MarkPaintersTest, TheDropZoneBorderIsDashedAndLaidOutOncePerSize)
{
    DashedOutline outline;
    QImage image = blank({120, 60});
    {
        QPainter painter(&image);
        paintDashedDropZone(painter, image.size(), Qt::black, outline);
        paintDashedDropZone(painter, image.size(), Qt::red, outline);
    }
    EXPECT_EQ(outline.layouts(), 1) << "a new colour keeps the outline of the same size";
    // Along the straight top edge, five drawn and four left out: gaps, and paint over about 5/9.
    const int painted = paintedIn(image, 0, 12, 108);
    EXPECT_GT(painted, 96 * 4 / 9);
    EXPECT_LT(painted, 96 * 7 / 9);
    // The inside stays clear.
    EXPECT_EQ(paintedIn(image, 30, 5, 115), 0);

    outline.path(QSizeF(120, 80));
    EXPECT_EQ(outline.layouts(), 2) << "another size lays it out again";
    EXPECT_TRUE(outline.path(QSizeF(0, 0)).isEmpty());
}

} // namespace
} // namespace quellory::testing
