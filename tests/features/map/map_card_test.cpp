// What the map card says is shown, in the overview and on the item map, what the legend lists,
// and how far the narrow screen's detail sheet may be dragged.

#include "features/map/public/graph_state.h"
#include "features/map/screen/connections_graph_screen_model.h"
#include "features/map/screen/connections_settings.h"
#include "platform/async/scheduler.h"

#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

TEST(MapCardTest, TheOverviewCountsItemsAcrossGroupsAndSaysWhenTheWorkspaceIsPartial)
{
    GraphData overview;
    for (const auto &[key, held] :
         {std::pair{"project:a", 1200}, std::pair{"area:b", 34}, std::pair{"unfiled:all", 0}}) {
        GraphNode group = graphNode(key);
        // For a group, degree is the number of items it holds: 1200 + 34 + 0 gives 1,234. The
        // empty group adds no items but still counts among the three.
        group.degree = held;
        overview.nodes.push_back(group);
    }
    EXPECT_EQ(graphCardSummary(overview, true, false), QStringLiteral("1,234 items across 3 groups"));
    overview.nodesTruncated = true;
    EXPECT_EQ(graphCardSummary(overview, true, false),
              QStringLiteral("1,234 items across 3 groups (partial workspace)"));
    // One group holding one item checks both singular forms. The partial note now comes from
    // truncated alone, where nodesTruncated brought it before; either flag is enough.
    overview.nodes.resize(1);
    overview.nodes.front().degree = 1;
    overview.nodesTruncated = false;
    overview.truncated = true;
    EXPECT_EQ(graphCardSummary(overview, true, false),
              QStringLiteral("1 item across 1 group (partial workspace)"));
}

TEST(MapCardTest, TheItemMapCountsItemsRelationshipsAndPossibleMatches)
{
    GraphData shown;
    shown.nodes = {graphNode("task:t1"), graphNode("note:n1"), graphNode("person:p1")};
    shown.links = {graphLink("task:t1", "note:n1")};
    // The second argument is false for the item map. The third decides between "items" and,
    // further down, "connected items".
    EXPECT_EQ(graphCardSummary(shown, false, false), QStringLiteral("3 items • 1 relationship"));
    shown.links.push_back(graphLink("note:n1", "person:p1"));
    // The inferred link is counted apart as possible, so three links read as 2 relationships and 1
    // possible.
    shown.links.push_back(
        graphLink("task:t1", "person:p1", EdgeSourceKind::system, EdgeRelationshipState::inferred));
    EXPECT_EQ(graphCardSummary(shown, false, true),
              QStringLiteral("3 connected items • 2 relationships · 1 possible"));
}

TEST(MapCardTest, TheNotesSayWhatTheMapLeavesOutAndWhatItIsFocusedOn)
{
    GraphData shown;
    shown.nodes = {graphNode("note:n1", "  Trip plan  "), graphNode("task:t1")};
    // Set for all the cases, so an empty isolated notice below means that the state suppressed it,
    // not that there was nothing to tell.
    shown.hiddenIsolatedCount = 3;
    GraphWalk walked;
    // This step says nearby while its case passes all and expects no caption: the density caption
    // follows the state, not the step in the walk's history.
    walked.history.push_back({QStringLiteral("task:t1"), GraphDensity::nearby, GraphViewMode::items});
    GraphWalk walkedAway;
    // task:gone is not among the nodes of shown, so no title can be found for it and the general
    // words stand in.
    walkedAway.history.push_back({QStringLiteral("task:gone"), GraphDensity::direct, GraphViewMode::items});
    const GraphWalk none;
    struct Case {
        const char *name;
        GraphCardState state;
        GraphCardNotes notes;
    };
    // Each case gives the state and then the notes expected from it. A selection becomes the focus
    // under nearby but not under all, while a walk sets the focus even under all and takes
    // precedence over the selection. The isolated notice goes away during a walk and when items
    // without links are already shown. The states point at the walks above, which must outlive
    // them.
    const Case cases[] = {
        {"the whole workspace, nothing selected",
         {false, GraphDensity::all, true, false, &none, std::nullopt},
         {{}, {}, "3 items with no connections", {}, false}},
        {"the whole workspace ignores the selection",
         {false, GraphDensity::all, true, false, &none, "note:n1"},
         {{}, {}, "3 items with no connections", {}, false}},
        {"nearby around the selection, its title plain and trimmed",
         {false, GraphDensity::nearby, true, false, &none, "note:n1"},
         {"Nearby relationships", "Trip plan", "3 items with no connections", {}, false}},
        {"a walk focuses its current item and hides the isolated note",
         {false, GraphDensity::all, true, false, &walked, "note:n1"},
         {{}, "t1", {}, {}, false}},
        {"an item no longer shown is this item",
         {false, GraphDensity::direct, true, true, &walkedAway, std::nullopt},
         {"Direct relationships", "this item", {}, {}, true}},
        {"items without links already shown",
         {false, GraphDensity::all, false, true, &none, std::nullopt},
         {{}, {}, {}, {}, true}},
        {"the overview says it groups and never that filters are active",
         {true, GraphDensity::all, true, true, &none, std::nullopt},
         {{}, {}, "3 items with no connections", "Grouped by project and area", false}},
    };
    for (const Case &c : cases) {
        // Names the case in any failure, since the checks below look alike for all of them.
        SCOPED_TRACE(c.name);
        const GraphCardNotes notes = graphCardNotes(shown, c.state);
        EXPECT_EQ(notes.densityCaption, c.notes.densityCaption);
        EXPECT_EQ(notes.focusTitle, c.notes.focusTitle);
        EXPECT_EQ(notes.isolatedNotice, c.notes.isolatedNotice);
        EXPECT_EQ(notes.groupedCaption, c.notes.groupedCaption);
        EXPECT_EQ(notes.filtersActive, c.notes.filtersActive);
    }
    // The count of one checks the singular wording.
    shown.hiddenIsolatedCount = 1;
    EXPECT_EQ(
        graphCardNotes(shown, {false, GraphDensity::all, true, false, &none, std::nullopt}).isolatedNotice,
        QStringLiteral("1 item with no connections"));
}

