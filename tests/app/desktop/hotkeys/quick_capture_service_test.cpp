/*
 * Runs the capture service with a real hotkey service on top of fake grabber, tray and window, and
 * checks how they act together. Hotkey presses and tray items lead to five action slots, which
 * setActions fills; creating a task and showing the app bring the window forward first. Starting
 * empties the slots, so a test has to call start before fillSlots if its actions are to run.
 * Filling or emptying a slot also registers or releases its hotkey and switches its tray item.
 */
#include "app/desktop/hotkeys/quick_capture_service.h"

#include "hotkey_fakes.h"
#include "platform/log/log.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::FakeHotkeyGrabber;
using testing::FakeMainWindow;
using testing::FakeTray;
using testing::refusalKey;

// Points the tray and the window at one list, so expected events can mix both with the slots that
// ran. The service is declared after the hotkeys, tray and window because its initialiser uses
// them.
class QuickCaptureServiceTest : public ::testing::Test {
protected:
    QuickCaptureServiceTest()
    {
        window->log = events;
        tray->log = events;
    }

    // Fills every slot with an action that records its name.
    void fillSlots()
    {
        auto record = [this](const char *name) {
            return [this, name] { *events << QString::fromLatin1(name); };
        };
        // The values are matched by position, so they must follow the field order of
        // QuickCaptureActions.
        service.setActions({record("onQuickAddTask"), record("onScratchPad"), record("onCreateTaskHotkey"),
                            record("onShowApp"), record("onQuit")});
    }
    void start(bool trayEnabled = true)
    {
        service.initialize(createTaskHotkeyPresets()[0], trayEnabled, scratchPadHotkeyPresets()[0]);
    }

    std::shared_ptr<QStringList> events = std::make_shared<QStringList>();
    std::shared_ptr<FakeHotkeyGrabber> grabber = std::make_shared<FakeHotkeyGrabber>();
    std::shared_ptr<HotkeyService> hotkeys = std::make_shared<HotkeyService>(grabber);
    std::shared_ptr<FakeTray> tray = std::make_shared<FakeTray>();
    std::shared_ptr<FakeMainWindow> window = std::make_shared<FakeMainWindow>();
    QuickCaptureService service{hotkeys, tray, window};
    LogCapture log;
};

TEST_F(QuickCaptureServiceTest, StartRegistersBothHotkeysAndTheTrayOnlyWhenItIsOn)
{
    start(false);
    EXPECT_TRUE(service.initialized());
    EXPECT_EQ(hotkeys->status(), (HotkeyRegistrationStatus{true, true}));
    EXPECT_FALSE(tray->shown);

    // Needs a second service, because the first has already started and would ignore another
    // initialize. It has its own grabber, while the tray is shared.
    QuickCaptureService withTray(std::make_shared<HotkeyService>(std::make_shared<FakeHotkeyGrabber>()), tray,
                                 window);
    withTray.initialize(createTaskHotkeyPresets()[0], true, scratchPadHotkeyPresets()[0]);
    EXPECT_TRUE(tray->shown);
}

TEST_F(QuickCaptureServiceTest, StartIsOncePerProcessAndEmptiesTheSlots)
{
    fillSlots();
    start();
    // The slots were filled before the start, and starting cleared them.
    EXPECT_FALSE(service.actions().onQuit);
    fillSlots();
    grabber->calls.clear();
    start();
    // The second start returns early: it makes no grabber call and leaves the refilled slots
    // alone.
    EXPECT_TRUE(grabber->calls.isEmpty());
    EXPECT_TRUE(service.actions().onQuit);
}

TEST_F(QuickCaptureServiceTest, AFailedStartIsLoggedAndRetriedByTheNextCall)
{
    tray->failInitialize = true;
    start();
    // The service counts as initialised only when the tray step succeeds too, which is what lets
    // the next call try again.
    EXPECT_FALSE(service.initialized());
    EXPECT_TRUE(log.contains(QStringLiteral("[QuickCaptureService] initialize failed: tray broke\n")));
    tray->failInitialize = false;
    start();
    EXPECT_TRUE(service.initialized());
    EXPECT_TRUE(tray->shown);
}

