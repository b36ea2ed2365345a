/*
 * Turns the raw travel of a drag into a damped offset and, at release, into a leading or trailing
 * trigger if the offset reached the action distance. A drag goes through start, update, end and
 * snapBackDone: end leaves m_dragging set, and snapBackDone clears it once the row is back.
 */
#include "features/tasks/public/swipe_tracker.h"

#include "platform/providers/providers.h"
#include "ui/audio/audio_providers.h"
#include "ui/audio/audio_service.h"

#include <cmath>

namespace quellory {

void playSwipeFeedback(ProviderContainer &container, bool armed)
{
    const Haptics haptics = container.read(hapticsProvider);
    // Either haptic may be unset, so an empty function is skipped.
    if (const std::function<void()> &tick = armed ? haptics.pulse : haptics.selection)
        tick();
}

double dampedSwipeOffset(double raw)
{
    const double distance = std::abs(raw);
    if (distance <= kSwipeDampingStart)
        return raw;
    // Past the start only a fifth of the travel counts: 50 beyond it adds 10, with the sign of raw
    // kept.
    return std::copysign((distance - kSwipeDampingStart) * 0.2 + kSwipeDampingStart, raw);
}

void SwipeTracker::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

void SwipeTracker::setHasLeading(bool has)
{
    if (m_hasLeading == has)
        return;
    m_hasLeading = has;
    emit changed();
}

void SwipeTracker::setHasTrailing(bool has)
{
    if (m_hasTrailing == has)
        return;
    m_hasTrailing = has;
    emit changed();
}

void SwipeTracker::start()
{
    if (!m_enabled)
        return;
    m_raw = 0;
    m_dragging = true;
    emit changed();
}

void SwipeTracker::update(double delta)
{
    if (!m_enabled || !m_dragging)
        return;
    // The damping applies to the whole distance, so the shown offset never depends on how the
    // pointer's moves were split.
    m_raw += delta;
    // Dropping the travel towards a side without an action lets a reversed drag move the row at
    // once.
    if ((m_raw > 0 && !m_hasLeading) || (m_raw < 0 && !m_hasTrailing))
        m_raw = 0;
    const double shown = std::abs(offset());
    // The tick comes once per crossing; falling back below the distance rearms it.
    if (!m_armed && shown >= kSwipeActionDistance) {
        m_armed = true;
        emit confirmTick();
    } else if (m_armed && shown < kSwipeActionDistance) {
        m_armed = false;
    }
    emit changed();
}

void SwipeTracker::end()
{
    if (!m_enabled || !m_dragging)
        return;
    const double shown = offset();
    if (std::abs(shown) >= kSwipeActionDistance) {
        emit swipeFeedback();
        if (shown > 0)
            emit leadingTriggered();
        else
            emit trailingTriggered();
    }
    // Keeps the release offset, since m_raw is cleared next.
    m_releasedAt = shown;
    m_raw = 0;
    m_armed = false;
    emit changed();
}

void SwipeTracker::snapBackDone()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    emit changed();
}

} // namespace quellory
