// Small pieces other screens take from the task lists: the download label's text and layout, and
// the rule by which an in-place text field follows the item it edits.
#include "ui/widgets/download_progress.h"
#include "ui/widgets/field_follow.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(DownloadProgressTest, TheLabelCarriesTheWholePercentRoundedHalfAway)
{
    const struct {
        std::optional<double> progress;
        const char *text;
    } cases[] = {
        {std::nullopt, "Downloading update…"},
        {0.0, "Downloading update… 0%"},
        {0.005, "Downloading update… 1%"},
        {0.42, "Downloading update… 42%"},
        {0.994, "Downloading update… 99%"},
        {0.995, "Downloading update… 100%"},
        {1.0, "Downloading update… 100%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(downloadProgressText(QStringLiteral("Downloading update"), c.progress), QString::fromUtf8(c.text));
    EXPECT_EQ(downloadProgressGap(true), 12);
    EXPECT_EQ(downloadProgressGap(false), 8);
}

TEST(FieldFollowTest, AnUnfocusedFieldFollowsItsValueAndAFocusedOneKeepsItsText)
{
    const std::optional<QString> none;
    const struct {
        const char *name;
        std::optional<QString> previous;
        std::optional<QString> next;
        bool focused;
        const char *shown;
        const char *expected;
    } cases[] = {
        {"changed elsewhere", QStringLiteral("Run"), QStringLiteral("Run 5k"), false, "Run", "Run 5k"},
        {"typing in it", QStringLiteral("Run"), QStringLiteral("Run 5k"), true, "Run a", "Run a"},
        {"description removed", QStringLiteral("Weekly"), none, false, "Weekly", ""},
        {"removed while typing", QStringLiteral("Weekly"), none, true, "Weekly plan", "Weekly plan"},
        // Only the title changed: the description field keeps its own text even when it differs.
        {"value unchanged", QStringLiteral("Notes"), QStringLiteral("Notes"), false, "Notes and more", "Notes and more"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(followedFieldText(c.previous, c.next, c.focused, QString::fromUtf8(c.shown)),
                  QString::fromUtf8(c.expected))
            << c.name;
}

} // namespace
} // namespace quellory
