#pragma once

// The logic of the small shared controls: the retry button's cooldown, the count bubble's text, the
// staggered entrance and the accessible name of a Pressable.

#include "platform/async/scheduler.h"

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
