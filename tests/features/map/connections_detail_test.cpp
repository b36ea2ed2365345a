// What the map's side panel says about the selected item: its established neighbours by kind, the
// possible matches below them, and the sentence shown when it has no neighbour yet.

#include "features/map/screen/connections_detail.h"
#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

constexpr auto inferred = EdgeRelationshipState::inferred;
constexpr auto system = EdgeSourceKind::system;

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

QStringList matchKeys(const ConnectionsDetail &detail)
{
    QStringList out;
    for (const DetailMatch &match : detail.possibleMatches)
        out << match.other.key();
    return out;
}

TEST(ConnectionsDetailTest, NeighboursGroupByKindAndPossibleMatchesFollow)
{
    GraphData graph;
    graph.nodes = {graphNode("task:t1"), graphNode("note:n1"), graphNode("note:n2"), graphNode("person:p1"),
                   graphNode("note:n3"), graphNode("person:p2")};
    struct Case {
        const char *name;
        std::vector<GraphEdge> links;
        QSet<QString> dismissed;
        QStringList groups;
        QStringList matches;
        const char *emptyText;
    };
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
        graph.links = c.links;
        const ConnectionsDetail detail = buildConnectionsDetail(graph, QStringLiteral("task:t1"), c.dismissed);
        EXPECT_EQ(headings(detail), c.groups) << c.name;
        EXPECT_EQ(matchKeys(detail), c.matches) << c.name;
        EXPECT_EQ(detail.emptyText, QString::fromLatin1(c.emptyText)) << c.name;
        EXPECT_EQ(detail.neighbourCount, [&] {
            int count = 0;
            for (const DetailGroup &group : detail.groups)
                count += int(group.neighbours.size());
            return count;
        }()) << c.name;
    }
}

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

TEST(ConnectionsDetailTest, APossibleMatchRowIsTheOtherEndWithTheEdgesReason)
{
    GraphNode stacked = graphNode("task:rep", "Water plants");
    stacked.stackCount = 3;
    GraphEdge edge = graphLink("note:n1", "task:occ2", system, inferred, 0.7);
    edge.relationType = QStringLiteral("references");
    edge.explanation = QStringLiteral("Mentioned by name");
    const LinkedEntity row = detailMatchEntity({edge, stacked, true});
    EXPECT_EQ(row.id, QStringLiteral("note:n1>task:occ2"));
    EXPECT_EQ(row.entityType, QStringLiteral("task"));
    EXPECT_EQ(row.entityId, QStringLiteral("occ2")); // the link's own end
    EXPECT_EQ(row.canonicalId, QStringLiteral("rep"));
    EXPECT_EQ(row.stackCount, 3);
    EXPECT_EQ(row.relationType, QStringLiteral("references"));
    EXPECT_DOUBLE_EQ(row.weight, 0.7);
    EXPECT_EQ(row.relationshipState, QStringLiteral("inferred"));
    EXPECT_EQ(row.explanation, QStringLiteral("Mentioned by name"));
}

} // namespace
} // namespace quellory::testing
