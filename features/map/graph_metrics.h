#pragma once

// Sizes shared by the map's layout, hit test and painters.

#include <QPointF>
#include <QRectF>

#include <optional>

namespace quellory {

// World radius of a node: from its relative size when it has one (12 to 36), else from its degree,
// smaller on maps of many nodes.
double graphNodeRadius(int degree, int nodeCount, std::optional<double> sizeWeight);
// The node-count factor of graphNodeRadius: 0.6 above 500 nodes, 0.75 above 200, else 1.
double graphNodeCountFactor(int nodeCount);
// 1 / zoom, the zoom clamped to 0.25..5: lengths that keep their screen size.
double inverseZoom(double zoom);
// Whether the square of half-side radius + 60 around `at` meets `visible` (touching counts).
bool isGraphNodeVisible(QPointF at, double radius, const QRectF &visible);

} // namespace quellory
