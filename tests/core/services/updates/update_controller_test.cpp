/*
 * Checks how the update controller reacts to time, to Sparkle choices and to quit-for-update
 * events. The fixture replaces the controller's providers with a fixed mechanism, two streams the
 * tests feed by hand and a callback that records update checks. A test calls start() to build a
 * fresh container, pushes events or advances the virtual clock, and then looks at the controller
 * and its published state. Events arrive synchronously, so the expectations can follow an add()
 * directly.
 */
#include "core/services/updates/update_controller.h"

#include "platform/log/log.h"
#include "platform/providers/provider_container.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Hands out its stream by value. The tests rely on copies of a Stream sharing their listeners: an
// event added to choices must reach a controller that subscribed through the returned copy.
class FakeSparkle final : public SparkleUpdater {
public:
    Stream<SparkleUserChoice> choices;
    Stream<SparkleUserChoice> userChoices() override { return choices; }
};

class UpdateControllerTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    std::shared_ptr<FakeSparkle> sparkle = std::make_shared<FakeSparkle>();
    Stream<std::monostate> quitForUpdate;
    std::vector<bool> checks;
    // Declared last so that it is destroyed first. The overrides inside refer to the scheduler,
    // the streams and, through the captured this, to checks, and these must outlive the
    // controller.
    std::unique_ptr<ProviderContainer> container;

    // Replaces the container, which destroys the one before it, so a controller reference from an
    // earlier call must not be used afterwards. The scheduler is kept: virtual time runs on across
    // calls instead of starting again at zero.
    UpdateController &start(UpdateMechanism mechanism)
    {
        container = std::make_unique<ProviderContainer>(
            scheduler, std::vector<Override>{
                           updateMechanismProvider.overrideWithValue(mechanism),
                           sparkleUpdaterProvider.overrideWithValue(sparkle),
                           quitForUpdateEventsProvider.overrideWithValue(quitForUpdate),
                           updateCheckProvider.overrideWithValue([this](bool force) { checks.push_back(force); }),
                       });
        container->read(updateControllerProvider);
        return container->notifier(updateControllerProvider);
    }
    UpdateControllerState state() { return container->read(updateControllerProvider); }
};

// The mechanisms run one after another on the same scheduler, so this also shows that a replaced
// controller leaves no timer behind. A surviving storeRedirect timer would add two more checks to
// the sparkle round, giving four instead of two.
TEST_F(UpdateControllerTest, EachMechanismStartsIdleWithItsOwnTimerAndListeners)
{
    struct Case {
        UpdateMechanism mechanism;
        bool dailyCheck;
        bool followsSparkle;
    };
    for (const Case c : {Case{UpdateMechanism::none, false, false}, Case{UpdateMechanism::storeRedirect, true, false},
                         Case{UpdateMechanism::sparkle, true, true}}) {
        SCOPED_TRACE(enumName(c.mechanism).toStdString());
        // The recorded checks belong to the fixture and not to the container, so they carry over
        // from the previous round unless cleared.
        checks.clear();
        UpdateController &controller = start(c.mechanism);
        EXPECT_EQ(state(), UpdateControllerState{});
        EXPECT_FALSE(controller.installsOnQuit());
        EXPECT_EQ(controller.runsDailyCheck(), c.dailyCheck);
        EXPECT_EQ(controller.followsSparkle(), c.followsSparkle);
        // The first check comes a day after the start, forced, and again every day.
        scheduler.advance(kDailyUpdateCheckInterval - std::chrono::seconds(1));
        EXPECT_TRUE(checks.empty());
        // The one second reaches the first due time exactly and the added interval reaches the
        // second, hence two entries. Each true is the force argument passed to the check.
        scheduler.advance(std::chrono::seconds(1) + kDailyUpdateCheckInterval);
        EXPECT_EQ(checks, (c.dailyCheck ? std::vector<bool>{true, true} : std::vector<bool>{}));
        EXPECT_EQ(state(), UpdateControllerState{});
    }
}

