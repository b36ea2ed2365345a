#pragma once

// The provider overrides that tie the session together in a window's root container: the service
// client's session seam, the inputs of the token refresh coordinator, connectivity, and the full
// sign-out sequence.

#include "core/session/teardown/session_teardown.h"
#include "core/types/enums.h"
#include "platform/providers/providers.h"
#include "platform/providers/stream.h"

#include <memory>
#include <vector>

namespace quellory {

class ApiConfig;
class KeyStore;
class LocalPreferences;
class MethodChannelRegistry;
class Scheduler;
class SessionRevocations;
class ShellSessionMirror;

// What a window brings to its session.
struct SessionWiring {
    // The window's channel registry; none in a process without a shell.
    MethodChannelRegistry *channels = nullptr;
    // The window's preferences (sign-in history, the shell copy's owner record); none keeps both off.
    std::shared_ptr<LocalPreferences> preferences;
    // Where sign-out step failures go besides the log; none: the log only.
    SessionTeardown::ErrorReporter reportTeardownFailure;
    // The window's run-long revocations (startWindowRevocations). None: each scope builds its own,
    // and the scope's rebuild at the end of a sign-out aborts that sign-out's revocation, which then
    // waits for the next start.
    std::shared_ptr<SessionRevocations> revocations;
};

// Revocations that outlive every session scope of the window: their own refresh client and
// rate-limit gate on `config`'s service. Drains at once (what earlier runs left) and on every
// "online" event of `connectivity`.
std::shared_ptr<SessionRevocations> startWindowRevocations(std::shared_ptr<ApiConfig> config,
                                                           std::shared_ptr<KeyStore> keyStore,
                                                           Scheduler &scheduler,
                                                           Stream<ConnectivityStatus> connectivity = {});

// The session's shell copy: a mirror on the window's channels, or none without a shell (or without
// preferences for its owner record).
extern const Provider<std::shared_ptr<ShellSessionMirror>> windowShellMirrorProvider;

// The dock badge that sign-out sets to 0; none leaves the badge alone (a window without a shell).
extern const Provider<std::shared_ptr<SignOutBadge>> signOutBadgeProvider;
// What closes the pop-out windows at sign-out; none leaves them (a window that makes none).
extern const Provider<std::shared_ptr<SignOutPopOuts>> signOutPopOutsProvider;
// The image caches of the windows this one opened, as they are at the moment of asking (windows
// open and close after the sign-out was set up); none for a window that opens none.
using WindowImageCachesList = std::function<std::vector<std::shared_ptr<WindowImageCaches>>()>;
extern const Provider<WindowImageCachesList> openedWindowsImageCachesProvider;
// The window's push teardown slot, which sign-out runs first; the push registration fills it.
extern const Provider<std::shared_ptr<PushTeardownHook>> pushTeardownHookProvider;

// Installed by a main window's root container:
//   authSessionProvider          -> the authentication state (authStateSessionProvider)
//   the coordinator's inputs     -> authRefreshClientProvider, secureStorageServiceProvider,
//                                   secureStorageProvider, windowShellMirrorProvider
//   connectivityViewProvider     -> the window's connectivity service
//   reloadAllWidgetsNowProvider  -> desktopWidgetsProvider's reload
//   signOutRunnerProvider        -> SignOutSequence over the window's teardown services
//   sessionRevocationsProvider   -> the window's run-long revocations, when given
// The main window also answers its secondary windows: MainWindowAuthBridge on its bus endpoint.
std::vector<Override> sessionOverrides(SessionWiring wiring = {});

} // namespace quellory
