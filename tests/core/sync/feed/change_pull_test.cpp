/*
 * Runs pulls of the service's change feed against a fake transport and an SQLite store, and checks
 * what lands in the cache, what is left to a refetch and where the cursor ends up. A test usually
 * seeds the cache, saves a cursor, queues pages and pulls, then compares the PullResult with the
 * rows and the stored cursor. A plain pull merges pages and returns its new position without
 * saving it; pullRefreshAndSave runs a refresh afterwards and saves the position if that succeeds.
 * How a list was seeded matters: replaceCollection makes it count as fetched whole, so feed rows
 * may land in it, while upsertMany only adds rows. Tests that loop over cases share one cache and
 * transport, so each pass has to set up its own starting point.
 */
#include "tests/core/sync/feed/feed_test_support.h"

#include "platform/log/log.h"

namespace quellory {
namespace {

using testing::pageOf;
using testing::runToEnd;
using testing::taskRow;

// Adds to the shared fixture what several tests here need: a task list that counts as fetched
// whole, a look into the invalidation groups, the full pull-refresh-save path, and a view of the
// store file that does not go through the cache's rows in memory.
class ChangePullTest : public testing::FeedPullFixture {
protected:
    // Replaces the whole list rather than adding rows, because a pull merges feed rows only into a
    // list that is current. With upsertMany the same rows would be left alone by the pull, as
    // KindsNotCurrentAreLeftForTheirNextFetch shows.
    void seedTasks(std::vector<Json> rows)
    {
        runToEnd(cache->replaceCollection(QStringLiteral("task"), rows));
    }
    bool hasGroup(const PullResult &result, InvalidationGroup group) const
    {
        const auto &groups = result.accumulator.extraGroups;
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    }
    // A pull whose refresh succeeds, so that it saves its cursor.
    std::optional<PullResult> pullAndSave()
    {
        // The refresh accepts any result, and the check passed below never reports the pull as
        // outdated, so the cursor is held back here only by the pull itself, for instance when the
        // store refuses a page and the call throws.
        const ChangedCollectionsRefresh refresh = [](PullResult) -> QCoro::Task<bool> { co_return true; };
        return runToEnd(pullRefreshAndSave(
            client, cache.get(), cursors.get(), moves, [] { return true; }, refresh));
    }
    // Identifier -> title of the task rows in the store file, once every queued write is done.
    std::map<QString, std::string> storedTitles()
    {
        // Writes are queued behind the merge in memory, so a select issued before they finish
        // could still see the older rows.
        runToEnd(cache->pendingWrites());
        std::map<QString, std::string> titles;
        // Reads the table directly with SQL: a title that is right in memory but wrong in the file
        // shows up here and not through rowOf.
        for (const SqlRow &row : runToEnd(cache->scopedDatabase(cache->generation())
                                              ->select(QStringLiteral("SELECT id, data FROM entity_rows"
                                                                      " WHERE type = 'task'")))) {
            const Json data = Json::parse(row.value(QStringLiteral("data")).toString().toStdString());
            // A row without a title is entered with an empty string instead of failing the read.
            titles[row.value(QStringLiteral("id")).toString()] = data.value("title", std::string());
        }
        return titles;
    }
};

// Without a saved cursor there is no position to read changes from, so the pull asks the service
// for its current one and ends there. It does not count as caught up, and it names nothing to
// refetch.
TEST_F(ChangePullTest, FirstSyncOnlyTakesTheServicePosition)
{
    answerCursor({{"cursor", "c7"}, {"prune_horizon", "h3"}});
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->cursor, (FeedCursor{"c7", QString("h3")}));
    EXPECT_FALSE(result->caughtUp);
    EXPECT_TRUE(result->accumulator.namesToRefetch.isEmpty());
    EXPECT_EQ(requestsTo("/sync/cursor"), 1u);
    EXPECT_EQ(requestsTo("/sync/changes"), 0u);
    EXPECT_EQ(storedCursor(), std::nullopt); // saved only by the caller, after its refresh
}

TEST_F(ChangePullTest, LegacyPositionIsReadWithItsHorizon)
{
    // The older preference holds cursor and horizon in one string: "c1:h1" has to be read as
    // cursor c1 with horizon h1, which the request then sends as c1@h1.
    runToEnd(preferences->set(QStringLiteral("sync_cursor"), QStringLiteral("c1:h1")));
    queuePage(pageOf("tasks", {{"upserts", Json::array()}}, "c2"));
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_EQ(positionsSent(), QStringList{"c1@h1"});
    // The page brought a new cursor but no horizon, so h1 is carried over to c2.
    EXPECT_EQ(result->cursor, (FeedCursor{"c2", QString("h1")}));
    // The stored position now reads as a cursor with its horizon, still at c1: the step to c2
    // exists only in the result until a caller saves it.
    EXPECT_EQ(storedCursor(), (FeedCursor{"c1", QString("h1")}));
}

TEST_F(ChangePullTest, PagingFollowsCursorsHorizonsAndFlags)
{
    // One run of a pull: the pages the service answers in turn, the positions the requests must
    // carry, and the state the pull must end in. In the horizon case c1 is sent bare, the first
    // answer brings h2, so c2 and c3 both go out with h2; h4 arrives with the last page and shows
    // only in the final cursor.
    struct Case {
        const char *name;
        std::vector<Json> pages;
        QStringList positions;
        FeedCursor last;
        bool caughtUp;
        bool heldBack;
    };
    const Json none = Json::object();
    const std::vector<Case> cases{
        {"one page", {{{"next_cursor", "c2"}}}, {"c1"}, {"c2", std::nullopt}, true, false},
        {"missing next cursor on the last page keeps the position",
         {{{"has_more", false}}},
         {"c1"},
         {"c1", std::nullopt},
         true,
         false},
        {"horizon is echoed until replaced",
         {{{"next_cursor", "c2"}, {"has_more", true}, {"prune_horizon", "h2"}},
          {{"next_cursor", "c3"}, {"has_more", true}},
          {{"next_cursor", "c4"}, {"prune_horizon", "h4"}}},
         {"c1", "c2@h2", "c3@h2"},
         {"c4", QString("h4")},
         true,
         false},
        // Last: its second page stays unanswered.
        {"held back stops paging",
         {{{"next_cursor", "c2"}, {"has_more", true}, {"held_back", true}}, {{"next_cursor", "c3"}}},
         {"c1"},
         {"c2", std::nullopt},
         true,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // positionsSent reads the recorded requests, so those of the previous case have to go
        // first.
        transport->clearRequests();
        saveCursor({"c1", std::nullopt});
        // All pages are queued before the pull starts. A page the pull does not ask for would stay
        // queued and answer the next case's first request, which is why a case that leaves one
        // over must come last.
        for (const Json &page : c.pages)
            queuePage(page);
        const auto result = pull();
        ASSERT_TRUE(result);
        EXPECT_EQ(positionsSent(), c.positions);
        EXPECT_EQ(result->cursor, c.last);
        // In the held-back case this is true although the page said has_more: the service is
        // keeping the rest back for now, so the pull has taken all it can get.
        EXPECT_EQ(result->caughtUp, c.caughtUp);
        EXPECT_EQ(result->heldBack, c.heldBack);
    }
}

TEST_F(ChangePullTest, PullStopsAfterFiftyPagesWithoutCatchingUp)
{
    saveCursor({"c0", std::nullopt});
    int served = 0;
    // Each answer moves the cursor on and promises more, c1, c2, c3 and so on, so neither the last
    // page nor a cursor that stands still can end the pull; only the page limit is left to do it.
    transport->setHandler([&served](const RequestOptions &) {
        ++served;
        return FakeTransport::Answer::json(
            {{"next_cursor", "c" + std::to_string(served)}, {"has_more", true}});
    });
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_EQ(served, 50);
    EXPECT_FALSE(result->caughtUp);
    EXPECT_TRUE(result->pageLimitReached) << "the next pull follows at once";
    // The fiftieth answer's cursor is kept, so the pull that follows goes on from c50 instead of
    // starting over at c0.
    EXPECT_EQ(result->cursor.cursor, "c50");
}

// A service that keeps answering "more" without moving its cursor would be asked for the same page
// without end, one pull after another.
TEST_F(ChangePullTest, PullStopsAndSaysSoWhenTheCursorDoesNotMove)
{
    const Json row = {{"upserts", {"a"}}, {"rows", {taskRow("a", 1)}}};
    // Two ways for the service to stand still: has_more with no next cursor at all, and a next
    // cursor equal to the c1 that was sent.
    const std::vector<std::pair<const char *, Json>> cases{
        {"no next cursor", {{"changes", {{"tasks", row}}}, {"has_more", true}}},
        {"the same cursor again", pageOf("tasks", row, "c1", true)},
    };
    // An empty list set this way still counts as fetched whole, so the page's row for a can land
    // in it.
    runToEnd(cache->replaceCollection(QStringLiteral("task"), std::vector<Json>{}));
    for (const auto &[name, page] : cases) {
        SCOPED_TRACE(name);
        saveCursor({"c1", std::nullopt});
        int served = 0;
        transport->setHandler([&served, page](const RequestOptions &) {
            ++served;
            return FakeTransport::Answer::json(page);
        });
        // Has to exist before the pull, since the line it looks for is logged while the pull runs.
        LogCapture log;
        const auto result = pull();
        ASSERT_TRUE(result);
        EXPECT_EQ(served, 1);
        EXPECT_EQ(result->cursor.cursor, "c1");
        EXPECT_FALSE(result->caughtUp);
        // This is what sets the case apart from the fifty-page stop: following up at once would
        // send c1 again and get the same answer.
        EXPECT_FALSE(result->pageLimitReached) << "no pull follows on its own";
        EXPECT_TRUE(log.contains("[Sync] The feed answered more pages without moving past cursor c1; "
                                 "stopping the pull"));
        EXPECT_TRUE(rowOf(QStringLiteral("task"), QStringLiteral("a"))) << "the page's rows still land";
    }
}

TEST_F(ChangePullTest, ResyncTakesAFreshCursorAndRefetchesEverything)
{
    saveCursor({"c1", QString("h1")});
    // The next_cursor on a resync page must not be used. The new position comes from the cursor
    // endpoint, c90, and since that answer has no horizon the old h1 is dropped with the old
    // cursor.
    queuePage({{"resync", true}, {"next_cursor", "ignored"}});
    answerCursor({{"cursor", "c90"}});
    LogCapture log;
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_TRUE(log.contains("[Sync] Server requested resync; taking a fresh cursor"));
    EXPECT_EQ(result->cursor, (FeedCursor{"c90", std::nullopt}));
    EXPECT_FALSE(result->caughtUp);
    // The number is pinned beside the list itself, so adding or removing a feed collection fails
    // here and has to be a deliberate change to this test.
    EXPECT_EQ(result->accumulator.namesToRefetch.size(), 16);
    EXPECT_EQ(result->accumulator.namesToRefetch, allFeedCollections());
    EXPECT_EQ(requestsTo("/sync/changes"), 1u);
}

// One page covers each outcome for a task: a is edited, c is completed and so leaves the active
// list, d is new, b is deleted, and e is announced without a row. From a, b, c the list becomes a,
// d.
TEST_F(ChangePullTest, TaskRowsAreAppliedAndMissingRowsRefetched)
{
    seedTasks({taskRow("a", 1), taskRow("b", 1), taskRow("c", 1)});
    saveCursor({"c1", std::nullopt});
    // Moves the clock away from the time of seeding, so that a fetch time equal to pulledAt can
    // only have been set by the pull.
    clock.advance(std::chrono::minutes(5));
    const qint64 pulledAt =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    Json completed = taskRow("c", 2);
    completed["completed_at"] = "2026-03-01T09:00:00Z";
    queuePage(pageOf("tasks",
                     {{"upserts", {"a", "c", "d", "e"}},
                      {"deletes", {"b"}},
                      {"rows", {taskRow("a", 2, "edited"), completed, taskRow("d", 1, "new")}}},
                     "c2"));
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_EQ(idsOf("task"), (QStringList{"a", "d"}));
    EXPECT_EQ((*rowOf("task", "a"))["title"], "edited");
    EXPECT_EQ(result->accumulator.namesToRefetch, QStringList{"tasks"}); // "e" came without its row
    EXPECT_EQ(result->accumulator.typesLanded, QStringList{"task"});
    EXPECT_EQ(result->feedChangedNames, QStringList{"tasks"});
    EXPECT_TRUE(hasGroup(*result, InvalidationGroup::completedTasks));
    // The fetch time is checked twice, as the cache reports it and as the store holds it, because
    // a value kept in memory alone would be lost at the next start.
    EXPECT_EQ(cache->fetchedAt("task")->toMSecsSinceEpoch(), pulledAt);
    EXPECT_EQ(storedFetchedAt("task"), pulledAt);
}

TEST_F(ChangePullTest, CompletedTasksRefreshOnlyWhenTheyMayHaveChanged)
{
    Json completed = taskRow("a", 2);
    completed["completed_at"] = "2026-03-01T09:00:00Z";
    Json deleted = taskRow("a", 2);
    deleted["deleted_at"] = "2026-03-01T09:00:00Z";
    // A task page and whether it must invalidate the completed tasks. The seeded list holds active
    // tasks only, so an edit to a, which is in it and stays active, cannot touch the completed
    // ones. An unknown id such as n might have been among them before, and a deletion or a
    // completion may change them too.
    struct Case {
        const char *name;
        Json group;
        bool refresh;
    };
    const std::vector<Case> cases{
        {"edit of a stored active task", {{"upserts", {"a"}}, {"rows", {taskRow("a", 2)}}}, false},
        {"new task", {{"upserts", {"n"}}, {"rows", {taskRow("n", 1)}}}, true},
        {"deleted id", {{"deletes", {"a"}}, {"rows", Json::array()}}, true},
        {"completed task", {{"upserts", {"a"}}, {"rows", {completed}}}, true},
        {"row marked deleted", {{"upserts", {"a"}}, {"rows", {deleted}}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases remove a from the list, so it is put back at version 1 before each of them;
        // otherwise the plain edit would look like a new task.
        seedTasks({taskRow("a", 1)});
        runToEnd(cache->pendingWrites());
        saveCursor({"c1", std::nullopt});
        queuePage(pageOf("tasks", c.group, "c2"));
        const auto result = pull();
        ASSERT_TRUE(result);
        EXPECT_EQ(hasGroup(*result, InvalidationGroup::completedTasks), c.refresh);
    }
}

TEST_F(ChangePullTest, PendingLocalEditsSurviveThePull)
{
    seedTasks({taskRow("a", 1, "before"), taskRow("b", 1)});
    // Both rows now carry a local change that has not reached the service. The page then brings a
    // newer version of a and deletes b, the two ways a feed could overwrite such a change.
    cache->applyQueuedEffect({"task"}, "a", Json{{"title", "local"}}, true, QueuedEffectKind::Edit);
    cache->applyQueuedEffect({"task"}, "b", Json{{"title", "local b"}}, true, QueuedEffectKind::Edit);
    saveCursor({"c1", std::nullopt});
    queuePage(pageOf("tasks", {{"upserts", {"a"}}, {"deletes", {"b"}}, {"rows", {taskRow("a", 2, "server")}}},
                     "c2"));
    ASSERT_TRUE(pull());
    // Version 2 from the service is newer than the stored version 1, yet the queued local title
    // still shows on top of it.
    EXPECT_EQ((*rowOf("task", "a"))["title"], "local");
    // The service deleted a row with local changes: it is hidden, not dropped with its changes.
    EXPECT_EQ(cache->pendingMark("task", "b"), (PendingMark{true, 1}));
    EXPECT_FALSE(idsOf("task").contains("b"));
}

// The first sync after a start pulls before any screen has read the store: a list the store holds
// whole still takes the page's rows, rather than dropping them while the cursor moves past them.
TEST_F(ChangePullTest, APageBeforeTheStoreIsFirstReadLandsInAListHeldWhole)
{
    seedTasks({taskRow("a", 1)});
    saveCursor({"c1", std::nullopt});
    // The rows and the cursor are put in place before this call, so the pull after it has to find
    // them in the store.
    startAgain();
    queuePage(pageOf("tasks", {{"upserts", {"n"}}, {"rows", {taskRow("n", 1, "elsewhere")}}}, "c2"));
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->accumulator.typesLanded, QStringList{"task"});
    EXPECT_EQ(idsOf("task"), (QStringList{"a", "n"}));
}

TEST_F(ChangePullTest, KindsNotCurrentAreLeftForTheirNextFetch)
{
    // Never fetched whole: a few stored rows are not the whole collection.
    cache->upsertMany("task", {{"a", taskRow("a", 1, "stored")}});
    runToEnd(cache->pendingWrites());
    saveCursor({"c1", std::nullopt});
    queuePage(pageOf("tasks", {{"upserts", {"a", "n"}}, {"rows", {taskRow("a", 2, "feed"), taskRow("n", 1)}}},
                     "c2"));
    // The page brings a at version 2 and a new n, but neither may be written: adding them to a
    // partial list would not make it whole, and the list's next fetch reads them anyway.
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_EQ(idsOf("task"), QStringList{"a"});
    EXPECT_EQ((*rowOf("task", "a"))["title"], "stored");
    EXPECT_TRUE(result->accumulator.typesLanded.isEmpty());
    // A list that was never fetched whole is not asked for either, unlike one whose fill has
    // begun, which AnUnfinishedFillIsAskedForAgain covers.
    EXPECT_TRUE(result->accumulator.namesToRefetch.isEmpty());
    EXPECT_TRUE(hasGroup(*result, InvalidationGroup::completedTasks)); // a task never stored before
}

// A list whose fill began and has not ended (cut short by a kill, or failed on a concurrent local
// write) is left to that fill, but the pull asks for the list again: the cursor is saved only once
// it has refreshed, so no row the feed brought is skipped for good.
TEST_F(ChangePullTest, AnUnfinishedFillIsAskedForAgain)
{
    // Two ways to be in the middle of a fill. They differ in whether the list was whole before it,
    // and the pull must treat both alike.
    struct Case {
        const char *name;
        const char *user; // each case in a store of its own
        bool fetchedWholeBefore;
        const char *fillCursor; // where the unfinished fill got to
    };
    const Case cases[] = {
        {"a fill begun again over a list fetched whole before", "u2", true, "0"},
        {"a first fill stopped after its first pages", "u3", false, "p2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cache->setUser(QString::fromLatin1(c.user));
        if (c.fetchedWholeBefore)
            seedTasks({taskRow("a", 1, "stored")});
        else
            cache->upsertMany("task", {{"a", taskRow("a", 1, "stored")}});
        runToEnd(cache->pendingWrites());
        // The false marks the fill as not ended and the text before it is how far it got. This has
        // to follow the seeding, because replaceCollection would otherwise make the list current
        // again.
        cache->setCollectionMeta("task", QString::fromLatin1(c.fillCursor), false, std::nullopt);
        // Guards the setup: if the list still counted as current, the feed's rows would land and
        // the checks below would test something else.
        ASSERT_FALSE(cache->isCollectionCurrent("task"));
        saveCursor({"c1", std::nullopt});
        queuePage(pageOf("tasks", {{"upserts", {"a", "n"}}, {"rows", {taskRow("a", 2, "feed"), taskRow("n", 1)}}},
                         "c2"));
        const auto result = pull();
        ASSERT_TRUE(result);
        EXPECT_EQ(idsOf("task"), QStringList{"a"}) << "the fill, not the feed, writes the list";
        EXPECT_TRUE(result->accumulator.typesLanded.isEmpty());
        EXPECT_EQ(result->accumulator.namesToRefetch, QStringList{"tasks"});
    }
}

// The refetch asked for a list whose fill is under way may be answered by that very fill, whose pages
// were read before the feed's rows changed; a cursor moved past them would lose the change. So the
// pull stops before such a page, asks to be followed up soon, and lands it once the fill has ended.
TEST_F(ChangePullTest, APageForAListStillFillingIsReadAgainOnceTheFillHasEnded)
{
    seedTasks({taskRow("a", 1, "stored")});
    // Fetched whole before, and being filled again.
    runToEnd(cache->replaceCollection(QStringLiteral("project"), {Json{{"id", "p0"}, {"version", 1}}}));
    // Begins a new fill over a whole list: p0 stays readable, but the list is no longer current
    // and feed rows may not be merged into it.
    cache->setCollectionMeta("project", QString::fromLatin1("0"), false, std::nullopt);
    saveCursor({"c1", std::nullopt});
    const Json project{{"id", "p1"}, {"version", 2}, {"name", "Garden"}};
    const Json projects = pageOf("projects", {{"upserts", {"p1"}}, {"rows", {project}}}, "c3", true);
    const Json laterTasks = pageOf("tasks", {{"upserts", {"a"}}, {"rows", {taskRow("a", 3, "later")}}}, "c4");
    queuePage(pageOf("tasks", {{"upserts", {"a"}}, {"rows", {taskRow("a", 2, "first")}}}, "c2", true));
    queuePage(projects);
    queuePage(laterTasks);
    // Three pages are queued. The tasks page lands and moves the position from c1 to c2; the
    // projects page, which would move it to c3, meets the unfinished fill. The refresh succeeds,
    // so the position before that page, c2, is saved.
    const auto held = pullAndSave();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->cursor.cursor, "c2") << "the projects' page is read again";
    EXPECT_EQ(storedCursor(), (FeedCursor{"c2", std::nullopt}));
    EXPECT_FALSE(held->caughtUp);
    // No page carried the held_back flag here: the pull sets this itself because it stopped before
    // a page it could not land yet.
    EXPECT_TRUE(held->heldBack) << "followed up soon";
    EXPECT_EQ(held->accumulator.namesToRefetch, QStringList{"projects"});
    EXPECT_EQ((*rowOf("task", "a"))["title"], "first") << "no page after the held one";
    EXPECT_EQ(idsOf("project"), QStringList{"p0"}) << "the fill, not the feed, writes the list";

    // Ends the fill. The list is current again and still holds p0 alone, so p1 can now come only
    // from the feed.
    cache->setCollectionMeta("project", QString::fromLatin1("p9"), true, std::nullopt);
    transport->clearRequests();
    queuePage(projects);
    queuePage(laterTasks);
    const auto landed = pullAndSave();
    ASSERT_TRUE(landed);
    // The second pull starts at the saved c2, gets the projects page once more and goes on to c3,
    // so neither p1 nor the later task title is lost.
    EXPECT_EQ(positionsSent(), (QStringList{"c2", "c3"}));
    EXPECT_EQ(storedCursor(), (FeedCursor{"c4", std::nullopt}));
    EXPECT_TRUE(landed->caughtUp);
    EXPECT_EQ(idsOf("project"), (QStringList{"p0", "p1"}));
    EXPECT_EQ((*rowOf("task", "a"))["title"], "later");
}

TEST_F(ChangePullTest, CollectionsWithoutRowsOrCacheTypeAreRefetchedWithTheirGroups)
{
    // A page for one collection, whether its name must be listed for a refetch, and the group it
    // must invalidate, if there is one.
    struct Case {
        std::string collection;
        Json group;
        bool refetch;
        std::optional<InvalidationGroup> extra;
    };
    // Habits are refetched even though their row came along, links on a delete alone, and tags
    // because the row is missing. Entity_tags and organizations invalidate a group instead of
    // being refetched, and goals, named with empty lists, must leave no trace.
    const std::vector<Case> cases{
        {"habits", {{"upserts", {"h"}}, {"rows", {{{"id", "h"}}}}}, true, std::nullopt},
        {"links", {{"deletes", {"l"}}}, true, std::nullopt},
        {"tags", {{"upserts", {"t"}}}, true, std::nullopt},
        {"entity_tags", {{"upserts", {"e"}}, {"rows", {{{"id", "e"}}}}}, false, InvalidationGroup::tags},
        {"organizations", {{"upserts", {"o"}}, {"rows", {{{"id", "o"}}}}}, false, InvalidationGroup::people},
        {"goals", {{"upserts", Json::array()}, {"deletes", Json::array()}}, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.collection);
        saveCursor({"c1", std::nullopt});
        queuePage(pageOf(c.collection, c.group, "c2"));
        const auto result = pull();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->accumulator.namesToRefetch.contains(QString::fromStdString(c.collection)),
                  c.refetch);
        if (c.extra)
            EXPECT_TRUE(hasGroup(*result, *c.extra));
        else
            EXPECT_TRUE(result->accumulator.extraGroups.empty());
    }
}

// The feed has one notes collection where the cache has several lists. Here n1 is archived and
// moves from note to note_archived, n2 enters note, and d1 is a daily note, which goes to
// dailyNoteChanges and into neither list.
TEST_F(ChangePullTest, NotesSplitByArchiveAndPruneStaleDetails)
{
    runToEnd(cache->replaceCollection("note", {{{"id", "n1"}, {"version", 1}}}));
    runToEnd(cache->replaceCollection("note_archived", {}));
    // Stored details are checked against the page by version: n1 at 3 is newer than the feed's 2
    // and stays, n2 at 1 is older and goes, and n3 goes with its note. The edit queued for n4
    // below protects it from the same deletion.
    cache->upsertMany("note_detail", {{"n1", {{"id", "n1"}, {"version", 3}}},
                                      {"n2", {{"id", "n2"}, {"version", 1}}},
                                      {"n3", {{"id", "n3"}, {"version", 1}}},
                                      {"n4", {{"id", "n4"}, {"version", 1}}}});
    cache->applyQueuedEffect({"note_detail"}, "n4", Json{{"title", "draft"}}, true, QueuedEffectKind::Edit);
    runToEnd(cache->pendingWrites());
    saveCursor({"c1", std::nullopt});
    const Json rows = Json::parse(R"([
        {"id": "n1", "version": 2, "archived_at": "2026-03-01"},
        {"id": "n2", "version": 2},
        {"id": "d1", "version": 1, "is_daily_note": true, "daily_note_date": "2026-03-01"}])");
    queuePage(
        pageOf("notes", {{"upserts", {"n1", "n2", "d1"}}, {"deletes", {"n3", "n4"}}, {"rows", rows}}, "c2"));
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_EQ(idsOf("note"), QStringList{"n2"});
    EXPECT_EQ(idsOf("note_archived"), QStringList{"n1"});
    EXPECT_EQ(result->accumulator.typesLanded, (QStringList{"note", "note_archived"}));
    // n1's stored detail is newer than the feed's row; n4's has local changes.
    EXPECT_EQ(idsOf("note_detail"), (QStringList{"n1", "n4"}));
    const auto &daily = result->accumulator.dailyNoteChanges;
    ASSERT_TRUE(daily.contains("d1"));
    EXPECT_EQ((*daily.at("d1"))["daily_note_date"], "2026-03-01");
    // A delete carries only an id, which does not tell whether the note was a daily one, so n3 is
    // reported with no row next to d1, which has one.
    EXPECT_EQ(daily.at("n3"), std::nullopt);
}

TEST_F(ChangePullTest, AnOutdatedPullStopsWithoutApplyingMore)
{
    seedTasks({taskRow("a", 1)});
    saveCursor({"c1", std::nullopt});
    queuePage(pageOf("tasks", {{"upserts", {"a"}}, {"rows", {taskRow("a", 2, "late")}}}, "c2"));
    int checks = 0;
    // Calls pullChanges directly to pass a check of its own. The first call sees 1 < 2 and lets
    // the pull go on; the second sees 2 and stops it with the page fetched but not merged.
    const auto result = runToEnd(pullChanges(client, cache.get(), cursors.get(), moves, [&checks] {
        return ++checks < 2; // the cursor read passes; the check after the page fetch fails
    }));
    EXPECT_EQ(result, std::nullopt);
    // The title taskRow gives by default, so the row is still the seeded one and not the fetched
    // "late".
    EXPECT_EQ((*rowOf("task", "a"))["title"], "t");
}

TEST_F(ChangePullTest, CursorIsSavedOnlyAfterASuccessfulRefresh)
{
    struct Case {
        const char *name;
        bool refreshSucceeds;
        FeedCursor saved;
    };
    for (const Case &c : {Case{"refresh failed", false, {"c1", std::nullopt}},
                          Case{"refresh succeeded", true, {"c2", QString("h2")}}}) {
        SCOPED_TRACE(c.name);
        seedTasks({});
        saveCursor({"c1", std::nullopt});
        Json page = pageOf("habits", {{"upserts", {"h"}}}, "c2");
        page["prune_horizon"] = "h2";
        queuePage(page);
        QStringList refetched;
        // The lambda is a coroutine and holds references, and its captures live in the lambda
        // object rather than in the coroutine. Both refresh and the locals it refers to therefore
        // have to outlive the run, which runToEnd ensures by finishing it inside this pass.
        ChangedCollectionsRefresh refresh = [&refetched, &c](PullResult result) -> QCoro::Task<bool> {
            refetched = result.accumulator.namesToRefetch;
            co_return c.refreshSucceeds;
        };
        const auto result = runToEnd(pullRefreshAndSave(
            client, cache.get(), cursors.get(), moves, [] { return true; }, refresh));
        // A refresh that fails is not an error of the pull: a result still comes back, and only
        // the saved position tells the two cases apart.
        ASSERT_TRUE(result);
        EXPECT_EQ(refetched, QStringList{"habits"});
        // Cursor and horizon are saved together or not at all: c1 without a horizon after a
        // failure, c2 with h2 after a success.
        EXPECT_EQ(storedCursor(), c.saved);
    }
}

// A page the store cannot take (a full disk) holds the cursor and fails the pull, so the next cycle
// pulls the same changes again instead of the store silently missing them.
TEST_F(ChangePullTest, APageTheStoreCannotTakeHoldsTheCursor)
{
    seedTasks({taskRow("a", 1)});
    saveCursor({"c1", std::nullopt});
    const auto database = cache->scopedDatabase(cache->generation());
    // RAISE(ABORT) makes the statement fail as a full disk would. All three kinds of write are
    // blocked, so the test does not depend on which of them the cache uses to store a page.
    for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
        runToEnd(database->execute(QStringLiteral("CREATE TRIGGER full_%1 BEFORE %1 ON entity_rows BEGIN"
                                                  " SELECT RAISE(ABORT, 'database or disk is full'); END")
                                       .arg(QString::fromLatin1(event))));
    }
    const Json page = pageOf("tasks", {{"upserts", {"a"}}, {"rows", {taskRow("a", 2, "edited")}}}, "c2");
    queuePage(page);
    EXPECT_ANY_THROW(pullAndSave());
    EXPECT_EQ(storedCursor(), (FeedCursor{"c1", std::nullopt}));

