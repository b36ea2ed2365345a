/*
 * Holds stateless rules that turn a control's flags, scroll position or counts into what its view
 * shows.
 */
#include "ui/controls/display_pieces.h"

#include <QEasingCurve>

#include <algorithm>

namespace quellory {

bool hoverSurfaceShown(bool enabled, bool tracked, std::optional<bool> hoveredOverride)
{
    return enabled && hoveredOverride.value_or(tracked);
}

double hoverLiftOffset(bool enabled, bool hovered, bool pressed, bool reducedMotion)
{
    if (!enabled || reducedMotion)
        return 0;
    // Tested before hover, since a pressed item is usually hovered as well.
    if (pressed)
        return 1;
    return hovered ? -1 : 0;
}

bool hoverLiftRaised(bool enabled, bool hovered, bool pressed)
{
    return enabled && hovered && !pressed;
}

double staggeredRise(int index, double progress)
{
    // Index 2 runs from 0.36 to 0.96, so progress 0.66 is its halfway point. Index 3 starts at
    // 0.54 and is cut short at 1.
    const double start = std::clamp(index * 0.18, 0.0, 1.0);
    const double end = std::clamp(start + 0.6, 0.0, 1.0);
    // From index 6 on, start and end are both 1; the item appears at once at the end, and the
    // division below is avoided.
    if (end <= start)
        return progress >= end ? 1 : 0;
    const double t = std::clamp((progress - start) / (end - start), 0.0, 1.0);
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
        return bezier;
    }();
    return curve.valueForProgress(t);
}

EdgeFades scrollEdgeFades(double pixels, double minExtent, double maxExtent)
{
    // With a maximum of 300, the end fade shows at 298.5 and is gone at 299.
    return {pixels > minExtent, pixels < maxExtent - 1};
}

double headerProgressFraction(int done, int total)
{
    if (total == 0)
        return 0;
    return std::clamp(double(done) / total, 0.0, 1.0);
}

QString headerProgressText(int done, int total)
{
    return QString::number(done) + QStringLiteral(" of ") + QString::number(total);
}

bool isLargeText(double probeHeight)
{
    return probeHeight > 23.5;
}

} // namespace quellory
