/*
 * Derives an animation's progress from a clock whenever it is asked, with no ticking of its own.
 * The state is a mode, a starting value and a starting time; each command rebases these on the
 * current value, so an interrupted animation goes on without a jump. Reaching the end leaves the
 * mode as it is, so isAnimating() compares the value with the end. The easing curves and the
 * colour blend are independent helpers.
 */
#include "ui/widgets/animation_controller.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

QEasingCurve cubic(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts at (0, 0) implicitly, so only the two control points and the end are
    // given.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

} // namespace

double AnimationController::value() const
{
    // Without a positive duration there is nothing to divide by: forward and reverse are at their
    // ends at once, and repeating stays at its starting value.
    if (m_mode == Mode::idle || m_duration.count() <= 0) {
        if (m_mode == Mode::forward)
            return 1.0;
        if (m_mode == Mode::reverse)
            return 0.0;
        return m_from;
    }
    const double elapsed = double((m_clock.now() - m_start).count()) / double(m_duration.count());
    switch (m_mode) {
    case Mode::forward:
        // Elapsed time is a fraction of the full duration. From 0.25 with 200 ms, 100 ms later the
        // value is 0.75, and it reaches 1 after 150 ms.
        return std::min(1.0, m_from + elapsed);
    case Mode::reverse:
        return std::max(0.0, m_from - elapsed);
    case Mode::repeating:
        // Wraps at 1: from 0.75, half a duration later, 1.25 becomes 0.25.
        return std::fmod(m_from + elapsed, 1.0);
    case Mode::idle:
        break;
    }
    return m_from;
}

bool AnimationController::isAnimating() const
{
    switch (m_mode) {
    case Mode::forward:
        return value() < 1.0;
    case Mode::reverse:
        return value() > 0.0;
    case Mode::repeating:
        return true;
    case Mode::idle:
        break;
    }
    return false;
}

void AnimationController::startFromNow(Mode mode)
{
    // Must come first, since value() still depends on the old mode and start time.
    m_from = value();
    m_start = m_clock.now();
    m_mode = mode;
}

void AnimationController::forward()
{
    startFromNow(Mode::forward);
}

void AnimationController::reverse()
{
    startFromNow(Mode::reverse);
}

void AnimationController::repeat()
{
    startFromNow(Mode::repeating);
}

void AnimationController::stop()
{
    startFromNow(Mode::idle);
}

void AnimationController::setValue(double value)
{
    m_mode = Mode::idle;
    m_from = std::clamp(value, 0.0, 1.0);
}

namespace Curves {
QEasingCurve ease()
{
    return cubic(0.25, 0.1, 0.25, 1.0);
}
QEasingCurve easeOut()
{
    return cubic(0.0, 0.0, 0.58, 1.0);
}
QEasingCurve easeInOut()
{
    return cubic(0.42, 0.0, 0.58, 1.0);
}
QEasingCurve easeOutCubic()
{
    return cubic(0.215, 0.61, 0.355, 1.0);
}
} // namespace Curves

QColor lerpColor(const QColor &from, const QColor &to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Rounds to the nearest step: 0 to 255 at 0.5 gives 127.5, so 128. The clamp above keeps each
    // channel between its two ends.
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  mix(from.alpha(), to.alpha()));
}

} // namespace quellory