    for (const char *event : {"INSERT", "UPDATE", "DELETE"})
        runToEnd(database->execute(QStringLiteral("DROP TRIGGER full_%1").arg(QString::fromLatin1(event))));
    // The cursor did not move, so the service would answer with the same page again. With the
    // triggers gone it has to land completely.
    queuePage(page);
    EXPECT_TRUE(pullAndSave());
    EXPECT_EQ(storedCursor(), (FeedCursor{"c2", std::nullopt}));
    EXPECT_EQ((*rowOf("task", "a"))["title"], "edited");
    // One request from each pull, and both from c1: the failed pull did not skip ahead.
    EXPECT_EQ(positionsSent(), (QStringList{"c1", "c1"}));
}

// Each page is merged while the one before it is still being written: the writes must still reach
// the store in page order. Rows at the same version take the later copy, so a write out of order
// leaves an older title in the store than in memory.
TEST_F(ChangePullTest, PagesOfOnePullLandInTheStoreInTheirOrder)
{
    seedTasks({taskRow("a", 1)});
    saveCursor({"c1", std::nullopt});
    // Row a is in all three pages at version 2, so versions cannot decide and the order of the
    // writes does: first, second, third. Rows b and c come once each and show that the first and
    // the last page were written.
    queuePage(pageOf("tasks",
                     {{"upserts", {"a", "b"}}, {"rows", {taskRow("a", 2, "first"), taskRow("b", 1)}}}, "c2",
                     true));
    queuePage(pageOf("tasks", {{"upserts", {"a"}}, {"rows", {taskRow("a", 2, "second")}}}, "c3", true));
    queuePage(pageOf("tasks",
                     {{"upserts", {"a", "c"}}, {"rows", {taskRow("a", 2, "third"), taskRow("c", 1)}}}, "c4"));
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->cursor.cursor, "c4");
    // Three pages landed in the same list, but the type is named once.
    EXPECT_EQ(result->accumulator.typesLanded, QStringList{"task"});
    EXPECT_EQ((*rowOf("task", "a"))["title"], "third");
    EXPECT_EQ(storedTitles(), (std::map<QString, std::string>{{"a", "third"}, {"b", "t"}, {"c", "t"}}));
    EXPECT_TRUE(storedFetchedAt("task"));
}

