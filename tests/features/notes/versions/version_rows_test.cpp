// The rows of a version list and the marks of the preview: the badge of a change source, the
// row's texts, and the tint and accent of each change mark.

#include "core/time/date_labels.h"
#include "features/notes/versions/version_history_models.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(VersionMarksTest, TheThreeMarksHaveTheirColoursAndUnchangedHasNone)
{
    // The three inputs differ from one another and from the fixed colours expected below, so a
    // mixed-up argument would show.
    const QColor ink4(0x44, 0x44, 0x44);
    const QColor ink5(0x55, 0x55, 0x55);
    const QColor warning(0xEE, 0xAA, 0x00);
    const ChangeMarkColors removed = changeMarkColors(BlockChange::removed, ink4, ink5, warning);
    EXPECT_EQ(removed.accent, ink4);
    // QColor::rgb() reports full opacity whatever the alpha is, so this compares the hue alone and
    // the alpha is checked separately.
    EXPECT_EQ(removed.tint.rgb(), ink5.rgb());
    // The tolerance leaves room for rounding of the alpha. Kept in 8 bits, 0.06 would become
    // 15/255, about 0.0588.
    EXPECT_NEAR(removed.tint.alphaF(), 0.06, 0.005);
    const ChangeMarkColors modified = changeMarkColors(BlockChange::modified, ink4, ink5, warning);
    // The tint of a modified block is a fixed colour; only its accent follows the warning colour
    // passed in.
    EXPECT_EQ(modified.tint.rgb(), QColor(0xD9, 0x9C, 0x3B).rgb());
    EXPECT_NEAR(modified.tint.alphaF(), 0.10, 0.005);
    EXPECT_EQ(modified.accent, warning);
    const ChangeMarkColors added = changeMarkColors(BlockChange::added, ink4, ink5, warning);
    EXPECT_EQ(added.tint.rgb(), QColor(0x7A, 0x85, 0x60).rgb());
    EXPECT_NEAR(added.tint.alphaF(), 0.08, 0.005);
    EXPECT_EQ(added.accent, QColor(0x7A, 0x85, 0x60));
    EXPECT_EQ(changeMarkColors(BlockChange::unchanged, ink4, ink5, warning).tint.alpha(), 0);
}

TEST(VersionRowsTest, TheBadgeNamesTheChangeSource)
{
    // An unknown source such as "import" and an empty one both read as "System". Neither they nor
    // "system" itself have a badge colour.
    const std::pair<const char *, const char *> cases[] = {
        {"ai", "AI"}, {"user", "User"}, {"system", "System"}, {"import", "System"}, {"", "System"}};
    for (const auto &[source, shown] : cases) {
        EXPECT_EQ(changeSourceBadgeText(QString::fromLatin1(source)), QString::fromLatin1(shown)) << source;
        EXPECT_EQ(changeSourceBadgeColor(QString::fromLatin1(source)).has_value(),
                  std::string(source) == "ai" || std::string(source) == "user")
            << source;
    }
    EXPECT_EQ(changeSourceBadgeColor(QStringLiteral("ai")), QColor(0xC7, 0x94, 0x72));
    EXPECT_EQ(changeSourceBadgeColor(QStringLiteral("user")), QColor(0x7A, 0x85, 0x60));
}

TEST(VersionRowsTest, ARowReadsItsTitleTimeAndSource)
{
    EntityVersion version;
    version.id = QStringLiteral("v4");
    version.version = 4;
    version.title = QStringLiteral("  Plan ");
    version.changeSource = QStringLiteral("user");
    version.createdAt = DateTime::parse(QStringLiteral("2020-05-06T07:08:09.000Z"));
    VersionRowTexts texts = versionRowTexts(version);
    EXPECT_EQ(texts.title, QStringLiteral("Plan"));
    // The label is relative to the present, so it is computed with the same function and not
    // written out as a fixed text.
    EXPECT_EQ(texts.time, relativeTimeShort(version.createdAt));
    EXPECT_EQ(texts.badge, QStringLiteral("User"));
    EXPECT_EQ(texts.accessibleName, QStringLiteral("Version 4: Plan, ") + texts.time +
                                        QStringLiteral(", edited by user. Tap to preview."));

    // A display title goes before the title and is trimmed in the same way.
    version.displayTitle = QStringLiteral(" Shown ");
    EXPECT_EQ(versionRowTexts(version).title, QStringLiteral("Shown"));
    // Assigning an empty text leaves the optional set, while reset() further down unsets it. The
    // title is empty in both cases, so both end at "Untitled".
    version.displayTitle = QString();
    version.title = QString();
    EXPECT_EQ(versionRowTexts(version).title, QStringLiteral("Untitled"))
        << "an empty display title is empty";
    version.displayTitle.reset();
    version.changeSource = QStringLiteral("system");
    EXPECT_EQ(versionRowTexts(version).title, QStringLiteral("Untitled"));
    EXPECT_EQ(versionRowTexts(version).badgeTone, QStringLiteral("system"));
}

} // namespace
} // namespace quellory
