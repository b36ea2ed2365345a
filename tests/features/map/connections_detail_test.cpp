// What the map's side panel says about the selected item: its established neighbours by kind, the
// possible matches below them, and the sentence shown when it has no neighbour yet.

#include "features/map/screen/connections_detail.h"
#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Together these two mark a link as a possible match in the cases below; links made without them
// count as established.
constexpr auto inferred = EdgeRelationshipState::inferred;
constexpr auto system = EdgeSourceKind::system;

// Flattens each group to one line such as "Notes (2): note:n1,note:n2", so that one comparison
// covers the group order, the heading with its count and the order of neighbours.
QStringList headings(const ConnectionsDetail &detail)
{
    QStringList out;
    for (const DetailGroup &group : detail.groups) {
        QStringList keys;
        for (const DetailNeighbour &neighbour : group.neighbours)
            keys << neighbour.node.key();
        out << group.heading + QStringLiteral(": ") + keys.join(u',');
    }
    return out;
}

// Keeps the order of the matches, so the comparison checks that as well as which items are there.
QStringList matchKeys(const ConnectionsDetail &detail)
{
    QStringList out;
    for (const DetailMatch &match : detail.possibleMatches)
        out << match.other.key();
    return out;
}

// Each case looks at the map from task:t1, which may stand at either end of a link.
TEST(ConnectionsDetailTest, NeighboursGroupByKindAndPossibleMatchesFollow)
{
    GraphData graph;
    graph.nodes = {graphNode("task:t1"), graphNode("note:n1"), graphNode("note:n2"), graphNode("person:p1"),
                   graphNode("note:n3"), graphNode("person:p2")};
    struct Case {
        const char *name;
        std::vector<GraphEdge> links;
        // Judged pairs are written as source key, ">", target key, as in "task:t1>person:p2".
        QSet<QString> dismissed;
        QStringList groups;
        QStringList matches;
        const char *emptyText;
    };
    // In the first case the fourth link repeats note:n1 in the other direction and adds nothing,
    // and the fifth does not touch task:t1, so note:n3 is absent. Notes come before people because
    // a note is met first, and note:n2 joins that group although the person's link precedes it.
    const Case cases[] = {
        {"kinds in the order they first occur, each neighbour once with its first edge",
         {graphLink("task:t1", "note:n1"), graphLink("person:p1", "task:t1"), graphLink("task:t1", "note:n2"),
          graphLink("note:n1", "task:t1"), graphLink("note:n2", "note:n3")},
         {},
         {"Notes (2): note:n1,note:n2", "People (1): person:p1"},
         {},
         ""},
        {"only possible matches",
         {graphLink("task:t1", "person:p2", system, inferred), graphLink("note:n3", "task:t1", system, inferred)},
         {},
         {},
         {"person:p2", "note:n3"},
         "No established connections yet. Possible matches are below."},
        {"nothing at all, an edge to an item not on the map",
         {graphLink("task:t1", "goal:g9")},
         {},
         {},
         {},
         "No established connections yet"},
        {"a judged match stays away",
         {graphLink("task:t1", "person:p2", system, inferred), graphLink("task:t1", "note:n1")},
         {QStringLiteral("task:t1>person:p2")},
         {"Notes (1): note:n1"},
         {},
         ""},
    };
    for (const Case &c : cases) {
        // Only the links change between cases; the nodes stay, which is why goal:g9 is never on
        // the map.
        graph.links = c.links;
        const ConnectionsDetail detail = buildConnectionsDetail(graph, QStringLiteral("task:t1"), c.dismissed);
        EXPECT_EQ(headings(detail), c.groups) << c.name;
        EXPECT_EQ(matchKeys(detail), c.matches) << c.name;
        EXPECT_EQ(detail.emptyText, QString::fromLatin1(c.emptyText)) << c.name;
        // The expected count is summed from the groups themselves, so possible matches must not be
        // included: it is 3 in the first case and 0 in the second.
        EXPECT_EQ(detail.neighbourCount, [&] {
            int count = 0;
            for (const DetailGroup &group : detail.groups)
                count += int(group.neighbours.size());
            return count;
        }()) << c.name;
    }
}

// Irregular kinds such as person and unfiled have their own words, while others take a plain "s".
// Underscores become spaces and only the first letter is raised, so reading_list gives "Reading
// lists".
TEST(ConnectionsDetailTest, KindsArePluralInTheirHeadings)
{
    struct Case {
        const char *kind;
        const char *plural;
    };
    for (const Case &c : {Case{"person", "People"}, Case{"unfiled", "Other items"}, Case{"organization", "Organizations"},
                          Case{"date", "Dates"}, Case{"reading_list", "Reading lists"}}) {
        EXPECT_EQ(detailKindPlural(QString::fromLatin1(c.kind)), QString::fromLatin1(c.plural)) << c.kind;
    }
}

