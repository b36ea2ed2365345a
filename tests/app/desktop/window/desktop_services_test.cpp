/*
 * Starts the desktop services against a fake window, a virtual scheduler and preferences in
 * memory, and checks the order of the steps and what the close button does. Window calls and the
 * start of quick capture go into one list, so their order can be compared directly. The start is
 * awaited first; the scheduler then runs the ready steps, which place and show the window. Other
 * tests make single steps fail and expect the remaining ones to run.
 */
#include "app/desktop/window/desktop_services.h"
#include "fake_main_window.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace quellory;
using quellory::testing::FakeMainWindow;

namespace {

struct ServicesFixture {
    VirtualScheduler scheduler;
    std::shared_ptr<InMemoryLocalPreferences> preferences = std::make_shared<InMemoryLocalPreferences>();
    FakeMainWindow window;
    FixedDisplayInfo displays;
    bool quickCaptureFails = false;
    bool trayIconShown = true; // what quick capture's start made of the tray
    int quits = 0;
    // Declared last and so destroyed first, while the window, the displays and the scheduler that
    // it was given as plain pointers still exist.
    std::unique_ptr<DesktopServices> services;

    ServicesFixture()
    {
        // One screen of 1920 by 1080 from the origin, so the saved position 10,20 lies on it and
        // can be restored.
        displays.reports = {{QPointF(0, 0), QSizeF(1920, 1080), QSizeF(1920, 1080)}};
        QCoro::waitFor(preferences->set(QString::fromLatin1(windowXKey), 10.0));
        QCoro::waitFor(preferences->set(QString::fromLatin1(windowYKey), 20.0));
        DesktopServicesDeps deps;
        deps.window = &window;
        deps.displays = &displays;
        deps.scheduler = &scheduler;
        deps.preferences = preferences;
        // Read through the fixture when asked, so a test can change trayIconShown after
        // construction and before start().
        deps.hasTrayHost = [this] { return trayIconShown; };
        deps.quitApp = [this] { ++quits; };
        deps.startQuickCapture = [this](const HotkeyPreset &createTask, bool tray, const HotkeyPreset &scratchPad) {
            // Recorded among the window's calls to fix its place between them, and ahead of the
            // throw, so a failed start of quick capture still shows up.
            window.calls.append(QStringLiteral("quickCapture %1 %2 %3")
                                    .arg(hotkeyDisplayText(createTask), tray ? QStringLiteral("tray") : QString(),
                                         hotkeyDisplayText(scratchPad)));
            if (quickCaptureFails)
                throw std::runtime_error("no hotkeys");
        };
        services = std::make_unique<DesktopServices>(std::move(deps));
    }

