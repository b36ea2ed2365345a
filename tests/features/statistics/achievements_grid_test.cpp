// The achievements grid: earned first in their order, columns by width, and the locked count.

#include "features/statistics/achievements_grid.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Sets just the key and the earned flag; the order, the footer and the columns are checked without
// the other fields.
Achievement achievement(const char *key, bool earned)
{
    Achievement made;
    made.key = QString::fromLatin1(key);
    made.earned = earned;
    return made;
}

QStringList keysOf(const std::vector<Achievement> &achievements)
{
    QStringList keys;
    for (const Achievement &a : achievements)
        keys << a.key;
    return keys;
}

TEST(AchievementsGridTest, EarnedFirstEachInItsOwnOrderThenTheLockedCount)
{
    const std::vector<Achievement> given{achievement("a", false), achievement("b", true), achievement("c", false),
                                         achievement("d", true)};
    // Neither group is sorted: b and d keep their given order, then a and c keep theirs. The two
    // left locked give the number in the footer.
    const AchievementsGridLayout layout = achievementsGridLayout(given, 320);
    EXPECT_EQ(keysOf(layout.ordered), (QStringList{"b", "d", "a", "c"}));
    EXPECT_EQ(layout.footer, QStringLiteral("2 more to discover"));

    const AchievementsGridLayout allEarned =
        achievementsGridLayout({achievement("x", true), achievement("y", true)}, 320);
    EXPECT_TRUE(allEarned.footer.isEmpty()) << "no line without a locked achievement";
}

TEST(AchievementsGridTest, FourColumnsFromAWidthOf500)
{
    // 499.9 and 500 fix the limit as inclusive: exactly 500 already gives four columns. A width of
    // 0, as before the first layout, still gives three, so the column count is never zero here.
    const struct {
        double width;
        int columns;
    } cases[] = {{499.9, 3}, {500, 4}, {900, 4}, {0, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(achievementsGridLayout({}, c.width).columns, c.columns) << c.width;
}

} // namespace
} // namespace quellory
