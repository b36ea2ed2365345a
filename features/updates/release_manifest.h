#pragma once

// The service's answer to "which version is current": the release manifest, the release notes
// between the running and the latest version, and what the running version must do.

#include "core/model/statistics_account.h"
#include "core/types/enums.h"
#include "features/settings/public/changelog.h"
#include "platform/json/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

// The check's answer and the update controller's stages, by the names this feature uses.
using UpdateCheckStatus = UpdateStatus;
using UpdateStage = UpdatePhase;

struct ReleaseManifest {
    QString latestVersion;
    QString minSupportedVersion;
    QString downloadUrl;
    std::optional<QString> sha256;
    std::optional<QString> notes;
    std::vector<ReleaseNotes> releases;
    // The share of cohorts, 0 … 100, offered the optional update; a fraction counts as its integer part.
    double rolloutPercentage = 100;

    bool operator==(const ReleaseManifest &) const = default;
};

// Throws std::invalid_argument when a required key is missing, a value has the wrong type, or a
// "releases" entry lacks its version or notes.
ReleaseManifest releaseManifestFromJson(const Json &object);
// The seven keys, absent optional ones as null.
Json toJson(const ReleaseManifest &manifest);

// The notes of the releases above `runningVersion` up to the latest one, newest first, at most 10;
// marked partial when more qualified or when the history does not reach back to the running version.
// Throws when `runningVersion` is not a version.
UpdateReleaseNotes buildReleaseNotes(const ReleaseManifest &manifest, const QString &runningVersion);

// Forced below the minimum; optional below the latest for cohorts under the rollout; else up to date.
// Throws when a version does not parse.
UpdateCheckStatus decideUpdateStatus(int cohort, const ReleaseManifest &manifest,
                                     const QString &runningVersion);

} // namespace quellory
