#include "features/updates/update_service.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/api/api_task.h"
#include "core/session/auth/bounded_wait.h"
#include "core/session/preference_store.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"

#include <QRandomGenerator>

#include <stdexcept>

namespace quellory {

namespace {

const QString kLastCheck = QString::fromLatin1(kLastUpdateCheckKey);
const QString kCohort = QString::fromLatin1(kUpdateRolloutCohortKey);

qint64 millisecondsOf(TimePoint time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

QCoro::Task<ReleaseManifest> sendFetch(std::shared_ptr<HttpClient> client, QString platform, int cohort)
{
    const Response response =
        co_await client->get(QString::fromLatin1(kAppVersionPath),
                             QueryParameters{{QStringLiteral("platform"), platform},
                                             {QStringLiteral("channel"), QStringLiteral("stable")},
                                             {QStringLiteral("cohort"), QString::number(cohort)}});
    co_return releaseManifestFromJson(response.json());
}

// Logs a failed preference write or removal and lets the check go on.
QCoro::Task<> keepGoing(QCoro::Task<> write, QString failureLine)
{
    try {
        co_await std::move(write);
    } catch (...) {
        logLine(failureLine + exceptionMessage(std::current_exception()));
    }
}

} // namespace

QCoro::Task<ReleaseManifest> HttpUpdateRepository::fetchManifest(QString platform, int cohort)
{
    auto manifest = co_await withApiErrors(sendFetch(m_client, std::move(platform), cohort));
    co_return manifest;
}

bool UpdateService::throttled() const
{
    try {
        const std::optional<qint64> last = m_dependencies.preferences->getInt(kLastCheck);
        if (!last)
            return false;
        const qint64 now = millisecondsOf(m_dependencies.scheduler->clock().now());
        return now - *last < std::chrono::duration_cast<std::chrono::milliseconds>(kUpdateThrottle).count();
    } catch (...) {
        logLine(QStringLiteral("[UpdateService] throttle read failed: ") +
                exceptionMessage(std::current_exception()));
        return false;
    }
}

int UpdateService::cohort() const
{
    std::optional<qint64> stored;
    try {
        stored = m_dependencies.preferences->getInt(kCohort);
    } catch (...) {
        stored.reset(); // a value of another type is replaced like an out-of-range one
    }
    if (stored && *stored >= 0 && *stored <= 99)
        return int(*stored);
    const int drawn = m_dependencies.drawCohort();
    detach(keepGoing(m_dependencies.preferences->setValue(kCohort, qint64(drawn)),
                     QStringLiteral("[UpdateService] cohort write failed: ")),
           QStringLiteral("UpdateService.cohort"));
    return drawn;
}

void UpdateService::markChecked(UpdateCheckStatus status) const
{
    PreferenceStore &preferences = *m_dependencies.preferences;
    if (status == UpdateCheckStatus::forced) {
        // The next check must not be throttled: the user cannot go on until they update.
        detach(keepGoing(preferences.removeKey(kLastCheck),
                         QStringLiteral("[UpdateService] throttle clear failed: ")),
               QStringLiteral("UpdateService.clearThrottle"));
        return;
    }
    const qint64 now = millisecondsOf(m_dependencies.scheduler->clock().now());
    detach(keepGoing(preferences.setValue(kLastCheck, now),
                     QStringLiteral("[UpdateService] mark-checked write failed: ")),
           QStringLiteral("UpdateService.markChecked"));
}

QCoro::Task<UpdateCheckResult> UpdateService::check()
{
    const int drawnCohort = cohort();
    const std::optional<ReleaseManifest> fetched = co_await awaitWithin<ReleaseManifest>(
        *m_dependencies.scheduler, kUpdateFetchLimit,
        m_dependencies.repository->fetchManifest(QString::fromLatin1(kUpdatePlatform), drawnCohort));
    if (!fetched)
        throw std::runtime_error("the version check took longer than 12 s");
    const QString running = m_dependencies.runningVersion();
    const UpdateCheckStatus status = decideUpdateStatus(drawnCohort, *fetched, running);
    markChecked(status);
    if (status == UpdateCheckStatus::upToDate)
        co_return UpdateCheckResult{};
    co_return UpdateCheckResult{status, *fetched, buildReleaseNotes(*fetched, running)};
}

QCoro::Task<UpdateCheckResult> UpdateService::checkForUpdate(bool force)
{
    try {
        if (!force && throttled())
            co_return UpdateCheckResult{};
        auto result = co_await check();
        co_return result;
    } catch (...) {
        logLine(QStringLiteral("[UpdateService] check failed (non-fatal): ") +
                exceptionMessage(std::current_exception()));
    }
    co_return UpdateCheckResult{UpdateCheckStatus::checkFailed, std::nullopt, {}};
}

const Provider<std::shared_ptr<UpdateRepository>>
    updateRepositoryProvider(QStringLiteral("updateRepositoryProvider"),
                             [](Ref &ref) -> std::shared_ptr<UpdateRepository> {
                                 return std::make_shared<HttpUpdateRepository>(ref.watch(apiClientProvider));
                             });

const Provider<std::function<QString()>>
    runningAppVersionProvider(QStringLiteral("runningAppVersionProvider"), [](Ref &ref) {
        const std::weak_ptr<ApiConfig> config = ref.watch(apiConfigProvider);
        return std::function<QString()>([config] {
            const auto current = config.lock();
            return current ? current->clientVersion() : QStringLiteral("unknown");
        });
    });

const Provider<std::shared_ptr<UpdateService>>
    updateServiceProvider(QStringLiteral("updateServiceProvider"), [](Ref &ref) {
        return std::make_shared<UpdateService>(UpdateService::Dependencies{
            ref.watch(updateRepositoryProvider), ref.watch(sharedPreferencesProvider), &ref.scheduler(),
            ref.watch(runningAppVersionProvider),
            [] { return int(QRandomGenerator::global()->bounded(100)); }});
    });

} // namespace quellory
