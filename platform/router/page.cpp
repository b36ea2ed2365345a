/*
 * Computes the spring easing used for page motion and gives the transition settings for a page
 * kind.
 */
#include "platform/router/page.h"

#include <cmath>

namespace quellory {

double SpringCurve::transform(double t) const
{
    // x'' m + c x' + k (x - 1) = 0, x(0) = 0, x'(0) = 0; solved per damping regime.
    const double omega = std::sqrt(stiffness / mass);
    // The damping ratio picks the formula. Stiffness 200, damping 20 and mass 1 give about 0.71,
    // so the curve overshoots by about 4% near t = 0.31 before settling.
    const double zeta = damping / (2.0 * std::sqrt(stiffness * mass));
    if (zeta < 1.0) {
        const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * t);
        return 1.0 - decay * (std::cos(omegaD * t) + (zeta * omega / omegaD) * std::sin(omegaD * t));
    }
    // Critical damping needs its own form: omegaD and root would both be 0 here, and the other two
    // formulas divide by them.
    if (zeta == 1.0)
        return 1.0 - std::exp(-omega * t) * (1.0 + omega * t);
    const double root = omega * std::sqrt(zeta * zeta - 1.0);
    const double r1 = -zeta * omega + root;
    const double r2 = -zeta * omega - root;
    // x = 1 + A e^{r1 t} + B e^{r2 t} with A + B = -1 and r1 A + r2 B = 0.
    const double a = r2 / (r1 - r2);
    // Chosen so that a + b = -1, which makes the position 0 at t = 0.
    const double b = -1.0 - a;
    return 1.0 + a * std::exp(r1 * t) + b * std::exp(r2 * t);
}

PageTransition transitionFor(PageKind kind)
{
    using namespace std::chrono_literals;
    PageTransition transition;
    switch (kind) {
    case PageKind::instant:
        break;
    case PageKind::riseIn:
        transition.duration = 300ms;
        transition.reverseDuration = 250ms;
        transition.slideFromY = 0.12;
        transition.slideCurve = SpringCurve{1.0, 200.0, 20.0};
        transition.fadeStart = 0.0;
        // The fade ends before the slide: 0.6 of 300 ms is 180 ms.
        transition.fadeEnd = 0.6;
        transition.fadeCurve = CubicCurve{0.0, 0.0, 0.58, 1.0};
        break;
    case PageKind::standard:
        transition.themeDefault = true;
        break;
    }
    return transition;
}

} // namespace quellory
