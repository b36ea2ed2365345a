/*
 * Drives the hotkey service against the fake grabber, then checks the platform grabber and the
 * main window control on their own. The service ignores registrations until it is initialised,
 * gives each hotkey a new identifier, and turns grabber errors into log lines and a status with
 * one flag per action. Tests read the result from three sides: the calls that reached the grabber,
 * the service's status and hotkeys, and the captured log.
 */
#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/hotkeys/main_window_control.h"

#include "hotkey_fakes.h"
#include "platform/log/log.h"

#include <QGuiApplication>
#include <QUuid>
#include <QWindow>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::FakeHotkeyGrabber;
using testing::refusalKey;

// Collects the statuses the service signals in seen, in order, from construction on. Tests that
// care about one step clear it first.
class HotkeyServiceTest : public ::testing::Test {
protected:
    HotkeyServiceTest()
    {
        QObject::connect(&service, &HotkeyService::statusChanged, [this](auto s) { seen.push_back(s); });
    }

    std::shared_ptr<FakeHotkeyGrabber> grabber = std::make_shared<FakeHotkeyGrabber>();
    HotkeyService service{grabber};
    std::vector<HotkeyRegistrationStatus> seen;
    LogCapture log;
    int scratchPadPresses = 0;
    int createTaskPresses = 0;

    void registerBoth()
    {
        // Has to come first, since a registration made before it is dropped without reaching the
        // grabber.
        service.initialize();
        service.registerScratchPad(scratchPadHotkeyPresets()[0], [this] { ++scratchPadPresses; });
        service.registerCreateTask(createTaskHotkeyPresets()[0], [this] { ++createTaskPresses; });
    }
};

TEST_F(HotkeyServiceTest, NothingRegistersBeforeInitialisation)
{
    service.registerScratchPad(scratchPadHotkeyPresets()[0], [] {});
    EXPECT_TRUE(grabber->calls.isEmpty());
    EXPECT_FALSE(service.scratchPadHotkey());
    EXPECT_EQ(service.status(), HotkeyRegistrationStatus{});
}

TEST_F(HotkeyServiceTest, InitialiseReleasesLeftoversAndRegisteredHotkeysRunTheirActions)
{
    registerBoth();
    // The first grabber call is a full release, made before either hotkey is registered.
    EXPECT_EQ(grabber->calls.front(), QStringLiteral("unregisterAll"));
    EXPECT_EQ(service.status(), (HotkeyRegistrationStatus{true, true}));
    ASSERT_TRUE(service.createTaskHotkey());
    EXPECT_EQ(service.createTaskHotkey()->scope, QStringLiteral("system-wide"));
    EXPECT_EQ(service.createTaskHotkey()->key, hidUsage::keyA);
    // The identifier is a random UUID, so registering the same preset again does not reuse the old
    // one.
    EXPECT_EQ(QUuid(service.createTaskHotkey()->identifier).version(), QUuid::Random);

    EXPECT_TRUE(grabber->press(hidUsage::keyA));
    EXPECT_TRUE(grabber->press(hidUsage::space));
    EXPECT_EQ(createTaskPresses, 1);
    EXPECT_EQ(scratchPadPresses, 1);
}

TEST_F(HotkeyServiceTest, ARefusedHotkeyIsLoggedAndAbsentWhileTheOtherKeepsWorking)
{
    const HotkeyPreset controlShiftSpace = scratchPadHotkeyPresets()[1];
    // The refusal matches modifiers and key together, so only Ctrl+Shift+Space is turned away and
    // Super+Shift+A still registers.
    grabber->refused.insert(refusalKey(controlShiftSpace));
    service.initialize();
    service.registerScratchPad(controlShiftSpace, [this] { ++scratchPadPresses; });
    service.registerCreateTask(createTaskHotkeyPresets()[0], [this] { ++createTaskPresses; });

    // The line ends with the text of the grabber's exception, which is how the platform's own
    // reason gets into the log.
    EXPECT_TRUE(log.contains(QString::fromUtf8("[HotkeyService] scratch-pad hotkey (Ctrl+Shift+Space) "
                                               "rejected by OS, likely in use by another app. "
                                               "Continuing without it. held by another application")));
    EXPECT_FALSE(service.scratchPadHotkey());
    EXPECT_EQ(service.status(), (HotkeyRegistrationStatus{false, true}));
    EXPECT_FALSE(grabber->press(hidUsage::space));
    EXPECT_TRUE(grabber->press(hidUsage::keyA));
    EXPECT_EQ(createTaskPresses, 1);
}

