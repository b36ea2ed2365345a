/*
 * Runs a retry button that refuses presses while a cooldown lasts, and computes small texts and
 * values for other controls. The controller turns QML's milliseconds into an optional duration and
 * hands it to the state, which owns the timer; the state's callbacks come back as the changed and
 * retry signals. The wait counts from showing the control, or from a new cooldown while it is
 * shown, not from a press.
 */
#include "features/tasks/row/small_controls.h"

#include "features/tasks/row/check_animation.h"

#include <algorithm>
#include <chrono>

namespace quellory {

void CooldownRetryState::show(std::optional<Duration> cooldown)
{
    m_shown = true;
    m_cooldown = cooldown;
    restart();
}

void CooldownRetryState::setCooldown(std::optional<Duration> cooldown)
{
    if (cooldown == m_cooldown)
        return;
    // While hidden the cooldown is only stored; the next show starts the wait.
    m_cooldown = cooldown;
    if (m_shown)
        restart();
}

void CooldownRetryState::hide()
{
    m_shown = false;
    m_timer.cancel();
}

void CooldownRetryState::restart()
{
    m_timer.cancel();
    // No cooldown, or one of zero or less, leaves the button ready at once.
    const bool waits = m_cooldown && *m_cooldown > Duration::zero();
    if (waits)
        m_timer = m_scheduler.singleShot(*m_cooldown, [this] { setCoolingDown(false); });
    setCoolingDown(waits);
}

void CooldownRetryState::setCoolingDown(bool value)
{
    if (value == m_coolingDown)
        return;
    m_coolingDown = value;
    if (onChanged)
        onChanged();
}

QString CooldownRetryState::label() const
{
    return m_coolingDown ? QStringLiteral("Please wait") : QStringLiteral("Try again");
}

QString CooldownRetryState::tooltip() const
{
    return m_coolingDown ? QStringLiteral("Please wait before trying again") : QStringLiteral("Try again");
}

bool CooldownRetryState::press()
{
    if (m_coolingDown)
        return false;
    if (onRetry)
        onRetry();
    return true;
}

CooldownRetryController::CooldownRetryController(QObject *parent)
    : CooldownRetryController(SystemScheduler::instance(), parent)
{
}

CooldownRetryController::CooldownRetryController(Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_state(scheduler)
{
    m_state.onChanged = [this] { emit changed(); };
    m_state.onRetry = [this] { emit retry(); };
}

std::optional<Duration> CooldownRetryController::cooldown() const
{
    // Zero and negative values both mean no cooldown, so going from 0 to -5 does not restart the
    // state.
    if (m_cooldownMs <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(m_cooldownMs);
}

void CooldownRetryController::setCooldownMs(int ms)
{
    if (ms == m_cooldownMs)
        return;
    m_cooldownMs = ms;
    m_state.setCooldown(cooldown());
    emit cooldownMsChanged();
}

void CooldownRetryController::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown)
        m_state.show(cooldown());
    else
        m_state.hide();
    emit changed();
}

QString countBadgeText(int count)
{
    if (count < 1)
        return {};
    return count < 10 ? QString::number(count) : QStringLiteral("9+");
}

double staggeredRiseValue(int index, double parent)
{
    // Each index starts 0.18 later and lasts 0.6 of the parent's run: index 2 covers 0.36 to 0.96,
    // so a parent at 0.66 is halfway before easing. From index 3 the end is cut at 1 and the rise
    // gets shorter.
    const double start = std::clamp(index * 0.18, 0.0, 1.0);
    const double end = std::clamp(start + 0.6, 0.0, 1.0);
    // From index 6 start and end are both 1; the value then jumps when the parent finishes, and
    // the division below never meets a zero span.
    if (end <= start)
        return parent >= end ? 1.0 : 0.0;
    const double local = std::clamp((parent - start) / (end - start), 0.0, 1.0);
    return cubicEase(0.215, 0.61, 0.355, 1.0, local);
}

QString pressableSemanticTooltip(const QString &label, const QString &tooltip)
{
    // A tooltip that only repeats the label is dropped, so the same words are not given twice.
    return tooltip == label ? QString() : tooltip;
}

QString navigationCardLabel(const QString &title, const QString &subtitle)
{
    return title + QStringLiteral(". ") + subtitle;
}

} // namespace quellory
