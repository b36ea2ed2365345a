// The stand-in service's items-created-on-a-day route: the day at the caller's offset, only the
// caller's items, and what it refuses.

#include "tests/tools/stand-in-service/service_api_fixture.h"

namespace quellory {
namespace {

class DateRoutesTest : public ServiceApiFixture {};

TEST_F(DateRoutesTest, ListsTheCallersItemsCreatedOnTheDayAtTheirOffset)
{
    const Session ada = signUp("ada@example.com");
    const Session bob = signUp("bob@example.com");
    const json task = bodyOf(callAs("POST", QStringLiteral("/tasks"), ada, {{"title", "Budget"}}));
    callAs("POST", QStringLiteral("/tasks"), bob, {{"title", "Not Ada's"}});
    const QDate created =
        QDateTime::fromString(QString::fromStdString(task.at("created_at").get<std::string>()), Qt::ISODateWithMs)
            .toUTC()
            .date();
    const QString day = created.toString(Qt::ISODate);

    const json listed = bodyOf(callAs("GET", QStringLiteral("/dates/") + day + QStringLiteral("/entities"), ada));
    EXPECT_EQ(listed.at("date"), day.toStdString());
    EXPECT_EQ(listed.at("total"), 1);
    ASSERT_EQ(listed.at("entities").size(), 1U);
    EXPECT_EQ(listed.at("entities")[0].at("entity_type"), "task");
    EXPECT_EQ(listed.at("entities")[0].at("title"), "Budget");

    // A day ahead of UTC moves the creation to the next day.
    const QString next = created.addDays(1).toString(Qt::ISODate);
    const json ahead = bodyOf(callAs(
        "GET", QStringLiteral("/dates/") + next + QStringLiteral("/entities?tz_offset_minutes=1440&tz_offset_hours=24"),
        ada));
    EXPECT_EQ(ahead.at("total"), 1);
    EXPECT_EQ(bodyOf(callAs("GET", QStringLiteral("/dates/") + next + QStringLiteral("/entities"), ada)).at("total"), 0);
}

TEST_F(DateRoutesTest, RefusesCallersWithoutATokenAndDatesThatDoNotRead)
{
    const Session ada = signUp("ada@example.com");
    EXPECT_EQ(call("GET", QStringLiteral("/dates/2024-03-05/entities")).status, 401);
    for (const char *path : {"/dates/today/entities", "/dates/2024-3-5/entities",
                             "/dates/2024-03-05/entities?tz_offset_minutes=soon"})
        EXPECT_EQ(callAs("GET", QString::fromLatin1(path), ada).status, 400) << path;
}

} // namespace
} // namespace quellory