// A row takes its title and stack count from the loaded node, and its reason, weight and relation
// from the link. The four links given yield two rows.
TEST(ConnectionsDetailTest, APossibleRelationshipRowIsTheLoadedOtherEndWithTheLinksReason)
{
    const GraphNode note = graphNode("note:n1", "Trip plan");
    GraphNode series = graphNode("task:rep", "Water plants");
    series.stackCount = 3;
    const GraphNode person = graphNode("person:p1", "Ada");
    // The map holds plain pointers to the local nodes above, so those must outlive the call that
    // uses it.
    const QHash<QString, const GraphNode *> loaded{
        {note.key(), &note}, {series.key(), &series}, {person.key(), &person}};

    // Into a recurring series: the link names an occurrence, the map folded it into the series.
    GraphEdge intoSeries = graphLink("note:n1", "task:rep", system, inferred, 0.7);
    // The link's key still points at the series node, task:rep; this field alone remembers that
    // the link was made to occ2.
    intoSeries.targetEntityId = QStringLiteral("occ2");
    intoSeries.relationType = QStringLiteral("references");
    intoSeries.explanation = QStringLiteral("Mentioned by name");
    // The item at the link's target end: the other end is its source.
    const GraphEdge fromPerson = graphLink("person:p1", "note:n1", system, inferred, 0.4);
    // Its person is loaded, so the missing link id is the only ground for leaving this one out.
    GraphEdge withoutId = graphLink("note:n1", "person:p1", system, inferred);
    withoutId.id.reset();
    // The opposite case: the link has its id, but the item at its other end is not in the loaded
    // map.
    const GraphEdge notLoaded = graphLink("note:n1", "task:gone", system, inferred);

    const std::vector<DetailMatch> rows =
        possibleRelationshipRows(note, {withoutId, intoSeries, notLoaded, fromPerson}, loaded);
    // The dropped links leave no gaps, and the other two keep the order they were passed in: the
    // series first, then the person.
    ASSERT_EQ(rows.size(), 2u);
    const LinkedEntity &occurrence = rows[0].relationship;
    EXPECT_EQ(rows[0].other.key(), QStringLiteral("task:rep"));
    EXPECT_EQ(occurrence.id, *intoSeries.id);
    EXPECT_EQ(occurrence.entityType, QStringLiteral("task"));
    // The relationship names the occurrence the link was made to, while canonicalId names the
    // series node shown for it. Swapping the two would lose which occurrence was meant.
    EXPECT_EQ(occurrence.entityId, QStringLiteral("occ2"));
    EXPECT_EQ(occurrence.canonicalId, QStringLiteral("rep"));
    EXPECT_EQ(occurrence.stackCount, 3);
    EXPECT_EQ(occurrence.title, QStringLiteral("Water plants"));
    EXPECT_EQ(occurrence.relationType, QStringLiteral("references"));
    EXPECT_DOUBLE_EQ(occurrence.weight, 0.7);
    EXPECT_EQ(occurrence.sourceKind, QStringLiteral("system"));
    EXPECT_EQ(occurrence.relationshipState, QStringLiteral("inferred"));
    EXPECT_EQ(occurrence.explanation, QStringLiteral("Mentioned by name"));

    const LinkedEntity &sourceEnd = rows[1].relationship;
    // note:n1 is the target of this link, so the row must describe the source end, person:p1.
    EXPECT_FALSE(rows[1].otherIsTarget);
    EXPECT_EQ(sourceEnd.entityType, QStringLiteral("person"));
    EXPECT_EQ(sourceEnd.entityId, QStringLiteral("p1"));
    EXPECT_FALSE(sourceEnd.canonicalId.has_value()) << "the node is the linked item itself";
    EXPECT_FALSE(sourceEnd.relationType.has_value());
}

// Follows one folded link from the page through assembly into the panel, where the test above set
// the occurrence by hand.
TEST(ConnectionsDetailTest, TheAssembledMapKeepsTheOccurrenceAFoldedLinkNames)
{
    WorkspaceGraphPage page;
    GraphPageNode series;
    series.type = QStringLiteral("task");
    series.id = QStringLiteral("rep");
    series.title = QStringLiteral("Water plants");
    // The stack lists the series' own id along with occ2, and that list is what ties the edge's
    // target to this node.
    series.stackedIds = {QStringLiteral("rep"), QStringLiteral("occ2")};
    series.stackCount = 2;
    GraphPageNode note;
    note.type = QStringLiteral("note");
    note.id = QStringLiteral("n1");
    note.title = QStringLiteral("Trip plan");
    note.stackedIds = {QStringLiteral("n1")};
    page.nodes = {series, note};
    RankedEdge edge;
    edge.linkId = QStringLiteral("l1");
    edge.sourceType = QStringLiteral("note");
    edge.sourceId = QStringLiteral("n1");
    edge.targetType = QStringLiteral("task");
    // No node on the page has this id of its own, so the link survives only if assembly looks
    // inside the stacks.
    edge.targetId = QStringLiteral("occ2");
    edge.linkType = QStringLiteral("related");
    edge.sourceKindRaw = QStringLiteral("system");
    edge.tierRaw = QStringLiteral("secondary");
    edge.relationshipStateRaw = QStringLiteral("inferred");
    page.edges = {edge};
    const GraphData data = assembleGraphData(page);
    ASSERT_EQ(data.links.size(), 1u);
    // The target key moves to the series so that the link meets a node, and occ2 is kept beside
    // it. The source is its own node, so there is no separate id to remember.
    EXPECT_EQ(data.links[0].targetKey(), QStringLiteral("task:rep"));
    EXPECT_EQ(data.links[0].targetEntityId, QStringLiteral("occ2"));
    EXPECT_FALSE(data.links[0].sourceEntityId.has_value());

    // Seen from the note, the panel must still give occ2 as the linked item and rep as the node
    // standing for it.
    const ConnectionsDetail detail = buildConnectionsDetail(data, QStringLiteral("note:n1"), {});
    ASSERT_EQ(detail.possibleMatches.size(), 1u);
    EXPECT_EQ(detail.possibleMatches[0].relationship.entityId, QStringLiteral("occ2"));
    EXPECT_EQ(detail.possibleMatches[0].relationship.canonicalId, QStringLiteral("rep"));
}

} // namespace
} // namespace quellory::testing
