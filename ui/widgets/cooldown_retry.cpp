/*
 * Holds a retry back with a single-shot timer and passes that state to QML through a controller's
 * properties and signals. Showing the button, or changing its cooldown while shown, goes through
 * restart(), which sets the cooling flag and arms the timer that clears it. onChanged runs only
 * when that flag flips, and press() reads the flag to decide whether onRetry may run.
 */
#include "ui/widgets/cooldown_retry.h"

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
    m_cooldown = cooldown;
    if (m_shown)
        restart();
}

void CooldownRetryState::hide()
{
    // The cooling flag keeps its value here; the next show() works it out afresh in restart().
    m_shown = false;
    m_timer.cancel();
}

void CooldownRetryState::restart()
{
    // Cancelled first, or an earlier timer could end the new wait too soon.
    m_timer.cancel();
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
    // Zero and negative values all become "none", so going from 0 to -5 emits cooldownMsChanged()
    // but restarts nothing.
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
    // Stored before show(), which may already emit changed() through onChanged and have listeners
    // read shown().
    m_shown = shown;
    if (shown)
        m_state.show(cooldown());
    else
        m_state.hide();
    emit changed();
}

} // namespace quellory
