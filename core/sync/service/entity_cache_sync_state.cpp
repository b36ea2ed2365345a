/*
 * Forwards the sync cycle's calls to the entity cache, checking the weak pointer before each one
 * because the cache may be destroyed while this object still exists.
 */
#include "core/sync/service/entity_cache_sync_state.h"

#include "core/store/entity_cache.h"

namespace quellory {

EntityCacheSyncState::EntityCacheSyncState(EntityCache *cache) : m_cache(cache) {}

quint64 EntityCacheSyncState::generation() const
{
    return m_cache ? m_cache->generation() : 0;
}

void EntityCacheSyncState::setSyncedKinds(bool vouched, const QStringList &kinds)
{
    if (m_cache)
        m_cache->setSyncedKinds(vouched, kinds);
}

void EntityCacheSyncState::armFirstSyncGate()
{
    if (m_cache)
        m_cache->armFirstSyncGate();
}

} // namespace quellory
