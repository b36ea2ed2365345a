#pragma once

// The update check: asks the service which version is current (at most once a day unless forced),
// through a stable per-installation rollout cohort, and answers what this copy must do. It never
// fails: any problem is the status "check failed".

#include "features/updates/release_manifest.h"
#include "platform/async/clock.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class HttpClient;
class PreferenceStore;
class Scheduler;

inline constexpr auto kLastUpdateCheckKey = "last_update_check_ms";
inline constexpr auto kUpdateRolloutCohortKey = "update_rollout_cohort";
inline constexpr auto kAppVersionPath = "/api/v1/app/version";
// This build's platform word; its release notes are built as for the desktop platforms.
inline constexpr auto kUpdatePlatform = "linux";
inline constexpr Duration kUpdateFetchLimit = std::chrono::seconds(12);
inline constexpr Duration kUpdateThrottle = std::chrono::hours(24);

struct UpdateCheckResult {
    UpdateCheckStatus status = UpdateCheckStatus::upToDate;
    std::optional<ReleaseManifest> manifest;
    UpdateReleaseNotes notes;
};

class UpdateRepository {
public:
    virtual ~UpdateRepository() = default;
    // GET "/api/v1/app/version"?platform=…&channel=stable&cohort=…; throws ApiError, or
    // std::invalid_argument for a manifest that does not read.
    virtual QCoro::Task<ReleaseManifest> fetchManifest(QString platform, int cohort) = 0;
};

class HttpUpdateRepository final : public UpdateRepository {
public:
    explicit HttpUpdateRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    QCoro::Task<ReleaseManifest> fetchManifest(QString platform, int cohort) override;

private:
    std::shared_ptr<HttpClient> m_client;
};

class UpdateService {
public:
    struct Dependencies {
        std::shared_ptr<UpdateRepository> repository;
        std::shared_ptr<PreferenceStore> preferences;
        Scheduler *scheduler = nullptr; // its clock is the check's
        // The running build's version ("1.4.0", "1.4.0+212").
        std::function<QString()> runningVersion;
        // A uniformly drawn cohort, 0 … 99.
        std::function<int()> drawCohort;
    };

    explicit UpdateService(Dependencies dependencies) : m_dependencies(std::move(dependencies)) {}

    // Unless forced, answers up to date without asking while the last check is under 24 hours old.
    // Never throws.
    QCoro::Task<UpdateCheckResult> checkForUpdate(bool force);

private:
    bool throttled() const;
    int cohort() const;
    QCoro::Task<UpdateCheckResult> check();
    void markChecked(UpdateCheckStatus status) const;

    Dependencies m_dependencies;
};

extern const Provider<std::shared_ptr<UpdateRepository>> updateRepositoryProvider;
// The running version the check compares: the service client's version text.
extern const Provider<std::function<QString()>> runningAppVersionProvider;
extern const Provider<std::shared_ptr<UpdateService>> updateServiceProvider;

} // namespace quellory