// A page the store refuses in the middle of a pull: none of its rows is stored, and neither are those
// of the pages after it, which were already merged and queued; the next pull brings them all.
TEST_F(ChangePullTest, APageTheStoreRefusesLeavesNoneOfItsRowsNorThoseOfLaterPages)
{
    seedTasks({taskRow("a", 1)});
    saveCursor({"c1", std::nullopt});
    const auto database = cache->scopedDatabase(cache->generation());
    // Refuses x2 alone. In its page y2 comes first and would be accepted by itself, so finding y2
    // in the store would mean that a page had been written in part.
    runToEnd(database->execute(QStringLiteral("CREATE TRIGGER refuse_x2 BEFORE INSERT ON entity_rows"
                                              " WHEN NEW.id = 'x2' BEGIN"
                                              " SELECT RAISE(ABORT, 'database or disk is full'); END")));
    const std::vector<Json> pages{
        pageOf("tasks", {{"upserts", {"x1"}}, {"rows", {taskRow("x1", 1)}}}, "c2", true),
        pageOf("tasks", {{"upserts", {"y2", "x2"}}, {"rows", {taskRow("y2", 1), taskRow("x2", 1)}}}, "c3",
               true),
        pageOf("tasks", {{"upserts", {"a", "x3"}}, {"rows", {taskRow("a", 2, "late"), taskRow("x3", 1)}}},
               "c4"),
    };
    for (const Json &page : pages)
        queuePage(page);
    EXPECT_ANY_THROW(pullAndSave());
    EXPECT_EQ(storedCursor(), (FeedCursor{"c1", std::nullopt}));
    // The first page was written before the refusal and keeps x1, although the cursor stays at c1.
    // The next pull brings x1 again at the same version, which changes nothing.
    EXPECT_EQ(storedTitles(), (std::map<QString, std::string>{{"a", "t"}, {"x1", "t"}}));

    runToEnd(database->execute(QStringLiteral("DROP TRIGGER refuse_x2")));
    // All three pages are needed again, because the next pull starts from c1 and not from the page
    // that failed.
    for (const Json &page : pages)
        queuePage(page);
    EXPECT_TRUE(pullAndSave());
    EXPECT_EQ(storedCursor(), (FeedCursor{"c4", std::nullopt}));
    EXPECT_EQ(storedTitles(), (std::map<QString, std::string>{
                                  {"a", "late"}, {"x1", "t"}, {"x2", "t"}, {"x3", "t"}, {"y2", "t"}}));
}

