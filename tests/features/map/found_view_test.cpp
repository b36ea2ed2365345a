// What a Found group shows: the matches under their head in page order, the other end of each as
// its row, and no explanation that only repeats the head's name.

#include "features/map/screen/connections_page_model.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

DiscoveryEndpoint end(const char *type, const char *id, const char *title = "Item")
{
    DiscoveryEndpoint endpoint;
    endpoint.entityType = QString::fromLatin1(type);
    endpoint.entityId = QString::fromLatin1(id);
    endpoint.canonicalId = endpoint.entityId;
    endpoint.title = QString::fromLatin1(title);
    return endpoint;
}

FoundConnection found(const char *id, DiscoveryEndpoint source, DiscoveryEndpoint target)
{
    FoundConnection connection;
    connection.id = QString::fromLatin1(id);
    connection.source = std::move(source);
    connection.target = std::move(target);
    return connection;
}

TEST(FoundViewTest, GroupsFollowTheirKeysAndEachRowIsTheOtherEnd)
{
    DiscoveriesState state;
    state.page.items = {found("A", end("task", "t1"), end("person", "p")),
                        found("C", end("note", "n"), end("task", "t3")),
                        found("B", end("person", "p"), end("task", "t2"))};
    state.groups = {{"A", "person:p"}, {"B", "person:p"}}; // C has none: under its source
    const std::vector<FoundGroup> groups = buildFoundGroups(state);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].head.key(), QStringLiteral("person:p"));
    ASSERT_EQ(groups[0].connections.size(), 2u);
    EXPECT_EQ(groups[0].connections[1].id, QStringLiteral("B"));
    EXPECT_EQ(groups[1].head.key(), QStringLiteral("note:n"));

    const LinkedEntity row = foundMatchEntity(state.page.items[0], groups[0].head);
    EXPECT_EQ(row.entityType, QStringLiteral("task"));
    EXPECT_EQ(row.entityId, QStringLiteral("t1"));
    EXPECT_EQ(row.id, QStringLiteral("A"));
    EXPECT_EQ(row.relationshipState, QStringLiteral("inferred"));
    EXPECT_EQ(row.sourceKind, QStringLiteral("system"));
}

TEST(FoundViewTest, AnExplanationThatOnlyRepeatsTheHeadsNameIsLeftOut)
{
    const DiscoveryEndpoint head = end("person", "p", "Ada @Lovelace ");
    struct Case {
        const char *explanation;
        const char *relation;
        bool targetIsHead;
        bool redundant;
    };
    const Case cases[] = {
        {"Mentioned as 'ADA @LOVELACE'", "references", true, true},
        {"  mentioned by name ", "references", true, true},
        {"Found 'ada @lovelace' in the text", "references", true, true},
        {"Mentioned as 'Ada @Lovelace'", "references", false, false},
        {"Mentioned as 'Ada @Lovelace'", "similar_to", true, false},
        {"Same trip", "references", true, false},
        {"", "references", true, false},
    };
    for (const Case &c : cases) {
        FoundConnection connection =
            c.targetIsHead ? found("R", end("note", "n"), head) : found("R", head, end("note", "n"));
        connection.relationType = QString::fromLatin1(c.relation);
        connection.explanation = QString::fromUtf8(c.explanation);
        EXPECT_EQ(isRedundantExplanation(connection, head), c.redundant)
            << c.explanation << " " << c.relation;
    }
}

} // namespace
} // namespace quellory::testing
