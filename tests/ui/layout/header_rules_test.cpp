// The headers' decisions: the progress slot, the regular body's stacking, the inset beside a
// collapsed sidebar, the section header's count and label, and the sort menus' triggers.

#include "ui/layout/header_rules.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Usable counts win over loading: 0 of 1 while loading still shows counts. Loading decides between
// the other two slots when either number is missing or the total is 0.
TEST(HeaderRulesTest, TheProgressRowNeedsATotalOfAtLeastOne)
{
    struct Case {
        std::optional<int> done;
        std::optional<int> total;
        bool loading;
        HeaderProgressSlot slot;
    } cases[] = {
        {3, 8, false, HeaderProgressSlot::counts},
        {0, 1, true, HeaderProgressSlot::counts},
        // 3 of 0: no row; loading keeps an invisible one of the same size.
        {3, 0, false, HeaderProgressSlot::custom},
        {3, 0, true, HeaderProgressSlot::loading},
        {std::nullopt, 5, false, HeaderProgressSlot::custom},
        {2, std::nullopt, true, HeaderProgressSlot::loading},
    };
    for (const Case &c : cases)
        EXPECT_EQ(headerProgressSlot(c.done, c.total, c.loading), c.slot) << c.done.value_or(-1) << " of "
                                                                          << c.total.value_or(-1);
}