// Behind a captive portal the "page" is the portal's sign-in page, and a page past its size cap never
// arrives whole: neither is the service's answer, so the pull fails with the cursor and the store as
// they were, and the next cycle takes up from the same place.
TEST_F(ChangePullTest, AnAnswerThatIsNotAPageLeavesTheCursorAndTheStoreAsTheyWere)
{
    // An answer that is not a page of the feed, and the task whose row must survive it. The
    // sign-in page comes with status 200, so the status alone cannot give it away.
    struct Case {
        const char *name;
        const char *id;
        FakeTransport::Answer answer;
    };
    const std::vector<Case> cases = {
        {"a sign-in page with status 200", "a",
         FakeTransport::Answer::bytes("<html><form>Accept the terms</form></html>", QStringLiteral("text/html"))},
        {"a page past its size cap", "b", FakeTransport::Answer::fail(HttpErrorKind::tooLarge)},
    };
    const ChangedCollectionsRefresh refresh = [](PullResult) -> QCoro::Task<bool> { co_return true; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seedTasks({taskRow(c.id, 1, "mine")});
        saveCursor({"c1", std::nullopt});
        transport->once(HttpMethod::get, QStringLiteral("/sync/changes"), c.answer);
        // The failure has to come out as an exception. An empty result is what an outdated pull
        // returns.
        EXPECT_ANY_THROW(runToEnd(pullRefreshAndSave(
            client, cache.get(), cursors.get(), moves, [] { return true; }, refresh)));
        EXPECT_EQ(storedCursor(), (FeedCursor{"c1", std::nullopt}));
        EXPECT_EQ((*rowOf("task", c.id))["title"], "mine");

        // The proper page for the same position follows, and it must land as if the failed attempt
        // had not happened.
        queuePage(pageOf("tasks", {{"upserts", {c.id}}, {"rows", {taskRow(c.id, 2, "theirs")}}}, "c2"));
        EXPECT_TRUE(runToEnd(pullRefreshAndSave(
            client, cache.get(), cursors.get(), moves, [] { return true; }, refresh)));
        EXPECT_EQ(storedCursor(), (FeedCursor{"c2", std::nullopt}));
        EXPECT_EQ((*rowOf("task", c.id))["title"], "theirs");
    }
}

