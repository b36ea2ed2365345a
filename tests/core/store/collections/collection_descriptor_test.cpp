/*
 * Exercises collection descriptors, which join a cache kind, a fetch and a row decoder into one
 * object. Cached reads return decoded rows in order, a refresh asks the service when online and
 * hands whole collections to the cache, and a combined call falls back from the fetch to the
 * cache. Many tests run for a whole collection ("tag") and a paged one ("task"), since the two
 * take different paths. The global counter itemDecodes shows when decoded records are reused. The
 * remaining tests cover paging, the mapping of failures and the catalog of collections.
 */
#include "core/api/api_error.h"
#include "platform/log/log.h"
#include "tests/core/store/collections/collection_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::CollectionTest;
using testing::Item;
using testing::itemDecodes;
using testing::itemRow;
using testing::runToEnd;
using testing::titlesOf;

// The vector is passed by pointer, so a test can change the rows between two fetches. It must
// outlive the task.
QCoro::Task<std::vector<Json>> rowsOf(const std::vector<Json> *rows)
{
    co_return *rows;
}

// What a catch-up session answers: the cache's own rows of the kind.
QCoro::Task<std::vector<CachedRow>> cachedRowsOf(EntityCache *cache, QString kind)
{
    // The kind is taken by value, which keeps it alive in the coroutine's frame. A kind that is
    // not cached gives an empty list here, not a failure.
    co_return cache->rowsNow(kind).value_or(std::vector<CachedRow>());
}

QCoro::Task<std::vector<Json>> failWith(std::exception_ptr failure)
{
    // The exception is raised inside the coroutine, so it reaches whoever awaits the task and not
    // the code that merely calls the function.
    std::rethrow_exception(failure);
    // Never reached, but a co_return is what makes this function a coroutine. Without it the
    // exception would be thrown directly at the call.
    co_return std::vector<Json>{};
}

TEST(CollectionStaleness, FollowsMetadataSyncAndAge)
{
    const TimePoint fetched = ManualClock::defaultStart();
    // Builds metadata with the chosen flags. The fetch time is either the fixed start or absent,
    // and each case sets the current time by adding its age to that start.
    const auto meta = [&](std::optional<bool> complete, std::optional<QString> cursor, bool hasFetched) {
        CollectionMeta m;
        m.complete = complete;
        m.cursor = std::move(cursor);
        if (hasFetched)
            m.fetchedAt = QDateTime::fromMSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::milliseconds>(fetched.time_since_epoch()).count(),
                Qt::UTC);
        return m;
    };
    const Duration maxAge = 300s;
    struct Case {
        const char *name;
        std::optional<CollectionMeta> meta;
        bool synced;
        Duration age;
        bool stale;
    } cases[] = {
        {"no metadata", std::nullopt, false, 0s, true},
        {"no metadata, synced", std::nullopt, true, 0s, true},
        {"unfinished catch-up, synced", meta(false, "c1", true), true, 0s, true},
        {"never fetched, synced", meta(true, std::nullopt, false), true, 0s, true},
        {"synced and old", meta(true, std::nullopt, true), true, 10h, false},
        {"complete with cursor, young", meta(true, "c1", true), false, 1s, false},
        {"exactly max age", meta(std::nullopt, std::nullopt, true), false, maxAge, false},
        {"one microsecond older", meta(std::nullopt, std::nullopt, true), false, maxAge + 1us, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isCachedCollectionStale(c.meta, c.synced, fetched + c.age, maxAge), c.stale) << c.name;
}

TEST_F(CollectionTest, StalenessOfAStoredCollectionFollowsTheClock)
{
    const auto items = descriptor("tag");
    // Nothing has been stored yet, so there is no metadata and the collection counts as stale.
    EXPECT_TRUE(items->isStale(300s));
    store("tag", {itemRow("a", "A")});
    m_scheduler.advance(300s);
    EXPECT_FALSE(items->isStale(300s));
    m_scheduler.advance(1us);
    EXPECT_TRUE(items->isStale(300s));
    // The collection is already too old at this point; a sync that covers the kind makes it fresh
    // again without a new fetch.
    m_cache->setSyncedKinds(true, {"tag"});
    EXPECT_FALSE(items->isStale(300s));
}

