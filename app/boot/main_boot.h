#pragma once

// The main window's boot: brings the window's services up in a fixed order, one "[BOOT] " log line
// per stage, and hands the root view the five values it injects at the root of the container.
// Every service and platform facility is a step given by the window, so the order, the overlap of
// the six initialisations and the failure paths can be driven by fakes.

#include "core/session/local_preferences.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class OfflineQueueService;
class SessionRevocations;

// What the boot injects at the root of the window's container.
struct RootValues {
    std::shared_ptr<OfflineQueueService> offlineQueue;
    std::shared_ptr<LocalPreferences> preferences;
    QString deviceId;
    // The boot-time session value of the fresh-install verdict; always none here.
    std::optional<QString> bootSession;
    std::shared_ptr<SessionRevocations> revocations;
};

// How the desktop services start: the two global hotkeys, whether the window stays hidden, the tray.
struct DesktopStart {
    QString createTaskHotkey;
    QString scratchPadHotkey;
    bool startHidden = false;
    bool trayEnabled = true;
};

struct MainBootSteps {
    using Step = std::function<QCoro::Task<>()>;
    using PreferencesStep = std::function<QCoro::Task<>(std::shared_ptr<LocalPreferences>)>;

    std::function<void()> registerExitListener; // quitting runs the quit steps (once)
    std::function<void()> serveExitBridge;      // secondary windows may ask to quit
    Step initializeApiConfig;
    // Right after the service configuration: the stored session is read beside the rest of the boot.
    std::function<void()> beginSessionRead;

    // The six initialisations, started together in this order.
    std::function<QCoro::Task<std::shared_ptr<LocalPreferences>>()> loadPreferences;
    Step initConnectivity;
    Step cacheReady;
    Step initTimezone;
    Step initNotifications;
    Step initAudio;

    std::function<std::shared_ptr<SessionRevocations>()> createRevocations;
    // From now on the preferences follow the cache's user.
    std::function<void(std::shared_ptr<LocalPreferences>)> followCacheScope;
    std::function<QCoro::Task<bool>(std::shared_ptr<LocalPreferences>)> restoreCacheScope;
    Step warmUp; // started, not awaited: the screens wait for what they read
    std::function<QCoro::Task<std::shared_ptr<OfflineQueueService>>(std::shared_ptr<LocalPreferences>)>
        buildOfflineQueue;
    std::function<QCoro::Task<QString>(std::shared_ptr<LocalPreferences>)> loadDeviceId;

    std::function<void()> setUpLaunchAtStartup;
    // The installer leaves "install-autostart.flag" beside the executable to ask for launch at login.
    std::function<bool()> installerMarkerExists;
    std::function<void()> removeInstallerMarker; // throws on failure
    Step enableLaunchAtLogin;
    std::function<QCoro::Task<>(DesktopStart)> startDesktopServices;
    std::vector<QString> createTaskPresets{QStringLiteral("Ctrl+Alt+N")};
    std::vector<QString> scratchPadPresets{QStringLiteral("Ctrl+Alt+Space")};

    std::function<void()> installUiErrorFilter;
    std::function<void(RootValues)> runRootView;
    Step deferredWarmUp;
};

inline constexpr auto autostartFlag = "--autostart";
inline constexpr auto installerMarkerFileName = "install-autostart.flag";

// Runs the boot to the root view. Fails with the first failure an awaited step lets escape; a
// failure among the six initialisations escapes only after all six have completed. Steps left
// empty are skipped (an empty loadPreferences gives in-memory preferences).
QCoro::Task<> bootMainWindow(MainBootSteps steps, QStringList arguments);

// The "[BOOT] FATAL: " line for a failed boot.
void logFatalBoot(const std::exception_ptr &error);

} // namespace quellory
