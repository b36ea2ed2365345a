/*
 * Checks on a real database file that a written feed position reads back unchanged and leaves
 * exactly the expected rows in sync_state.
 */
#include "core/store/sync_state_store.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

class SyncStateStoreTest : public testing::StoreFileTest {
protected:
    void SetUp() override { m_db = openLocalDatabase(path(QStringLiteral("u_1.sqlite"))); }
    void TearDown() override { runToEnd(m_db->close()); }

    // Reads the table without the store under test; sorting by key puts feed_cursor before
    // feed_horizon, the order of the expected lists.
    std::vector<std::pair<QString, QString>> rows()
    {
        std::vector<std::pair<QString, QString>> result;
        for (const auto &row :
             runToEnd(m_db->select(QStringLiteral("SELECT key, value FROM sync_state ORDER BY key"))))
            result.emplace_back(row.value("key").toString(), row.value("value").toString());
        return result;
    }

    // Members of a derived class are destroyed before those of its base, so this reference goes
    // before the directory is removed.
    std::shared_ptr<LocalDatabase> m_db;
};

TEST_F(SyncStateStoreTest, WritesReplaceThePositionAndDropAStaleHorizon)
{
    SyncStateStore store(m_db);
    EXPECT_EQ(runToEnd(store.readFeedCursor()), std::nullopt);

    struct Step {
        FeedCursor written;
        std::vector<std::pair<QString, QString>> rows;
    };
    // The steps share one store and their order matters: c3 has no horizon and must remove the h2
    // left by the step before. The last step shows that an empty horizon is a stored value, unlike
    // nullopt.
    const std::vector<Step> steps{
        {{"c1", "h1"}, {{"feed_cursor", "c1"}, {"feed_horizon", "h1"}}},
        {{"c2", "h2"}, {{"feed_cursor", "c2"}, {"feed_horizon", "h2"}}},
        {{"c3", std::nullopt}, {{"feed_cursor", "c3"}}},
        {{"", ""}, {{"feed_cursor", ""}, {"feed_horizon", ""}}}, // stored as given
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.written.cursor.toStdString());
        runToEnd(store.writeFeedCursor(step.written));
        EXPECT_EQ(rows(), step.rows);
        EXPECT_EQ(runToEnd(store.readFeedCursor()), step.written);
    }
}

TEST_F(SyncStateStoreTest, AHorizonWithoutACursorIsNoPosition)
{
    runToEnd(
        m_db->execute(QStringLiteral("INSERT INTO sync_state (key, value) VALUES ('feed_horizon', 'h')")));
    EXPECT_EQ(runToEnd(SyncStateStore(m_db).readFeedCursor()), std::nullopt);
}

} // namespace
} // namespace quellory