TEST_F(CollectionTest, ReadCachedDecodesInOrderAndSkipsBadRows)
{
    for (const bool whole : {true, false}) {
        const QString kind = whole ? QStringLiteral("tag") : QStringLiteral("task");
        const auto items = descriptor(kind, whole);
        // An empty optional means the kind was never cached. A collection stored with no rows
        // gives an empty list instead, and callers rely on telling the two apart.
        EXPECT_EQ(runToEnd(items->readCached()), std::nullopt) << "never cached";

        // Rows are stored out of order, with positions 2, 1 and 0. The middle one has no title and
        // fails to decode, which leaves A before B.
        store(kind, {itemRow("b", "B", 2), Json{{"id", "bad"}, {"sort_order", 1}}, itemRow("a", "A", 0)});
        // Created anew in each round, so the expected count of one skipped row holds for each kind
        // by itself.
        LogCapture log;
        const auto read = runToEnd(items->readCached());
        ASSERT_TRUE(read);
        EXPECT_EQ(titlesOf(*read), QStringList({"A", "B"})) << kind.toStdString();
        EXPECT_EQ(log.lines().filter("[ItemRepository.items] Skipping undecodable row: ").size(), 1);
    }
}

TEST_F(CollectionTest, EmptyStoredCollectionReadsAsEmptyList)
{
    store("tag", {});
    const auto read = runToEnd(descriptor("tag")->readCached());
    // The assertion ends the test before an empty optional could be dereferenced on the next line.
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->empty());
}

TEST_F(CollectionTest, PagedReadsDecodeOnlyWhatChanged)
{
    const auto items = descriptor("task", false);
    store("task", {itemRow("a", "A", 0), itemRow("b", "B", 1)});
    const auto first = *runToEnd(items->readCached());
    // The counts in this test are totals: two rows decoded on the first read, none on the second,
    // and one after the change, which makes three. They hold only if the counter starts at zero.
    EXPECT_EQ(itemDecodes, 2);

    const auto second = *runToEnd(items->readCached());
    EXPECT_EQ(itemDecodes, 2);
    EXPECT_EQ(second, first) << "same records, not decoded again";

    // Replaces one cached row. The unchanged row a must keep its earlier record, so the read after
    // this costs one decode and not two.
    m_cache->putOne("task", "b", itemRow("b", "B2", 1));
    const auto third = *runToEnd(items->readCached());
    EXPECT_EQ(itemDecodes, 3) << "only the replaced row";
    EXPECT_EQ(third[0], first[0]);
    EXPECT_EQ(third[1]->title, "B2");
}

TEST_F(CollectionTest, LargeCollectionsDecodeOnAWorker)
{
    std::vector<Json> rows;
    // Positions rise with the index, so r599 has to come last; a worker that returned rows out of
    // order or lost some would show in the checks below.
    for (int i = 0; i < 600; ++i)
        rows.push_back(itemRow("r" + std::to_string(i), "T", i));
    for (const bool whole : {true, false}) {
        const QString kind = whole ? QStringLiteral("tag") : QStringLiteral("task");
        store(kind, rows);
        const auto read = runToEnd(descriptor(kind, whole)->readCached());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size(), 600u);
        EXPECT_EQ(read->back()->id, "r599");
    }
}

// Readers of a paged collection that come while its rows are being decoded share that decode; a
// reader after the rows changed decodes them again, and the decode it meets does not answer for them.
TEST_F(CollectionTest, ReadersOfTheSameRowsShareOneDecodeAndAChangeStartsAnother)
{
    const auto items = descriptor("task", false);
    std::vector<Json> rows;
    for (int i = 0; i < 600; ++i) // a decode on a worker: the readers below come while it runs
        rows.push_back(itemRow("r" + std::to_string(i), "T", i));
    store("task", rows);
    // This first read decodes all 600 rows and fills the memo. The readers that follow then need
    // to decode just the changed rows.
    ASSERT_TRUE(runToEnd(items->readCached()));
    m_cache->putOne("task", "r1", itemRow("r1", "First change", 1));

    // Both reads start before either is awaited, with r1 changed since the last decode, so the
    // second finds the first one's work still under way.
    auto first = items->readCached();
    auto second = items->readCached();
    // The rows change again while the first two reads are pending. Their lists must still show the
    // old r2, and the third reader must not be given their result.
    m_cache->putOne("task", "r2", itemRow("r2", "Second change", 2));
    auto third = items->readCached();
    const auto firstList = runToEnd(std::move(first));
    const auto secondList = runToEnd(std::move(second));
    const auto thirdList = runToEnd(std::move(third));
    ASSERT_TRUE(firstList && secondList && thirdList);
    EXPECT_EQ(*secondList, *firstList) << "the same records";
    EXPECT_EQ((*firstList)[1]->title, "First change");
    EXPECT_EQ((*firstList)[2]->title, "T");
    EXPECT_EQ((*thirdList)[1]->title, "First change");
    EXPECT_EQ((*thirdList)[2]->title, "Second change");
    // 600 rows from the first read, r1 once for the two sharing readers, and r2 once for the
    // third: 602. Separate decodes for the first two readers would give at least 603.
    EXPECT_EQ(itemDecodes, 602) << "each row once, and each changed row once more";

    const auto again = runToEnd(items->readCached());
    ASSERT_TRUE(again);
    // The older decode must not take the place of the newer one in the memo, in whatever order the
    // two finish.
    EXPECT_EQ(*again, *thirdList) << "the last decode answers while the rows stay";
}

