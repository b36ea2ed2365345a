#pragma once

// The real main window's boot: the services that outlive every session scope of the window (the
// service configuration, the entity cache, connectivity, the key store, the preferences file) and
// the boot steps over them, ending in the overrides of the window's root container.

#include "app/boot/main_boot.h"
#include "core/sync/bridge/sync_bridge.h"
#include "core/sync/wiring/standalone_sync_session.h"
#include "platform/providers/providers.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QThreadPool;

namespace quellory {

class ApiConfig;
class CacheBootScope;
class ConnectivityProbe;
class ConnectivityService;
class EntityCache;
class KeyStore;
class MethodChannelRegistry;
class NamedPortRegistry;
class Scheduler;
class SecureStorage;
class SessionScopeHost;
class WindowBusEndpoint;

class MainWindowBoot {
public:
    struct Window {
        QUrl serviceUrl;
        Scheduler *scheduler = nullptr; // required; outlives the boot
        // The main window's end of the window bus and its secondary windows; none: no bridges.
        WindowBusEndpoint *endpoint = nullptr;
        SecondaryWindowList secondaryWindows;
        // Where the sync service registers its wake port; none: no port.
        NamedPortRegistry *wakePorts = nullptr;
        QString preferencesPath;                    // empty: FilePreferences::defaultPath()
        QString storeRoot;                          // empty: the cache's own default
        std::shared_ptr<KeyStore> keyStore;         // none: the system key store
        std::shared_ptr<ConnectivityProbe> network; // none: the system's network information
        // The shell's method channels (launch at login, the session's shell copy, the server URL
        // mirror); none: the installer's marker is left alone and nothing is mirrored.
        MethodChannelRegistry *shellChannels = nullptr;
        // Where the cache decodes what it reads; none: a pool of the cache's own. Outlives the boot.
        QThreadPool *cacheWorkers = nullptr;
    };

    explicit MainWindowBoot(Window window);
    ~MainWindowBoot();
    MainWindowBoot(const MainWindowBoot &) = delete;
    MainWindowBoot &operator=(const MainWindowBoot &) = delete;

    // The boot's steps; the last one hands `installRoot` the root container's overrides. `host`
    // restarts the session scope and must outlive the container.
    MainBootSteps steps(SessionScopeHost &host, std::function<void(std::vector<Override>)> installRoot);

    // After the root container exists: gives it the boot's device identifier.
    void adoptContainer(ProviderContainer &container) const;

    EntityCache &cache() const { return *m_cache; }
    // What a headless sync run outside the window's sync service works with: this boot's cache,
    // configuration, connectivity, key store and preferences.
    StandaloneSyncSetup standaloneSyncSetup() const;

private:
    std::vector<Override> rootOverrides(const RootValues &values, SessionScopeHost &host) const;
    // The installer's launch-at-login marker, over the shell's "launch_at_startup" channel.
    void addInstallerMarkerSteps(MainBootSteps &steps) const;

    class PreferencesOpening;

    Window m_window;
    std::shared_ptr<PreferencesOpening> m_preferences;
    std::shared_ptr<ApiConfig> m_config;
    std::unique_ptr<EntityCache> m_cache;
    std::unique_ptr<CacheBootScope> m_bootScope;
    std::shared_ptr<ConnectivityService> m_connectivity;
    std::shared_ptr<KeyStore> m_keyStore;
    // The window's session storage, made before its providers so the boot can begin its read.
    std::shared_ptr<SecureStorage> m_sessionStorage;
    QString m_deviceId;
};

} // namespace quellory
