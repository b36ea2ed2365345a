#include "features/tasks/row/completion_controls.h"

#include "ui/audio/audio_service.h"

#include <QVariantMap>

namespace quellory {

std::function<void(HapticKind, bool withSound)> rowFeedback(std::shared_ptr<AudioService> audio, Haptics haptics)
{
    return [audio = std::move(audio), haptics = std::move(haptics)](HapticKind kind, bool withSound) {
        if (kind == HapticKind::confirm && withSound) {
            completionFeedback(haptics, *audio);
            return;
        }
        const std::function<void()> &pulse = kind == HapticKind::confirm ? haptics.pulse : haptics.selection;
        if (pulse)
            pulse();
    };
}

CompletionBurstController::CompletionBurstController(CompletionBurst::Random random, QObject *parent)
    : QObject(parent), m_burst(std::move(random))
{
}

void CompletionBurstController::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    emit reducedMotionChanged();
}

bool CompletionBurstController::fire()
{
    if (!m_burst.fire(m_reducedMotion))
        return false;
    emit fired();
    return true;
}

QVariantList CompletionBurstController::dots(double t, double size, const QColor &color) const
{
    QVariantList result;
    for (const BurstDot &dot : m_burst.dotsAt(t, size, color)) {
        result.append(QVariantMap{{QStringLiteral("x"), dot.centre.x()},
                                  {QStringLiteral("y"), dot.centre.y()},
                                  {QStringLiteral("radius"), dot.radius},
                                  {QStringLiteral("color"), dot.color}});
    }
    return result;
}

MarkCompleteController::MarkCompleteController(Scheduler &scheduler, bool value, QObject *parent)
    : QObject(parent), m_animation(scheduler, value)
{
    m_animation.onChanged = [this] { emit changed(); };
}

MarkCompleteController::MarkCompleteController(QObject *parent)
    : MarkCompleteController(SystemScheduler::instance(), false, parent)
{
}

void MarkCompleteController::setValue(bool value)
{
    m_animation.setValue(value, m_reducedMotion);
    emit changed();
}

void MarkCompleteController::resetValue(bool value)
{
    m_animation.reset(value);
    emit changed();
}

void MarkCompleteController::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

void MarkCompleteController::setPlain(bool plain)
{
    if (plain == m_plain)
        return;
    m_plain = plain;
    emit changed();
}

void MarkCompleteController::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    emit changed();
}

QString MarkCompleteController::accessibleName() const
{
    return m_plain ? QStringLiteral("Done") : QStringLiteral("Mark complete");
}

bool MarkCompleteController::tap()
{
    if (!m_enabled)
        return false;
    const bool checked = value();
    if (feedback)
        feedback(checkTapFeedback(checked), !checked);
    if (onChange)
        onChange(!checked);
    emit changeRequested(!checked);
    return true;
}

QVariantList MarkCompleteController::checkMarkPoints(double size, double progress) const
{
    QVariantList points;
    for (const QPointF &point : checkMarkPolyline(size, progress))
        points.append(QVariantMap{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}});
    return points;
}

bool headerProgressBursts(const HeaderProgress &before, const HeaderProgress &after)
{
    if (after.total <= 0 || after.done < after.total)
        return false;
    if (before.done >= after.done || before.hidden)
        return false;
    const bool alreadyReached = before.total > 0 && before.done >= before.total;
    return !alreadyReached;
}

bool HeaderProgressBurst::update(bool hidden, int done, int total)
{
    const HeaderProgress before = m_state;
    m_state = {hidden, done, total};
    const bool bursts = headerProgressBursts(before, m_state);
    emit changed();
    if (bursts)
        emit burstRequested();
    return bursts;
}

} // namespace quellory
