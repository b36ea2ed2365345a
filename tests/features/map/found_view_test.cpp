// What a Found group shows: the matches under their head in page order, the other end of each as
// its row, and no explanation that only repeats the head's name.

#include "features/map/screen/connections_page_model.h"

#include <QDate>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The canonical id is the endpoint's own id, so no two different ids stand for one item here.
DiscoveryEndpoint end(const char *type, const char *id, const char *title = "Item")
{
    DiscoveryEndpoint endpoint;
    endpoint.entityType = QString::fromLatin1(type);
    endpoint.entityId = QString::fromLatin1(id);
    endpoint.canonicalId = endpoint.entityId;
    endpoint.title = QString::fromLatin1(title);
    return endpoint;
}

// Relation, explanation and weight keep their defaults; tests that depend on one set it
// afterwards.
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
    // C stands between A and B on purpose. B must still join A under person p, and the groups
    // follow the first connection of each: person p, then note n. Person p is the target in A and
    // the source in B, so the head may be either end.
    state.page.items = {found("A", end("task", "t1"), end("person", "p")),
                        found("C", end("note", "n"), end("task", "t3")),
                        found("B", end("person", "p"), end("task", "t2"))};
    state.groups = {{"A", "person:p"}, {"B", "person:p"}}; // C has none: under its source
    const std::vector<FoundGroup> groups = buildFoundGroups(state);
    // The test stops here if the count is wrong, because the lines below index into the groups.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].head.key(), QStringLiteral("person:p"));
    ASSERT_EQ(groups[0].connections.size(), 2u);
    EXPECT_EQ(groups[0].connections[1].id, QStringLiteral("B"));
    EXPECT_EQ(groups[1].head.key(), QStringLiteral("note:n"));

    // A has person p as its head, so the row is task t1. The row's id is that of the connection,
    // "A", while entityId names the task.
    const LinkedEntity row = foundMatchEntity(state.page.items[0], groups[0].head);
    EXPECT_EQ(row.entityType, QStringLiteral("task"));
    EXPECT_EQ(row.entityId, QStringLiteral("t1"));
    EXPECT_EQ(row.id, QStringLiteral("A"));
    EXPECT_EQ(row.relationshipState, QStringLiteral("inferred"));
    EXPECT_EQ(row.sourceKind, QStringLiteral("system"));
}

TEST(FoundViewTest, AnExplanationThatOnlyRepeatsTheHeadsNameIsLeftOut)
{
    // The capitals, the "@" inside and the space at the end make sure that names are compared
    // without regard to case and outer spaces.
    const DiscoveryEndpoint head = end("person", "p", "Ada @Lovelace ");
    struct Case {
        const char *explanation;
        const char *relation;
        bool targetIsHead;
        bool redundant;
    };
    // An explanation is dropped when the relation is "references", the head is the target and the
    // text says no more than its name or that it was mentioned. The fourth row has the head as
    // source, the fifth another relation, and "Same trip" says something of its own, so these
    // stay. An empty text is not redundant either.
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

// Values are compared as text, so a bool reads "true" or "false". A row without the field gives an
// empty string, which means that an expected "false" also shows the field is there.
QStringList field(const QVariantList &rows, const char *name)
{
    QStringList values;
    for (const QVariant &row : rows)
        values << row.toMap().value(QString::fromLatin1(name)).toString();
    return values;
}

TEST(FoundViewTest, UnfiledRowsSayTheirKindAndWhenTheyWereAddedAndTheInboxLinkShowsOnlyWhenMoreWait)
{
    // Built from the running year, as the expected "Jun 15" names no year.
    const DateTime added = DateTime::local(QDate::currentDate().year(), 6, 15);
    NeedsAHome home;
    DiscoveryEndpoint done = end("task", "t1", "Book flights");
    // Completed on purpose, to give the check on "completed" below something to catch.
    done.isCompleted = true;
    // The note has no date of being added, so its subtitle is the kind alone, without the
    // separator.
    home.items = {{done, added}, {end("note", "n1", "Trip plan"), std::nullopt}};
    const QVariantList rows = needsAHomeRows(home);
    EXPECT_EQ(field(rows, "key"), (QStringList{"homeless:task:t1", "homeless:note:n1"}));
    EXPECT_EQ(field(rows, "subtitle"), (QStringList{"Task · Added Jun 15", "Note"}));
    EXPECT_EQ(field(rows, "label"), (QStringList{"Book flights. Task · Added Jun 15", "Trip plan. Note"}));
    EXPECT_EQ(field(rows, "moveLabel"), (QStringList{"Move Book flights", "Move Trip plan"}));
    // Never drawn as done.
    EXPECT_EQ(field(rows, "completed"), (QStringList{"false", "false"}));

    struct Case {
        qint64 total;
        const char *link;
    };
    // Two items are listed. A total of 12 or 1234 means more are waiting, and the text gives the
    // total, not the remainder. At 2 nothing is left to see, and a total of 1, below what is
    // listed, gives no link either.
    for (const Case &c : {Case{12, "See all 12 in the Inbox"}, Case{1234, "See all 1,234 in the Inbox"},
                          Case{2, ""}, Case{1, ""}}) {
        home.total = c.total;
        EXPECT_EQ(seeAllInInboxText(home), QString::fromLatin1(c.link)) << c.total;
    }
}

TEST(FoundViewTest, APersonRowCountsTheirRecentItemsAndListsThemUnderIt)
{
    // The count is separate from the listed items: Bo has 3 with none listed, and the subtitle
    // must still say 3. Ada's 1 checks the singular.
    PersonDiscovery ada{QStringLiteral("p1"), QStringLiteral("Ada"), 1, {end("task", "t1", "Book flights")}};
    PersonDiscovery bo{QStringLiteral("p2"), QStringLiteral("Bo"), 3, {}};
    const QVariantList rows = peopleRows({ada, bo});
    EXPECT_EQ(field(rows, "key"), (QStringList{"person:p1", "person:p2"}));
    EXPECT_EQ(field(rows, "subtitle"),
              (QStringList{"1 item in the last 30 days", "3 items in the last 30 days"}));
    const QVariantList adaItems = rows[0].toMap().value(QStringLiteral("items")).toList();
    // The person's key comes first, so a task listed under two people would have a different key
    // in each place.
    EXPECT_EQ(field(adaItems, "key"), (QStringList{"person:p1/task:t1"}));
    EXPECT_EQ(field(adaItems, "label"), (QStringList{"Book flights"}));
    EXPECT_TRUE(rows[1].toMap().value(QStringLiteral("items")).toList().isEmpty());
}

} // namespace
} // namespace quellory::testing