// Exactly 18.0 keeps the chooser as it is; the change comes just above that.
TEST(MapCardTest, TheViewChooserDropsDownOnceFourteenPointTextOutgrowsEighteen)
{
    // Inter at 14 px is about 17 high; scaled text grows it.
    for (const auto &[height, dropDown] :
         {std::pair{16.97, false}, std::pair{18.0, false}, std::pair{18.1, true}, std::pair{25.0, true}})
        EXPECT_EQ(graphViewChooserDropDown(height), dropDown) << height;
}

TEST(MapCardTest, TheDetailSheetIsDraggedBetweenAThirdAndMostOfTheScreen)
{
    for (const auto &[asked, kept] : {std::pair{0.1, 0.3}, std::pair{0.3, 0.3}, std::pair{0.5, 0.5},
                                      std::pair{0.85, 0.85}, std::pair{0.95, 0.85}})
        EXPECT_EQ(graphSheetFraction(asked), kept) << asked;
}

TEST(MapCardTest, TheLegendListsOnlyWhatTheMapShows)
{
    // Takes the kind out of each row, so that one comparison checks which kinds are listed, their
    // order and that none appears twice.
    const auto kinds = [](const GraphLegend &legend) {
        QStringList words;
        for (const QVariant &row : legend.kinds)
            words << row.toMap().value("kind").toString();
        return words;
    };
    GraphData people;
    // Two people must give a single row. Neither is completed and nothing links them, so the
    // legend leaves out those two entries as well.
    people.nodes = {graphNode("person:p1"), graphNode("person:p2")};
    const GraphLegend peopleOnly = graphLegendFor(people);
    EXPECT_EQ(kinds(peopleOnly), QStringList{"person"});
    EXPECT_FALSE(peopleOnly.completed);
    EXPECT_FALSE(peopleOnly.links);
    EXPECT_EQ(peopleOnly.kindsHeading(), QStringLiteral("Item types"));
    EXPECT_EQ(peopleOnly.sizeText(), QStringLiteral("Larger = more connections"));

    GraphData mixed;
    // The nodes are listed out of legend order on purpose. Task, note and organization come first
    // in the legend, then beacon and zebra, although zebra is first in the input.
    mixed.nodes = {graphNode("zebra:z"), graphNode("organization:o"), graphNode("note:n"),
                   graphNode("task:t"), graphNode("beacon:b")};
    // Index 3 is the task; reordering the list above would mark another item as completed.
    mixed.nodes[3].isCompleted = true;
    mixed.links = {graphLink("task:t", "note:n", EdgeSourceKind::system, EdgeRelationshipState::inferred)};
    const GraphLegend all = graphLegendFor(mixed);
    EXPECT_EQ(kinds(all), (QStringList{"task", "note", "organization", "beacon", "zebra"}));
    EXPECT_TRUE(all.completed);
    EXPECT_TRUE(all.links);

    GraphData overview;
    overview.nodes = {graphNode("project:p")};
    // A size weight on the node is what tells the legend that it shows groups; the graphs above
    // leave it unset and get "Item types".
    overview.nodes.front().sizeWeight = 1;
    const GraphLegend groups = graphLegendFor(overview);
    EXPECT_EQ(groups.kindsHeading(), QStringLiteral("Groups"));
    EXPECT_EQ(groups.sizeText(), QStringLiteral("Larger = holds more"));
    EXPECT_TRUE(graphLegendFor(GraphData{}).kinds.isEmpty());
}

TEST(MapCardTest, SettingsAreMarkedByHiddenKindsWeakLinksOrItemsWithoutLinks)
{
    // The filters are restored after each step, so every mark comes from one setting alone.
    // Without that, the hidden kind would still be active when weak links are tested.
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    EXPECT_FALSE(graphSettingsMarked(container));
    toggleGraphKind(container, QStringLiteral("person"));
    EXPECT_TRUE(graphFiltersActive(container));
    restoreGraphFilters(container);
    container.notifier(graphShowWeakProvider).set(true);
    EXPECT_TRUE(graphFiltersActive(container));
    restoreGraphFilters(container);
    // Items without links shown: the settings are marked, but no filter is active.
    container.notifier(graphShowOnlyConnectedProvider).set(false);
    EXPECT_FALSE(graphFiltersActive(container));
    EXPECT_TRUE(graphSettingsMarked(container));
    // Restoring also brings back the connected-only setting, although it does not count as a
    // filter.
    restoreGraphFilters(container);
    EXPECT_FALSE(graphSettingsMarked(container));
}

TEST(MapCardTest, TheNeighbourLimitSaysHowManyItHoldsBack)
{
    GraphData shown;
    // 25 nodes make 24 neighbours, because the item they surround is among the nodes and is not
    // counted.
    for (int i = 0; i < 25; ++i)
        shown.nodes.push_back(graphNode(QStringLiteral("note:n%1").arg(i)));
    // While nothing is held back there is no notice, however many neighbours are shown.
    EXPECT_EQ(graphHiddenNeighboursNotice(shown), QString());
    shown.hiddenNeighbourCount = 1;
    EXPECT_EQ(graphHiddenNeighboursNotice(shown), QStringLiteral("24 neighbours shown, 1 more loaded"));
}

} // namespace
} // namespace quellory::testing
