#pragma once

// The retry button's cooldown: error states and failed loads offer "Try again", which waits out a
// service's retry-after before it can be pressed.

#include "platform/async/scheduler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

// "Try again" that stays disabled for a cooldown. The wait starts when shown and restarts only when
// the cooldown changes; leaving the screen cancels it.
class CooldownRetryState {
public:
    explicit CooldownRetryState(Scheduler &scheduler) : m_scheduler(scheduler) {}

    void show(std::optional<Duration> cooldown);
    void setCooldown(std::optional<Duration> cooldown);
    void hide();

    bool coolingDown() const { return m_coolingDown; }
    // "Try again", or "Please wait" while cooling down; icon-only buttons use the tooltip texts.
    QString label() const;
    QString tooltip() const;
    // Runs onRetry unless cooling down.
    bool press();

    std::function<void()> onRetry;
    std::function<void()> onChanged;

private:
    void restart();
    void setCoolingDown(bool value);

    Scheduler &m_scheduler;
    std::optional<Duration> m_cooldown;
    bool m_shown = false;
    bool m_coolingDown = false;
    Timer m_timer;
};

// CooldownRetryState for a QML button: `cooldownMs` below 1 means none; `shown` follows the button
// being on screen (QML sets it on completion and clears it on destruction).
class CooldownRetryController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int cooldownMs READ cooldownMs WRITE setCooldownMs NOTIFY cooldownMsChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    Q_PROPERTY(bool coolingDown READ coolingDown NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)

public:
    // QML-made buttons wait on the system scheduler.
    explicit CooldownRetryController(QObject *parent = nullptr);
    explicit CooldownRetryController(Scheduler &scheduler, QObject *parent = nullptr);

    int cooldownMs() const { return m_cooldownMs; }
    void setCooldownMs(int ms);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool coolingDown() const { return m_state.coolingDown(); }
    QString label() const { return m_state.label(); }
    QString tooltip() const { return m_state.tooltip(); }
    // Emits retry unless cooling down.
    Q_INVOKABLE bool press() { return m_state.press(); }

signals:
    void changed();
    void cooldownMsChanged();
    void retry();

private:
    std::optional<Duration> cooldown() const;

    CooldownRetryState m_state;
    int m_cooldownMs = 0;
    bool m_shown = false;
};

} // namespace quellory