// Rows read undecoded are the cache's own, not copies of them, and keep the version they were
// read at when the cache changes the row later.
TEST_F(CollectionTest, UndecodedRowsShareTheCachedRowsAndKeepTheirVersion)
{
    const auto titles = [](const std::vector<CachedRow> &rows) {
        QStringList list;
        for (const CachedRow &row : rows)
            list << QString::fromStdString(row->json()->at("title").get<std::string>());
        return list;
    };
    for (const bool whole : {true, false}) {
        const QString kind = whole ? QStringLiteral("tag") : QStringLiteral("task");
        SCOPED_TRACE(kind.toStdString());
        store(kind, {itemRow("a", "A", 0), itemRow("b", "B", 1)});
        const auto read = runToEnd(descriptor(kind, whole)->readCachedUndecoded());
        ASSERT_TRUE(read);
        // Taken before the row is replaced, so both lists describe the same state of the cache and
        // can be compared row by row.
        const auto cached = m_cache->rowsNow(kind);
        ASSERT_TRUE(cached);
        for (const CachedRow &row : *read)
            EXPECT_TRUE(std::ranges::find(*cached, row) != cached->end()) << row->text().toStdString();

        m_cache->putOne(kind, "b", itemRow("b", "B2", 1));
        EXPECT_EQ(titles(*read), QStringList({"A", "B"}));
        // A new read sees B2, which proves that the cache did change and that the older list kept
        // its title for that reason alone.
        EXPECT_EQ(titles(*runToEnd(descriptor(kind, whole)->readCachedUndecoded())),
                  QStringList({"A", "B2"}));
    }
}

TEST_F(CollectionTest, RefreshFetchesOnlyWhenOnlineAndStoresWholeCollections)
{
    serve(Json::array({itemRow("x", "X")}));
    const auto items = descriptor("tag");
    // An unknown status is treated like offline: the refresh answers with an empty optional and
    // sends no request.
    for (const auto status : {ConnectivityStatus::offline, ConnectivityStatus::unknown}) {
        m_status = status;
        EXPECT_EQ(runToEnd(items->refresh()), std::nullopt);
    }
    EXPECT_EQ(requests(), 0u);

    m_status = ConnectivityStatus::online;
    const auto fetched = runToEnd(items->refresh());
    // Here an empty optional would mean that no fetch took place, so it is ruled out before the
    // titles are read.
    ASSERT_TRUE(fetched);
    EXPECT_EQ(titlesOf(*fetched), QStringList{"X"});
    // The store is not awaited by the refresh; it lands shortly after.
    EXPECT_TRUE(settle([&] { return m_cache->fetchedAt("tag").has_value(); }));
    EXPECT_EQ(titlesOf(*runToEnd(items->readCached())), QStringList{"X"});
}