TEST_F(HotkeyServiceTest, APresetChangeReleasesTheOldHotkeyFirstAndKeepsTheAction)
{
    registerBoth();
    const QString oldId = service.createTaskHotkey()->identifier;
    // Drops the calls made by registerBoth, so the two that remain belong to the preset change
    // alone.
    grabber->calls.clear();
    // No action is passed, so the service must reuse the one from the first registration. The
    // press of T below proves it by raising the counter.
    service.registerCreateTask(createTaskHotkeyPresets()[2]);

    ASSERT_EQ(grabber->calls.size(), 2);
    EXPECT_EQ(grabber->calls[0], QStringLiteral("unregister ") + oldId);
    EXPECT_TRUE(grabber->calls[1].startsWith(QStringLiteral("register ")));
    EXPECT_NE(service.createTaskHotkey()->identifier, oldId);
    EXPECT_EQ(grabber->held.size(), 2u); // one per action
    EXPECT_FALSE(grabber->press(hidUsage::keyA));
    EXPECT_TRUE(grabber->press(hidUsage::keyT));
    EXPECT_EQ(createTaskPresses, 1);
}

TEST_F(HotkeyServiceTest, AFailedReleaseIsLoggedAndTheRegistrationClearedAnyway)
{
    registerBoth();
    grabber->failUnregister = true;
    // The new combination is refused as well. If it were accepted, createTaskHotkey would hold the
    // new hotkey and could not show that the old one was cleared after the failed release.
    grabber->refused.insert(refusalKey(createTaskHotkeyPresets()[1]));
    seen.clear();
    service.registerCreateTask(createTaskHotkeyPresets()[1]);

    EXPECT_TRUE(
        log.contains(QStringLiteral("[HotkeyService] unregister create-task failed: unregister broke")));
    EXPECT_FALSE(service.createTaskHotkey());
    EXPECT_EQ(service.status(), (HotkeyRegistrationStatus{true, false}));
    // Just one signal for the whole change: the status goes from {true, true} straight to {true,
    // false}.
    EXPECT_EQ(seen, (std::vector<HotkeyRegistrationStatus>{{true, false}}));
}

TEST_F(HotkeyServiceTest, DisposeClearsEverythingEvenWhenThePlatformFails)
{
    registerBoth();
    // Set only after registerBoth, because initialising calls unregisterAll too and would fail
    // with it.
    grabber->failUnregisterAll = true;
    service.dispose();

    EXPECT_TRUE(
        log.contains(QStringLiteral("[HotkeyService] dispose unregisterAll failed: unregisterAll broke")));
    EXPECT_FALSE(service.initialized());
    EXPECT_FALSE(service.scratchPadHotkey());
    EXPECT_FALSE(service.createTaskHotkey());
    EXPECT_EQ(service.status(), HotkeyRegistrationStatus{});
    EXPECT_EQ(seen.back(), HotkeyRegistrationStatus{});

    // The actions went with it: a fresh start without actions registers hotkeys that do nothing.
    grabber->failUnregisterAll = false;
    service.initialize();
    service.registerCreateTask(createTaskHotkeyPresets()[0]);
    // The key is held again, so press finds it, yet the counter stays at 0 because dispose dropped
    // the earlier action.
    EXPECT_TRUE(grabber->press(hidUsage::keyA));
    EXPECT_EQ(createTaskPresses, 0);
}

