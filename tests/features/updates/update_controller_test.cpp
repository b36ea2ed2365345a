#include "features/updates/public/update_controller.h"

#include "core/session/preference_store.h"
#include "features/preferences/public/auto_update.h"
#include "features/preferences/public/preference_scope.h"
#include "features/updates/update_banner.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "tests/features/updates/update_fakes.h"
#include "tests/support/recording_url_launcher.h"
#include "ui/links/external_link.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::offered;
using testing::ScriptedUpdateRepository;

// This build's updater, with the quit-for-update events of one that installs downloads.
class AnnouncingUpdater final : public Updater {
public:
    explicit AnnouncingUpdater(AppcastUpdater::Dependencies dependencies) : m_appcast(std::move(dependencies))
    {
    }
    QCoro::Task<> start(UpdateHandOff handOff) override { return m_appcast.start(std::move(handOff)); }
    Stream<std::monostate> quitForUpdateEvents() override { return quitting; }
    Stream<std::monostate> quitting;

private:
    AppcastUpdater m_appcast;
};

QCoro::Task<> keepStatus(QCoro::Task<std::optional<UpdateCheckStatus>> task,
                         std::shared_ptr<std::optional<std::optional<UpdateCheckStatus>>> out)
{
    *out = co_await std::move(task);
}

class UpdateControllerTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    std::shared_ptr<ScriptedUpdateRepository> repository = std::make_shared<ScriptedUpdateRepository>();
    std::shared_ptr<PreferenceStore> preferences =
        std::make_shared<PreferenceStore>(PreferenceStore::Values{}, PreferenceStore::Persister{}, scheduler);
    std::shared_ptr<testing::RecordingUrlLauncher> launcher =
        std::make_shared<testing::RecordingUrlLauncher>();
    // Offline until a test gives it an appcast: the manifest's download opens.
    testing::ScriptedFeed feed;
    std::shared_ptr<AnnouncingUpdater> updater = std::make_shared<AnnouncingUpdater>(
        AppcastUpdater::Dependencies{feed.fetcher(), launcher, &scheduler});
    std::function<QString()> running = [] { return QStringLiteral("1.4.0"); };
    ProviderContainer container{
        scheduler,
        {updateServiceProvider.overrideWithValue(std::make_shared<UpdateService>(
             UpdateService::Dependencies{repository, preferences, &scheduler, running, [] { return 0; }})),
         updaterProvider.overrideWithValue(std::shared_ptr<Updater>(updater)),
         runningAppVersionProvider.overrideWithValue(running)}};
    LogCapture log;

    UpdateController &controller() { return container.notifier(updateControllerProvider); }
    UpdateState state() { return container.read(updateControllerProvider); }
    std::optional<UpdateCheckStatus> check(bool force = true, bool userInitiated = false)
    {
        auto out = std::make_shared<std::optional<std::optional<UpdateCheckStatus>>>();
        detach(keepStatus(controller().checkNow(force, userInitiated), out), QStringLiteral("test"));
        scheduler.advance(1ms);
        EXPECT_TRUE(out->has_value());
        return out->value_or(std::nullopt);
    }
    void offer(QString latest, QString minimum = QStringLiteral("1.0.0"),
               QString download = QStringLiteral("https://quellory.example/download"))
    {
        repository->manifest = offered(std::move(latest), std::move(minimum));
        repository->manifest.downloadUrl = std::move(download);
    }
};

TEST_F(UpdateControllerTest, AnOptionalUpdateShowsUntilUpdateNowOpensItsDownloadInTheBrowser)
{
    container.read(updateControllerProvider);
    EXPECT_TRUE(controller().runsDailyCheck());
    offer(QStringLiteral("1.5.0"));
    EXPECT_EQ(check(false), UpdateCheckStatus::optional);
    EXPECT_EQ(state().stage, UpdateStage::available);
    EXPECT_FALSE(state().isRequired);
    ASSERT_TRUE(state().manifest);

    controller().performUpdate();
    ASSERT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(launcher->opened[0], QStringLiteral("https://quellory.example/download"));
    EXPECT_EQ(state(), UpdateState{});
    // A second press finds no offered update.
    controller().performUpdate();
    EXPECT_EQ(launcher->opened.size(), 1);
}

