#pragma once

#include "core/store/local_database.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

// The sync service's position in the change feed, stored as the service gave it.
struct FeedCursor {
    QString cursor;
    std::optional<QString> horizon;

    friend bool operator==(const FeedCursor &, const FeedCursor &) = default;
};

// Access to the sync_state table of one database: the keys "feed_cursor" and "feed_horizon".
// Database failures reach the caller.
class SyncStateStore {
public:
    explicit SyncStateStore(std::shared_ptr<LocalDatabase> database) : m_database(std::move(database)) {}

    // The stored position; nothing without a "feed_cursor" row (a horizon alone is ignored).
    QCoro::Task<std::optional<FeedCursor>> readFeedCursor();
    // Replaces the stored position in one batch; a position without horizon removes the old one.
    QCoro::Task<> writeFeedCursor(FeedCursor position);

private:
    std::shared_ptr<LocalDatabase> m_database;
};

} // namespace quellory
