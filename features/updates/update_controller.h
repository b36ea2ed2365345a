#pragma once

// The update controller: the update check's answers as one state that the banner and the
// "Update required" screen show, and the user's "Update now", "Restart now" and "Later". The
// updater it hands an update to is this build's: it opens the installer's https address in the
// browser; nothing is downloaded or run from here, and nothing installs in the background, so
// automatic updates count as off and an optional update always shows the banner.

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
class UrlLauncher;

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

// Whatever takes an offered update over.
class Updater {
public:
    virtual ~Updater() = default;
    // Starts the update of `manifest`, in the background or with the user; throws when it cannot.
    virtual void start(const ReleaseManifest &manifest, bool background) = 0;
    // One event each time the updater quits the application to install a downloaded update.
    virtual Stream<std::monostate> quitForUpdateEvents() { return {}; }
    // Whether it can download and install an update without the user: only then is there a choice
    // of automatic updates.
    virtual bool installsInBackground() const { return false; }
};

// Opens the manifest's "download_url" in the browser, only when it is an https address; in the
// background it does nothing (nothing is ever downloaded here).
class BrowserUpdater final : public Updater {
public:
    explicit BrowserUpdater(std::shared_ptr<UrlLauncher> launcher) : m_launcher(std::move(launcher)) {}
    void start(const ReleaseManifest &manifest, bool background) override;

private:
    std::shared_ptr<UrlLauncher> m_launcher;
};

// How this build updates: with its own updater (`sparkle`), which here is the browser's download of
// the installer.
extern const Provider<UpdateMechanism> updateMechanismProvider;
extern const Provider<std::shared_ptr<Updater>> updaterProvider;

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
    void runExclusive(void (UpdateController::*action)(UpdateState), UpdateState state);
    void updateViaUpdater(UpdateState earlier);
    void handOff(const UpdateState &base, bool background);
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
