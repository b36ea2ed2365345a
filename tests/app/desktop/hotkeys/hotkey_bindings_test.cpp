/*
 * Checks the path of a hotkey choice from the stored index to the registered key. At start the
 * stored indexes pick the presets behind the two binding providers. Later selectHotkeyPreset sets
 * the binding, stores the index and registers the key again through the quick-capture service. The
 * fixture wires these parts to a fake grabber and an in-memory store, and the tests break one part
 * at a time to show that the others still take effect.
 */
#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/quick_capture_service.h"

#include "hotkey_fakes.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::BrokenPreferences;
using testing::FakeHotkeyGrabber;
using testing::FakeMainWindow;
using testing::runToEnd;

TEST(HotkeyBindingsTest, BindingsStartAtTheStoredIndexOrTheFirstPreset)
{
    struct Case {
        StoredHotkeyPresetIndexes stored;
        std::size_t scratchPad;
        std::size_t createTask;
    };
    // The two indexes are checked separately, each against its own list. In the last row 2 is
    // valid for the scratch pad, while 3 is past the end of the create-task list and falls back to
    // 0.
    const Case cases[] = {{{}, 0, 0}, {{1, 2}, 1, 2}, {{5, -1}, 0, 0}, {{2, 3}, 2, 0}};
    for (const Case &c : cases) {
        VirtualScheduler scheduler;
        // One override feeds both bindings, since each picks its own field from the stored pair.
        ProviderContainer container(scheduler,
                                    {storedHotkeyPresetIndexesProvider.overrideWithValue(c.stored)});
        EXPECT_EQ(container.read(scratchPadBindingProvider), scratchPadHotkeyPresets()[c.scratchPad]);
        EXPECT_EQ(container.read(createTaskBindingProvider), createTaskHotkeyPresets()[c.createTask]);
    }
}

TEST(HotkeyBindingsTest, StoredIndexesAreReadAndAFailedReadCountsAsAbsent)
{
    auto preferences = std::make_shared<InMemoryLocalPreferences>();
    // Only one key is stored, so the other index must come back empty and not as 0.
    runToEnd(preferences->set(QString::fromLatin1(kScratchPadHotkeyPresetKey), 2));
    EXPECT_EQ(runToEnd(readStoredHotkeyPresetIndexes(preferences)),
              (StoredHotkeyPresetIndexes{2, std::nullopt}));

    LogCapture log;
    // Both keys are logged, so the failure of the first read must not keep the second from being
    // tried.
    EXPECT_EQ(runToEnd(readStoredHotkeyPresetIndexes(std::make_shared<BrokenPreferences>())),
              StoredHotkeyPresetIndexes{});
    EXPECT_TRUE(log.contains(
        QStringLiteral("[Preferences] Mirror read failed for scratch_pad_hotkey_preset: disk unreadable")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("[Preferences] Mirror read failed for create_task_hotkey_preset: disk unreadable")));
}

class SelectHotkeyPresetTest : public ::testing::Test {
protected:
    SelectHotkeyPresetTest()
    {
        // Starts from the first preset of each list, so tests pick another one to see a change.
        // The handler counts presses that get through the service.
        quickCapture->initialize(createTaskHotkeyPresets()[0], false, scratchPadHotkeyPresets()[0]);
        quickCapture->actions().onCreateTaskHotkey = [this] { ++createTaskPresses; };
    }

    // The store is a parameter so that a test can pass a broken one while the binding and the
    // service stay the same.
    HotkeySelectionContext context(std::shared_ptr<LocalPreferences> store)
    {
        return {hotkeyBindingSetter(container), std::move(store), quickCapture};
    }

    VirtualScheduler scheduler;
    // Takes the scheduler, so it must be declared after it.
    ProviderContainer container{scheduler};
    std::shared_ptr<InMemoryLocalPreferences> preferences = std::make_shared<InMemoryLocalPreferences>();
    std::shared_ptr<FakeHotkeyGrabber> grabber = std::make_shared<FakeHotkeyGrabber>();
    std::shared_ptr<QuickCaptureService> quickCapture = std::make_shared<QuickCaptureService>(
        std::make_shared<HotkeyService>(grabber), nullptr, std::make_shared<FakeMainWindow>());
    int createTaskPresses = 0;
    LogCapture log;
};

