#pragma once

#include "platform/async/clock.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace quellory {

// Waits between contention retries of the outbox replay. Answers false when the replay must stop
// instead (the cycle's wait budget is spent, or the cycle went stale).
using ReplayWait = std::function<QCoro::Task<bool>(Duration)>;

// The outbox as the sync cycle uses it: replayed first in every cycle.
class SyncOutbox {
public:
    virtual ~SyncOutbox() = default;
    // One replay run over the queued operations (loading the outbox of the current store first).
    virtual QCoro::Task<> replay(ReplayWait wait) = 0;
    // Queued area deletions whose projects move: deleted area id → the area its projects move to; the
    // feed keeps them when it rebuilds the area tree.
    virtual std::map<QString, QString> pendingAreaMoves() const = 0;
};

// What one pull of the change feed brought, as far as the cycle needs to know.
struct FeedPull {
    // The feed was read to its end (or the service held rows back).
    bool caughtUp = false;
    // The service held rows back: another cycle should follow soon.
    bool heldBack = false;
    // The pull stopped at its page limit with more of the feed to read: the next cycle follows at once.
    bool morePages = false;
    // Collections the rows of the feed could not fill, to fetch again.
    std::set<QString> namesToRefetch;
    // Collections with any change in the pull.
    std::set<QString> changedNames;
    // Local cache types whose rows were written.
    QStringList typesLanded;
    // The feed's own result (cursor, accumulated changes), handed back to the feed and refresher.
    std::any details;
};

// The change feed and its saved position.
class SyncFeed {
public:
    virtual ~SyncFeed() = default;
    // Pulls from the saved cursor; none when the pull ended without effect.
    virtual QCoro::Task<std::optional<FeedPull>> pull(std::map<QString, QString> pendingAreaMoves,
                                                      std::function<bool()> isCurrent) = 0;
    // Saves the pull's cursor, unless the store's generation moved past `cacheGeneration`.
    virtual QCoro::Task<> saveCursor(FeedPull pull, quint64 cacheGeneration) = 0;
    // Drops the position kept by older versions, at sign-out.
    virtual QCoro::Task<> clearLegacyCursor() = 0;
};

// Brings the screens up to date after a pull.
class ChangedTypesRefresher {
public:
    virtual ~ChangedTypesRefresher() = default;
    // True when every refresh the changes required succeeded.
    virtual QCoro::Task<bool> refreshChangedTypes(FeedPull pull, std::set<QString> names) = 0;
    // Re-reads one cache kind after local changes.
    virtual QCoro::Task<> refreshFromCache(QString kind) = 0;
    // Clears the spacing of retries of failing provider groups (the service is reachable again).
    virtual void clearRetryBackoff() = 0;
};

// The entity cache's side of syncing.
class SyncCacheState {
public:
    virtual ~SyncCacheState() = default;
    virtual quint64 generation() const = 0;
    // Kinds that readers may treat as current; `vouched` false means none.
    virtual void setSyncedKinds(bool vouched, const QStringList &kinds) = 0;
    virtual void armFirstSyncGate() = 0;
};

// The reminder coordinator's calls that follow a sync.
class SyncReminders {
public:
    virtual ~SyncReminders() = default;
    virtual QCoro::Task<> rescheduleTaskReminders() = 0;
    virtual QCoro::Task<> showOverdueAlerts() = 0;
    virtual QCoro::Task<> rescheduleEventRemindersNow() = 0;
    virtual QCoro::Task<> queueEventReminderReschedule() = 0;
    // The resume catch-up: refresh the time zone, forget the last event reschedule, and (after
    // the sync) rebuild the current day's reminders.
    virtual void prepareCatchUp() = 0;
    virtual QCoro::Task<> refreshCurrentDay() = 0;
};

} // namespace quellory
