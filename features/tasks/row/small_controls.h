#pragma once

// The logic of the small shared controls: the retry button's cooldown, the count bubble's text, the
// staggered entrance and the accessible name of a Pressable.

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

// The bubble's text: empty below 1 (no bubble), the digits below 10, else "9+".
QString countBadgeText(int count);

// StaggeredRise: the child's opacity at parent progress `parent` for block `index` (offset is
// (1 - value) * 8 pixels).
double staggeredRiseValue(int index, double parent);

// What a Pressable exposes as its tooltip: none when equal to the label.
QString pressableSemanticTooltip(const QString &label, const QString &tooltip);

// NavigationCard's accessible name: title + ". " + subtitle.
QString navigationCardLabel(const QString &title, const QString &subtitle);

} // namespace quellory