// One controller receives the choices in turn, so each event must replace the previous answer. The
// skip has to clear what the install before it set, and the fourth case goes back to false after
// the dismiss gave true. The stage counts as well: an install that is merely downloaded does not
// install on quit.
TEST_F(UpdateControllerTest, OnlyAnInstallingChoiceOtherThanSkipInstallsOnQuit)
{
    UpdateController &controller = start(UpdateMechanism::sparkle);
    struct Case {
        SparkleChoice choice;
        SparkleStage stage;
        bool installsOnQuit;
    };
    for (const Case c : {Case{SparkleChoice::install, SparkleStage::installing, true},
                         Case{SparkleChoice::skip, SparkleStage::installing, false},
                         Case{SparkleChoice::dismiss, SparkleStage::installing, true},
                         Case{SparkleChoice::install, SparkleStage::downloaded, false},
                         Case{SparkleChoice::install, SparkleStage::notDownloaded, false}}) {
        sparkle->choices.add({c.choice, c.stage});
        EXPECT_EQ(controller.installsOnQuit(), c.installsOnQuit)
            << enumName(c.choice).toStdString() << " " << enumName(c.stage).toStdString();
    }
    // Sparkle choices change just the install-on-quit answer; the published state stays idle
    // throughout.
    EXPECT_EQ(state(), UpdateControllerState{});
}

// An error on the stream must not end the subscription. The install added after it is still seen
// and turns installsOnQuit() from false to true.
TEST_F(UpdateControllerTest, AFailingChoiceEventIsLoggedAndTheNextOneStillCounts)
{
    LogCapture log;
    UpdateController &controller = start(UpdateMechanism::sparkle);
    sparkle->choices.addError(std::make_exception_ptr(std::runtime_error("channel closed")));
    EXPECT_TRUE(log.contains(QStringLiteral("[UpdateController] Sparkle choice event failed: channel closed")));
    EXPECT_FALSE(controller.installsOnQuit());
    sparkle->choices.add({SparkleChoice::install, SparkleStage::installing});
    EXPECT_TRUE(controller.installsOnQuit());
}

TEST_F(UpdateControllerTest, AQuitForUpdateShowsTheKeptUpdateReadyUnlessAForcedOneIsShown)
{
    UpdateController &controller = start(UpdateMechanism::sparkle);
    // Before any update was found: idle, but ready to install.
    quitForUpdate.add({});
    EXPECT_TRUE(controller.installsOnQuit());
    // The expected state has a stage and otherwise defaults, since no update has been shown that
    // could supply a version or notes.
    UpdateControllerState ready;
    ready.stage = UpdatePhase::readyToInstall;
    EXPECT_EQ(state(), ready);

    UpdateControllerState available;
    available.stage = UpdatePhase::available;
    available.latestVersion = QStringLiteral("3.2.0");
    available.releaseNotes = {{QStringLiteral("3.2.0"), QStringLiteral("Faster sync")}};
    controller.show(available);
    // The progress state replaces the available one on screen. The quit event must go back to the
    // kept available state, so version 3.2.0 and its notes return with the new stage, and the
    // progress of 0.5 is gone.
    UpdateControllerState downloading = available;
    downloading.stage = UpdatePhase::downloading;
    downloading.downloadProgress = 0.5;
    controller.show(downloading);
    quitForUpdate.add({});
    available.stage = UpdatePhase::readyToInstall;
    EXPECT_EQ(state(), available);

    // A forced update stays as it is shown; the install at quit is still noted.
    UpdateController &forcedController = start(UpdateMechanism::sparkle);
    // The copied state was moved to readyToInstall above, so its stage is set back to available
    // before the forced flag is added.
    UpdateControllerState forced = available;
    forced.stage = UpdatePhase::available;
    forced.forced = true;
    forcedController.show(forced);
    quitForUpdate.add({});
    EXPECT_TRUE(forcedController.installsOnQuit());
    EXPECT_EQ(state(), forced);
}

// Two intervals would have produced two checks if the timer had survived the container. The events
// added after the reset must likewise find no listener, as the controller they would call no
// longer exists.
TEST_F(UpdateControllerTest, ARebuiltControllerDropsTheOldTimerAndListeners)
{
    start(UpdateMechanism::sparkle);
    container.reset();
    sparkle->choices.add({SparkleChoice::install, SparkleStage::installing});
    quitForUpdate.add({});
    scheduler.advance(kDailyUpdateCheckInterval * 2);
    EXPECT_TRUE(checks.empty());
}

} // namespace
} // namespace quellory
