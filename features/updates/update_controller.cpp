#include "features/updates/public/update_controller.h"

#include "features/preferences/public/auto_update.h"

#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "ui/toast/toast_controller.h"

#include <stdexcept>

namespace quellory {

UpdateState UpdateState::copyWith(UpdateStage newStage, std::optional<QString> newMessage) const
{
    UpdateState copy = *this;
    copy.stage = newStage;
    copy.message = std::move(newMessage);
    return copy;
}

UpdateState UpdateController::build(Ref &ref)
{
    m_dailyCheck.cancel();
    m_dailyCheck = ref.scheduler().periodic(kDailyUpdateCheckInterval, [this, alive = ref.aliveToken()] {
        if (alive.isAlive())
            detach(checkNow(true), QStringLiteral("UpdateController.dailyCheck"));
    });
    m_quitForUpdate = ref.read(updaterProvider)
                          ->quitForUpdateEvents()
                          .listen([this, alive = ref.aliveToken()](const std::monostate &) {
                              if (alive.isAlive())
                                  markQuitForUpdate();
                          });
    return {};
}

bool UpdateController::busyForCheck() const
{
    return m_actionRunning || state().stage == UpdateStage::readyToInstall;
}

QCoro::Task<std::optional<UpdateCheckStatus>> UpdateController::checkNow(bool force, bool userInitiated)
{
    const auto alive = aliveToken();
    const std::shared_ptr<UpdateService> service = ref().read(updateServiceProvider);
    const UpdateCheckResult result = co_await service->checkForUpdate(force);
    if (!alive.isAlive())
        co_return std::nullopt;
    const UpdateCheckStatus status = result.status;
    if (busyForCheck() && !(status == UpdateCheckStatus::forced && state().stage == UpdateStage::idle)) {
        // A waiting restart or a running action keeps its state; a forced answer still makes it required.
        if (status == UpdateCheckStatus::forced) {
            UpdateState required = state();
            required.isRequired = true;
            setState(std::move(required));
        }
        if (status == UpdateCheckStatus::forced || status == UpdateCheckStatus::checkFailed)
            co_return status;
        co_return std::nullopt;
    }
    switch (status) {
    case UpdateCheckStatus::upToDate:
        setState({});
        break;
    case UpdateCheckStatus::optional:
        offerOptional(UpdateState{UpdateStage::available, false, result.manifest, result.notes, std::nullopt},
                      userInitiated);
        if (!alive.isAlive())
            co_return std::nullopt;
        break;
    case UpdateCheckStatus::forced:
        setState(UpdateState{UpdateStage::available, true, result.manifest, result.notes, std::nullopt});
        break;
    case UpdateCheckStatus::checkFailed:
        break;
    }
    co_return status;
}

void UpdateController::offerOptional(UpdateState base, bool userInitiated)
{
    if (m_installsOnQuit && !userInitiated) {
        markReadyToInstall();
        return;
    }
    if (!m_installsOnQuit)
        m_pendingAvailable = base;
    // Automatic updates count as off here (nothing installs in the background): the banner offers it.
    setState(std::move(base));
}

void UpdateController::markReadyToInstall()
{
    setState(m_pendingAvailable.value_or(UpdateState{}).copyWith(UpdateStage::readyToInstall));
}

void UpdateController::markQuitForUpdate()
{
    m_installsOnQuit = true;
    if (!state().isRequired)
        markReadyToInstall();
}

void UpdateController::performUpdate()
{
    if (!state().manifest)
        return;
    runExclusive(state());
}

void UpdateController::restartToInstall()
{
    runExclusive(state());
}

void UpdateController::dismiss()
{
    if (!state().isRequired)
        setState({});
}

// "Update now" and "Restart now": one at a time; presses while one runs are ignored.
void UpdateController::runExclusive(UpdateState current)
{
    if (m_actionRunning)
        return;
    m_actionRunning = true;
    detach(clearActionWhenDone(updateViaUpdater(std::move(current))),
           QStringLiteral("UpdateController.update"));
}

QCoro::Task<> UpdateController::clearActionWhenDone(QCoro::Task<> action)
{
    const auto alive = aliveToken();
    std::exception_ptr failure;
    try {
        co_await std::move(action);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.isAlive())
        m_actionRunning = false;
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> UpdateController::updateViaUpdater(UpdateState earlier)
{
    if (!state().isRequired)
        setState({});
    co_await handOff(std::move(earlier), false);
}

QCoro::Task<> UpdateController::handOff(UpdateState base, bool background)
{
    const auto alive = aliveToken();
    if (!background)
        m_installsOnQuit = false;
    std::exception_ptr failure;
    try {
        if (!base.manifest)
            throw std::invalid_argument("no update is offered");
        const QString running = ref().read(runningAppVersionProvider)();
        co_await ref().read(updaterProvider)->start(UpdateHandOff{*base.manifest, running, background});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    logLine(QStringLiteral("[UpdateController] Sparkle hand-off failed: ") + exceptionMessage(failure));
    if (alive.isAlive())
        showFailure(std::move(base), QString::fromLatin1(kUpdaterFailedMessage));
}

void UpdateController::showFailure(UpdateState base, const QString &message)
{
    if (state().isRequired && !base.isRequired)
        base = state();
    setState(base.copyWith(UpdateStage::available, message));
}

const NotifierProvider<UpdateController> updateControllerProvider(QStringLiteral("updateControllerProvider"),
                                                                  KeepAlive::yes);

bool updatesGroupShown(UpdateMechanism mechanism)
{
    return mechanism != UpdateMechanism::none && mechanism != UpdateMechanism::storeRedirect;
}

bool automaticUpdatesShown(ProviderContainer &container)
{
    if (!updatesGroupShown(container.read(updateMechanismProvider)))
        return false;
    const auto updater = container.read(updaterProvider);
    return updater && updater->installsInBackground();
}

void setAutomaticUpdates(ProviderContainer &container, bool enabled)
{
    setAutoUpdateEnabled(container, enabled);
    if (enabled || !container.exists(updateControllerProvider))
        return;
    if (container.notifier(updateControllerProvider).installsOnQuit())
        showToast(container.notifier(toastControllerProvider),
                  QString::fromUtf8(kStagedUpdateStillInstallsToast), ToastTone::info);
}

void showUpdateCheckOutcome(ToastController &toasts, std::optional<UpdateCheckStatus> status)
{
    if (status == UpdateCheckStatus::checkFailed)
        showErrorToast(toasts, QString::fromUtf8(kUpdateCheckFailedToast));
    else if (status == UpdateCheckStatus::upToDate)
        showToast(toasts, QString::fromUtf8(kUpToDateToast));
}

} // namespace quellory
