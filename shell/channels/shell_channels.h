#pragma once

#include "shell/channels/desktop_backends.h"
#include "shell/channels/shared_state_channel.h"
#include "shell/channels/shared_state_store.h"
#include "shell/channels/shell_channel_codec.h"

#include <memory>

namespace quellory {

class MethodChannelRegistry;

// The desktop channels of the shell, each answering on the registry's thread. Every method not
// listed gets the not-implemented reply. Each call replaces the channel's handler, which owns its
// back end for as long as the registry keeps it.

// "app.getquellory/badge" "setBadge" {"count": integer}: nothing, after the badge shows the count
// (none for 0 or less) on a later turn of the event loop. Anything else (no map, no count, a count
// that is not an integer) gets the not-implemented reply and leaves the badge alone.
void registerBadgeChannel(MethodChannelRegistry &registry, std::shared_ptr<DockBadge> badge);

// "app.getquellory/widgets" "reloadWidgets" [{"kind": string}]: reloads that kind, or every kind
// when the arguments carry no string "kind". Answers nothing.
void registerWidgetsChannel(MethodChannelRegistry &registry, std::shared_ptr<WidgetReloader> widgets);

// "launch_at_startup":
//   "launchAtStartupIsEnabled"                      true while enabled or waiting for approval
//   "launchAtStartupSetEnabled" {"setEnabledValue"}  nothing | INVALID_ARGS | UNSUPPORTED_OS |
//                                                    SMAPPSERVICE_FAILED (the failure's text)
// Enabling an item that is already enabled does not register it again; disabling always asks.
void registerLaunchAtStartupChannel(MethodChannelRegistry &registry, std::shared_ptr<LoginItem> loginItem);

// "app.getquellory/sparkle_settings" "setAutomaticallyDownloadsUpdates" {"enabled": bool}:
// nothing | INVALID_ARGS. Only the stored switch changes.
void registerUpdateSettingsChannel(MethodChannelRegistry &registry, std::shared_ptr<UpdateSettings> settings);

// Everything the shell's channels work on. A null back end leaves its channel unregistered.
struct ShellChannelBackends {
    std::shared_ptr<DockBadge> badge;
    std::shared_ptr<SharedStateStore> sharedState;
    shared_state_channel::OnChanged onSharedStateChanged;
    std::shared_ptr<WidgetReloader> widgets;
    std::shared_ptr<LoginItem> loginItem;
    std::shared_ptr<UpdateSettings> updateSettings;
};

// The Linux back ends: launcher-entry badge (telling `tooltip` too), widget reloads over the
// session bus, the XDG autostart entry and the update settings file, at their default places.
// `sharedState` is the session store the shell wires in.
ShellChannelBackends linuxShellChannelBackends(std::shared_ptr<SharedStateStore> sharedState,
                                               LauncherEntryBadge::TooltipCallback tooltip = {});

// Registers every channel whose back end is set (the main window's engine only).
void registerShellChannels(MethodChannelRegistry &registry, const ShellChannelBackends &backends);

} // namespace quellory
