#pragma once

// The session's view of the main window's entity store: the signed-in user scopes the store, a
// scope that start-up opened before the session was proven can be dropped, and sign-out clears
// what the service can give back.

#include "core/session/auth/auth_seams.h"

#include <QPointer>

namespace quellory {

class CacheBootScope;
class EntityCache;

class EntityStoreScope final : public EntityCacheScope {
public:
    // Both outlive every session scope of the window (the window's boot owns them).
    EntityStoreScope(EntityCache &cache, CacheBootScope &bootScope);

    std::optional<QString> scopeUser() const override;
    void setScopeUser(QString userId) override;
    void clearScope() override;
    QCoro::Task<> signOutClear() override;
    QCoro::Task<> bootWarmUp() override;
    void startDeferredWarmUp() override;

private:
    QPointer<EntityCache> m_cache;
    CacheBootScope *m_bootScope;
};

} // namespace quellory