// The decode memo stands for the cache's rows only: a fetch that answers other rows must not be
// answered with the remembered decode while the cache is unchanged.
TEST_F(CollectionTest, PagedRefreshAnswersTheFetchedRowsNotTheMemo)
{
    std::vector<Json> served{itemRow("a", "A")};
    CollectionEntry entry{"task", "TaskRepository.activeTasks", false, std::nullopt, {}, {}};
    // The lambda holds a reference to served, so the later assignment changes what the next fetch
    // returns, without building a new descriptor.
    const auto items = describeCollection<Item>(
        entry, context(), [&served] { return rowsOf(&served); }, testing::itemFromJson);
    store("task", {itemRow("a", "A")});
    // Fills the decode memo with the single cached row; without this read there would be no memo
    // that could wrongly answer the refresh.
    runToEnd(items->readCached());
    // Only the fetch's answer gains a row, and the cache is left alone. A refresh answered from
    // the memo would return A without New.
    served = {itemRow("a", "A"), itemRow("n", "New")};
    EXPECT_EQ(titlesOf(*runToEnd(items->refresh())), QStringList({"A", "New"}));
}

// A paged collection's fetch (its catch-up) answers the cache's own rows: the refresh answers the
// records the cache's readers hold, neither copying the rows nor decoding them again, so a list
// refreshed over a large kind does not hold a second copy of every record.
TEST_F(CollectionTest, PagedRefreshSharesTheRecordsOfTheCachedRowsItAnswers)
{
    CollectionEntry entry{"task", "TaskRepository.activeTasks", false, std::nullopt, {}, {}};
    // The fixture keeps ownership; the raw pointer is valid as long as m_cache is not reset or
    // replaced.
    EntityCache *cache = m_cache.get();
    const auto items = describeCollection<Item>(
        entry, context(), [cache] { return cachedRowsOf(cache, QStringLiteral("task")); },
        testing::itemFromJson);
    std::vector<Json> rows;
    for (int i = 0; i < 600; ++i)
        rows.push_back(itemRow("r" + std::to_string(i), "T", i));
    store("task", rows);
    const auto read = *runToEnd(items->readCached());
    // Fixes the starting count, so that the equal count after the refresh means that not one row
    // was decoded again.
    ASSERT_EQ(itemDecodes, 600);
    const auto fetched = runToEnd(items->refresh());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(itemDecodes, 600);
    // Compares the lists as wholes in a plain truth check, so a failure prints the short message
    // and not two lists of 600 records.
    EXPECT_TRUE(*fetched == read) << "the refresh holds records of its own";
}

TEST_F(CollectionTest, FetchOrCacheFallsBackToTheCache)
{
    const auto items = descriptor("tag");
    m_status = ConnectivityStatus::offline;
    // This call returns a plain list, so offline with nothing cached looks the same as an empty
    // collection.
    EXPECT_TRUE(runToEnd(items->fetchOrCache()).empty()) << "offline, nothing cached";

    store("tag", {itemRow("c", "Cached")});
    EXPECT_EQ(titlesOf(runToEnd(items->fetchOrCache())), QStringList{"Cached"}) << "offline";
    EXPECT_EQ(requests(), 0u);

    m_status = ConnectivityStatus::online;
    // Online with a failing service, the error is logged and the cached list is returned; the
    // caller does not see an exception.
    m_transport->on(HttpMethod::get, "/items", FakeTransport::Answer::json(Json{{"error", "down"}}, 503));
    LogCapture log;
    EXPECT_EQ(titlesOf(runToEnd(items->fetchOrCache())), QStringList{"Cached"}) << "fetch failed";
    EXPECT_TRUE(log.contains("[ItemRepository.items] Fetch failed, falling back to cache: "));

    // Replaces the failing answer with a good one: a working fetch takes precedence over the
    // cached row.
    serve(Json::array({itemRow("f", "Fetched")}));
    EXPECT_EQ(titlesOf(runToEnd(items->fetchOrCache())), QStringList{"Fetched"});
}

TEST_F(CollectionTest, FetchFollowsPagesAndRejectsMalformedAnswers)
{
    // The first answer names the cursor p2, and a request that carries p2 gets the last page,
    // which names no further cursor and so ends the loop.
    m_transport->setHandler([](const RequestOptions &request) {
        const bool second = request.query.value("cursor") == "p2";
        return FakeTransport::Answer::json(
            second ? Json{{"items", Json::array({itemRow("b", "B")})}}
                   : Json{{"items", Json::array({itemRow("a", "A")})}, {"next_cursor", "p2"}});
    });
    const auto rows = runToEnd(fetchCollectionRows(m_client, "/paged", {}, "Paged.rows"));
    // Must hold before rows[1] is read, since indexing past the end of the vector is undefined.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]["id"], "b");

    // The answer is valid JSON but has text where the list of rows belongs, so it has to be
    // rejected by shape, not by the parser.
    m_transport->on(HttpMethod::get, "/broken", FakeTransport::Answer::json(Json{{"items", "nope"}}));
    // A try block is used because the error's fields are checked as well as its type; FAIL covers
    // the case where nothing is thrown.
    try {
        runToEnd(fetchCollectionRows(m_client, "/broken", {}, "Paged.rows"));
        FAIL() << "expected an unreadable answer";
    } catch (const ApiError &error) {
        EXPECT_TRUE(error.isUnreadableResponse);
        EXPECT_TRUE(error.dataText()->startsWith("Paged.rows: "));
    }
}