TEST_F(QuickCaptureServiceTest, HotkeysAndTrayItemsRouteToTheirSlots)
{
    start();
    fillSlots();
    struct Case {
        const char *name;
        std::function<void()> trigger;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"create-task hotkey", [&] { grabber->press(hidUsage::keyA); }, {"show", "onCreateTaskHotkey"}},
        {"scratch-pad hotkey", [&] { grabber->press(hidUsage::space); }, {"onScratchPad"}},
        {"tray quick add", [&] { tray->handlers.quickAddTask(); }, {"show", "onQuickAddTask"}},
        {"tray scratch pad", [&] { tray->handlers.scratchPad(); }, {"onScratchPad"}},
        {"tray show", [&] { tray->handlers.showApp(); }, {"show", "onShowApp"}},
        {"tray quit", [&] { tray->handlers.quit(); }, {"onQuit"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        events->clear();
        c.trigger();
        EXPECT_EQ(*events, c.expected);
    }
}

// A window without a scratch pad or a quick-add composer: their shortcuts would grab a key from
// every other application and do nothing, so they are released and the tray greys out the items.
TEST_F(QuickCaptureServiceTest, AnEmptySlotReleasesItsHotkeyAndGreysItsTrayItemUntilFilled)
{
    start();
    ASSERT_EQ(hotkeys->status(), (HotkeyRegistrationStatus{true, true}));
    QuickCaptureActions partial;
    partial.onShowApp = [this] { *events << QStringLiteral("onShowApp"); };
    partial.onQuit = [this] { *events << QStringLiteral("onQuit"); };
    // The scratch pad, quick add and create-task slots are empty in partial, so both hotkeys are
    // given up even though the service keeps running.
    service.setActions(partial);
    EXPECT_EQ(hotkeys->status(), (HotkeyRegistrationStatus{false, false}));
    EXPECT_TRUE(grabber->held.empty());
    EXPECT_FALSE(tray->quickAddAvailable);
    EXPECT_FALSE(tray->scratchPadAvailable);
    events->clear();
    EXPECT_FALSE(grabber->press(hidUsage::space));

    // Filled later (a root view that has them): both come back with the presets given at start.
    fillSlots();
    EXPECT_EQ(hotkeys->status(), (HotkeyRegistrationStatus{true, true}));
    EXPECT_TRUE(tray->quickAddAvailable);
    EXPECT_TRUE(tray->scratchPadAvailable);
    ASSERT_TRUE(grabber->press(hidUsage::space));
    ASSERT_TRUE(grabber->press(hidUsage::keyA));
    EXPECT_EQ(*events, (QStringList{"onScratchPad", "show", "onCreateTaskHotkey"}));

    // A combination another application holds is not asked for again on every refill.
    grabber->refused.insert(refusalKey(scratchPadHotkeyPresets()[0]));
    // Releases both hotkeys, so the refill that follows has to ask for them again.
    service.setActions(partial);
    grabber->calls.clear();
    fillSlots();
    fillSlots();
    // The first refill tries both, one accepted and one refused, which makes two register calls.
    // The second asks for neither, as the first is already held and the refusal is remembered.
    // Asking again for the refused one would make three.
    EXPECT_EQ(grabber->calls.filter(QRegularExpression(QStringLiteral("^register "))).size(), 2) << grabber->calls.join(u',').toStdString();
}

TEST_F(QuickCaptureServiceTest, BeforeTheSlotsAreFilledOnlyTheWindowComesForward)
{
    start();
    grabber->press(hidUsage::keyA);
    grabber->press(hidUsage::space);
    tray->handlers.quickAddTask();
    tray->handlers.quit();
    // Of the four triggers, only the create-task key and the quick add item show the window. The
    // scratch pad key and quit find empty slots and leave no trace.
    EXPECT_EQ(*events, (QStringList{"tray initialize", "show", "show"}));
}

TEST_F(QuickCaptureServiceTest, AWindowThatWillNotShowIsLoggedAndTheActionStillRuns)
{
    start();
    fillSlots();
    window->failShow = true;
    events->clear();
    grabber->press(hidUsage::keyA);
    // The fake logs show before it throws, so the failed attempt is listed and the slot still runs
    // after it.
    EXPECT_EQ(*events, (QStringList{"show", "onCreateTaskHotkey"}));
    EXPECT_TRUE(
        log.contains(QStringLiteral("[QuickCaptureService] showMainWindow failed: window manager gone")));
}

TEST_F(QuickCaptureServiceTest, APresetChangeReRegistersOnlyOnceStartedAndKeepsTheAction)
{
    service.setCreateTaskPreset(createTaskHotkeyPresets()[2]);
    // Before the start, a preset change must not reach the grabber.
    EXPECT_TRUE(grabber->calls.isEmpty());

    start();
    fillSlots();
    service.setCreateTaskPreset(createTaskHotkeyPresets()[2]);
    service.setScratchPadPreset(scratchPadHotkeyPresets()[2]);
    events->clear();
    // The old key is released, and the new keys reach the slots filled earlier without setting the
    // actions again.
    EXPECT_FALSE(grabber->press(hidUsage::keyA));
    EXPECT_TRUE(grabber->press(hidUsage::keyT));
    EXPECT_TRUE(grabber->press(hidUsage::period));
    EXPECT_EQ(*events, (QStringList{"show", "onCreateTaskHotkey", "onScratchPad"}));
}

TEST_F(QuickCaptureServiceTest, TheTraySwitchCreatesAndRemovesTheTray)
{
    start(false);
    fillSlots();
    // Switching the tray on after the start also connects its handlers, so showApp below reaches
    // the slot filled before the tray existed.
    service.setTrayEnabled(true);
    ASSERT_TRUE(tray->shown);
    events->clear();
    tray->handlers.showApp();
    EXPECT_EQ(*events, (QStringList{"show", "onShowApp"}));
    service.setTrayEnabled(false);
    EXPECT_FALSE(tray->shown);
}

TEST_F(QuickCaptureServiceTest, DisposeReleasesHotkeysAndTrayAndEmptiesTheSlotsEvenWhenItFails)
{
    // The second round starts the same service again, so this also checks that a disposed service
    // can be started anew.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        start();
        fillSlots();
        grabber->failUnregisterAll = failing;
        service.dispose();
        EXPECT_FALSE(service.initialized());
        EXPECT_FALSE(service.actions().onQuickAddTask || service.actions().onScratchPad ||
                     service.actions().onCreateTaskHotkey || service.actions().onShowApp ||
                     service.actions().onQuit);
        EXPECT_FALSE(hotkeys->initialized());
        EXPECT_EQ(hotkeys->status(), HotkeyRegistrationStatus{});
        // Has to be reset, because starting the hotkey service calls unregisterAll as well and
        // would fail in the next start.
        grabber->failUnregisterAll = false;
    }
    EXPECT_TRUE(
        log.contains(QStringLiteral("[HotkeyService] dispose unregisterAll failed: unregisterAll broke")));
    EXPECT_FALSE(tray->shown);

    tray->failDispose = true;
    start();
    service.dispose();
    // A tray failure is logged by the capture service itself, while the unregisterAll failure
    // above was logged by the hotkey service. Either way the service ends up uninitialised.
    EXPECT_TRUE(log.contains(QStringLiteral("[QuickCaptureService] dispose failed: tray dispose broke")));
    EXPECT_FALSE(service.initialized());
}

TEST_F(QuickCaptureServiceTest, AQuitSlotThatDisposesTheServiceRunsSafely)
{
    start();
    // Dispose empties the slots while this very action is running, so the handler must not rely on
    // the slot's function object staying in place during the call.
    service.actions().onQuit = [this] { service.dispose(); };
    tray->handlers.quit();
    EXPECT_FALSE(service.initialized());
}

TEST_F(QuickCaptureServiceTest, HandlersOutlivingTheServiceDoNothing)
{
    QuickCaptureTrayHandlers handlers;
    {
        // Built without a tray, and it can still hand out its handlers.
        QuickCaptureService shortLived(hotkeys, nullptr, window);
        handlers = shortLived.trayHandlers();
    }
    // The copied handler outlives its service. It must notice that and not even show the window,
    // which the test still keeps alive.
    handlers.showApp();
    EXPECT_TRUE(events->isEmpty());
}

} // namespace
} // namespace quellory
