/*
 * Builds the services that live as long as the main window and wraps them in the steps that
 * bootMainWindow runs. The constructor creates the services in dependency order; steps() then
 * hands out callbacks that share or borrow them, and the last callback turns the boot's results
 * into the root container's overrides. The preferences file is opened once through a shared
 * future, which the server URL lookup, the boot's own step and a standalone sync run all wait on.
 * Several callbacks hold plain pointers into MainWindowBoot, so it must outlive the steps, their
 * running tasks and the container.
 */
#include "app/boot/main_window_boot.h"

#include "app/boot/boot_preferences.h"
#include "app/boot/entity_store_scope.h"
#include "app/boot/file_preferences.h"
#include "app/boot/key_state_error_filter.h"
#include "app/desktop/launch/launch_at_startup.h"
#include "app/desktop/launch/launch_at_startup_plugin.h"
#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/session_scope.h"
#include "core/session/auth/sign_in_history.h"
#include "core/session/key_store.h"
#include "core/session/session_providers.h"
#include "core/session/wiring/session_overrides.h"
#include "core/store/cache_boot_scope.h"
#include "core/store/entity_cache.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/connectivity/device_id.h"
#include "core/sync/connectivity/network_information_source.h"
#include "core/sync/wiring/sync_overrides.h"
#include "core/time/timezone_service.h"
#include "features/tasks/integration/tasks_domain_overrides.h"
#include "platform/async/shared_future.h"

#include <QCoreApplication>
#include <QFile>

#include <stdexcept>

namespace quellory {

namespace {

// A damaged file never keeps the window from starting.
QCoro::Task<std::shared_ptr<LocalPreferences>> openPreferences(QString path)
{
    std::shared_ptr<LocalPreferences> preferences =
        co_await FilePreferences::openOrStartFresh(path, QStringLiteral("Boot"));
    co_return preferences;
}

// Adapts the shared future to the plain task that the steps expect. The future is taken by value,
// so the coroutine's frame keeps it while waiting.
QCoro::Task<std::shared_ptr<LocalPreferences>> awaitPreferences(SharedFuture<std::shared_ptr<LocalPreferences>> opening)
{
    std::shared_ptr<LocalPreferences> preferences = co_await opening;
    co_return preferences;
}

// A failure to open or read is the preferences step's to report; the configuration goes on.
QCoro::Task<std::optional<QString>> savedServerUrl(SharedFuture<std::shared_ptr<LocalPreferences>> opening)
{
    // Stays empty when the key is absent or anything below throws, so the caller sees one "no
    // saved URL" result for both.
    std::optional<QString> url;
    try {
        const std::shared_ptr<LocalPreferences> preferences = co_await opening;
        if (const auto value = co_await preferences->get(QStringLiteral("server_url")))
            url = value->toString();
    } catch (...) {
    }
    co_return url;
}

// Being a coroutine, this keeps `preferences` and the temporary made over them alive until the
// restore has finished. `scope` is borrowed and must live that long too.
QCoro::Task<bool> restoreScope(CacheBootScope *scope, std::shared_ptr<LocalPreferences> preferences)
{
    const bool scoped = co_await scope->restoreScope(scopePreferencesOver(preferences));
    co_return scoped;
}

// Besides returning the identifier to the boot, stores it in `*out`, from where adoptContainer
// reads it later. `out` must stay valid until the task ends, and it is left untouched if the load
// throws.
QCoro::Task<QString> loadDeviceId(QString *out, std::shared_ptr<LocalPreferences> preferences)
{
    const QString id = co_await loadOrCreateDeviceId(preferences);
    *out = id;
    co_return id;
}

EntityCacheOptions cacheOptions(const MainWindowBoot::Window &window,
                                const std::shared_ptr<ApiConfig> &config)
{
    EntityCacheOptions options;
    options.rootDirectory = window.storeRoot;
    // Computed from the current base URL at each call, not fixed here, because the options are
    // made before the configuration has been initialised.
    options.serverScopeKey = [config] { return ApiConfig::serverScopeKey(config->baseUrl()); };
    options.workers = window.cacheWorkers;
    return options;
}

} // namespace

// The preferences file, opened once by whichever asks first: the service configuration reads the
// saved server URL before the boot's own step loads the preferences.
class MainWindowBoot::PreferencesOpening {
public:
    explicit PreferencesOpening(QString path) : m_path(std::move(path)) {}

