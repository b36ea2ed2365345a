#include "core/sync/feed/change_pull.h"

#include "core/store/area_tree_rows.h"
#include "core/store/cached_rows.h"
#include "core/store/collection_page.h"
#include "core/store/entity_cache.h"
#include "core/store/local_database.h"
#include "core/sync/feed/feed_cursor_store.h"
#include "platform/log/log.h"
#include "platform/sqlite/transaction.h"

#include <QSet>

#include <stdexcept>
#include <utility>

namespace quellory {
namespace {

bool everyRow(const RowState &)
{
    return true;
}

bool isActiveSection(const RowState &row)
{
    return isActiveArea(row); // the same rule: no "archived_at"
}

QString idText(const Json &row)
{
    const auto id = row.find("id");
    return id != row.end() && id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString();
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.push_back(QString::fromLatin1("?"));
    return marks.join(QLatin1Char(','));
}

using StoredVersions = std::map<std::pair<QString, QString>, std::optional<qint64>>;

// Not a coroutine: the worker's function is built outside any coroutine frame. The result rows are
// read into the map on the store's worker, so a page's worth of them is not built and freed on the
// event loop.
QCoro::Task<StoredVersions> selectStoredVersions(LocalDatabase &database, QString sql, SqlParams params)
{
    return database.run([sql = std::move(sql), params = std::move(params)](Connection &connection) {
        StoredVersions versions;
        // Read by column, not as a map per row: a page asks for hundreds of rows.
        Statement statement = connection.prepare(sql.toStdString());
        bindParams(statement, params);
        while (statement.step()) {
            versions[{statement.columnText(0), statement.columnText(1)}] =
                statement.isNull(2) ? std::nullopt : std::optional<qint64>(statement.columnInt64(2));
        }
        return versions;
    });
}

// Stored (kind, id) -> version for the given kinds and identifiers; nothing when the store cannot
// be read.
QCoro::Task<std::optional<StoredVersions>> storedVersions(EntityCache *cache, QStringList kinds,
                                                          QStringList ids)
{
    const auto database = cache->scopedDatabase(cache->generation());
    if (!database)
        co_return std::nullopt;
    if (ids.isEmpty() || kinds.isEmpty())
        co_return StoredVersions{};
    SqlParams params;
    for (const QString &kind : kinds)
        params.push_back(kind);
    for (const QString &id : ids)
        params.push_back(id);
    QString sql =
        QString::fromLatin1("SELECT type, id, version FROM entity_rows WHERE type IN (%1) AND id IN (%2)")
            .arg(placeholders(kinds.size()), placeholders(ids.size()));
    try {
        StoredVersions versions = co_await selectStoredVersions(*database, std::move(sql), std::move(params));
        co_return versions;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Not a coroutine: the worker's function is built outside any coroutine frame. One keyed probe per
// identifier and kind, ending at the first identifier the store lacks; all in one read transaction,
// since each probe on its own would take and drop the store's read lock.
QCoro::Task<bool> selectAnyUnstored(LocalDatabase &database, QStringList kinds, QStringList ids)
{
    return database.run([kinds = std::move(kinds), ids = std::move(ids)](Connection &connection) {
        const Transaction reading(connection, TransactionKind::Deferred);
        Statement probe = connection.prepare("SELECT 1 FROM entity_rows WHERE type = ? AND id = ?");
        for (const QString &id : ids) {
            bool stored = false;
            for (auto kind = kinds.begin(); kind != kinds.end() && !stored; ++kind) {
                probe.bindText(1, QStringView(*kind)).bindText(2, QStringView(id));
                stored = probe.step();
                probe.reset();
            }
            if (!stored)
                return true;
        }
        return false;
    });
}

QCoro::Task<> findUnstoredInto(std::shared_ptr<LocalDatabase> database, QStringList kinds, QStringList ids,
                               std::shared_ptr<std::optional<bool>> unstored)
{
    try {
        const bool found = co_await selectAnyUnstored(*database, std::move(kinds), std::move(ids));
        *unstored = found;
    } catch (...) {
        // Left unknown: every row then counts as new.
    }
}

// Whether the store lacks any of `ids` under every one of `kinds`; nothing when it cannot be read.
// The read waits on the writer queue behind the writes queued before it, so the rows of earlier
// pages count as stored, however far their writes have got.
QCoro::Task<std::optional<bool>> anyRowUnstored(EntityCache *cache, QStringList kinds, QStringList ids)
{
    if (ids.isEmpty() || kinds.isEmpty())
        co_return false;
    auto unstored = std::make_shared<std::optional<bool>>();
    StoreWrite read = [kinds = std::move(kinds), ids = std::move(ids),
                       unstored](std::shared_ptr<LocalDatabase> database) {
        return findUnstoredInto(std::move(database), kinds, ids, unstored);
    };
    co_await cache->runGuardedWrite(std::move(read), cache->generation());
    co_return *unstored;
}

QStringList kindsOf(const std::vector<FeedCacheType> &types)
{
    QStringList kinds;
    for (const FeedCacheType &type : types)
        kinds.push_back(type.kind);
    return kinds;
}

// A kind whose fill has begun but not ended is not written row by row: the fill brings its rows.
// Yet that fill may have failed or been cut short, so the pull asks for it again; otherwise the
// cursor would move past rows that nothing brings.
bool fillUnfinished(EntityCache *cache, const QString &kind)
{
    const auto meta = cache->collectionMeta(kind);
    return meta && !meta->complete.value_or(false) && meta->cursor;
}

// Merges the kept rows and the dropped ones into one kind and queues its write, only when the kind
// is fully in the cache (otherwise it is fetched whole when needed).
// True when the write was queued.
QCoro::Task<bool> queueToKind(std::shared_ptr<PullContext> context, QString collection, QString kind,
                              std::vector<PageEntry> entries, std::shared_ptr<UnstoredRowsCheck> check)
{
    EntityCache *cache = context->cache;
    // Whether a kind is held whole comes with the store's index: a page that arrives before anything
    // read the store (the first sync after a start) would find every kind never fetched and drop its
    // rows, and the cursor would then be saved past them.
    co_await cache->loadIndex();
    if (cache->userId() && cache->isCollectionCurrent(kind)) {
        const quint64 generation = cache->generation();
        const bool loaded = co_await cache->loadRows(kind);
        if (loaded && generation == cache->generation()) {
            const std::optional<SharedFuture<bool>> written = co_await cache->queuePage(
                kind, std::move(entries), PageMergeMode::None, context->writeChain, true, check);
            if (written) {
                context->queuedWrites.push_back(
                    QueuedKindWrite{collection, kind, generation, *written, check});
                co_return true;
            }
        }
    }
    if (fillUnfinished(cache, kind)) {
        context->accumulator.refetch(collection);
        context->fillUnderWay = true;
    }
    co_return false;
}

// With `takeRows` the kept rows are moved out of the group rather than copied: a page's rows are
// its largest cost on the event loop, so the last kind that needs them takes them.
std::vector<PageEntry> entriesFor(const FeedCacheType &type, ChangeGroup &group, bool takeRows)
{
    std::vector<PageEntry> entries;
    entries.reserve(std::size_t(group.deletes.size()) + group.rows->size());
    for (const QString &id : group.deletes)
        entries.push_back(PageEntry{id, std::nullopt, std::nullopt, {}});
    for (auto &[id, row] : *group.rows) {
        if (isDeletedRow(row.state) || !type.accepts(row.state))
            entries.push_back(PageEntry{id, std::nullopt, std::nullopt, {}});
        else
            entries.push_back(
                PageEntry{id, row.version, std::nullopt, takeRows ? std::move(row.text) : row.text});
    }
    return entries;
}

bool everyRowLiveAndActive(const ChangeGroup &group)
{
    for (const auto &entry : *group.rows) {
        if (isDeletedRow(entry.second.state) || !isActiveTask(entry.second.state))
            return false;
    }
    return true;
}

QStringList idsOf(const ChangeGroup &group)
{
    QStringList ids = group.deletes;
    if (group.rows) {
        // The rows' identifiers are each other's distinct; only a deleted one can repeat among them.
        const QSet<QString> deleted(group.deletes.begin(), group.deletes.end());
        for (const auto &entry : *group.rows) {
            if (!deleted.contains(entry.first))
                ids.push_back(entry.first);
        }
    }
    return ids;
}

// A stored note detail stays only when it has local changes or is at least as new as the feed's row.
QCoro::Task<> pruneNoteDetails(EntityCache *cache, ChangeGroup group)
{
    const QString kind = QString::fromLatin1("note_detail");
    const QStringList kinds{kind};
    const auto stored = co_await storedVersions(cache, kinds, idsOf(group));
    if (!stored)
        co_return;
    for (const auto &[key, storedVersion] : *stored) {
        const QString &id = key.second;
        if (cache->pendingMark(kind, id))
            continue;
        const FeedRow *row = group.rows && group.rows->contains(id) ? &group.rows->at(id) : nullptr;
        const std::optional<qint64> feedVersion = row ? row->version : std::nullopt;
        if (row && !isDeletedRow(row->state) && feedVersion && storedVersion &&
            *storedVersion >= *feedVersion)
            continue;
        cache->removeRow(kind, id);
    }
}

void addCollectionGroups(PullAccumulator &accumulator, const QString &collection)
{
    if (collection == QLatin1String("entity_tags"))
        accumulator.addGroup(InvalidationGroup::tags);
    else if (collection == QLatin1String("organizations"))
        accumulator.addGroup(InvalidationGroup::people);
}

QCoro::Task<> applyGroup(std::shared_ptr<PullContext> context, QString collection, ChangeGroup group)
{
    EntityCache *cache = context->cache;
    PullAccumulator &accumulator = context->accumulator;
    const std::vector<FeedCacheType> &types = feedCacheTypes(collection);
    if (types.empty() || !group.rows) {
        accumulator.refetch(collection);
    } else {
        for (const QString &id : group.upserts) {
            if (!group.rows->contains(id)) {
                accumulator.refetch(collection);
                break;
            }
        }
        QStringList rowIds;
        for (const auto &entry : *group.rows)
            rowIds.push_back(entry.first);
        // The completed tasks may change when tasks are deleted, completed or new. Whether any is new
        // is asked of the task kind's own write, before its rows go in (so earlier pages' rows
        // count as stored and none of this page's), or of the store when that write was not queued.
        const bool tasks = collection == QLatin1String("tasks");
        const bool changesWithoutNewRows = !group.deletes.isEmpty() || !everyRowLiveAndActive(group);
        std::shared_ptr<UnstoredRowsCheck> check;
        if (tasks && changesWithoutNewRows)
            accumulator.addGroup(InvalidationGroup::completedTasks);
        else if (tasks && !rowIds.isEmpty())
            check = std::make_shared<UnstoredRowsCheck>(UnstoredRowsCheck{rowIds, std::nullopt});
        // Only the notes read the group's rows after they are applied.
        const bool rowsReadLater = collection == QLatin1String("notes");
        bool asked = false;
        for (std::size_t i = 0; i < types.size(); ++i) {
            const bool takeRows = !rowsReadLater && i + 1 == types.size();
            const bool first = i == 0;
            const bool queued =
                co_await queueToKind(context, collection, types[i].kind,
                                     entriesFor(types[i], group, takeRows), first ? check : nullptr);
            asked = asked || (first && queued && check);
        }
        if (check && !asked && (co_await anyRowUnstored(cache, kindsOf(types), rowIds)).value_or(true))
            accumulator.addGroup(InvalidationGroup::completedTasks);
    }
    addCollectionGroups(accumulator, collection);
    if (collection == QLatin1String("notes")) {
        collectDailyNoteChanges(toCollectionChanges(collection, group), accumulator.dailyNoteChanges);
        co_await pruneNoteDetails(cache, group);
    }
    if (collection == QLatin1String("areas") || collection == QLatin1String("projects"))
        context->areaTreeDirty = true;
}

// --- the area tree ------------------------------------------------------------------------------

const QString kAreaKind = QString::fromLatin1("area");
const QString kProjectKind = QString::fromLatin1("project");
const QString kAreaTreeKind = QString::fromLatin1("area_with_projects");

std::map<QString, Json> byId(const std::vector<Json> &rows)
{
    std::map<QString, Json> map;
    for (const Json &row : rows)
        map[idText(row)] = row;
    return map;
}

Json withoutProjects(Json row)
{
    row.erase("projects");
    return row;
}

// The areas of the rebuilt tree: the "area" collection when it is current, otherwise the old tree
// corrected by the local "area" rows. Nothing when there is nothing to build from.
std::optional<std::vector<Json>> mergedAreas(EntityCache *cache, const std::vector<Json> &areaRows,
                                             const std::vector<Json> &oldTree)
{
    if (cache->isCollectionCurrent(kAreaKind))
        return areaRows;
    if (oldTree.empty() && !cache->isCollectionCurrent(kAreaTreeKind))
        return std::nullopt;
    const std::map<QString, Json> areas = byId(areaRows);
    std::vector<Json> merged;
    QSet<QString> seen;
    for (const Json &treeArea : oldTree) {
        const QString id = idText(treeArea);
        const auto local = areas.find(id);
        const bool pending = cache->pendingMark(kAreaKind, id).has_value();
        if (local == areas.end() && pending)
            continue; // deleted locally
        seen.insert(id);
        const bool takeLocal = local != areas.end() && (pending || versionOfJson(local->second).value_or(0) >=
                                                                       versionOfJson(treeArea).value_or(0));
        merged.push_back(withoutProjects(takeLocal ? local->second : treeArea));
    }
    for (const QString &id : cache->visiblePendingIds(kAreaKind)) {
        const auto local = areas.find(id);
        if (!seen.contains(id) && local != areas.end())
            merged.push_back(withoutProjects(local->second));
    }
    return merged;
}

std::map<QString, std::vector<Json>> projectsByArea(EntityCache *cache, const std::vector<Json> &projectRows,
                                                    const std::vector<Json> &oldTree)
{
    if (cache->isCollectionCurrent(kProjectKind))
        return buildAreaTree(projectRows);
    std::map<QString, std::vector<Json>> grouped;
    for (const Json &treeArea : oldTree) {
        const auto projects = treeArea.find("projects");
        if (projects == treeArea.end() || !projects->is_array())
            continue;
        auto &list = grouped[idText(treeArea)];
        for (const Json &project : *projects) {
            if (project.is_object())
                list.push_back(project);
        }
    }
    return grouped;
}

} // namespace

const std::vector<FeedCacheType> &feedCacheTypes(const QString &collection)
{
    static const std::map<QString, std::vector<FeedCacheType>> table{
        {QString::fromLatin1("tasks"), {{QString::fromLatin1("task"), isActiveTask}}},
        {QString::fromLatin1("notes"),
         {{QString::fromLatin1("note"), isActiveNote},
          {QString::fromLatin1("note_archived"), isArchivedNote}}},
        {QString::fromLatin1("projects"), {{QString::fromLatin1("project"), everyRow}}},
        {QString::fromLatin1("areas"), {{QString::fromLatin1("area"), isActiveArea}}},
        {QString::fromLatin1("sections"), {{QString::fromLatin1("section"), isActiveSection}}},
        {QString::fromLatin1("tags"), {{QString::fromLatin1("tag"), everyRow}}},
        {QString::fromLatin1("goals"), {{QString::fromLatin1("goal"), everyRow}}},
        {QString::fromLatin1("people"), {{QString::fromLatin1("person"), everyRow}}},
        {QString::fromLatin1("organizations"), {{QString::fromLatin1("organization"), everyRow}}},
        {QString::fromLatin1("filters"), {{QString::fromLatin1("filter"), everyRow}}},
        {QString::fromLatin1("entity_tags"), {{QString::fromLatin1("entity_tag_association"), everyRow}}},
    };
    static const std::vector<FeedCacheType> none;
    const auto found = table.find(collection);
    return found == table.end() ? none : found->second;
}

const QStringList &allFeedCollections()
{
    static const QStringList names = QString::fromLatin1("tasks goals habits habit_checkins notes people "
                                                         "organizations projects areas tags entity_tags "
                                                         "filters favorites sections attachments links")
                                         .split(QLatin1Char(' '));
    return names;
}

void PullAccumulator::refetch(const QString &collection)
{
    if (!namesToRefetch.contains(collection))
        namesToRefetch.push_back(collection);
}

void PullAccumulator::landed(const QString &kind)
{
    if (!typesLanded.contains(kind))
        typesLanded.push_back(kind);
}

void PullAccumulator::addGroup(InvalidationGroup group)
{
    if (std::find(extraGroups.begin(), extraGroups.end(), group) == extraGroups.end())
        extraGroups.push_back(group);
}

QCoro::Task<> applyChangesPage(std::shared_ptr<PullContext> context, ChangesPage page)
{
    for (auto &[collection, group] : page.changes) {
        if (group.hasChanges())
            co_await applyGroup(context, collection, std::move(group));
    }
}

QCoro::Task<> finishQueuedWrites(std::shared_ptr<PullContext> context, std::vector<QueuedKindWrite> writes)
{
    EntityCache *cache = context->cache;
    for (const QueuedKindWrite &write : writes) {
        const bool written = co_await write.written;
        if (write.newRowsCheck && write.newRowsCheck->anyUnstored.value_or(true))
            context->accumulator.addGroup(InvalidationGroup::completedTasks);
        bool applied = false;
        if (write.generation == cache->generation()) {
            // The store refused the page (a full disk): the pull fails and its cursor is not saved,
            // so the next cycle brings the same changes again.
            if (!written)
                throw std::runtime_error("the store could not take the changes of " +
                                         write.kind.toStdString());
            applied = true;
        }
        if (applied)
            context->accumulator.landed(write.kind);
        else if (fillUnfinished(cache, write.kind))
            context->accumulator.refetch(write.collection);
    }
}

QCoro::Task<bool> rebuildAreaWithProjects(EntityCache *cache, AreaMoves pendingAreaMoves, bool derived)
{
    const quint64 generation = cache->generation();
    const auto oldTree = co_await cache->readSnapshot(kAreaTreeKind);
    const auto areaRows = co_await cache->readSnapshot(kAreaKind);
    const auto projectRows = co_await cache->readSnapshot(kProjectKind);
    if (generation != cache->generation())
        co_return false;
    const std::vector<Json> tree = oldTree.value_or(std::vector<Json>{});
    const std::optional<std::vector<Json>> areas =
        mergedAreas(cache, areaRows.value_or(std::vector<Json>{}), tree);
    if (!areas)
        co_return false;
    std::map<QString, std::vector<Json>> projects =
        projectsByArea(cache, projectRows.value_or(std::vector<Json>{}), tree);
    for (const auto &move : pendingAreaMoves) {
        const std::optional<QString> target = resolveMovedAreaChain(move.first, pendingAreaMoves);
        if (target && *target != move.first) {
            auto &moved = projects[move.first];
            auto &into = projects[*target];
            into.insert(into.end(), moved.begin(), moved.end());
        }
    }
    std::vector<Json> rebuilt;
    for (Json area : *areas) {
        Json list = Json::array();
        for (const Json &project : projects[idText(area)])
            list.push_back(project);
        area["projects"] = std::move(list);
        rebuilt.push_back(std::move(area));
    }
    if (generation != cache->generation())
        co_return false;
    co_await cache->replaceCollection(kAreaTreeKind, std::move(rebuilt), derived);
    co_return generation == cache->generation();
}

QCoro::Task<> rebuildAreaTreeAfterPull(std::shared_ptr<PullContext> context)
{
    if (!context->areaTreeDirty)
        co_return;
    EntityCache *cache = context->cache;
    if (cache->isCollectionCurrent(kAreaKind) || cache->isCollectionCurrent(kProjectKind)) {
        const AreaMoves moves = context->pendingAreaMoves ? context->pendingAreaMoves() : AreaMoves{};
        const bool written = co_await rebuildAreaWithProjects(cache, moves);
        if (written) {
            context->accumulator.landed(kAreaTreeKind);
            co_return;
        }
    }
    context->accumulator.addGroup(InvalidationGroup::areas);
}

QCoro::Task<PullResult> takeFreshCursor(std::shared_ptr<HttpClient> client,
                                        std::shared_ptr<PullContext> context, bool resync)
{
    co_await rebuildAreaTreeAfterPull(context);
    if (resync) {
        for (const QString &name : allFeedCollections())
            context->accumulator.refetch(name);
    }
    const FeedCursor cursor = co_await fetchFreshCursor(client);
    PullResult result;
    result.cursor = cursor;
    result.accumulator = context->accumulator;
    co_return result;
}

QCoro::Task<std::optional<PullResult>> pullChanges(std::shared_ptr<HttpClient> client, EntityCache *cache,
                                                   FeedCursorStore *cursorStore,
                                                   PendingAreaMoves pendingAreaMoves,
                                                   IsCurrentCheck isCurrent)
{
    auto context = std::make_shared<PullContext>();
    context->cache = cache;
    context->pendingAreaMoves = std::move(pendingAreaMoves);
    const std::optional<FeedCursor> saved = co_await cursorStore->readCursor();
    if (!isCurrent())
        co_return std::nullopt;
    if (!saved) {
        PullResult fresh = co_await takeFreshCursor(client, context, false);
        co_return fresh;
    }
    FeedCursor cursor = *saved;
    QStringList feedChanged;
    bool more = true;
    bool heldBack = false;
    bool stalled = false;
    // The next page, asked for while this one is applied: its transfer and decoding on the workers
    // overlap the merge and the store's write of this page. Left behind when the pull stops early.
    std::optional<QCoro::Task<ChangesPage>> nextPage;
    for (int pages = 0; pages < kMaxFeedPagesPerPull && more; ++pages) {
        ChangesPage page;
        if (nextPage)
            page = co_await std::move(*nextPage);
        else
            page = co_await fetchChangesPage(client, cursor.cursor, cursor.horizon);
        nextPage.reset();
        if (!isCurrent()) {
            co_await finishQueuedWrites(context, std::exchange(context->queuedWrites, {}));
            co_return std::nullopt;
        }
        if (page.resync) {
            logLine(QString::fromLatin1("[Sync] Server requested resync; taking a fresh cursor"));
            co_await finishQueuedWrites(context, std::exchange(context->queuedWrites, {}));
            PullResult fresh = co_await takeFreshCursor(client, context, true);
            co_return fresh;
        }
        // Read from the groups directly: the store's change-set form would copy every row.
        for (const auto &[name, group] : page.changes) {
            if (group.hasChanges() && !feedChanged.contains(name))
                feedChanged.push_back(name);
        }
        heldBack = page.heldBack;
        more = page.hasMore && !page.heldBack;
        const FeedCursor next{page.nextCursor, page.pruneHorizon ? page.pruneHorizon : cursor.horizon};
        // More pages behind a cursor that did not move would be this page again, without end: the
        // pull stops here and the cursor stays for a later cycle to try.
        if (more && next.cursor == cursor.cursor) {
            logLine(QString::fromLatin1("[Sync] The feed answered more pages without moving past cursor "
                                        "%1; stopping the pull")
                        .arg(cursor.cursor));
            more = false;
            stalled = true;
        }
        if (more && pages + 1 < kMaxFeedPagesPerPull)
            nextPage.emplace(fetchChangesPage(client, next.cursor, next.horizon));
        // This page is merged while the previous one is still being written; the previous one's
        // outcome is taken only then.
        std::vector<QueuedKindWrite> previous = std::exchange(context->queuedWrites, {});
        co_await applyChangesPage(context, std::move(page));
        co_await finishQueuedWrites(context, std::move(previous));
        // The refetch of a list whose fill is under way may be answered by that fill, which read
        // its pages before this one's rows changed: the cursor stays before this page, which the
        // follow-up reads again once the fill has ended.
        if (context->fillUnderWay) {
            more = true;
            heldBack = true;
            break;
        }
        cursor = next;
        if (!isCurrent()) {
            co_await finishQueuedWrites(context, std::exchange(context->queuedWrites, {}));
            co_return std::nullopt;
        }
    }
    co_await finishQueuedWrites(context, std::exchange(context->queuedWrites, {}));
    co_await rebuildAreaTreeAfterPull(context);
    PullResult result;
    result.cursor = cursor;
    result.caughtUp = !more && !stalled;
    result.heldBack = heldBack;
    result.pageLimitReached = more && !heldBack;
    result.feedChangedNames = feedChanged;
    result.accumulator = context->accumulator;
    co_return result;
}

QCoro::Task<std::optional<PullResult>> pullRefreshAndSave(std::shared_ptr<HttpClient> client,
                                                          EntityCache *cache, FeedCursorStore *cursorStore,
                                                          PendingAreaMoves pendingAreaMoves,
                                                          IsCurrentCheck isCurrent,
                                                          ChangedCollectionsRefresh refresh)
{
    const quint64 generation = cache->generation();
    const std::optional<PullResult> pulled =
        co_await pullChanges(client, cache, cursorStore, std::move(pendingAreaMoves), isCurrent);
    if (!pulled)
        co_return std::nullopt;
    const bool refreshed = co_await refresh(*pulled);
    if (!refreshed) {
        logLine(QString::fromLatin1("[Sync] Refresh after pull failed; the cursor stays where it was"));
        co_return pulled;
    }
    if (!isCurrent())
        co_return pulled;
    co_await cursorStore->saveCursor(pulled->cursor, generation);
    co_return pulled;
}

} // namespace quellory
