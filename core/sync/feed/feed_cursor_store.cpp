/*
 * Reads and writes the feed position through a SyncStateStore built on the cache's database. A
 * read opens the store first and turns to the old preference only when the table holds no
 * position; a save goes straight to the database of the caller's generation and does nothing when
 * there is none.
 */
#include "core/sync/feed/feed_cursor_store.h"

#include "core/session/local_preferences.h"
#include "core/store/entity_cache.h"

namespace quellory {

std::optional<FeedCursor> parseLegacySyncCursor(const QString &value)
{
    // split gives at least one part even for an empty value, so first() is valid. "12:34" becomes
    // cursor 12 with horizon 34; "12:34:5" keeps cursor 12 and no horizon.
    const QStringList parts = value.split(QLatin1Char(':'));
    if (parts.first().isEmpty() || parts.first() == QLatin1String("0"))
        return std::nullopt;
    FeedCursor position{parts.first(), std::nullopt};
    if (parts.size() == 2)
        position.horizon = parts.at(1);
    return position;
}

QCoro::Task<std::optional<FeedCursor>> migrateLegacySyncCursor(std::shared_ptr<LocalPreferences> preferences,
                                                               std::shared_ptr<LocalDatabase> database)
{
    if (!preferences)
        co_return std::nullopt;
    const QString key = QString::fromLatin1(kLegacySyncCursorKey);
    const std::optional<QVariant> stored = co_await preferences->get(key);
    if (!stored)
        co_return std::nullopt;
    const std::optional<FeedCursor> position = parseLegacySyncCursor(stored->toString());
    if (position) {
        SyncStateStore state(database);
        co_await state.writeFeedCursor(*position);
    }
    // Removed only after the write, so an exception there leaves the preference in place for the
    // next read.
    co_await preferences->remove(key);
    co_return position;
}

QCoro::Task<std::optional<FeedCursor>> FeedCursorStore::readCursor()
{
    // The members are copied before the first suspension, and nothing after it touches this
    // object.
    EntityCache *cache = m_cache;
    const auto preferences = m_preferences;
    const quint64 generation = cache->generation();
    const auto handle = co_await cache->openStore();
    if (!handle)
        co_return std::nullopt;
    const auto database = cache->scopedDatabase(generation);
    if (!database)
        co_return std::nullopt;
    SyncStateStore state(database);
    std::optional<FeedCursor> position = co_await state.readFeedCursor();
    if (!position)
        position = co_await migrateLegacySyncCursor(preferences, database);
    co_return position;
}

QCoro::Task<> FeedCursorStore::saveCursor(FeedCursor position, quint64 generation)
{
    const auto database = m_cache->scopedDatabase(generation);
    if (!database)
        co_return;
    SyncStateStore state(database);
    co_await state.writeFeedCursor(std::move(position));
}

} // namespace quellory
