#include "features/updates/release_manifest.h"

#include "features/updates/semantic_version.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

TEST(SemanticVersionTest, OrdersByPrecedenceThenBuild)
{
    // Each version ranks below the next.
    const QStringList ascending = {
        QStringLiteral("1.0.0-alpha"), QStringLiteral("1.0.0-alpha.1"), QStringLiteral("1.0.0-alpha.beta"),
        QStringLiteral("1.0.0-beta"),  QStringLiteral("1.0.0-beta.2"),  QStringLiteral("1.0.0-beta.11"),
        QStringLiteral("1.0.0-rc.1"),  QStringLiteral("1.0.0"),         QStringLiteral("1.0.0+1"),
        QStringLiteral("1.0.0+1.a"),   QStringLiteral("1.0.0+2"),       QStringLiteral("1.0.1"),
        QStringLiteral("1.9.0"),       QStringLiteral("1.10.0"),        QStringLiteral("2.0.0"),
        QStringLiteral("10.0.0")};
    for (qsizetype i = 0; i + 1 < ascending.size(); ++i) {
        const auto lower = SemanticVersion::parse(ascending[i]);
        const auto higher = SemanticVersion::parse(ascending[i + 1]);
        EXPECT_LT(lower, higher) << ascending[i].toStdString() << " < " << ascending[i + 1].toStdString();
        EXPECT_GT(higher, lower);
    }
    EXPECT_EQ(SemanticVersion::parse(QStringLiteral("1.4.0+212")).withoutBuild(),
              SemanticVersion::parse(QStringLiteral("1.4.0")));
}

TEST(SemanticVersionTest, RefusesWhatIsNotAVersion)
{
    for (const QString &text :
         {QStringLiteral(""), QStringLiteral("unknown"), QStringLiteral("1.4"), QStringLiteral("1.4.0.1"),
          QStringLiteral("01.4.0"), QStringLiteral("1.4.0-"), QStringLiteral("1.4.0+"),
          QStringLiteral("1.4.0-a..b"), QStringLiteral(" 1.4.0"), QStringLiteral("1.4.0\n"),
          QStringLiteral("99999999999.0.0")}) {
        try {
            SemanticVersion::parse(text);
            ADD_FAILURE() << "parsed " << text.toStdString();
        } catch (const std::invalid_argument &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Could not parse \"%1\".").arg(text));
        }
    }
}

Json manifestJson()
{
    return parseJson(std::string_view(R"({"latest_version": "1.5.0", "min_supported_version": "1.0.0",
        "download_url": "https://quellory.example/Quellory-1.5.0.tar.gz", "sha256": "ab12",
        "notes": "Faster sync", "releases": [{"version": "1.5.0", "notes": "Faster sync"}],
        "rollout_percentage": 49.9})"));
}

