/*
 * Turns text metrics, item counts and points into menu sizes and places, and supplies the timing
 * of surfaces. A row height feeds the choice menu's maximum height; a popup's point becomes
 * insets, of which menuOrigin reads only left and top.
 */
#include "ui/surfaces/surface_metrics.h"

#include "ui/theme/layout_tokens.h"

#include <algorithm>

namespace quellory {

QString dismissBarrierLabel()
{
    return QStringLiteral("Dismiss");
}

double SurfaceMotion::forward(double t) const
{
    return Motion::overlayCurve().valueForProgress(std::clamp(t, 0.0, 1.0));
}

// The clamp in forward covers this too: a t above 1 becomes forward(0).
double SurfaceMotion::reverse(double t) const
{
    return 1.0 - forward(1.0 - t);
}

SurfaceMotion sheetMotion(bool reducedMotion)
{
    return {Motion::duration(Motion::overlayInMs, reducedMotion),
            Motion::duration(Motion::overlayOutMs, reducedMotion)};
}

double measureTextLineHeight(const TextStyle &style, double textScale)
{
    return style.size * textScale * style.height;
}

double choiceMenuRowHeight(double rowTitleLineHeight)
{
    return std::max(44.0, rowTitleLineHeight + 12);
}

double choiceMenuMaxHeight(int itemCount, double rowHeight, bool hasTitle)
{
    return std::max(420.0, itemCount * rowHeight + 16 + (hasTitle ? rowHeight : 0.0));
}

MenuPosition menuPositionAt(QSizeF overlay, QPointF point)
{
    return {point.x(), point.y(), overlay.width() - point.x(), overlay.height() - point.y()};
}

namespace {

constexpr double kMenuEdgePadding = 8;

// One axis of a menu's place: after the point when it fits there, else before it when it fits
// there, then kept inside [padding, extent - padding] (the start edge winning).
double menuStart(double point, double length, double extent)
{
    // The last start that fits. With extent 1000 and length 200 it is 792: a point at 950 flips to
    // 750. With extent 300 it is 92: a point at 150 cannot flip (-50), so it slides to 92.
    const double last = extent - kMenuEdgePadding - length;
    double start = point;
    if (start > last && point - length >= kMenuEdgePadding)
        start = point - length;
    return std::max(kMenuEdgePadding, std::min(start, last));
}

} // namespace

QPointF menuOrigin(const MenuPosition &position, QSizeF menu, QSizeF overlay)
{
    return {menuStart(position.left, menu.width(), overlay.width()),
            menuStart(position.top, menu.height(), overlay.height())};
}

} // namespace quellory
