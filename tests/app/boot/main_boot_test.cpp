/*
 * Runs the whole main-window boot against fake steps and checks its order, its log lines and how
 * it treats failures. BootFixture supplies the steps and records what they do, while its
 * VirtualScheduler decides when each one ends, so delays cost no real time. A test adjusts the
 * fixture, starts the boot through watch, moves the virtual clock and then reads the Outcome, the
 * events and the log. The last test goes through the fallback entry point instead and looks for
 * the error page in the QML engine.
 */
#include "app/boot/fallback_app.h"
#include "app/boot/main_boot.h"

#include "boot_fakes.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::FlakyPreferences;
using testing::runToEnd;

// The order matters: the first test expects the steps to start in exactly this sequence, and the
// failure test takes its slow step from the first or last entry.
const QStringList sixNames{QStringLiteral("prefs"), QStringLiteral("connectivity"),  QStringLiteral("cache"),
                           QStringLiteral("tz"),    QStringLiteral("notifications"), QStringLiteral("audio")};

// Fake steps on virtual time: each initialisation records its start and end and takes its own delay.
struct BootFixture {
    VirtualScheduler scheduler;
    std::shared_ptr<FlakyPreferences> preferences = std::make_shared<FlakyPreferences>();
    QStringList events;
    // Keyed by step name; a step without an entry takes 10 ms.
    std::map<QString, std::chrono::milliseconds> delays;
    QString failing; // the initialisation that fails, if any
    bool scoped = true;
    std::optional<RootValues> root;
    std::optional<DesktopStart> desktop;

    // Static, with the fixture passed as a pointer and the name by value, because the coroutine
    // goes on after the call that started it has returned. The name lives in the coroutine's
    // frame; the fixture must outlive the task.
    static QCoro::Task<> initialise(BootFixture *self, QString name)
    {
        self->events.append(QStringLiteral("start ") + name);
        std::chrono::milliseconds delay = 10ms;
        if (const auto it = self->delays.find(name); it != self->delays.end())
            delay = it->second;
        co_await self->scheduler.sleep(delay);
        // Recorded before the failure is thrown, so a failing step still leaves both its start and
        // its end in the events.
        self->events.append(QStringLiteral("end ") + name);
        if (name == self->failing)
            throw std::runtime_error(qPrintable(name + QString::fromLatin1(" broke")));
    }
    static QCoro::Task<std::shared_ptr<LocalPreferences>> loadPreferences(BootFixture *self)
    {
        // Goes through initialise so that "prefs" can be delayed or made to fail like the other
        // steps. If it throws, no store is returned.
        co_await initialise(self, QString::fromLatin1("prefs"));
        std::shared_ptr<LocalPreferences> preferences = self->preferences;
        co_return preferences;
    }
    // The result stands for whether a cache scope was restored, which decides whether the warm-up
    // runs.
    static QCoro::Task<bool> restore(BootFixture *self) { co_return self->scoped; }
    static QCoro::Task<> desktopServices(BootFixture *self, DesktopStart start)
    {
        self->desktop = start;
        co_return;
    }

    // The lambdas hold a pointer to this fixture, so it must stay in place while the steps are in
    // use. Tests replace single members of the returned struct before handing it to the boot.
    MainBootSteps steps()
    {
        MainBootSteps s;
        s.loadPreferences = [this] { return loadPreferences(this); };
        s.initConnectivity = [this] { return initialise(this, QStringLiteral("connectivity")); };
        s.cacheReady = [this] { return initialise(this, QStringLiteral("cache")); };
        s.initTimezone = [this] { return initialise(this, QStringLiteral("tz")); };
        s.initNotifications = [this] { return initialise(this, QStringLiteral("notifications")); };
        s.initAudio = [this] { return initialise(this, QStringLiteral("audio")); };
        s.restoreCacheScope = [this](std::shared_ptr<LocalPreferences>) { return restore(this); };
        s.warmUp = [this] { return initialise(this, QStringLiteral("warm-up")); };
        s.startDesktopServices = [this](DesktopStart start) { return desktopServices(this, start); };
        s.runRootView = [this](RootValues values) { root = std::move(values); };
        return s;
    }
};

