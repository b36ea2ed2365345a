#pragma once

// The one in-memory view of the signed-in user's local store. Reads are answered from memory once
// a kind is loaded; every write changes memory first and is then mirrored to entity_rows through
// the store's "EntityCache" writer queue, guarded by the cache's generation so that work issued
// for one user or service never reaches the store of the next.

#include "core/store/cached_rows.h"
#include "core/store/collection_page.h"
#include "core/store/local_database.h"
#include "core/store/serial_task_queue.h"
#include "core/store/store_location.h"
#include "platform/async/alive_flag.h"
#include "platform/async/clock.h"
#include "platform/async/shared_future.h"
#include "platform/sqlite/connection.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace quellory {

struct PendingMark {
    bool hidden = false;
    qint64 pending = 0;
    friend bool operator==(const PendingMark &, const PendingMark &) = default;
};

struct CollectionMeta {
    std::optional<QDateTime> fetchedAt; // UTC
    std::optional<QString> cursor;
    std::optional<bool> complete;
    std::optional<QString> horizon;
    friend bool operator==(const CollectionMeta &, const CollectionMeta &) = default;
};

// What readers compare to learn whether a memoised decode of a kind is still valid.
struct ChangeStamp {
    quint64 generation = 0;
    quint64 revision = 0;       // the kind's changes so far
    const void *rows = nullptr; // the kind's rows map, or null when not in memory
    friend bool operator==(const ChangeStamp &, const ChangeStamp &) = default;
};

// Kind of a queued local change (its memory side).
enum class QueuedEffectKind { Edit, Delete, Create, Action };

// How a queued change ended for one stored row: other changes still hold it, it left the store, or
// it landed with new data.
enum class RowSettlementKind { Decremented, Removed, Replaced };

// An open store: where it is, its database and the writer queue every write goes through. The
// queue's first task opens the store (after the stores of earlier scopes have closed, importing
// the older JSON cache and removing other users' files), so every read that waits for the queue's
// tail and every write sees an opened store; `opened` fails when the open did.
struct StoreHandle {
    StoreLocation location;
    std::shared_ptr<LocalDatabase> database;
    std::shared_ptr<SerialTaskQueue> writer;
    SharedFuture<> opened = SharedFuture<>::ready();
};

class EntityCache;
struct StoreBootRead;

// How the windows of one process that share a store file let go of it before one of them deletes
// it: every other window's cache unscopes from that store and closes its connection.
class StoreReleaseBus {
public:
    void join(EntityCache *cache);
    void leave(EntityCache *cache);
    // Completes when every joined cache other than `asking` has closed its store of `location`.
    QCoro::Task<> releaseElsewhere(StoreLocation location, const EntityCache *asking);

private:
    std::vector<EntityCache *> m_caches;
};

// Seams to the store's scope: where stores live, which service is current, how a file is opened.
struct EntityCacheOptions {
    // The stores' root; when empty it is resolved by ready() from the application support directory.
    QString rootDirectory;
    // The platform's application support directory, nothing when there is none.
    // QStandardPaths' generic data location when not given.
    std::function<std::optional<QString>()> applicationSupportDirectory;
    // The other windows of this process that may have the same store open; none when not given.
    std::shared_ptr<StoreReleaseBus> releaseBus;
    // The current service's scope key; a change resets the cache.
    std::function<QString()> serverScopeKey;
    // Opens the database of a store file; openLocalDatabase when not given.
    std::function<std::shared_ptr<LocalDatabase>(const QString &file)> openDatabase;
    // Fetched times; the system clock when not given.
    const Clock *clock = nullptr;
    // Test seam: called after each read of a kind's rows (a warm-up's included), before the read is
    // checked for races.
    std::function<void(const QString &kind)> afterKindRead;
    // Where the rows read are decoded, the lists built from them included; a pool of the cache's own
    // when not given. Must outlive the cache.
    QThreadPool *workers = nullptr;
};

