#pragma once

// The update controller: the update check's answers as one state that the banner and the
// "Update required" screen show, and the user's "Update now", "Restart now" and "Later". The updater
// it hands an update to is this build's (appcast_updater.h): it installs nothing in the background,
// so automatic updates count as off and an optional update always shows the banner.

#include "features/updates/appcast_updater.h"
#include "features/updates/update_service.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"
#include "platform/providers/stream.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace quellory {

class ToastController;

inline constexpr Duration kDailyUpdateCheckInterval = std::chrono::hours(24);
inline constexpr auto kUpdaterFailedMessage = "The updater couldn't start. Try again in a moment.";

struct UpdateState {
    UpdateStage stage = UpdateStage::idle;
    // The running version is no longer supported: the blocking screen shows and "Later" does nothing.
    bool isRequired = false;
    std::optional<ReleaseManifest> manifest;
    UpdateReleaseNotes notes;
    // Replaces the banner's default body, or stands on the blocking screen.
    std::optional<QString> message;

    // The same update at another stage; the message is always replaced (none clears it).
    UpdateState copyWith(UpdateStage newStage, std::optional<QString> newMessage = std::nullopt) const;
    bool operator==(const UpdateState &) const = default;
};

class UpdateController final : public Notifier<UpdateState> {
public:
    UpdateState build(Ref &ref) override;

    // Runs the update check and applies its answer; answers the status, or none when the answer
    // was dropped (the controller went, or an action is under way).
    QCoro::Task<std::optional<UpdateCheckStatus>> checkNow(bool force = false, bool userInitiated = false);
    // "Update now": hands the shown update to the updater.
    void performUpdate();
    // "Restart now".
    void restartToInstall();
    // "Later": back to idle unless the update is required.
    void dismiss();
    // The updater quits to install: ready to install unless a required update shows.
    void markQuitForUpdate();

    bool installsOnQuit() const { return m_installsOnQuit; }
    bool runsDailyCheck() const { return m_dailyCheck.isActive(); }

private:
    bool busyForCheck() const;
    void offerOptional(UpdateState base, bool userInitiated);
    void markReadyToInstall();
    void runExclusive(UpdateState state);
    QCoro::Task<> clearActionWhenDone(QCoro::Task<> action);
    QCoro::Task<> updateViaUpdater(UpdateState earlier);
    QCoro::Task<> handOff(UpdateState base, bool background);
    void showFailure(UpdateState base, const QString &message);

    Timer m_dailyCheck;
    StreamSubscription m_quitForUpdate;
    bool m_installsOnQuit = false;
    bool m_actionRunning = false;
    std::optional<UpdateState> m_pendingAvailable;
};

extern const NotifierProvider<UpdateController> updateControllerProvider;

// The settings' "Updates" rows show where the application updates itself, not where a store does.
bool updatesGroupShown(UpdateMechanism mechanism);
inline constexpr auto kCheckForUpdatesLabel = "Check for updates";
inline constexpr auto kCheckingForUpdatesLabel = "Checking…";
inline constexpr auto kUpdateCheckFailedToast =
    "Couldn't check for updates. Check your connection and try again.";
inline constexpr auto kUpToDateToast = "You're on the latest version.";
// The settings' "Automatic updates" switch: shown with the "Updates" rows, and only where the
// updater installs on its own.
bool automaticUpdatesShown(ProviderContainer &container);
inline constexpr auto kStagedUpdateStillInstallsToast =
    "The update already downloaded still installs when you quit Quellory.";
// The switch's setter: stores the choice; turning it off while an update is staged to install at
// quit says that one still installs.
void setAutomaticUpdates(ProviderContainer &container, bool enabled);
// The settings button's answer: an error toast for a failed check, a success toast when up to date,
// nothing otherwise (the banner or the blocking screen shows an update).
void showUpdateCheckOutcome(ToastController &toasts, std::optional<UpdateCheckStatus> status);

} // namespace quellory
