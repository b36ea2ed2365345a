#pragma once

// A release service for the update tests: answers a set manifest, fails, or never answers.

#include "features/updates/update_service.h"
#include "platform/async/shared_future.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace quellory::testing {

class ScriptedUpdateRepository final : public UpdateRepository {
public:
    // A fetch still waiting ends, so that its frames do not outlive the test.
    ~ScriptedUpdateRepository() override
    {
        for (Completer<ReleaseManifest> &waiting : pending)
            waiting.completeError(std::make_exception_ptr(std::runtime_error("the service went away")));
    }
    QCoro::Task<ReleaseManifest> fetchManifest(QString platform, int cohort) override
    {
        calls.push_back({platform, cohort});
        if (hangs) {
            Completer<ReleaseManifest> never;
            pending.push_back(never);
            co_return co_await never.future();
        }
        if (failure)
            throw std::runtime_error(failure->toStdString());
        ReleaseManifest answer = manifest; // co_return would move from the member
        co_return answer;
    }

    ReleaseManifest manifest;
    std::optional<QString> failure;
    bool hangs = false;
    std::vector<std::pair<QString, int>> calls;
    std::vector<Completer<ReleaseManifest>> pending;
};

inline ReleaseManifest offered(QString latest, QString minimum = QStringLiteral("1.0.0"),
                               double rollout = 100)
{
    ReleaseManifest manifest;
    manifest.latestVersion = std::move(latest);
    manifest.minSupportedVersion = std::move(minimum);
    manifest.downloadUrl = QStringLiteral("https://quellory.example/download");
    manifest.releases = {{QStringLiteral("1.5.0"), QStringLiteral("New")},
                         {QStringLiteral("1.4.0"), QStringLiteral("Old")}};
    manifest.rolloutPercentage = rollout;
    return manifest;
}

} // namespace quellory::testing
