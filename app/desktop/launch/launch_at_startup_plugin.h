#pragma once

// The login item over the shell's "launch_at_startup" channel. The registration carries no start
// arguments.

#include "platform/channels/method_channel.h"

#include <QCoro/QCoroTask>

namespace quellory {

inline constexpr auto launchAtStartupChannel = "launch_at_startup";
inline constexpr auto launchAtStartupIsEnabledMethod = "launchAtStartupIsEnabled";
inline constexpr auto launchAtStartupSetEnabledMethod = "launchAtStartupSetEnabled";
inline constexpr auto launchAtStartupSetEnabledArgument = "setEnabledValue";

// Must not outlive the registry it was made over.
class LaunchAtStartupPlugin {
public:
    explicit LaunchAtStartupPlugin(MethodChannelRegistry &registry);

    // Whether the login item is registered. A reply that is not a boolean counts as a failure.
    QCoro::Task<bool> isEnabled() const;
    // Register or unregister; each asks first and changes only what differs.
    QCoro::Task<> enable() const;
    QCoro::Task<> disable() const;
    QCoro::Task<> setEnabled(bool enabled) const;

private:
    MethodChannel m_channel;
};

} // namespace quellory