TEST_F(UpdateControllerTest, UpdateNowOpensTheFeedsReleaseOncePressesWhileItWaitsAreIgnored)
{
    offer(QStringLiteral("1.5.0"));
    check(false);
    feed.hangs = true;
    controller().performUpdate();
    controller().performUpdate();
    EXPECT_EQ(feed.askedFor, QStringList{QStringLiteral("1.4.0")});
    EXPECT_EQ(state(), UpdateState{}) << "the banner goes while the updater reads its feed";
    EXPECT_TRUE(launcher->opened.isEmpty());
    feed.release(testing::appcastOf({{"1.5.0", "https://quellory.example/feed/1.5.0.tar.gz"}}));
    EXPECT_EQ(launcher->opened, QStringList{QStringLiteral("https://quellory.example/feed/1.5.0.tar.gz")});

    // Once it has opened, the next update is taken again.
    feed.hangs = false;
    feed.feed = testing::appcastOf({{"1.6.0", "https://quellory.example/feed/1.6.0.tar.gz"}});
    offer(QStringLiteral("1.6.0"), QStringLiteral("1.5.0"));
    EXPECT_EQ(check(), UpdateCheckStatus::forced);
    controller().performUpdate();
    EXPECT_EQ(launcher->opened.size(), 2);
    EXPECT_EQ(launcher->opened.value(1), QStringLiteral("https://quellory.example/feed/1.6.0.tar.gz"));
    EXPECT_TRUE(state().isRequired);
}

TEST_F(UpdateControllerTest, AFeedThatDoesNotAnswerInTimeOpensTheManifestsDownload)
{
    offer(QStringLiteral("1.5.0"));
    check(false);
    feed.hangs = true;
    controller().performUpdate();
    scheduler.advance(kUpdateFetchLimit - 1ms);
    EXPECT_TRUE(launcher->opened.isEmpty());
    scheduler.advance(1ms);
    EXPECT_EQ(launcher->opened, QStringList{QStringLiteral("https://quellory.example/download")});
    EXPECT_TRUE(log.contains(QStringLiteral("[Updater] feed not used, opening the manifest's download: ")));
    // Its late answer opens nothing more.
    feed.release(testing::appcastOf({{"1.5.0", "https://quellory.example/feed/1.5.0.tar.gz"}}));
    EXPECT_EQ(launcher->opened.size(), 1);
    EXPECT_EQ(state(), UpdateState{});
}

TEST_F(UpdateControllerTest, ARequiredUpdateCannotBeDismissed)
{
    offer(QStringLiteral("1.6.0"), QStringLiteral("1.5.0"));
    EXPECT_EQ(check(), UpdateCheckStatus::forced);
    EXPECT_TRUE(state().isRequired);
    EXPECT_EQ(state().stage, UpdateStage::available);
    controller().dismiss();
    EXPECT_TRUE(state().isRequired);
    // Updating keeps the gate: only a newer check or the installation lifts it.
    controller().performUpdate();
    EXPECT_EQ(launcher->opened.size(), 1);
    EXPECT_TRUE(state().isRequired);
    offer(QStringLiteral("1.4.0"), QStringLiteral("1.0.0"));
    EXPECT_EQ(check(), UpdateCheckStatus::upToDate);
    EXPECT_EQ(state(), UpdateState{});
}

TEST_F(UpdateControllerTest, AForcedAnswerWhileAnUpdateWaitsForRestartMakesItRequired)
{
    offer(QStringLiteral("1.5.0"));
    check();
    updater->quitting.add(std::monostate{});
    EXPECT_TRUE(controller().installsOnQuit());
    EXPECT_EQ(state().stage, UpdateStage::readyToInstall);
    // Busy for a check: an optional answer is dropped, a forced one only marks the state required.
    EXPECT_EQ(check(), std::nullopt);
    EXPECT_EQ(state().stage, UpdateStage::readyToInstall);
    offer(QStringLiteral("1.6.0"), QStringLiteral("1.5.0"));
    EXPECT_EQ(check(), UpdateCheckStatus::forced);
    EXPECT_EQ(state().stage, UpdateStage::readyToInstall);
    EXPECT_TRUE(state().isRequired);
    controller().dismiss();
    EXPECT_TRUE(state().isRequired);
}

