/*
 * Adapts pullChanges to the interface of the sync cycle. A pull copies the flags and names into a
 * FeedPull and carries the whole PullResult along in its details; saving is a separate call that
 * takes the cursor back out of those details.
 */
#include "core/sync/feed/sync_feed_source.h"

#include "core/session/local_preferences.h"

#include <any>

namespace quellory {
namespace {

std::set<QString> asSet(const QStringList &names)
{
    return std::set<QString>(names.begin(), names.end());
}

} // namespace

// Members are initialized in declaration order, so m_preferences copies the pointer before the
// cursor store's initializer moves it away.
SyncFeedSource::SyncFeedSource(std::shared_ptr<HttpClient> client, EntityCache *cache,
                               std::shared_ptr<LocalPreferences> preferences)
    : m_client(std::move(client)), m_cache(cache), m_preferences(preferences),
      m_cursors(std::make_shared<FeedCursorStore>(cache, std::move(preferences)))
{
}

QCoro::Task<std::optional<FeedPull>> SyncFeedSource::pull(std::map<QString, QString> pendingAreaMoves,
                                                          std::function<bool()> isCurrent)
{
    // The cursor store is shared so that it outlives this source while the pull runs.
    const auto cursors = m_cursors;
    // Captured by value: each call returns the moves as they stood when the pull began.
    PendingAreaMoves moves = [pendingAreaMoves] { return pendingAreaMoves; };
    const std::optional<PullResult> result =
        co_await pullChanges(m_client, m_cache, cursors.get(), std::move(moves), std::move(isCurrent));
    if (!result)
        co_return std::nullopt;
    FeedPull pulled;
    pulled.caughtUp = result->caughtUp;
    pulled.heldBack = result->heldBack;
    pulled.morePages = result->pageLimitReached;
    pulled.namesToRefetch = asSet(result->accumulator.namesToRefetch);
    pulled.changedNames = asSet(result->feedChangedNames);
    pulled.typesLanded = result->accumulator.typesLanded;
    pulled.details = *result;
    co_return pulled;
}

QCoro::Task<> SyncFeedSource::saveCursor(FeedPull pull, quint64 cacheGeneration)
{
    // The pointer form of any_cast gives null when details is empty or holds another type, so such
    // a pull saves nothing and throws nothing.
    const auto *result = std::any_cast<PullResult>(&pull.details);
    if (!result)
        co_return;
    const auto cursors = m_cursors;
    co_await cursors->saveCursor(result->cursor, cacheGeneration);
}

QCoro::Task<> SyncFeedSource::clearLegacyCursor()
{
    if (m_preferences)
        co_await m_preferences->remove(QString::fromLatin1(kLegacySyncCursorKey));
}

} // namespace quellory
