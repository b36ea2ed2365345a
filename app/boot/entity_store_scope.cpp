/*
 * Forwards the session's scope calls to the entity cache and the boot scope. Once the cache is
 * destroyed, scopeUser answers none and the other cache calls do nothing; the boot scope is a
 * plain pointer without such a check.
 */
#include "app/boot/entity_store_scope.h"

#include "core/store/cache_boot_scope.h"
#include "core/store/entity_cache.h"
#include "platform/async/detach.h"

namespace quellory {

namespace {

// Takes the guarded pointer by value, so the coroutine never reaches back into the
// EntityStoreScope.
QCoro::Task<> clearForSignOut(QPointer<EntityCache> cache)
{
    if (cache)
        co_await cache->signOutClear();
}

} // namespace

EntityStoreScope::EntityStoreScope(EntityCache &cache, CacheBootScope &bootScope)
    : m_cache(&cache), m_bootScope(&bootScope)
{
}

std::optional<QString> EntityStoreScope::scopeUser() const
{
    return m_cache ? m_cache->userId() : std::nullopt;
}

void EntityStoreScope::setScopeUser(QString userId)
{
    if (m_cache)
        m_cache->setUser(std::move(userId));
}

void EntityStoreScope::clearScope()
{
    if (m_cache)
        m_cache->detach();
}

QCoro::Task<> EntityStoreScope::signOutClear()
{
    return clearForSignOut(m_cache);
}

QCoro::Task<> EntityStoreScope::bootWarmUp()
{
    return m_bootScope->warmUp();
}

void EntityStoreScope::startDeferredWarmUp()
{
    detach(m_bootScope->deferredWarmUp(), QStringLiteral("cacheBootScope"));
}

} // namespace quellory