    void start(bool startHidden, bool tray)
    {
        QCoro::waitFor(services->start(createTaskHotkeyPresets().at(1), scratchPadHotkeyPresets().at(2), startHidden,
                                       tray));
        // start() doesn't wait for the ready steps. Without this run, setPosition, setPreventClose
        // and the final show or hide might be missing from the calls.
        scheduler.runUntilIdle();
    }
};

// Must name the same presets as start() in the fixture, index 1 for creating a task and index 2
// for the scratch pad, or the expected line won't match.
QString quickCaptureLine(bool tray)
{
    return QStringLiteral("quickCapture %1 %2 %3")
        .arg(hotkeyDisplayText(createTaskHotkeyPresets().at(1)), tray ? QStringLiteral("tray") : QString(),
             hotkeyDisplayText(scratchPadHotkeyPresets().at(2)));
}

TEST(DesktopServices, StartsInOrderAndRunsTheReadyStepsAfterwards)
{
    for (const bool hidden : {false, true}) {
        ServicesFixture f;
        f.start(hidden, true);
        const QStringList expected{"ensureInitialized", "applyOptions", "setListener", quickCaptureLine(true),
                                   // the ready steps, started by the options and not awaited
                                   "setWindowButtons", "setPosition 10,20", "setPreventClose",
                                   hidden ? "hide" : "showAndFocus"};
        EXPECT_EQ(f.window.calls, expected) << hidden;
        EXPECT_TRUE(f.window.preventClose);
        EXPECT_TRUE(f.services->listener().attached());
    }
}

// Started at login with the tray on, but no icon came up (no status area, or its image failed):
// the window shows, since it could not be reached otherwise; and closing it quits.
TEST(DesktopServices, AStartAtLoginWithoutATrayIconShowsTheWindow)
{
    ServicesFixture f;
    f.trayIconShown = false;
    f.start(true, true);
    EXPECT_TRUE(f.window.visible);
    EXPECT_EQ(f.window.calls.last(), QStringLiteral("showAndFocus"));
    f.window.fire(MainWindowEvent::closeRequested);
    EXPECT_EQ(f.quits, 1);
}

TEST(DesktopServices, NoFailureStopsTheStart)
{
    ServicesFixture f;
    // Three window steps and quick capture fail in the same start. Each gets its own log line, and
    // the quick capture line among the calls shows that the steps before it didn't end the start.
    f.window.failing = {QStringLiteral("ensureInitialized"), QStringLiteral("applyOptions"),
                        QStringLiteral("setListener")};
    f.quickCaptureFails = true;
    LogCapture log;

    f.start(false, false);

    EXPECT_TRUE(f.window.calls.contains(quickCaptureLine(false)));
    EXPECT_TRUE(log.contains(QStringLiteral("[DesktopProviders] window manager start failed: ensureInitialized refused")));
    EXPECT_TRUE(log.contains(QStringLiteral("[DesktopProviders] main window options failed: applyOptions refused")));
    EXPECT_TRUE(log.contains(QStringLiteral("[DesktopProviders] main window listener failed: setListener refused")));
    EXPECT_TRUE(log.contains(QStringLiteral("[DesktopProviders] quick capture start failed: no hotkeys")));
}

TEST(DesktopServices, ReadyStepFailuresStillShowTheWindow)
{
    ServicesFixture f;
    // Both failing steps come before setPreventClose and the show, so a throw that got through
    // would leave the window hidden.
    f.window.failing = {QStringLiteral("setWindowButtons"), QStringLiteral("setPosition")};
    f.start(false, true);
    EXPECT_TRUE(f.window.visible);
    EXPECT_TRUE(f.window.preventClose);
}

TEST(DesktopServices, TrayFollowsTheSwitchForTheCloseButton)
{
    ServicesFixture f;
    f.start(false, true);
    // The same event is fired twice with the tray setting changed in between: first the window
    // hides and quits stays 0, then the app quits and the count is 1.
    f.window.fire(MainWindowEvent::closeRequested);
    EXPECT_FALSE(f.window.visible);
    EXPECT_EQ(f.quits, 0);

    f.services->listener().setTrayEnabled(false);
    f.window.fire(MainWindowEvent::closeRequested);
    EXPECT_EQ(f.quits, 1);
}

TEST(DesktopServices, BootPresetTextsMapBackToPresets)
{
    for (const HotkeyTarget target : {HotkeyTarget::createTask, HotkeyTarget::scratchPad}) {
        const auto &presets = hotkeyPresetsFor(target);
        const std::vector<QString> texts = hotkeyPresetTexts(target);
        ASSERT_EQ(texts.size(), presets.size());
        for (std::size_t i = 0; i < presets.size(); ++i)
            EXPECT_EQ(hotkeyPresetFromText(target, texts[i]), presets[i]);
        // For either target this text gives the first preset of that target's list, so the order
        // of the presets matters.
        EXPECT_EQ(hotkeyPresetFromText(target, QStringLiteral("Ctrl+Alt+N")), presets.front());
    }
}

TEST(DesktopServices, ToggleMaximizeFlipsTheState)
{
    FakeMainWindow window;
    // The direction comes from the window's own state: the first call maximizes, the second
    // restores.
    toggleMaximize(window);
    EXPECT_TRUE(window.maximized);
    toggleMaximize(window);
    EXPECT_FALSE(window.maximized);
}

} // namespace
