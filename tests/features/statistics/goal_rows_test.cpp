// The statistics page's Goals section from the active and completed goals.

#include "features/statistics/screen/goal_rows.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

Goal goal(const char *title, const char *type = "binary", std::optional<double> current = std::nullopt,
          std::optional<double> target = std::nullopt)
{
    Goal made;
    // Ids follow the titles, so goals with one title share an id, as the five "Extra" goals below
    // do; the checks go by position and count.
    made.id = QString::fromLatin1(title).toLower();
    made.title = QString::fromLatin1(title);
    made.goalType = QString::fromLatin1(type);
    made.currentValue = current;
    made.targetValue = target;
    return made;
}

TEST(StatsGoalRows, CountsAverageAndTheFirstSixRows)
{
    // A fixed moment is passed in, so the figures do not depend on the day the test runs.
    const DateTime now = DateTime::utc(2026, 3, 4);
    std::vector<Goal> active{goal("Run a marathon"), goal("Read books", "numeric", 3, 12)};
    // Two named goals and five more make 7 active: one over the six rows shown, which is the
    // smallest list that needs the "more" label.
    for (int i = 0; i < 5; ++i)
        active.push_back(goal("Extra"));
    const std::vector<Goal> completed{goal("Done")};

    const auto tiles = goalSummaryTiles(active, completed, now);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].value, QStringLiteral("7"));
    EXPECT_EQ(tiles[1].tone, QStringLiteral("positive"));
    EXPECT_EQ(tiles[2].label, QStringLiteral("avg progress"));

    const auto rows = goalRows(active, now);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[0].yesOrNo);
    EXPECT_EQ(rows[0].status, QStringLiteral("In progress"));
    EXPECT_EQ(rows[0].spokenLabel, QStringLiteral("Run a marathon, in progress"));
    EXPECT_FALSE(rows[1].yesOrNo);
    // 3 of 12 is 0.25, and the same share is spoken as 25 percent. A yes-or-no goal speaks its
    // status in place of a share.
    EXPECT_DOUBLE_EQ(rows[1].fraction, 0.25);
    // Only the start is compared; the rest of the label is left open here and printed if the check
    // fails.
    EXPECT_TRUE(rows[1].spokenLabel.startsWith(QStringLiteral("Read books, 25 percent, "))) << rows[1].spokenLabel.toStdString();
    EXPECT_EQ(moreGoalsLabel(active), QStringLiteral("1 more goal"));
    active.pop_back();
    EXPECT_EQ(moreGoalsLabel(active), QString()) << "six active goals need no row for the rest";

    // The active count stays as a tile with 0, while the average is left out, since there is
    // nothing to average.
    const auto onlyCompleted = goalSummaryTiles({}, completed, now);
    ASSERT_EQ(onlyCompleted.size(), 2u) << "no average without active goals";
    EXPECT_EQ(onlyCompleted[0].value, QStringLiteral("0"));
}

} // namespace
} // namespace quellory::testing
