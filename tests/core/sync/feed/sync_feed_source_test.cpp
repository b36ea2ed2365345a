#include "core/sync/feed/sync_feed_source.h"

#include "tests/core/sync/feed/feed_test_support.h"

namespace quellory {
namespace {

using testing::pageOf;
using testing::runToEnd;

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

} // namespace
} // namespace quellory
