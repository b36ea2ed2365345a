#pragma once

// The update controller: whether a newer version is available, being downloaded or ready to install
// at quit. It starts idle on every build; where the build updates itself it asks the update check
// once a day, and under the Sparkle framework it follows the user's choices in the framework's
// prompt and its announcements that the application quits to install.

#include "core/model/statistics_account.h"
#include "core/types/enums.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace quellory {

inline constexpr Duration kDailyUpdateCheckInterval = std::chrono::hours(24);

struct UpdateControllerState {
    UpdatePhase stage = UpdatePhase::idle;
    bool forced = false;
    std::vector<ReleaseNotes> releaseNotes;
    // The notes do not reach back to the running version.
    bool releaseNotesPartial = false;
    std::optional<QString> latestVersion;
    std::optional<QString> downloadUrl;
    std::optional<double> downloadProgress;
    std::optional<QString> error;
    std::optional<QString> storePageUrl;
    bool operator==(const UpdateControllerState &) const = default;
};

struct SparkleUserChoice {
    SparkleChoice choice = SparkleChoice::dismiss;
    SparkleStage stage = SparkleStage::notDownloaded;
};

// The bridge to the Sparkle update framework: the user's choices in its prompt.
class SparkleUpdater {
public:
    virtual ~SparkleUpdater() = default;
    virtual Stream<SparkleUserChoice> userChoices() = 0;
};

// How this build updates: Linux builds never update from inside the application.
extern const Provider<UpdateMechanism> updateMechanismProvider;
// None where the build has no Sparkle framework.
extern const Provider<std::shared_ptr<SparkleUpdater>> sparkleUpdaterProvider;
// One event each time the update checker announces the quit that installs an update.
extern const Provider<Stream<std::monostate>> quitForUpdateEventsProvider;
// Runs the update check (`force` sets its once-a-day throttle aside) and moves the controller to the
// stage it finds. Where no check is built it does nothing.
using UpdateCheck = std::function<void(bool force)>;
extern const Provider<UpdateCheck> updateCheckProvider;

class UpdateController final : public Notifier<UpdateControllerState> {
public:
    UpdateControllerState build(Ref &ref) override;

    void checkNow(bool force);
    // The application quits to install: the update installs on quit, and unless a forced update is
    // shown the controller shows the kept available update (or idle) as ready to install.
    void markQuitForUpdate();
    // What the check found: shown now, and an available update also kept for the install at quit.
    void show(UpdateControllerState next);

    bool installsOnQuit() const { return m_installsOnQuit; }
    bool runsDailyCheck() const { return m_dailyCheck.isActive(); }
    bool followsSparkle() const { return m_userChoices.isActive() || m_quitForUpdate.isActive(); }

private:
    void followSparkle(Ref &ref);

    Timer m_dailyCheck;
    StreamSubscription m_userChoices;
    StreamSubscription m_quitForUpdate;
    bool m_installsOnQuit = false;
    std::optional<UpdateControllerState> m_keptAvailable;
};

extern const NotifierProvider<UpdateController> updateControllerProvider;

} // namespace quellory