// "yyyy-MM-dd" with the year zero-padded to 4 digits.
QString formatDateKey(const QDate &day);

// Worker side of full fetches and pages; each runs inside the caller's transaction.
// Writes a whole fetched collection under the kind's next fill generation and prunes the rows of
// earlier fills that have no pending changes. Returns the new generation.
qint64 fillCollection(Connection &connection, const QString &kind, const std::vector<EncodedRow> &rows,
                      std::optional<qint64> fetchedAtMs);
// The kind's stored fill generation, 0 when it has none.
qint64 currentFill(Connection &connection, const QString &kind);
// Sets only the kind's fetched time (creating its metadata row when missing).
void touchFetched(Connection &connection, const QString &kind, qint64 fetchedAtMs);
// Writes a merged page under the given fill generation. In corrupted mode a row without pending
// changes takes the page's copy even when the stored version is higher, as memory does.
void applyPageSql(Connection &connection, const QString &kind, qint64 fill,
                  const std::vector<EncodedRow> &rows, const QStringList &deleted, const QStringList &gone,
                  PageMergeMode mode = PageMergeMode::None);

// A write run on the writer queue with the store's database.
using StoreWrite = std::function<QCoro::Task<>(std::shared_ptr<LocalDatabase>)>;

// Page writes queued one after another that must land in order: once one of them fails, the
// ones queued after it are not written, so the store never holds a later page without an
// earlier one. Read and set on the writer queue's thread.
struct PageWriteChain {
    bool broken = false;
};

// Asked by a page write in its own transaction, before its rows go in: whether the store holds any
// of `ids` not at all under the page's kind. Answered on the store's worker; read once the write
// is done (nothing when it did not run).
struct UnstoredRowsCheck {
    QStringList ids;
    std::optional<bool> anyUnstored;
};

class EntityCache : public QObject {
    Q_OBJECT
public:
    explicit EntityCache(EntityCacheOptions options, QObject *parent = nullptr);
    ~EntityCache() override;

    // Given the new user (or nothing) whenever the scoped user changes.
    std::function<void(std::optional<QString>)> onUserChanged;

    // Scope. Any change of user or service resets the cache.
    void ensureServerScope();
    // An identifier that cannot name a store file counts as no user.
    void setUser(std::optional<QString> userId);
    void detach() { setUser(std::nullopt); }
    void reset();
    const std::optional<QString> &userId() const { return m_userId; }
    quint64 generation() const { return m_generation; }
    quint64 revision() const { return m_revision; }
    // Generation and database file of the current store ("generation:file"); nothing without a
    // store location. A different key means that the user, the service or the generation changed.
    std::optional<QString> sessionKey();
    // The current store, opened on first use; nothing without a user or while closing.
    std::shared_ptr<StoreHandle> storeHandle();
    // Lets every queued write finish and closes the store; later use opens nothing. Every call
    // completes with the same closing.
    QCoro::Task<> close();
    // The pool the cache's reads decode on. Whoever frees what that work touches waits for it first.
    QThreadPool &workers() const { return *m_workers; }
    // Resolves the stores' root once; throws the same error on every call when it cannot be.
    QCoro::Task<> ready();
    bool isRootKnown() const { return m_root.has_value(); }
    // The store of the current user and service; nothing without both.
    std::optional<StoreLocation> currentLocation() const;
    // The opened store, or nothing (no root, no user, closing, the open failed or the scope moved on).
    QCoro::Task<std::shared_ptr<StoreHandle>> openStore();
    // Sign-out: deletes what the service can give back and, when nothing unsynced is left, the
    // store's files. Leaves the cache unscoped from that store.
    QCoro::Task<> signOutClear();
    // A deleted account: unscopes from it when current and deletes its store and older JSON cache.
    QCoro::Task<> forgetAccount(QString userId);
    // Another window is about to delete the store at `location`: let go of it.
    QCoro::Task<> releaseStore(StoreLocation location);
    // Where the current user's store files that could not be read were moved when their store
    // opened (a fresh store took their place), since the last call: each is handed out once, for
    // that user to be told. Another user's wait until that user is scoped again.
    QStringList takeSetAsideStores();

