#pragma once

// Start-up scope of the entity cache: before the session is confirmed, the cache is scoped to the
// last active user kept in the preferences, so the first screens can be drawn from the store, and
// the most used kinds are warmed into memory without holding the boot up for long.

#include "core/store/entity_cache.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// The few texts of the key-value preferences store that the boot scope needs. The preferences
// subsystem provides the real one; failures are thrown.
class ScopePreferences {
public:
    virtual ~ScopePreferences() = default;
    virtual QCoro::Task<std::optional<QString>> text(QString key) = 0;
    virtual QCoro::Task<> setText(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

class CacheBootScope {
public:
    static constexpr auto lastActiveUserKey = "last_active_user_id_v1";
    static constexpr std::chrono::milliseconds warmUpLimit{400};

    // `nextFrameDrawn` completes once the UI toolkit has drawn its next frame; without it the
    // deferred warm-up starts at once.
    CacheBootScope(EntityCache &cache, Scheduler &scheduler,
                   std::function<QCoro::Task<>()> nextFrameDrawn = {});

    // Kinds warmed during the boot, and those left until after the first frame.
    static const QStringList &bootKinds();
    static const QStringList &deferredKinds();

    // Keeps the preference following the cache's user from now on.
    void followUser(std::shared_ptr<ScopePreferences> preferences);
    // Scopes the cache to the stored last active user. False when none is stored or the stored
    // identifier cannot name a store (it is then removed).
    QCoro::Task<bool> restoreScope(std::shared_ptr<ScopePreferences> preferences);
    // Warms the boot kinds; answers after at most warmUpLimit while the warm-up goes on. Asked again
    // for the same store, it answers with the first warm-up, within the first one's limit.
    QCoro::Task<> warmUp();
    // After the next frame and the end of the boot kinds' warm-up, warms the deferred kinds.
    QCoro::Task<> deferredWarmUp();

    // Writes the user to the preference unless already stored; nothing removes it.
    static QCoro::Task<> mirrorScope(std::shared_ptr<ScopePreferences> preferences,
                                     std::optional<QString> userId);

private:
    // The warm-up begun for a store, the moment it answered (its end or its limit) and its end.
    struct StartedWarmUp {
        std::optional<QString> user;
        quint64 generation = 0;
        SharedFuture<> answered;
        SharedFuture<> finished;
    };

    QPointer<EntityCache> m_cache;
    Scheduler &m_scheduler;
    std::function<QCoro::Task<>()> m_nextFrameDrawn;
    std::optional<StartedWarmUp> m_started;
    Timer m_limit;
};

} // namespace quellory
