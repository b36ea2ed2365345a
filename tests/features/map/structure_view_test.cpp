// The map's overview: items gathered into their projects and areas (the rest into "Other items"),
// sized by what each holds, and one link per pair of groups whose items link.

#include "features/map/structure_view.h"

#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The group comes first here but goes second to graphLink, so the link runs from the item to its
// group. The relation is read off the key's prefix: "project:move" gives in_project and any other
// key in_area. The item may itself be a project, which is how the tests file a project in an area.
GraphEdge filing(const QString &group, const QString &item)
{
    GraphEdge edge = graphLink(item, group, EdgeSourceKind::structural);
    edge.relationType =
        group.startsWith(u"project") ? QStringLiteral("in_project") : QStringLiteral("in_area");
    return edge;
}

// The pointer leads into the data passed in, so that data has to outlive it. Null means that no
// node has the key; one test relies on this to show that a group is absent, while the others
// dereference the result directly and so need the group to exist.
const GraphNode *nodeNamed(const GraphData &data, const QString &key)
{
    for (const GraphNode &node : data.nodes)
        if (node.key() == key)
            return &node;
    return nullptr;
}

TEST(StructureViewTest, WithoutProjectsOrAreasEverythingIsOneGroupOfOtherItems)
{
    GraphData data;
    data.nodes = {graphNode("task:t1"), graphNode("note:n1"), graphNode("person:p1")};
    data.links = {graphLink("task:t1", "note:n1"), graphLink("note:n1", "person:p1")};
    // Deliberately not the number of nodes, which is three: the check further down can then tell a
    // total carried over from one counted afresh.
    data.total = 2;
    data.truncated = true;
    const GraphData overview = buildStructureGraphData(data, false);
    ASSERT_EQ(nodeKeys(overview), QStringList{"unfiled:all"});
    const GraphNode &other = overview.nodes.front();
    EXPECT_EQ(other.title, QStringLiteral("Other items"));
    EXPECT_EQ(other.subtitle, QStringLiteral("3 items"));
    // The degree is the number of items held, not of links: three items are joined by only two
    // links here.
    EXPECT_EQ(other.degree, 3);
    EXPECT_EQ(other.sizeWeight, 1.0);
    EXPECT_TRUE(other.isSynthetic);
    // Both links have their two ends in the same group, and a link inside one group gives no group
    // link.
    EXPECT_TRUE(overview.links.empty());
    // What the service said about its answer stays.
    EXPECT_EQ(overview.total, 2);
    EXPECT_TRUE(overview.truncated);
    // With no items at all there is no "Other items" group either, rather than one holding
    // nothing.
    EXPECT_TRUE(buildStructureGraphData(GraphData{}, false).nodes.empty());
}

// The items count for their project; the project they share with an area counts for the area,
// which is therefore not shown empty.
TEST(StructureViewTest, AnItemCountsForItsProjectOverTheAreaWhicheverFilingComesFirst)
{
    GraphData data;
    data.nodes = {graphNode("area:home"), graphNode("project:move"), graphNode("task:t1"),
                  graphNode("task:t2"), graphNode("project:empty")};
    // The two tasks are filed in opposite orders, t1 in the area first and t2 in the project
    // first. Both must end up in the project, so neither the first nor the last filing may simply
    // win.
    data.links = {filing("area:home", "task:t1"), filing("project:move", "task:t1"),
                  filing("project:move", "task:t2"), filing("area:home", "task:t2")};
    const GraphData overview = buildStructureGraphData(data, false);
    // Smallest first, so the project holding both is drawn last, on top.
    EXPECT_EQ(nodeKeys(overview), (QStringList{"project:empty", "area:home", "project:move"}));
    EXPECT_EQ(nodeNamed(overview, "project:move")->subtitle, QStringLiteral("2 items"));
    // The one item is the project itself. The two tasks are filed in the area as well, but they
    // are counted once only, under the project.
    EXPECT_EQ(nodeNamed(overview, "area:home")->subtitle, QStringLiteral("1 item"));
    // A project without any filing still appears, with the lowest size weight, whereas the group
    // of other items is left out when every item has a home.
    EXPECT_EQ(nodeNamed(overview, "project:empty")->subtitle, QStringLiteral("Nothing filed here"));
    EXPECT_EQ(nodeNamed(overview, "project:empty")->sizeWeight, 0.0);
    EXPECT_FALSE(nodeNamed(overview, "unfiled:all"));
}