    // The first call starts the opening and later calls get the same future, including one that
    // has already completed or failed. The check takes no lock, so callers are expected to share
    // one thread.
    SharedFuture<std::shared_ptr<LocalPreferences>> get()
    {
        if (!m_opening.isValid())
            m_opening = SharedFuture<std::shared_ptr<LocalPreferences>>(openPreferences(m_path));
        return m_opening;
    }

private:
    QString m_path;
    SharedFuture<std::shared_ptr<LocalPreferences>> m_opening;
};

// The order of creation matters: the cache options copy m_config, and the boot scope is built on
// *m_cache, so each must exist before the line that uses it.
MainWindowBoot::MainWindowBoot(Window window) : m_window(std::move(window))
{
    // Checked first because the scheduler is dereferenced several times below.
    if (!m_window.scheduler)
        throw std::invalid_argument("the main window boot needs a scheduler");
    if (m_window.preferencesPath.isEmpty())
        m_window.preferencesPath = FilePreferences::defaultPath();
    m_preferences = std::make_shared<PreferencesOpening>(m_window.preferencesPath);
    ApiConfig::Dependencies configDependencies;
    // The callback shares ownership of the opening and touches the file only when it is called,
    // not while this constructor sets it up.
    configDependencies.readSavedServerUrl = [opening = m_preferences] { return savedServerUrl(opening->get()); };
    if (m_window.shellChannels)
        configDependencies.sharedState.emplace(*m_window.shellChannels);
    m_config = std::make_shared<ApiConfig>(std::move(configDependencies), m_window.serviceUrl.toString());
    m_cache = std::make_unique<EntityCache>(cacheOptions(m_window, m_config));
    // Receives the cache by reference. Members are destroyed in reverse order of declaration, so
    // m_bootScope goes before m_cache; keep that order in the class.
    m_bootScope = std::make_unique<CacheBootScope>(*m_cache, *m_window.scheduler);
    auto network = m_window.network ? m_window.network : std::make_shared<NetworkInformationSource>();
    m_connectivity = std::make_shared<ConnectivityService>(std::move(network), *m_window.scheduler);
    m_keyStore = m_window.keyStore ? m_window.keyStore : makeLazySystemKeyStore();
    // The base URL is passed as a callback, so the storage asks for the value in force at the time
    // instead of the one known before initialisation.
    m_sessionStorage = std::make_shared<SecureStorage>(
        m_keyStore, [config = m_config] { return config->baseUrl(); }, *m_window.scheduler);
}

// Defined here, where EntityCache and CacheBootScope are complete; the header only declares them,
// and unique_ptr cannot delete an incomplete type.
MainWindowBoot::~MainWindowBoot() = default;

void MainWindowBoot::addInstallerMarkerSteps(MainBootSteps &steps) const
{
    // Leaves the three steps empty, and applyInstallerMarker returns at once when
    // installerMarkerExists is empty.
    if (!m_window.shellChannels)
        return;
    const QString marker = installerMarkerPath(QCoreApplication::applicationDirPath());
    steps.installerMarkerExists = [marker] { return QFile::exists(marker); };
    steps.removeInstallerMarker = [marker] {
        QFile file(marker);
        // The throw stops applyInstallerMarker before it enables launch at login, and the system's
        // error text ends up in its log line.
        if (!file.remove())
            throw std::runtime_error(file.errorString().toStdString());
    };
    // The step owns the plugin, which works over the shell's channels; those are borrowed and must
    // outlive the step.
    steps.enableLaunchAtLogin = [plugin = std::make_shared<LaunchAtStartupPlugin>(*m_window.shellChannels)] {
        return plugin->enable();
    };
}

// Registration of the exit listener, the exit bridge, notifications, audio, the offline queue,
// launch-at-startup set-up and the desktop services are not filled in here. bootMainWindow skips
// them unless the caller adds them to the returned value.
MainBootSteps MainWindowBoot::steps(SessionScopeHost &host,
                                    std::function<void(std::vector<Override>)> installRoot)
{
    MainBootSteps steps;
    steps.initializeApiConfig = [config = m_config] { return config->initialize(); };
    // The boot calls this after initializeApiConfig, so the storage's base URL callback answers
    // with the initialised configuration.
    steps.beginSessionRead = [storage = m_sessionStorage] { storage->beginFirstRead(); };
    // Joins the opening that the saved URL lookup may have started already, so both work on one
    // preferences object.
    steps.loadPreferences = [opening = m_preferences] { return awaitPreferences(opening->get()); };
    steps.initConnectivity = [connectivity = m_connectivity] { return connectivity->init(); };
    steps.cacheReady = [cache = m_cache.get()] { return cache->ready(); };
    steps.initTimezone = [] { return TimezoneService::instance().init(); };
    steps.createRevocations = [this] {
        return startWindowRevocations(m_config, m_keyStore, *m_window.scheduler,
                                      m_connectivity->statusStream());
    };
    steps.followCacheScope = [scope = m_bootScope.get()](std::shared_ptr<LocalPreferences> preferences) {
        scope->followUser(scopePreferencesOver(std::move(preferences)));
    };
    steps.restoreCacheScope = [scope = m_bootScope.get()](std::shared_ptr<LocalPreferences> preferences) {
        return restoreScope(scope, std::move(preferences));
    };
    // A plain lambda that returns the scope's own task. The boot detaches it, so it may run on
    // after the steps are destroyed; a coroutine lambda would lose its captures then.
    steps.warmUp = [scope = m_bootScope.get()] { return scope->warmUp(); };
    steps.installUiErrorFilter = &installKeyStateErrorFilter;
    addInstallerMarkerSteps(steps);
    steps.deferredWarmUp = [scope = m_bootScope.get()] { return scope->deferredWarmUp(); };
    steps.loadDeviceId = [this](std::shared_ptr<LocalPreferences> preferences) {
        return loadDeviceId(&m_deviceId, std::move(preferences));
    };
    // `host` is held by reference and `this` by pointer, so both must still exist when the boot
    // reaches its last stage.
    steps.runRootView = [this, &host, installRoot = std::move(installRoot)](RootValues values) {
        installRoot(rootOverrides(values, host));
    };
    return steps;
}

// Collects the session, sync and tasks overrides first, then adds the very objects the boot has
// been using, so the container does not create second copies. The device identifier is not among
// them; adoptContainer sets it once the container exists.
std::vector<Override> MainWindowBoot::rootOverrides(const RootValues &values, SessionScopeHost &host) const
{
    SessionWiring session;
    session.channels = m_window.shellChannels;
    session.preferences = values.preferences;
    session.revocations = values.revocations;
    std::vector<Override> overrides = sessionOverrides(std::move(session));

    SyncWiring sync;
    sync.cache = m_cache.get();
    sync.preferences = values.preferences;
    sync.endpoint = m_window.endpoint;
    sync.secondaryWindows = m_window.secondaryWindows;
    sync.wakePorts = m_window.wakePorts;
    for (auto &override : syncOverrides(std::move(sync)))
        overrides.push_back(std::move(override));
    for (auto &override : tasksDomainOverrides())
        overrides.push_back(std::move(override));

    overrides.push_back(apiConfigProvider.overrideWithValue(m_config));
    overrides.push_back(secureStorageProvider.overrideWithValue(m_keyStore));
    // The same storage whose first read began during the boot, so providers use that read's
    // object.
    overrides.push_back(secureStorageServiceProvider.overrideWithValue(m_sessionStorage));
    overrides.push_back(connectivityServiceProvider.overrideWithValue(m_connectivity));
    // The adapter is given references to the cache and the boot scope, so the container holding it
    // must be gone before this object is.
    overrides.push_back(entityCacheScopeProvider.overrideWithValue(
        std::shared_ptr<EntityCacheScope>(std::make_shared<EntityStoreScope>(*m_cache, *m_bootScope))));
    overrides.push_back(overrideSessionScope(host));
    overrides.push_back(freshInstallVerdictProvider.overrideWithValue(
        std::make_shared<FreshInstallVerdict>(values.bootSession, values.preferences)));
    return overrides;
}

// `cache` and `scheduler` are plain pointers, so the setup is usable only while this object and
// the window's scheduler live; the other services are shared.
StandaloneSyncSetup MainWindowBoot::standaloneSyncSetup() const
{
    StandaloneSyncSetup setup;
    setup.scheduler = m_window.scheduler;
    setup.cache = m_cache.get();
    setup.config = m_config;
    setup.connectivity = m_connectivity;
    setup.keyStore = m_keyStore;
    setup.openPreferences = [opening = m_preferences] { return awaitPreferences(opening->get()); };
    return setup;
}

// The identifier is empty until the loadDeviceId step has finished, and then the provider keeps
// its own value. That step runs before runRootView, so a container built there can be given it.
void MainWindowBoot::adoptContainer(ProviderContainer &container) const
{
    if (!m_deviceId.isEmpty())
        container.notifier(deviceIdProvider).set(m_deviceId);
}

} // namespace quellory
