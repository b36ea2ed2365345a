#include "features/updates/release_manifest.h"

#include "features/updates/semantic_version.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quellory {

namespace {

constexpr std::size_t kMaxNotes = 10;

[[noreturn]] void refuse(const std::string &why)
{
    throw std::invalid_argument("release manifest: " + why);
}

QString requiredText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        refuse(std::string("\"") + key + "\" must be a text");
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        refuse(std::string("\"") + key + "\" must be a text");
    return QString::fromStdString(it->get<std::string>());
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

} // namespace

ReleaseManifest releaseManifestFromJson(const Json &object)
{
    if (!object.is_object())
        refuse("the answer must be a JSON object");
    ReleaseManifest manifest;
    manifest.latestVersion = requiredText(object, "latest_version");
    manifest.minSupportedVersion = requiredText(object, "min_supported_version");
    manifest.downloadUrl = requiredText(object, "download_url");
    manifest.sha256 = optionalText(object, "sha256");
    manifest.notes = optionalText(object, "notes");
    if (const auto it = object.find("releases"); it != object.end() && !it->is_null()) {
        if (!it->is_array())
            refuse("\"releases\" must be a list");
        for (const Json &entry : *it) {
            if (!entry.is_object())
                refuse("a release must be an object");
            manifest.releases.push_back({requiredText(entry, "version"), requiredText(entry, "notes")});
        }
    }
    if (const auto it = object.find("rollout_percentage"); it != object.end() && !it->is_null()) {
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            refuse("\"rollout_percentage\" must be a number");
        manifest.rolloutPercentage = it->get<double>();
    }
    return manifest;
}

Json toJson(const ReleaseManifest &manifest)
{
    Json releases = Json::array();
    for (const ReleaseNotes &release : manifest.releases)
        releases.push_back(
            {{"version", release.version.toStdString()}, {"notes", release.notes.toStdString()}});
    return Json{{"latest_version", manifest.latestVersion.toStdString()},
                {"min_supported_version", manifest.minSupportedVersion.toStdString()},
                {"download_url", manifest.downloadUrl.toStdString()},
                {"sha256", textOrNull(manifest.sha256)},
                {"notes", textOrNull(manifest.notes)},
                {"releases", releases},
                {"rollout_percentage", manifest.rolloutPercentage}};
}

UpdateReleaseNotes buildReleaseNotes(const ReleaseManifest &manifest, const QString &runningVersion)
{
    const SemanticVersion latest = SemanticVersion::parse(manifest.latestVersion).withoutBuild();
    const SemanticVersion running = SemanticVersion::parse(runningVersion).withoutBuild();
    const QString notes = manifest.notes.value_or(QString()).trimmed();
    const bool fromHistory = !manifest.releases.empty() || notes.isEmpty();
    const std::vector<ReleaseNotes> candidates =
        fromHistory ? manifest.releases : std::vector<ReleaseNotes>{{manifest.latestVersion, notes}};

    std::vector<std::pair<SemanticVersion, ReleaseNotes>> kept;
    bool reachesRunning = false;
    for (const ReleaseNotes &entry : candidates) {
        SemanticVersion version;
        try {
            version = SemanticVersion::parse(entry.version).withoutBuild();
        } catch (const std::invalid_argument &) {
            continue;
        }
        if (version <= running) {
            reachesRunning = true;
            continue;
        }
        if (version > latest || entry.notes.trimmed().isEmpty())
            continue;
        kept.emplace_back(version, entry);
    }
    if (kept.empty())
        return {};
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    UpdateReleaseNotes result;
    for (std::size_t i = 0; i < kept.size() && i < kMaxNotes; ++i)
        result.entries.push_back(kept[i].second);
    result.olderNotes = fromHistory && (kept.size() > kMaxNotes || !reachesRunning);
    return result;
}

UpdateCheckStatus decideUpdateStatus(int cohort, const ReleaseManifest &manifest,
                                     const QString &runningVersion)
{
    const SemanticVersion running = SemanticVersion::parse(runningVersion);
    if (running < SemanticVersion::parse(manifest.minSupportedVersion))
        return UpdateCheckStatus::forced;
    const double rollout = std::trunc(manifest.rolloutPercentage);
    if (running < SemanticVersion::parse(manifest.latestVersion) && cohort < rollout)
        return UpdateCheckStatus::optional;
    return UpdateCheckStatus::upToDate;
}

} // namespace quellory
