/*
 * Finds the curve parameter whose x equals t by bisection, then returns y there. The search relies
 * on x rising with s, which holds for x1 and x2 within 0 to 1.
 */
#include "ui/controls/cubic_ease.h"

namespace quellory {

double cubicEase(double x1, double y1, double x2, double y2, double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    const auto bezier = [](double p1, double p2, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double low = 0;
    double high = 1;
    // Forty halvings narrow the interval to 2^-40.
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (bezier(x1, x2, mid) < t ? low : high) = mid;
    }
    return bezier(y1, y2, (low + high) / 2);
}

} // namespace quellory