// The cached tree of areas with their projects is derived from two lists, so a page for areas
// alone must rebuild it. Projects of an area that is being moved are shown under the area where
// the chain of moves ends.
TEST_F(ChangePullTest, AreaTreeIsRebuiltWithProjectsOfAreasBeingDeleted)
{
    runToEnd(cache->replaceCollection("area", {{{"id", "a1"}, {"version", 1}}}));
    runToEnd(cache->replaceCollection("project", {{{"id", "p1"}, {"area_id", "a1"}},
                                                  {{"id", "p2"}, {"area_id", "a2"}},
                                                  {{"id", "p3"}, {"area_id", "a3"}},
                                                  {{"id", "p4"}, {"area_id", "x"}}}));
    // a2 moves to a3, which moves to a1; x and y move to each other and end nowhere.
    moves = [] { return AreaMoves{{"a2", "a3"}, {"a3", "a1"}, {"x", "y"}, {"y", "x"}}; };
    saveCursor({"c1", std::nullopt});
    queuePage(pageOf(
        "areas", {{"upserts", {"a1"}}, {"rows", {{{"id", "a1"}, {"version", 2}, {"name", "Home"}}}}}, "c2"));
    const auto result = pull();
    ASSERT_TRUE(result);
    // The feed named only areas; the tree counts as landed too, so that whatever shows it is
    // updated as well.
    EXPECT_TRUE(result->accumulator.typesLanded.contains("area_with_projects"));
    const auto tree = runToEnd(cache->readSnapshot("area_with_projects"));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->size(), 1u);
    EXPECT_EQ((*tree)[0]["name"], "Home");
    QStringList projects;
    for (const Json &project : (*tree)[0]["projects"])
        projects.push_back(QString::fromStdString(project["id"].get<std::string>()));
    EXPECT_EQ(projects, (QStringList{"p1", "p2", "p3"}));
}

