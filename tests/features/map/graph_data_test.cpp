// Reading the service's graph page, assembling the map's data and the relationship vocabulary.

#include "core/model/record.h"
#include "features/map/graph_data.h"
#include "tests/features/map/graph_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Feeds hand-built JSON pages through the two steps that make the map's data: reading, which
// rejects a malformed node by throwing, and assembly, which folds stacks, drops what it cannot
// place, keeps one edge per pair, counts degrees and sorts. The builders fill in a valid node or
// edge, so a test spells out only what it is about. The remaining tests call the relationship
// vocabulary directly with words and edges. Nothing is shared between tests, and no provider or
// scheduler is involved.
Json pageNode(const char *type, const char *id, Json stacked = nullptr, int stackCount = 1)
{
    // Null means a stack holding only the node itself; a caller that passes a list gets exactly
    // that list.
    if (stacked.is_null())
        stacked = Json::array({id});
    return {{"id", id},           {"type", type},           {"title", std::string("T ") + id},
            {"is_completed", false}, {"canonical_id", id}, {"stacked_ids", stacked},
            {"stack_count", stackCount}};
}

// The link id joins the two identifiers, so a2 to b1 is "a2b1" and b1 to a1 is "b1a1". Edges of
// one pair thus carry different ids, and only their ends can show that they belong together.
Json pageEdge(const char *st, const char *sid, const char *tt, const char *tid, const char *kind = "manual",
              const char *state = "established", double relevance = 0.5, const char *tier = "primary")
{
    return {{"link_id", std::string(sid) + tid}, {"source_type", st},      {"source_id", sid},
            {"target_type", tt},                 {"target_id", tid},       {"link_type", "related"},
            {"relation_type", ""},               {"source_kind", kind},    {"relevance", relevance},
            {"tier", tier},                      {"relationship_state", state}, {"feedback_verdict", nullptr},
            {"explanation", ""}};
}

// The total of 7 matches no node or edge count used here, so a test can tell that it was carried
// over and not counted.
Json page(Json nodes, Json edges)
{
    return {{"edges", edges}, {"nodes", nodes}, {"total", 7}, {"truncated", true}, {"nodes_truncated", false},
            {"scope_limited", false}, {"next_cursor", "c2"}};
}

TEST(GraphPageTest, AssemblyFoldsStacksKeepsOneEdgePerPairAndCountsEstablishedDegrees)
{
    // The first edge names a2, which folds into a1, and becomes a1 to b1 at 0.2. The later b1 to
    // a1 is the same pair, also established, and loses although it weighs 0.3. Between x and y the
    // established edge wins at 0.1 over the inferred one at 0.9: state counts before weight, and
    // among equals the first stays.
    const Json answer = page(
        Json::array({pageNode("task", "a1", Json::array({"a1", "a2"}), 2), pageNode("task", "b1"),
                     pageNode("note", "n1"), pageNode("note", "x"), pageNode("note", "y"),
                     pageNode("tag", "t1")}),
        Json::array({pageEdge("task", "a2", "task", "b1", "manual", "established", 0.2),
                     pageEdge("task", "a1", "task", "a2"),                             // a loop inside one stack
                     pageEdge("task", "a1", "note", "gone"),                           // unknown end: left out
                     pageEdge("task", "a1", "note", "n1", "auto"),                     // unknown kind: left out
                     pageEdge("note", "x", "note", "y", "system", "inferred", 0.9),
                     pageEdge("note", "y", "note", "x", "system", "established", 0.1), // replaces the inferred one
                     pageEdge("task", "b1", "task", "a1", "manual", "established", 0.3),   // same pair as the first
                     pageEdge("note", "n1", "note", "x", "manual", "established", 0.4, "strong")}));
    const GraphData data = assembleGraphData(readWorkspaceGraphPage(answer));

    EXPECT_EQ(nodeKeys(data).size(), 5); // the tag node is of a kind the map does not know
    QStringList links;
    // Direction and weight go into the text because they show which edge of a pair survived.
    for (const GraphEdge &edge : data.links)
        links << edge.sourceKey() + u'-' + edge.targetKey() + u'/' + QString::number(edge.weight);
    // Three of eight edges remain, heaviest first: 0.4, 0.2, 0.1. The last reads y to x, the
    // direction of the edge that replaced the inferred one.
    EXPECT_EQ(links, (QStringList{"note:n1-note:x/0.4", "task:a1-task:b1/0.2", "note:y-note:x/0.1"}));
    EXPECT_EQ(data.links.front().tier, EdgeTier::secondary); // "strong" is not a tier word
    QHash<QString, int> degrees;
    for (const GraphNode &node : data.nodes)
        degrees.insert(node.key(), node.degree);
    // Only b1 counts for a1: the loop, the unknown end and the unknown kind add nothing. For x it
    // is y and n1.
    EXPECT_EQ(degrees.value("task:a1"), 1);
    EXPECT_EQ(degrees.value("note:x"), 2);
    EXPECT_EQ(degrees.value("note:y"), 1);
    // Smallest degree first.
    EXPECT_EQ(data.nodes.back().key(), QStringLiteral("note:x"));
    EXPECT_EQ(data.total, 7);
    EXPECT_TRUE(data.truncated);
    EXPECT_EQ(data.nextCursor, QStringLiteral("c2"));
}

