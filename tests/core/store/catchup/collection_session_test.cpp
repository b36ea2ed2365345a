/*
 * Runs a collection session against scripted answers and checks what it asks for, what it returns
 * and what it leaves in memory and in the store file. A test queues pages, runs the session, then
 * compares the recorded queries and the saved progress, which consists of a cursor, a horizon, a
 * fill number and a complete flag. Many tests interrupt a run, through an empty script, a local
 * write or SQL on the file, and check that the next run resumes from the right place. Cache writes
 * are queued, so pending writes must finish before a second connection looks at or changes the
 * file.
 */
#include "core/store/catchup/collection_session.h"

#include "core/store/entity_cache.h"
#include "core/sync/outbox/outbox_settlement.h"
#include "tests/core/store/store_test_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <deque>

namespace quellory {
namespace {

using testing::runToEnd;

// The SQL in these tests spells the kind out as 'task', so changing it here alone would leave
// those statements matching no rows.
const QString kKind = QStringLiteral("task");

// Without a title the entry is a deletion: its data is null while id and version stay on the
// outside. For example, entry(5, "b", 2, std::nullopt) says that b was deleted at version 2, under
// revision "5". Revisions travel as strings, versions as numbers.
Json entry(int revision, const std::string &id, qint64 version, std::optional<std::string> title)
{
    Json item{{"revision", std::to_string(revision)}, {"id", id}, {"version", version}};
    item["data"] = title ? Json{{"id", id}, {"version", version}, {"title", *title}} : Json(nullptr);
    return item;
}

// Cursor and horizon are sent as decimal strings. The defaults give an empty page with horizon
// "0", so page(1, false) is a valid last page that changes no rows.
Json page(int nextCursor, bool hasMore, Json entries = Json::array(), int horizon = 0)
{
    return Json{{"next_cursor", std::to_string(nextCursor)},
                {"has_more", hasMore},
                {"prune_horizon", std::to_string(horizon)},
                {"entries", std::move(entries)}};
}

// This answer has no cursor, horizon or entries, so the session has to recognise it before it
// reads any page field.
const Json kResync{{"resync", true}};

// Answers requests from a script and records what was asked.
struct ScriptedService {
    std::deque<Json> answers;
    std::vector<std::map<QString, QString>> queries;
    // Runs while a request is out, before its answer arrives.
    std::function<void()> whileRequesting;
    // When set, every answer waits for it.
    std::optional<Completer<>> gate;
};

// The order of steps matters to the tests. The query is recorded first, so a request that then
// fails still counts. The gate comes next, then the hook, and the answer is taken last, so
// whatever the hook does happens after the request and before its page. The parameters are taken
// by value because the coroutine may be suspended at the gate.
QCoro::Task<Json> answerFromScript(ScriptedService *service, QueryParameters query)
{
    std::map<QString, QString> asked;
    for (const auto &[name, value] : query)
        asked[name] = value;
    service->queries.push_back(asked);
    if (service->gate) {
        const SharedFuture<> opened = service->gate->future();
        co_await opened;
    }
    if (service->whileRequesting)
        service->whileRequesting();
    // An exhausted script acts as a dropped connection. Tests queue fewer pages than has_more
    // promises and then expect this message from the run.
    if (service->answers.empty())
        throw std::runtime_error("nothing scripted");
    Json answer = service->answers.front();
    service->answers.pop_front();
    co_return answer;
}

// The zeros and empty strings are also what storedMeta() returns when the store has no progress
// row, so "nothing saved" reads as incomplete, with fill 0.
struct StoredMeta {
    qint64 complete = 0;
    QString cursor;
    QString horizon;
    qint64 fill = 0;
    qint64 fetchedAt = 0;
};

// Members are public because the case tables pass lambdas that take a CollectionSessionTest
// reference. Each test is a derived class, and C++ does not let it reach protected members through
// a reference to the base.
class CollectionSessionTest : public testing::StoreFileTest {
public:
    CollectionSessionTest()
    {
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        // The cache and the session read the same manual clock, so fetched times move by exactly
        // what a test advances.
        options.clock = &m_clock;
        m_cache = std::make_unique<EntityCache>(options);
        m_cache->setUser(m_user);
        m_session = makeSession();
    }
    ~CollectionSessionTest() override { runToEnd(m_cache->close()); }

