/*
 * Drives the change feed and the version checks on writes over HTTP, with two signed-up accounts
 * so that one account's rows can be seen to stay out of the other's pages. The usual path is to
 * write rows through the task routes, take a cursor, read the feed from a cursor and compare the
 * page with what was written. Cursors are strings that go back to the service as they came, with
 * "0" as the start. Several cases depend on where a cursor is taken among the writes, and on when
 * a test-control call prunes, holds or arms a refusal, so statements cannot be reordered freely.
 */
#include "tests/tools/stand-in-service/service_api_fixture.h"

#include <set>

namespace quellory {
namespace {

class ChangeFeedTest : public ServiceApiFixture {
protected:
    // Runs before each TEST_F on a new fixture object, so both sessions come from new sign-ups
    // every time.
    void SetUp() override
    {
        ServiceApiFixture::SetUp();
        ada = signUp("ada@example.org");
        bea = signUp("bea@example.org");
    }

    // The query comes without its question mark. The status check is EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value, so after a wrong status the caller
    // goes on with whatever body came back. Cases that expect a refusal use callAs directly.
    json feed(const Session &session, const QString &query)
    {
        const HttpResult result = callAs("GET", QStringLiteral("/sync/changes?") + query, session);
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        return bodyOf(result);
    }

    // The conversion from json to std::string throws when the value is not a string, so an answer
    // without a cursor fails the test here and not in some later comparison.
    std::string freshCursor(const Session &session)
    {
        return bodyOf(callAs("GET", QStringLiteral("/sync/cursor"), session))["cursor"];
    }

    // The title repeats the id, which lets a test tell an untouched row from an edited one. A
    // failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on.
    void createTask(const Session &session, const std::string &id)
    {
        ASSERT_EQ(callAs("POST", QStringLiteral("/tasks"), session, {{"id", id}, {"title", id}}).status, 201);
    }