    // Reading.
    QCoro::Task<> prepare();
    // The opened store, with the index read; nothing without a user.
    QCoro::Task<std::shared_ptr<StoreHandle>> loadIndex();
    // Whether the kind is in memory afterwards.
    QCoro::Task<bool> loadRows(QString kind);
    // Nothing means no local copy (never stored, or loading failed); a loaded kind without
    // visible rows is an empty list.
    QCoro::Task<std::optional<std::vector<CachedRow>>> readRowList(QString kind);
    QCoro::Task<std::optional<std::vector<Json>>> readSnapshot(QString kind);
    std::optional<std::vector<CachedRow>> rowsNow(const QString &kind);
    std::optional<std::vector<Json>> snapshotNow(const QString &kind);
    bool hasKind(const QString &kind);
    ChangeStamp changeStamp(const QString &kind);
    quint64 changeCounter(const QString &kind) const;
    QCoro::Task<std::optional<Json>> readOne(QString kind, QString id);
    QStringList visiblePendingIds(const QString &kind) const;
    std::optional<PendingMark> pendingMark(const QString &kind, const QString &id) const;
    std::optional<CollectionMeta> collectionMeta(const QString &kind) const;
    std::optional<QDateTime> fetchedAt(const QString &kind);
    bool fetchedBefore(const QString &kind, const QDateTime &time);
    bool isCollectionCurrent(const QString &kind);
    // Outbox entries + conflicts + entity rows (of the given kinds, or all). Nothing on failure.
    QCoro::Task<std::optional<qint64>> countUnsynced(std::optional<QStringList> kinds = std::nullopt);
    // Whether the outbox, the conflicts or saved editor drafts hold anything.
    QCoro::Task<bool> hasUnsyncedWork();
    // Completes once every store write queued so far has finished.
    QCoro::Task<> pendingWrites();
    // Completes once the stores of earlier scopes have finished their writes and closed.
    QCoro::Task<> earlierStoresClosed() const { return m_closeChain.task(); }

    // Writing: memory changes at once, the store write runs later on the writer queue.
    void upsertMany(const QString &kind, const std::map<QString, Json> &documents);
    void putOne(const QString &kind, const QString &id, const Json &row);
    // The same row under `id` in each of `kinds` (a list's and a detail's), written out once.
    void putOneInEach(const QStringList &kinds, const QString &id, const Json &row);
    void removeRow(const QString &kind, const QString &id);
    void markChanged(const QString &kind);
    void applyQueuedEffect(const QStringList &kinds, const QString &id, const Json &change, bool countPending,
                           QueuedEffectKind operation);
    // Undoes the pending count of a counted queued effect whose store write failed: the mark loses
    // one change and goes when none is left. Rows are not touched: the caller puts them back.
    void takeBackQueuedEffect(const QStringList &kinds, const QString &id);
    void restoreRow(const QString &kind, const QString &id, const Json &row);
    // Follows a settled row in memory when memory holds a pending mark for it: Decremented lowers the
    // count, Removed drops the mark and the row, Replaced drops the mark and puts `landedData` (the
    // stored text) in place, or leaves the row out when it does not decode. False without a mark.
    bool applySettlement(const QString &kind, const QString &id, RowSettlementKind result,
                         const QString &landedData = {});
    void markGone(const QString &kind, const QString &id);
    QCoro::Task<> discardPending();
    // Drops the kind from memory and loads it again from the store (after a prune or a rollback
    // changed rows that memory still holds). Whether the kind is in memory afterwards.
    QCoro::Task<bool> reloadKind(QString kind);
    // Rows the store pruned (a completed fill's earlier rows) leave memory as well; a row memory
    // holds a local change for stays.
    void dropPrunedRows(const QString &kind, const QStringList &ids);
    // True when the write ran; false when it was dropped (another generation, no store) or failed.
    QCoro::Task<bool> runGuardedWrite(StoreWrite write, quint64 generation);
    QCoro::Task<bool> runDatabaseWrite(quint64 generation, StoreWrite write);
    QCoro::Task<> warmUp(QStringList kinds);
    QCoro::Task<> warmKinds(QStringList wanted, std::shared_ptr<StoreHandle> handle);

