#include "tests/core/sync/feed/feed_test_support.h"

namespace quellory {
namespace {

using testing::runToEnd;

class FeedCursorStoreTest : public testing::FeedPullFixture {};

TEST_F(FeedCursorStoreTest, LegacyPreferenceIsMovedOnceThenDeleted)
{
    struct Case {
        const char *name;
        std::optional<QString> legacy;
        std::optional<FeedCursor> expected;
    };
    const std::vector<Case> cases{
        {"absent", std::nullopt, std::nullopt},
        {"no position", QString("0"), std::nullopt},
        {"no position with horizon", QString("0:9"), std::nullopt},
        {"cursor only", QString("c1"), FeedCursor{"c1", std::nullopt}},
        {"cursor and horizon", QString("c1:h1"), FeedCursor{"c1", QString("h1")}},
        {"too many parts", QString("c1:h1:x"), FeedCursor{"c1", std::nullopt}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runToEnd(cache->signOutClear());
        cache->setUser(QStringLiteral("u1"));
        if (c.legacy)
            runToEnd(preferences->set(QStringLiteral("sync_cursor"), *c.legacy));
        EXPECT_EQ(runToEnd(cursors->readCursor()), c.expected);
        EXPECT_FALSE(preferences->values().contains(QStringLiteral("sync_cursor")));
        EXPECT_EQ(storedCursor(), c.expected);
    }
}

TEST_F(FeedCursorStoreTest, StoredPositionWinsOverLegacyPreference)
{
    saveCursor({"c5", QString("h5")});
    runToEnd(preferences->set(QStringLiteral("sync_cursor"), QStringLiteral("c1:h1")));
    EXPECT_EQ(runToEnd(cursors->readCursor()), (FeedCursor{"c5", QString("h5")}));
}

TEST_F(FeedCursorStoreTest, SavingForAnEarlierGenerationWritesNothing)
{
    const quint64 started = cache->generation();
    saveCursor({"c1", std::nullopt});
    cache->setUser(QStringLiteral("u2"));
    cache->setUser(QStringLiteral("u1"));
    runToEnd(cursors->saveCursor({"c2", std::nullopt}, started));
    EXPECT_EQ(runToEnd(cursors->readCursor()), (FeedCursor{"c1", std::nullopt}));
}

TEST_F(FeedCursorStoreTest, WithoutAUserThereIsNoPosition)
{
    saveCursor({"c1", std::nullopt});
    cache->detach();
    EXPECT_EQ(runToEnd(cursors->readCursor()), std::nullopt);
}

} // namespace
} // namespace quellory