// Ten tasks in a project of the area Work, each filed in both: Work holds the project. A project
// the links file in an area of their own stays there.
TEST(StructureViewTest, AnAreaHoldsTheProjectsItsItemsShareWithIt)
{
    GraphData data;
    data.nodes = {graphNode("area:work"), graphNode("area:home"), graphNode("project:launch")};
    for (int i = 0; i < 10; ++i) {
        const QString task = QStringLiteral("task:t%1").arg(i);
        data.nodes.push_back(graphNode(task));
        data.links.push_back(filing("area:work", task));
        data.links.push_back(filing("project:launch", task));
    }
    // Copied before the extra link is added, so the two cases differ in that one filing and
    // nothing else.
    GraphData filedElsewhere = data;
    filedElsewhere.links.push_back(filing("area:home", "project:launch"));
    const struct {
        const char *name;
        GraphData data;
        const char *work;
        const char *home;
    } cases[] = {
        {"shared filing", data, "1 item", "Nothing filed here"},
        {"filed by a link", filedElsewhere, "Nothing filed here", "1 item"},
    };
    // The tasks count for the project in both cases. What moves is the project: shared tasks alone
    // put it in Work, but its own link to Home takes precedence, so Work is left with nothing
    // although all ten tasks are filed there too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const GraphData overview = buildStructureGraphData(c.data, false);
        EXPECT_EQ(nodeNamed(overview, "project:launch")->subtitle, QStringLiteral("10 items"));
        EXPECT_EQ(nodeNamed(overview, "area:work")->subtitle, QString::fromLatin1(c.work));
        EXPECT_EQ(nodeNamed(overview, "area:home")->subtitle, QString::fromLatin1(c.home));
    }
}

TEST(StructureViewTest, GroupLinksSayHowManyLinksJoinTheirItems)
{
    GraphData data;
    data.nodes = {graphNode("area:home"), graphNode("project:move"), graphNode("project:trip")};
    // Each round files one task and one note in different projects and links the two. Five rounds
    // give five links across the same pair of groups, the smallest count that makes the group link
    // primary.
    for (int i = 1; i <= 5; ++i) {
        data.nodes.push_back(graphNode(QStringLiteral("task:m%1").arg(i)));
        data.nodes.push_back(graphNode(QStringLiteral("note:t%1").arg(i)));
        data.links.push_back(filing("project:move", QStringLiteral("task:m%1").arg(i)));
        data.links.push_back(filing("project:trip", QStringLiteral("note:t%1").arg(i)));
        data.links.push_back(graphLink(QStringLiteral("task:m%1").arg(i), QStringLiteral("note:t%1").arg(i)));
    }
    // A project filed in an area, and nothing else between them.
    data.links.push_back(filing("area:home", "project:trip"));
    // Neither a possible match nor, without show-weak, a weak link counts.
    data.links.push_back(
        graphLink("task:m1", "project:trip", EdgeSourceKind::system, EdgeRelationshipState::inferred));
    // One end is an item of project:move and the other is the area itself: a group named directly
    // as an end stands for itself.
    GraphEdge weak = graphLink("task:m2", "area:home");
    weak.tier = EdgeTier::weak;
    data.links.push_back(weak);

    const GraphData overview = buildStructureGraphData(data, false);
    ASSERT_EQ(overview.links.size(), 2u);
    // Read by position, so the order of the links matters here as well as their number. The count
    // of 5 also shows that the inferred link from task:m1 to project:trip was left out, since it
    // would have made 6.
    const GraphEdge &projects = overview.links[0];
    EXPECT_EQ(projects.sourceKey(), QStringLiteral("project:move"));
    EXPECT_EQ(projects.targetKey(), QStringLiteral("project:trip"));
    EXPECT_EQ(projects.explanation, QStringLiteral("5 links between these groups"));
    EXPECT_EQ(projects.tier, EdgeTier::primary);
    EXPECT_EQ(projects.weight, 1.0);
    EXPECT_EQ(projects.relationType, QStringLiteral("related"));
    EXPECT_EQ(projects.kind, EdgeSourceKind::structural);
    EXPECT_FALSE(projects.id.has_value());
    // The area is the source although filing() passed the project to graphLink first. The filing
    // is not counted as a link between the groups, so the explanation gives no number and the link
    // gets the low weight.
    const GraphEdge &filed = overview.links[1];
    EXPECT_EQ(filed.sourceKey(), QStringLiteral("area:home"));
    EXPECT_EQ(filed.targetKey(), QStringLiteral("project:trip"));
    EXPECT_EQ(filed.explanation, QStringLiteral("One is filed in the other"));
    EXPECT_EQ(filed.weight, 0.35);
    EXPECT_EQ(filed.tier, EdgeTier::weak);
    EXPECT_EQ(filed.relationType, QStringLiteral("in_area"));

    // With show-weak the weak link joins the first project to the area.
    const GraphData withWeak = buildStructureGraphData(data, true);
    // The tier of a group link follows from its count, not from the tiers of the links behind it:
    // one weak link counts as one and gives a secondary link.
    ASSERT_EQ(withWeak.links.size(), 3u);
    EXPECT_EQ(withWeak.links[2].explanation, QStringLiteral("1 link between these groups"));
    EXPECT_EQ(withWeak.links[2].tier, EdgeTier::secondary);
}

