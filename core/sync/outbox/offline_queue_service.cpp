/*
 * Holds the writes waiting for the service both in memory and in the outbox table, with memory
 * changed first and the table following. Enqueuing appends or merges an operation, shows its
 * effect in the cache, then writes the outbox row and the local effect in one transaction, and
 * undoes the memory part if that fails. Writes and area tree rebuilds take turns on m_writer,
 * loads on m_loader. m_unwritten and m_reloadKeeps mark where memory is ahead of the table, so
 * that a load can join the two. Coroutines here check the alive token before they touch the
 * service again after a suspension.
 */
#include "core/sync/outbox/offline_queue_service.h"

#include "core/api/handlers/write_endpoints.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <QUrlQuery>

#include <algorithm>

namespace quellory {

namespace {

const QString kQueueName = QStringLiteral("OfflineQueue");

QCoro::Task<bool> writeOnStore(EntityCache *cache, quint64 generation, OfflineQueueService::OutboxWrite write)
{
    // Without a database for that generation nothing is written, and the caller learns it from the
    // false, not from an exception.
    const auto database = cache->databaseForGeneration(generation);
    if (!database)
        co_return false;
    auto inTransaction = [write](Connection &connection) { write(connection); };
    co_await database->transaction(inTransaction);
    co_return true;
}

// The queue is held by the frame, so a write handed over before the service ends still finishes.
// `onTurn` runs on the caller's thread when the write's turn comes: every write handed over before it
// has finished, none handed over after it has started.
QCoro::Task<bool> writeInTurn(std::shared_ptr<SerialTaskQueue> writer, EntityCache *cache, quint64 generation,
                              OfflineQueueService::OutboxWrite write, std::function<void()> onTurn = {})
{
    // The job is a plain lambda that returns writeOnStore's task, not a coroutine itself.
    // writeOnStore takes its arguments by value into its own frame, so they stay valid even if the
    // job is destroyed while the write is suspended.
    auto job = [cache, generation, write = std::move(write), onTurn = std::move(onTurn)] {
        if (onTurn)
            onTurn();
        return writeOnStore(cache, generation, write);
    };
    const bool written = co_await writer->run(std::move(job));
    co_return written;
}

using AreaTreeRebuild = std::function<QCoro::Task<bool>(std::map<QString, QString>)>;

// Each failure ends as a log line and false, so callers that detach the rebuild have no exception
// to handle. Running on the same queue as the writes lets the rebuild see the result of those
// handed over before it.
QCoro::Task<bool> rebuildInTurn(std::shared_ptr<SerialTaskQueue> writer, AreaTreeRebuild rebuild,
                                std::map<QString, QString> moves)
{
    if (!rebuild)
        co_return false;
    std::optional<QString> failure;
    try {
        auto job = [rebuild = std::move(rebuild), moves = std::move(moves)] { return rebuild(moves); };
        const bool rebuilt = co_await writer->run(std::move(job));
        co_return rebuilt;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    logLine(QStringLiteral("[OfflineQueue] Could not rebuild the area tree: ") + *failure);
    co_return false;
}

// Gives both branches of the job in loadOutbox the same task type when the service has gone.
QCoro::Task<> nothingToLoad()
{
    co_return;
}

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The JSON is asked for only when the row's id matches, and must then hold the same id as a
// string. Null entries are skipped; nullopt means that these rows have no such entity.
std::optional<Json> rowIn(const std::vector<CachedRow> &rows, const QString &id)
{
    const std::string key = id.toStdString();
    for (const CachedRow &row : rows) {
        if (!row || row->id() != id)
            continue;
        const std::shared_ptr<const Json> parsed = row->json();
        if (parsed->value("id", Json()) == Json(key))
            return *parsed;
    }
    return std::nullopt;
}

// Only edits of the same method and the same endpoint text, query included, merge: two PATCH
// requests to one endpoint do, a PATCH after a PUT does not.
bool mergesInto(const QueuedOperation &queued, const QueuedOperation &next)
{
    const bool isEditMethod = next.method == QLatin1String("PUT") || next.method == QLatin1String("PATCH");
    if (!isEditMethod || next.method != queued.method || next.endpoint != queued.endpoint)
        return false;
    // A write already tried may have reached the service under its key, which then answers its
    // repeat as applied and moves the version on: a later edit queues behind it (its guard carried
    // forward once the repeat is answered) rather than merging into it under a new key and meeting
    // that version as someone else's.
    if (queued.mayHaveArrived || queued.retryCount > 0)
        return false;
    // The method alone does not make an edit: an action sent by PUT or PATCH stays an operation of
    // its own.
    const auto target = classifyQueuedEndpoint(queued.method, queued.endpoint, queued.body);
    return target && target->kind == QueuedOperationKind::Edit;
}

// Merges top-level members only: queued {a: 1, b: 2} with next {b: 3} gives {a: 1, b: 3}, and a
// nested object is replaced whole. A missing or non-object body counts as empty. With
// expected_version 4 queued and 5 in the next edit, 4 is kept; if the queued edit has none, the
// next one's stays.
Json mergedBody(const std::optional<Json> &queued, const std::optional<Json> &next)
{
    Json merged = queued && queued->is_object() ? *queued : Json::object();
    if (next && next->is_object()) {
        for (auto it = next->begin(); it != next->end(); ++it)
            merged[it.key()] = it.value();
    }
    // The guard stays the one of the first edit.
    if (queued && queued->is_object() && queued->contains("expected_version"))
        merged["expected_version"] = (*queued)["expected_version"];
    return merged;
}

} // namespace

OfflineQueueService::OfflineQueueService(OfflineQueueOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_writer(std::make_shared<SerialTaskQueue>(kQueueName)),
      m_loader(std::make_shared<SerialTaskQueue>(QStringLiteral("OfflineQueueLoad")))
{
    Q_ASSERT(m_options.cache);
    m_resetConnection =
        connect(m_options.cache, &EntityCache::resetHappened, this, &OfflineQueueService::onCacheReset);
    // The load is not waited for, so operations can be enqueued before it ends; withMemoryChanges
    // keeps them when the stored rows arrive.
    detach(loadOutbox(), kQueueName);
}

OfflineQueueService::~OfflineQueueService()
{
    dispose();
}

QDateTime OfflineQueueService::now() const
{
    if (!m_options.clock)
        return QDateTime::currentDateTimeUtc();
    // The clock must count from the Unix epoch, as its value goes to fromMSecsSinceEpoch
    // unchanged.
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_options.clock->now().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(since.count(), Qt::UTC);
}

QCoro::Task<QString> OfflineQueueService::enqueueRequest(OutboxRequest request)
{
    QueuedOperation operation;
    // Both ids start out equal, but a later merge renews only idempotencyKey. opId stays for as
    // long as the operation is queued, which is why lookups go by opId.
    operation.opId = request.idempotencyKey.value_or(newIdempotencyKey());
    operation.idempotencyKey = operation.opId;
    operation.method = request.method.toUpper();
    operation.endpoint = request.endpoint;
    operation.operationName =
        request.kind.isEmpty() ? operationKindFor(request.endpoint, operation.method) : request.kind;
    if (request.body)
        operation.body = Json(*request.body);
    operation.mayHaveArrived = request.mayHaveArrived;
    operation.createdAt = now();
    const QString key = operation.idempotencyKey;
    std::optional<Json> base = request.base ? std::optional<Json>(Json(*request.base)) : std::nullopt;
    std::optional<Json> row = request.row ? std::optional<Json>(Json(*request.row)) : std::nullopt;
    co_await enqueue(std::move(operation), std::move(base), std::move(row));
    co_return key;
}

// On the path without a merge, the queue and the cache change before the first suspension, so the
// change shows at once. A non-replayable endpoint throws before anything changes; a failed write
// is rethrown after the memory change has been undone.
QCoro::Task<> OfflineQueueService::enqueue(QueuedOperation operation, std::optional<Json> queuedBase,
                                           std::optional<Json> queuedRow)
{
    if (!isReplayableEndpoint(operation.method, endpointPath(operation.endpoint)))
        throw OutboxStateError(notReplayableMessage);

    // Only the last operation may take a merge: joining an earlier one would move this edit ahead
    // of the writes queued between them. With nothing in flight the comparison still holds, as an
    // empty optional equals no opId.
    if (!m_queue.empty() && m_queue.back().opId != m_inFlight && mergesInto(m_queue.back(), operation)) {
        co_await mergeIntoQueued(m_queue.size() - 1, std::move(operation));
        co_return;
    }

    std::optional<QueuedTarget> target =
        classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
    // An action without a patch of its own, but with a row from the caller, is applied locally as
    // an edit to that row. Only the target's kind changes; the operation keeps its method,
    // endpoint and body.
    const bool actionAsEdit = target && target->kind == QueuedOperationKind::Action && !target->actionPatch &&
                              queuedRow.has_value();
    if (actionAsEdit)
        target->kind = QueuedOperationKind::Edit;

    // localData feeds the row on this device, operation.body the request. The caller's row takes
    // the place of the body for creates and for actions applied as edits; with neither, as in a
    // delete without a body, the patch is built from an empty object.
    std::optional<Json> localData = operation.body;
    if (target && target->kind == QueuedOperationKind::Create && queuedRow)
        localData = queuedRow;
    else if (actionAsEdit)
        localData = queuedRow;

    const QDateTime stampTime = now();
    LocalEffect effect;
    if (target) {
        effect.target = *target;
        effect.patch = rowPatchFor(
            target->actionPatch ? *target->actionPatch : localData.value_or(Json::object()), stampTime);
        if (localData && localData->is_object() && localData->contains("version"))
            effect.version = (*localData)["version"];
        effect.queuedBase = queuedBase;
    }

    // Must be read before applyQueuedEffect, since these are the rows that reportNotSaved puts
    // back.
    const MemoryRows before = memoryRows(target);
    const QString opId = operation.opId;
    m_queue.push_back(operation);
    // Follows the push with no suspension between, so a load cannot find the operation in memory
    // without its mark. noteWritten below lowers the count again, after success and failure alike.
    noteChange(opId);
    if (target) {
        const QueuedEffectKind memoryKind =
            target->actionPatch ? QueuedEffectKind::Action : effectKindOf(target->kind);
        // The true argument counts a new pending operation on the row. A merge passes false,
        // because its operation is counted already.
        m_options.cache->applyQueuedEffect(target->rowTypes, target->entityId, effect.patch, true,
                                           memoryKind);
    }
    publishQueue();

    // The token is a local, so it can still be asked once the service is destroyed. For the same
    // reason an exception is only stored in the catch block and handled after the token has been
    // checked.
    const auto alive = m_alive.token();
    std::exception_ptr failure;
    LocalEffectResult result;
    try {
        const bool isAreaChange =
            target && target->entityRoot == QLatin1String("areas") &&
            (target->kind == QueuedOperationKind::Edit || target->kind == QueuedOperationKind::Delete);
        if (isAreaChange) {
            auto seed =
                co_await m_options.cache->readOne(QStringLiteral("area_with_projects"), target->entityId);
            if (!alive)
                co_return;
            if (seed && seed->is_object()) {
                // The tree's copy of an area carries its projects; they are dropped so that the
                // seed is the area's own row.
                seed->erase("projects");
                effect.seed = std::move(seed);
            }
        }
        result = co_await writeEffect(operation, false, effect);
        if (!alive)
            co_return;
        // Which types an action hides the row from or patches it in is known only from the result
        // of the write, so memory follows here. Both calls pass false, as the operation was
        // counted above.
        if (target && target->actionPatch) {
            m_options.cache->applyQueuedEffect(result.hiddenTypes, target->entityId, Json::object(), false,
                                               QueuedEffectKind::Delete);
            m_options.cache->applyQueuedEffect(result.patchedTypes, target->entityId, effect.patch, false,
                                               QueuedEffectKind::Edit);
        }
        if (m_options.onNewOperation)
            m_options.onNewOperation();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        // Searched again by opId, since the queue may have changed while the write was suspended.
        const auto stored = std::find_if(m_queue.begin(), m_queue.end(),
                                         [&](const QueuedOperation &queued) { return queued.opId == opId; });
        if (stored != m_queue.end())
            m_queue.erase(stored);
        // The marks counted above would otherwise keep the row pending with nothing queued.
        if (target)
            m_options.cache->takeBackQueuedEffect(target->rowTypes, target->entityId);
        reportNotSaved(operation, target, before, errorText(failure));
    } else {
        scheduleAreaRebuild(result.changedTypes);
    }
    // Needed after a failure too: the operation is then in neither memory nor the table, so memory
    // is no longer ahead.
    noteWritten(opId);
    publishQueue();
    if (failure)
        std::rethrow_exception(failure);
    // Reached only when the write was kept. If scheduleAreaRebuild has just started a rebuild,
    // this call joins it instead of starting another.
    if (touchesAreaTree(target))
        detach(rebuildAreaTree(), kQueueName);
}

bool OfflineQueueService::holdsWriteFor(const QString &endpoint, const QString &method,
                                        const Json *body) const
{
    // A create names its new entity in its body only, so no queued write can be of it.
    if (method.toUpper() == QLatin1String("POST") && pathSegments(endpoint).size() == 1)
        return false;
    const auto target = classifyQueuedEndpoint(method, endpoint, std::nullopt);
    const QString path = endpointPath(endpoint);
    const QSet<QString> written =
        target ? entitiesWrittenBy(*target, method, endpoint, body) : QSet<QString>();
    // An endpoint that cannot be classified matches only queued ones that cannot either, by path
    // without the query. Otherwise the entity root must be equal and the written ids must overlap:
    // a write of {a, b} is held by a queued one of {b, c} through b.
    return std::any_of(m_queue.begin(), m_queue.end(), [&](const QueuedOperation &queued) {
        const auto held = classifyQueuedEndpoint(queued.method, queued.endpoint, queued.body);
        if (!target)
            return !held && endpointPath(queued.endpoint) == path;
        if (!held || held->entityRoot != target->entityRoot)
            return false;
        const Json *heldBody = queued.body ? &*queued.body : nullptr;
        return written.intersects(entitiesWrittenBy(*held, queued.method, queued.endpoint, heldBody));
    });
}

QCoro::Task<> OfflineQueueService::mergeIntoQueued(std::size_t index, QueuedOperation operation)
{
    // previous is what a failed write puts back. merged keeps its opId, creation time and place in
    // the queue; index counts only until the first suspension, after which the operation is found
    // by opId.
    const QueuedOperation previous = m_queue[index];
    QueuedOperation merged = previous;
    merged.body = mergedBody(previous.body, operation.body);
    // The old key may already have reached the service.
    merged.idempotencyKey = newIdempotencyKey();

    const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
    LocalEffect effect;
    // Callers must have passed mergesInto, which classified the same method and endpoint as an
    // edit; this dereference relies on it.
    effect.target = *target;
    // Only the new edit's body patches the row, since the queued edit has patched it already. The
    // merged body goes to the outbox row.
    effect.patch = rowPatchFor(operation.body.value_or(Json::object()), now());
    effect.newOperation = false;

    const MemoryRows before = memoryRows(target);
    m_queue[index] = merged;
    noteChange(merged.opId);
    m_options.cache->applyQueuedEffect(target->rowTypes, target->entityId, effect.patch, false,
                                       QueuedEffectKind::Edit);
    publishQueue();

    const auto alive = m_alive.token();
    std::exception_ptr failure;
    try {
        co_await writeEffect(merged, true, effect);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    noteWritten(merged.opId);
    if (failure) {
        // The queued operation stays as it was; only the new change is lost.
        const auto stored = std::find_if(m_queue.begin(), m_queue.end(), [&](const QueuedOperation &queued) {
            return queued.opId == merged.opId;
        });
        if (stored != m_queue.end())
            *stored = previous;
        // No pending mark is taken back here, as the merge counted none.
        reportNotSaved(operation, target, before, errorText(failure));
        publishQueue();
        std::rethrow_exception(failure);
    }
    if (touchesAreaTree(target))
        detach(rebuildAreaTree(), kQueueName);
}

QCoro::Task<LocalEffectResult> OfflineQueueService::writeEffect(QueuedOperation operation, bool merged,
                                                                LocalEffect effect)
{
    // The write runs inside a queue job, away from this frame; the shared pointer brings its
    // result back and keeps the place it writes to alive.
    auto result = std::make_shared<LocalEffectResult>();
    // A default LocalEffect has no row types. That is how an operation without a target writes its
    // outbox row and nothing else.
    const bool hasTarget = !effect.target.rowTypes.isEmpty();
    OutboxWrite write = [operation, merged, effect, hasTarget, result](Connection &connection) {
        if (merged)
            updateOutboxRow(connection, operation);
        else
            insertOutboxRow(connection, operation);
        if (hasTarget)
            *result = applyLocalEffect(connection, effect);
    };
    const bool written = co_await runWrite(std::move(write));
    // Thrown so that enqueue and mergeIntoQueued take the same undo path as for a failed
    // transaction.
    if (!written)
        throw OutboxStateError(noAccountMessage);
    LocalEffectResult value = *result;
    co_return value;
}

// A type is in the map only if its rows are loaded. A type present with an empty value means
// loaded without this entity, a difference restoreMemory depends on.
OfflineQueueService::MemoryRows OfflineQueueService::memoryRows(const std::optional<QueuedTarget> &target)
{
    MemoryRows rows;
    if (!target)
        return rows;
    for (const QString &type : target->rowTypes) {
        if (const auto loaded = m_options.cache->rowsNow(type))
            rows[type] = rowIn(*loaded, target->entityId);
    }
    return rows;
}

// A row seen before is put back whole. Where there was none, only a create has a row to remove;
// for other kinds the type is left alone.
void OfflineQueueService::restoreMemory(const std::optional<QueuedTarget> &target, const MemoryRows &before)
{
    if (!target)
        return;
    for (const auto &[type, row] : before) {
        if (row)
            m_options.cache->restoreRow(type, target->entityId, *row);
        else if (target->kind == QueuedOperationKind::Create)
            m_options.cache->removeRow(type, target->entityId);
    }
}

void OfflineQueueService::reportNotSaved(const QueuedOperation &operation,
                                         const std::optional<QueuedTarget> &target, const MemoryRows &before,
                                         const QString &error)
{
    // The caller may already have been told the write was kept: take the change off the screen.
    restoreMemory(target, before);
    logLine(QStringLiteral("[OfflineQueue] Could not persist ") + operation.operationName +
            QStringLiteral(": ") + error);
    m_failures.emit_(QueuedChangeFailure{operation, QueuedChangeFailureReason::NotSaved, false,
                                         QString::fromLatin1(notSavedMessage)});
    // A failed write has no list of changed types, so all row types of the target are announced.
    if (target)
        scheduleAreaRebuild(target->rowTypes);
}

// Announces each type once: task, task, area emits task and area and starts one rebuild. The
// tree's own type follows only when that rebuild has succeeded.
void OfflineQueueService::scheduleAreaRebuild(const QStringList &types)
{
    QStringList seen;
    for (const QString &type : types) {
        if (seen.contains(type))
            continue;
        seen.push_back(type);
        m_changedTypes.emit_(type);
    }
    if (seen.contains(QStringLiteral("area")) || seen.contains(QStringLiteral("project")))
        detach(rebuildAreaTreeAndNotify(), kQueueName);
}

QCoro::Task<bool> OfflineQueueService::rebuildAreaTree()
{
    // While a rebuild is running, further calls share it; a new one starts when there is none or
    // the last has finished. The pending moves are collected at the start, not when its turn on
    // the queue comes.
    if (!m_areaRebuild || m_areaRebuild->isReady())
        m_areaRebuild =
            SharedFuture<bool>(rebuildInTurn(m_writer, m_options.rebuildAreaTree, pendingAreaMoves()));
    // Copied to a local because a later call may replace m_areaRebuild while this one waits.
    const SharedFuture<bool> running = *m_areaRebuild;
    const bool rebuilt = co_await running;
    co_return rebuilt;
}

QCoro::Task<> OfflineQueueService::rebuildAreaTreeAndNotify()
{
    const auto alive = m_alive.token();
    const bool rebuilt = co_await rebuildAreaTree();
    if (alive && rebuilt)
        m_changedTypes.emit_(QStringLiteral("area_with_projects"));
}

bool OfflineQueueService::queueTouchesAreaTree() const
{
    return std::any_of(m_queue.begin(), m_queue.end(), [](const QueuedOperation &operation) {
        return touchesAreaTree(classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body));
    });
}

// The generation is read when the write is handed over, not when its turn comes. A write that
// waits through a cache reset therefore still asks for the store it was meant for, not for the
// next user's.
QCoro::Task<bool> OfflineQueueService::runWrite(OutboxWrite write)
{
    return writeInTurn(m_writer, m_options.cache, m_options.cache->generation(), std::move(write));
}

QCoro::Task<> OfflineQueueService::loadOutbox()
{
    // One load at a time: a second one must not expire or move the same entries again.
    auto loader = m_loader;
    // The token is asked when the job's turn comes, since the service may end while this load
    // waits behind another.
    auto job = [this, alive = m_alive.token()]() { return alive ? loadOutboxNow() : nothingToLoad(); };
    co_await loader->run(std::move(job));
}

// The order matters: migrateLegacyQueue runs before the read, so the read sees what it leaves in
// the table, and the read takes its turn behind the writes already handed over. The generation is
// compared after the read and again after the expiry, so that rows of a store left behind by a
// reset do not enter the new queue.
QCoro::Task<> OfflineQueueService::loadOutboxNow()
{
    const auto alive = m_alive.token();
    const quint64 generation = m_options.cache->generation();
    auto stored = std::make_shared<OutboxRows>();
    OutboxWrite read = [stored](Connection &connection) { *stored = readOutboxRows(connection); };
    // What memory holds ahead of the table when the read runs, and what changes after it, is memory's.
    auto startWatching = [this, alive] {
        if (!alive)
            return;
        // An operation still in m_unwritten has its write behind this read, or finished but not
        // yet noted; in both cases memory's copy counts. Once the set exists, noteChange adds to
        // it until the load resets it.
        QSet<QString> ahead;
        for (const auto &entry : m_unwritten)
            ahead.insert(entry.first);
        m_reloadKeeps = std::move(ahead);
    };
    bool loaded = false;
    bool readFailed = false;
    std::vector<QueuedOperation> kept;
    try {
        co_await migrateLegacyQueue();
        if (!alive)
            co_return;
        loaded = co_await writeInTurn(m_writer, m_options.cache, generation, std::move(read),
                                      std::move(startWatching));
        if (!alive)
            co_return;
        if (generation != m_options.cache->generation()) {
            m_reloadKeeps.reset();
            co_return;
        }
        // Memory's changes are laid over the rows here so that the expiry works on current
        // operations, and once more below because memory may change while the expiry is suspended.
        kept = co_await expireOld(withMemoryChanges(std::move(stored->operations)));
    } catch (...) {
        readFailed = true;
        logLine(QStringLiteral("[OfflineQueue] Could not read the outbox: ") +
                errorText(std::current_exception()));
    }
    if (!alive)
        co_return;
    if (generation != m_options.cache->generation()) {
        m_reloadKeeps.reset();
        co_return;
    }
    if (readFailed) {
        // Nothing is lost: the rows stay where they are, memory as it was, and the next cycle's load
        // (the generation is not marked loaded) reads them again.
        m_reloadKeeps.reset();
        co_return;
    }
    m_queue = withMemoryChanges(std::move(kept));
    m_reloadKeeps.reset();
    setAsideUnreadable(stored->unreadable);
    // Without a database, loaded is false and the generation stays unmarked, so isLoaded does not
    // report an outbox that was not read.
    if (loaded)
        m_loadedGeneration = generation;
    if (queueTouchesAreaTree())
        detach(rebuildAreaTreeAndNotify(), kQueueName);
    publishQueue();
}

// m_setAside keeps repeated loads from reporting a row twice: after rows 3 and 7, a load that
// finds 3, 7 and 9 logs only 9. However many new rows a load finds, reportLost is called once.
void OfflineQueueService::setAsideUnreadable(const std::vector<UnreadableOutboxRow> &rows)
{
    bool fresh = false;
    for (const UnreadableOutboxRow &row : rows) {
        if (m_setAside.contains(row.seq))
            continue;
        m_setAside.insert(row.seq);
        fresh = true;
        logLine(QStringLiteral("[OfflineQueue] Outbox row %1 is unreadable, set aside: %2")
                    .arg(row.seq)
                    .arg(row.error));
    }
    if (fresh)
        reportLost();
}

// A count, not a flag, because an edit can merge into an operation whose first write is still
// under way: the count goes to 2, the first write brings it to 1, and the operation stays memory's
// until the second is done.
void OfflineQueueService::noteChange(const QString &opId)
{
    ++m_unwritten[opId];
    if (m_reloadKeeps)
        m_reloadKeeps->insert(opId);
}

void OfflineQueueService::noteWritten(const QString &opId)
{
    // A missing opId is normal: onCacheReset clears the map while writes may still be running.
    const auto found = m_unwritten.find(opId);
    if (found != m_unwritten.end() && --found->second <= 0)
        m_unwritten.erase(found);
}

// Keeps the table's order and lets memory win for the ids in m_reloadKeeps. With A, B, C stored, a
// changed B and a new D in memory, and B, C, D in the set, the result is A, memory's B, D; C was
// taken out. Without the set, the stored list comes back as it is.
std::vector<QueuedOperation> OfflineQueueService::withMemoryChanges(std::vector<QueuedOperation> stored) const
{
    const auto inMemory = [this](const QString &opId) {
        return std::find_if(m_queue.begin(), m_queue.end(),
                            [&](const QueuedOperation &queued) { return queued.opId == opId; });
    };
    std::vector<QueuedOperation> merged;
    for (QueuedOperation &operation : stored) {
        if (!m_reloadKeeps || !m_reloadKeeps->contains(operation.opId)) {
            merged.push_back(std::move(operation));
        } else if (const auto held = inMemory(operation.opId); held != m_queue.end()) {
            merged.push_back(*held);
        } // else taken out of memory, its row not deleted yet
    }
    // Queued in memory, not in the table yet.
    for (const QueuedOperation &operation : m_queue) {
        const bool listed = std::any_of(merged.begin(), merged.end(), [&](const QueuedOperation &other) {
            return other.opId == operation.opId;
        });
        if (!listed && m_reloadKeeps && m_reloadKeeps->contains(operation.opId))
            merged.push_back(operation);
    }
    return merged;
}

bool OfflineQueueService::isLoaded() const
{
    // Before a load completes, and after a reset, the optional is empty and equals no generation,
    // so the answer is false.
    return m_loadedGeneration == m_options.cache->generation();
}

void OfflineQueueService::onCacheReset()
{
    // All of this state belongs to the store being left. Row numbers in m_setAside, for one, could
    // match other rows in the next store.
    m_queue.clear();
    m_unwritten.clear();
    m_reloadKeeps.reset();
    m_setAside.clear();
    m_inFlight.reset();
    m_loadedGeneration.reset();
    // Listeners get the empty queue at once and do not show the old one until the new load ends.
    publishQueue();
    // The cache announces a reset before it takes the new user: read the outbox once it has.
    // Not once disposed: the cache may be gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, alive = m_alive.token()] {
            if (alive)
                detach(loadOutbox(), kQueueName);
        },
        Qt::QueuedConnection);
}

// Maps each area with a queued delete to the area that takes its projects: a delete of a with
// move_projects_to=b gives a to b. Deletes without that parameter are left out, and a later delete
// of the same area replaces the earlier entry.
std::map<QString, QString> OfflineQueueService::pendingAreaMoves() const
{
    std::map<QString, QString> moves;
    for (const QueuedOperation &operation : m_queue) {
        if (operation.method != QLatin1String("DELETE"))
            continue;
        const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
        if (!target || target->entityRoot != QLatin1String("areas"))
            continue;
        const QUrlQuery query(operation.endpoint.section(QLatin1Char('?'), 1));
        if (query.hasQueryItem(QStringLiteral("move_projects_to")))
            moves[target->entityId] =
                query.queryItemValue(QStringLiteral("move_projects_to"), QUrl::FullyDecoded);
    }
    return moves;
}

bool OfflineQueueService::touchesAreaTree(const std::optional<QueuedTarget> &target)
{
    // Actions are left out; enqueue covers them through scheduleAreaRebuild, when the types their
    // write changed include area or project.
    return target && target->kind != QueuedOperationKind::Action &&
           (target->rowTypes.contains(QStringLiteral("area")) ||
            target->rowTypes.contains(QStringLiteral("project")));
}

void OfflineQueueService::publishQueue()
{
    m_queueStream.emit_(m_queue);
}

void OfflineQueueService::dispose()
{
    // Work still queued or suspended finds the service gone: its cache may go before the service.
    m_alive.invalidate();
    // A reset after this point would otherwise still run onCacheReset, which publishes on the
    // streams closed below.
    disconnect(m_resetConnection);
    m_queueStream.close();
    m_failures.close();
    m_changedTypes.close();
    m_outboxLost.close();
    m_replayedActions.close();
}

} // namespace quellory