TEST_F(HotkeyServiceTest, AFailedStartIsLoggedAndLeavesTheServiceUninitialised)
{
    grabber->failUnregisterAll = true;
    service.initialize();
    // The newline in the expected text checks that nothing follows the exception's message on that
    // line.
    EXPECT_TRUE(log.contains(QStringLiteral("[HotkeyService] initialize failed: unregisterAll broke\n")));
    EXPECT_FALSE(service.initialized());
}

TEST_F(HotkeyServiceTest, TheUnavailableGrabberRefusesEveryHotkey)
{
    // Initialising succeeds, since this grabber's unregisterAll does not throw. Each registration
    // is then refused through the same path as a combination in use, so both flags stay false.
    HotkeyService unavailable(std::make_shared<UnavailableHotkeyGrabber>(QStringLiteral("wayland")));
    unavailable.initialize();
    unavailable.registerScratchPad(scratchPadHotkeyPresets()[0], [] {});
    unavailable.registerCreateTask(createTaskHotkeyPresets()[0], [] {});
    EXPECT_TRUE(unavailable.initialized());
    EXPECT_EQ(unavailable.status(), HotkeyRegistrationStatus{});
    EXPECT_TRUE(log.contains(QString::fromUtf8(
        "[HotkeyService] create-task hotkey (Super+Shift+A) rejected by OS, likely in use by another app. "
        "Continuing without it. global hotkeys are not available on the \"wayland\" platform")));
    unavailable.dispose();
}

TEST_F(HotkeyServiceTest, APressAfterTheServiceIsGoneDoesNothing)
{
    // Held by the test as well, so the grabber and the callbacks stored in it outlive the service.
    auto grabberOnly = std::make_shared<FakeHotkeyGrabber>();
    {
        HotkeyService shortLived(grabberOnly);
        shortLived.initialize();
        shortLived.registerCreateTask(createTaskHotkeyPresets()[0], [this] { ++createTaskPresses; });
    }
    // True means the fake still holds the key and ran its callback. The counter at 0 shows that
    // the callback does nothing once the service is destroyed.
    EXPECT_TRUE(grabberOnly->press(hidUsage::keyA));
    EXPECT_EQ(createTaskPresses, 0);
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

TEST(PlatformHotkeyGrabberTest, WithoutX11EveryHotkeyIsRefused)
{
    // The result depends on the Qt platform the tests run on. Under xcb the expectations below
    // would not apply, so the test stops here.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const std::unique_ptr<GlobalHotkeyGrabber> grabber = createPlatformHotkeyGrabber();
    ASSERT_TRUE(dynamic_cast<UnavailableHotkeyGrabber *>(grabber.get()));
    EXPECT_THROW(grabber->registerHotkey(RegisteredHotkey::fromPreset(createTaskHotkeyPresets()[0]), [] {}),
                 HotkeyRegistrationError);
    EXPECT_NO_THROW(grabber->unregisterAll());
}

TEST(MainWindowControlTest, AMinimizedWindowIsRestoredAndShown)
{
    QWindow window;
    QWindowMainWindowControl control(&window);
    EXPECT_FALSE(control.isVisible());
    control.showAndFocus();
    EXPECT_TRUE(control.isVisible());
    control.minimize();
    // A minimised window counts as not visible, even though it has been shown before.
    EXPECT_FALSE(control.isVisible());
    control.showAndFocus();
    EXPECT_TRUE(control.isVisible());
    // Showing must also clear the minimised bit, or the window would stay minimised.
    EXPECT_FALSE(window.windowStates() & Qt::WindowMinimized);
}

TEST(MainWindowControlTest, AWindowThatIsGoneIsNotVisibleAndIgnoresRequests)
{
    auto window = std::make_unique<QWindow>();
    QWindowMainWindowControl control(window.get());
    // Destroys the window while the control still refers to it. The calls below must notice this
    // and not touch the freed object.
    window.reset();
    control.showAndFocus();
    control.minimize();
    EXPECT_FALSE(control.isVisible());
    EXPECT_FALSE(control.isFocused());
}

} // namespace
} // namespace quellory
