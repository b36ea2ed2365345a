#include "tests/tools/stand-in-service/service_api_fixture.h"

#include "tools/stand-in-service/entity_store.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace quellory {
namespace {

// What a client holds after following the collection pages the way the app does.
struct Download {
    bool resynced = false;
    std::map<std::string, json> rows; // id → data
    std::set<std::string> deletionsSeen;
    std::string cursor = "0";
    std::string horizon;
};

class CollectionCatchUpTest : public ServiceApiFixture {
protected:
    // A fresh account holding t1 … t6, written in that order.
    void startAccount(const std::string &email)
    {
        ada = signUp(email);
        for (const char *id : {"t1", "t2", "t3", "t4", "t5", "t6"})
            create(id);
    }

    HttpResult request(const QString &query)
    {
        return callAs("GET", QStringLiteral("/sync/collections/tasks?") + query, ada);
    }

    // A first download in pages of two that sends back the horizon it was given; `betweenPages` runs
    // after every page but the last, with the page's index.
    Download download(const std::function<void(int)> &betweenPages)
    {
        Download result;
        std::optional<std::string> horizon;
        for (int index = 0; index < 20; ++index) {
            QString query =
                QStringLiteral("since=%1&limit=2&bootstrap=true").arg(QString::fromStdString(result.cursor));
            if (horizon)
                query += QStringLiteral("&horizon=") + QString::fromStdString(*horizon);
            const HttpResult answer = request(query);
            EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
            const json body = bodyOf(answer);
            if (body.value("resync", false)) {
                result.resynced = true;
                return result;
            }
            for (const json &entry : body["entries"]) {
                const std::string id = entry["id"];
                if (entry["data"].is_null()) {
                    result.deletionsSeen.insert(id);
                    result.rows.erase(id);
                } else {
                    result.rows[id] = entry["data"];
                }
            }
            result.cursor = body["next_cursor"];
            horizon = body["prune_horizon"].get<std::string>();
            result.horizon = *horizon;
            if (!body["has_more"].get<bool>())
                return result;
            betweenPages(index);
        }
        ADD_FAILURE() << "the download never ended";
        return result;
    }

    std::map<std::string, json> liveRows()
    {
        std::map<std::string, json> rows;
        const json page = bodyOf(callAs("GET", QStringLiteral("/tasks?limit=500"), ada));
        for (const json &row : page["items"])
            rows[row["id"]] = row;
        return rows;
    }

    void create(const std::string &id)
    {
        ASSERT_EQ(callAs("POST", QStringLiteral("/tasks"), ada, {{"id", id}, {"title", id}}).status, 201);
    }
    void remove(const std::string &id)
    {
        ASSERT_EQ(callAs("DELETE", QStringLiteral("/tasks/") + QString::fromStdString(id), ada).status, 204);
    }
    void prune()
    {
        ASSERT_EQ(callAs("POST", QStringLiteral("/test-control/prune-deleted/tasks"), ada).status, 204);
    }

    Session ada;
};

TEST_F(CollectionCatchUpTest, AFirstDownloadEndsWithExactlyTheLiveRows)
{
    const auto nothing = [] {};
    struct Case {
        const char *name;
        std::function<void()> before;         // ahead of the download
        std::function<void()> afterFirstPage; // after the page that delivered t1 and t2
        bool resync;
        std::set<std::string> deletions; // what the download is told to delete
    };
    const Case cases[] = {
        {"deletions pruned before it began",
         [this] {
             create("old");
             remove("old");
             prune();
         },
         nothing,
         false,
         {}},
        {"deletions from before it began are left out", [this] { remove("t3"); }, nothing, false, {}},
        {"a delivered row deleted during it", nothing, [this] { remove("t1"); }, false, {"t1"}},
        {"old deletions pruned during it",
         [this] {
             create("old");
             remove("old");
         },
         [this] { prune(); },
         false,
         {}},
        // The deletion the client needs is gone: only starting over is safe.
        {"a delivered row's deletion pruned during it",
         nothing,
         [this] {
             remove("t1");
             prune();
         },
         true,
         {}},
    };
    int account = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startAccount("user" + std::to_string(++account) + "@example.org");
        c.before();
        const Download result = download([&c](int page) {
            if (page == 0)
                c.afterFirstPage();
        });
        EXPECT_EQ(result.resynced, c.resync);
        if (c.resync)
            continue;
        EXPECT_EQ(result.rows, liveRows());
        EXPECT_EQ(result.deletionsSeen, c.deletions);
    }
}

