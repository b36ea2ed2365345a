#pragma once

// The progress of one animation (0..1) read off a clock, so view models can answer "where is the
// animation now" without owning a frame ticker. QML runs the visible animation from the same
// durations; tests move a virtual clock.

#include "platform/async/clock.h"
#include "ui/theme/color_text.h" // withOpacity

#include <QColor>
#include <QEasingCurve>

namespace quellory {

class AnimationController {
public:
    AnimationController(const Clock &clock, Duration duration) : m_clock(clock), m_duration(duration) {}

    Duration duration() const { return m_duration; }
    double value() const;
    // Running forward, backward or repeating and not yet at its end.
    bool isAnimating() const;
    bool isRepeating() const { return m_mode == Mode::repeating; }

    // Run from the current value to 1 / to 0 over the part of the duration that is left.
    void forward();
    void reverse();
    // Loop 0..1 every duration, from the current value.
    void repeat();
    // Freeze at the current value.
    void stop();
    void setValue(double value);

private:
    enum class Mode { idle, forward, reverse, repeating };
    void startFromNow(Mode mode);

    const Clock &m_clock;
    Duration m_duration;
    Mode m_mode = Mode::idle;
    double m_from = 0;
    TimePoint m_start{};
};

namespace Curves {
// cubic (0.25, 0.1, 0.25, 1)
QEasingCurve ease();
// cubic (0, 0, 0.58, 1)
QEasingCurve easeOut();
// cubic (0.42, 0, 0.58, 1)
QEasingCurve easeInOut();
// cubic (0.215, 0.61, 0.355, 1)
QEasingCurve easeOutCubic();
} // namespace Curves

// Channel by channel (alpha included), as colour tweens blend; t is clamped to 0..1.
QColor lerpColor(const QColor &from, const QColor &to, double t);

} // namespace quellory
