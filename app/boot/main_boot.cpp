/*
 * Runs the window's start-up as one coroutine over the steps it is given. Stages are awaited one
 * after another, except the six initialisations, which overlap, and three detached tasks: both
 * warm-ups and the preference sweep. The preferences loaded by the first initialisation are passed
 * to nearly every later step, and the results gather in a RootValues that is moved into
 * runRootView near the end. An empty step is skipped, while a throwing one ends the boot, except
 * in the installer marker stage, which logs its failure.
 */
#include "app/boot/main_boot.h"

#include "app/boot/boot_preferences.h"
#include "platform/async/detach.h"
#include "platform/async/when_all.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

// Gives `run` a task that is already finished, so an empty step can be awaited like a real one.
QCoro::Task<> completed()
{
    co_return;
}

QCoro::Task<> run(const MainBootSteps::Step &step)
{
    return step ? step() : completed();
}

void call(const std::function<void()> &step)
{
    if (step)
        step();
}

// `out` points into the awaiting boot's frame. That holds because whenAll lets no failure out
// before all six tasks are done, so the frame cannot unwind under a load still running.
QCoro::Task<> loadInto(std::function<QCoro::Task<std::shared_ptr<LocalPreferences>>()> load,
                       std::shared_ptr<LocalPreferences> *out)
{
    if (!load) {
        *out = std::make_shared<InMemoryLocalPreferences>();
        co_return;
    }
    *out = co_await load();
}

// The installer asks for launch at login by leaving a marker beside the executable; this step
// never fails the boot.
QCoro::Task<> applyInstallerMarker(const MainBootSteps &steps, std::shared_ptr<LocalPreferences> preferences)
{
    try {
        if (!steps.installerMarkerExists || !steps.installerMarkerExists())
            co_return;
        // The marker goes before launch at login is enabled. If removing it throws, the enabling
        // is skipped and the catch below logs it; once it is gone, a later start does not apply
        // the request again.
        call(steps.removeInstallerMarker);
        co_await run(steps.enableLaunchAtLogin);
        // Written only after the enabling succeeded, so the saved flag does not run ahead of the
        // system's state.
        co_await preferences->set(QString::fromLatin1("launch_at_startup_enabled"), QVariant(true));
        logLine(QString::fromLatin1("[BOOT] applied installer launch-at-startup"));
    } catch (...) {
        logLine(QString::fromLatin1("[BOOT] installer autostart marker failed: ") +
                exceptionMessage(std::current_exception()));
    }
}

QCoro::Task<DesktopStart> desktopStartFor(const MainBootSteps &steps,
                                          std::shared_ptr<LocalPreferences> preferences,
                                          QStringList arguments)
{
    DesktopStart start;
    start.trayEnabled = co_await readFlag(preferences, QString::fromLatin1("system_tray_enabled"), true);
    const std::optional<qint64> scratchPadIndex =
        co_await readPresetIndex(preferences, QString::fromLatin1("scratch_pad_hotkey_preset"));
    const std::optional<qint64> createTaskIndex =
        co_await readPresetIndex(preferences, QString::fromLatin1("create_task_hotkey_preset"));
    start.scratchPadHotkey = pickHotkeyPreset(scratchPadIndex, steps.scratchPadPresets);
    start.createTaskHotkey = pickHotkeyPreset(createTaskIndex, steps.createTaskPresets);
    // Started at login with the tray off, the window shows: there would be no way to reach it.
    start.startHidden = arguments.contains(QString::fromLatin1(autostartFlag)) && start.trayEnabled;
    co_return start;
}

} // namespace

// `steps` is taken by value and lives in this coroutine's frame; the helpers borrow it by
// reference and are awaited before the frame ends.
QCoro::Task<> bootMainWindow(MainBootSteps steps, QStringList arguments)
{
    call(steps.registerExitListener);
    call(steps.serveExitBridge);

    logLine(QString::fromUtf8("[BOOT] ApiConfig.initialize\u2026"));
    co_await run(steps.initializeApiConfig);
    logLine(QString::fromLatin1("[BOOT] ApiConfig done"));
    call(steps.beginSessionRead);

    logLine(QString::fromUtf8(
        "[BOOT] parallel init (connectivity, cache, prefs, tz, notifications, audio)\u2026"));
    std::shared_ptr<LocalPreferences> preferences;
    // A QCoro task starts when its coroutine is called, so each push_back already runs its step up
    // to the first suspension. The order of these lines is therefore the start order, and whenAll
    // only waits.
    std::vector<QCoro::Task<>> initialisations;
    initialisations.push_back(loadInto(steps.loadPreferences, &preferences));
    initialisations.push_back(run(steps.initConnectivity));
    initialisations.push_back(run(steps.cacheReady));
    initialisations.push_back(run(steps.initTimezone));
    initialisations.push_back(run(steps.initNotifications));
    initialisations.push_back(run(steps.initAudio));
    co_await whenAll(std::move(initialisations));

    co_await InstallHistory::markInstalled(preferences);
    logLine(QString::fromLatin1("[BOOT] parallel init done"));

    RootValues root;
    root.preferences = preferences;
    if (steps.createRevocations)
        root.revocations = steps.createRevocations();
    // Called before the restore, so the following is already in place when the cache scope is
    // restored.
    if (steps.followCacheScope)
        steps.followCacheScope(preferences);
    // Stays false without a restore step, and then no warm-up starts.
    bool scoped = false;
    if (steps.restoreCacheScope)
        scoped = co_await steps.restoreCacheScope(preferences);
    // The warm-up reads on the store's worker while the window loads its page. The screens wait
    // for the kinds it is reading, so the boot does not.
    if (scoped && steps.warmUp)
        detach(steps.warmUp(), QString::fromLatin1("cache warm-up"));
    logLine(QString::fromLatin1("[BOOT] cache scope restored (scoped=%1)")
                .arg(QString::fromLatin1(scoped ? "true" : "false")));

    if (steps.buildOfflineQueue)
        root.offlineQueue = co_await steps.buildOfflineQueue(preferences);
    detach(sweepRetiredPreferences(preferences), QString::fromLatin1("retired preference sweep"));

    logLine(QString::fromUtf8("[BOOT] desktopServices\u2026"));
    call(steps.setUpLaunchAtStartup);
    co_await applyInstallerMarker(steps, preferences);
    const DesktopStart start = co_await desktopStartFor(steps, preferences, arguments);
    if (steps.startDesktopServices)
        co_await steps.startDesktopServices(start);
    logLine(QString::fromLatin1("[BOOT] desktopServices done"));

    // Comes just before the root view, so UI errors reported earlier still reach the previous
    // handler unfiltered.
    call(steps.installUiErrorFilter);

    if (steps.loadDeviceId)
        root.deviceId = co_await steps.loadDeviceId(preferences);
    if (steps.runRootView)
        steps.runRootView(std::move(root));
    // Starts only once runRootView has returned, and nothing here waits for it.
    if (steps.deferredWarmUp)
        detach(steps.deferredWarmUp(), QString::fromLatin1("deferred warm-up"));
}

void logFatalBoot(const std::exception_ptr &error)
{
    logLine(QStringLiteral("[BOOT] FATAL: ") + exceptionMessage(error) + u'\n');
}

} // namespace quellory