    // Full fetches and pages of service rows.
    // Stores a freshly fetched whole collection; completes when its store write finished or was
    // dropped. A derived kind is not marked fetched and does not count as replaced.
    QCoro::Task<> replaceCollection(QString kind, std::vector<Json> rows, bool derived = false);
    // The same with rows already shared: memory keeps these very rows (not copies), so a list decoded
    // from them and the cache's readers share one tree and one record per row.
    QCoro::Task<> replaceCollectionRows(QString kind, std::vector<CachedRow> rows, bool derived = false);
    // Local rows a fill must keep over the fetched ones (given by identifier with their versions);
    // nothing abandons the fill.
    QCoro::Task<std::optional<CachedRows>>
    keepNewerLocalRows(QString kind, std::map<QString, std::optional<qint64>> fetchedVersions,
                       std::map<QString, PendingMark> pendingMarks);
    // Merges a page of service entries into the kind (loading it first) and writes it with the
    // kind's current fill generation. True when the store write ran; false when it was dropped
    // (no user, the generation changed, even while the kind was loading) or failed.
    QCoro::Task<bool> applyPage(QString kind, std::vector<PageEntry> entries, PageMergeMode mode);
    // The same, completing once the page is merged into memory and its write is queued (behind
    // every write queued before it); the future tells what applyPage would have. Its rows are
    // encoded on workers at once, while earlier writes may still be in the store's transaction.
    // Nothing when the page was dropped before its merge. With `chain`, the write follows the
    // chain's rule; with `recordFetched`, the same transaction does what touchFetched does; with
    // `check`, it answers the check first.
    QCoro::Task<std::optional<SharedFuture<bool>>>
    queuePage(QString kind, std::vector<PageEntry> entries, PageMergeMode mode,
              std::shared_ptr<PageWriteChain> chain = nullptr, bool recordFetched = false,
              std::shared_ptr<UnstoredRowsCheck> check = nullptr);
    // The in-memory metadata follows a saved catch-up page: cursor, complete flag and horizon are
    // set (a kind without metadata starts incomplete); the fetched time becomes now only when complete.
    void setCollectionMeta(const QString &kind, const QString &cursor, bool complete,
                           std::optional<QString> horizon);
    // A kind whose paged catch-up completed counts as current, as a full fetch does.
    void markReplaced(const QString &kind) { m_replacedKinds.insert(kind); }

    // Remembers which note is the journal of `day` ("journal_day" rows keyed by formatDateKey);
    // writes only when the stored note differs.
    QCoro::Task<> rememberJournalDay(QDate day, QString noteId);

    // The database, only when `generation` is still current.
    std::shared_ptr<LocalDatabase> databaseForGeneration(quint64 generation);
    std::shared_ptr<LocalDatabase> scopedDatabase(quint64 generation)
    {
        return databaseForGeneration(generation);
    }
    // Records that the kind was brought up to date now without a full fetch (change feed): only
    // its fetched time changes, in memory and in collection_meta.
    QCoro::Task<> touchFetched(QString kind);

