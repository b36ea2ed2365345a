/*
 * Holds documents as rows grouped by kind in memory, in front of one local SQL store for each user
 * and server scope. A read goes through openStore, loadIndex and loadRows until the kind is in
 * m_rows, while a write changes memory at once and then queues a job on the handle's serial
 * writer. Store reads first wait for that queue's tail, so that they see the writes queued before
 * them; the start-up read is the exception. A change of scope raises m_generation, and a coroutine
 * compares it, together with its alive token, after a suspension before it touches members again.
 * Closing stores are linked in m_closeChain, which a new store's first job waits for.
 */
#include "core/store/entity_cache.h"

#include "core/store/legacy_cache_files.h"
#include "core/store/store_clearing.h"
#include "core/store/store_row_readers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/memory/prefetch.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace quellory {

namespace {

// selectVisibleRowTexts reads the columns by position, id at 0 and data at 1. keepNewerLocalRows
// appends " AND id IN (...)" to this text, so the WHERE clause has to stay last.
const QString kSelectVisibleRows =
    QString::fromLatin1("SELECT id, data FROM entity_rows WHERE type = ? AND hidden = 0 AND gone = 0");

// Stores what the service answered or what the application keeps for itself; pending changes are
// not protected on this path.
const QString kUpsertRowKeepingFill = QString::fromLatin1(
    "INSERT INTO entity_rows (type, id, data, version, fill) VALUES (?1, ?2, ?3, ?4, "
    "COALESCE((SELECT fill FROM collection_meta WHERE type = ?1), 0)) ON CONFLICT(type, id) DO UPDATE SET "
    "data = excluded.data, version = excluded.version, fill = excluded.fill");

// A row with pending changes keeps its data and records the incoming copy as its server shadow
// (unless its shadow is newer); any other row takes the incoming copy unless its version is higher.
const QString kUpsertFilledRow = QString::fromLatin1(
    "INSERT INTO entity_rows (type, id, data, version, fill) VALUES (?, ?, ?, ?, ?) ON CONFLICT(type, id) DO "
    "UPDATE SET data = CASE WHEN entity_rows.pending > 0 OR entity_rows.version > excluded.version THEN "
    "entity_rows.data ELSE excluded.data END, version = CASE WHEN entity_rows.pending > 0 OR "
    "entity_rows.version > excluded.version THEN entity_rows.version ELSE excluded.version END, server = "
    "CASE "
    "WHEN entity_rows.pending = 0 THEN NULL WHEN entity_rows.server_version > excluded.version THEN "
    "entity_rows.server ELSE excluded.data END, server_version = CASE WHEN entity_rows.pending = 0 THEN NULL "
    "WHEN entity_rows.server_version > excluded.version THEN entity_rows.server_version ELSE "
    "excluded.version "
    "END, fill = excluded.fill");

// Corrupted mode: the stored copy could not be read, so its version says nothing and the page's
// copy replaces it; pending changes are still kept.
const QString kUpsertFilledRowOverwriting = QString::fromLatin1(
    "INSERT INTO entity_rows (type, id, data, version, fill) VALUES (?, ?, ?, ?, ?) ON CONFLICT(type, id) DO "
    "UPDATE SET data = CASE WHEN entity_rows.pending > 0 THEN entity_rows.data ELSE excluded.data END, "
    "version = CASE WHEN entity_rows.pending > 0 THEN entity_rows.version ELSE excluded.version END, "
    "server = CASE WHEN entity_rows.pending = 0 THEN NULL ELSE excluded.data END, server_version = CASE "
    "WHEN entity_rows.pending = 0 THEN NULL ELSE excluded.version END, fill = excluded.fill");

// Identifiers bound by one select in keepNewerLocalRows; with the kind that makes 501 values at
// most. 1,200 identifiers are read in three selects of 500, 500 and 200.
constexpr qsizetype kIdsPerSelect = 500;

// A missing version is bound as an invalid QVariant and not as 0, because 0 would take part in the
// version comparisons as if it were a real version.
QVariant bindable(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// The result is a map per row, looked up by column name. That suits small results and single
// statements; the bulk reads and writes below step through a Statement themselves.
std::vector<SqlRow> query(Connection &connection, const QString &sql, const SqlParams &params = {})
{
    return queryRows(connection, sql.toStdString(), params);
}

// placeholders(3) gives "?,?,?" and placeholders(0) an empty string. The count has to match the
// number of values bound for the list.
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.push_back(QString::fromLatin1("?"));
    return marks.join(QLatin1Char(','));
}

// For rows that came back as maps: the columns are found by name, so the select must return them
// as id and data.
std::vector<StoredRowText> rowTexts(const std::vector<SqlRow> &rows)
{
    std::vector<StoredRowText> texts;
    texts.reserve(rows.size());
    for (const SqlRow &row : rows)
        texts.emplace_back(row.value(QString::fromLatin1("id")).toString(),
                           row.value(QString::fromLatin1("data")).toString().toUtf8());
    return texts;
}

// Not a coroutine: the worker's function is built outside any coroutine frame. The rows are read
// on the store's worker, so a large kind's texts are built there and not on the event loop.
QCoro::Task<std::vector<StoredRowText>> selectVisibleRowTexts(LocalDatabase &database, QString kind)
{
    // The kind is captured by value, since the closure can run on the worker after this function
    // has returned its task.
    return database.run([kind](Connection &connection) {
        Statement statement = connection.prepare(kSelectVisibleRows.toStdString());
        bindParams(statement, {kind});
        std::vector<StoredRowText> texts;
        while (statement.step())
            texts.emplace_back(statement.column<QString>(0), statement.column<QByteArray>(1));
        return texts;
    });
}

// Inserts the kind's metadata row, or updates only the given columns of an existing one.
void writeCollectionMeta(Connection &connection, const QString &kind, const PartialRow &columns)
{
    // The kind is the conflict key, so it is among the inserted names but not among the updates.
    // With fetched_at as the one column the statement reads INSERT INTO collection_meta (type,
    // fetched_at) VALUES (?,?) ON CONFLICT(type) DO UPDATE SET fetched_at = excluded.fetched_at.
    // Column names go into the text as they are and must be fixed names from the code; only values
    // are bound.
    QStringList names{QString::fromLatin1("type")};
    QStringList updates;
    SqlParams params{kind};
    for (const auto &[column, value] : columns) {
        names.push_back(column);
        updates.push_back(column + QString::fromLatin1(" = excluded.") + column);
        params.push_back(value);
    }
    // Without columns there is nothing to put after UPDATE SET, so the statement ends in DO
    // NOTHING and an existing metadata row stays as it is.
    const QString sql =
        QString::fromLatin1("INSERT INTO collection_meta (%1) VALUES (%2) ON CONFLICT(type) DO ")
            .arg(names.join(QString::fromLatin1(", ")), placeholders(names.size())) +
        (updates.isEmpty() ? QString::fromLatin1("NOTHING")
                           : QString::fromLatin1("UPDATE SET ") + updates.join(QString::fromLatin1(", ")));
    query(connection, sql, params);
}

// One statement for the whole batch, bound row by row: a fill or page writes hundreds of rows.
void upsertFilledRows(Connection &connection, const QString &kind, qint64 fill,
                      const std::vector<EncodedRow> &rows, PageMergeMode mode = PageMergeMode::None)
{
    // Both texts are converted once and kept for later batches. In the keeping statement a stored
    // version 7 stands against an incoming 5 and gives way to an incoming 9.
    static const std::string keeping = kUpsertFilledRow.toStdString();
    static const std::string overwriting = kUpsertFilledRowOverwriting.toStdString();
    // Corrupted is the only mode with SQL of its own; the other modes differ in how a page is
    // merged in memory and share the keeping statement here.
    Statement statement = connection.prepare(mode == PageMergeMode::Corrupted ? overwriting : keeping);
    // A reset keeps the bindings: the kind and the fill are bound once for the batch.
    statement.bindText(1, QStringView(kind)).bindInt64(5, fill);
    for (const EncodedRow &row : rows) {
        // The data is bound as a view of the row's own bytes; `rows` outlives the loop, so the
        // view stays valid while the statement runs.
        statement.bindText(2, QStringView(row.id))
            .bindText(3, std::string_view(row.data.constData(), std::size_t(row.data.size())));
        // NULL has to be bound explicitly, because reset keeps the previous row's version. With a
        // NULL on either side the SQL's version comparison is not true, so the CASE falls through
        // to ELSE and a row without pending changes takes the incoming copy.
        if (row.version)
            statement.bindInt64(4, *row.version);
        else
            statement.bindNull(4);
        statement.run();
        statement.reset();
    }
}

// (type, id, data) rows read on the database worker straight into strings: a map per row would
// dominate the cost of a large warm-up.
struct StoredRow {
    // Kept with each row because one select can return several kinds mixed together; groupByKind
    // sorts them out by it.
    QString type;
    StoredRowText text;
};

// The select has to return type, id and data in this order, as they are read by position.
std::vector<StoredRow> readStoredRows(Connection &connection, const QString &sql, const SqlParams &params)
{
    Statement statement = connection.prepare(sql.toStdString());
    bindParams(statement, params);
    std::vector<StoredRow> rows;
    while (statement.step()) {
        rows.push_back(StoredRow{statement.column<QString>(0),
                                 {statement.column<QString>(1), statement.column<QByteArray>(2)}});
    }
    return rows;
}

// Not a coroutine: the worker's function is built outside any coroutine frame.
QCoro::Task<std::vector<StoredRow>> selectStoredRows(LocalDatabase &database, QString sql, SqlParams params)
{
    // The text and parameters are moved into the closure, which then owns them for as long as the
    // worker needs them.
    return database.run([sql = std::move(sql), params = std::move(params)](Connection &connection) {
        return readStoredRows(connection, sql, params);
    });
}

// What applyIndex needs to know about a store without reading all its rows: which kinds it has,
// their metadata, and the rows with pending changes.
struct IndexRows {
    // Kinds that have at least one row, hidden and gone rows included, so a kind whose rows are
    // all hidden still counts as known.
    std::vector<SqlRow> kinds;
    std::vector<SqlRow> metas;
    // Whole rows, of which applyIndex keeps only the pending count and whether the row is hidden.
    std::vector<SqlRow> pending;
};

// Callers run it inside a transaction, so the three selects describe the same state. A write
// between them could otherwise show a pending row whose kind the first select did not list.
IndexRows readIndexRows(Connection &connection)
{
    return IndexRows{query(connection, QString::fromLatin1("SELECT DISTINCT type FROM entity_rows")),
                     query(connection, QString::fromLatin1("SELECT * FROM collection_meta")),
                     query(connection, QString::fromLatin1("SELECT * FROM entity_rows WHERE pending > 0"))};
}

// The visible rows of `kinds`, read as (type, id, data).
QString visibleRowsOfKindsSql(const QStringList &kinds)
{
    return QString::fromLatin1(
               "SELECT type, id, data FROM entity_rows WHERE hidden = 0 AND gone = 0 AND type IN (%1)")
        .arg(placeholders(kinds.size()));
}

// Bound to the IN list of visibleRowsOfKindsSql; both must be built from the same list so that
// marks and values match in number.
SqlParams kindParams(const QStringList &kinds)
{
    SqlParams params;
    for (const QString &kind : kinds)
        params.push_back(kind);
    return params;
}

// `stored` by kind, with an empty list for each of `kinds` that has no rows.
std::map<QString, std::vector<StoredRowText>> groupByKind(const QStringList &kinds,
                                                           std::vector<StoredRow> stored)
{
    // Naming each kind first creates its empty entry. A kind without visible rows then ends up in
    // memory as a loaded, empty collection, which is different from a kind that has not been read.
    std::map<QString, std::vector<StoredRowText>> groups;
    for (const QString &kind : kinds)
        groups[kind];
    for (StoredRow &row : stored)
        groups[row.type].push_back(std::move(row.text));
    return groups;
}

// Store writes run on the writer queue; they take everything by value so that they outlive
// the cache and its generation.
// `unwritten` holds the rows memory did not write out already; they are written here, and a row
// that cannot be written fails the whole write.
QCoro::Task<> upsertDocuments(std::shared_ptr<LocalDatabase> database, QStringList kinds,
                              std::vector<EncodedRow> encoded, std::map<QString, Json> unwritten)
{
    // The remaining rows are encoded before any statement is built, so a failure there ends the
    // job with nothing sent to the database.
    if (!unwritten.empty()) {
        std::vector<EncodedRow> more = co_await encodeRows(std::move(unwritten));
        encoded.insert(encoded.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    // One statement for each pair of kind and row: two kinds and three rows make six. The
    // statement's subquery puts a row into its kind's current fill, so a later fillCollection can
    // drop it when the service no longer sends it.
    std::vector<SqlStatement> statements;
    statements.reserve(encoded.size() * std::size_t(kinds.size()));
    for (const QString &kind : kinds)
        for (const EncodedRow &row : encoded)
            statements.push_back(
                {kUpsertRowKeepingFill, {kind, row.id, row.data, bindable(row.version)}});
    co_await database->batch(std::move(statements));
}

// Deletes the row whether or not it has pending changes, unlike the deletes in fillCollection and
// applyPageSql, which leave rows with pending changes alone.
QCoro::Task<> deleteDocument(std::shared_ptr<LocalDatabase> database, QString kind, QString id)
{
    SqlParams params{kind, id};
    co_await database->execute(QString::fromLatin1("DELETE FROM entity_rows WHERE type = ? AND id = ?"),
                               params);
}

// Not coroutines: the transactions' functions are built outside any coroutine frame.
QCoro::Task<> fillInTransaction(LocalDatabase &database, QString kind, std::vector<EncodedRow> encoded,
                                std::optional<qint64> fetchedAtMs)
{
    // The new rows, the removal of the old ones and the metadata are committed together; a failure
    // part way leaves the previous fill in place.
    return database.transaction([kind, encoded = std::move(encoded), fetchedAtMs](Connection &connection) {
        fillCollection(connection, kind, encoded, fetchedAtMs);
    });
}

// One keyed probe per identifier, ending at the first one the store lacks.
bool anyIdUnstored(Connection &connection, const QString &kind, const QStringList &ids)
{
    // Only the existence of the key is asked for, so hidden and gone rows count as stored. An
    // empty list of identifiers answers false.
    Statement probe = connection.prepare("SELECT 1 FROM entity_rows WHERE type = ? AND id = ?");
    probe.bindText(1, QStringView(kind));
    for (const QString &id : ids) {
        probe.bindText(2, QStringView(id));
        // The answer is taken before the reset, which readies the probe for the next identifier.
        const bool stored = probe.step();
        probe.reset();
        if (!stored)
            return true;
    }
    return false;
}

// Everything about one page in a single transaction: the optional check, the rows and removals,
// and the fetched time.
QCoro::Task<> pageInTransaction(LocalDatabase &database, QString kind, std::vector<EncodedRow> encoded,
                                QStringList deleted, QStringList gone, PageMergeMode mode,
                                std::optional<qint64> fetchedAtMs, std::shared_ptr<UnstoredRowsCheck> check)
{
    return database.transaction([kind, encoded = std::move(encoded), deleted = std::move(deleted),
                                 gone = std::move(gone), mode, fetchedAtMs, check](Connection &connection) {
        // The check has to come before the page is applied. The page may itself insert the
        // identifiers asked about, and afterwards they would all look stored.
        if (check)
            check->anyUnstored = anyIdUnstored(connection, kind, check->ids);
        // The page joins the kind's current fill, read in the same transaction, so no other fill
        // can come between the reading of the number and its use.
        applyPageSql(connection, kind, currentFill(connection, kind), encoded, deleted, gone, mode);
        // Written with the rows, so the store cannot show a fetch time for a page that was rolled
        // back.
        if (fetchedAtMs)
            touchFetched(connection, kind, *fetchedAtMs);
    });
}

// Not a coroutine: the worker's function is built outside any coroutine frame. The rows are shared
// with memory, not copied: a page's or a fill's rows are its largest cost after the write itself.
QFuture<std::vector<EncodedRow>> encodeShared(std::shared_ptr<const CachedRows> rows)
{
    // A small collection is encoded at once on the calling thread, where a trip to a worker would
    // gain little. The result is wrapped in a finished future so that writers await both cases
    // alike.
    if (rows->size() < kLargeRowCount)
        return QtFuture::makeReadyFuture(encodeRowsNow(*rows));
    // Runs on Qt's global pool rather than on m_workers. The closure holds the shared pointer, so
    // the rows stay alive even if memory replaces them meanwhile.
    return QtConcurrent::run([rows] { return encodeRowsSplit(*rows); });
}

// The encoding was started before this job's turn in the writer queue, so the queue waits only for
// what is left of it. If the encoding fails, the await throws and the transaction is never begun.
QCoro::Task<> writeFill(std::shared_ptr<LocalDatabase> database, QString kind,
                        QFuture<std::vector<EncodedRow>> encoding, std::optional<qint64> fetchedAtMs)
{
    std::vector<EncodedRow> encoded = co_await encoding;
    co_await fillInTransaction(*database, kind, std::move(encoded), fetchedAtMs);
}

QFuture<std::vector<EncodedRow>> encodePage(std::shared_ptr<const PageMergeResult> merged)
{
    // The aliasing constructor of shared_ptr points at rowsToWrite but shares ownership of the
    // whole merge result, which therefore lives until the encoding is done.
    return encodeShared(std::shared_ptr<const CachedRows>(merged, &merged->rowsToWrite));
}

QCoro::Task<> writePage(std::shared_ptr<LocalDatabase> database, QString kind,
                        std::shared_ptr<const PageMergeResult> merged,
                        QFuture<std::vector<EncodedRow>> encoded, PageMergeMode mode,
                        std::shared_ptr<PageWriteChain> chain, std::optional<qint64> fetchedAtMs,
                        std::shared_ptr<UnstoredRowsCheck> check)
{
    // Pages of one chain build on each other. If page 2 of 3 fails, page 3 stops here without
    // touching the store, and its caller learns that it was not written. Without a chain, pages
    // succeed or fail independently.
    if (chain && chain->broken)
        throw std::runtime_error("an earlier page of " + kind.toStdString() + " was not written");
    // A failed encoding counts as well as a failed transaction. The mark is set before the
    // exception goes on, and as the writer runs its jobs in order, the chain's next page finds it.
    try {
        std::vector<EncodedRow> rows = co_await encoded;
        co_await pageInTransaction(*database, kind, std::move(rows), merged->deleted, merged->gone, mode,
                                   fetchedAtMs, check);
    } catch (...) {
        if (chain)
            chain->broken = true;
        throw;
    }
}

// Becomes the new end of m_closeChain. It waits for the earlier closings, then for the writer's
// queued jobs, and only then closes the database. The shared handle keeps the writer and the
// database alive until then, even if the cache itself is gone.
QCoro::Task<> closeStore(SharedFuture<> previous, std::shared_ptr<StoreHandle> handle)
{
    co_await previous;
    co_await handle->writer->tail();
    // A failed close is logged and goes no further: a later store's open waits on this chain and
    // must not fail because of an earlier store.
    try {
        co_await handle->database->close();
    } catch (const std::exception &error) {
        logLine(QString::fromLatin1("[EntityCache] Close failed: ") + QString::fromStdString(error.what()));
    }
}

// Rows of the older JSON cache: kinds with a fetched time become a full fill, the others join the
// kind's current fill generation. One transaction, so a failed import leaves nothing half-done.
void importLegacyRows(Connection &connection, const LegacyCache &cache)
{
    // In a new store a kind with a fetched time ends at fill 1 and marked complete. A kind without
    // one gets its rows at fill 0 and no metadata row, so it does not pass for a fetched
    // collection.
    for (const auto &[kind, rows] : cache.rowsByKind) {
        const auto fetchedAt = cache.fetchedAtByKind.find(kind);
        if (fetchedAt != cache.fetchedAtByKind.end()) {
            std::vector<EncodedRow> encoded;
            encoded.reserve(rows.size());
            for (const LegacyRow &row : rows)
                encoded.push_back(EncodedRow{row.data.toUtf8(), row.id, row.version});
            fillCollection(connection, kind, encoded, fetchedAt->second);
            continue;
        }
        for (const LegacyRow &row : rows)
            query(connection, kUpsertRowKeepingFill, {kind, row.id, row.data, bindable(row.version)});
    }
}

// Not coroutines: the workers' functions are built outside any coroutine frame.
QFuture<LegacyCache> readLegacyInBackground(const QString &directory)
{
    // The directory is captured by value, as the worker can outlast the caller's string.
    return QtConcurrent::run([directory] { return readLegacyCacheDirectory(directory); });
}

QFuture<void> discardOthersInBackground(const StoreLocation &location)
{
    return QtConcurrent::run([location] { discardOthers(location); });
}

QCoro::Task<> importInTransaction(LocalDatabase &database, LegacyCache cache)
{
    // The closure owns the cache's rows, so importLegacyRows can read them on the worker after
    // this function has returned.
    return database.transaction(
        [cache = std::move(cache)](Connection &connection) { importLegacyRows(connection, cache); });
}

QCoro::Task<bool> clearInTransaction(LocalDatabase &database)
{
    // The answer of clearSyncedData is passed on unchanged. signOutClear keeps the store file when
    // it is true and deletes it when it is false.
    return database.transaction(clearSyncedData);
}

QCoro::Task<> touchInTransaction(LocalDatabase &database, QString kind, qint64 fetchedAtMs)
{
    return database.transaction(
        [kind, fetchedAtMs](Connection &connection) { touchFetched(connection, kind, fetchedAtMs); });
}

// Carries the older JSON cache of the location into its store once; the files go only after the
// rows are in, so a failure retries on the next open. Never fails the open.
QCoro::Task<> importLegacyFiles(std::shared_ptr<LocalDatabase> database, StoreLocation location)
{
    // An ordinary open ends here, since the directory is gone after a finished import.
    const QString directory = legacyCacheDirectory(location);
    if (!QFileInfo(directory).isDir())
        co_return;
    try {
        LegacyCache cache = co_await readLegacyInBackground(directory);
        // Counted for the log line before the cache is moved into the transaction.
        const qsizetype kinds = qsizetype(cache.rowsByKind.size());
        co_await importInTransaction(*database, std::move(cache));
        if (!QDir(directory).removeRecursively())
            throw std::runtime_error("could not delete " + directory.toStdString());
        logLine(QString::fromLatin1("[EntityCache] imported %1 types from files").arg(kinds));
        sweepLegacyFiles(directory);
    } catch (...) {
        logLine(QString::fromLatin1("[EntityCache] legacy import failed: ") +
                exceptionMessage(std::current_exception()));
    }
}

// Reads no table. It is run so that a store that cannot be used shows it at the open and not at
// the first real read.
const QString kOpenProbe = QString::fromLatin1("SELECT 1");

// The first task of a store's writer queue: the store opens only after the stores of earlier
// scopes have closed, so two connections never write at once and a file about to be deleted is
// never reopened underneath its deletion.
QCoro::Task<> openStoreFiles(SharedFuture<> earlierClosings, std::shared_ptr<LocalDatabase> database,
                             StoreLocation location, Completer<> opened, std::function<void(QString)> setAside)
{
    // Waiting inside the job, not before queueing it, lets callers queue writes on the new handle
    // at once; they run after the open.
    co_await earlierClosings;
    // The failure goes to those awaiting `opened`, and openStore then drops the handle. The job
    // itself ends normally.
    try {
        co_await database->execute(kOpenProbe);
    } catch (...) {
        opened.completeError(std::current_exception());
        co_return;
    }
    // Asked for after the probe has used the database. The file is reported before anyone learns
    // that the store is open.
    if (auto aside = database->takeSetAsideFile())
        setAside(std::move(*aside));
    // Finished before `opened` completes, so the first index read already sees the imported kinds.
    co_await importLegacyFiles(database, location);
    // Mostly there is no other user's store: the open then answers without waiting for a worker and
    // a turn of this thread, which at start-up is busy making the window.
    if (hasOtherStores(location))
        co_await discardOthersInBackground(location);
    // Completed last: whoever awaits it finds the older rows imported and other stores dealt with.
    opened.complete();
}

// Takes the groups by value, so the texts live in the coroutine's frame and the references into
// the map stay valid while a kind is decoded on a worker.
QCoro::Task<std::map<QString, CachedRows>> decodeGrouped(std::map<QString, std::vector<StoredRowText>> groups)
{
    // The sum over all kinds decides, not the size of each. Many small kinds decoded one after the
    // other would hold up this thread as long as one large kind.
    std::size_t total = 0;
    for (const auto &group : groups)
        total += group.second.size();
    std::map<QString, CachedRows> decoded;
    for (auto &[kind, rows] : groups) {
        // Below the limit everything is decoded here, without a suspension. Otherwise the kinds go
        // to a worker one after the other.
        if (total < kLargeRowCount) {
            decoded[kind] = decodeRowsNow(std::move(rows));
        } else {
            CachedRows kindRows = co_await decodeRowsInBackground(std::move(rows));
            decoded[kind] = std::move(kindRows);
        }
    }
    co_return decoded;
}

} // namespace

// The index and the decoded rows of the kinds asked for, read in one go at start-up. Declared
// outside the unnamed namespace because members of EntityCache name it in their signatures.
struct StoreBootRead {
    IndexRows index;
    // Has an entry for each kind asked for, empty when the kind has no visible rows. warmKinds
    // relies on that to tell "read and empty" from "not read".
    std::map<QString, CachedRows> rows;
};

namespace {

// Not a coroutine: the worker's function is built outside any coroutine frame.
QCoro::Task<std::shared_ptr<StoreBootRead>> readBootRows(LocalDatabase &database, QStringList kinds)
{
    // Index, row texts and decoding are done in one job, so the event loop only receives the
    // finished result.
    return database.run([kinds = std::move(kinds)](Connection &connection) {
        auto read = std::make_shared<StoreBootRead>();
        read->index = detail::InWriteTransaction<IndexRows (*)(Connection &)>{readIndexRows}(connection);
        std::vector<StoredRow> stored =
            readStoredRows(connection, visibleRowsOfKindsSql(kinds), kindParams(kinds));
        // Decoded directly whatever the number of rows, since this already runs on the database
        // worker and not on the event loop.
        for (auto &[kind, rows] : groupByKind(kinds, std::move(stored)))
            read->rows[kind] = decodeRowsNow(std::move(rows));
        return read;
    });
}

} // namespace

// Pads with zeros to a fixed width: 7 March 2024 becomes "2024-03-07". Keys of four-digit years
// therefore sort as text in date order.
QString formatDateKey(const QDate &day)
{
    return QString::fromLatin1("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

// Writes fetched_at only. The cursor, complete flag and fill of an existing metadata row keep
// their values, and a kind without a metadata row gets one.
void touchFetched(Connection &connection, const QString &kind, qint64 fetchedAtMs)
{
    writeCollectionMeta(connection, kind, {{QString::fromLatin1("fetched_at"), fetchedAtMs}});
}

// A kind without metadata is at fill 0, the same number that the COALESCE in kUpsertRowKeepingFill
// gives its rows. The first full fill is therefore 1 and outranks them.
qint64 currentFill(Connection &connection, const QString &kind)
{
    const auto rows =
        query(connection, QString::fromLatin1("SELECT fill FROM collection_meta WHERE type = ?"), {kind});
    return rows.empty() ? 0 : rows.front().value(QString::fromLatin1("fill")).toLongLong();
}

// Replaces a kind's rows by numbering fills. At fill 4, fetched rows a and b are written with fill
// 5; a stored c without pending changes is still at 4 and is deleted, while a d with pending
// changes stays. It must run inside a transaction, as the steps are not valid on their own.
qint64 fillCollection(Connection &connection, const QString &kind, const std::vector<EncodedRow> &rows,
                      std::optional<qint64> fetchedAtMs)
{
    const qint64 fill = currentFill(connection, kind) + 1;
    upsertFilledRows(connection, kind, fill, rows);
    // Has to follow the upsert. A stored row with a higher version than the fetched one keeps its
    // data and only moves to the new fill; deleting first would lose that data.
    query(connection,
          QString::fromLatin1("DELETE FROM entity_rows WHERE type = ? AND fill < ? AND pending = 0"),
          {kind, fill});
    // Without a fetched time the column is left out, so an earlier stored time is not overwritten
    // with nothing.
    PartialRow meta;
    if (fetchedAtMs)
        meta.emplace_back(QString::fromLatin1("fetched_at"), *fetchedAtMs);
    // A full fill leaves no page outstanding, so the kind is marked complete whatever a paged
    // fetch had recorded before.
    meta.emplace_back(QString::fromLatin1("complete"), 1);
    meta.emplace_back(QString::fromLatin1("fill"), fill);
    writeCollectionMeta(connection, kind, meta);
    return fill;
}

// Merges part of a collection. The fill does not move, so rows that the page does not mention
// stay, in contrast to fillCollection.
void applyPageSql(Connection &connection, const QString &kind, qint64 fill,
                  const std::vector<EncodedRow> &rows, const QStringList &deleted, const QStringList &gone,
                  PageMergeMode mode)
{
    upsertFilledRows(connection, kind, fill, rows, mode);
    // A row with pending changes outlasts the deletion, because those changes have still to be
    // sent or settled.
    for (const QString &id : deleted)
        query(connection,
              QString::fromLatin1("DELETE FROM entity_rows WHERE type = ? AND id = ? AND pending = 0"),
              {kind, id});
    // Only rows with pending changes are flagged. The visible selects then skip them, while the
    // row and its pending work stay in the store.
    for (const QString &id : gone)
        query(
            connection,
            QString::fromLatin1("UPDATE entity_rows SET gone = 1 WHERE type = ? AND id = ? AND pending > 0"),
            {kind, id});
}

// Fills in each option that was not given, so the other methods can use the workers, the clock and
// the two functions without testing them.
EntityCache::EntityCache(EntityCacheOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    // A pool is made only when none is handed in. The cache owns just its own pool; a given one
    // must outlive it.
    if (!m_options.workers)
        m_ownWorkers = std::make_unique<QThreadPool>();
    m_workers = m_options.workers ? m_options.workers : m_ownWorkers.get();
    if (!m_options.openDatabase)
        m_options.openDatabase = [](const QString &file) { return openLocalDatabase(file); };
    if (!m_options.clock)
        m_options.clock = &SystemClock::instance();
    if (!m_options.applicationSupportDirectory) {
        // An empty path means that the platform has no such directory. It is passed on as no
        // value, which ready() turns into its lasting failure.
        m_options.applicationSupportDirectory = []() -> std::optional<QString> {
            const QString directory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            return directory.isEmpty() ? std::nullopt : std::optional<QString>(directory);
        };
    }
    // A given root holds from the start. Otherwise m_root stays unset until ready() finds it, and
    // until then currentLocation() has no answer.
    if (!m_options.rootDirectory.isEmpty())
        m_root = m_options.rootDirectory;
    if (m_options.releaseBus)
        m_options.releaseBus->join(this);
}

EntityCache::~EntityCache()
{
    // The bus keeps a plain pointer to this cache, so it has to let go of it before the object is
    // destroyed.
    if (m_options.releaseBus)
        m_options.releaseBus->leave(this);
    closeHandle();
}

// Cut to whole milliseconds in UTC, the form in which fetched_at is stored, so a time held in
// memory equals the one read back later.
QDateTime EntityCache::now() const
{
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_options.clock->now().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(sinceEpoch.count(), Qt::UTC);
}

// --- scope -------------------------------------------------------------------------------------

void EntityCache::ensureServerScope()
{
    // Asked at the start of most public calls instead of being notified: the first call after a
    // change of server notices it and resets. Without a key function the scope is never set here.
    if (!m_options.serverScopeKey)
        return;
    const QString key = m_options.serverScopeKey();
    if (m_serverScopeKey == key)
        return;
    // The first key is no change: going from no key to "a" just records it, going from "a" to "b"
    // resets. The new key is stored before the reset because a listener may call back into the
    // cache and must find the scope settled.
    const bool changed = m_serverScopeKey.has_value();
    m_serverScopeKey = key;
    if (changed)
        reset();
}

// An identifier that is not valid is treated as no user, so it never reaches a file path.
void EntityCache::setUser(std::optional<QString> userId)
{
    if (userId && !isValidUserId(*userId))
        userId.reset();
    ensureServerScope();
    // Scoping again, even to the same user, is a new session's: its store may open.
    m_signedOutLocation.reset();
    // The same user again keeps memory and the open store; nothing is cleared and nobody is told.
    if (userId == m_userId)
        return;
    // The new user is in place before anyone hears of the reset: a listener that opens the store
    // must open the new user's file under the new generation.
    clearScope();
    m_userId = std::move(userId);
    emit resetHappened();
    if (onUserChanged)
        onUserChanged(m_userId);
}

// Starts a new generation for the same user and server. The store's file stays and is opened again
// by the next access.
void EntityCache::reset()
{
    clearScope();
    emit resetHappened();
}

// Made of the generation and the database file, such as "3:" followed by the path. It differs
// after a reset even when the same file is opened again, so work bound to an earlier session can
// be recognised.
std::optional<QString> EntityCache::sessionKey()
{
    ensureServerScope();
    const auto location = currentLocation();
    if (!location)
        return std::nullopt;
    return QString::number(m_generation) + QLatin1Char(':') + databaseFile(*location);
}

// Empties what belongs to one scope in a single step without a suspension. The user and server key
// stay for the caller to change, and so do the set-aside files, whose entries name their user.
void EntityCache::clearScope()
{
    // Running coroutines hold the old number. They find the difference when they resume and drop
    // their results instead of storing them in the new scope.
    ++m_generation;
    m_rows.clear();
    m_rowLists.clear();
    m_meta.clear();
    m_pending.clear();
    m_knownKinds.clear();
    m_warmedKinds.clear();
    m_warmingKinds.clear();
    m_replacedKinds.clear();
    m_syncedKinds.clear();
    m_changeCounters.clear();
    m_indexLoaded = false;
    m_bootRead.reset();
    // Released before it is dropped: whoever waits on the gate holds its future and would
    // otherwise never go on.
    releaseFirstSyncGate();
    m_firstSyncGate.reset();
    closeHandle();
}

// The writer takes no new jobs from here, but closeStore still waits for those already queued.
// Exchanging the handle for null lets the next access create a new one, whose open waits on the
// chain extended here.
void EntityCache::closeHandle()
{
    if (!m_handle)
        return;
    m_handle->writer->close();
    m_closeChain = SharedFuture<>(closeStore(m_closeChain, std::exchange(m_handle, nullptr)));
}

// All three parts are needed: the root directory, the server key and the user. It does not refresh
// the server key itself, so callers do that first.
std::optional<StoreLocation> EntityCache::currentLocation() const
{
    if (!m_root || !m_userId || !m_serverScopeKey)
        return std::nullopt;
    return makeStoreLocation(*m_root, *m_serverScopeKey, *m_userId);
}

// Returns the current handle or creates one without waiting for the open. As the open is the first
// job in the writer's queue, jobs queued through a fresh handle run after it, and readers that
// wait for the tail wait for it too.
std::shared_ptr<StoreHandle> EntityCache::storeHandle()
{
    // Once close() was called no store opens again, whoever asks.
    if (m_closing)
        return nullptr;
    // Every change of location resets the cache, which drops the handle.
    if (m_handle)
        return m_handle;
    // No store without a full location, nor for the one just signed out, until setUser clears that
    // mark.
    const auto location = currentLocation();
    if (!location || location == m_signedOutLocation)
        return nullptr;
    // Shared by the handle, which offers its future, and the open job, which completes it.
    Completer<> opened;
    // The next write starts before a finished one's caller goes on: a sync that merges its next
    // page when the last one is written keeps the database busy meanwhile.
    m_handle = std::make_shared<StoreHandle>(
        StoreHandle{*location, m_options.openDatabase(databaseFile(*location)),
                    std::make_shared<SerialTaskQueue>("EntityCache", SerialQueue::Handover::NextJobFirst),
                    opened.future()});
    // The open can end after the cache is gone or has changed its user. Hence the weak pointer,
    // and the user's identifier copied at the time of the open.
    auto setAside = [self = QPointer<EntityCache>(this), userId = location->userId](QString path) {
        if (self)
            self->noteSetAside(userId, path);
    };
    auto openJob = [closings = m_closeChain, database = m_handle->database, location = *location, opened,
                    setAside] { return openStoreFiles(closings, database, location, opened, setAside); };
    // Queued before the handle is returned, which is what makes the open the first job. No caller
    // awaits it here; they learn its outcome through `opened`.
    quellory::detach(m_handle->writer->run(std::move(openJob)), QString::fromLatin1("EntityCache"));
    return m_handle;
}

// Only the file name goes to the log; the full path is kept for takeSetAsideStores. The entry
// names its user, who may no longer be the current one.
void EntityCache::noteSetAside(const QString &userId, const QString &path)
{
    logLine(QString::fromLatin1("[EntityCache] unreadable store moved aside to ") + QFileInfo(path).fileName() +
            QString::fromLatin1("; a fresh store took its place"));
    m_setAsideStores.emplace_back(userId, path);
    emit storeSetAside();
}

// Hands over the current user's paths once and removes them. Entries of other users wait until
// those users are current, and with no user set nothing matches.
QStringList EntityCache::takeSetAsideStores()
{
    QStringList taken;
    std::erase_if(m_setAsideStores, [this, &taken](const std::pair<QString, QString> &entry) {
        if (entry.first != m_userId)
            return false;
        taken.append(entry.second);
        return true;
    });
    return taken;
}

// Final: m_closing is never taken back. The task ends when the queued writes are done and the
// databases of this and earlier scopes are closed.
QCoro::Task<> EntityCache::close()
{
    m_closing = true;
    closeHandle();
    const SharedFuture<> closed = m_closeChain;
    co_await closed;
}

// Settles the root directory once. A failure is remembered, so later calls throw the same error
// without asking the platform again.
QCoro::Task<> EntityCache::ready()
{
    if (!m_root && !m_rootFailure) {
        if (const auto directory = m_options.applicationSupportDirectory())
            m_root = QDir(*directory).filePath(QString::fromLatin1("Quellory"));
        else
            m_rootFailure = QString::fromLatin1("the platform gives no application support directory");
    }
    if (m_rootFailure)
        throw std::runtime_error(m_rootFailure->toStdString());
    // Makes this a coroutine even though nothing is awaited, so the exception above travels in the
    // task and reaches the caller at its co_await.
    co_return;
}

// Gives an open store or null and turns failures into log lines, so callers test the handle and
// need no catch of their own.
QCoro::Task<std::shared_ptr<StoreHandle>> EntityCache::openStore()
{
    const auto alive = m_alive.token();
    try {
        co_await ready();
    } catch (...) {
        logLine(QString::fromLatin1("[EntityCache] No store directory: ") +
                exceptionMessage(std::current_exception()));
        co_return std::shared_ptr<StoreHandle>();
    }
    if (!alive)
        co_return std::shared_ptr<StoreHandle>();
    ensureServerScope();
    const auto handle = storeHandle();
    if (!handle)
        co_return handle;
    // Copied out of the handle, as the cache may let go of its handle during the wait.
    const SharedFuture<> opened = handle->opened;
    std::optional<QString> failure;
    try {
        co_await opened;
    } catch (...) {
        failure = exceptionMessage(std::current_exception());
    }
    // Another handle by now means that the scope moved on or that another waiter has already
    // dropped this one. Checked before the failure is handled, so that closeHandle() cannot close
    // a newer store.
    if (!alive || m_handle != handle)
        co_return std::shared_ptr<StoreHandle>();
    if (failure) {
        logLine(QString::fromLatin1("[EntityCache] Could not open the store: ") + *failure);
        // The next access tries again with a new handle.
        closeHandle();
        co_return std::shared_ptr<StoreHandle>();
    }
    co_return handle;
}

// Queues the clearing behind the writes already waiting, closes the writer, and resets memory
// after the clearing has ended. The file itself is deleted only if nothing was left in it that has
// to be kept.
QCoro::Task<> EntityCache::signOutClear()
{
    const auto alive = m_alive.token();
    const auto handle = co_await openStore();
    if (!alive || !handle)
        co_return;
    const StoreLocation location = handle->location;
    const quint64 generation = m_generation;
    auto clearJob = [database = handle->database] { return clearInTransaction(*database); };
    QCoro::Task<bool> clearing = handle->writer->run(std::move(clearJob));
    // Nothing queued from now on may reach the store that is about to be cleared or deleted.
    handle->writer->close();
    // Stays true if the clearing throws, so a store that could not be cleared keeps its file.
    bool left = true;
    try {
        left = co_await clearing;
    } catch (...) {
        logLine(QString::fromLatin1("[EntityCache] Sign-out clear failed: ") +
                exceptionMessage(std::current_exception()));
    }
    // A scope taken since belongs to a later sign-in: neither its memory nor its files are ours.
    if (!alive || generation != m_generation)
        co_return;
    // Until the scope moves on, nothing reopens the signed-out store: a reader woken by the reset
    // would keep its files from being deleted, or make them again afterwards.
    m_signedOutLocation = location;
    reset();
    // The generation is read after reset(), which raised it. deleteStoreFiles compares against
    // this new number and stops if the scope moves once more.
    if (!left)
        co_await deleteStoreFiles(location, m_generation);
}

// Works for an account that need not be the current one: the location is built from the given
// identifier, with the current root and server.
QCoro::Task<> EntityCache::forgetAccount(QString userId)
{
    ensureServerScope();
    if (!m_root || !m_serverScopeKey || !isValidUserId(userId))
        co_return;
    const auto location = makeStoreLocation(*m_root, *m_serverScopeKey, userId);
    if (!location)
        co_return;
    // For the current user the writer is closed first, so nothing more is queued on a store about
    // to be deleted. The detach() without arguments is not quellory::detach, which lets a task run
    // on by itself.
    if (m_userId == userId) {
        if (m_handle)
            m_handle->writer->close();
        detach();
    }
    const auto alive = m_alive.token();
    co_await deleteStoreFiles(*location, m_generation);
    if (!alive)
        co_return;
    const QString legacy = legacyCacheDirectory(*location);
    // Files of the older cache that cannot be deleted are reported in the log and do not fail the
    // call.
    if (QFileInfo(legacy).isDir() && !QDir(legacy).removeRecursively())
        logLine(
            QString::fromLatin1("[EntityCache] legacy files of a deleted account kept: could not delete ") +
            legacy);
}

// Waits until this cache has closed the store, then until other caches on the bus have, and only
// then looks whether it may delete. Both waits give others time to open it again, so the check
// must come after them.
QCoro::Task<> EntityCache::deleteStoreFiles(StoreLocation location, quint64 generation)
{
    const auto alive = m_alive.token();
    const SharedFuture<> closings = m_closeChain;
    co_await closings;
    if (!alive)
        co_return;
    if (const auto bus = m_options.releaseBus) {
        co_await bus->releaseElsewhere(location, this);
        if (!alive)
            co_return;
    }
    // A store reopened meanwhile (a quick sign-in again) is in use: deleting it would lose it.
    if (generation != m_generation || (m_handle && m_handle->location == location)) {
        logLine(QString::fromLatin1("[StoreScope] kept ") + QFileInfo(databaseFile(location)).fileName() +
                QString::fromLatin1(": reopened"));
        co_return;
    }
    // Nothing is awaited between the check above and this call, so no code on this thread can
    // reopen the store in between.
    deleteDatabaseFiles(location);
}

// Called through the bus by another cache that wants the file gone; it returns once this cache's
// closings are done.
QCoro::Task<> EntityCache::releaseStore(StoreLocation location)
{
    // A cache that points at the location without an open handle counts too, because its next read
    // would open the file again.
    const bool holds = (m_handle && m_handle->location == location) || currentLocation() == location;
    if (!holds)
        co_return;
    detach();
    const SharedFuture<> closings = m_closeChain;
    co_await closings;
}

// Holds plain pointers: a cache joins in its constructor and leaves in its destructor, which keeps
// the list valid.
void StoreReleaseBus::join(EntityCache *cache)
{
    m_caches.push_back(cache);
}

void StoreReleaseBus::leave(EntityCache *cache)
{
    std::erase(m_caches, cache);
}

QCoro::Task<> StoreReleaseBus::releaseElsewhere(StoreLocation location, const EntityCache *asking)
{
    // A copy of the list, because caches can join or leave during the awaits below and would
    // invalidate the iteration. A QPointer turns null when its cache is destroyed, and that one is
    // skipped.
    std::vector<QPointer<EntityCache>> others;
    for (EntityCache *cache : m_caches) {
        if (cache != asking)
            others.emplace_back(cache);
    }
    for (const QPointer<EntityCache> &cache : others) {
        if (cache)
            co_await cache->releaseStore(location);
    }
}

// --- reading -----------------------------------------------------------------------------------

QCoro::Task<> EntityCache::prepare()
{
    // Opens the store and loads the index ahead of the first read. Failures are logged on the way
    // and are not reported to the caller.
    co_await loadIndex();
}

// Loads kinds, metadata and pending marks once for each scope. Null means that no store opened or
// that the scope changed; after a failed index read the handle is still returned, and the next
// call tries again because m_indexLoaded stayed false.
QCoro::Task<std::shared_ptr<StoreHandle>> EntityCache::loadIndex()
{
    const auto alive = m_alive.token();
    auto handle = co_await openStore();
    if (!alive)
        co_return std::shared_ptr<StoreHandle>();
    if (!handle || m_indexLoaded)
        co_return handle;
    const quint64 generation = m_generation;
    std::optional<IndexRows> index;
    QString failure;
    try {
        // A start-up read under way already holds the index, so it is used up before the store is
        // asked again.
        const std::shared_ptr<StoreBootRead> boot = co_await takeBootRead(handle);
        // Another read of the index (the boot read's taker) may have ended meanwhile.
        if (alive && generation == m_generation && m_indexLoaded)
            co_return handle;
        if (boot) {
            index = boot->index;
        } else {
            // Writes queued earlier have to land first, or the index would miss their kinds and
            // pending counts.
            co_await handle->writer->tail();
            index = co_await handle->database->transaction(readIndexRows);
        }
    } catch (...) {
        failure = exceptionMessage(std::current_exception());
    }
    if (!alive || generation != m_generation)
        co_return std::shared_ptr<StoreHandle>();
    if (!index) {
        logLine(QString::fromLatin1("[EntityCache] Index read failed: ") + failure);
        co_return handle;
    }
    // Two callers can get this far with an index each. Only the first is applied: the second could
    // put older pending marks over changes made since.
    if (!m_indexLoaded) {
        applyIndex(index->kinds, index->metas, index->pending);
        m_indexLoaded = true;
    }
    co_return handle;
}

void EntityCache::applyIndex(const std::vector<SqlRow> &kinds, const std::vector<SqlRow> &metas,
                             const std::vector<SqlRow> &pending)
{
    // Kinds are collected from the rows and from the metadata. A kind that was fetched but has no
    // rows is known only through its metadata; without it loadRows would refuse the kind instead
    // of answering with an empty collection.
    for (const SqlRow &row : kinds)
        m_knownKinds.insert(row.value(QString::fromLatin1("type")).toString());
    for (const SqlRow &row : metas) {
        const CollectionMetaData stored = readCollectionMeta(row);
        m_knownKinds.insert(stored.type);
        CollectionMeta meta;
        if (stored.fetchedAt)
            meta.fetchedAt = QDateTime::fromMSecsSinceEpoch(*stored.fetchedAt, Qt::UTC);
        meta.cursor = stored.cursor;
        meta.complete = stored.complete;
        meta.horizon = stored.horizon;
        m_meta[stored.type] = meta;
    }
    for (const SqlRow &row : pending) {
        // Hidden and gone become one flag, as both keep the row out of the visible rows while its
        // changes are pending.
        const EntityRow stored = readEntityRow(row);
        m_pending[stored.type][stored.id] = PendingMark{stored.hidden || stored.gone, stored.pending};
    }
}

// True means that the kind's rows are in memory. False means no store, a kind the store does not
// know, or a failed read.
QCoro::Task<bool> EntityCache::loadRows(QString kind)
{
    ensureServerScope();
    const auto alive = m_alive.token();
    std::shared_ptr<StoreHandle> handle;
    // A warm-up reading the kind is waited for rather than read beside, also one that began while
    // this read waited for the index (the boot's warm-up and the first screens start together).
    for (bool indexRead = false;; indexRead = true) {
        // The loop runs twice at most: the first pass looks at memory and warm-ups and then loads
        // the index, the second looks again, since both can have changed during that wait.
        if (m_rows.contains(kind))
            co_return true;
        if (const auto warming = m_warmingKinds.find(kind); warming != m_warmingKinds.end()) {
            // Copied, because warmKinds removes the map entry when it ends, while this read still
            // waits on it.
            const SharedFuture<> read = warming->second;
            co_await read;
            if (!alive)
                co_return false;
            if (m_rows.contains(kind))
                co_return true;
        }
        if (indexRead)
            break;
        handle = co_await loadIndex();
        // An unknown kind ends here without a query, and memory is not given an empty collection
        // for it.
        if (!alive || !handle || !m_knownKinds.contains(kind))
            co_return false;
    }
    const bool loaded = co_await loadType(kind, handle);
    co_return loaded;
}

// Reads without blocking writers and accepts the result only if memory did not change meanwhile.
// After three disturbed attempts it gives up and answers false.
QCoro::Task<bool> EntityCache::loadType(QString kind, std::shared_ptr<StoreHandle> handle)
{
    const auto alive = m_alive.token();
    const quint64 generation = m_generation;
    try {
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Noted before the wait for the writer. If it is 12 now and a write makes it 13 during
            // the read, the rows read are thrown away and the next attempt starts from 13. The
            // number covers all kinds, so a change to another kind also causes a new attempt.
            const quint64 revision = m_revision;
            co_await handle->writer->tail();
            std::vector<StoredRowText> stored = co_await selectVisibleRowTexts(*handle->database, kind);
            if (!alive)
                co_return false;
            CachedRows decoded = co_await decodeRows(std::move(stored), m_workers);
            if (!alive || generation != m_generation)
                co_return false;
            // Called before the checks below, so a change made by the callback is noticed by them.
            if (m_options.afterKindRead)
                m_options.afterKindRead(kind);
            // Another load or a full fetch got there first. Its rows may already carry later
            // changes, so they stay.
            if (m_rows.contains(kind))
                co_return true;
            // A change of memory while the read ran could be missing from what was read.
            if (revision == m_revision) {
                m_rows[kind] = std::make_shared<CachedRows>(std::move(decoded));
                co_return true;
            }
        }
    } catch (...) {
        logLine(QString::fromLatin1("[EntityCache] Read failed for %1: %2")
                    .arg(kind, exceptionMessage(std::current_exception())));
    }
    co_return false;
}

namespace {

// A copy of `rows`. Copying a row's pointer counts it on the row's own block, which a list of a
// hundred thousand rows finds out of the processor's cache row after row, each waiting for the
// one before: the blocks are fetched some rows ahead, so that their waits overlap.
std::vector<CachedRow> copiedRows(const std::vector<CachedRow> &rows)
{
    constexpr std::size_t kAhead = 16;
    std::vector<CachedRow> copy;
    copy.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The last 16 rows have none that far ahead; the test keeps the index inside the list.
        if (i + kAhead < rows.size())
            prefetchCount(rows[i + kAhead]);
        copy.push_back(rows[i]);
    }
    return copy;
}

} // namespace

// Keeps a flat list beside the map, so repeated reads do not walk the map. A different collection
// or size is noticed here, but a row replaced in place changes neither. For that markChanged must
// erase the list, so code that changes a collection has to call it.
std::vector<CachedRow> EntityCache::rowList(const QString &kind, const CachedRows &rows)
{
    RowList &made = m_rowLists[kind];
    if (made.rows != &rows || made.list.size() != rows.size()) {
        made.rows = &rows;
        made.list.clear();
        made.list.reserve(rows.size());
        for (const auto &entry : rows)
            made.list.push_back(entry.second);
    }
    return copiedRows(made.list);
}

// The pointer refers to the collection in m_rows and is good only until that entry is replaced or
// erased. Fetch it again after a co_await.
CachedRows *EntityCache::rowsOf(const QString &kind)
{
    const auto found = m_rows.find(kind);
    return found == m_rows.end() ? nullptr : found->second.get();
}

// No value means that the kind could not be loaded; an empty list means that it was loaded and has
// no rows.
QCoro::Task<std::optional<std::vector<CachedRow>>> EntityCache::readRowList(QString kind)
{
    const auto alive = m_alive.token();
    const bool loaded = co_await loadRows(kind);
    if (!alive || !loaded)
        co_return std::nullopt;
    // rowsNow looks the kind up again and checks the server scope, so a reset that happened
    // meanwhile gives no value instead of old rows.
    co_return rowsNow(kind);
}

QCoro::Task<std::optional<std::vector<Json>>> EntityCache::readSnapshot(QString kind)
{
    const auto alive = m_alive.token();
    const bool loaded = co_await loadRows(kind);
    if (!alive || !loaded)
        co_return std::nullopt;
    co_return snapshotNow(kind);
}

// Never waits and never loads: it answers from memory alone. The returned list shares the rows
// themselves and copies only the pointers.
std::optional<std::vector<CachedRow>> EntityCache::rowsNow(const QString &kind)
{
    ensureServerScope();
    const CachedRows *rows = rowsOf(kind);
    if (!rows)
        return std::nullopt;
    return rowList(kind, *rows);
}

std::optional<std::vector<Json>> EntityCache::snapshotNow(const QString &kind)
{
    ensureServerScope();
    const CachedRows *rows = rowsOf(kind);
    if (!rows)
        return std::nullopt;
    // Full JSON copies that the caller may change without touching the cache. For large kinds
    // rowsNow is far cheaper, since it shares the rows.
    std::vector<Json> copies;
    copies.reserve(rows->size());
    for (const auto &entry : *rows)
        copies.push_back(*entry.second->json());
    return copies;
}

// Answers from memory and from the kinds known so far. Those in the store are added when the index
// is loaded, so callers that need them await prepare() first.
bool EntityCache::hasKind(const QString &kind)
{
    ensureServerScope();
    return m_rows.contains(kind) || m_knownKinds.contains(kind);
}

// All three parts are needed. The counters start again from 0 after a reset, which the generation
// tells apart, and a load puts a new collection in place without counting a change, which the
// address shows.
ChangeStamp EntityCache::changeStamp(const QString &kind)
{
    ensureServerScope();
    // The kind's own count of changes: a change to another kind leaves its decodes standing.
    return ChangeStamp{m_generation, changeCounter(kind), rowsOf(kind)};
}

// Looks up without inserting; a kind that has not changed in this scope is at 0.
quint64 EntityCache::changeCounter(const QString &kind) const
{
    const auto found = m_changeCounters.find(kind);
    return found == m_changeCounters.end() ? 0 : found->second;
}

// When the kind is in memory, memory has the last word, and an absent row gives no value without
// asking the store. Otherwise just this row is read, without loading the kind.
QCoro::Task<std::optional<Json>> EntityCache::readOne(QString kind, QString id)
{
    ensureServerScope();
    if (!m_userId)
        co_return std::nullopt;
    if (const CachedRows *rows = rowsOf(kind)) {
        const auto found = rows->find(id);
        if (found == rows->end())
            co_return std::nullopt;
        Json copy = *found->second->json();
        co_return copy;
    }
    std::optional<Json> stored = co_await readStoredRow(kind, id);
    co_return stored;
}

// Takes the handle without openStore(); waiting for the writer's tail below covers the open as
// well as the queued writes.
QCoro::Task<std::optional<Json>> EntityCache::readStoredRow(QString kind, QString id)
{
    const auto handle = storeHandle();
    if (!handle)
        co_return std::nullopt;
    try {
        co_await handle->writer->tail();
        SqlParams params{kind, id};
        const auto rows = co_await handle->database->select(
            QString::fromLatin1(
                "SELECT id, data FROM entity_rows WHERE type = ? AND id = ? AND hidden = 0 AND gone = 0"),
            params);
        CachedRows decoded = decodeRowsNow(rowTexts(rows));
        if (decoded.empty())
            co_return std::nullopt;
        Json row = *decoded.begin()->second->json();
        co_return row;
    } catch (...) {
        logLine(QString::fromLatin1("[EntityCache] Read failed for %1/%2: %3")
                    .arg(kind, id, exceptionMessage(std::current_exception())));
    }
    co_return std::nullopt;
}

// Rows with pending changes that can still be seen, in the order of their identifiers. Rows with a
// pending deletion, or gone at the service, are left out.
QStringList EntityCache::visiblePendingIds(const QString &kind) const
{
    QStringList ids;
    const auto found = m_pending.find(kind);
    if (found == m_pending.end())
        return ids;
    for (const auto &[id, mark] : found->second) {
        if (!mark.hidden)
            ids.push_back(id);
    }
    return ids;
}

std::optional<PendingMark> EntityCache::pendingMark(const QString &kind, const QString &id) const
{
    const auto kindMarks = m_pending.find(kind);
    if (kindMarks == m_pending.end())
        return std::nullopt;
    const auto found = kindMarks->second.find(id);
    if (found == kindMarks->second.end())
        return std::nullopt;
    return found->second;
}

std::optional<CollectionMeta> EntityCache::collectionMeta(const QString &kind) const
{
    const auto found = m_meta.find(kind);
    if (found == m_meta.end())
        return std::nullopt;
    return found->second;
}

// Gives no value both for a kind without metadata and for one whose metadata has no time, as after
// a derived fill.
std::optional<QDateTime> EntityCache::fetchedAt(const QString &kind)
{
    ensureServerScope();
    const auto meta = collectionMeta(kind);
    return meta ? meta->fetchedAt : std::nullopt;
}

// A kind that was never fetched counts as fetched before any time. A fetch at exactly `time` does
// not.
bool EntityCache::fetchedBefore(const QString &kind, const QDateTime &time)
{
    const auto fetched = fetchedAt(kind);
    return !fetched || *fetched < time;
}

bool EntityCache::isCollectionCurrent(const QString &kind)
{
    ensureServerScope();
    // Tested first: a paged fetch that stopped half way has a cursor and is not complete. It
    // counts as not current even though its written pages have already set a fetched time.
    const auto meta = collectionMeta(kind);
    if (meta && !meta->complete.value_or(false) && meta->cursor)
        return false;
    // Set as soon as a full fetch arrives in this scope, before its rows are written to the store.
    if (m_replacedKinds.contains(kind))
        return true;
    return meta && meta->fetchedAt;
}

// Adds up outbox entries, conflicts and stored rows: two, one and four give 7. With no kinds, or
// an empty list, the rows of all kinds are counted. No value means that the count could not be
// made, which is different from 0.
QCoro::Task<std::optional<qint64>> EntityCache::countUnsynced(std::optional<QStringList> kinds)
{
    const auto handle = storeHandle();
    if (!handle)
        co_return std::nullopt;
    QString rowsTerm = QString::fromLatin1("(SELECT count(*) FROM entity_rows)");
    SqlParams params;
    // An empty list is treated like none, so the IN clause is never built without values.
    if (kinds && !kinds->isEmpty()) {
        rowsTerm = QString::fromLatin1("(SELECT count(*) FROM entity_rows WHERE type IN (%1))")
                       .arg(placeholders(kinds->size()));
        for (const QString &kind : *kinds)
            params.push_back(kind);
    }
    try {
        const auto rows = co_await handle->database->select(
            QString::fromLatin1(
                "SELECT (SELECT count(*) FROM outbox) + (SELECT count(*) FROM conflicts) + ") +
                rowsTerm + QString::fromLatin1(" AS n"),
            params);
        co_return rows.front().value(QString::fromLatin1("n")).toLongLong();
    } catch (...) {
        logLine(QString::fromLatin1("[EntityCache] Count failed: ") +
                exceptionMessage(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> EntityCache::hasUnsyncedWork()
{
    ensureServerScope();
    const auto handle = storeHandle();
    if (!handle)
        co_return false;
    const auto alive = m_alive.token();
    // countUnsynced does not wait for the writer itself, so writes queued just before are let
    // through here first.
    co_await handle->writer->tail();
    if (!alive)
        co_return false;
    // Of the stored rows only editor drafts count as work here; the other kinds contribute through
    // the outbox and the conflicts.
    QStringList drafts;
    drafts.push_back(QString::fromLatin1("editor_draft"));
    const auto count = co_await countUnsynced(drafts);
    co_return count.value_or(0) > 0;
}

QCoro::Task<> EntityCache::pendingWrites()
{
    if (!m_handle)
        co_return;
    // Held on its own, because the cache may drop its handle during the wait. Without a handle
    // nothing is queued and the task ends at once.
    const auto writer = m_handle->writer;
    co_await writer->tail();
}

// --- writing -----------------------------------------------------------------------------------

void EntityCache::markChanged(const QString &kind)
{
    // Each of the three reaches another reader: the revision makes running loads and start-up
    // reads discard their result, the kind's counter changes its stamp, and the erased list is
    // rebuilt by rowList.
    ++m_revision;
    ++m_changeCounters[kind];
    m_rowLists.erase(kind);
}

void EntityCache::upsertMany(const QString &kind, const std::map<QString, Json> &documents)
{
    upsertInEach(QStringList{kind}, documents);
}

void EntityCache::putOne(const QString &kind, const QString &id, const Json &row)
{
    upsertInEach(QStringList{kind}, {{id, row}});
}

void EntityCache::putOneInEach(const QStringList &kinds, const QString &id, const Json &row)
{
    upsertInEach(kinds, {{id, row}});
}

// Changes memory at once and the store later. With kinds A in memory and B not, a document goes
// into A's collection and is written to the store under both; B reads it when it is loaded. Memory
// is not taken back if the write fails.
void EntityCache::upsertInEach(const QStringList &kinds, const std::map<QString, Json> &documents)
{
    ensureServerScope();
    if (!m_userId || documents.empty() || kinds.isEmpty())
        return;
    // The collections to update directly. The function has no suspension, so these pointers stay
    // valid to its end.
    std::vector<CachedRows *> held;
    for (const QString &kind : kinds) {
        markChanged(kind);
        m_knownKinds.insert(kind);
        if (CachedRows *rows = rowsOf(kind))
            held.push_back(rows);
    }
    // A row memory holds is written out once, for memory and the store alike, and shared by every
    // kind; the store writes the others on its own (on a worker when they are many or long).
    std::vector<EncodedRow> encoded;
    // Rows left for the writer's job to encode: all of them when no kind is in memory, and those
    // for which no text was produced here.
    std::map<QString, Json> unwritten;
    for (const auto &[id, row] : documents) {
        if (held.empty()) {
            unwritten.emplace(id, row);
            continue;
        }
        auto [compact, text] = CompactRow::written(row, id);
        for (CachedRows *rows : held)
            (*rows)[id] = compact;
        // A null text means that the row was not written out on this thread, so its JSON goes
        // along with the job.
        if (text.isNull())
            unwritten.emplace(id, row);
        else
            encoded.push_back(EncodedRow{std::move(text), id, compact->version()});
    }
    StoreWrite write = [kinds, encoded = std::move(encoded),
                        unwritten = std::move(unwritten)](std::shared_ptr<LocalDatabase> database) {
        return upsertDocuments(std::move(database), kinds, encoded, unwritten);
    };
    // The task runs up to its first wait right away and is then in the writer's queue, so writes
    // reach the store in the order of the calls.
    quellory::detach(runGuardedWrite(std::move(write), m_generation), QString::fromLatin1("EntityCache"));
}

// Takes the row out of memory now and queues its deletion behind the earlier writes, so an earlier
// upsert of the same row cannot bring it back.
void EntityCache::removeRow(const QString &kind, const QString &id)
{
    ensureServerScope();
    if (!m_userId)
        return;
    markChanged(kind);
    if (CachedRows *rows = rowsOf(kind))
        rows->erase(id);
    StoreWrite write = [kind, id](std::shared_ptr<LocalDatabase> database) {
        return deleteDocument(std::move(database), kind, id);
    };
    quellory::detach(runGuardedWrite(std::move(write), m_generation), QString::fromLatin1("EntityCache"));
}

void EntityCache::applyQueuedEffect(const QStringList &kinds, const QString &id, const Json &change,
                                    bool countPending, QueuedEffectKind operation)
{
    // Shows a queued change in memory and counts it; nothing is written to the store here. An edit
    // of a row that is not in memory changes no row but is still marked as pending.
    ensureServerScope();
    if (!m_userId)
        return;
    for (const QString &kind : kinds) {
        markChanged(kind);
        CachedRows *rows = rowsOf(kind);
        switch (operation) {
        case QueuedEffectKind::Edit:
            if (rows && rows->contains(id)) {
                // Works on a copy, because the compact row may be shared with other kinds and with
                // lists already handed out. Only top-level fields are merged: {a:1, b:2} with the
                // change {b:3} becomes {a:1, b:3}, and a nested object is replaced whole.
                Json edited = *rows->at(id)->json();
                for (auto it = change.begin(); it != change.end(); ++it)
                    edited[it.key()] = it.value();
                (*rows)[id] = CompactRow::of(edited, id);
            }
            break;
        case QueuedEffectKind::Delete:
            if (rows)
                rows->erase(id);
            break;
        case QueuedEffectKind::Create:
            if (rows) {
                // The identifier is set after the copy, so the row carries the one it is stored
                // under whatever the change contained.
                Json created = change.is_object() ? change : Json::object();
                created["id"] = id.toStdString();
                (*rows)[id] = CompactRow::of(created, id);
            }
            m_knownKinds.insert(kind);
            break;
        // Leaves the row as it is, but the count below still applies.
        case QueuedEffectKind::Action:
            break;
        }
        if (countPending) {
            // Creates the mark if there is none. Once hidden by a deletion it stays hidden through
            // later effects, until restoreRow shows it or the mark is erased; two queued effects
            // give a count of 2.
            PendingMark &mark = m_pending[kind][id];
            mark.hidden = operation == QueuedEffectKind::Delete || mark.hidden;
            ++mark.pending;
        }
    }
}

// Undoes the counting of applyQueuedEffect only. The row's former content is put back by
// restoreRow.
void EntityCache::takeBackQueuedEffect(const QStringList &kinds, const QString &id)
{
    for (const QString &kind : kinds) {
        const auto kindMarks = m_pending.find(kind);
        if (kindMarks == m_pending.end())
            continue;
        const auto mark = kindMarks->second.find(id);
        if (mark == kindMarks->second.end())
            continue;
        // A count of 2 becomes 1 and the mark stays; from 1 the mark is erased. A kind without
        // marks left is erased too, so that an entry in m_pending means there is at least one
        // mark.
        if (--mark->second.pending <= 0)
            kindMarks->second.erase(mark);
        if (kindMarks->second.empty())
            m_pending.erase(kindMarks);
        markChanged(kind);
    }
}

// Puts back a row that a queued change altered or removed. An existing mark becomes visible again
// but keeps its count, and a kind not in memory is left to its next load.
void EntityCache::restoreRow(const QString &kind, const QString &id, const Json &row)
{
    if (auto kindMarks = m_pending.find(kind); kindMarks != m_pending.end()) {
        if (auto mark = kindMarks->second.find(id); mark != kindMarks->second.end())
            mark->second.hidden = false;
    }
    if (CachedRows *rows = rowsOf(kind))
        (*rows)[id] = CompactRow::of(row, id);
    markChanged(kind);
}

// Carries the outcome of a settled change into memory. False means that memory has no mark for the
// row and nothing was changed.
bool EntityCache::applySettlement(const QString &kind, const QString &id, RowSettlementKind result,
                                  const QString &landedData)
{
    const auto kindMarks = m_pending.find(kind);
    if (kindMarks == m_pending.end())
        return false;
    const auto mark = kindMarks->second.find(id);
    if (mark == kindMarks->second.end())
        return false;
    markChanged(kind);
    if (result == RowSettlementKind::Decremented) {
        // The row still has pending changes in this case, so the count never drops below 1: 3
        // becomes 2, and 1 stays 1. The row's data is not touched.
        mark->second.pending = std::max<qint64>(mark->second.pending - 1, 1);
        return true;
    }
    kindMarks->second.erase(mark);
    if (kindMarks->second.empty())
        m_pending.erase(kindMarks);
    CachedRows *rows = rowsOf(kind);
    if (!rows)
        return true;
    // Erased before the landed data is parsed. If that data cannot be read, memory has no row
    // instead of one that shows the settled local change.
    rows->erase(id);
    if (result == RowSettlementKind::Removed)
        return true;
    try {
        Json landed = Json::parse(landedData.toStdString());
        if (!landed.is_object())
            throw std::runtime_error("not a JSON object");
        (*rows)[id] = CompactRow::of(landed, id);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[EntityCache] Settled ") + kind + QLatin1Char('/') + id +
                QStringLiteral(" undecodable: ") + QString::fromUtf8(error.what()));
    }
    return true;
}

// The counterpart in memory of the gone flag set by applyPageSql. Rows without pending changes are
// ignored here; the page's merge deals with those.
void EntityCache::markGone(const QString &kind, const QString &id)
{
    const auto kindMarks = m_pending.find(kind);
    if (kindMarks == m_pending.end())
        return;
    const auto mark = kindMarks->second.find(id);
    if (mark == kindMarks->second.end())
        return;
    mark->second.hidden = true;
    if (CachedRows *rows = rowsOf(kind))
        rows->erase(id);
    markChanged(kind);
}

QCoro::Task<> EntityCache::discardPending()
{
    const auto alive = m_alive.token();
    const quint64 generation = m_generation;
    QStringList kinds;
    // The marks are all taken out before the first reload, so no reload can see some of them still
    // standing.
    for (const auto &entry : std::exchange(m_pending, {}))
        kinds.push_back(entry.first);
    for (const QString &kind : kinds)
        markChanged(kind);
    // Collections in memory still show the discarded edits, so they are read again from the store.
    // Kinds not in memory need no reload.
    for (const QString &kind : kinds) {
        if (!m_rows.contains(kind))
            continue;
        co_await reloadKind(kind);
        if (!alive || generation != m_generation)
            co_return;
    }
}

QCoro::Task<bool> EntityCache::reloadKind(QString kind)
{
    // Loading does nothing for a kind already in memory, so the collection is dropped first. If
    // the load then fails, the kind stays unloaded.
    if (m_rows.erase(kind) > 0)
        markChanged(kind);
    const bool loaded = co_await loadRows(kind);
    co_return loaded;
}

// Lets memory follow rows already pruned from the store. Rows with a pending mark are kept.
void EntityCache::dropPrunedRows(const QString &kind, const QStringList &ids)
{
    CachedRows *rows = rowsOf(kind);
    if (!rows)
        return;
    const auto marks = m_pending.find(kind);
    bool dropped = false;
    for (const QString &id : ids) {
        if (marks != m_pending.end() && marks->second.contains(id))
            continue;
        // The erase stands first on purpose: with `dropped` on the left, the || would skip all
        // erasures after the first success.
        dropped = rows->erase(id) > 0 || dropped;
    }
    if (dropped)
        markChanged(kind);
}

QCoro::Task<bool> EntityCache::runGuardedWrite(StoreWrite write, quint64 generation)
{
    // Compared before a handle is fetched. Otherwise a write made for one user could open and
    // reach the store of the next.
    if (generation != m_generation)
        co_return false;
    const auto handle = storeHandle();
    if (!handle)
        co_return false;
    // A named job: g++ 12 destroys a lambda built inside a co_await expression twice.
    auto job = [database = handle->database, write = std::move(write)] { return write(database); };
    // The job holds the database and no part of the cache, and no member is used after the wait,
    // so the write can finish even if the cache is destroyed meanwhile. A failure is reported as
    // false.
    try {
        co_await handle->writer->run(std::move(job));
        co_return true;
    } catch (...) {
        // The writer queue has logged it.
    }
    co_return false;
}

QCoro::Task<bool> EntityCache::runDatabaseWrite(quint64 generation, StoreWrite write)
{
    // Done first, so a change of server raises the generation and the write is turned away by
    // runGuardedWrite.
    ensureServerScope();
    const bool written = co_await runGuardedWrite(std::move(write), generation);
    co_return written;
}

// Loads several kinds with one select. The start-up read is begun before loadIndex, at a time when
// no store handle exists yet, and loadIndex and warmKinds then both take from it.
QCoro::Task<> EntityCache::warmUp(QStringList kinds)
{
    ensureServerScope();
    const auto alive = m_alive.token();
    const quint64 generation = m_generation;
    // The rows a boot read holds are taken by this warm-up or by none.
    const auto releaseBootRead = qScopeGuard([this, alive, generation, began = beginBootRead(kinds)] {
        // Only the warm-up that began the read drops it. `alive` is tested before m_generation,
        // because the cache itself may be gone.
        if (began && alive && generation == m_generation)
            m_bootRead.reset();
    });
    const auto handle = co_await loadIndex();
    if (!alive || !handle)
        co_return;
    // Kinds already loaded, warmed earlier, unknown to the store or named twice in the list are
    // passed over.
    QStringList wanted;
    std::vector<SharedFuture<>> joined;
    for (const QString &kind : kinds) {
        if (m_rows.contains(kind) || m_warmedKinds.contains(kind) || !m_knownKinds.contains(kind) ||
            wanted.contains(kind))
            continue;
        // A kind another warm-up is reading is not read a second time: this one waits for that read.
        if (const auto warming = m_warmingKinds.find(kind); warming != m_warmingKinds.end())
            joined.push_back(warming->second);
        else
            wanted.push_back(kind);
    }
    if (!wanted.isEmpty())
        co_await warmKinds(std::move(wanted), handle);
    // Waited for last, so this warm-up's own read does not stand idle behind another one.
    for (const SharedFuture<> &other : joined)
        co_await other;
}

// One completer serves all the kinds. They are registered before the first suspension, so a load
// that comes in meanwhile finds them and waits instead of reading the same rows.
QCoro::Task<> EntityCache::warmKinds(QStringList wanted, std::shared_ptr<StoreHandle> handle)
{
    const auto alive = m_alive.token();
    const quint64 generation = m_generation;
    Completer<> done;
    for (const QString &kind : wanted)
        m_warmingKinds[kind] = done.future();
    // However the read ends, the warm-ups and loads that wait on it go on.
    const auto release = qScopeGuard([&] {
        // After a reset the map can hold entries of a newer warm-up for the same kinds, so they
        // are removed only within the same generation. The completer is a local and is completed
        // in any case.
        if (alive && generation == m_generation) {
            for (const QString &kind : wanted)
                m_warmingKinds.erase(kind);
        }
        done.complete();
    });
    try {
        std::map<QString, CachedRows> decoded;
        const std::shared_ptr<StoreBootRead> boot = co_await takeBootRead(handle);
        if (!alive)
            co_return;
        // Dereferences `boot`, so it may be called only after the null test, which the condition
        // below makes first.
        const auto readAtBoot = [&boot](const QString &kind) { return boot->rows.contains(kind); };
        // All or nothing: if a single wanted kind is absent from the start-up read, all of them
        // are read from the store in one select.
        if (boot && std::ranges::all_of(wanted, readAtBoot)) {
            // The rows are moved out rather than copied. warmUp drops the rest of the start-up
            // read when it ends.
            for (const QString &kind : wanted)
                decoded[kind] = std::move(boot->rows[kind]);
        } else {
            co_await handle->writer->tail();
            std::vector<StoredRow> stored = co_await selectStoredRows(
                *handle->database, visibleRowsOfKindsSql(wanted), kindParams(wanted));
            decoded = co_await decodeGrouped(groupByKind(wanted, std::move(stored)));
        }
        if (!alive || generation != m_generation)
            co_return;
        for (const QString &kind : wanted) {
            if (m_options.afterKindRead)
                m_options.afterKindRead(kind);
            // A collection that came into memory during the read stays, as it can carry newer
            // rows.
            if (!m_rows.contains(kind))
                m_rows[kind] = std::make_shared<CachedRows>(std::move(decoded[kind]));
            m_warmedKinds.insert(kind);
        }
    } catch (...) {
        logLine(QString::fromLatin1("[EntityCache] Warm-up failed: ") +
                exceptionMessage(std::current_exception()));
    }
}

// Starts reading directly on the database, beside the writer queue, so index and rows can be on
// their way while the open is still finishing. Returns whether this call began the read, which
// decides who drops it.
bool EntityCache::beginBootRead(const QStringList &kinds)
{
    // Only as the store's first reader: the open is then the one job queued before this read, and
    // nothing has been written that memory would hold and the read miss.
    if (m_handle || m_indexLoaded || m_bootRead || !m_root || !m_closeChain.isReady())
        return false;
    // Creates the handle and queues the open; the read below is the first use of the new store
    // after that.
    const auto handle = storeHandle();
    // Rows an older cache's files bring in are written after the open, behind this read.
    if (!handle || QFileInfo(legacyCacheDirectory(handle->location)).isDir())
        return false;
    SharedFuture<std::shared_ptr<StoreBootRead>> read(readBootRows(*handle->database, kinds));
    // The generation, revision and handle are noted so that takeBootRead can tell later whether
    // the result still fits.
    m_bootRead = PendingBootRead{m_generation, m_revision, handle, std::move(read)};
    return true;
}

// Waits for the start-up read and gives it out only if it is still good. Null tells the caller to
// read the store itself, so no failure here stops a load.
QCoro::Task<std::shared_ptr<StoreBootRead>> EntityCache::takeBootRead(std::shared_ptr<StoreHandle> handle)
{
    if (!m_bootRead || m_bootRead->handle != handle)
        co_return std::shared_ptr<StoreBootRead>();
    const auto alive = m_alive.token();
    // Copied, because m_bootRead may be reset by another reader or a change of scope during the
    // wait.
    const SharedFuture<std::shared_ptr<StoreBootRead>> read = m_bootRead->read;
    std::shared_ptr<StoreBootRead> answer;
    QString failure;
    try {
        co_await read.settled();
        answer = read.value();
    } catch (...) {
        failure = exceptionMessage(std::current_exception());
    }
    if (!alive)
        co_return std::shared_ptr<StoreBootRead>();
    // Looked at after the wait. If the read began at revision 5 and memory is at 6, a change could
    // be missing from it, and the result is not used.
    const bool current = m_bootRead && m_bootRead->handle == handle &&
                         m_bootRead->generation == m_generation && m_bootRead->revision == m_revision;
    if (current && answer)
        co_return answer;
    // Told once, by the first to find it failed; the readers go on as without it.
    if (current)
        logLine(QString::fromLatin1("[EntityCache] Start-up read failed: ") + failure);
    // Dropped so that later callers return at the first test and do not wait for a result nobody
    // can use.
    m_bootRead.reset();
    co_return std::shared_ptr<StoreBootRead>();
}

// --- full fetches and pages --------------------------------------------------------------------

QCoro::Task<> EntityCache::replaceCollection(QString kind, std::vector<Json> rows, bool derived)
{
    co_await replaceCollectionRows(std::move(kind), asCachedRows(std::move(rows)), derived);
}

// Replaces a whole kind in memory and then in the store, without losing local rows that are
// pending or newer. A derived replacement is not recorded as a fetch: it neither marks the kind as
// replaced nor sets a fetched time.
QCoro::Task<> EntityCache::replaceCollectionRows(QString kind, std::vector<CachedRow> rows, bool derived)
{
    ensureServerScope();
    if (!m_userId)
        co_return;
    if (!derived)
        m_replacedKinds.insert(kind);
    m_knownKinds.insert(kind);
    const auto alive = m_alive.token();
    const quint64 generation = m_generation;
    // The pending marks come with the index: without them a fetch that arrives before the first
    // read would put the service's copy over local edits in memory.
    co_await loadIndex();
    if (!alive || generation != m_generation)
        co_return;
    // A copy, because the marks can change during the wait below while memory and the kept rows
    // must be judged by the same ones.
    const auto marks = m_pending.contains(kind) ? m_pending.at(kind) : std::map<QString, PendingMark>{};
    // Each fetched row is made once and shared by memory and the store's write.
    auto fetched = std::make_shared<CachedRows>();
    std::map<QString, std::optional<qint64>> fetchedVersions;
    // Rows without an identifier are left out, and of two rows with the same one the later wins.
    // The version is read before the row is moved away.
    for (CachedRow &row : rows) {
        if (const std::optional<QString> id = row->id()) {
            fetchedVersions[*id] = row->version();
            (*fetched)[*id] = std::move(row);
        }
    }
    // No value means that the local rows could not be determined. The fill is then given up, since
    // going on could overwrite them.
    const auto kept = co_await keepNewerLocalRows(kind, std::move(fetchedVersions), marks);
    if (!alive || !kept || generation != m_generation)
        co_return;
    markChanged(kind);
    auto replaced = std::make_shared<CachedRows>();
    // `fetched` is sorted by identifier, so adding at the end hint avoids a search for each row.
    // Marked rows are skipped here; the visible ones return through `kept`, the hidden ones stay
    // out.
    for (const auto &[id, row] : *fetched) {
        if (!marks.contains(id))
            replaced->emplace_hint(replaced->end(), id, row);
    }
    // Overwrites fetched copies. If a is fetched at version 3 but held at 5, and b has a pending
    // edit, the result has the local a, the local b and the remaining fetched rows.
    for (auto &[id, row] : *kept)
        (*replaced)[id] = std::move(row);
    m_rows[kind] = replaced;
    std::optional<QDateTime> fetchedTime;
    if (!derived)
        fetchedTime = now();
    const std::optional<qint64> fetchedAtMs =
        fetchedTime ? std::optional<qint64>(fetchedTime->toMSecsSinceEpoch()) : std::nullopt;
    // The store gets all fetched rows, including those that memory did not take. The upsert
    // applies the same protection in SQL and records the service's copy as the shadow of a pending
    // row.
    StoreWrite write = [kind, encoding = encodeShared(std::move(fetched)),
                        fetchedAtMs](std::shared_ptr<LocalDatabase> database) {
        return writeFill(std::move(database), kind, encoding, fetchedAtMs);
    };
    const bool written = co_await runGuardedWrite(std::move(write), generation);
    if (!alive || !written || generation != m_generation)
        co_return;
    // Follows the store: the flags in memory change only after the write has landed in the same
    // scope.
    CollectionMeta &meta = m_meta[kind];
    meta.complete = true;
    // A derived fill leaves an earlier fetched time standing.
    if (fetchedTime)
        meta.fetchedAt = fetchedTime;
}

QCoro::Task<std::optional<CachedRows>>
EntityCache::keepNewerLocalRows(QString kind, std::map<QString, std::optional<qint64>> fetchedVersions,
                                std::map<QString, PendingMark> pendingMarks)
{
    // Pending rows that are hidden are not collected, so a row deleted locally does not reappear
    // after the fill.
    QSet<QString> visiblePending;
    for (const auto &[id, mark] : pendingMarks) {
        if (!mark.hidden)
            visiblePending.insert(id);
    }
    // Local 7 against fetched 5 keeps the local row; equal versions let the fetched one win. A row
    // that the service did not send, or a version missing on either side, is no reason to keep it.
    const auto newerThanFetched = [&fetchedVersions](const QString &id, std::optional<qint64> localVersion) {
        const auto found = fetchedVersions.find(id);
        if (found == fetchedVersions.end() || !localVersion)
            return false;
        const std::optional<qint64> &fetchedVersion = found->second;
        return fetchedVersion && *localVersion > *fetchedVersion;
    };
    CachedRows kept;
    // With the kind in memory the answer comes from there without a suspension; the store is asked
    // only for a kind that is not loaded.
    if (const CachedRows *rows = rowsOf(kind)) {
        for (const auto &[id, row] : *rows) {
            if (visiblePending.contains(id) || newerThanFetched(id, row->version()))
                kept[id] = row;
        }
        co_return kept;
    }
    const auto handle = storeHandle();
    if (!handle)
        co_return std::nullopt;
    try {
        co_await handle->writer->tail();
        SqlParams kindParam{kind};
        // Versions come first and alone, so the data is read and decoded only for the rows that
        // will be kept.
        const auto versions = co_await handle->database->select(
            QString::fromLatin1("SELECT id, version FROM entity_rows WHERE type = ?"), kindParam);
        // Starts with the visible pending rows, which are kept whatever their version is.
        QSet<QString> keepIds = visiblePending;
        for (const SqlRow &row : versions) {
            const QVariant version = row.value(QString::fromLatin1("version"));
            const QString id = row.value(QString::fromLatin1("id")).toString();
            if (version.isValid() && newerThanFetched(id, version.toLongLong()))
                keepIds.insert(id);
        }
        // A list made from the set, so that it can be cut into parts; each identifier appears
        // once.
        QStringList ids(keepIds.begin(), keepIds.end());
        for (qsizetype start = 0; start < ids.size(); start += kIdsPerSelect) {
            const QStringList chunk = ids.mid(start, kIdsPerSelect);
            SqlParams params{kind};
            for (const QString &id : chunk)
                params.push_back(id);
            const auto stored = co_await handle->database->select(
                kSelectVisibleRows + QString::fromLatin1(" AND id IN (%1)").arg(placeholders(chunk.size())),
                params);
            const CachedRows decoded = co_await decodeRows(rowTexts(stored));
            for (const auto &[id, row] : decoded)
                kept[id] = row;
        }
        co_return kept;
    } catch (...) {
        logLine(QString::fromLatin1("[EntityCache] Fill of %1 abandoned: %2")
                    .arg(kind, exceptionMessage(std::current_exception())));
    }
    co_return std::nullopt;
}

// Waits twice: first until the page is merged into memory and queued, then until it is written.
// False covers both a page that was not queued and one whose write failed.
QCoro::Task<bool> EntityCache::applyPage(QString kind, std::vector<PageEntry> entries, PageMergeMode mode)
{
    const std::optional<SharedFuture<bool>> queued = co_await queuePage(kind, std::move(entries), mode);
    if (!queued)
        co_return false;
    const bool written = co_await *queued;
    co_return written;
}

QCoro::Task<std::optional<SharedFuture<bool>>>
EntityCache::queuePage(QString kind, std::vector<PageEntry> entries, PageMergeMode mode,
                       std::shared_ptr<PageWriteChain> chain, bool recordFetched,
                       std::shared_ptr<UnstoredRowsCheck> check)
{
    // Merges a page into memory and returns as soon as its write is queued. A caller can so
    // prepare the next page while this one is being written, and read the outcome from the
    // returned future.
    ensureServerScope();
    if (!m_userId)
        co_return std::nullopt;
    const auto alive = m_alive.token();
    // Taken before the load: a switch of user while the kind loads must not merge this page into
    // the next user's memory and store.
    const quint64 generation = m_generation;
    co_await loadRows(kind);
    if (!alive || generation != m_generation)
        co_return std::nullopt;
    // Taken after the load, which also brings in the marks from the index.
    const auto marks = m_pending.contains(kind) ? m_pending.at(kind) : std::map<QString, PendingMark>{};
    // A kind not in memory is merged against nothing; its rows are read from the store when needed.
    CachedRows unloaded;
    CachedRows *rows = rowsOf(kind);
    const auto merged = std::make_shared<const PageMergeResult>(
        mergeCollectionPage(rows ? *rows : unloaded, std::move(entries), mode, marks));
    // Hides these rows in memory; the write sets the gone flag on the same identifiers in the
    // store.
    for (const QString &id : merged->gone)
        markGone(kind, id);
    markChanged(kind);
    m_knownKinds.insert(kind);
    const std::optional<qint64> fetchedAtMs =
        recordFetched ? std::optional<qint64>(now().toMSecsSinceEpoch()) : std::nullopt;
    // The merge result is shared by the encoding, which starts here, and by the job, which also
    // needs its deleted and gone lists.
    StoreWrite write = [kind, merged, encoded = encodePage(merged), mode, chain, fetchedAtMs,
                        check](std::shared_ptr<LocalDatabase> database) {
        return writePage(std::move(database), kind, merged, encoded, mode, chain, fetchedAtMs, check);
    };
    // Started here, so the write is queued before this returns.
    SharedFuture<bool> written(finishPageWrite(std::move(write), generation, kind));
    co_return written;
}

// Holds the tail of a page's write, so that queuePage can return before it ends.
QCoro::Task<bool> EntityCache::finishPageWrite(StoreWrite write, quint64 generation, QString kind)
{
    const auto alive = m_alive.token();
    const bool written = co_await runGuardedWrite(std::move(write), generation);
    if (!alive || generation != m_generation)
        co_return false;
    // Set only for a page that was written and whose scope still stands. The map lookup creates
    // the metadata if the kind had none.
    if (written)
        m_meta[kind].fetchedAt = now();
    co_return written;
}

// Changes the metadata in memory only. An unfinished fetch leaves the fetched time as it was; a
// complete one sets it to now.
void EntityCache::setCollectionMeta(const QString &kind, const QString &cursor, bool complete,
                                    std::optional<QString> horizon)
{
    CollectionMeta &meta = m_meta[kind];
    meta.cursor = cursor;
    meta.complete = complete;
    meta.horizon = std::move(horizon);
    if (complete)
        meta.fetchedAt = now();
}

void EntityCache::setSyncedKinds(bool vouched, const QStringList &kinds)
{
    // Replaces the former set; without `vouched` it ends up empty. The gate is released in both
    // cases, so waiters also go on when no kind was confirmed.
    m_syncedKinds.clear();
    if (vouched) {
        for (const QString &kind : kinds)
            m_syncedKinds.insert(kind);
    }
    releaseFirstSyncGate();
}

// Stores the note's identifier under the day's key, such as "2024-03-07". The row's "id" field is
// therefore the note's and not the key it is stored under.
QCoro::Task<> EntityCache::rememberJournalDay(QDate day, QString noteId)
{
    const QString key = formatDateKey(day);
    const QString kind = QString::fromLatin1("journal_day");
    const auto alive = m_alive.token();
    const std::optional<Json> stored = co_await readOne(kind, key);
    if (!alive)
        co_return;
    const std::string id = noteId.toStdString();
    // An unchanged day is not written again, which would change the kind's stamp and make its
    // readers decode it for nothing.
    if (stored && stored->value("id", Json()) == Json(id))
        co_return;
    putOne(kind, key, Json{{"id", id}});
}

// A second call keeps the first gate, even one already released. Only clearScope removes it, after
// which a new one can be armed.
void EntityCache::armFirstSyncGate()
{
    if (m_firstSyncGate)
        return;
    m_firstSyncGate.emplace();
    m_firstSyncReleased = false;
}

// No value means that no gate was armed and there is nothing to wait for. The future of a released
// gate is already complete.
std::optional<SharedFuture<>> EntityCache::firstSyncGate() const
{
    if (!m_firstSyncGate)
        return std::nullopt;
    return m_firstSyncGate->future();
}

void EntityCache::releaseFirstSyncGate()
{
    // The flag lets the gate be completed only once, as both setSyncedKinds and clearScope come
    // through here.
    if (!m_firstSyncGate || m_firstSyncReleased)
        return;
    m_firstSyncReleased = true;
    m_firstSyncGate->complete();
}

// Records that a kind was found up to date without new rows. The time is taken once, before the
// write, and used for the store and for memory, so both hold the same millisecond.
QCoro::Task<> EntityCache::touchFetched(QString kind)
{
    ensureServerScope();
    if (!m_userId)
        co_return;
    const auto alive = m_alive.token();
    const quint64 generation = m_generation;
    const QDateTime time = now();
    const qint64 fetchedAtMs = time.toMSecsSinceEpoch();
    StoreWrite write = [kind, fetchedAtMs](std::shared_ptr<LocalDatabase> database) {
        return touchInTransaction(*database, kind, fetchedAtMs);
    };
    const bool written = co_await runGuardedWrite(std::move(write), generation);
    if (!alive || !written || generation != m_generation)
        co_return;
    m_meta[kind].fetchedAt = time;
}

// For work that was begun under a known generation. The server scope is refreshed before the
// comparison, so a changed server also gives null. The database may still be opening when it is
// returned.
std::shared_ptr<LocalDatabase> EntityCache::databaseForGeneration(quint64 generation)
{
    ensureServerScope();
    if (generation != m_generation)
        return nullptr;
    const auto handle = storeHandle();
    return handle ? handle->database : nullptr;
}

} // namespace quellory