TEST(ReleaseManifestTest, ReadsEveryKeyAndWritesThemBack)
{
    const ReleaseManifest manifest = releaseManifestFromJson(manifestJson());
    EXPECT_EQ(manifest.latestVersion, QStringLiteral("1.5.0"));
    EXPECT_EQ(manifest.sha256, QStringLiteral("ab12"));
    ASSERT_EQ(manifest.releases.size(), 1u);
    EXPECT_EQ(manifest.rolloutPercentage, 49.9);
    EXPECT_EQ(releaseManifestFromJson(toJson(manifest)), manifest);

    const ReleaseManifest minimal = releaseManifestFromJson(parseJson(std::string_view(
        R"({"latest_version": "1.5.0", "min_supported_version": "1.0.0", "download_url": "https://x"})")));
    EXPECT_TRUE(minimal.releases.empty());
    EXPECT_EQ(minimal.rolloutPercentage, 100);
    EXPECT_FALSE(minimal.notes);
}

TEST(ReleaseManifestTest, RefusesAMissingOrMistypedValue)
{
    const auto without = [](const char *key) {
        Json json = manifestJson();
        json.erase(key);
        return json;
    };
    const auto with = [](const char *key, Json value) {
        Json json = manifestJson();
        json[key] = std::move(value);
        return json;
    };
    for (const Json &bad :
         {without("latest_version"), without("min_supported_version"), without("download_url"),
          with("latest_version", 150), with("notes", 3), with("releases", "1.5.0"),
          with("releases", parseJson(std::string_view(R"([{"version": "1.5.0"}])"))),
          with("releases", parseJson(std::string_view(R"([{"notes": "x"}])"))),
          with("rollout_percentage", "50"), Json::array()}) {
        EXPECT_THROW(releaseManifestFromJson(bad), std::invalid_argument) << bad.dump();
    }
}

ReleaseManifest manifestWith(std::vector<ReleaseNotes> releases, QString latest = QStringLiteral("1.5.0"),
                             std::optional<QString> notes = std::nullopt)
{
    ReleaseManifest manifest;
    manifest.latestVersion = std::move(latest);
    manifest.minSupportedVersion = QStringLiteral("1.0.0");
    manifest.downloadUrl = QStringLiteral("https://quellory.example/download");
    manifest.notes = std::move(notes);
    manifest.releases = std::move(releases);
    return manifest;
}

QStringList versionsOf(const UpdateReleaseNotes &notes)
{
    QStringList versions;
    for (const ReleaseNotes &entry : notes.entries)
        versions << entry.version;
    return versions;
}

TEST(ReleaseNotesTest, KeepsTheReleasesBetweenRunningAndLatest)
{
    const QString running = QStringLiteral("1.4.0");
    // Reaching back to the running version: complete.
    auto notes =
        buildReleaseNotes(manifestWith({{"1.4.0", "Old"}, {"1.5.0", "New"}, {"1.4.1", "Fix"}}), running);
    EXPECT_EQ(versionsOf(notes), (QStringList{"1.5.0", "1.4.1"}));
    EXPECT_FALSE(notes.olderNotes);
    // Without the running version's entry: the same two, partial.
    notes = buildReleaseNotes(manifestWith({{"1.5.0", "New"}, {"1.4.1", "Fix"}}), running);
    EXPECT_EQ(versionsOf(notes), (QStringList{"1.5.0", "1.4.1"}));
    EXPECT_TRUE(notes.olderNotes);
    // Above the latest, blank notes and unreadable versions are skipped; build identifiers ignored.
    notes = buildReleaseNotes(
        manifestWith(
            {{"1.6.0", "Later"}, {"1.5.0+9", "New"}, {"1.4.5", "  "}, {"next", "?"}, {"1.4.0+3", "Here"}}),
        QStringLiteral("1.4.0+212"));
    EXPECT_EQ(versionsOf(notes), (QStringList{"1.5.0+9"}));
    EXPECT_FALSE(notes.olderNotes);
}

TEST(ReleaseNotesTest, CutsToTenNewestAndMarksTheCut)
{
    std::vector<ReleaseNotes> releases{{"1.4.0", "Running"}};
    for (int patch = 1; patch <= 12; ++patch)
        releases.push_back({QStringLiteral("1.4.%1").arg(patch), QStringLiteral("Fix %1").arg(patch)});
    const auto notes =
        buildReleaseNotes(manifestWith(releases, QStringLiteral("1.4.12")), QStringLiteral("1.4.0"));
    ASSERT_EQ(notes.entries.size(), 10u);
    EXPECT_EQ(notes.entries.front().version, QStringLiteral("1.4.12"));
    EXPECT_EQ(notes.entries.back().version, QStringLiteral("1.4.3"));
    EXPECT_TRUE(notes.olderNotes);
}

TEST(ReleaseNotesTest, WithoutAHistoryTheManifestsNotesStandAlone)
{
    // One entry from the notes, never partial.
    auto notes =
        buildReleaseNotes(manifestWith({}, QStringLiteral("1.5.0"), QStringLiteral("  Faster sync\n")),
                          QStringLiteral("1.4.0"));
    ASSERT_EQ(notes.entries.size(), 1u);
    EXPECT_EQ(notes.entries[0].version, QStringLiteral("1.5.0"));
    EXPECT_EQ(notes.entries[0].notes, QStringLiteral("Faster sync"));
    EXPECT_FALSE(notes.olderNotes);
    // Notes of only spaces and no history: nothing.
    notes = buildReleaseNotes(manifestWith({}, QStringLiteral("1.5.0"), QStringLiteral("   ")),
                              QStringLiteral("1.4.0"));
    EXPECT_TRUE(notes.entries.empty());
    EXPECT_FALSE(notes.olderNotes);
}

TEST(UpdateDecisionTest, MinimumForcesAndTheRolloutPicksCohorts)
{
    ReleaseManifest manifest = manifestWith({});
    manifest.minSupportedVersion = QStringLiteral("1.5.0");
    manifest.rolloutPercentage = 0;
    EXPECT_EQ(decideUpdateStatus(99, manifest, QStringLiteral("1.4.0")), UpdateCheckStatus::forced);

    manifest.minSupportedVersion = QStringLiteral("1.0.0");
    struct Case {
        double rollout;
        int cohort;
        UpdateCheckStatus status;
    };
    for (const Case c :
         {Case{30, 0, UpdateCheckStatus::optional}, Case{30, 29, UpdateCheckStatus::optional},
          Case{30, 30, UpdateCheckStatus::upToDate}, Case{30, 99, UpdateCheckStatus::upToDate},
          Case{49.9, 48, UpdateCheckStatus::optional}, Case{49.9, 49, UpdateCheckStatus::upToDate},
          Case{100, 99, UpdateCheckStatus::optional}, Case{0, 0, UpdateCheckStatus::upToDate}}) {
        manifest.rolloutPercentage = c.rollout;
        EXPECT_EQ(decideUpdateStatus(c.cohort, manifest, QStringLiteral("1.4.0")), c.status)
            << c.rollout << " / " << c.cohort;
    }
    manifest.rolloutPercentage = 100;
    EXPECT_EQ(decideUpdateStatus(0, manifest, QStringLiteral("1.5.0")), UpdateCheckStatus::upToDate);
    EXPECT_EQ(decideUpdateStatus(0, manifest, QStringLiteral("1.5.0-rc.1")), UpdateCheckStatus::optional);
}

} // namespace
} // namespace quellory