TEST_F(UpdateControllerTest, AFailedHandOffShowsItsMessageUntilLater)
{
    struct Case {
        const char *download;
        bool opens;
    };
    for (const Case c : {Case{"http://quellory.example/download", true}, Case{"file:///tmp/installer", true},
                         Case{"https://quellory.example/download", false}}) {
        launcher->opens = c.opens;
        offer(QStringLiteral("1.5.0"), QStringLiteral("1.0.0"), QString::fromLatin1(c.download));
        check();
        const qsizetype before = launcher->opened.size();
        controller().performUpdate();
        EXPECT_EQ(launcher->opened.size(), before + (c.opens ? 0 : 1)) << c.download; // only https reaches it
        EXPECT_EQ(state().stage, UpdateStage::available) << c.download;
        EXPECT_EQ(state().message, QString::fromLatin1(kUpdaterFailedMessage)) << c.download;
        EXPECT_TRUE(log.contains(QStringLiteral("[UpdateController] Sparkle hand-off failed: ")));
        controller().dismiss();
        EXPECT_EQ(state(), UpdateState{});
    }
}

TEST_F(UpdateControllerTest, AFailedCheckChangesNothingAndTheDailyTimerChecksAgain)
{
    offer(QStringLiteral("1.5.0"));
    check();
    const UpdateState shown = state();
    repository->failure = QStringLiteral("offline");
    EXPECT_EQ(check(), UpdateCheckStatus::checkFailed);
    EXPECT_EQ(state(), shown);

    repository->failure.reset();
    const std::size_t calls = repository->calls.size();
    scheduler.advance(kDailyUpdateCheckInterval);
    EXPECT_EQ(repository->calls.size(), calls + 1);
}

TEST_F(UpdateControllerTest, TheBannerSaysWhatTheStageOffers)
{
    UpdateController &target = controller();
    UpdateState available;
    available.stage = UpdateStage::available;
    available.manifest = offered(QStringLiteral("2.3.0"));
    UpdateBannerOffer offer = bannerModelFor(available, target);
    EXPECT_EQ(offer.title, QStringLiteral("Update to 2.3.0"));
    EXPECT_EQ(offer.body, QStringLiteral("A new version of Quellory is ready to install."));
    EXPECT_EQ(offer.actionLabel, QStringLiteral("Update now"));

    available.message = QString::fromLatin1(kUpdaterFailedMessage);
    EXPECT_EQ(bannerModelFor(available, target).body, QString::fromLatin1(kUpdaterFailedMessage));
    available.manifest.reset();
    EXPECT_EQ(bannerModelFor(available, target).title, QStringLiteral("Update available"));

    UpdateState ready;
    ready.stage = UpdateStage::readyToInstall;
    offer = bannerModelFor(ready, target);
    EXPECT_EQ(offer.title, QStringLiteral("Update ready"));
    EXPECT_EQ(offer.body, QStringLiteral("Restart Quellory to finish updating."));
    EXPECT_EQ(offer.actionLabel, QStringLiteral("Restart now"));
    ready.manifest = offered(QStringLiteral("2.3.0"));
    EXPECT_EQ(bannerModelFor(ready, target).title, QStringLiteral("Update to 2.3.0 ready"));

    struct Case {
        UpdateStage stage;
        bool required;
        bool signedIn;
        UpdateOverlayMode mode;
    };
    for (const Case c : {Case{UpdateStage::idle, true, true, UpdateOverlayMode::none},
                         Case{UpdateStage::available, true, false, UpdateOverlayMode::gate},
                         Case{UpdateStage::readyToInstall, true, true, UpdateOverlayMode::gate},
                         Case{UpdateStage::available, false, false, UpdateOverlayMode::none},
                         Case{UpdateStage::available, false, true, UpdateOverlayMode::banner}}) {
        UpdateState state;
        state.stage = c.stage;
        state.isRequired = c.required;
        EXPECT_EQ(updateOverlayMode(state, c.signedIn), c.mode);
    }
    EXPECT_TRUE(updatesGroupShown(UpdateMechanism::sparkle));
    EXPECT_FALSE(updatesGroupShown(UpdateMechanism::storeRedirect));
    EXPECT_FALSE(updatesGroupShown(UpdateMechanism::none));
}

