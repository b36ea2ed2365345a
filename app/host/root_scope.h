#pragma once

#include "app/root/root_app.h"
#include "core/session/auth/auth_state.h"
#include "platform/providers/provider_container.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class AnalyticsLogger;
class InteractionsLogger;
class MethodChannelRegistry;
class NotificationResponseHandler;
class NotificationService;
struct NotificationTapContext;
class StreakMilestoneListener;
class WindowConflictListener;

// What a root view keeps running over its container: the signed-in session and the sync service
// that follows it, the loggers, the completion-sounds setting, the weather cache's sign-out.
struct RootWatches {
    explicit RootWatches(ProviderContainer &providers);
    ~RootWatches();

    std::optional<ProviderSubscription<AuthState>> auth;
    std::optional<ProviderSubscription<QString>> sync;
    // Feeds the session's moves to the provider sign-in flows.
    std::optional<ProviderSubscription<AuthState>> signInProviders;
    // Feeds the shell's models (see watchShellInputs).
    std::shared_ptr<void> shellInputs;
    // The queued count and the conflict notices.
    std::shared_ptr<void> syncViews;
    // Turns set-aside edits into conflict copies and shows lost queued changes; attached after the
    // first frame.
    std::unique_ptr<WindowConflictListener> conflicts;
    // The usage-event and link-click loggers live as long as the root view, so that what they queue
    // waits for its batch.
    std::optional<ProviderSubscription<std::shared_ptr<AnalyticsLogger>>> analytics;
    std::optional<ProviderSubscription<std::shared_ptr<InteractionsLogger>>> interactions;
    // The completion-sounds setting, copied into the sound service.
    std::optional<ProviderSubscription<bool>> completionSounds;
    // Removes the cached forecast when the session ends.
    std::shared_ptr<void> weatherCacheAtSignOut;
    // Announces streak milestones on every page.
    std::unique_ptr<StreakMilestoneListener> streakMilestones;
};

// A reminder's or a push message's tap, and the push registration, while one root view runs.
struct RootNotifications {
    RootNotifications(ProviderContainer &providers, std::shared_ptr<NotificationService> service,
                      MethodChannelRegistry *shellChannels, MethodChannelRegistry *libraryChannels,
                      std::function<NotificationTapContext()> tapContext);
    ~RootNotifications();

    std::unique_ptr<NotificationResponseHandler> responses;
    std::shared_ptr<void> push;
};

// The root view's seams that only read the container: the tray's feed, the session's services (sync,
// usage events, sound, weather, updates), the open editors' saves and the info toast.
void addContainerSeams(RootAppServices &services);
// The session bridge's answers for secondary windows, from whichever auth state the window's
// container holds at each call (`live`: null once it is gone).
WindowMethodHandler sessionBridgeHandler(std::function<ProviderContainer *()> live);
// The platform's application state and whether the window shows, as the root view's lifecycle.
RootLifecycleState lifecycleOf(Qt::ApplicationState state, bool windowShown);

} // namespace quellory
