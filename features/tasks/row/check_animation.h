#pragma once

// The completion check's motion as state: when each of its three controllers (fill, check mark, pop)
// starts and in which direction, the burst's dots, and the check's words. Views only animate towards
// the targets given here.

#include "core/types/enums.h"
#include "platform/async/scheduler.h"
#include "ui/controls/completion_burst.h"
#include "ui/controls/cubic_ease.h"

#include <QColor>
#include <QPointF>
#include <QString>

#include <functional>
#include <random>
#include <vector>

namespace quellory {

enum class HapticKind { confirm, soft };

// Durations of the check's controllers and of the row's completion phases.
namespace CheckTiming {
inline constexpr int fillMs = 160;
inline constexpr int checkMs = 140;
inline constexpr int popMs = 150;
inline constexpr int checkDelayMs = 40; // fill, then check, then pop
inline constexpr int uncheckFillDelayMs = 50;
inline constexpr int burstMs = kCompletionBurstMs;
} // namespace CheckTiming

// The check's spoken name, by what a press does to which task: "Complete: Buy milk, high priority",
// "Mark as not completed: Buy milk".
QString checkCircleLabel(bool checked, TaskPriority priority, const QString &title);

// An unchecked check completes: the confirm tick with the completion sound; a checked one: the soft tick.
HapticKind checkTapFeedback(bool checkedBeforeTap);

// The check mark (6.5, 12.5) -> (10.5, 16.5) -> (17.5, 8.5) in a 24-unit box scaled to `size`, cut at
// `progress` of its length; beyond 1 the last segment is extended along its own direction.
std::vector<QPointF> checkMarkPolyline(double size, double progress);

// The three controllers of one check. Targets jump at once under reduced motion, else each starts
// after its delay on the scheduler; `animating` tells the view whether to animate towards them.
class CheckAnimation {
public:
    CheckAnimation(Scheduler &scheduler, bool value);

    // Starts the motion towards the new value; the same value changes nothing.
    void setValue(bool value, bool reducedMotion);
    // Shows `value` at rest, without motion.
    void reset(bool value);
    bool value() const { return m_value; }

    double fill() const { return m_fill; }
    double check() const { return m_check; }
    double pop() const { return m_pop; }
    bool animating() const { return m_animating; }

    std::function<void()> onChanged;

private:
    void setTargets(double fill, double check, double pop);
    void notify();

    Scheduler &m_scheduler;
    bool m_value;
    double m_fill;
    double m_check;
    double m_pop;
    bool m_animating = false;
    Timer m_first;
    Timer m_second;
};

} // namespace quellory
