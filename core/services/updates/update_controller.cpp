/*
 * Turns update signals into one shown state plus a separate flag for whether an update installs at
 * quit. build() sets up the daily check and, under Sparkle, two listeners. Results come in through
 * show(), which keeps the latest available state so that markQuitForUpdate() can present it again
 * as ready to install. The providers' defaults are no mechanism, no updater and a check that only
 * logs.
 */
#include "core/services/updates/update_controller.h"

#include "platform/log/log.h"
#include "platform/providers/seams.h"

namespace quellory {

namespace {

// Dismissing at the installing stage still gives true; only skip prevents it there. At
// notDownloaded every choice gives false.
bool installsAfterChoice(const SparkleUserChoice &event)
{
    return event.stage == SparkleStage::installing && event.choice != SparkleChoice::skip;
}

} // namespace

const Provider<UpdateMechanism> updateMechanismProvider(QStringLiteral("updateMechanismProvider"),
                                                        [](Ref &) { return UpdateMechanism::none; });

const Provider<std::shared_ptr<SparkleUpdater>> sparkleUpdaterProvider(
    QStringLiteral("sparkleUpdaterProvider"), [](Ref &) { return std::shared_ptr<SparkleUpdater>(); });
const SeamRegistration sparkleUpdaterSeam(sparkleUpdaterProvider, "s21");

const Provider<Stream<std::monostate>> quitForUpdateEventsProvider(QStringLiteral("quitForUpdateEventsProvider"),
                                                                   [](Ref &) { return Stream<std::monostate>(); });
const SeamRegistration quitForUpdateEventsSeam(quitForUpdateEventsProvider, "s21");

const Provider<UpdateCheck> updateCheckProvider(QStringLiteral("updateCheckProvider"), [](Ref &) {
    return UpdateCheck([](bool) { logLine(QStringLiteral("[UpdateController] no update check in this build")); });
});
const SeamRegistration updateCheckSeam(updateCheckProvider, "s21");

UpdateControllerState UpdateController::build(Ref &ref)
{
    // Dropped first, so that a rebuild under another mechanism leaves no old timer or listener
    // running.
    m_dailyCheck.cancel();
    m_userChoices.cancel();
    m_quitForUpdate.cancel();
    const UpdateMechanism mechanism = ref.read(updateMechanismProvider);
    if (mechanism != UpdateMechanism::none) {
        // The callback uses `this`, so it first asks the token whether the controller is still
        // alive.
        m_dailyCheck = ref.scheduler().periodic(kDailyUpdateCheckInterval, [this, alive = ref.aliveToken()] {
            if (alive.isAlive())
                checkNow(true);
        });
    }
    if (mechanism == UpdateMechanism::sparkle)
        followSparkle(ref);
    return {};
}

void UpdateController::followSparkle(Ref &ref)
{
    // Subscribed before the updater is looked up, so quit announcements count even when there is
    // no updater.
    m_quitForUpdate = ref.read(quitForUpdateEventsProvider).listen([this](const std::monostate &) {
        markQuitForUpdate();
    });
    const auto updater = ref.read(sparkleUpdaterProvider);
    if (!updater)
        return;
    // Each choice overwrites the flag, so a skip while installing takes back an earlier yes.
    m_userChoices = updater->userChoices().listen(
        [this](const SparkleUserChoice &event) { m_installsOnQuit = installsAfterChoice(event); },
        [](std::exception_ptr error) {
            logLine(QStringLiteral("[UpdateController] Sparkle choice event failed: ") + exceptionMessage(error));
        });
}

void UpdateController::checkNow(bool force)
{
    ref().read(updateCheckProvider)(force);
}

void UpdateController::show(UpdateControllerState next)
{
    // Copied before the move below. Other stages leave the kept copy as it was.
    if (next.stage == UpdatePhase::available)
        m_keptAvailable = next;
    setState(std::move(next));
}

void UpdateController::markQuitForUpdate()
{
    // Set ahead of the forced test: a forced update stays on screen unchanged, yet still counts as
    // installing on quit.
    m_installsOnQuit = true;
    if (state().forced)
        return;
    UpdateControllerState next = m_keptAvailable.value_or(UpdateControllerState{});
    next.stage = UpdatePhase::readyToInstall;
    setState(std::move(next));
}

const NotifierProvider<UpdateController> updateControllerProvider(QStringLiteral("updateControllerProvider"),
                                                                  KeepAlive::yes);

} // namespace quellory
