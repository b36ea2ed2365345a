// The bottom-bar page's rows by the configured order, and where a dragged row lands.

#include "features/settings/customize/customize_pages.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using enum NavDestinationId;

QStringList labels(const std::vector<BottomBarRow> &rows)
{
    QStringList found;
    for (const BottomBarRow &row : rows)
        found << row.label;
    return found;
}

// Four pinned and sixteen offered rows make up the twenty destinations, and the bar holds at most
// five.
TEST(BottomBarPageTest, TheDefaultBarPinsFourAndOffersTheOtherSixteenInTheirOrder)
{
    const BottomBarPageRows rows = bottomBarPageRows(defaultBottomBarOrder(), {}, {});
    EXPECT_EQ(rows.pinnedText, QStringLiteral("4 / 5 pinned"));
    ASSERT_EQ(rows.pinned.size(), 4u);
    for (const BottomBarRow &row : rows.pinned) {
        EXPECT_TRUE(row.enabled) << row.label.toStdString();
        EXPECT_EQ(row.tooltip, QStringLiteral("Remove from bar"));
    }
    EXPECT_EQ(labels(rows.available).join(u','),
              QStringLiteral("Tomorrow,Next 7 Days,Someday,Completed,Calendar,Goals,Habits,People,Organizations,"
                             "Connections,Scratch Pad,AI Chat,Statistics,Looking Back,Journal,Meeting Notes"));
    for (const BottomBarRow &row : rows.available)
        EXPECT_TRUE(row.active && row.enabled) << row.label.toStdString();
}

// The bar keeps between two and five pinned tabs. At five, nothing more can be pinned; at two,
// nothing can be removed. The third case shows that an unavailable tab still counts towards the
// two: journal is skipped by the bar and today fills its place, yet neither pinned row may be
// removed.
TEST(BottomBarPageTest, TheLimitsDisableWhatWouldCrossThem)
{
    const struct {
        const char *name;
        BottomBarOrder order;
        std::vector<NavDestinationId> unavailable;
        BottomBarOrder padded;
        bool pinnedEnabled;
        const char *pinnedTooltip;
        bool availableEnabled;
        const char *paddedTooltip;
    } cases[] = {
        {"five pinned", {today, inbox, notes, settings, goals}, {}, {inbox}, true, "Remove from bar", false,
         "Unpin a tab first"},
        {"two pinned", {today, notes}, {}, {}, false, "Keep at least 2 pinned tabs", true, ""},
        {"two pinned, one unavailable", {journal, notes}, {journal}, {today}, false, "Keep at least 2 pinned tabs",
         true, "Pin to bar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BottomBarPageRows rows = bottomBarPageRows(c.order, c.unavailable, c.padded);
        for (const BottomBarRow &row : rows.pinned) {
            EXPECT_EQ(row.enabled, c.pinnedEnabled);
            EXPECT_EQ(row.tooltip.toStdString(), c.pinnedTooltip);
        }
        for (const BottomBarRow &row : rows.available) {
            EXPECT_EQ(row.enabled, c.availableEnabled);
            EXPECT_EQ(row.active, c.availableEnabled);
        }
        // A padded row is not part of the saved order, so it is never active. Its tooltip follows
        // the upper limit: it offers pinning while there is room and asks for an unpin at five.
        for (const BottomBarRow &row : rows.padded) {
            EXPECT_EQ(row.tooltip.toStdString(), c.paddedTooltip);
            EXPECT_FALSE(row.active);
            EXPECT_EQ(row.description, QStringLiteral("Filled in so the bar keeps 2 tabs."));
        }
    }
}

TEST(BottomBarPageTest, UnavailableAndPaddedDestinationsAreNotOfferedAndNothingLeftMeansNoGroup)
{
    const auto unavailable = unavailableNavDestinations(false);
    // Journal is both pinned and unavailable. It stays among the pinned rows with an explanation
    // and must not appear a second time among those on offer; today is left out there because it
    // is already a padded row.
    const BottomBarPageRows rows = bottomBarPageRows({journal, notes}, unavailable, {today});
    EXPECT_EQ(rows.pinned.front().description, QStringLiteral("Not available right now, so the bar skips it."));
    EXPECT_FALSE(rows.pinned.front().active);
    EXPECT_FALSE(labels(rows.available).contains(QStringLiteral("Journal")));
    EXPECT_FALSE(labels(rows.available).contains(QStringLiteral("Today")));
    EXPECT_TRUE(unavailableNavDestinations(true).empty());

    // Fifteen unavailable destinations plus the five pinned below cover all twenty, so nothing is
    // left to offer.
    std::vector<NavDestinationId> allButFive;
    for (NavDestinationId id : {tomorrow, next7Days, someday, completed, calendar, goals, habits, people,
                                organizations, graph, scratchPad, aiChat, statistics, memories, journal})
        allButFive.push_back(id);
    EXPECT_TRUE(bottomBarPageRows({today, inbox, notes, settings, meetingNotes}, allButFive, {}).available.empty());
}

// A drop index is a gap between rows, counted before the dragged row is taken out, so with four
// rows it runs from 0 to 4. Moving down, the final place is one less than the gap: today dragged
// from 0 to gap 3 ends at index 2, after inbox and notes.
TEST(BottomBarPageTest, ADropIsCountedWhileTheDraggedRowIsStillInPlace)
{
    const double row = 76;
    const struct {
        int oldIndex;
        double centre;
        int dropIndex;
        BottomBarOrder order;
    } cases[] = {
        {0, 3 * row + 10, 4, {inbox, notes, settings, today}}, // first to the end
        {3, 5, 0, {settings, today, inbox, notes}},            // last to the top
        {0, 2 * row + 38, 3, {inbox, notes, today, settings}},
        {1, row + 38, 1, {today, inbox, notes, settings}},      // dropped where it was
        {2, 99 * row, 4, {today, inbox, settings, notes}},      // past the end
    };
    for (const auto &c : cases) {
        const int dropIndex = reorderDropIndex(c.oldIndex, c.centre, row, 4);
        EXPECT_EQ(dropIndex, c.dropIndex) << c.oldIndex << " at " << c.centre;
        // The reorder may return nothing when the order does not change; falling back to the
        // default order lets that case be compared like the others.
        EXPECT_EQ(reorderedBottomBarOrder(defaultBottomBarOrder(), c.oldIndex, dropIndex).value_or(defaultBottomBarOrder()),
                  c.order)
            << c.oldIndex << " at " << c.centre;
    }
}

} // namespace
} // namespace quellory
