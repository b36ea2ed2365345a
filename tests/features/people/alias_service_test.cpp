// Aliases against the stand-in service over loopback HTTP: the records as read, the repository's
// calls, the list fetched again after a change, and the refusals that leave the list alone.

#include "features/people/aliases/alias_editor_model.h"
#include "features/people/public/alias_repository.h"
#include "tests/features/organisation/organisation_service_fixture.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

TEST(EntityAliasTest, ReadsTheFiveTextMembersAndFailsTheWholeListOnAnyOtherShape)
{
    // A complete, valid element; the broken ones below are copies of it with one member spoiled,
    // so each failure has a single cause.
    const auto aliasJson = [](const char *source) {
        return Json{{"id", "a1"},
                    {"entity_type", "person"},
                    {"entity_id", "p1"},
                    {"alias", "Bob"},
                    {"source", source}};
    };
    EXPECT_FALSE(readAlias(aliasJson("user")).derived());
    EXPECT_FALSE(readAlias(aliasJson("import")).derived()) << "anything but \"derived\" is the user's";
    EXPECT_TRUE(readAlias(aliasJson("derived")).derived());
    // The entity type and id do not appear in the expected record, yet a missing entity_id still
    // fails the read below.
    EXPECT_EQ(readAlias(aliasJson("user")),
              (EntityAlias{QStringLiteral("a1"), QStringLiteral("Bob"), QStringLiteral("user")}));

    struct Broken {
        const char *what;
        Json element;
    };
    Json noEntityId = aliasJson("user");
    noEntityId.erase("entity_id");
    Json numericAlias = aliasJson("user");
    numericAlias["alias"] = 7;
    Json nullSource = aliasJson("user");
    nullSource["source"] = nullptr;
    for (const Broken &broken : {Broken{"no entity_id", noEntityId}, Broken{"a number", numericAlias},
                                 Broken{"a null source", nullSource}, Broken{"not an object", Json("Bob")}}) {
        SCOPED_TRACE(broken.what);
        // The valid element comes first to show that one bad element throws for the whole list
        // instead of being skipped.
        EXPECT_THROW(readAliasList(Json::array({aliasJson("user"), broken.element})), RecordReadError);
    }
    EXPECT_THROW(readAliasList(Json::object()), RecordReadError);
}

TEST(AliasInputTest, TrimsAndRefusesWhatIsAlreadyListedInAnyLetterCase)
{
    // One alias of each source, because a derived alias blocks a duplicate just as the user's own
    // does.
    const std::vector<EntityAlias> listed{
        {QStringLiteral("a1"), QStringLiteral("abc"), QStringLiteral("user")},
        {QStringLiteral("a2"), QStringLiteral("Robert"), QStringLiteral("derived")}};
    struct Case {
        const char *input;
        std::optional<QString> send;
        bool duplicate;
    };
    // Trimming happens before the comparison, so " robert " meets "Robert". Blank input sends
    // nothing but is not a duplicate, which lets a caller tell the two refusals apart. "abcd"
    // passes because whole texts are compared, not beginnings.
    for (const Case &c : {Case{"  Bob  ", QStringLiteral("Bob"), false}, Case{"ABC", std::nullopt, true},
                          Case{" robert ", std::nullopt, true}, Case{"   ", std::nullopt, false},
                          Case{"abcd", QStringLiteral("abcd"), false}}) {
        SCOPED_TRACE(c.input);
        const AliasInput input = checkedAliasInput(QString::fromUtf8(c.input), listed);
        EXPECT_EQ(input.send, c.send);
        EXPECT_EQ(input.duplicate, c.duplicate);
    }
}

class AliasServiceTest : public OrganisationServiceTest {
protected:
    // Counts list fetches for this one owner from the service's log. Writes and other owners'
    // lists do not match, so a rise of one means exactly one new fetch.
    int listReads() const
    {
        int reads = 0;
        for (const LoggedRequest &request : m_service.requestLog())
            reads += request.method == QStringLiteral("GET") &&
                     request.path == QStringLiteral("/aliases/person/p1");
        return reads;
    }

