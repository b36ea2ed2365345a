// Links the stand-in service finds in the items themselves: mentions in a task's or note's text,
// and a person's organisation, as the connections panel, the incoming links and the map read them.

#include "tests/tools/stand-in-service/service_api_fixture.h"

namespace quellory {
namespace {

class DerivedLinksTest : public ServiceApiFixture {
protected:
    void SetUp() override
    {
        ServiceApiFixture::SetUp();
        ada = signUp("ada@example.com");
        ASSERT_EQ(callAs("POST", QStringLiteral("/organizations"), ada, {{"id", "o-acme"}, {"name", "Acme"}})
                      .status,
                  201);
        ASSERT_EQ(callAs("POST", QStringLiteral("/people"), ada, {{"id", "p-jo"}, {"name", "Joanna"}}).status,
                  201);
    }

    // (kind:id, relation, source kind) of every row of a links answer, in answer order.
    static std::vector<std::string> ends(const json &rows, const char *type, const char *id)
    {
        std::vector<std::string> found;
        for (const json &row : rows)
            found.push_back(row.at(type).get<std::string>() + ":" + row.at(id).get<std::string>() + " " +
                            row.value("relation_type", "") + " " + row.at("source_kind").get<std::string>());
        return found;
    }
    std::vector<std::string> linksOf(const QString &item)
    {
        return ends(bodyOf(callAs("GET", QStringLiteral("/links/entity/") + item, ada)).at("links"),
                    "entity_type", "entity_id");
    }
    std::vector<std::string> backlinksOf(const QString &item)
    {
        return ends(bodyOf(callAs("GET", QStringLiteral("/links/backlinks/") + item, ada)), "source_type",
                    "source_id");
    }

    Session ada;
};

using Ends = std::vector<std::string>;

TEST_F(DerivedLinksTest, AMentionLinksTheTaskOrNoteToTheNamedItemWhereverItIsNamed)
{
    const struct {
        const char *name;
        const char *collection;
        json fields;
    } cases[] = {
        {"task title markup", "/tasks", {{"id", "t1"}, {"title", "Call [@Joanna](person:p-jo) today"}}},
        {"task description document",
         "/tasks",
         {{"id", "t2"},
          {"title", "Call"},
          {"description_delta",
           R"({"type":"page","children":[{"type":"paragraph","delta":[{"insert":"$","attributes":{"mention":{"type":"person","id":"p-jo","name":"Joanna"}}}]}]})"}}},
        {"note plain text",
         "/notes",
         {{"id", "n1"}, {"title", "Minutes"}, {"content", "Met [@Joanna](person:p-jo)."}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(callAs("POST", QString::fromLatin1(c.collection), ada, c.fields).status, 201);
        const QString source = QString::fromStdString(c.fields.at("id").get<std::string>());
        const QString kind = QString::fromLatin1(c.collection + 1).chopped(1);
        EXPECT_EQ(linksOf(kind + "/" + source), (Ends{"person:p-jo mentioned_in system"}));
        EXPECT_EQ(backlinksOf(QStringLiteral("person/p-jo")),
                  (Ends{kind.toStdString() + ":" + source.toStdString() + " mentioned_in system"}));
        const json graph = bodyOf(
            callAs("GET", QStringLiteral("/graph/connections?context_type=person&context_id=p-jo"), ada));
        ASSERT_EQ(graph.at("edges").size(), 1u) << graph.dump();
        EXPECT_EQ(graph.at("edges")[0].at("source_id"), source.toStdString());
        EXPECT_EQ(graph.at("edges")[0].at("source_kind"), "system");
        ASSERT_EQ(callAs("DELETE", QString::fromLatin1(c.collection) + "/" + source, ada).status, 204);
        EXPECT_EQ(backlinksOf(QStringLiteral("person/p-jo")), Ends{});
    }
}

TEST_F(DerivedLinksTest, AMentionFollowsEditsAndNamesOnlyLiveItemsOnce)
{
    ASSERT_EQ(callAs("POST", QStringLiteral("/tasks"), ada,
                     {{"id", "t1"},
                      {"title", "[@Joanna](person:p-jo) and [@Joanna](person:p-jo), [@Gone](person:p-gone), "
                                "[#work](tag:g1), [[[Acme]]](organization:o-acme)"}})
                  .status,
              201);
    EXPECT_EQ(linksOf(QStringLiteral("task/t1")),
              (Ends{"person:p-jo mentioned_in system", "organization:o-acme mentioned_in system"}));

    ASSERT_EQ(callAs("PATCH", QStringLiteral("/tasks/t1"), ada, {{"title", "Call nobody"}}).status, 200);
    EXPECT_EQ(linksOf(QStringLiteral("task/t1")), Ends{});
    EXPECT_EQ(backlinksOf(QStringLiteral("person/p-jo")), Ends{});
}

// The links are kept between reads; a write anywhere, here to the named item rather than to the
// task naming it, shows at the next read.
TEST_F(DerivedLinksTest, AMentionOfAnItemDeletedSinceTheLastReadIsGone)
{
    ASSERT_EQ(callAs("POST", QStringLiteral("/tasks"), ada,
                     {{"id", "t1"}, {"title", "Call [@Joanna](person:p-jo)"}})
                  .status,
              201);
    ASSERT_EQ(linksOf(QStringLiteral("task/t1")), (Ends{"person:p-jo mentioned_in system"}));
    ASSERT_EQ(callAs("DELETE", QStringLiteral("/people/p-jo"), ada).status, 204);
    EXPECT_EQ(linksOf(QStringLiteral("task/t1")), Ends{});
    EXPECT_EQ(backlinksOf(QStringLiteral("person/p-jo")), Ends{});
}

TEST_F(DerivedLinksTest, APersonsOrganisationIsTheirWorkplaceOnThePersonAndTheMap)
{
    EXPECT_EQ(linksOf(QStringLiteral("person/p-jo")), Ends{});
    ASSERT_EQ(callAs("PUT", QStringLiteral("/people/p-jo"), ada, {{"organization_id", "o-acme"}}).status,
              200);

    EXPECT_EQ(linksOf(QStringLiteral("person/p-jo")), (Ends{"organization:o-acme works_at structural"}));
    const json person =
        bodyOf(callAs("GET", QStringLiteral("/links/entity/person/p-jo"), ada)).at("links")[0];
    EXPECT_EQ(person.at("title"), "Acme");
    // The organisation lists its people on its own page, not as incoming links.
    EXPECT_EQ(backlinksOf(QStringLiteral("organization/o-acme")), Ends{});
    const json graph = bodyOf(callAs("GET", QStringLiteral("/graph/edges"), ada));
    ASSERT_EQ(graph.at("edges").size(), 1u) << graph.dump();
    EXPECT_EQ(graph.at("edges")[0].at("relation_type"), "works_at");
    EXPECT_EQ(graph.at("edges")[0].at("target_id"), "o-acme");
}

} // namespace
} // namespace quellory