TEST(StructureViewTest, AFilingLinkBesideOrdinaryOnesMakesTheGroupLinkAnAreaOne)
{
    struct Case {
        int count;
        bool filed;
        double weight;
        EdgeTier tier;
        QString explanation;
        QString relation;
    };
    // The tier changes between 4 and 5 links. Being filed sets the relation to in_area at whatever
    // count, but it decides weight, tier and wording only when the count is 0.
    const Case cases[] = {
        {0, true, 0.35, EdgeTier::weak, "One is filed in the other", "in_area"},
        {1, false, 1, EdgeTier::secondary, "1 link between these groups", "related"},
        {4, true, 1, EdgeTier::secondary, "4 links between these groups", "in_area"},
        {5, true, 1, EdgeTier::primary, "5 links between these groups", "in_area"},
        {1234, false, 1, EdgeTier::primary, "1,234 links between these groups", "related"},
    };
    for (const Case &c : cases) {
        const GraphEdge link =
            makeGroupLink(QStringLiteral("area:a"), QStringLiteral("project:p"), c.count, c.filed);
        EXPECT_EQ(link.weight, c.weight) << c.count;
        EXPECT_EQ(link.tier, c.tier) << c.count;
        EXPECT_EQ(link.explanation, c.explanation) << c.count;
        EXPECT_EQ(link.relationType, c.relation) << c.count;
    }
    // A key without a type keeps its whole text as the id.
    const GraphEdge odd = makeGroupLink(QStringLiteral("loose"), QStringLiteral("area:a"), 1, false);
    EXPECT_EQ(odd.sourceType, QString());
    EXPECT_EQ(odd.sourceId, QStringLiteral("loose"));
}

TEST(StructureViewTest, ThousandsOfItemsAreCountedWithASeparator)
{
    // Every task is filed in the one project, so a second node could only be an "Other items"
    // group that should not be there.
    GraphData data;
    data.nodes.push_back(graphNode("project:big"));
    for (int i = 0; i < 1234; ++i) {
        data.nodes.push_back(graphNode(QStringLiteral("task:t%1").arg(i)));
        data.links.push_back(filing("project:big", QStringLiteral("task:t%1").arg(i)));
    }
    const GraphData overview = buildStructureGraphData(data, false);
    ASSERT_EQ(overview.nodes.size(), 1u);
    EXPECT_EQ(overview.nodes.front().subtitle, QStringLiteral("1,234 items"));
}

} // namespace
} // namespace quellory::testing
