#pragma once

// Pulling the change feed into the entity cache: page by page from the saved cursor, applying the
// rows that come with each page and collecting what the caller must refetch or refresh.

#include "core/store/entity_cache.h"
#include "core/store/invalidation_groups.h"
#include "core/store/sync_state_store.h"
#include "core/sync/feed/change_feed.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class FeedCursorStore;
class HttpClient;

// Identifier of an area whose deletion is queued -> the area its projects move to.
using AreaMoves = std::map<QString, QString>;
using PendingAreaMoves = std::function<AreaMoves()>;
// Asked between steps; false ends the pull at once (user, service or cache moved on).
using IsCurrentCheck = std::function<bool()>;

// Which cached kinds a feed collection fills, and which live rows belong in each.
struct FeedCacheType {
    QString kind;
    bool (*accepts)(const RowState &row);
};
// Empty for a collection that is never applied row by row.
const std::vector<FeedCacheType> &feedCacheTypes(const QString &collection);
// Every collection the feed can name, in the order a resync refetches them.
const QStringList &allFeedCollections();

struct PullAccumulator {
    QStringList namesToRefetch;
    QStringList typesLanded;
    std::vector<InvalidationGroup> extraGroups;
    // Note identifier -> the daily note row, or nothing when the daily note was removed.
    std::map<QString, std::optional<Json>> dailyNoteChanges;

    void refetch(const QString &collection);
    void landed(const QString &kind);
    void addGroup(InvalidationGroup group);
};

struct PullResult {
    FeedCursor cursor;     // to save once the caller has refreshed everything
    bool caughtUp = false; // the feed was read to its end (or the service held rows back)
    bool heldBack = false; // the service held rows back: follow up soon
    // Stopped at the page limit with the feed moving on: the next pull should follow at once.
    bool pageLimitReached = false;
    QStringList feedChangedNames;
    PullAccumulator accumulator;
};

// A kind's page write that was queued and not yet waited for.
struct QueuedKindWrite {
    QString collection;
    QString kind;
    quint64 generation = 0;
    SharedFuture<bool> written; // with the kind's fetched time, in the same transaction
    // Asked by the write for the completed tasks' refresh; null when the write was not asked.
    std::shared_ptr<UnstoredRowsCheck> newRowsCheck;
};

struct PullContext {
    EntityCache *cache = nullptr;
    PendingAreaMoves pendingAreaMoves;
    PullAccumulator accumulator;
    bool areaTreeDirty = false;
    // The pages' writes land in order; after a failed one, none of the later ones is written.
    std::shared_ptr<PageWriteChain> writeChain = std::make_shared<PageWriteChain>();
    // Writes of the page being applied, waited for by finishQueuedWrites.
    std::vector<QueuedKindWrite> queuedWrites;
    // The page being applied has rows of a list whose fill has begun and not ended.
    bool fillUnderWay = false;
};

// Nothing when the is-current check failed on the way.
QCoro::Task<std::optional<PullResult>> pullChanges(std::shared_ptr<HttpClient> client, EntityCache *cache,
                                                   FeedCursorStore *cursorStore,
                                                   PendingAreaMoves pendingAreaMoves,
                                                   IsCurrentCheck isCurrent);
// Replaces the position with the service's current one; a resync refetches every collection.
QCoro::Task<PullResult> takeFreshCursor(std::shared_ptr<HttpClient> client,
                                        std::shared_ptr<PullContext> context, bool resync);
// Merges the page into memory and queues its writes in the context; finishQueuedWrites waits for
// them, so the next page can be merged while this one is written.
QCoro::Task<> applyChangesPage(std::shared_ptr<PullContext> context, ChangesPage page);
// Waits for the given writes in order and records what landed; throws when the store refused one.
QCoro::Task<> finishQueuedWrites(std::shared_ptr<PullContext> context, std::vector<QueuedKindWrite> writes);
QCoro::Task<> rebuildAreaTreeAfterPull(std::shared_ptr<PullContext> context);
// Rebuilds "area_with_projects" from "area" and "project"; true when it was written.
QCoro::Task<bool> rebuildAreaWithProjects(EntityCache *cache, AreaMoves pendingAreaMoves,
                                          bool derived = false);

// The refresh of what a pull could not apply (collections to refetch, provider groups); true when
// everything refreshed. Until the refresh step exists callers pass their own.
using ChangedCollectionsRefresh = std::function<QCoro::Task<bool>(PullResult)>;

// Pull, refresh, then save the cursor only when the refresh succeeded and the cache is still the
// one the pull started in, so a failed refresh pulls the same changes again. Failures propagate
// with the cursor unsaved; nothing when the is-current check ended the pull.
QCoro::Task<std::optional<PullResult>> pullRefreshAndSave(std::shared_ptr<HttpClient> client,
                                                          EntityCache *cache, FeedCursorStore *cursorStore,
                                                          PendingAreaMoves pendingAreaMoves,
                                                          IsCurrentCheck isCurrent,
                                                          ChangedCollectionsRefresh refresh);

} // namespace quellory
