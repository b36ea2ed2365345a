#pragma once

// Where the change feed's position is kept between cycles: the sync_state table of the current
// store, with a one-time move of the older "sync_cursor" preference.

#include "core/store/local_database.h"
#include "core/store/sync_state_store.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

class EntityCache;
class LocalPreferences;

inline constexpr auto kLegacySyncCursorKey = "sync_cursor";

// "cursor[:horizon]"; "0" (or an empty cursor) is no position.
std::optional<FeedCursor> parseLegacySyncCursor(const QString &value);

// Moves the "sync_cursor" preference into sync_state (when it holds a position) and deletes it.
QCoro::Task<std::optional<FeedCursor>> migrateLegacySyncCursor(std::shared_ptr<LocalPreferences> preferences,
                                                               std::shared_ptr<LocalDatabase> database);

class FeedCursorStore {
public:
    // The cache must outlive the store; preferences are optional.
    explicit FeedCursorStore(EntityCache *cache, std::shared_ptr<LocalPreferences> preferences = nullptr)
        : m_cache(cache), m_preferences(std::move(preferences))
    {
    }

    // The saved position of the current store; nothing without a store or a position.
    QCoro::Task<std::optional<FeedCursor>> readCursor();
    // Saves only while the cache is still at `generation` (the one the cycle started in).
    QCoro::Task<> saveCursor(FeedCursor position, quint64 generation);

private:
    EntityCache *m_cache;
    std::shared_ptr<LocalPreferences> m_preferences;
};

} // namespace quellory