TEST_F(CollectionCatchUpTest, AFinishedDownloadCatchesUpUntilPruningPassesItsCursor)
{
    startAccount("ada@example.org");
    create("old");
    remove("old");
    const Download first = download([](int) {});
    ASSERT_FALSE(first.resynced);
    remove("t2");
    const json changes = bodyOf(
        request(QStringLiteral("since=%1&bootstrap=false&horizon=%2")
                    .arg(QString::fromStdString(first.cursor), QString::fromStdString(first.horizon))));
    ASSERT_EQ(changes["entries"].size(), 1u);
    EXPECT_EQ(changes["entries"][0]["id"], "t2");
    EXPECT_TRUE(changes["entries"][0]["data"].is_null());
    const QString caughtUp = QString::fromStdString(changes["next_cursor"]);
    prune();

    struct Case {
        QString query;
        int status;
        bool resync;
    };
    const QString from = QString::fromStdString(first.cursor);
    const QString horizon = QString::fromStdString(first.horizon);
    const Case cases[] = {
        {QStringLiteral("since=%1&horizon=%2").arg(from, horizon), 200, true}, // missed t2's deletion
        {QStringLiteral("since=%1&horizon=%2").arg(caughtUp, horizon), 200, false},
        {QStringLiteral("since=%1&horizon=%2&bootstrap=true").arg(from, horizon), 200, true},
        {QStringLiteral("since=%1&horizon=999999999").arg(caughtUp), 200, true}, // never given
        {QStringLiteral("since=%1&horizon=soon").arg(caughtUp), 400, false},
        {QStringLiteral("since=%1&horizon=-1").arg(caughtUp), 400, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const HttpResult result = request(c.query);
        EXPECT_EQ(result.status, c.status) << result.body.toStdString();
        EXPECT_EQ(bodyOf(result).value("resync", false), c.resync);
    }
}

// A page is written from the rows' stored texts rather than from the rows read back as JSON: it must
// be byte for byte the JSON of those rows, whatever their text, numbers and identifiers hold.
TEST_F(CollectionCatchUpTest, APageIsTheJsonOfItsRowsByteForByte)
{
    ada = signUp("ada@example.org");
    const json rows[] = {
        {{"id", "t1"}, {"title", "plain"}},
        {{"id", "t\"2\\"}, {"title", "quote \" backslash \\ slash / tab \t line\n \u0001"}},
        {{"id", "t3-ü✓"}, {"title", "ünïcödé ✓ 😀"}, {"notes", ""}},
        {{"id", "t4"},
         {"title", "numbers"},
         {"estimate", 0.1},
         {"large", 1.5e300},
         {"negative", -0.0},
         {"wide", 9007199254740993LL},
         {"nested", json::array({1, json{{"a", nullptr}}, json::array()})}},
        {{"id", "t5"}, {"title", "deleted later"}},
    };
    for (const json &row : rows)
        ASSERT_EQ(callAs("POST", QStringLiteral("/tasks"), ada, row).status, 201) << row.dump();
    remove("t5");
    const QString userId = QString::fromStdString(ada.user.at("id").get<std::string>());
    struct Case {
        QString since;
        int limit;
        bool bootstrap;
    };
    const Case cases[] = {
        {QStringLiteral("0"), 500, false},         // every row and the deletion
        {QStringLiteral("0"), 500, true},          // the deletion left out
        {QStringLiteral("0"), 2, false},           // a page with more to come
        {QStringLiteral("999999999"), 500, false}, // start over
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.since.toStdString() + " " + std::to_string(c.limit) +
                     (c.bootstrap ? " bootstrap" : ""));
        const HttpResult answer =
            request(QStringLiteral("since=%1&limit=%2&bootstrap=%3")
                        .arg(c.since)
                        .arg(c.limit)
                        .arg(c.bootstrap ? QStringLiteral("true") : QStringLiteral("false")));
        ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
        const ChangePage page =
            service.entities().changesSince(QStringLiteral("tasks"), userId, c.since, c.limit, c.bootstrap);
        EXPECT_EQ(answer.body.toStdString(), page.toJson().dump());
    }
}

} // namespace
} // namespace quellory
