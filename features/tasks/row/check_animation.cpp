/*
 * Turns a change of the checked value into three targets between 0 and 1 and calls onChanged
 * whenever they are set. A change drops the timers still pending, sets the first targets at once
 * and leaves the rest to single shots on the scheduler; reduced motion and a reset set all three
 * together. The free functions keep no state and give the label, the haptic kind and the points of
 * the mark.
 */
#include "features/tasks/row/check_animation.h"

#include <QLineF>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace quellory {

QString checkCircleLabel(bool checked, TaskPriority priority, const QString &title)
{
    // What a press does, then which task: the check box's checked state already says which it is.
    QString label = checked ? QStringLiteral("Mark as not completed: ") : QStringLiteral("Complete: ");
    // A title of nothing but whitespace counts as untitled.
    label += title.trimmed().isEmpty() ? QStringLiteral("Untitled task") : title.trimmed();
    switch (priority) {
    case TaskPriority::high:
        label += QStringLiteral(", high priority");
        break;
    case TaskPriority::medium:
        label += QStringLiteral(", medium priority");
        break;
    case TaskPriority::low:
        label += QStringLiteral(", low priority");
        break;
    case TaskPriority::none:
        break;
    }
    return label;
}

HapticKind checkTapFeedback(bool checkedBeforeTap)
{
    return checkedBeforeTap ? HapticKind::soft : HapticKind::confirm;
}

std::vector<QPointF> checkMarkPolyline(double size, double progress)
{
    const double a = size / 24.0;
    const std::vector<QPointF> points{{6.5 * a, 12.5 * a}, {10.5 * a, 16.5 * a}, {17.5 * a, 8.5 * a}};
    if (progress <= 0)
        return {};
    const QLineF first(points[0], points[1]);
    const QLineF second(points[1], points[2]);
    const double total = first.length() + second.length();
    const double wanted = progress * total;
    if (wanted <= first.length())
        return {points[0], first.pointAt(wanted / first.length())};
    // At size 24 the strokes are about 5.66 and 10.63 long. Progress 0.5 wants 8.14, which is 2.49
    // or 23% into the second stroke, so the line ends near (12.1, 14.6).
    return {points[0], points[1], second.pointAt((wanted - first.length()) / second.length())};
}

CheckAnimation::CheckAnimation(Scheduler &scheduler, bool value)
    : m_scheduler(scheduler), m_value(value), m_fill(value ? 1 : 0), m_check(value ? 1 : 0), m_pop(value ? 1 : 0)
{
}

void CheckAnimation::setValue(bool value, bool reducedMotion)
{
    if (value == m_value)
        return;
    m_value = value;
    // A step left over from the opposite direction would otherwise still fire and overwrite the
    // new targets.
    m_first.cancel();
    m_second.cancel();
    const double end = value ? 1 : 0;
    // Views animate only while `animating`: it is told apart from the new targets, so a view's
    // animation is on before the values it animates change.
    if (m_animating != !reducedMotion) {
        m_animating = !reducedMotion;
        notify();
    }
    if (reducedMotion) {
        setTargets(end, end, end);
        return;
    }
    using std::chrono::milliseconds;
    if (value) {
        setTargets(1, m_check, m_pop);
        // The second shot starts inside the first, so the check mark begins at 40 ms and the pop
        // at 80 ms. Each step reads the other targets when it fires and changes only its own.
        m_first = m_scheduler.singleShot(milliseconds(CheckTiming::checkDelayMs), [this] {
            setTargets(m_fill, 1, m_pop);
            m_second = m_scheduler.singleShot(milliseconds(CheckTiming::checkDelayMs),
                                              [this] { setTargets(m_fill, m_check, 1); });
        });
    } else {
        // Unchecking runs the other way round: mark and pop go back at once and the fill follows
        // after 50 ms.
        setTargets(m_fill, 0, 0);
        m_first = m_scheduler.singleShot(milliseconds(CheckTiming::uncheckFillDelayMs),
                                         [this] { setTargets(0, m_check, m_pop); });
    }
}

void CheckAnimation::reset(bool value)
{
    m_first.cancel();
    m_second.cancel();
    m_value = value;
    // Cleared before the targets are set, so the view told by setTargets takes the new values
    // without motion.
    m_animating = false;
    const double end = value ? 1 : 0;
    setTargets(end, end, end);
}

void CheckAnimation::setTargets(double fill, double check, double pop)
{
    m_fill = fill;
    m_check = check;
    m_pop = pop;
    notify();
}

void CheckAnimation::notify()
{
    if (onChanged)
        onChanged();
}

} // namespace quellory
