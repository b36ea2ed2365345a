#include "core/sync/replay/queue_replayer.h"

#include "core/api/api_error.h"
#include "platform/http/retry_after.h"
#include "platform/log/log.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace quellory {

namespace {

void syncLog(const QString &line)
{
    logLine(QStringLiteral("[Sync] ") + line);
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

// Edits, and deletes: a delete guarded by the version it was made from meets the same stale guard
// when an earlier queued write of its entity replays first.
bool isGuardedMethod(const QString &method)
{
    return method == QLatin1String("PUT") || method == QLatin1String("PATCH") ||
           method == QLatin1String("DELETE");
}

std::optional<qint64> integerAt(const std::optional<Json> &object, const char *key)
{
    if (!object || !object->is_object())
        return std::nullopt;
    const auto value = object->find(key);
    if (value == object->end() || !value->is_number_integer())
        return std::nullopt;
    return value->get<qint64>();
}

// A PUT, PATCH or DELETE that carries a numeric guard.
std::optional<qint64> guardOf(const QueuedOperation &operation)
{
    if (!isGuardedMethod(operation.method))
        return std::nullopt;
    return versionGuardOf(operation);
}

bool isDelete(const QueuedOperation &operation)
{
    const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
    return target && target->kind == QueuedOperationKind::Delete;
}

bool isNetworkFailure(const HttpError &error)
{
    return isTimeoutOrConnectionFailure(error.kind()) || error.kind() == HttpErrorKind::cancelled;
}

// The answer's JSON object, if it is one.
std::optional<Json> objectOf(const std::optional<Response> &response)
{
    if (!response || !response->json().is_object())
        return std::nullopt;
    return response->json();
}

QString bodyText(const HttpError &error, const char *key)
{
    const auto body = objectOf(error.response());
    if (!body || !body->contains(key) || !(*body)[key].is_string())
        return {};
    return QString::fromStdString((*body)[key].get<std::string>());
}

std::optional<std::chrono::seconds> retryAfterOf(const HttpError &error)
{
    if (!error.response())
        return std::nullopt;
    const auto header = error.response()->headers.value(QStringLiteral("retry-after"));
    return header ? parseRetryAfterSeconds(*header) : std::nullopt;
}

QString statusText(const HttpError &error)
{
    return error.statusCode() ? QString::number(error.statusCode()) : QStringLiteral("unknown");
}

// Deep equality that ignores key order.
bool sameValue(const Json &left, const Json &right)
{
    return nlohmann::json::parse(left.dump()) == nlohmann::json::parse(right.dump());
}

// Whether the service's copy differs from the base in any field the edit touches. A delete edits no
// field, so nothing the service changed stands in its way.
bool serviceChangedEditedFields(const QueuedOperation &operation, const std::optional<Json> &base,
                                const Json &server)
{
    if (operation.method == QLatin1String("DELETE"))
        return false;
    if (!base || !base->is_object())
        return true;
    for (auto it = operation.body->begin(); it != operation.body->end(); ++it) {
        if (it.key() == "expected_version")
            continue;
        const Json before = base->value(it.key(), Json());
        const Json now = server.value(it.key(), Json());
        if (!sameValue(before, now))
            return true;
    }
    return false;
}

HttpMethod methodOf(const QString &method, bool *known)
{
    static const std::map<QString, HttpMethod> methods{{QStringLiteral("POST"), HttpMethod::post},
                                                       {QStringLiteral("PUT"), HttpMethod::put},
                                                       {QStringLiteral("DELETE"), HttpMethod::del},
                                                       {QStringLiteral("PATCH"), HttpMethod::patch}};
    const auto found = methods.find(method);
    *known = found != methods.end();
    return *known ? found->second : HttpMethod::get;
}

QString formatWait(std::chrono::milliseconds wait)
{
    return QString::number(double(wait.count()) / 1000.0) + QStringLiteral(" s");
}

} // namespace

QueueReplayer::QueueReplayer(WaitFunction wait, const Clock *clock)
    : m_wait(std::move(wait)), m_clock(clock ? clock : &SystemClock::instance())
{
}

QDateTime QueueReplayer::now() const
{
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_clock->now().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(since.count(), Qt::UTC);
}

QCoro::Task<> QueueReplayer::processQueue(std::shared_ptr<HttpClient> client, OfflineQueueService *queue,
                                          WaitFunction wait)
{
    if (queue->queue().empty())
        co_return;
    if (m_holdUntil) {
        if (*m_holdUntil > now()) {
            syncLog(QStringLiteral("Queue replay on hold until ") + m_holdUntil->toString(Qt::ISODateWithMs) +
                    QStringLiteral(" (429)"));
            co_return;
        }
        m_holdUntil.reset();
    }
    m_versionsWritten.clear();
    m_contentionCounts.clear();
    m_rekeyedOps.clear();
    syncLog(QStringLiteral("Processing %1 queued operations").arg(queue->queue().size()));
    m_run = Run{std::move(client), queue, wait ? std::move(wait) : m_wait};

    const auto alive = m_alive.token();
    std::exception_ptr failure;
    try {
        while (!queue->queue().empty()) {
            const QueuedOperation operation = queue->queue().front();
            queue->setInFlight(operation.opId);
            const ReplayStep step = co_await replayOne(operation);
            if (!alive)
                co_return;
            if (step == ReplayStep::Stop)
                break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    queue->setInFlight(std::nullopt);
    m_run = {};
    if (failure)
        std::rethrow_exception(failure);
}

QueuedOperation QueueReplayer::stampExpectedVersion(const QueuedOperation &operation) const
{
    const auto guard = guardOf(operation);
    if (!guard)
        return operation;
    const auto written = m_versionsWritten.find(endpointPath(operation.endpoint));
    if (written == m_versionsWritten.end() || written->second == *guard)
        return operation;
    syncLog(QStringLiteral("Re-stamping %1 guard %2 → %3 (written by this run)")
                .arg(operation.endpoint)
                .arg(*guard)
                .arg(written->second));
    return withVersionGuard(operation, written->second);
}

QCoro::Task<Response> QueueReplayer::send(QueuedOperation operation, std::optional<Json> body)
{
    bool known = false;
    RequestOptions request;
    request.method = methodOf(operation.method, &known);
    request.path = endpointPath(operation.endpoint);
    const QString query = operation.endpoint.section(QLatin1Char('?'), 1);
    for (const auto &[name, value] : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
        request.query.add(name, value);
    if (body)
        request.body = JsonBody{*body};
    request.headers.set(QStringLiteral("Idempotency-Key"), operation.idempotencyKey);
    request.extras.set(QStringLiteral("isQueueReplay"), true);
    auto client = m_run.client;
    co_return co_await client->request(std::move(request));
}

QCoro::Task<ReplayStep> QueueReplayer::replayOne(QueuedOperation operation)
{
    bool known = false;
    methodOf(operation.method, &known);
    OfflineQueueService *queue = m_run.queue;
    if (!known) {
        syncLog(QStringLiteral("Unknown method %1 for queued op %2").arg(operation.method, operation.opId));
        co_await queue->fail(operation.opId, QueuedChangeFailureReason::Refused,
                             QStringLiteral("unsupported method ") + operation.method);
        co_return ReplayStep::Next;
    }

    const auto alive = m_alive.token();
    // The outbox holds what goes out under the operation's key: when the answer is lost (a dropped
    // connection, a crash), the repeat carries the same body, or the service refuses the key as reused.
    if (const QueuedOperation stamped = stampExpectedVersion(operation); stamped != operation) {
        OfflineQueueService::QueuedChange stamp = [stamped](QueuedOperation queued) {
            queued.body = stamped.body;
            queued.endpoint = stamped.endpoint;
            return queued;
        };
        co_await queue->updateQueued(operation.opId, std::move(stamp));
        if (!alive)
            co_return ReplayStep::Stop;
        operation = stamped;
    }
    std::optional<HttpError> httpFailure;
    std::exception_ptr otherFailure;
    try {
        const Response answer = co_await send(operation, operation.body);
        if (!alive)
            co_return ReplayStep::Stop;
        co_await acknowledge(operation, objectOf(answer));
        if (!alive)
            co_return ReplayStep::Stop;
        syncLog(QStringLiteral("Replayed %1 %2 successfully").arg(operation.method, operation.endpoint));
        co_return ReplayStep::Next;
    } catch (const HttpError &error) {
        httpFailure = error;
    } catch (...) {
        otherFailure = std::current_exception();
    }
    if (!alive)
        co_return ReplayStep::Stop;
    if (httpFailure)
        co_return co_await handleHttpError(operation, *httpFailure);
    const bool kept = co_await queue->retryOrFail(operation.opId, QStringLiteral("unexpected error: ") +
                                                                      errorText(otherFailure));
    co_return kept ? ReplayStep::Stop : ReplayStep::Next;
}

QCoro::Task<> QueueReplayer::acknowledge(QueuedOperation operation, std::optional<Json> answer,
                                         std::optional<qint64> version)
{
    // Read before this answer's version is recorded: the guard as it went out.
    const auto sentGuard = guardOf(operation) ? guardOf(stampExpectedVersion(operation)) : std::nullopt;
    const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
    std::optional<QString> versionKey;
    // A create, or an action such as an archive answered with its entity, writes the entity's
    // version too: an edit queued behind it, made against the version before it, follows the one it
    // wrote. (An action answered with another record, a check-in, names that record's version.)
    const bool answersItsEntity = target && target->kind == QueuedOperationKind::Action && answer &&
                                  answer->value("id", Json()) == Json(target->entityId.toStdString());
    const bool writesItsEntity = target && (target->kind == QueuedOperationKind::Create || answersItsEntity);
    if (writesItsEntity && !target->entityId.isEmpty())
        versionKey = QLatin1Char('/') + target->entityRoot + QLatin1Char('/') + target->entityId;
    else if (guardOf(operation))
        versionKey = endpointPath(operation.endpoint);
    if (const auto version = integerAt(answer, "version"); versionKey && version)
        m_versionsWritten[*versionKey] = *version;

    const QStringList segments = pathSegments(operation.endpoint);
    const bool isAction = operation.method == QLatin1String("POST") && segments.size() == 3 && target;
    const bool transitioned = !(answer && answer->value("transitioned", Json()) == Json(false));
    OfflineQueueService *queue = m_run.queue;
    if (isAction)
        queue->replayedActions().emit_(
            QueuedActionReplayed{segments[0], segments[1], segments[2], transitioned});

    const auto alive = m_alive.token();
    // Before the settle: a crash between the two leaves this operation queued, and its repeat finds the
    // later guards already carried forward and leaves them alone.
    if (const auto written = version ? version : integerAt(answer, "version"); sentGuard && written) {
        co_await carryVersionForward(operation, *sentGuard, *written);
        if (!alive)
            co_return;
    }
    co_await queue->settle(operation.opId, answer);
    if (!alive)
        co_return;
    const bool completedNothing = isAction && !transitioned && segments[0] == QLatin1String("tasks") &&
                                  segments[2] == QLatin1String("complete");
    if (completedNothing)
        co_await dropUndoneUndo(segments[1], answer);
}

QCoro::Task<> QueueReplayer::carryVersionForward(QueuedOperation settled, qint64 sentGuard, qint64 version)
{
    if (version == sentGuard)
        co_return;
    const QString path = endpointPath(settled.endpoint);
    OfflineQueueService *queue = m_run.queue;
    QStringList later;
    bool pastSettled = false;
    for (const QueuedOperation &queued : queue->queue()) {
        if (pastSettled && endpointPath(queued.endpoint) == path && guardOf(queued) == sentGuard)
            later.push_back(queued.opId);
        pastSettled = pastSettled || queued.opId == settled.opId;
    }
    const auto alive = m_alive.token();
    for (const QString &opId : later) {
        syncLog(QStringLiteral("Carrying %1 guard %2 → %3 to a later queued write")
                    .arg(settled.endpoint)
                    .arg(sentGuard)
                    .arg(version));
        // Not the once-only conflict re-stamp: versionRestamped stays as it is.
        OfflineQueueService::QueuedChange carry = [sentGuard, version](QueuedOperation operation) {
            if (guardOf(operation) == sentGuard)
                operation = withVersionGuard(std::move(operation), version);
            return operation;
        };
        co_await queue->updateQueued(opId, std::move(carry));
        if (!alive)
            co_return;
    }
}

QCoro::Task<> QueueReplayer::dropUndoneUndo(QString taskId, std::optional<Json> answer)
{
    static const QStringList kCompletionActions{QStringLiteral("complete"), QStringLiteral("un-advance"),
                                                QStringLiteral("uncomplete"), QStringLiteral("skip")};
    OfflineQueueService *queue = m_run.queue;
    for (const QueuedOperation &queued : queue->queue()) {
        const QStringList segments = pathSegments(queued.endpoint);
        if (segments.size() != 3 || segments[0] != QLatin1String("tasks") || segments[1] != taskId ||
            !kCompletionActions.contains(segments[2]))
            continue;
        if (segments[2] != QLatin1String("un-advance"))
            co_return;
        syncLog(QStringLiteral("tasks/%1 completed nothing: dropping its undo").arg(taskId));
        std::optional<Json> task;
        if (answer && answer->contains("task"))
            task = (*answer)["task"];
        co_await queue->dropQueued(queued.opId, task);
        co_return;
    }
}

QCoro::Task<ReplayStep> QueueReplayer::handleHttpError(QueuedOperation operation, HttpError error)
{
    OfflineQueueService *queue = m_run.queue;
    const int status = error.statusCode();
    if (isNetworkFailure(error)) {
        syncLog(QStringLiteral("Network error replaying queue, stopping"));
        co_return ReplayStep::Stop;
    }
    if (status == 401) {
        syncLog(QStringLiteral("401 on %1, pausing queue replay (will retry next cycle)")
                    .arg(operation.endpoint));
        co_return ReplayStep::Stop;
    }
    if (status == 409)
        co_return co_await onConflict(operation, error);
    if (status == 422 && bodyText(error, "reason") == QLatin1String("idempotency_key_reused"))
        co_return co_await onIdempotencyKeyReused(operation);
    if ((status == 404 || status == 410) && isDelete(operation)) {
        syncLog(QStringLiteral("DELETE %1 → %2: already gone").arg(operation.endpoint).arg(status));
        co_await queue->settle(operation.opId, std::nullopt);
        co_return ReplayStep::Next;
    }
    if (status == 428)
        co_return co_await onPreconditionRequired(operation);
    if (status == 429)
        co_return pauseOn429(operation, error);
    // A time-out, a locked resource or a too-early request may pass on a later try, like a 5xx.
    const bool notNow = status == 408 || status == 423 || status == 425;
    if (status >= 400 && status <= 499 && !notNow) {
        const QString message = QStringLiteral("server rejected (%1)").arg(status);
        syncLog(QStringLiteral("%1 %2 → %3: %4")
                    .arg(operation.method, operation.endpoint)
                    .arg(status)
                    .arg(message));
        co_await queue->fail(operation.opId, QueuedChangeFailureReason::Refused, message);
        co_return ReplayStep::Next;
    }
    // No real answer of the service (a certificate error, a redirect, an unreadable success, a transport
    // failure): as with a lost connection, the write waits and nothing counts towards giving it up, or
    // a captive portal or a wrong clock would roll queued writes back one by one.
    if (!notNow && (status < 500 || status > 599)) {
        syncLog(QStringLiteral("No answer from the service for %1 %2 (%3), stopping")
                    .arg(operation.method, operation.endpoint,
                         status ? QString::number(status) : kindName(error.kind())));
        co_return ReplayStep::Stop;
    }
    const auto alive = m_alive.token();
    const bool kept = co_await queue->retryOrFail(operation.opId,
                                                  QStringLiteral("server error (%1)").arg(statusText(error)));
    if (!alive)
        co_return ReplayStep::Stop;
    if (!kept)
        syncLog(QStringLiteral("Max retries exceeded for ") + operation.endpoint);
    co_return kept ? ReplayStep::Stop : ReplayStep::Next;
}

QCoro::Task<ReplayStep> QueueReplayer::onConflict(QueuedOperation operation, HttpError error)
{
    OfflineQueueService *queue = m_run.queue;
    const QString code = bodyText(error, "conflict");
    if (code == QLatin1String("idempotency_in_progress") || code == QLatin1String("contention"))
        co_return co_await retryContention(operation, error, code);
    const auto alive = m_alive.token();
    if (code == QLatin1String("idempotency_applied")) {
        syncLog(operation.endpoint + QStringLiteral(" → 409 applied: already written"));
        const auto current = co_await readAppliedCopy(operation);
        if (!alive)
            co_return ReplayStep::Stop;
        co_await acknowledge(operation, current, integerAt(objectOf(error.response()), "version"));
        co_return ReplayStep::Next;
    }
    const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
    if (code == QLatin1String("id_taken") && target && target->kind == QueuedOperationKind::Create) {
        syncLog(operation.endpoint + QStringLiteral(" → 409 id_taken: already created"));
        const auto current = co_await refetchCurrent(operation, true);
        if (!alive)
            co_return ReplayStep::Stop;
        co_await queue->settle(operation.opId, current);
        co_return ReplayStep::Next;
    }
    if (code.isEmpty() || code == QLatin1String("version"))
        co_return co_await onVersionConflict(operation);
    co_await queue->fail(operation.opId, QueuedChangeFailureReason::Refused,
                         QStringLiteral("server rejected (409, %1)").arg(code));
    co_return ReplayStep::Next;
}

QCoro::Task<ReplayStep> QueueReplayer::retryContention(QueuedOperation operation, HttpError error,
                                                       QString code)
{
    const int count = ++m_contentionCounts[operation.opId];
    if (count > 3) {
        syncLog(QStringLiteral("%1 still %2 after %3, stopping").arg(operation.endpoint, code).arg(count));
        co_return ReplayStep::Stop;
    }
    const std::chrono::milliseconds wait = retryAfterOf(error).value_or(std::chrono::seconds(1));
    syncLog(QStringLiteral("%1 → 409 %2, retrying in %3").arg(operation.endpoint, code, formatWait(wait)));
    const auto alive = m_alive.token();
    auto waitFor = m_run.wait;
    const bool goOn = co_await waitFor(wait);
    co_return alive &&goOn ? ReplayStep::Next : ReplayStep::Stop;
}

QCoro::Task<ReplayStep> QueueReplayer::onVersionConflict(QueuedOperation operation)
{
    syncLog(QStringLiteral("%1 %2 → 409: version conflict").arg(operation.method, operation.endpoint));
    const auto guard = guardOf(operation);
    if (!guard)
        co_return co_await giveUpAsConflict(operation);

    const auto alive = m_alive.token();
    std::optional<Json> server;
    std::optional<HttpError> refetchFailure;
    try {
        server = co_await refetchCurrent(operation, false);
    } catch (const HttpError &failure) {
        refetchFailure = failure;
    }
    if (!alive)
        co_return ReplayStep::Stop;
    if (refetchFailure) {
        if (refetchFailure->statusCode() == 429)
            co_return pauseOn429(operation, *refetchFailure);
        if (isNetworkFailure(*refetchFailure) || refetchFailure->statusCode() == 401) {
            syncLog(QStringLiteral("Conflict refetch unavailable (%1), stopping")
                        .arg(statusText(*refetchFailure)));
            co_return ReplayStep::Stop;
        }
        // The service's copy cannot be read right now: the edit waits, as after any server error,
        // rather than being given up as a conflict it may not be.
        const int status = refetchFailure->statusCode();
        if (status == 408 || (status >= 500 && status <= 599)) {
            syncLog(QStringLiteral("Conflict refetch failed (%1), keeping the write")
                        .arg(statusText(*refetchFailure)));
            const bool kept = co_await m_run.queue->retryOrFail(
                operation.opId, QStringLiteral("server error (%1)").arg(statusText(*refetchFailure)));
            if (!alive)
                co_return ReplayStep::Stop;
            co_return kept ? ReplayStep::Stop : ReplayStep::Next;
        }
        syncLog(QStringLiteral("Conflict refetch failed (%1)").arg(statusText(*refetchFailure)));
        co_return co_await giveUpAsConflict(operation);
    }
    const auto serverVersion = integerAt(server, "version");
    if (!serverVersion)
        co_return co_await giveUpAsConflict(operation);

    OfflineQueueService *queue = m_run.queue;
    const auto base = co_await queue->baseCopyFor(operation);
    if (!alive)
        co_return ReplayStep::Stop;
    const QString path = endpointPath(operation.endpoint);
    const auto written = m_versionsWritten.find(path);
    const qint64 expected = written != m_versionsWritten.end() ? written->second : *guard;
    if (*serverVersion != expected && !operation.versionRestamped &&
        !serviceChangedEditedFields(operation, base, *server)) {
        co_await queue->stampVersion(operation.opId, *serverVersion);
        if (!alive)
            co_return ReplayStep::Stop;
        m_versionsWritten[path] = *serverVersion;
        syncLog(
            QStringLiteral("Re-stamped %1 guard → %2, retrying").arg(operation.endpoint).arg(*serverVersion));
        co_return ReplayStep::Next;
    }
    if (isDelete(operation))
        co_return co_await giveUpAsConflict(operation);
    syncLog(operation.endpoint + QStringLiteral(": edit set aside as a conflict"));
    co_await queue->setAsideAsConflict(operation, base, *server);
    co_return ReplayStep::Next;
}

QCoro::Task<ReplayStep> QueueReplayer::giveUpAsConflict(QueuedOperation operation)
{
    co_await m_run.queue->fail(operation.opId, QueuedChangeFailureReason::VersionConflict,
                               QString::fromLatin1(OfflineQueueService::conflictMessage));
    co_return ReplayStep::Next;
}

QCoro::Task<ReplayStep> QueueReplayer::onIdempotencyKeyReused(QueuedOperation operation)
{
    OfflineQueueService *queue = m_run.queue;
    if (m_rekeyedOps.contains(operation.opId)) {
        co_await queue->fail(operation.opId, QueuedChangeFailureReason::Refused,
                             QStringLiteral("server rejected (422)"));
        co_return ReplayStep::Next;
    }
    m_rekeyedOps.insert(operation.opId);
    co_await queue->renewIdempotencyKey(operation.opId);
    syncLog(operation.endpoint + QStringLiteral(" → 422 key reused, sending under a new key"));
    co_return ReplayStep::Next;
}

QCoro::Task<ReplayStep> QueueReplayer::onPreconditionRequired(QueuedOperation operation)
{
    if (operation.versionRestamped)
        co_return co_await giveUpAsConflict(operation);
    const auto alive = m_alive.token();
    std::optional<Json> current;
    std::optional<HttpError> failure;
    try {
        current = co_await refetchCurrent(operation, false);
    } catch (const HttpError &error) {
        failure = error;
    }
    if (!alive)
        co_return ReplayStep::Stop;
    if (failure && (isNetworkFailure(*failure) || failure->statusCode() == 401))
        co_return ReplayStep::Stop;
    const auto version = integerAt(current, "version");
    if (failure || !version)
        co_return co_await giveUpAsConflict(operation);
    co_await m_run.queue->stampVersion(operation.opId, *version);
    if (!alive)
        co_return ReplayStep::Stop;
    syncLog(QStringLiteral("%1 → 428, stamped version %2").arg(operation.endpoint).arg(*version));
    co_return ReplayStep::Next;
}

ReplayStep QueueReplayer::pauseOn429(const QueuedOperation &operation, const HttpError &error)
{
    const auto retryAfter = retryAfterOf(error);
    if (retryAfter)
        m_holdUntil = now().addSecs(retryAfter->count());
    const QString until = retryAfter ? formatWait(*retryAfter) : QStringLiteral("next cycle");
    syncLog(
        QStringLiteral("429 on %1, pausing queue replay (retry after %2)").arg(operation.endpoint, until));
    return ReplayStep::Stop;
}

QCoro::Task<std::optional<Json>> QueueReplayer::refetchCurrent(QueuedOperation operation, bool swallowErrors)
{
    const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
    if (!target || target->entityId.isEmpty())
        co_return std::nullopt;
    RequestOptions request;
    request.path = QLatin1Char('/') + target->entityRoot + QLatin1Char('/') + target->entityId;
    request.extras.set(QStringLiteral("skipCoalesce"), true);
    auto client = m_run.client;
    try {
        const Response answer = co_await client->request(std::move(request));
        co_return objectOf(answer);
    } catch (const HttpError &) {
        if (!swallowErrors)
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> QueueReplayer::readAppliedCopy(QueuedOperation operation)
{
    static const QRegularExpression kUuid(
        QStringLiteral("^[0-9a-fA-F]{8}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{12}$"));
    const auto target = classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
    if (!target || target->kind == QueuedOperationKind::Delete || !kUuid.match(target->entityId).hasMatch())
        co_return std::nullopt;
    try {
        co_return co_await refetchCurrent(operation, true);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace quellory