TEST(GraphPageTest, MalformedNodesFailTheRead)
{
    // Each node has a single defect. Here the stack lists only "other", so a1 is not in its own
    // stack.
    Json noRepresentative = pageNode("task", "a1", Json::array({"other"}));
    // Null still gives the valid stack of a1 alone, leaving the count as the one thing wrong.
    Json zeroStack = pageNode("task", "a1", nullptr, 0);
    Json missingTitle = pageNode("task", "a1");
    missingTitle.erase("title");
    const struct {
        const char *name;
        Json node;
        const char *message;
    } cases[] = {
        {"representative", noRepresentative, "Scoped graph node must include its representative and canonical ID"},
        {"stack count", zeroStack, "Scoped graph node stack_count must be >= 1"},
        {"title", missingTitle, "title"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // One bad node fails the whole page, unlike a node of an unknown kind, which assembly
            // merely leaves out. The line after this is reached only when nothing was thrown.
            readWorkspaceGraphPage(page(Json::array({c.node}), Json::array()));
            ADD_FAILURE() << "read";
        } catch (const RecordReadError &error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(RelationshipVocabularyTest, PairKeysAreUnordered)
{
    // The smaller key comes first whichever way round the ends are given, so a link and its
    // reverse share one key.
    EXPECT_EQ(linkPairKey("task:b", "note:a"), QStringLiteral("note:a|task:b"));
    EXPECT_EQ(linkPairKey("note:a", "task:b"), QStringLiteral("note:a|task:b"));
    EXPECT_EQ(linkPairKey("note:a", "note:a"), QStringLiteral("note:a|note:a"));
}

TEST(RelationshipVocabularyTest, KindsResolveRelationWordFirstThenLinkTypeThenLinked)
{
    // In the second row the relation word in_project beats the link type in_area. In the third,
    // colleague_of resolves to nothing and the link type decides. In the fourth neither word
    // resolves, which leaves linked.
    const struct {
        const char *linkType;
        const char *relationType;
        RelationshipKind kind;
        const char *label;
    } cases[] = {
        {"manual", "", RelationshipKind::linked, "Linked"},
        {"in_area", "in_project", RelationshipKind::inProject, "Project"},
        {"in_area", "colleague_of", RelationshipKind::inArea, "Area"},
        {"related", "Mentioned_in", RelationshipKind::linked, "Linked"},
        {"related", "similar_to", RelationshipKind::similarTo, "Related"},
        {"related", "suborg_of", RelationshipKind::suborgOf, "Team"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.relationType);
        EXPECT_EQ(resolveRelationshipKind(c.linkType, c.relationType), c.kind);
        // The style is looked up from the same two words, and its label need not echo the kind:
        // similarTo reads "Related" and suborgOf reads "Team".
        EXPECT_EQ(relationshipStyleFor(c.linkType, c.relationType).label, QString::fromLatin1(c.label));
    }
    EXPECT_EQ(relationshipStyle(RelationshipKind::references).colour, QColor(0x3E5766));
}

TEST(RelationshipVocabularyTest, LinkLabels)
{
    // The ends and the source kind are fixed, so differences between the labels come from the two
    // words and the state.
    const auto labelled = [](const char *linkType, const char *relationType, EdgeRelationshipState state) {
        GraphEdge edge = graphLink("task:a", "note:b", EdgeSourceKind::manual, state);
        edge.linkType = QString::fromLatin1(linkType);
        edge.relationType = QString::fromLatin1(relationType);
        return linkLabelFor(edge);
    };
    using enum EdgeRelationshipState;
    // The inferred state changes the wording: similar_to is "Related" in the style above and
    // "Possibly related" here.
    EXPECT_EQ(labelled("related", "similar_to", inferred), QStringLiteral("Possibly related"));
    // With in_project, a relation word of "related" or none at all gives an empty label. A word
    // that is present but unknown falls back to the link type instead, as in_area shows.
    EXPECT_EQ(labelled("in_project", "related", established), QString());
    EXPECT_EQ(labelled("in_project", "", established), QString());
    EXPECT_EQ(labelled("in_area", "unknown_word", established), QStringLiteral("Area"));
    EXPECT_EQ(labelled("related", "works_at", established), QStringLiteral("Workplace"));
}

} // namespace
} // namespace quellory::testing