    Session ada;
    Session bea;
};

TEST_F(ChangeFeedTest, APageNamesEachRowOnceUnderItsLatestChange)
{
    createTask(ada, "t1");
    createTask(ada, "t2");
    createTask(bea, "b1"); // another account's change, between ada's
    ASSERT_EQ(callAs("POST", QStringLiteral("/notes"), ada, {{"id", "n1"}}).status, 201);
    ASSERT_EQ(callAs("PUT", QStringLiteral("/tasks/t1"), ada, {{"title", "edited"}}).status, 200);
    ASSERT_EQ(callAs("DELETE", QStringLiteral("/tasks/t2"), ada).status, 204);

    // Five changes of ada's lie after 0: t1 and t2 made, n1 made, t1 edited, t2 deleted. They fold
    // into one entry for each row, so t1 is one upsert and t2 appears as a delete alone.
    const json page = feed(ada, QStringLiteral("since=0&include=rows"));
    EXPECT_EQ(page["changes"]["tasks"]["upserts"], json({"t1"}));
    EXPECT_EQ(page["changes"]["tasks"]["deletes"], json({"t2"}));
    // Only upserts bring a row, so t2 adds none. The copy is the current one: t1 was version 1
    // when made and 2 after the PUT.
    ASSERT_EQ(page["changes"]["tasks"]["rows"].size(), 1u);
    EXPECT_EQ(page["changes"]["tasks"]["rows"][0]["title"], "edited");
    EXPECT_EQ(page["changes"]["tasks"]["rows"][0]["version"], 2);
    EXPECT_EQ(page["changes"]["notes"]["upserts"], json({"n1"}));
    EXPECT_EQ(page["has_more"], false);
    EXPECT_EQ(page["held_back"], false);
    EXPECT_EQ(page["prune_horizon"], "0");
    EXPECT_EQ(page["next_cursor"], freshCursor(ada));

    // Rows only on request; a caught-up reader sees nothing and stays where it is.
    EXPECT_FALSE(feed(ada, QStringLiteral("since=0"))["changes"]["tasks"].contains("rows"));
    // Reading again from the page's own cursor must give an empty object, not empty lists for each
    // kind, and must hand back the same cursor.
    const std::string cursor = page["next_cursor"];
    const json caughtUp = feed(ada, QStringLiteral("since=") + QString::fromStdString(cursor));
    EXPECT_EQ(caughtUp["changes"], json::object());
    EXPECT_EQ(caughtUp["next_cursor"], cursor);
    EXPECT_EQ(feed(bea, QStringLiteral("since=0"))["changes"]["tasks"]["upserts"], json({"b1"}));
}

TEST_F(ChangeFeedTest, PagesDeliverEveryChangeOnceInOrder)
{
    std::vector<std::string> written;
    for (int i = 0; i < 7; ++i) {
        written.push_back("t" + std::to_string(i));
        createTask(ada, written.back());
        createTask(bea, "b" + std::to_string(i));
    }
    std::vector<std::string> seen;
    std::string cursor = "0";
    int pages = 0;
    // The bound of 10 ends the loop if has_more never turns false; the page count below then fails
    // instead of the test hanging.
    for (bool more = true; more && pages < 10; ++pages) {
        const json page = feed(ada, QStringLiteral("since=%1&limit=3").arg(QString::fromStdString(cursor)));
        for (const auto &id : page["changes"]["tasks"]["upserts"])
            seen.push_back(id);
        more = page["has_more"];
        cursor = page["next_cursor"];
    }
    // The limit counts ada's changes alone: t0 to t2, t3 to t5, then t6. If bea's seven rows used
    // up room, fourteen rows at three a page would take five pages.
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(seen, written);
    EXPECT_EQ(cursor, freshCursor(ada)); // the last page skips the other account's tail too
}

TEST_F(ChangeFeedTest, ARowDeletedAfterThePagePositionIsNamedWithoutACopy)
{
    createTask(ada, "t1");
    createTask(ada, "t2");
    ASSERT_EQ(callAs("DELETE", QStringLiteral("/tasks/t1"), ada).status, 204);

    // The log holds t1 made, t2 made, t1 deleted. A limit of 1 stops after the first entry, which
    // names a row that is already gone when the page is built.
    const json first = feed(ada, QStringLiteral("since=0&limit=1&include=rows"));
    EXPECT_EQ(first["changes"]["tasks"]["upserts"], json({"t1"}));
    // Rows were asked for, so the list is there but empty. A reader has to accept an upsert that
    // has no row beside it.
    EXPECT_EQ(first["changes"]["tasks"]["rows"], json::array());
    EXPECT_EQ(first["has_more"], true);
    // The deletion still comes, in its own place.
    const json rest = feed(ada, QStringLiteral("since=") + QString::fromStdString(first["next_cursor"]));
    EXPECT_EQ(rest["changes"]["tasks"]["upserts"], json({"t2"}));
    EXPECT_EQ(rest["changes"]["tasks"]["deletes"], json({"t1"}));
}

TEST_F(ChangeFeedTest, PositionsTheFeedCannotContinueAskForAResync)
{
    createTask(ada, "t1");
    // The two cursors lie on either side of t2's creation. After the prune, the second is exactly
    // the horizon and the first lies before it, while t3 is written later and stays in the log.
    const std::string beforePrune = freshCursor(ada);
    createTask(ada, "t2");
    const std::string pruned = freshCursor(ada);
    // The bearer decides whose log is pruned: ada's horizon moves to her last cursor and bea's
    // stays at "0".
    ASSERT_EQ(call("POST", QStringLiteral("/test-control/prune-changes"), {}, ada.bearer()).status, 204);
    createTask(ada, "t3");
    const json cursor = bodyOf(callAs("GET", QStringLiteral("/sync/cursor"), ada));
    EXPECT_EQ(cursor["prune_horizon"], pruned);
    EXPECT_EQ(bodyOf(callAs("GET", QStringLiteral("/sync/cursor"), bea))["prune_horizon"], "0");

    // Status and resync are apart because a well-formed position that cannot be continued is a 200
    // with the flag set, while a malformed query is a 400 without it.
    struct Case {
        QString query;
        int status;
        bool resync;
    };
    const QString horizon = QString::fromStdString(pruned);
    // Starting exactly at the horizon misses nothing, so that case needs no resync. Adding a digit
    // to the horizon, as from 2 to 20, gives one the service never handed out. The long run of
    // nines does not fit in 64 bits and must still count as a number, not as bad input. A query
    // without since and a limit of 0 are both refused.
    const Case cases[] = {
        {QStringLiteral("since=") + QString::fromStdString(beforePrune), 200, true}, // missed pruned entries
        {QStringLiteral("since=0"), 200, true},
        {QStringLiteral("since=%1&horizon=%1").arg(horizon), 200, false},
        {QStringLiteral("since=%1&horizon=%2").arg(horizon, horizon + u'0'), 200, true}, // never given
        {QStringLiteral("since=99999999999999999999999"), 200, true},                    // another database
        {QStringLiteral("since=abc"), 400, false},
        {QStringLiteral("since=-1"), 400, false},
        {QStringLiteral("since=1&horizon=x"), 400, false},
        {QStringLiteral("limit=5"), 400, false},
        {QStringLiteral("since=%1&limit=0").arg(horizon), 400, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const HttpResult result = callAs("GET", QStringLiteral("/sync/changes?") + c.query, ada);
        EXPECT_EQ(result.status, c.status);
        // An answer that leaves the flag out reads as false, which lets the 400 cases share this
        // check.
        EXPECT_EQ(bodyOf(result).value("resync", false), c.resync);
    }
    const json after = feed(ada, QStringLiteral("since=") + horizon);
    EXPECT_EQ(after["changes"]["tasks"]["upserts"], json({"t3"}));
    EXPECT_EQ(call("GET", QStringLiteral("/sync/changes?since=0")).status, 401);
    EXPECT_EQ(call("GET", QStringLiteral("/sync/cursor")).status, 401);
}

TEST_F(ChangeFeedTest, AWriteWhoseRowCannotBeStoredLeavesNoChangeBehind)
{
    // This row is made before the cursor is taken, so anything the feed shows after the cursor
    // must come from the refused writes.
    createTask(ada, "doomed");
    const std::string cursor = freshCursor(ada);
    const QString since = QString::fromStdString(cursor);
    struct Case {
        const char *verb;
        const char *path;
        json body;
        const char *refusedId;
    };
    const Case cases[] = {
        {"POST", "/tasks", {{"id", "fresh"}, {"title", "fresh"}}, "fresh"},
        {"PATCH", "/tasks/doomed", {{"title", "edited"}}, "doomed"},
        {"DELETE", "/tasks/doomed", {}, "doomed"},
    };
    // The trigger fires on INSERT only. The PATCH and DELETE cases meet it because the store
    // writes changed and deleted rows by inserting too; if it moved to UPDATE, those two would no
    // longer be refused.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.verb);
        // The row table refuses the row, the way a full disk would, after its change was logged.
        service.store().execute(
            QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON entities"
                           " WHEN NEW.id = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(QLatin1String(c.refusedId)));
        EXPECT_EQ(callAs(c.verb, QLatin1String(c.path), ada, c.body).status, 500);
        // Dropped inside the loop because the next turn creates a trigger of the same name, and
        // because the writes after the loop need the rows to be accepted.
        service.store().execute(QStringLiteral("DROP TRIGGER refuse_row"));

        EXPECT_EQ(freshCursor(ada), cursor);
        EXPECT_EQ(feed(ada, QStringLiteral("since=%1&include=rows").arg(since))["changes"], json::object());
        // The collection route is a second way to read what changed, so it must be just as empty
        // as the feed.
        const json collection =
            bodyOf(callAs("GET", QStringLiteral("/sync/collections/tasks?since=") + since, ada));
        EXPECT_EQ(collection["entries"], json::array());
        const json stored = bodyOf(callAs("GET", QStringLiteral("/tasks/doomed"), ada));
        EXPECT_EQ(stored["title"], "doomed");
        EXPECT_EQ(stored["version"], 1);
    }
    // Nothing was left half-done: the same writes go through once the rows can be stored.
    for (const Case &c : cases)
        EXPECT_LT(callAs(c.verb, QLatin1String(c.path), ada, c.body).status, 300) << c.verb;
    // The repeated writes make fresh, then patch and delete doomed. The patch folds into the
    // delete, so doomed is no upsert.
    const json page = feed(ada, QStringLiteral("since=%1&include=rows").arg(since));
    EXPECT_EQ(page["changes"]["tasks"]["upserts"], json({"fresh"}));
    EXPECT_EQ(page["changes"]["tasks"]["deletes"], json({"doomed"}));
}

TEST_F(ChangeFeedTest, HeldBackChangesFollowOnceReleased)
{
    createTask(ada, "t1");
    const std::string heldAt = freshCursor(ada);
    // The hold is set without naming an account. What makes held_back true is a row waiting behind
    // it, so bea, who has written nothing, reads false while the hold is on.
    ASSERT_EQ(call("POST", QStringLiteral("/test-control/feed-hold")).status, 204);
    createTask(ada, "t2");
    createTask(ada, "t3");
    EXPECT_EQ(freshCursor(ada), heldAt); // a new reader starts where the visible feed ends

    // held_back without has_more tells the reader that more exists but asking again at once brings
    // nothing. The cursor stops after t1, so t2 and t3 are not skipped.
    const json held = feed(ada, QStringLiteral("since=0"));
    EXPECT_EQ(held["changes"]["tasks"]["upserts"], json({"t1"}));
    EXPECT_EQ(held["held_back"], true);
    EXPECT_EQ(held["has_more"], false);
    EXPECT_EQ(held["next_cursor"], heldAt);
    // Held rows of one account hold nothing back from another.
    EXPECT_EQ(feed(bea, QStringLiteral("since=0"))["held_back"], false);

    ASSERT_EQ(call("DELETE", QStringLiteral("/test-control/feed-hold")).status, 204);
    const json released = feed(ada, QStringLiteral("since=") + QString::fromStdString(heldAt));
    EXPECT_EQ(released["changes"]["tasks"]["upserts"], json({"t2", "t3"}));
    EXPECT_EQ(released["held_back"], false);

    // A full page can be held back too: the reader stops paging either way.
    ASSERT_EQ(call("POST", QStringLiteral("/test-control/feed-hold")).status, 204);
    // Now t1 to t3 are visible and t4 is held. One row fills the page, t2 and t3 make has_more
    // true, and t4 makes held_back true.
    createTask(ada, "t4");
    const json both = feed(ada, QStringLiteral("since=0&limit=1"));
    EXPECT_EQ(both["has_more"], true);
    EXPECT_EQ(both["held_back"], true);
}

// Adds nothing to the base; gtest takes the suite name from the class, so a separate suite needs
// its own.
class VersionGuardTest : public ChangeFeedTest {};

TEST_F(VersionGuardTest, WritesAreCheckedAgainstTheStoredVersion)
{
    struct Case {
        const char *name;
        bool guardRequired;
        const char *verb;
        json body;
        int status;
        const char *conflict; // "" for none
    };
    // Every case gets a newly made task at version 1, so a guard of 1 matches while 0, 2 and 7 are
    // stale. Where no guard is required, null counts as leaving it out, but the text "1" is
    // refused and not converted.
    const Case cases[] = {
        {"matching guard", false, "PUT", {{"title", "x"}, {"expected_version", 1}}, 200, ""},
        {"no guard", false, "PATCH", {{"title", "x"}}, 200, ""},
        {"null guard", false, "PUT", {{"title", "x"}, {"expected_version", nullptr}}, 200, ""},
        {"stale guard", false, "PUT", {{"title", "x"}, {"expected_version", 7}}, 409, "version"},
        {"stale guard on patch", false, "PATCH", {{"expected_version", 0}}, 409, "version"},
        {"guard as text", false, "PUT", {{"expected_version", "1"}}, 422, ""},
        {"stale delete", false, "DELETE", {{"expected_version", 2}}, 409, "version"},
        {"matching delete", false, "DELETE", {{"expected_version", 1}}, 204, ""},
        {"required, missing", true, "PUT", {{"title", "x"}}, 428, ""},
        {"required, delete without body", true, "DELETE", nullptr, 428, ""},
        {"required, present", true, "PUT", {{"title", "x"}, {"expected_version", 1}}, 200, ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "t" + std::to_string(n++);
        createTask(ada, id);
        // Sent on every turn, with false as well as true, so that no case inherits the setting of
        // the one before.
        ASSERT_EQ(call("PUT", QStringLiteral("/test-control/version-guard"), {{"required", c.guardRequired}})
                      .status,
                  204);
        // Taken after the task is made, so the cursor moves only if the write under test is
        // logged.
        const std::string before = freshCursor(ada);
        const QString path = QStringLiteral("/tasks/") + QString::fromStdString(id);
        const HttpResult result = callAs(c.verb, path, ada, c.body);
        EXPECT_EQ(result.status, c.status) << result.body.toStdString();
        const json answer = bodyOf(result);
        // Looks at the first character, so the empty string skips the conflict checks.
        if (*c.conflict) {
            EXPECT_EQ(answer["conflict"], c.conflict);
            EXPECT_EQ(answer["version"], 1);
        }
        if (c.status == 428) {
            EXPECT_TRUE(answer["error"].is_string());
        }
        if (c.status >= 400) {
            // A refused write leaves the row and the feed as they were.
            EXPECT_EQ(freshCursor(ada), before);
            EXPECT_EQ(bodyOf(callAs("GET", path, ada))["version"], 1);
        } else if (c.status == 200) {
            // An accepted write goes from version 1 to 2, and the guard must not be stored as a
            // field of the row. A 204 enters neither branch.
            EXPECT_EQ(answer["version"], 2);
            EXPECT_FALSE(answer.contains("expected_version"));
        }
    }
}

TEST_F(VersionGuardTest, ReplayStatusesCarryTheirCodes)
{
    createTask(ada, "t1");
    const HttpResult taken = callAs("POST", QStringLiteral("/tasks"), ada, {{"id", "t1"}});
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(bodyOf(taken)["conflict"], "id_taken");

    // The same key goes out with two different bodies, and the second must be refused, not
    // answered with the first task.
    const Headers keyed = ada.bearer({{"Idempotency-Key", "k-1"}});
    ASSERT_EQ(call("POST", QStringLiteral("/tasks"), {{"title", "a"}}, keyed).status, 201);
    const HttpResult reused = call("POST", QStringLiteral("/tasks"), {{"title", "b"}}, keyed);
    EXPECT_EQ(reused.status, 422);
    EXPECT_EQ(bodyOf(reused)["reason"], "idempotency_key_reused");

    // Each turn arms one refusal for PUT on one path. The GET leaves it in place, the first PUT
    // uses it up, and the second PUT goes through.
    for (const char *code : {"contention", "idempotency_in_progress"}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(call("POST", QStringLiteral("/test-control/conflict"),
                       {{"code", code}, {"retry_after", 2}, {"path", "/tasks/t1"}, {"method", "PUT"}})
                      .status,
                  204);
        EXPECT_EQ(callAs("GET", QStringLiteral("/tasks/t1"), ada).status, 200); // other method passes
        const HttpResult busy = callAs("PUT", QStringLiteral("/tasks/t1"), ada, {{"title", "x"}});
        EXPECT_EQ(busy.status, 409);
        EXPECT_EQ(bodyOf(busy)["conflict"], code);
        EXPECT_EQ(busy.header("retry-after"), "2");
        EXPECT_EQ(callAs("PUT", QStringLiteral("/tasks/t1"), ada, {{"title", "x"}}).status, 200);
    }
    EXPECT_EQ(call("POST", QStringLiteral("/test-control/conflict"), {{"count", 1}}).status, 422);
    // A rate-limit rule never turns into a conflict.
    ASSERT_EQ(call("POST", QStringLiteral("/test-control/rate-limit"), {{"code", "contention"}}).status, 204);
    // The rule names no path or method, so a plain GET meets it, and the answer is 429 despite the
    // conflict code it was given.
    EXPECT_EQ(callAs("GET", QStringLiteral("/tasks/t1"), ada).status, 429);
}

} // namespace
} // namespace quellory
