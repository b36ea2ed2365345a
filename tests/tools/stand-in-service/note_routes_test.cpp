// The stand-in service's daily note of a day: found, made on request with the day as its title, the
// caller's own only, and the days it refuses.

#include "tests/tools/stand-in-service/service_api_fixture.h"

namespace quellory {
namespace {

class DailyNoteRouteTest : public ServiceApiFixture {};

TEST_F(DailyNoteRouteTest, MakesTheDaysNoteOnRequestAndFindsItAfterwards)
{
    const Session ada = signUp("ada@example.com");
    const Session bob = signUp("bob@example.com");
    const QString path = QStringLiteral("/notes/daily/2026-03-05");
    EXPECT_EQ(callAs("GET", path + QStringLiteral("?create_if_missing=false"), ada).status, 404);
    EXPECT_EQ(callAs("GET", path, ada).status, 404);

    const HttpResult made = callAs("GET", path + QStringLiteral("?create_if_missing=true"), ada);
    ASSERT_EQ(made.status, 200);
    const json note = bodyOf(made);
    EXPECT_EQ(note.at("title"), "March 5, 2026");
    EXPECT_EQ(note.at("is_daily_note"), true);
    EXPECT_EQ(note.at("daily_note_date"), "2026-03-05");

    // Asked again, with or without making one, it is the same note; Bob has none of his own.
    for (const char *query : {"?create_if_missing=true", "?create_if_missing=false"})
        EXPECT_EQ(bodyOf(callAs("GET", path + QString::fromLatin1(query), ada)).at("id"), note.at("id")) << query;
    EXPECT_EQ(callAs("GET", path, bob).status, 404);
    EXPECT_EQ(callAs("GET", QStringLiteral("/notes/daily/2026-03-06?create_if_missing=true"), ada).status, 200);
    EXPECT_NE(bodyOf(callAs("GET", QStringLiteral("/notes/daily/2026-03-06"), ada)).at("id"), note.at("id"));
}

TEST_F(DailyNoteRouteTest, RefusesCallersWithoutATokenAndDaysThatDoNotRead)
{
    const Session ada = signUp("ada@example.com");
    EXPECT_EQ(call("GET", QStringLiteral("/notes/daily/2026-03-05")).status, 401);
    for (const char *day : {"today", "2026-3-5", "2026-02-30"})
        EXPECT_EQ(callAs("GET", QStringLiteral("/notes/daily/") + QString::fromLatin1(day), ada).status, 400) << day;
}

} // namespace
} // namespace quellory
