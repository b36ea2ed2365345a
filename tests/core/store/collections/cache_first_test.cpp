/*
 * Checks reading a collection from the cache first and refreshing it behind the caller's back. A
 * read answers with the cached list when there is one; if that list is too old, a request follows
 * and its result reaches a callback. The fixture supplies the cache, the manual scheduler, the
 * connectivity status and the fake transport. The tests observe three things: the returned list,
 * the number of requests, and the lists passed to the callback.
 */
#include "core/store/collections/cache_first.h"
#include "platform/log/log.h"
#include "tests/core/store/collections/collection_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::CollectionTest;
using testing::Item;
using testing::itemRow;
using testing::runToEnd;
using testing::titlesOf;

class CacheFirstTest : public CollectionTest {
protected:
    // Waits for the first answer only. Lists from a later revalidation are added to m_revalidated,
    // so a test has to call settle or drain before judging that nothing more came.
    DecodedList<Item> read(const QString &kind = QStringLiteral("tag"))
    {
        return runToEnd(cacheFirst<Item>(300s, descriptor(kind), [this](DecodedList<Item> list) {
            m_revalidated.push_back(titlesOf(list));
        }));
    }
    // Lets every scheduled revalidation run to its end.
    void drain()
    {
        // The condition never holds, so the wait lasts for its full limit. This is how the tests
        // give an unwanted request the time to appear.
        settle([] { return false; }, std::chrono::milliseconds(150));
    }

    // One entry for each callback, in the order they came, so its size also counts the
    // revalidations.
    std::vector<QStringList> m_revalidated;
};

TEST_F(CacheFirstTest, FreshCacheAnswersWithoutARequest)
{
    store("tag", {itemRow("a", "A")});
    // An age of exactly the limit is still fresh; the next test goes one microsecond beyond it.
    m_scheduler.advance(300s);
    EXPECT_EQ(titlesOf(read()), QStringList{"A"});
    drain();
    EXPECT_EQ(requests(), 0u);
    EXPECT_TRUE(m_revalidated.empty());
}

TEST_F(CacheFirstTest, StaleCacheAnswersAtOnceThenRevalidates)
{
    store("tag", {itemRow("a", "A")});
    m_scheduler.advance(300s + 1us);
    // The served row differs from the stored one, so the titles tell which source gave an answer.
    serve(Json::array({itemRow("x", "X")}));
    EXPECT_EQ(titlesOf(read()), QStringList{"A"});
    EXPECT_TRUE(m_revalidated.empty()) << "the caller's state comes first";
    EXPECT_TRUE(settle([&] { return !m_revalidated.empty(); }));
    EXPECT_EQ(m_revalidated, std::vector<QStringList>{{"X"}});
    EXPECT_EQ(requests(), 1u);
}

TEST_F(CacheFirstTest, NothingCachedFetchesOrAnswersEmptyOffline)
{
    // Offline with an empty cache, the read ends with an empty list instead of failing or waiting
    // for a connection.
    m_status = ConnectivityStatus::offline;
    EXPECT_TRUE(read().empty());
    drain();
    EXPECT_EQ(requests(), 0u);
    EXPECT_TRUE(m_revalidated.empty());

    m_status = ConnectivityStatus::online;
    serve(Json::array({itemRow("x", "X")}));
    // With nothing cached the caller waits for the fetched list, and the callback still receives
    // that same list afterwards.
    EXPECT_EQ(titlesOf(read()), QStringList{"X"});
    EXPECT_TRUE(settle([&] { return !m_revalidated.empty(); }));
    EXPECT_EQ(m_revalidated, std::vector<QStringList>{{"X"}});
}

// Offline, a read that comes before anything has opened the restarted store (the window's first
// screens start beside the cache's warm-up) answers the stored rows, not "nothing cached".
TEST_F(CacheFirstTest, ARestartedStoreAnswersItsRowsOfflineBeforeItsIndexIsRead)
{
    struct Case {
        const char *name;
        std::function<QStringList()> read;
    };
    const std::vector<Case> cases{
        {"whole collection", [this] { return titlesOf(read("tag")); }},
        {"paged collection",
         [this] { return titlesOf(runToEnd(cacheFirst<Item>(300s, descriptor("tag", false), {}))); }},
        {"undecoded rows",
         [this] {
             QStringList titles;
             const auto rows = runToEnd(descriptor("tag")->readCachedUndecoded());
             for (const CachedRow &row : rows.value_or(std::vector<CachedRow>{}))
                 titles << QString::fromStdString(row->json()->at("title").get<std::string>());
             return titles;
         }},
    };
    store("tag", {itemRow("a", "A")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The restart belongs inside the loop: an earlier case's read would otherwise have opened
        // the store already, and the later cases would not test the first read.
        restart();
        m_status = ConnectivityStatus::offline;
        EXPECT_EQ(c.read(), QStringList{"A"});
    }
    EXPECT_EQ(requests(), 0u);
}

TEST_F(CacheFirstTest, FailedRevalidationKeepsTheCachedList)
{
    store("tag", {itemRow("a", "A")});
    m_scheduler.advance(1h);
    m_transport->on(HttpMethod::get, "/items", FakeTransport::Answer::json(Json{{"error", "down"}}, 503));
    // The capture has to exist before the read, because the failure may be logged at any point
    // after it.
    LogCapture log;
    EXPECT_EQ(titlesOf(read()), QStringList{"A"});
    // A failed revalidation does not call back, so the log line is the sign that it has ended.
    EXPECT_TRUE(settle([&] { return log.contains("[cacheFirst] Revalidation failed: "); }));
    EXPECT_TRUE(m_revalidated.empty());
    // Reading the cache again shows that the failed request did not empty or replace the stored
    // rows.
    EXPECT_EQ(titlesOf(*runToEnd(descriptor("tag")->readCached())), QStringList{"A"});
}

// A stale kind waits for the first sync after start: it revalidates only when that sync did not
// vouch for the kind.
TEST_F(CacheFirstTest, RevalidationWaitsForTheFirstSync)
{
    const struct {
        bool vouched;
        std::size_t requests;
    } cases[] = {{true, 0u}, {false, 1u}};
    // In both rounds the list is an hour old against a limit of 300 s, so age alone would cause a
    // request. Only the outcome of the sync differs.
    for (const auto &c : cases) {
        m_transport->clearRequests();
        m_revalidated.clear();
        store("tag", {itemRow("a", "A")});
        m_scheduler.advance(1h);
        serve(Json::array({itemRow("x", "X")}));
        // The gate is armed before the read, so the revalidation this read schedules finds it
        // closed. The cached answer itself does not wait for it.
        m_cache->armFirstSyncGate();
        EXPECT_EQ(titlesOf(read()), QStringList{"A"});
        drain();
        EXPECT_EQ(requests(), 0u) << "gate held";
        // Reporting the sync releases the waiting revalidation. With true the kind counts as
        // synced and no longer stale, so no request is made; with false the age decides and one
        // request follows.
        m_cache->setSyncedKinds(c.vouched, {"tag"});
        drain();
        EXPECT_EQ(requests(), c.requests) << "vouched " << c.vouched;
        EXPECT_EQ(m_revalidated.size(), c.requests);
        // Drops the stored rows and the sync result, so the second round does not inherit them;
        // the user must then be set again before anything is stored.
        m_cache->reset();
        m_cache->setUser(QStringLiteral("u1"));
    }
}

} // namespace
} // namespace quellory
