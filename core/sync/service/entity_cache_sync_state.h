#pragma once

#include "core/sync/service/sync_seams.h"

#include <QPointer>

namespace quellory {

class EntityCache;

// The sync cycle's view of the entity cache. Holds the cache weakly: after the cache is gone the
// generation reads as 0 (so a pending cursor save is dropped) and the calls do nothing.
class EntityCacheSyncState final : public SyncCacheState {
public:
    explicit EntityCacheSyncState(EntityCache *cache);

    quint64 generation() const override;
    void setSyncedKinds(bool vouched, const QStringList &kinds) override;
    void armFirstSyncGate() override;

private:
    QPointer<EntityCache> m_cache;
};

} // namespace quellory