    // Sync service bookkeeping. Records a cycle's outcome and releases the first-sync gate.
    void setSyncedKinds(bool vouched, const QStringList &kinds);
    bool isSyncedKind(const QString &kind) const { return m_syncedKinds.contains(kind); }
    // Made when none exists; released by setSyncedKinds, released and dropped by a reset.
    void armFirstSyncGate();
    // What background revalidation waits for; nothing when no gate is armed.
    std::optional<SharedFuture<>> firstSyncGate() const;
    bool isReplacedKind(const QString &kind) const { return m_replacedKinds.contains(kind); }

signals:
    // One per reset.
    void resetHappened();
    // A store file could not be read and was moved aside (see takeSetAsideStores).
    void storeSetAside();

private:
    // The first warm-up of a store reads its index and the kinds' rows as one job of the store's
    // worker, issued at once: no step of it waits for this thread, which at start-up is busy making
    // the window. Begun only before anything else read or wrote the store.
    struct PendingBootRead {
        quint64 generation = 0;
        quint64 revision = 0;
        std::shared_ptr<StoreHandle> handle;
        SharedFuture<std::shared_ptr<StoreBootRead>> read;
    };
    // Whether it began one; the warm-up that did lets it go when it ends.
    bool beginBootRead(const QStringList &kinds);
    // The boot read, once it has answered, when it is still this store's and memory has not changed
    // since it began; otherwise none (and it is let go).
    QCoro::Task<std::shared_ptr<StoreBootRead>> takeBootRead(std::shared_ptr<StoreHandle> handle);
    QCoro::Task<bool> loadType(QString kind, std::shared_ptr<StoreHandle> handle);
    QCoro::Task<bool> finishPageWrite(StoreWrite write, quint64 generation, QString kind);
    // Everything a reset clears, without telling anyone.
    void clearScope();
    QCoro::Task<std::optional<Json>> readStoredRow(QString kind, QString id);
    void applyIndex(const std::vector<SqlRow> &kinds, const std::vector<SqlRow> &metas,
                    const std::vector<SqlRow> &pending);
    // The kind's rows as a list, made once per change of the kind (see m_rowLists).
    std::vector<CachedRow> rowList(const QString &kind, const CachedRows &rows);
    CachedRows *rowsOf(const QString &kind);
    void upsertInEach(const QStringList &kinds, const std::map<QString, Json> &documents);
    void closeHandle();
    QCoro::Task<> deleteStoreFiles(StoreLocation location, quint64 generation);
    void releaseFirstSyncGate();
    QDateTime now() const;
    void noteSetAside(const QString &userId, const QString &path);

    EntityCacheOptions m_options;
    std::unique_ptr<QThreadPool> m_ownWorkers;
    QThreadPool *m_workers = nullptr;
    std::optional<QString> m_root;
    std::optional<QString> m_rootFailure;
    std::optional<QString> m_serverScopeKey;
    std::optional<QString> m_userId;
    // The store a sign-out cleared, kept closed until the cache is scoped again.
    std::optional<StoreLocation> m_signedOutLocation;
    quint64 m_generation = 0;
    quint64 m_revision = 0;
    std::map<QString, quint64> m_changeCounters;
    std::shared_ptr<StoreHandle> m_handle;
    bool m_closing = false;
    SharedFuture<> m_closeChain = SharedFuture<>::ready();
    std::map<QString, std::shared_ptr<CachedRows>> m_rows;
    // Each kind's rows in a list, as last read and until the kind changes: the readers of a large
    // kind come several at once after a download, and walking the map of a hundred thousand rows
    // held the window's thread some 11 ms for each, where copying the list takes a fraction of that.
    struct RowList {
        const CachedRows *rows = nullptr;
        std::vector<CachedRow> list;
    };
    std::map<QString, RowList> m_rowLists;
    std::map<QString, CollectionMeta> m_meta;
    std::map<QString, std::map<QString, PendingMark>> m_pending;
    QSet<QString> m_knownKinds;
    bool m_indexLoaded = false;
    std::optional<PendingBootRead> m_bootRead;
    QSet<QString> m_warmedKinds;
    // Kinds a warm-up is reading now, with the moment that read ends.
    std::map<QString, SharedFuture<>> m_warmingKinds;
    QSet<QString> m_replacedKinds;
    QSet<QString> m_syncedKinds;
    std::optional<Completer<>> m_firstSyncGate;
    bool m_firstSyncReleased = false;
    std::vector<std::pair<QString, QString>> m_setAsideStores; // user, where the file went
    AliveFlag m_alive;
};

} // namespace quellory
