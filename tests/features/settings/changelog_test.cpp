// The changelog cut to its releases, and the notes of an update as one Markdown text.

#include "features/settings/public/changelog.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The body starts at a level-two heading with a space and a bracketed number, so Unreleased falls
// away with the preamble. A reference line is removed together with its line break when it begins
// the line and points to http or https. Windows and old Mac line breaks become plain newlines,
// trailing ones are trimmed, and a text without a numbered release gives an empty body.
TEST(ChangelogTest, TheBodyStartsAtTheFirstNumberedReleaseAndDropsWebReferences)
{
    const struct {
        const char *name;
        const char *text;
        const char *body;
    } cases[] = {
        {"unreleased section dropped with the preamble",
         "# Changelog\nintro\n\n## [Unreleased]\n- wip\n\n## [1.4.0] - 2026-01-02\n- fix\n",
         "## [1.4.0] - 2026-01-02\n- fix"},
        {"level three and no-space headings do not start it",
         "### [1.0.0]\n##[1.1.0]\n## [2.0.0]\nnotes", "## [2.0.0]\nnotes"},
        {"web references go wherever they stand; other schemes and later references stay",
         "## [1.0.0]\n[1.0.0]: https://x.test/1\n- a\n[ftp]: ftp://x.test\nsee [1.0.0]: http://x.test\n"
         "[old]:   http://x.test/old",
         "## [1.0.0]\n- a\n[ftp]: ftp://x.test\nsee [1.0.0]: http://x.test"},
        {"every line break form", "pre\r\n## [3.1]\r\none\rtwo\n", "## [3.1]\none\ntwo"},
        {"only a preamble", "# Changelog\nNothing released yet.\n", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(extractChangelogBody(QString::fromUtf8(c.text)).toStdString(), c.body) << c.name;
}

TEST(ChangelogTest, ThePackagedChangelogHasReleases)
{
    // The loaded text must begin directly at a release heading, so the preamble has to be gone by
    // the time it is returned.
    EXPECT_TRUE(loadChangelogText().startsWith(QStringLiteral("## [")));
}

TEST(ChangelogTest, WhatsNewJoinsTheReleasesAndNamesOlderNotesLast)
{
    UpdateReleaseNotes notes;
    // The notes carry stray blank space on both sides, which must be trimmed so that exactly one
    // blank line separates a heading from its notes and one release from the next.
    notes.entries = {{QStringLiteral("2.1.0"), QStringLiteral("\n- Faster sync\n  ")},
                     {QStringLiteral("2.0.0"), QStringLiteral("- New editor")}};
    EXPECT_EQ(whatsNewMarkdown(notes),
              QStringLiteral("## 2.1.0\n\n- Faster sync\n\n## 2.0.0\n\n- New editor"));
    notes.olderNotes = true;
    // The flag only adds a closing line after the last release.
    EXPECT_TRUE(whatsNewMarkdown(notes).endsWith(
        QStringLiteral("- New editor\n\n_Notes for older releases are in the changelog in Settings once you update._")));
    // No entries give an empty text, without a stray heading. Qt treats null and empty strings as
    // equal here, so either result passes.
    EXPECT_EQ(whatsNewMarkdown({}), QString());
}

} // namespace
} // namespace quellory