    // Waits for a value and for loading to end, since a value alone could be the previous list
    // while a new fetch is running. The expectation does not stop the test on a timeout, hence the
    // empty list instead of reading a value that is not there.
    std::vector<EntityAlias> listed(ProviderSubscription<AsyncValue<std::vector<EntityAlias>>> &watch)
    {
        EXPECT_TRUE(settle([&] { return watch.read().hasValue() && !watch.read().isLoading(); }));
        return watch.read().hasValue() ? watch.read().value() : std::vector<EntityAlias>{};
    }

    const AliasOwner ada{QStringLiteral("person"), QStringLiteral("p1")};
};

TEST_F(AliasServiceTest, ChangesAreSentAsTypedAndTheListIsFetchedAgainOnlyAfterOneWentThrough)
{
    add("aliases", {{"id", "d1"},
                    {"entity_type", "person"},
                    {"entity_id", "p1"},
                    {"alias", "Addy"},
                    {"source", "derived"}});
    // Belongs to another person, so a list that ignored the owner would have two entries.
    add("aliases", {{"id", "o1"},
                    {"entity_type", "person"},
                    {"entity_id", "p2"},
                    {"alias", "Other"},
                    {"source", "user"}});
    // The subscription is held to the end of the test, and the later lists are read through it.
    auto watch = container().listen(entityAliasesProvider(ada), [](const auto &, const auto &) {});
    ASSERT_EQ(listed(watch).size(), 1u) << "only this person's aliases";
    EXPECT_EQ(listReads(), 1);

    auto &mutations = container().notifier(aliasMutationsProvider);
    runToEnd(mutations.add(ada, QStringLiteral(" Ada L ")));
    EXPECT_TRUE(writesSent().contains(QStringLiteral("POST /aliases/person/p1 {\"alias\":\" Ada L \"}")))
        << "the repository sends the text unchanged; trimming is the editor's";
    std::vector<EntityAlias> now = listed(watch);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(listReads(), 2);
    // The new alias follows the derived one. Its id was given by the service, so it is taken from
    // the list for the removal below.
    const EntityAlias mine = now.at(1);
    EXPECT_FALSE(mine.derived());

    // The service refuses to remove a derived alias: the failure reaches the caller, no new fetch.
    EXPECT_EQ(apiFailureOf(mutations.remove(ada, QStringLiteral("d1"))).statusCode, 403);
    // Makes the next add fail, so the refused remove and this failure together must leave the
    // fetch count at 2.
    failNext("POST", "/aliases/person/p1");
    EXPECT_EQ(apiFailureOf(mutations.add(ada, QStringLiteral("Lovelace"))).statusCode, 503);
    EXPECT_EQ(listReads(), 2);

    runToEnd(mutations.remove(ada, mine.id));
    EXPECT_EQ(listed(watch).size(), 1u);
    EXPECT_EQ(listReads(), 3) << "after a remove the next read is a new GET";
}

TEST_F(AliasServiceTest, AnIdentifierFromARouteNamesOnlyThatItem)
{
    // The slashes and dots belong to the id. Sent raw, they would split it into several path
    // segments and lead to another resource.
    const AliasOwner odd{QStringLiteral("person"), QStringLiteral("p1/../../organizations")};
    runToEnd(container().read(aliasRepositoryProvider)->list(odd));
    bool sentEncoded = false;
    // Each slash must arrive as %2F, which keeps the id one segment; the dots need no encoding.
    // Any matching entry in the log is enough.
    for (const LoggedRequest &request : m_service.requestLog())
        sentEncoded |= request.path == QStringLiteral("/aliases/person/p1%2F..%2F..%2Forganizations");
    EXPECT_TRUE(sentEncoded);
}

} // namespace
} // namespace quellory::testing