    // A second session over the same cache stands for a restart of the session. It has none of the
    // old object's state and must find its place from the saved progress. A small budget lets a
    // test reach the limit with few pages.
    std::unique_ptr<CollectionSession> makeSession(int requestBudget = kCollectionRequestBudget)
    {
        CollectionSessionOptions options;
        options.requestBudget = requestBudget;
        options.cache = m_cache.get();
        options.kind = kKind;
        options.endpoint = QStringLiteral("/sync/collections/tasks");
        options.clock = &m_clock;
        options.fetch = [this](QString, QueryParameters query, RequestContext) {
            return answerFromScript(&m_service, query);
        };
        // A cached or fetched row without a string title throws here, which is how the tests make
        // a row undecodable.
        options.fromJson = [](const Json &row) { row.at("title").get<std::string>(); };
        return std::make_unique<CollectionSession>(std::move(options));
    }

    std::vector<CachedRow> run() { return runToEnd(m_session->run()); }

    // The message the run fails with.
    std::string runFailure()
    {
        // A run that succeeds yields "no failure" instead of an empty string, so a failed
        // comparison shows plainly that nothing was thrown.
        try {
            run();
        } catch (const std::exception &error) {
            return error.what();
        }
        return "no failure";
    }

    // Titles are sorted, so the expected lists in the tests have to be written in sorted order and
    // say nothing about the order in which the session returns rows.
    static QStringList titles(const std::vector<CachedRow> &rows)
    {
        QStringList list;
        for (const CachedRow &row : rows)
            list.push_back(QString::fromStdString(row->json()->at("title").get<std::string>()));
        list.sort();
        return list;
    }
    QStringList cachedTitles() { return titles(m_cache->rowsNow(kKind).value_or(std::vector<CachedRow>())); }

    // The path follows m_user at the time of the call. A test that switches the cache to another
    // user must set m_user too, or the helpers will read the previous user's file.
    QString file() const
    {
        return databaseFile(*makeStoreLocation(m_dir.path(), QStringLiteral("scope"), m_user));
    }

    // Titles of the stored rows, once every queued write has run.
    QStringList storedTitles()
    {
        runToEnd(m_cache->pendingWrites());
        Connection connection(file());
        // Rows marked gone or hidden are not filtered out here, so this list can be longer than
        // cachedTitles(). The pending-changes test relies on that to see a row that is gone on the
        // service but still kept on disk.
        Statement statement = connection.prepare("SELECT data FROM entity_rows WHERE type = 'task'");
        QStringList list;
        for (const SqlRow &row : readRows(statement))
            list.push_back(QString::fromStdString(parseJson(row.value("data").toString()).at("title")));
        list.sort();
        return list;
    }

    StoredMeta storedMeta()
    {
        runToEnd(m_cache->pendingWrites());
        Connection connection(file());
        Statement statement = connection.prepare("SELECT * FROM collection_meta WHERE type = 'task'");
        const auto rows = readRows(statement);
        if (rows.empty())
            return {};
        const SqlRow &row = rows.front();
        return StoredMeta{row.value("complete").toLongLong(), row.value("cursor").toString(),
                          row.value("horizon").toString(), row.value("fill").toLongLong(),
                          row.value("fetched_at").toLongLong()};
    }

    // Pages a fresh kind in with one complete page of the given rows.
    void bootstrapWith(Json entries, int cursor)
    {
        // The page is appended, so the script should be empty beforehand. Otherwise the run would
        // take an older answer first.
        m_service.answers.push_back(page(cursor, false, std::move(entries)));
        run();
    }

    using Query = std::map<QString, QString>;
    // The horizon is left out of a request that starts from zero, since no page has supplied one
    // yet. Later requests repeat the horizon of the page before, so its absence in an expected
    // query tells a fresh start from a resumed one.
    static Query query(const char *since, bool bootstrap, std::optional<const char *> horizon = std::nullopt)
    {
        Query q{{"since", since}, {"limit", "500"}, {"bootstrap", bootstrap ? "true" : "false"}};
        if (horizon)
            q["horizon"] = *horizon;
        return q;
    }

