/*
 * Keeps the position in the change feed as two rows of a key-value table: reading folds the rows
 * into one FeedCursor, and writing sends the changes for both keys as a single batch.
 */
#include "core/store/sync_state_store.h"

#include "core/store/store_row_readers.h"

#include <map>

namespace quellory {

namespace {

const QString kCursorKey = QStringLiteral("feed_cursor");
const QString kHorizonKey = QStringLiteral("feed_horizon");
const QString kReplace = QStringLiteral("INSERT OR REPLACE INTO sync_state (key, value) VALUES (?, ?)");

std::optional<FeedCursor> feedCursorFrom(const std::vector<SqlRow> &rows)
{
    // Rows with other keys may share the table; they land in the map and are not looked at.
    std::map<QString, QString> values;
    for (const auto &row : rows) {
        const SyncStateData entry = readSyncState(row);
        values[entry.key] = entry.value;
    }
    const auto cursor = values.find(kCursorKey);
    if (cursor == values.end())
        return std::nullopt;
    const auto horizon = values.find(kHorizonKey);
    return FeedCursor{cursor->second,
                      horizon == values.end() ? std::nullopt : std::optional<QString>(horizon->second)};
}

} // namespace

QCoro::Task<std::optional<FeedCursor>> SyncStateStore::readFeedCursor()
{
    // Holds the database itself: the store may go away while the read is on its way.
    const auto database = m_database;
    const auto rows = co_await database->select(QStringLiteral("SELECT key, value FROM sync_state"));
    co_return feedCursorFrom(rows);
}

QCoro::Task<> SyncStateStore::writeFeedCursor(FeedCursor position)
{
    // The replace relies on key being the primary key of sync_state. Without the delete, a horizon
    // from an earlier position would be read back beside the new cursor.
    std::vector<SqlStatement> statements{{kReplace, {kCursorKey, position.cursor}}};
    if (position.horizon)
        statements.push_back({kReplace, {kHorizonKey, *position.horizon}});
    else
        statements.push_back({QStringLiteral("DELETE FROM sync_state WHERE key = ?"), {kHorizonKey}});
    return m_database->batch(std::move(statements));
}

} // namespace quellory
