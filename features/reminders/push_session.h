#pragma once

// The main window's push registration: it follows the session, answers the shell on the push
// channel, and tells the notification service (and through the sync service, the reminder jobs)
// whether the service delivers reminders to this device by push.

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

class MethodChannelRegistry;
class NotificationService;
class ProviderContainer;

inline constexpr auto kPushChannel = "app.getquellory/push";

// What the window does with a clicked push, and whether a push in front belongs to its account.
struct PushTapHandlers {
    std::function<void(const QHash<QString, QString> &data)> openTapped;
    std::function<bool(const QHash<QString, QString> &data)> presentsFor;
};

// Held while the window's root app runs; letting go stops answering the channel and empties the
// sign-out push teardown. The shell's registry takes the library's calls ("requestToken", then
// "getInitialResponse" for the push that started the application), the library's takes the shell's;
// either may be none (no shell): the registration then waits for a token that never comes.
std::shared_ptr<void> startPushMessaging(ProviderContainer &container, MethodChannelRegistry *shellChannels,
                                         MethodChannelRegistry *libraryChannels,
                                         std::shared_ptr<NotificationService> service, PushTapHandlers taps);

} // namespace quellory