// An empty failure means success only once done is true; before that the task is still running.
struct Outcome {
    bool done = false;
    std::exception_ptr failure;
};

// Turns the end of a task into plain fields, so that a test can look at a boot that is still
// pending between two moves of the clock. An exception is kept here instead of leaving the task,
// and done is set on both paths. The Outcome must outlive the task.
QCoro::Task<> watch(QCoro::Task<> task, Outcome *outcome)
{
    try {
        co_await task;
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->done = true;
}

// Keeps only lines that begin with the boot tag, so lines from other parts cannot upset an exact
// comparison.
QStringList bootLines(const LogCapture &log)
{
    return log.lines().filter(QRegularExpression(QStringLiteral("^\\[BOOT\\] ")));
}

TEST(MainBootTest, LogsEachStageWithTheSixInitialisationsPendingTogether)
{
    BootFixture fixture;
    // Makes the cache the last of the six to end: the others are through at 10 ms, and from then
    // on it alone holds the boot back.
    fixture.delays[QStringLiteral("cache")] = 300ms;
    LogCapture log;
    Outcome outcome;
    // A QCoro task runs at once up to its first suspension, so the six starts are already recorded
    // when this line returns, with the clock not yet moved.
    auto boot = watch(bootMainWindow(fixture.steps(), {}), &outcome);

    // All six started before any of them ended.
    QStringList started;
    for (const QString &name : sixNames)
        started.append(QStringLiteral("start ") + name);
    EXPECT_EQ(fixture.events, started);

    // One millisecond before the cache step ends, five of the six are finished and the boot must
    // still be waiting.
    fixture.scheduler.advance(299ms);
    EXPECT_FALSE(outcome.done);
    EXPECT_FALSE(log.contains(QStringLiteral("[BOOT] parallel init done")));
    fixture.scheduler.runUntilIdle();
    ASSERT_TRUE(outcome.done);
    ASSERT_FALSE(outcome.failure) << exceptionMessage(outcome.failure).toStdString();

    // The full list is compared, so an added, missing or reordered boot line fails the test. The
    // logged names follow their own order, which differs from the order in which the steps start.
    EXPECT_EQ(bootLines(log), (QStringList{
                                  QString::fromUtf8("[BOOT] ApiConfig.initialize\u2026"),
                                  QStringLiteral("[BOOT] ApiConfig done"),
                                  QString::fromUtf8("[BOOT] parallel init (connectivity, cache, prefs, tz, "
                                                    "notifications, audio)\u2026"),
                                  QStringLiteral("[BOOT] parallel init done"),
                                  QStringLiteral("[BOOT] cache scope restored (scoped=true)"),
                                  QString::fromUtf8("[BOOT] desktopServices\u2026"),
                                  QStringLiteral("[BOOT] desktopServices done"),
                              }));
    ASSERT_TRUE(fixture.root);
    // Compares the pointers: the root view must get the very store that the loading step returned,
    // not a copy of its contents.
    EXPECT_EQ(fixture.root->preferences, fixture.preferences);
    EXPECT_TRUE(fixture.events.contains(QStringLiteral("end warm-up")));
    EXPECT_EQ(fixture.preferences->values().at(QStringLiteral("install_marker_v1")), QVariant(true));
}

TEST(MainBootTest, AFailedInitialisationFailsTheBootOnlyAfterAllSixCompleted)
{
    // Each of the six takes its turn as the failing step, with a fresh fixture and clock.
    for (const QString &failing : sixNames) {
        SCOPED_TRACE(failing.toStdString());
        BootFixture fixture;
        fixture.failing = failing;
        fixture.delays[failing] = 5ms;
        // The slow step must differ from the failing one. It is "audio" for the first five rounds
        // and "prefs" when "audio" itself fails.
        const QString slow = failing == sixNames.last() ? sixNames.first() : sixNames.last();
        fixture.delays[slow] = 1000ms;
        LogCapture log;
        Outcome outcome;
        auto boot = watch(bootMainWindow(fixture.steps(), {}), &outcome);

        // The failing step threw at 5 ms, yet at 999 ms the boot must still be pending, because
        // the slow step ends at 1000 ms.
        fixture.scheduler.advance(999ms);
        EXPECT_FALSE(outcome.done) << "failed before the slow initialisation completed";
        fixture.scheduler.runUntilIdle();
        ASSERT_TRUE(outcome.done);
        // The step's own message comes out unchanged, for example "tz broke", and the root view is
        // never started.
        EXPECT_EQ(exceptionMessage(outcome.failure), failing + QStringLiteral(" broke"));
        EXPECT_FALSE(log.contains(QStringLiteral("[BOOT] parallel init done")));
        EXPECT_FALSE(fixture.root);
    }
}

TEST(MainBootTest, UnscopedCacheSkipsTheWarmUp)
{
    BootFixture fixture;
    fixture.scoped = false;
    LogCapture log;
    Outcome outcome;
    auto boot = watch(bootMainWindow(fixture.steps(), {}), &outcome);
    fixture.scheduler.runUntilIdle();
    ASSERT_TRUE(outcome.done);
    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] cache scope restored (scoped=false)")));
    // Looks for the start and not the end, so a warm-up that was begun and left unfinished would
    // be noticed too.
    EXPECT_FALSE(fixture.events.contains(QStringLiteral("start warm-up")));
}