// With the area list only partly stored, the old tree is the base and local rows correct it one by
// one. For a1 the tree's version 3 beats the local 2, for a2 the local 2 beats the tree's 1, a3 is
// deleted locally and drops out, and a4 is created locally and added.
TEST_F(ChangePullTest, AreaTreeWithoutCurrentAreasCorrectsTheOldTreeByLocalRows)
{
    runToEnd(cache->replaceCollection(
        "area_with_projects", {{{"id", "a1"}, {"version", 3}, {"name", "tree"}, {"projects", Json::array()}},
                               {{"id", "a2"}, {"version", 1}, {"name", "old"}},
                               {{"id", "a3"}, {"version", 1}, {"name", "deleted here"}}}));
    runToEnd(cache->replaceCollection("project", {}));
    // Stored without making the area list current, which is what keeps the rebuild from using it
    // as the full set of areas.
    cache->upsertMany("area", {{"a1", {{"id", "a1"}, {"version", 2}, {"name", "older"}}},
                               {"a2", {{"id", "a2"}, {"version", 2}, {"name", "newer"}}},
                               {"a3", {{"id", "a3"}, {"version", 1}}}});
    runToEnd(cache->readSnapshot("area"));
    cache->applyQueuedEffect({"area"}, "a3", Json::object(), true, QueuedEffectKind::Delete);
    cache->applyQueuedEffect({"area"}, "a4", Json{{"id", "a4"}, {"name", "created here"}}, true,
                             QueuedEffectKind::Create);
    saveCursor({"c1", std::nullopt});
    // The changed list here is projects, not areas. Its one row, p1, belongs to a2 and must be
    // counted there in the rebuilt tree.
    queuePage(pageOf("projects", {{"upserts", {"p1"}}, {"rows", {{{"id", "p1"}, {"area_id", "a2"}}}}}, "c2"));
    const auto result = pull();
    ASSERT_TRUE(result);
    const auto tree = runToEnd(cache->readSnapshot("area_with_projects"));
    ASSERT_TRUE(tree);
    QStringList names;
    for (const Json &area : *tree)
        names.push_back(QString::fromStdString(area["name"].get<std::string>()) + "/" +
                        QString::number(area["projects"].size()));
    // Each entry is a name and its number of projects, so both the choice of row and the placing
    // of p1 are checked, along with the order of the areas.
    EXPECT_EQ(names, (QStringList{"tree/0", "newer/1", "created here/0"}));
}

// Nothing is seeded, neither areas nor an old tree, so there is no base to rebuild from. The pull
// must not land a tree made from one project; it invalidates the areas group instead.
TEST_F(ChangePullTest, AreaChangesWithoutCachedAreasRefreshTheAreasGroup)
{
    saveCursor({"c1", std::nullopt});
    queuePage(pageOf("projects", {{"upserts", {"p"}}, {"rows", {{{"id", "p"}}}}}, "c2"));
    const auto result = pull();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->accumulator.typesLanded.contains("area_with_projects"));
    EXPECT_TRUE(hasGroup(*result, InvalidationGroup::areas));
}

} // namespace
} // namespace quellory