// An updater that can install by itself, as some builds have; this build's opens the browser only.
class BackgroundUpdater final : public Updater {
public:
    explicit BackgroundUpdater(bool inBackground) : m_inBackground(inBackground) {}
    QCoro::Task<> start(UpdateHandOff) override { co_return; }
    bool installsInBackground() const override { return m_inBackground; }

private:
    bool m_inBackground;
};

TEST(AutomaticUpdatesTest, TheSwitchShowsOnlyWhereUpdatesInstallByThemselves)
{
    VirtualScheduler scheduler;
    const auto shown = [&scheduler](std::shared_ptr<Updater> updater, UpdateMechanism mechanism) {
        ProviderContainer container{scheduler,
                                    {updaterProvider.overrideWithValue(std::move(updater)),
                                     updateMechanismProvider.overrideWithValue(mechanism)}};
        return automaticUpdatesShown(container);
    };
    EXPECT_TRUE(shown(std::make_shared<BackgroundUpdater>(true), UpdateMechanism::sparkle));
    EXPECT_FALSE(shown(std::make_shared<BackgroundUpdater>(false), UpdateMechanism::sparkle));
    EXPECT_FALSE(shown(std::make_shared<BackgroundUpdater>(true), UpdateMechanism::storeRedirect));
    EXPECT_FALSE(
        shown(std::make_shared<AppcastUpdater>(AppcastUpdater::Dependencies{}), UpdateMechanism::sparkle))
        << "the browser's download installs nothing by itself";
}

// Turning automatic updates off cannot stop an update the updater already staged for the quit.
TEST(AutomaticUpdatesTest, TurningItOffWhileAnUpdateIsStagedSaysThatOneStillInstalls)
{
    const struct {
        const char *name;
        bool enabled;
        bool controllerMade;
        bool staged;
        bool toast;
    } cases[] = {
        {"off while staged", false, true, true, true},
        {"off with nothing staged", false, true, false, false},
        {"on while staged", true, true, true, false},
        {"off before any update check", false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        auto preferences = std::make_shared<PreferenceStore>();
        ProviderContainer container{
            scheduler,
            {updateServiceProvider.overrideWithValue(std::make_shared<UpdateService>(
                 UpdateService::Dependencies{std::make_shared<ScriptedUpdateRepository>(), preferences,
                                             &scheduler, [] { return QStringLiteral("1.4.0"); },
                                             [] { return 0; }})),
             updaterProvider.overrideWithValue(
                 std::shared_ptr<Updater>(std::make_shared<BackgroundUpdater>(true))),
             sharedPreferencesProvider.overrideWithValue(preferences)}};
        container.read(autoUpdateEnabledProvider);
        if (c.controllerMade)
            container.read(updateControllerProvider);
        if (c.staged)
            container.notifier(updateControllerProvider).markQuitForUpdate();
        setAutomaticUpdates(container, c.enabled);
        scheduler.runUntilIdle();
        EXPECT_EQ(container.read(autoUpdateEnabledProvider), c.enabled);
        const std::optional<Toast> &toast = container.notifier(toastControllerProvider).current();
        EXPECT_EQ(toast.has_value(), c.toast);
        if (toast && c.toast) {
            EXPECT_EQ(toast->message, QString::fromUtf8(kStagedUpdateStillInstallsToast));
            EXPECT_EQ(toast->tone, ToastTone::info);
        }
        EXPECT_EQ(container.exists(updateControllerProvider), c.controllerMade)
            << "the switch makes no controller";
    }
}

} // namespace
} // namespace quellory