// The stored session is read from the start, beside the six initialisations, and the store's
// warm-up runs while the window loads its page: the root view comes as soon as the boot's own steps
// are done, without waiting for the warm-up's end.
TEST(MainBootTest, TheSessionReadBeginsFirstAndTheRootViewDoesNotWaitForTheWarmUp)
{
    BootFixture fixture;
    // The warm-up starts when the six end at 10 ms and so runs until 410 ms, well after the root
    // view is due.
    fixture.delays[QStringLiteral("warm-up")] = 400ms;
    MainBootSteps steps = fixture.steps();
    steps.beginSessionRead = [&fixture] { fixture.events.append(QStringLiteral("session read")); };
    // Replaces the fixture's own root step, so it has to store the values itself as well as record
    // the event.
    steps.runRootView = [&fixture](RootValues values) {
        fixture.root = std::move(values);
        fixture.events.append(QStringLiteral("root view"));
    };
    Outcome outcome;
    auto boot = watch(bootMainWindow(std::move(steps), {}), &outcome);
    // On an empty list value(0) gives an empty string, so a boot that recorded nothing fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(fixture.events.value(0), QStringLiteral("session read"));

    fixture.scheduler.advance(10ms); // the six take 10 ms each
    ASSERT_TRUE(outcome.done);
    ASSERT_FALSE(outcome.failure) << exceptionMessage(outcome.failure).toStdString();
    EXPECT_TRUE(fixture.root);
    // Both happen at the same virtual time, so their positions in the event list are what shows
    // the order.
    EXPECT_LT(fixture.events.indexOf(QStringLiteral("start warm-up")),
              fixture.events.indexOf(QStringLiteral("root view")));
    EXPECT_FALSE(fixture.events.contains(QStringLiteral("end warm-up")));

    fixture.scheduler.runUntilIdle();
    EXPECT_TRUE(fixture.events.contains(QStringLiteral("end warm-up"))) << "the warm-up goes on to its end";
}

