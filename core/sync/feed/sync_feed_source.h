#pragma once

// The change feed as the sync cycle sees it: pulls with this store's saved cursor and hands the
// pull's own result back for saving and refreshing.

#include "core/sync/feed/change_pull.h"
#include "core/sync/feed/feed_cursor_store.h"
#include "core/sync/service/sync_seams.h"

#include <memory>

namespace quellory {

class SyncFeedSource final : public SyncFeed {
public:
    // The cache must outlive the source; preferences are optional.
    SyncFeedSource(std::shared_ptr<HttpClient> client, EntityCache *cache,
                   std::shared_ptr<LocalPreferences> preferences = nullptr);

    // FeedPull::details holds the PullResult.
    QCoro::Task<std::optional<FeedPull>> pull(std::map<QString, QString> pendingAreaMoves,
                                              std::function<bool()> isCurrent) override;
    QCoro::Task<> saveCursor(FeedPull pull, quint64 cacheGeneration) override;
    QCoro::Task<> clearLegacyCursor() override;

private:
    std::shared_ptr<HttpClient> m_client;
    EntityCache *m_cache;
    std::shared_ptr<LocalPreferences> m_preferences;
    std::shared_ptr<FeedCursorStore> m_cursors;
};

} // namespace quellory