    ManualClock m_clock;
    QString m_user = QStringLiteral("u1");
    std::unique_ptr<EntityCache> m_cache;
    ScriptedService m_service;
    // Declared last so that it is destroyed first: the session holds raw pointers to the clock and
    // the cache, and its fetch callback uses m_service.
    std::unique_ptr<CollectionSession> m_session;
};

TEST_F(CollectionSessionTest, BootstrapsFromZeroThenContinuesFromTheSavedCursor)
{
    // The first page lists revisions 1, 3, 2, so the cursor has to come from next_cursor and not
    // from the last entry. The second page deletes b, which the first one added, leaving a, c and
    // d. The second request carries horizon "0" from page one; the "2" from page two shows up in
    // the next run.
    m_service.answers = {
        page(3, true, Json::array({entry(1, "a", 1, "a"), entry(3, "c", 1, "c"), entry(2, "b", 1, "b")})),
        page(5, false, Json::array({entry(4, "d", 1, "d"), entry(5, "b", 2, std::nullopt)}), 2),
    };
    EXPECT_EQ(titles(run()), (QStringList{"a", "c", "d"}));
    EXPECT_EQ(m_service.queries, (std::vector<Query>{query("0", true), query("3", true, "0")}));
    const StoredMeta finished = storedMeta();
    EXPECT_EQ(finished.complete, 1);
    EXPECT_EQ(finished.cursor, "5");
    EXPECT_EQ(finished.horizon, "2");
    EXPECT_EQ(finished.fill, 1);
    EXPECT_EQ(storedTitles(), (QStringList{"a", "c", "d"}));
    const CollectionMeta inMemory = m_cache->collectionMeta(kKind).value_or(CollectionMeta());
    EXPECT_EQ(inMemory.cursor, "5");
    EXPECT_EQ(inMemory.complete, true);
    EXPECT_EQ(inMemory.horizon, "2");
    EXPECT_TRUE(m_cache->isReplacedKind(kKind));

    // Caught up: only what changed after the cursor is asked for.
    m_service.answers = {page(7, false, Json::array({entry(6, "a", 2, "a2")}), 2)};
    EXPECT_EQ(titles(run()), (QStringList{"a2", "c", "d"}));
    EXPECT_EQ(m_service.queries.back(), query("5", false, "2"));

    // Nothing new: only the fetched time moves.
    m_clock.advance(std::chrono::minutes(5));
    m_service.answers = {page(7, false, Json::array(), 2)};
    EXPECT_EQ(titles(run()), (QStringList{"a2", "c", "d"}));
    const StoredMeta touched = storedMeta();
    // Five minutes are 300000 ms. The fill stays at 1 because an empty catch-up page continues the
    // same fill.
    EXPECT_EQ(touched.fetchedAt - finished.fetchedAt, 5 * 60 * 1000);
    EXPECT_EQ(touched.fill, 1);
    EXPECT_EQ(touched.cursor, "7");
}

TEST_F(CollectionSessionTest, InterruptedBootstrapContinuesInANewSessionWithoutANewFill)
{
    // The page promises more, but nothing else is scripted, so the second request fails after the
    // first page was applied. Its cursor must already be saved while the complete flag stays 0,
    // because that flag keeps the resumed run a bootstrap.
    m_service.answers = {page(2, true, Json::array({entry(1, "a", 1, "a"), entry(2, "b", 1, "b")}), 0)};
    EXPECT_EQ(runFailure(), "nothing scripted") << "the connection dropped after the first page";
    EXPECT_EQ(storedMeta().cursor, "2");
    EXPECT_EQ(storedMeta().complete, 0);
    EXPECT_EQ(m_cache->collectionMeta(kKind).value_or(CollectionMeta()).cursor, "2");
    EXPECT_FALSE(m_cache->isCollectionCurrent(kKind)) << "an unfinished first download is not current";

    // As after a restart: a new session picks up the saved cursor, still as a bootstrap.
    m_session = makeSession();
    m_service.answers = {page(4, false, Json::array({entry(3, "c", 1, "c")}), 0)};
    EXPECT_EQ(titles(run()), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(m_service.queries.back(), query("2", true, "0"));
    EXPECT_EQ(storedMeta().fill, 1) << "the unfinished fill is continued, so its first rows are not pruned";
    EXPECT_TRUE(m_cache->isCollectionCurrent(kKind));
}

TEST_F(CollectionSessionTest, CatchUpOfACompleteKindNeverAsksToLeaveOutDeletions)
{
    bootstrapWith(Json::array({entry(1, "a", 1, "a"), entry(2, "b", 1, "b"), entry(3, "c", 1, "c")}), 3);
    const qint64 fetchedAt = storedMeta().fetchedAt;
    // The clock moves before the catch-up, so a fetched time written too early would show. It must
    // keep its old value after the first page and rise by 60000 ms when the last page is applied.
    m_clock.advance(std::chrono::minutes(1));
    // The connection drops after the first of two pages.
    m_service.answers = {page(5, true, Json::array({entry(5, "a", 2, std::nullopt)}))};
    EXPECT_EQ(runFailure(), "nothing scripted");
    EXPECT_EQ(m_service.queries.at(1), query("3", false, "0"));
    EXPECT_EQ(m_service.queries.at(2), query("5", false, "0"))
        << "the second page is no first download either";
    const StoredMeta interrupted = storedMeta();
    EXPECT_EQ(interrupted.complete, 1) << "an interrupted catch-up is not a first download";
    EXPECT_EQ(interrupted.cursor, "5");
    EXPECT_EQ(interrupted.fetchedAt, fetchedAt) << "not fetched until the last page";

    m_session = makeSession();
    m_service.answers = {page(6, false, Json::array({entry(6, "b", 2, std::nullopt)}))};
    EXPECT_EQ(titles(run()), (QStringList{"c"}));
    EXPECT_EQ(m_service.queries.back(), query("5", false, "0"));
    EXPECT_EQ(storedMeta().fill, 1);
    EXPECT_EQ(storedMeta().fetchedAt, fetchedAt + 60 * 1000);
}

TEST_F(CollectionSessionTest, PagesKeepLocalChangesThatAreNotSentYet)
{
    bootstrapWith(Json::array({entry(1, "a", 1, "a"), entry(2, "b", 1, "b")}), 2);
    // The edit is made twice, in the cache's memory here and in the file by the SQL below. The
    // queued writes must finish in between, or they could land after the UPDATE and overwrite the
    // pending state it sets.
    for (const char *id : {"a", "b"})
        m_cache->applyQueuedEffect({kKind}, id, Json{{"title", "local " + std::string(id)}}, true,
                                   QueuedEffectKind::Edit);
    runToEnd(m_cache->pendingWrites());
    {
        Connection connection(file());
        // As the outbox leaves the store for queued edits.
        connection.execute(
            "UPDATE entity_rows SET pending = 1, data = json_set(data, '$.title', 'local ' || id)");
    }
    m_service.answers = {
        page(4, false, Json::array({entry(3, "a", 2, "server a"), entry(4, "b", 2, std::nullopt)}))};
    EXPECT_EQ(titles(run()), (QStringList{"local a"})) << "b is gone on the service and hidden here";
    // b stays on disk with its local title even though the service deleted it. The gone flag alone
    // keeps it out of the returned rows, so the unsent edit is not lost.
    EXPECT_EQ(storedTitles(), (QStringList{"local a", "local b"}));
    Connection connection(file());
    Statement statement = connection.prepare("SELECT id, gone, server_version FROM entity_rows ORDER BY id");
    const auto rows = readRows(statement);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value("server_version").toLongLong(), 2) << "the service's copy waits as the shadow";
    EXPECT_EQ(rows[1].value("gone").toLongLong(), 1);
}

TEST_F(CollectionSessionTest, ProgressWithoutAUsableHorizonStartsOver)
{
    bootstrapWith(Json::array({entry(1, "a", 1, "a")}), 1);
    // An absent horizon, one that is not a number and a negative one must all lead to default
    // progress, although the saved cursor is still "1". No answer is scripted, so readProgress()
    // has to decide from saved state; a request would throw.
    for (const char *horizon : {"NULL", "'soon'", "'-1'"}) {
        runToEnd(m_cache->pendingWrites());
        {
            Connection connection(file());
            connection.execute(std::string("UPDATE collection_meta SET horizon = ") + horizon);
        }
        m_session = makeSession();
        const CollectionProgress progress = runToEnd(m_session->readProgress());
        EXPECT_EQ(progress, CollectionProgress()) << horizon;
    }
}

TEST_F(CollectionSessionTest, ResyncStartsOverOnceAndDropsRowsTheServiceNoLongerHas)
{
    bootstrapWith(Json::array({entry(1, "a", 1, "a"), entry(2, "b", 1, "b")}), 2);
    ASSERT_EQ(cachedTitles(), (QStringList{"a", "b"}));

    // The first answer rejects the saved cursor, so the session asks again from zero, without a
    // horizon, under fill 2. The new page brings c alone. Rows a and b still belong to fill 1 and
    // are pruned once the new fill completes.
    m_service.answers = {kResync, page(9, false, Json::array({entry(8, "c", 1, "c")}), 7)};
    EXPECT_EQ(titles(run()), (QStringList{"c"}));
    EXPECT_EQ(m_service.queries.back(), query("0", true));
    EXPECT_EQ(storedMeta().fill, 2);
    EXPECT_EQ(storedTitles(), (QStringList{"c"}));
    EXPECT_EQ(cachedTitles(), (QStringList{"c"})) << "memory follows the prune";

    // One restart per run is allowed. A second resync in the same run ends it with an error, so a
    // service that keeps answering this way cannot hold the session in a loop.
    m_service.answers = {kResync, kResync};
    EXPECT_EQ(runFailure(), "Repeated collection resync");
}

TEST_F(CollectionSessionTest, ARowTheServiceAcceptsWhileAFillRunsSurvivesThePrune)
{
    bootstrapWith(Json::array({entry(1, "a", 1, "a")}), 1);
    // Created offline: the outbox keeps it pending in the first fill.
    m_cache->applyQueuedEffect({kKind}, QStringLiteral("n"), Json{{"id", "n"}, {"title", "n"}}, true,
                               QueuedEffectKind::Create);
    runToEnd(m_cache->pendingWrites());
    {
        Connection connection(file());
        // The cache may already have written n, so the conflict clause turns that row into a
        // pending local one and leaves its fill alone. A newly inserted row gets fill 1. Either
        // way n does not belong to the second fill yet.
        connection.execute("INSERT INTO entity_rows (type, id, data, version, fill, pending, local) VALUES "
                           "('task', 'n', '{\"id\":\"n\",\"title\":\"n\"}', 1, 1, 1, 1) "
                           "ON CONFLICT(type, id) DO UPDATE SET pending = 1, local = 1");
    }
    // A resync starts a second fill; its first page is fetched before the service has the row, and
    // the connection drops before the fill completes.
    m_service.answers = {kResync};
    // The resync uses up the only answer, so the request that follows it fails. Fill 2 is already
    // saved by then, even though none of its pages has arrived.
    EXPECT_EQ(runFailure(), "nothing scripted");
    ASSERT_EQ(storedMeta().fill, 2);
    {
        // The service accepts the create meanwhile.
        Connection connection(file());
        QueuedTarget target{QStringLiteral("n"), std::nullopt, QStringLiteral("tasks"), {kKind},
                            QueuedOperationKind::Create};
        // No scripted page ever lists n, so the completed fill can keep it only because of what is
        // in the store when the session resumes. If settling left the row in the old fill, the
        // prune would remove a row the service has accepted.
        settleLocalRows(connection, target, false, Json{{"id", "n"}, {"version", 1}, {"title", "n"}}, true);
    }
    m_session = makeSession();
    m_service.answers = {page(9, false, Json::array({entry(8, "a", 1, "a")}), 7)};
    EXPECT_EQ(titles(run()), (QStringList{"a", "n"}));
    EXPECT_EQ(storedTitles(), (QStringList{"a", "n"})) << "the completed fill must not prune the accepted row";
    EXPECT_EQ(cachedTitles(), (QStringList{"a", "n"}));
}

TEST_F(CollectionSessionTest, ConcurrentLocalWriteStopsTheRunWithoutApplyingThePage)
{
    bootstrapWith(Json::array({entry(1, "a", 1, "a")}), 1);
    // The hook fires between the request and its answer, so the local write is newer than the
    // state the service answered from. Applying the page would replace "local" with "server",
    // which is why the run stops and the cursor stays at "1".
    m_service.whileRequesting = [this] {
        m_cache->putOne(kKind, "a", Json{{"id", "a"}, {"title", "local"}});
    };
    m_service.answers = {page(2, false, Json::array({entry(2, "a", 2, "server")}))};
    EXPECT_EQ(runFailure(), "Collection retried after a concurrent local mutation");
    EXPECT_EQ(cachedTitles(), (QStringList{"local"}));
    EXPECT_EQ(storedMeta().cursor, "1") << "the page was not applied";

    // Without clearing the hook, the second run would write locally again and be stopped in the
    // same way.
    m_service.whileRequesting = nullptr;
    m_service.answers = {page(2, false, Json::array({entry(2, "a", 2, "server")}))};
    run();
    EXPECT_EQ(m_service.queries.back(), query("1", false, "0")) << "asks again from the same cursor";
}

// Each case arranges one condition and names the exact message, so a run that fails for another
// reason is caught. In the last case next_cursor "0" equals the starting cursor while has_more is
// true, so following it would ask for the same page forever.
TEST_F(CollectionSessionTest, StateFailuresOfTheRun)
{
    struct Case {
        std::string name;
        std::function<void(CollectionSessionTest &)> arrange;
        std::string failure;
    };
    const Case cases[] = {
        {"no signed-in user", [](CollectionSessionTest &t) { t.m_cache->setUser(std::nullopt); },
         "No collection session"},
        {"user changed while a request ran",
         [](CollectionSessionTest &t) {
             t.m_service.whileRequesting = [&t] { t.m_cache->setUser(QStringLiteral("u2")); };
             t.m_service.answers = {page(1, false)};
         },
         "Collection session changed"},
        {"cursor standing still with more pages",
         [](CollectionSessionTest &t) { t.m_service.answers = {page(0, true)}; },
         "Collection cursor did not advance"},
    };
    for (const Case &c : cases) {
        // The second case leaves the cache on user u2 and a hook in the script, so user, script
        // and session are all reset for each case. The last case also needs u1 to have no saved
        // progress, since its page stands still only if the run starts from cursor 0.
        m_cache->setUser(QStringLiteral("u1"));
        m_service = ScriptedService();
        m_session = makeSession();
        c.arrange(*this);
        EXPECT_EQ(runFailure(), c.failure) << c.name;
    }
}

// Pages 1..count of one row each ("r1", ...), the last one ending the collection.
void scriptPages(ScriptedService &service, int count)
{
    // Page i answers the request made from cursor i - 1. With a count of 3, the pages carry
    // cursors 1, 2 and 3, and has_more is true, true, false.
    for (int i = 1; i <= count; ++i)
        service.answers.push_back(
            page(i, i < count, Json::array({entry(i, "r" + std::to_string(i), 1, "t" + std::to_string(i))})));
}

// A first download longer than one run's budget: the run that used it up is followed at once by the
// next, from the saved cursor, under the same fill, until the last page.
TEST_F(CollectionSessionTest, ARunEndedByItsBudgetIsFollowedAtOnceUntilTheLastPage)
{
    // Eight pages at three requests a run take three runs of 3, 3 and 2 requests. The caller sees
    // one call that returns all eight rows.
    m_session = makeSession(3);
    scriptPages(m_service, 8);
    EXPECT_EQ(run().size(), 8u);
    std::vector<Query> expected{query("0", true)};
    for (const char *since : {"1", "2", "3", "4", "5", "6", "7"})
        expected.push_back(query(since, true, "0"));
    EXPECT_EQ(m_service.queries, expected) << "every page once, each from the cursor before it";
    const StoredMeta finished = storedMeta();
    EXPECT_EQ(finished.complete, 1);
    EXPECT_EQ(finished.cursor, "8");
    EXPECT_EQ(finished.fill, 1) << "the runs continue one fill, so none prunes the rows of the one before";
    EXPECT_EQ(storedTitles().size(), 8);
    EXPECT_TRUE(m_cache->isCollectionCurrent(kKind));

    // Caught up: the next run asks once, from the end.
    m_service.answers = {page(8, false, Json::array(), 0)};
    run();
    EXPECT_EQ(m_service.queries.size(), expected.size() + 1);
    EXPECT_EQ(m_service.queries.back(), query("8", false, "0"));
}

// One run by itself stops at its budget with what it applied saved; a new session, as after a
// restart, goes on from that cursor and to the end.
TEST_F(CollectionSessionTest, ARestartAfterABudgetStopContinuesFromTheSavedCursor)
{
    scriptPages(m_service, kCollectionRequestBudget + 2);
    try {
        // catchUp() makes a single run and lets the budget error out, whereas run() goes on to the
        // next one. Calling run() here would read all the pages and hide the stop.
        runToEnd(m_session->catchUp());
        ADD_FAILURE() << "the run went past its budget";
    } catch (const CollectionBudgetExhausted &error) {
        EXPECT_STREQ(error.what(), "Collection catch-up budget exhausted; progress saved");
    }
    EXPECT_EQ(m_service.queries.size(), std::size_t(kCollectionRequestBudget));
    // With one row per page the cursor, the row count and the request count are all equal, so the
    // literal 100 ties this test to the value of kCollectionRequestBudget. The two pages left in
    // the script bring the next session to 102 rows.
    EXPECT_EQ(storedMeta().cursor, "100");
    EXPECT_EQ(storedMeta().complete, 0);
    EXPECT_EQ(storedTitles().size(), 100);
    EXPECT_FALSE(m_cache->isCollectionCurrent(kKind));

    m_session = makeSession();
    EXPECT_EQ(run().size(), 102u);
    // Indexes start at 0, so this is the first query of the new session. It resumes from cursor
    // 100 and is still a bootstrap, as the first download has not finished.
    EXPECT_EQ(m_service.queries[kCollectionRequestBudget], query("100", true, "0"));
    EXPECT_EQ(m_service.queries.size(), std::size_t(kCollectionRequestBudget + 2));
    EXPECT_EQ(storedMeta().fill, 1);
    EXPECT_EQ(storedTitles().size(), 102);
}

TEST_F(CollectionSessionTest, UndecodableCachedRowsRestartAsCorruptedWithANewFill)
{
    bootstrapWith(Json::array({entry(1, "a", 5, "a")}), 1);
    // Cached copies that no longer read, one of them with a higher version than the service's.
    m_cache->putOne(kKind, "a", Json{{"id", "a"}, {"version", 7}});
    // Neither cached row has a title, so decoding fails and the session starts again from zero
    // without the service asking for it. The cached a claims version 7 and the service sends
    // version 5; the service's copy must still win, or the unreadable row would outlive the
    // repair.
    m_cache->putOne(kKind, "x", Json{{"id", "x"}});
    m_session = makeSession();
    m_service.answers = {page(3, false, Json::array({entry(1, "a", 5, "a-again")}))};
    EXPECT_EQ(titles(run()), (QStringList{"a-again"}));
    EXPECT_EQ(m_service.queries.back(), query("0", true));
    EXPECT_EQ(storedMeta().fill, 2);
    EXPECT_EQ(storedTitles(), (QStringList{"a-again"})) << "the unreadable row the service lacks is pruned";
    EXPECT_EQ(cachedTitles(), (QStringList{"a-again"}));
}

TEST_F(CollectionSessionTest, APageTheStoreRefusesLeavesTheCursorWhereItWas)
{
    bootstrapWith(Json::array({entry(1, "a", 1, "a")}), 1);
    runToEnd(m_cache->pendingWrites());
    {
        Connection connection(file());
        // The trigger aborts the insert of b alone, so the answer itself is valid and the failure
        // comes from the store. The cursor must not move to "2" in the file or in memory: the next
        // run would then ask for changes after b, and b would stay absent.
        connection.exec("CREATE TRIGGER refuse BEFORE INSERT ON entity_rows WHEN NEW.id = 'b' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    m_service.answers = {page(2, false, Json::array({entry(2, "b", 1, "b")}))};
    EXPECT_EQ(runFailure(), "Collection page could not be saved");
    EXPECT_EQ(storedMeta().cursor, "1");
    EXPECT_EQ(m_cache->collectionMeta(kKind).value_or(CollectionMeta()).cursor, "1");

    {
        Connection connection(file());
        connection.exec("DROP TRIGGER refuse");
    }
    m_service.answers = {page(2, false, Json::array({entry(2, "b", 1, "b")}))};
    EXPECT_EQ(titles(run()), (QStringList{"a", "b"}));
    EXPECT_EQ(m_service.queries.back(), query("1", false, "0")) << "the refused page is asked for again";
    EXPECT_EQ(storedTitles(), (QStringList{"a", "b"}));
}

TEST_F(CollectionSessionTest, ConcurrentCallersShareOneRun)
{
    m_service.gate.emplace();
    m_service.answers = {page(1, false, Json::array({entry(1, "a", 1, "a")}))};
    // The closed gate keeps the first run waiting for its answer while the second caller arrives.
    // One answer is scripted, so a separate second run would fail with "nothing scripted"; both
    // callers getting a row shows that they share one request.
    SharedFuture<std::vector<CachedRow>> first(m_session->run());
    SharedFuture<std::vector<CachedRow>> second(m_session->run());
    m_service.gate->complete();
    EXPECT_EQ(titles(runToEnd(first.task())), (QStringList{"a"}));
    EXPECT_EQ(titles(runToEnd(second.task())), (QStringList{"a"}));
    EXPECT_EQ(m_service.queries.size(), 1u);

    m_service.gate.reset();
    m_service.answers = {page(1, false)};
    run();
    EXPECT_EQ(m_service.queries.size(), 2u) << "a finished run is not reused";
}

// The next page is asked for while the one before is being stored. Whatever stops the run then, the
// saved cursor is that of the last page stored, no row of a later page is kept, and the next run
// continues from there and ends with every row in its newest version.
TEST_F(CollectionSessionTest, APageAskedForWhileTheOneBeforeIsStoredWaitsForIt)
{
    // Page C brings b again at version 2, after page B stored version 1. Ending with "b2"
    // therefore shows that the newer copy was applied, whichever page the interruption hit.
    const Json pageB = page(2, true, Json::array({entry(2, "b", 1, "b")}));
    const Json pageC = page(4, true, Json::array({entry(3, "c", 1, "c"), entry(4, "b", 2, "b2")}));
    const Json pageD = page(5, false, Json::array({entry(5, "d", 1, "d")}));
    // storedCursor is the cursor of the last page that was stored, and resumedFrom is the query
    // the next run must begin with. The answers in resumed therefore start with the page after
    // storedCursor.
    struct Case {
        std::string name;
        std::function<void(CollectionSessionTest &)> arrange;
        std::deque<Json> answers;
        std::string failure;
        QString storedCursor;
        QStringList notInMemory;
        std::deque<Json> resumed;
        Query resumedFrom;
        QStringList finalTitles;
    };
    const QStringList everyRow{"a", "b2", "c", "d"};
    const Case cases[] = {
        {"the store refuses a page after the next one was fetched",
         [](CollectionSessionTest &t) {
             // Page B is stored and page C fails on row c, so the cursor stays at "2". The answer
             // for page D may already be in hand by then, and none of it may reach memory or disk.
             Connection connection(t.file());
             connection.exec("CREATE TRIGGER refuse BEFORE INSERT ON entity_rows WHEN NEW.id = 'c' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
         },
         {pageB, pageC, pageD},
         "Collection page could not be saved",
         "2",
         {"d"},
         {pageC, pageD},
         query("2", false, "0"),
         everyRow},
        {"the next request fails while a page is stored",
         nullptr,
         {pageB, pageC},
         "nothing scripted",
         "4",
         {"d"},
         {pageD},
         query("4", false, "0"),
         everyRow},
        {"a local write while the next request is out",
         [](CollectionSessionTest &t) {
             // The counter lives in the lambda and keeps its value between calls, which is why the
             // lambda is mutable. Request 1 fetches page B and request 2 fetches page C, so the
             // local write lands while C is out: B is kept, C is dropped, and the cursor is "2".
             t.m_service.whileRequesting = [&t, requests = 0]() mutable {
                 if (++requests == 2)
                     t.m_cache->putOne(kKind, "x", Json{{"id", "x"}, {"title", "x"}});
             };
         },
         {pageB, pageC, pageD},
         "Collection retried after a concurrent local mutation",
         "2",
         {"b2", "c", "d"},
         {pageC, pageD},
         query("2", false, "0"),
         everyRow + QStringList{"x"}},
    };
    int user = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new user per case means a new store file, so rows, progress and the trigger of one
        // case cannot reach the next. m_user changes together with the cache's user because file()
        // depends on it.
        m_user = QStringLiteral("user%1").arg(++user);
        m_cache->setUser(m_user);
        m_service = ScriptedService();
        m_session = makeSession();
        // The bootstrap runs before the case is arranged, so it meets neither the trigger nor the
        // request counter, and every case starts its catch-up from cursor 1.
        bootstrapWith(Json::array({entry(1, "a", 1, "a")}), 1);
        if (c.arrange)
            c.arrange(*this);
        m_service.answers = c.answers;
        EXPECT_EQ(runFailure(), c.failure);
        EXPECT_EQ(storedMeta().cursor, c.storedCursor);
        EXPECT_EQ(m_cache->collectionMeta(kKind).value_or(CollectionMeta()).cursor, c.storedCursor);
        for (const QString &title : c.notInMemory)
            EXPECT_FALSE(cachedTitles().contains(title)) << title.toStdString();
        // d is on the last page, which is not stored in any of the cases before the run stops.
        EXPECT_FALSE(storedTitles().contains("d"));

        {
            Connection connection(file());
            connection.exec("DROP TRIGGER IF EXISTS refuse");
        }
        m_service.whileRequesting = nullptr;
        m_session = makeSession();
        // The number of queries so far is also the index of the resumed run's first query. The
        // assertion after the run makes sure that index exists before it is read.
        const std::size_t asked = m_service.queries.size();
        m_service.answers = c.resumed;
        EXPECT_EQ(titles(run()), c.finalTitles);
        ASSERT_GT(m_service.queries.size(), asked);
        EXPECT_EQ(m_service.queries.at(asked), c.resumedFrom);
        EXPECT_EQ(storedTitles(), c.finalTitles);
        EXPECT_EQ(storedMeta().cursor, "5");
    }
}

} // namespace
} // namespace quellory
