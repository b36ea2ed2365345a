#include "core/store/cache_boot_scope.h"

#include "platform/async/detach.h"
#include "platform/async/shared_future.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

const QString kLastActiveUser = QString::fromLatin1(CacheBootScope::lastActiveUserKey);
const QString kBootScopeTag = QString::fromLatin1("cacheBootScope");

// Runs the warm-up to its end and then completes `done` (unless the limit came first).
QCoro::Task<> warmUpThenComplete(QPointer<EntityCache> cache, Completer<> done)
{
    try {
        if (cache)
            co_await cache->warmUp(CacheBootScope::bootKinds());
    } catch (...) {
        logLine(QString::fromLatin1("[cacheBootScope] warm-up skipped: ") +
                exceptionMessage(std::current_exception()));
    }
    if (!done.isCompleted())
        done.complete();
}

} // namespace

CacheBootScope::CacheBootScope(EntityCache &cache, Scheduler &scheduler,
                               std::function<QCoro::Task<>()> nextFrameDrawn)
    : m_cache(&cache), m_scheduler(scheduler), m_nextFrameDrawn(std::move(nextFrameDrawn))
{
}

const QStringList &CacheBootScope::bootKinds()
{
    static const QStringList kinds{
        "task", "habit",  "note", "project", "area", "area_with_projects", "tag", "entity_tag_association",
        "goal", "section"};
    return kinds;
}

const QStringList &CacheBootScope::deferredKinds()
{
    static const QStringList kinds{"filter", "person", "organization"};
    return kinds;
}

void CacheBootScope::followUser(std::shared_ptr<ScopePreferences> preferences)
{
    if (!m_cache)
        return;
    m_cache->onUserChanged = [preferences](std::optional<QString> userId) {
        quellory::detach(mirrorScope(preferences, std::move(userId)), kBootScopeTag);
    };
}

QCoro::Task<bool> CacheBootScope::restoreScope(std::shared_ptr<ScopePreferences> preferences)
{
    const QPointer<EntityCache> cache = m_cache;
    std::optional<QString> stored;
    try {
        stored = co_await preferences->text(kLastActiveUser);
    } catch (...) {
        logLine(QString::fromLatin1("[cacheBootScope] could not read scope: ") +
                exceptionMessage(std::current_exception()));
    }
    if (!cache || !stored || stored->isEmpty())
        co_return false;
    cache->setUser(*stored);
    if (cache->userId())
        co_return true;
    // Not a valid identifier: it would never name a store, so it is not kept either.
    co_await mirrorScope(preferences, std::nullopt);
    co_return false;
}

QCoro::Task<> CacheBootScope::warmUp()
{
    if (!m_cache || !m_cache->userId())
        co_return;
    // The boot and the session's restore both wait for the warm-up of the same store: the second
    // waits within the first one's limit instead of starting a limit of its own.
    if (m_started && m_started->user == m_cache->userId() && m_started->generation == m_cache->generation()) {
        const SharedFuture<> finished = m_started->answered;
        co_await finished;
        co_return;
    }
    Completer<> done;
    m_started = StartedWarmUp{m_cache->userId(), m_cache->generation(), done.future(),
                              SharedFuture<>(warmUpThenComplete(m_cache, done))};
    // The boot goes on after the limit; the warm-up finishes in the background.
    m_limit = m_scheduler.singleShot(warmUpLimit, [done]() mutable {
        if (!done.isCompleted())
            done.complete();
    });
    const SharedFuture<> finished = done.future();
    co_await finished;
}

QCoro::Task<> CacheBootScope::deferredWarmUp()
{
    const QPointer<EntityCache> cache = m_cache;
    // Read after the boot's kinds, which the first screens wait for, not beside them.
    const SharedFuture<> bootKindsRead = m_started ? m_started->finished : SharedFuture<>::ready();
    try {
        if (m_nextFrameDrawn)
            co_await m_nextFrameDrawn();
        co_await bootKindsRead;
        if (cache && cache->userId())
            co_await cache->warmUp(deferredKinds());
    } catch (...) {
        logLine(QString::fromLatin1("[cacheBootScope] deferred warm-up skipped: ") +
                exceptionMessage(std::current_exception()));
    }
}

QCoro::Task<> CacheBootScope::mirrorScope(std::shared_ptr<ScopePreferences> preferences,
                                          std::optional<QString> userId)
{
    try {
        if (!userId) {
            co_await preferences->remove(kLastActiveUser);
            co_return;
        }
        const std::optional<QString> stored = co_await preferences->text(kLastActiveUser);
        if (stored != userId)
            co_await preferences->setText(kLastActiveUser, *userId);
    } catch (...) {
        logLine(QString::fromLatin1("[cacheBootScope] could not mirror scope: ") +
                exceptionMessage(std::current_exception()));
    }
}

} // namespace quellory
