/*
 * Turns posted milestones into delayed announcements. The subscription opened in the constructor
 * gives each non-empty event its own timer; when that fires, announce plays the effects, shows the
 * toast and posts an empty value, which the callback ignores. The destructor cancels the timers.
 */
#include "features/habits/data/streak_milestone_listener.h"

#include "features/habits/data/habit_page_rules.h"
#include "features/habits/public/habit_providers.h"
#include "ui/audio/audio_providers.h"
#include "ui/audio/audio_service.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

constexpr auto kAnnounceDelay = std::chrono::milliseconds(1500);

} // namespace

StreakMilestoneListener::StreakMilestoneListener(ProviderContainer &container) : m_container(container)
{
    m_watch.emplace(m_container.listen(
        streakMilestoneProvider, [this](const auto &, const std::optional<StreakMilestoneEvent> &event) {
            if (!event)
                return;
            // The event is captured by value, so its text does not depend on what the provider
            // holds 1.5 s later; the token is checked before this object is touched.
            m_waits.push_back(m_container.scheduler().singleShot(
                kAnnounceDelay, [this, alive = m_alive.token(), shown = *event] {
                    if (alive)
                        announce(shown);
                }));
        }));
}

StreakMilestoneListener::~StreakMilestoneListener()
{
    for (Timer &wait : m_waits)
        wait.cancel();
}

void StreakMilestoneListener::announce(const StreakMilestoneEvent &event)
{
    // Comes before the reads below: once the container is disposed, the announcement is dropped.
    if (m_container.isDisposed())
        return;
    if (const auto &pulse = m_container.read(hapticsProvider).strongPulse)
        pulse();
    // The audio service holds back while completion sounds are off.
    if (const auto audio = m_container.read(audioServiceProvider))
        audio->playStreakMilestone();
    showToast(m_container.notifier(toastControllerProvider),
              streakMilestoneText(event.milestone, event.periodWord, event.title));
    m_container.notifier(streakMilestoneProvider).set(std::nullopt);
}

} // namespace quellory
