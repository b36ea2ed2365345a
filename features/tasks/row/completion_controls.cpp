/*
 * Joins a check's animation to its owner and to the sound and haptics. A tap leaves the value
 * alone: it plays the feedback and asks for the negated value, and the mark moves only once the
 * owner calls setValue. Steps of the animation and changes made through the setters all end in the
 * one changed signal, which every property uses to notify.
 */
#include "features/tasks/row/completion_controls.h"

#include "ui/audio/audio_service.h"

#include <QVariantMap>

namespace quellory {

std::function<void(HapticKind, bool withSound)> rowFeedback(std::shared_ptr<AudioService> audio, Haptics haptics)
{
    // The closure owns its share of the audio service and its own haptics, so it can outlive the
    // caller. The audio pointer must not be null for a confirm with sound, as it is dereferenced
    // there.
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
    // Reduced motion is read at this moment; switching it later does not stop steps already
    // scheduled.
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
    // Read before the callbacks run: onChange may set the value, and the signal after it must
    // still carry the same request.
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

} // namespace quellory
