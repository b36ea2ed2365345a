// The stand-in service's search routes: who may call them and what they refuse.

#include "tests/tools/stand-in-service/service_api_fixture.h"

namespace quellory {
namespace {

class SearchRoutesTest : public ServiceApiFixture {};

TEST_F(SearchRoutesTest, SearchesNeedASignedInUserAndAQuery)
{
    const Session ada = signUp("ada@example.com");
    ASSERT_EQ(callAs("POST", QStringLiteral("/tasks"), ada, {{"title", "Budget"}}).status, 201);

    const struct {
        const char *name;
        QString path;
        bool signedIn;
        int status;
    } cases[] = {
        {"keyword without a token", "/search?q=bu", false, 401},
        {"hybrid without a token", "/search/hybrid?q=bud", false, 401},
        {"keyword without q", "/search?limit=20", true, 400},
        {"hybrid with a bad limit", "/search/hybrid?q=bud&limit=none", true, 400},
        {"keyword", "/search?q=bu&limit=20&status=active", true, 200},
        {"mentions without a token", "/search/mentions?q=bu", false, 401},
        {"mentions without q", "/search/mentions?limit=8", true, 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult result = c.signedIn ? callAs("GET", c.path, ada) : call("GET", c.path);
        EXPECT_EQ(result.status, c.status) << result.body.toStdString();
    }
}

TEST_F(SearchRoutesTest, ResultsAreTheCallersOwnAndCutAtTheLimit)
{
    const Session ada = signUp("ada@example.com");
    const Session bob = signUp("bob@example.com");
    for (const char *title : {"Plan A", "Plan B", "Plan C"})
        callAs("POST", QStringLiteral("/tasks"), ada, {{"title", title}});
    callAs("POST", QStringLiteral("/tasks"), bob, {{"title", "Plan Z"}});

    const json hybrid = bodyOf(callAs("GET", QStringLiteral("/search/hybrid?q=plan&limit=2"), ada));
    ASSERT_EQ(hybrid.at("results").size(), 2u);
    EXPECT_EQ(hybrid.at("results")[0].at("title"), "Plan A");
    EXPECT_EQ(hybrid.at("total_keyword_matches"), 3);
    EXPECT_FALSE(hybrid.at("results")[0].contains("matched_alias"));

    const json keyword = bodyOf(callAs("GET", QStringLiteral("/search?q=plan"), bob));
    ASSERT_EQ(keyword.at("results").size(), 1u);
    EXPECT_EQ(keyword.at("results")[0].at("name"), "Plan Z");
    EXPECT_EQ(keyword.at("query"), "plan");
}


// Mentions: people first, then the other kinds in their order, by name or title; archived items
// and other kinds than "types" names are left out; a person's subtitle is its organisation or
// e-mail, a task's its state.
TEST_F(SearchRoutesTest, MentionsListThePeopleFirstAndKeepToTheAskedKinds)
{
    const Session ada = signUp("ada@example.com");
    const QString adaId = QString::fromStdString(ada.user.at("id").get<std::string>());
    callAs("POST", QStringLiteral("/tasks"), ada, {{"title", "Call Joanna"}});
    service.entities().create(QStringLiteral("people"), adaId,
                              {{"id", "p-jo"}, {"name", "Joanna"}, {"email", "jo@example.com"}});
    service.entities().create(QStringLiteral("people"), adaId,
                              {{"id", "p-old"}, {"name", "Jo Old"}, {"archived_at", "2026-01-01T00:00:00Z"}});
    service.entities().create(QStringLiteral("projects"), adaId, {{"id", "pr-jo"}, {"name", "Jokes"}});

    const json all = bodyOf(callAs("GET", QStringLiteral("/search/mentions?q=jo&limit=8"), ada));
    ASSERT_EQ(all.at("results").size(), 3u) << all.dump();
    EXPECT_EQ(all.at("results")[0].at("id"), "p-jo");
    EXPECT_EQ(all.at("results")[0].at("subtitle"), "jo@example.com");
    EXPECT_EQ(all.at("results")[1].at("entity_type"), "task");
    EXPECT_EQ(all.at("results")[1].at("subtitle"), "Active");
    EXPECT_EQ(all.at("results")[2].at("entity_type"), "project");

    const json some = bodyOf(callAs("GET", QStringLiteral("/search/mentions?q=jo&limit=1&types=task,project"), ada));
    ASSERT_EQ(some.at("results").size(), 1u);
    EXPECT_EQ(some.at("results")[0].at("name"), "Call Joanna");
}

} // namespace
} // namespace quellory
