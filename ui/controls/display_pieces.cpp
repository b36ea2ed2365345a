#include "ui/controls/display_pieces.h"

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
    if (pressed)
        return 1;
    return hovered ? -1 : 0;
}

bool hoverLiftRaised(bool enabled, bool hovered, bool pressed)
{
    return enabled && hovered && !pressed;
}

EdgeFades scrollEdgeFades(double pixels, double minExtent, double maxExtent)
{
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