TEST(HeaderRulesTest, TheRegularBodyStacksBelow380AndPairsProgressAndActionsWhenRoomy)
{
    // The widths sit on both sides of each limit. Stacking ends at exactly 380, and progress and
    // actions share a line from exactly 480, which is the 100 passed as the title's minimum plus
    // 380. With actions alone there is nothing to pair, so 480 changes nothing.
    struct Case {
        double width;
        bool progress;
        bool actions;
        bool stacked;
        bool sideBySide;
        // Drops to 2 in the side by side case and is 8 in the others, even when nothing trails.
        double topPadding;
    } cases[] = {
        {370, true, true, true, false, 8},
        {379.9, false, true, true, false, 8},
        {380, true, true, false, false, 8},
        // minTitleWidth 100: side by side from 100 + 380.
        {479, true, true, false, false, 8},
        {480, true, true, false, true, 2},
        {480, false, true, false, false, 8},
        // Nothing trailing never stacks.
        {200, false, false, false, false, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const RegularHeaderBody body = regularHeaderBody(c.width, 100, c.progress, c.actions);
        EXPECT_EQ(body.stacked, c.stacked);
        EXPECT_EQ(body.sideBySide, c.sideBySide);
        EXPECT_EQ(body.trailingTopPadding, c.topPadding);
    }
    // The gap separates progress from actions: 16 across when side by side, 2 when stacked, and 0
    // when there is no progress to separate from.
    EXPECT_EQ(regularHeaderBody(600, 100, true, true).trailingGap, 16);
    EXPECT_EQ(regularHeaderBody(370, 100, true, true).trailingGap, 2);
    EXPECT_EQ(regularHeaderBody(600, 100, false, true).trailingGap, 0);
}

TEST(HeaderRulesTest, OnlyACollapsedSidebarOutsideTheTitleStripMovesHeaders)
{
    // The inset fills the padding up to 50: 20 gets 30, 0 gets 50, and 60 already clears it and
    // gets 0 rather than -10. The last three rows each change one flag of the first row, and any
    // one of those changes is enough to cancel the inset.
    struct Case {
        bool compact;
        bool underTitleStrip;
        bool collapsed;
        double padding;
        double inset;
    } cases[] = {
        {false, false, true, 20, 30}, {false, false, true, 60, 0}, {false, false, true, 0, 50},
        {false, false, false, 20, 0}, {false, true, true, 20, 0},  {true, false, true, 20, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(collapsedSidebarInset(c.compact, c.underTitleStrip, c.collapsed, c.padding), c.inset)
            << c.compact << c.underTitleStrip << c.collapsed << " " << c.padding;
}

TEST(HeaderRulesTest, SectionCountsFromOneAndTheToggleNamesTheTitleAsWritten)
{
    // A count of zero and a missing count both give an empty label. A label passed in wins over
    // the count, even over a count of 0.
    EXPECT_EQ(sectionCountLabel(0, std::nullopt), QString());
    EXPECT_EQ(sectionCountLabel(std::nullopt, std::nullopt), QString());
    EXPECT_EQ(sectionCountLabel(12, std::nullopt), QStringLiteral("12"));
    EXPECT_EQ(sectionCountLabel(0, QStringLiteral("3 left")), QStringLiteral("3 left"));
    // Without a label the title may use the width minus 36.
    EXPECT_EQ(sectionTitleReserve(0), 36);
    // The 8 is added only when there is a label to keep clear of, so a 14 wide label reserves 58.
    EXPECT_EQ(sectionTitleReserve(14), 14 + 8 + 36);
    // The flag says the section is collapsed, and the label names what a click will do, not the
    // present state.
    EXPECT_EQ(sectionToggleLabel(QStringLiteral("Today"), true), QStringLiteral("Expand Today section"));
    EXPECT_EQ(sectionToggleLabel(QStringLiteral("Later this week"), false),
              QStringLiteral("Collapse Later this week section"));
}

TEST(HeaderRulesTest, SortMenusKnowTheirDefaultOrderAndTriggerLabel)
{
    const auto goals = sortMenuNamed(QStringLiteral("goals"));
    ASSERT_TRUE(goals);
    EXPECT_EQ(goals->tooltip, QStringLiteral("Sort goals"));
    // An order is active when it differs from the menu's default. For goals the default is manual,
    // so progressAsc is active and its name replaces the plain "Sort" on the trigger.
    EXPECT_TRUE(goals->active(QStringLiteral("progressAsc")));
    EXPECT_EQ(goals->triggerLabel(QStringLiteral("progressAsc")), QStringLiteral("Progress"));
    EXPECT_FALSE(goals->active(QStringLiteral("manual")));
    EXPECT_EQ(goals->triggerLabel(QStringLiteral("manual")), QStringLiteral("Sort"));
    // Asserted rather than expected, because the lines below index into the groups.
    ASSERT_EQ(goals->groups.size(), 5);
    EXPECT_EQ(goals->groups[2][1].description, QStringLiteral("Latest first"));
    EXPECT_TRUE(goals->groups[1][0].mirrored);

    const auto notes = sortMenuNamed(QStringLiteral("notes"));
    ASSERT_TRUE(notes);
    // Notes default to dateModified, so here manual is the active order. Its trigger label stays
    // empty even then, unlike that of goals.
    EXPECT_FALSE(notes->active(QStringLiteral("dateModified")));
    EXPECT_TRUE(notes->active(QStringLiteral("manual")));
    EXPECT_EQ(notes->triggerLabel(QStringLiteral("manual")), QString());
    EXPECT_EQ(notes->option(QStringLiteral("dateModifiedAsc"))->description, QStringLiteral("Oldest edited"));

    const auto tags = sortMenuNamed(QStringLiteral("tags"));
    ASSERT_TRUE(tags);
    EXPECT_FALSE(tags->hasDescriptions);
    EXPECT_FALSE(tags->active(QStringLiteral("manual")));
    EXPECT_EQ(tags->option(QStringLiteral("manual"))->label, QStringLiteral("Custom order"));
    ASSERT_EQ(tags->groups.size(), 2);

    const auto people = sortMenuNamed(QStringLiteral("people"));
    ASSERT_TRUE(people);
    // The same test of the default from both sides: alphabetical is not the default for people,
    // while dateAdded is for organizations.
    EXPECT_TRUE(people->active(QStringLiteral("alphabetical")));
    EXPECT_FALSE(sortMenuNamed(QStringLiteral("organizations"))->active(QStringLiteral("dateAdded")));
    // An unknown name gives an empty result, not a menu with fallback values.
    EXPECT_FALSE(sortMenuNamed(QStringLiteral("projects")));
}

} // namespace
} // namespace quellory