TEST(SessionFailures, AreMappedToApiErrorsExceptStateErrors)
{
    const auto throwing = [](std::exception_ptr failure) -> CollectionFetch {
        // The exception pointer is captured by copy, because the returned function is called after
        // this lambda's parameter has ended.
        return [failure] { return failWith(failure); };
    };
    const QString label = QStringLiteral("TaskRepository.activeTasks");

    const auto transport = mapSessionFailures(
        throwing(std::make_exception_ptr(HttpError(HttpErrorKind::connectionError, "no route"))), label);
    // The inner catch inspects the error and throws it on, so that EXPECT_THROW can still confirm
    // the type. Without the rethrow the statement would end normally and the check would fail.
    EXPECT_THROW(
        {
            try {
                runToEnd(transport());
            } catch (const ApiError &error) {
                EXPECT_TRUE(error.isNetworkFailure);
                throw;
            }
        },
        ApiError);

    // Obtains a real error of the JSON library by reading text as a number, the kind of failure a
    // decoder meets when an answer has the wrong shape.
    std::exception_ptr typeError;
    try {
        (void)Json("text").get<int>();
    } catch (...) {
        typeError = std::current_exception();
    }
    try {
        runToEnd(mapSessionFailures(throwing(typeError), label)());
        FAIL();
    } catch (const ApiError &error) {
        // The user-facing message is general, while the label goes into the error's data text. The
        // failure counts as an unreadable response and not as a network failure.
        EXPECT_EQ(error.message, "The server response could not be read.");
        EXPECT_TRUE(error.isUnreadableResponse);
        EXPECT_FALSE(error.isNetworkFailure);
        EXPECT_TRUE(error.dataText()->startsWith("TaskRepository.activeTasks: "));
    }

    // A logic_error passes through unchanged, so a misuse of the program's own state is not
    // presented as a service failure.
    EXPECT_THROW(
        runToEnd(mapSessionFailures(throwing(std::make_exception_ptr(std::logic_error("state"))), label)()),
        std::logic_error);
}

TEST(CollectionCatalog, DescribesEveryCollection)
{
    const QStringList kinds = {
        "task",    "note",         "note_archived",          "project",        "area",  "area_with_projects",
        "section", "tag",          "entity_tag_association", "filter",         "habit", "goal",
        "person",  "organization", "chat_session",           "graph_workspace"};
    // The kinds listed are distinct and each is looked up below, so equal sizes also rule out an
    // entry that is not in this list. A new collection has to be added here too.
    ASSERT_EQ(collectionEntries().size(), static_cast<std::size_t>(kinds.size()));
    for (const QString &kind : kinds) {
        const CollectionEntry &entry = collectionEntry(kind);
        const bool paged = kind == "task" || kind == "note";
        EXPECT_EQ(entry.wholeCollection, !paged) << kind.toStdString();
        // Four kinds have an empty path: the two paged ones, note_archived and graph_workspace.
        // The last two are still stored as whole collections, so an empty path does not imply
        // paging.
        const bool ownFetch = paged || kind == "note_archived" || kind == "graph_workspace";
        EXPECT_EQ(entry.path.isEmpty(), ownFetch) << kind.toStdString();
    }
    EXPECT_EQ(collectionEntry("goal").query.value("status"), "all");
    EXPECT_EQ(collectionEntry("tag").orderRows, RowOrder::positionThenCreated);
    // An unknown kind throws instead of yielding a default entry, so a misspelled name fails at
    // the lookup.
    EXPECT_THROW(collectionEntry("nothing"), std::out_of_range);
}

} // namespace
} // namespace quellory