TEST_F(SelectHotkeyPresetTest, APickSetsTheBindingStoresTheIndexAndReRegisters)
{
    runToEnd(
        selectHotkeyPreset(context(preferences), HotkeyTarget::createTask, createTaskHotkeyPresets()[2]));

    EXPECT_EQ(container.read(createTaskBindingProvider), createTaskHotkeyPresets()[2]);
    // The store holds the position in the list, here 2, and not the key combination. The other
    // hotkey's entry must stay untouched.
    EXPECT_EQ(preferences->values().at(QString::fromLatin1(kCreateTaskHotkeyPresetKey)), QVariant(2));
    EXPECT_FALSE(preferences->values().count(QString::fromLatin1(kScratchPadHotkeyPresetKey)));
    // Pressing the key reaches the handler set in the constructor, which shows that registering
    // again kept the actions.
    EXPECT_TRUE(grabber->press(hidUsage::keyT));
    EXPECT_EQ(createTaskPresses, 1);

    // What was stored is what the next start picks.
    const auto stored = runToEnd(readStoredHotkeyPresetIndexes(preferences));
    EXPECT_EQ(hotkeyPresetForIndex(HotkeyTarget::createTask, stored.createTask),
              createTaskHotkeyPresets()[2]);
}

TEST_F(SelectHotkeyPresetTest, APresetOutsideTheListChangesNothing)
{
    // A create-task preset is offered for the scratch pad, whose list does not contain it. There
    // is no index to store, so the binding, the store and the registered key all stay as they
    // were.
    runToEnd(
        selectHotkeyPreset(context(preferences), HotkeyTarget::scratchPad, createTaskHotkeyPresets()[1]));
    EXPECT_EQ(container.read(scratchPadBindingProvider), scratchPadHotkeyPresets()[0]);
    EXPECT_TRUE(preferences->values().empty());
    EXPECT_TRUE(grabber->press(hidUsage::space));
}

TEST_F(SelectHotkeyPresetTest, AFailedSaveIsLoggedAndTheNewPresetStillApplies)
{
    runToEnd(selectHotkeyPreset(context(std::make_shared<BrokenPreferences>()), HotkeyTarget::scratchPad,
                                scratchPadHotkeyPresets()[1]));
    // The failed save is logged but does not stop the later steps: the binding and the registered
    // hotkey both move to preset 1.
    EXPECT_TRUE(log.contains(QStringLiteral(
        "[DesktopProviders] Failed to save preset index for scratch_pad_hotkey_preset: disk full")));
    EXPECT_EQ(container.read(scratchPadBindingProvider), scratchPadHotkeyPresets()[1]);
    ASSERT_TRUE(quickCapture->hotkeys().scratchPadHotkey());
    EXPECT_EQ(quickCapture->hotkeys().scratchPadHotkey()->modifiers, scratchPadHotkeyPresets()[1].modifiers);
}

TEST_F(SelectHotkeyPresetTest, ARefusedPickShowsAsNotRegistered)
{
    // Makes the grabber turn down this one combination, so the create-task hotkey remains
    // registered and the status reads false, true. The binding still shows the user's pick.
    grabber->refused.insert(testing::refusalKey(scratchPadHotkeyPresets()[1]));
    runToEnd(
        selectHotkeyPreset(context(preferences), HotkeyTarget::scratchPad, scratchPadHotkeyPresets()[1]));
    EXPECT_EQ(quickCapture->hotkeys().status(), (HotkeyRegistrationStatus{false, true}));
    EXPECT_EQ(container.read(scratchPadBindingProvider), scratchPadHotkeyPresets()[1]);
}

TEST_F(SelectHotkeyPresetTest, WithoutQuickCaptureOnlyTheBindingAndStoreChange)
{
    quickCapture->dispose();
    // Forgets the calls made so far, including those from dispose, so that the check below sees
    // only what the pick itself causes.
    grabber->calls.clear();
    runToEnd(
        selectHotkeyPreset(context(preferences), HotkeyTarget::createTask, createTaskHotkeyPresets()[1]));
    EXPECT_TRUE(grabber->calls.isEmpty());
    EXPECT_EQ(preferences->values().at(QString::fromLatin1(kCreateTaskHotkeyPresetKey)), QVariant(1));
}

} // namespace
} // namespace quellory
