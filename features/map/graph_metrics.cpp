/*
 * Pure arithmetic for node sizes and visibility, without any state.
 */
#include "features/map/graph_metrics.h"

#include <algorithm>
#include <cmath>

namespace quellory {

double graphNodeCountFactor(int nodeCount)
{
    return nodeCount > 500 ? 0.6 : nodeCount > 200 ? 0.75 : 1.0;
}

double graphNodeRadius(int degree, int nodeCount, std::optional<double> sizeWeight)
{
    // A weight of 0.25 gives 0.5 * 24 + 12 = 24; degree and node count play no part here.
    if (sizeWeight)
        return std::sqrt(std::clamp(*sizeWeight, 0.0, 1.0)) * 24 + 12;
    // Degree 6 among 300 nodes gives 28 * 0.75 = 21.
    const double base = degree > 10 ? 36 : degree > 5 ? 28 : degree > 2 ? 20 : 14;
    return base * graphNodeCountFactor(nodeCount);
}

double inverseZoom(double zoom)
{
    return 1 / std::clamp(zoom, 0.25, 5.0);
}

bool isGraphNodeVisible(QPointF at, double radius, const QRectF &visible)
{
    const double half = radius + 60;
    return at.x() + half >= visible.left() && at.x() - half <= visible.right() && at.y() + half >= visible.top()
           && at.y() - half <= visible.bottom();
}

} // namespace quellory
