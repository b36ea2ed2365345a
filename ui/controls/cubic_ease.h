#pragma once

namespace quellory {

// cubic-bezier easing with control points (x1, y1) and (x2, y2).
double cubicEase(double x1, double y1, double x2, double y2, double t);

} // namespace quellory
