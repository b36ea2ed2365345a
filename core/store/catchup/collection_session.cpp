#include "core/store/catchup/collection_session.h"

#include "core/api/api_decode.h"
#include "core/store/entity_cache.h"
#include "platform/http/http_client.h"
#include "platform/json/json_read.h"

#include <QSet>

#include <chrono>
#include <exception>

namespace quellory {

namespace {

[[noreturn]] void fail(const char *message)
{
    throw CollectionStateError(QString::fromLatin1(message));
}

// A session dropped while its run waited cannot go on.
void requireAlive(const AliveToken &alive)
{
    if (!alive)
        fail("Collection session closed");
}

std::vector<SqlRow> query(Connection &connection, const QString &sql, const SqlParams &params)
{
    Statement statement = connection.prepare(sql.toStdString());
    bindParams(statement, params);
    return readRows(statement);
}

std::optional<QString> optionalText(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QString rowIdText(const Json &row)
{
    const Json *id = findMember(row, "id");
    if (!id || id->is_null())
        return QString();
    return id->is_string() ? QString::fromStdString(id->get<std::string>()) : dumpJsonString(*id);
}

// A fill restarts from "0" under the next fill generation, unless an unfinished one from "0" is
// already under way (an interrupted bootstrap keeps its generation, so its rows are not pruned).
void startFill(Connection &connection, const QString &kind, bool corrupted)
{
    const auto stored =
        query(connection, QString::fromLatin1("SELECT complete, cursor FROM collection_meta WHERE type = ?"),
              {kind});
    if (!stored.empty() && !corrupted) {
        const SqlRow &meta = stored.front();
        if (meta.value(QString::fromLatin1("complete")).toLongLong() == 0 &&
            optionalText(meta.value(QString::fromLatin1("cursor"))) == QString::fromLatin1("0"))
            return;
    }
    query(connection,
          QString::fromLatin1(
              "INSERT INTO collection_meta (type, cursor, complete, fill) VALUES (?, '0', 0, ?) "
              "ON CONFLICT(type) DO UPDATE SET cursor = excluded.cursor, "
              "complete = excluded.complete, fill = excluded.fill"),
          {kind, currentFill(connection, kind) + 1});
}

// Saves a page's progress. The last page of a run records the fetched time; the page that
// completes a fill also prunes the rows of earlier fills that have nothing pending.
void saveProgressRow(Connection &connection, const QString &kind, const CollectionProgress &progress,
                     const CollectionPageSave &save)
{
    const qint64 fill = currentFill(connection, kind);
    if (save.completesFill)
        query(connection,
              QString::fromLatin1("DELETE FROM entity_rows WHERE type = ? AND fill < ? AND pending = 0"),
              {kind, fill});
    const QVariant fetchedAt = save.lastPage ? QVariant(save.nowMs) : QVariant();
    const QVariant horizon = progress.horizon ? QVariant(*progress.horizon) : QVariant();
    query(connection,
          QString::fromLatin1(
              "INSERT INTO collection_meta (type, fetched_at, cursor, complete, horizon, fill) "
              "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(type) DO UPDATE SET "
              "fetched_at = COALESCE(excluded.fetched_at, collection_meta.fetched_at), "
              "cursor = excluded.cursor, complete = excluded.complete, horizon = excluded.horizon"),
          {kind, fetchedAt, progress.cursor, progress.complete ? 1 : 0, horizon, fill});
}

void touchFetchedRow(Connection &connection, const QString &kind, qint64 nowMs)
{
    query(connection, QString::fromLatin1("UPDATE collection_meta SET fetched_at = ? WHERE type = ?"),
          {nowMs, kind});
}

// Not coroutines: the transactions' functions are built outside any coroutine frame.
QCoro::Task<> startFillTransaction(LocalDatabase &database, QString kind, bool corrupted)
{
    return database.transaction(
        [kind, corrupted](Connection &connection) { startFill(connection, kind, corrupted); });
}

QCoro::Task<> saveProgressTransaction(LocalDatabase &database, QString kind, CollectionProgress progress,
                                      CollectionPageSave save)
{
    return database.transaction([kind, progress, save](Connection &connection) {
        if (save.touchOnly)
            touchFetchedRow(connection, kind, save.nowMs);
        else
            saveProgressRow(connection, kind, progress, save);
    });
}

// Store writes keep their database alive until they finish.
QCoro::Task<> startFillWrite(std::shared_ptr<LocalDatabase> database, QString kind, bool corrupted)
{
    co_await startFillTransaction(*database, std::move(kind), corrupted);
}

QCoro::Task<> saveProgressWrite(std::shared_ptr<LocalDatabase> database, QString kind,
                                CollectionProgress progress, CollectionPageSave save)
{
    co_await saveProgressTransaction(*database, std::move(kind), std::move(progress), save);
}

QCoro::Task<Json> fetchThrough(std::shared_ptr<HttpClient> client, QString endpoint, QueryParameters query)
{
    const Response response = co_await client->get(std::move(endpoint), std::move(query));
    Json body = response.json();
    co_return body;
}

qint64 nowMsOf(const Clock &clock)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
}

const QString kSelectMeta =
    QString::fromLatin1("SELECT complete, cursor, horizon FROM collection_meta WHERE type = ?");
const QString kSelectIds = QString::fromLatin1("SELECT id FROM entity_rows WHERE type = ?");

} // namespace

CollectionFetch collectionFetchThrough(std::shared_ptr<HttpClient> client)
{
    return [client](QString endpoint, QueryParameters query) {
        return fetchThrough(client, std::move(endpoint), std::move(query));
    };
}

std::optional<QString> collectionSessionKey(EntityCache &cache)
{
    cache.ensureServerScope();
    const auto handle = cache.storeHandle();
    if (!handle)
        return std::nullopt;
    return QString::number(cache.generation()) + QLatin1Char(':') + databaseFile(handle->location);
}

QueryParameters collectionQuery(const CollectionProgress &progress)
{
    QueryParameters query;
    query.add(QStringLiteral("since"), progress.cursor);
    query.add(QStringLiteral("limit"), QString::number(kCollectionPageLimit));
    query.add(QStringLiteral("bootstrap"),
              progress.complete ? QStringLiteral("false") : QStringLiteral("true"));
    if (progress.horizon)
        query.add(QStringLiteral("horizon"), *progress.horizon);
    return query;
}

CollectionSession::CollectionSession(CollectionSessionOptions options) : m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = &SystemClock::instance();
}

