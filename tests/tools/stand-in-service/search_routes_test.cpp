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

} // namespace
} // namespace quellory
