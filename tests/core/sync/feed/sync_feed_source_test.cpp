#include "core/sync/feed/sync_feed_source.h"

#include "core/sync/service/entity_cache_sync_state.h"
#include "core/sync/service/sync_service.h"
#include "platform/async/scheduler.h"
#include "tests/core/sync/fake_connectivity_probe.h"
#include "tests/core/sync/feed/feed_test_support.h"
#include "tests/support/wait_until.h"

namespace quellory {
namespace {

using testing::pageOf;
using testing::runToEnd;

class AlwaysRefreshed final : public ChangedTypesRefresher {
public:
    QCoro::Task<bool> refreshChangedTypes(FeedPull, std::set<QString>) override { co_return true; }
    QCoro::Task<> refreshFromCache(QString) override { co_return; }
    void clearRetryBackoff() override {}
};

class SyncFeedSourceTest : public testing::FeedPullFixture {
protected:
    SyncFeedSource source{client, cache.get(), preferences};
};

TEST_F(SyncFeedSourceTest, PullReportsTheResultAndSavesItsCursorWhenAsked)
{
    runToEnd(cache->replaceCollection("task", {}));
    saveCursor({"c1", std::nullopt});
    Json page = pageOf("tasks", {{"upserts", {"a", "b"}}, {"rows", {testing::taskRow("a", 1)}}}, "c2");
    page["changes"]["habits"] = {{"deletes", {"h"}}};
    page["held_back"] = true;
    queuePage(page);
    const auto pulled = runToEnd(source.pull({}, [] { return true; }));
    ASSERT_TRUE(pulled);
    EXPECT_TRUE(pulled->caughtUp);
    EXPECT_TRUE(pulled->heldBack);
    EXPECT_EQ(pulled->namesToRefetch, (std::set<QString>{"habits", "tasks"}));
    EXPECT_EQ(pulled->changedNames, (std::set<QString>{"habits", "tasks"}));
    EXPECT_EQ(pulled->typesLanded, QStringList{"task"});
    EXPECT_EQ(storedCursor(), (FeedCursor{"c1", std::nullopt}));

    runToEnd(source.saveCursor(*pulled, cache->generation() + 1)); // another generation: ignored
    EXPECT_EQ(storedCursor(), (FeedCursor{"c1", std::nullopt}));
    runToEnd(source.saveCursor(*pulled, cache->generation()));
    EXPECT_EQ(storedCursor(), (FeedCursor{"c2", std::nullopt}));
}

TEST_F(SyncFeedSourceTest, OutdatedPullIsNothingAndLegacyCursorCanBeCleared)
{
    EXPECT_EQ(runToEnd(source.pull({}, [] { return false; })), std::nullopt);
    runToEnd(preferences->set("sync_cursor", "c1"));
    runToEnd(source.clearLegacyCursor());
    EXPECT_FALSE(preferences->values().contains("sync_cursor"));
}

// A user long offline: the feed holds more pages than one pull reads. The cycles go on by themselves
// from each saved cursor until every row is in the store, with no other request for a sync.
TEST_F(SyncFeedSourceTest, FeedLongerThanOnePullIsAppliedToItsEndByOneRequest)
{
    constexpr int pages = 2 * kMaxFeedPagesPerPull + 10;
    runToEnd(cache->replaceCollection("task", {}));
    saveCursor({"c0", std::nullopt});
    transport->setHandler([](const RequestOptions &request) {
        const int since = request.query.value("since").value_or("c0").mid(1).toInt();
        const std::string id = "t" + std::to_string(since + 1);
        return FakeTransport::Answer::json(pageOf("tasks",
                                                  {{"upserts", {id}}, {"rows", {testing::taskRow(id, 1)}}},
                                                  "c" + std::to_string(since + 1), since + 1 < pages));
    });
    SystemScheduler scheduler;
    auto connectivity =
        std::make_shared<ConnectivityService>(std::make_shared<testing::FakeProbe>(), scheduler);
    runToEnd(connectivity->init());
    SyncService service(scheduler);
    SyncContext context;
    context.connectivity = connectivity;
    context.feed = std::make_shared<SyncFeedSource>(client, cache.get(), preferences);
    context.cache = std::make_shared<EntityCacheSyncState>(cache.get());
    context.refresher = std::make_shared<AlwaysRefreshed>();
    service.attach(std::move(context));
    service.requestSync();

    // Well before the spacing of requests (10 s) or the poll (30 s) could bring another cycle.
    EXPECT_TRUE(testing::waitUntil([&] { return service.completedCycles() >= 3 && !service.isSyncing(); },
                                   std::chrono::seconds(5)))
        << service.completedCycles() << " cycles";
    service.stop();
    EXPECT_EQ(storedCursor(), (FeedCursor{"c" + QString::number(pages), std::nullopt}));
    EXPECT_EQ(idsOf("task").size(), pages);
}

} // namespace
} // namespace quellory
