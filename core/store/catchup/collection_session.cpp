#include "core/store/catchup/collection_session.h"

#include "core/api/api_decode.h"
#include "core/store/entity_cache.h"
#include "platform/http/http_client.h"
#include "platform/json/json_read.h"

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
    return queryRows(connection, sql.toStdString(), params);
}

std::optional<QString> optionalText(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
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

QCoro::Task<Json> fetchThrough(std::shared_ptr<HttpClient> client, QString endpoint, QueryParameters query,
                               RequestContext context)
{
    RequestOptions options = context.apply(RequestOptions());
    options.responseKind = ResponseKind::feedPage;
    const Response response = co_await client->get(std::move(endpoint), std::move(query), std::move(options));
    Json body = response.json();
    co_return body;
}

qint64 nowMsOf(const Clock &clock)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
}

const QString kSelectMeta =
    QString::fromLatin1("SELECT complete, cursor, horizon FROM collection_meta WHERE type = ?");

} // namespace

SessionPageFetch collectionFetchThrough(std::shared_ptr<HttpClient> client)
{
    return [client](QString endpoint, QueryParameters query, RequestContext context) {
        return fetchThrough(client, std::move(endpoint), std::move(query), std::move(context));
    };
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

QCoro::Task<std::vector<CachedRow>> CollectionSession::run(RequestContext context)
{
    if (!m_inFlight) {
        const quint64 flight = ++m_flights;
        SharedFuture<std::vector<CachedRow>> started(runAndForget(flight, std::move(context)));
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

QCoro::Task<std::vector<CachedRow>> CollectionSession::runAndForget(quint64 flight, RequestContext context)
{
    const auto alive = m_alive.token();
    std::exception_ptr failure;
    std::vector<CachedRow> rows;
    try {
        rows = co_await catchUp(std::move(context));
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
    if (m_options.cache->sessionKey() != key)
        fail("Collection session changed");
}

// Memory follows what was saved, so that an unfinished first download does not count as current.
void CollectionSession::recordInMemory(const CollectionProgress &progress) const
{
    EntityCache &cache = *m_options.cache;
    cache.setCollectionMeta(m_options.kind, progress.cursor, progress.complete, progress.horizon);
    if (progress.complete)
        cache.markReplaced(m_options.kind);
}

QCoro::Task<std::vector<CachedRow>> CollectionSession::catchUp(RequestContext context)
{
    const auto alive = m_alive.token();
    EntityCache &cache = *m_options.cache;
    const QString kind = m_options.kind;
    const std::optional<QString> startKey = cache.sessionKey();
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
        Json answer = co_await m_options.fetch(m_options.endpoint, std::move(parameters), context);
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
    // The stored horizon stays until the fill's pages bring a new one.
    const std::optional<CollectionMeta> meta = cache.collectionMeta(kind);
    CollectionProgress started;
    started.horizon = meta ? meta->horizon : std::nullopt;
    recordInMemory(started);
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
    recordInMemory(progress);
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

    std::vector<PageEntry> entries;
    entries.reserve(page.entries.size());
    for (CollectionPageEntry &item : page.entries)
        entries.push_back(std::move(item.entry));
    const PageMergeMode mode =
        start == CollectionSessionStart::corrupted ? PageMergeMode::Corrupted : PageMergeMode::None;
    const bool written = co_await cache.applyPage(kind, std::move(entries), mode);
    requireAlive(alive);
    requireSession(key);
    // The cursor may only move past rows that are stored.
    if (!written)
        fail("Collection page could not be saved");
    save.completesFill = next.complete && !(before && before->complete);
    co_await saveProgress(next, save, key);
    requireAlive(alive);
    // The prune removed rows of earlier fills that memory still holds.
    if (save.completesFill)
        co_await cache.reloadKind(kind);
}

namespace {

QCoro::Task<std::vector<Json>> runForRows(std::shared_ptr<CollectionSession> session, RequestContext context)
{
    const std::vector<CachedRow> rows = co_await session->run(std::move(context));
    std::vector<Json> answer;
    answer.reserve(rows.size());
    for (const CachedRow &row : rows)
        answer.push_back(*row);
    co_return answer;
}

} // namespace

std::function<QCoro::Task<std::vector<Json>>(RequestContext context)>
collectionRowsFetch(CollectionSessionOptions options)
{
    auto session = std::make_shared<CollectionSession>(std::move(options));
    return [session](RequestContext context) { return runForRows(session, std::move(context)); };
}

} // namespace quellory