TEST(MainBootTest, AutostartHidesTheWindowOnlyWithTheTrayOn)
{
    struct Case {
        const char *name;
        QStringList arguments;
        // Without a value the key is not stored at all, and the tray then counts as on.
        std::optional<bool> tray;
        bool trayEnabled;
        bool startHidden;
    };
    // The window starts hidden only when --autostart is given and the tray is on. The third row
    // lacks the tray and the fourth lacks the argument, and both show the window.
    const Case cases[] = {
        {"autostart, tray absent", {QStringLiteral("--autostart")}, std::nullopt, true, true},
        {"autostart, tray on", {QStringLiteral("--autostart")}, true, true, true},
        {"autostart, tray off", {QStringLiteral("--autostart")}, false, false, false},
        {"started by the user", {QStringLiteral("--server")}, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BootFixture fixture;
        if (c.tray)
            runToEnd(fixture.preferences->set(QStringLiteral("system_tray_enabled"), *c.tray));
        // Two presets are offered for each hotkey. Index 1 picks "s1", while index 2 is past the
        // end and falls back to "c0".
        runToEnd(fixture.preferences->set(QStringLiteral("scratch_pad_hotkey_preset"), 1));
        runToEnd(fixture.preferences->set(QStringLiteral("create_task_hotkey_preset"), 2));
        MainBootSteps steps = fixture.steps();
        steps.scratchPadPresets = {QStringLiteral("s0"), QStringLiteral("s1")};
        steps.createTaskPresets = {QStringLiteral("c0"), QStringLiteral("c1")};
        Outcome outcome;
        auto boot = watch(bootMainWindow(steps, c.arguments), &outcome);
        fixture.scheduler.runUntilIdle();
        // Checked before the fields are read, since the value is set only if the boot got as far
        // as the desktop services.
        ASSERT_TRUE(fixture.desktop);
        EXPECT_EQ(fixture.desktop->trayEnabled, c.trayEnabled);
        EXPECT_EQ(fixture.desktop->startHidden, c.startHidden);
        EXPECT_EQ(fixture.desktop->scratchPadHotkey, QStringLiteral("s1"));
        EXPECT_EQ(fixture.desktop->createTaskHotkey, QStringLiteral("c0"));
    }
}

TEST(MainBootTest, InstallerMarkerFailureIsLoggedAndTheBootGoesOn)
{
    struct Case {
        const char *name;
        bool failRemoval;
        QString line;
        bool launchAtStartup;
    };
    // If the marker cannot be removed, launch at login is neither enabled nor stored, yet the boot
    // still reaches the root view.
    const Case cases[] = {
        {"applied", false, QStringLiteral("[BOOT] applied installer launch-at-startup"), true},
        {"removal fails", true, QStringLiteral("[BOOT] installer autostart marker failed: read-only"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BootFixture fixture;
        MainBootSteps steps = fixture.steps();
        bool enabled = false;
        steps.installerMarkerExists = [] { return true; };
        steps.removeInstallerMarker = [&c] {
            if (c.failRemoval)
                throw std::runtime_error("read-only");
        };
        // The flag is set at the call, and the returned task has nothing left to do. The inner
        // coroutine lambda captures nothing, so its frame does not depend on the temporary lambda
        // object that started it.
        steps.enableLaunchAtLogin = [&enabled]() -> QCoro::Task<> {
            enabled = true;
            return QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
        };
        LogCapture log;
        Outcome outcome;
        auto boot = watch(bootMainWindow(steps, {}), &outcome);
        fixture.scheduler.runUntilIdle();
        ASSERT_TRUE(outcome.done);
        EXPECT_FALSE(outcome.failure);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(enabled, c.launchAtStartup);
        // The count is turned into a yes or no, so one check covers both rows: the key is present
        // when the marker was applied and absent when it failed.
        EXPECT_EQ(fixture.preferences->values().count(QStringLiteral("launch_at_startup_enabled")) == 1,
                  c.launchAtStartup);
        EXPECT_TRUE(fixture.root);
    }
}

TEST(MainBootTest, FatalFailureLogsAndShowsTheFallbackPage)
{
    BootFixture fixture;
    fixture.failing = QStringLiteral("connectivity");
    MainBootSteps steps = fixture.steps();
    QQmlEngine engine;
    LogCapture log;
    // Stays empty until the task ends, which tells a boot that never finished from one that
    // finished with false.
    std::optional<bool> booted;
    auto task = bootMainWindowOrFallback(steps, {}, &engine).then([&booted](bool ok) { booted = ok; });
    fixture.scheduler.runUntilIdle();
    ASSERT_TRUE(booted);
    EXPECT_FALSE(*booted);
    EXPECT_TRUE(log.contains(QStringLiteral("[BOOT] FATAL: connectivity broke")));
    EXPECT_FALSE(fixture.root);

    // The window is found by object name among the engine's children, so it must be parented to
    // the engine and keep this name.
    auto *window = engine.findChild<QQuickWindow *>(QStringLiteral("fallbackApp"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->title().isEmpty());
    auto *text = window->findChild<QObject *>(QStringLiteral("fallbackText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(
        text->property("text").toString(),
        QStringLiteral("Quellory could not start. Please restart the app, or contact support if this keeps "
                       "happening."));
}

} // namespace
} // namespace quellory