QCoro::Task<std::vector<CachedRow>> CollectionSession::run()
{
    if (!m_inFlight) {
        const quint64 flight = ++m_flights;
        SharedFuture<std::vector<CachedRow>> started(runAndForget(flight));
        // A run that ended before it was remembered (no session at all) is not kept.
        if (m_finishedFlight != flight)
            m_inFlight = started;
        else
            m_inFlight.reset();
        if (!m_inFlight) {
            std::vector<CachedRow> rows = co_await started;
            co_return rows;
        }
    }
    const SharedFuture<std::vector<CachedRow>> flight = *m_inFlight;
    std::vector<CachedRow> rows = co_await flight;
    co_return rows;
}

QCoro::Task<std::vector<CachedRow>> CollectionSession::runAndForget(quint64 flight)
{
    const auto alive = m_alive.token();
    std::exception_ptr failure;
    std::vector<CachedRow> rows;
    try {
        rows = co_await catchUp();
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        m_finishedFlight = flight;
        m_inFlight.reset();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return rows;
}

void CollectionSession::requireSession(const QString &key) const
{
    if (collectionSessionKey(*m_options.cache) != key)
        fail("Collection session changed");
}

void CollectionSession::reportProgress(const CollectionProgress &progress) const
{
    if (m_options.progressSaved)
        m_options.progressSaved(m_options.kind, progress);
}

QCoro::Task<std::vector<CachedRow>> CollectionSession::catchUp()
{
    const auto alive = m_alive.token();
    EntityCache &cache = *m_options.cache;
    const QString kind = m_options.kind;
    const std::optional<QString> startKey = collectionSessionKey(cache);
    if (!startKey)
        fail("No collection session");
    const QString key = *startKey;

    CollectionProgress progress = co_await readProgress();
    requireAlive(alive);
    CollectionSessionStart start = !progress.complete && progress.cursor == QLatin1String("0")
                                       ? CollectionSessionStart::bootstrap
                                       : CollectionSessionStart::none;
    const bool intact = co_await verifyCachedRows(key);
    requireAlive(alive);
    if (!intact) {
        progress = CollectionProgress();
        start = CollectionSessionStart::corrupted;
    }
    if (start != CollectionSessionStart::none) {
        co_await beginFill(key, start == CollectionSessionStart::corrupted);
        requireAlive(alive);
    }

    bool resynced = false;
    for (int request = 0; request < kCollectionRequestBudget; ++request) {
        const quint64 counter = cache.changeCounter(kind);
        QueryParameters parameters = collectionQuery(progress);
        Json answer = co_await m_options.fetch(m_options.endpoint, std::move(parameters));
        requireAlive(alive);
        requireSession(key);
        if (cache.changeCounter(kind) != counter)
            fail("Collection retried after a concurrent local mutation");
        if (isResyncAnswer(answer)) {
            if (resynced)
                fail("Repeated collection resync");
            resynced = true;
            co_await beginFill(key, false);
            requireAlive(alive);
            progress = CollectionProgress();
            start = CollectionSessionStart::bootstrap;
            continue;
        }
        CollectionPage page =
            co_await parseCollectionPage(std::move(answer), progress.cursor, m_options.fromJson);
        requireAlive(alive);
        if (cache.changeCounter(kind) != counter)
            fail("Collection retried after a concurrent local mutation");
        // A completed fill stays complete while later changes are paged in: only a fill may ask
        // the service to leave out deletions ("bootstrap"), since its end prunes what it missed.
        const bool lastPage = !page.hasMore;
        CollectionProgress next;
        next.complete = progress.complete || lastPage;
        next.cursor = page.nextCursor;
        next.horizon = page.pruneHorizon;
        co_await applyPage(std::move(page), next, start, key);
        requireAlive(alive);
        progress = next;
        if (lastPage) {
            std::optional<std::vector<CachedRow>> rows = co_await cache.readRowList(kind);
            std::vector<CachedRow> result = rows.value_or(std::vector<CachedRow>());
            co_return result;
        }
        start = CollectionSessionStart::none;
    }
    fail("Collection catch-up budget exhausted; progress saved");
}

QCoro::Task<std::optional<CollectionSession::StoredMeta>> CollectionSession::readStoredMeta()
{
    const auto alive = m_alive.token();
    EntityCache &cache = *m_options.cache;
    const QString kind = m_options.kind;
    const auto handle = co_await cache.loadIndex();
    requireAlive(alive);
    if (!handle)
        co_return std::nullopt;
    co_await handle->writer->tail();
    SqlParams params{kind};
    const std::vector<SqlRow> rows = co_await handle->database->select(kSelectMeta, params);
    if (rows.empty())
        co_return std::nullopt;
    const SqlRow &row = rows.front();
    StoredMeta meta;
    meta.complete = row.value(QString::fromLatin1("complete")).toLongLong() != 0;
    meta.cursor = optionalText(row.value(QString::fromLatin1("cursor")));
    meta.horizon = optionalText(row.value(QString::fromLatin1("horizon")));
    co_return meta;
}

QCoro::Task<CollectionProgress> CollectionSession::readProgress()
{
    m_options.cache->ensureServerScope();
    const std::optional<StoredMeta> meta = co_await readStoredMeta();
    CollectionProgress progress;
    if (meta && meta->cursor && meta->horizon && isNonNegativeDecimal(*meta->cursor) &&
        isNonNegativeDecimal(*meta->horizon)) {
        progress.complete = meta->complete;
        progress.cursor = *meta->cursor;
        progress.horizon = meta->horizon;
    }
    co_return progress;
}

QCoro::Task<bool> CollectionSession::verifyCachedRows(QString key)
{
    if (m_verifiedKey == key)
        co_return true;
    const auto alive = m_alive.token();
    std::optional<std::vector<CachedRow>> rows = co_await m_options.cache->readRowList(m_options.kind);
    requireAlive(alive);
    std::exception_ptr failure;
    try {
        co_await decodeCollectionRows(rows.value_or(std::vector<CachedRow>()), m_options.fromJson);
    } catch (...) {
        failure = std::current_exception();
    }
    requireAlive(alive);
    if (failure) {
        // Rows that do not read as records mean a corrupted cache; anything else is a real failure.
        if (decodingFailureText(failure))
            co_return false;
        std::rethrow_exception(failure);
    }
    m_verifiedKey = key;
    co_return true;
}

QCoro::Task<> CollectionSession::beginFill(QString key, bool corrupted)
{
    const auto alive = m_alive.token();
    requireSession(key);
    EntityCache &cache = *m_options.cache;
    const quint64 generation = cache.generation();
    const QString kind = m_options.kind;
    StoreWrite write = [kind, corrupted](std::shared_ptr<LocalDatabase> database) {
        return startFillWrite(std::move(database), kind, corrupted);
    };
    const bool written = co_await cache.runGuardedWrite(std::move(write), generation);
    requireAlive(alive);
    requireSession(key);
    if (!written)
        fail("Collection progress could not be saved");
    reportProgress(CollectionProgress());
}

QCoro::Task<> CollectionSession::saveProgress(CollectionProgress progress, CollectionPageSave save,
                                              QString key)
{
    const auto alive = m_alive.token();
    requireSession(key);
    EntityCache &cache = *m_options.cache;
    const quint64 generation = cache.generation();
    const QString kind = m_options.kind;
    save.nowMs = nowMsOf(*m_options.clock);
    StoreWrite write = [kind, progress, save](std::shared_ptr<LocalDatabase> database) {
        return saveProgressWrite(std::move(database), kind, progress, save);
    };
    const bool written = co_await cache.runGuardedWrite(std::move(write), generation);
    requireAlive(alive);
    requireSession(key);
    if (!written)
        fail("Collection progress could not be saved");
    reportProgress(progress);
}

QCoro::Task<> CollectionSession::applyPage(CollectionPage page, CollectionProgress next,
                                           CollectionSessionStart start, QString key)
{
    const auto alive = m_alive.token();
    requireSession(key);
    EntityCache &cache = *m_options.cache;
    const QString kind = m_options.kind;
    CollectionPageSave save;
    save.lastPage = !page.hasMore;

    const std::optional<StoredMeta> before = co_await readStoredMeta();
    requireAlive(alive);
    if (start == CollectionSessionStart::none && page.entries.empty() && before &&
        before->complete == next.complete && before->cursor == next.cursor) {
        save.touchOnly = true;
        co_await saveProgress(next, save, key);
        co_return;
    }

    co_await cache.loadRows(kind);
    requireAlive(alive);
    requireSession(key);
    std::vector<PageEntry> entries;
    entries.reserve(page.entries.size());
    for (CollectionEntry &item : page.entries)
        entries.push_back(std::move(item.entry));
    const PageMergeMode mode =
        start == CollectionSessionStart::corrupted ? PageMergeMode::Corrupted : PageMergeMode::None;
    co_await cache.applyPage(kind, std::move(entries), mode);
    requireAlive(alive);
    save.completesFill = next.complete && !(before && before->complete);
    co_await saveProgress(next, save, key);
    requireAlive(alive);
    if (save.completesFill)
        co_await forgetPrunedRows(key);
}

QCoro::Task<> CollectionSession::forgetPrunedRows(QString key)
{
    const auto alive = m_alive.token();
    EntityCache &cache = *m_options.cache;
    const QString kind = m_options.kind;
    const quint64 counter = cache.changeCounter(kind);
    const auto handle = cache.storeHandle();
    if (!handle)
        co_return;
    co_await handle->writer->tail();
    SqlParams params{kind};
    const std::vector<SqlRow> stored = co_await handle->database->select(kSelectIds, params);
    requireAlive(alive);
    // A local write that landed meanwhile may not be in the store yet: leave memory alone then.
    if (collectionSessionKey(cache) != key || cache.changeCounter(kind) != counter)
        co_return;
    QSet<QString> storedIds;
    for (const SqlRow &row : stored)
        storedIds.insert(row.value(QString::fromLatin1("id")).toString());
    const auto memory = cache.rowsNow(kind);
    if (!memory)
        co_return;
    for (const CachedRow &row : *memory) {
        const QString id = rowIdText(*row);
        if (!storedIds.contains(id) && !cache.pendingMark(kind, id))
            cache.removeRow(kind, id);
    }
}

} // namespace quellory
