/*
 * Turns writes that cannot be sent now into outbox entries and reports this to the caller as a
 * failure. On the way out, onRequest diverts a queueable write when the client is offline or the
 * outbox holds an older write of its entity; on the way back, onError diverts one that failed in
 * transport. Both go through the hand-off's enqueue, which reports "queued" only after the entry
 * is stored. Flags in the request's extras carry the caller's choices, the replay mark and the
 * may-have-arrived mark between these steps.
 */
#include "core/api/handlers/offline_queue_interceptor.h"

#include "core/api/handlers/write_endpoints.h"
#include "platform/log/log.h"

#include <QUrl>

namespace quellory {

namespace {

const QString kQueueReplay = QStringLiteral("isQueueReplay");
const QString kNeverQueue = QStringLiteral("neverOfflineQueue");
const QString kIssuesSession = QStringLiteral("issuesSession");
const QString kQueuedRow = QStringLiteral("queuedRow");
const QString kQueuedBase = QStringLiteral("queuedBase");
const QString kMayHaveArrived = QStringLiteral("mayHaveArrived");

// A value of another JSON type counts as absent, so an entry's row and base are objects or
// nothing.
std::optional<nlohmann::ordered_json> objectExtra(const RequestOptions &request, const QString &key)
{
    auto value = request.extras.json(key);
    if (value && value->is_object())
        return value;
    return std::nullopt;
}

QString endpointOf(const RequestOptions &request)
{
    if (request.query.isEmpty())
        return request.path;
    QString query;
    for (const auto &[name, value] : request.query) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        // Name and value are encoded one by one, so a separator inside a value cannot split the
        // query: q with the value "a&b" becomes "q=a%26b".
        query += QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('=') +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return request.path + QLatin1Char('?') + query;
}

HttpError queuedFailure(const RequestOptions &request)
{
    HttpError failure(HttpErrorKind::connectionError, offlineQueuedMessage(), request);
    // The inner exception is what tells this failure from a real lost connection of the same kind;
    // isOfflineQueuedFailure looks at nothing else.
    failure.setInner(std::make_exception_ptr(OfflineQueuedFailure()));
    return failure;
}

} // namespace

QString OfflineQueuedFailure::text()
{
    return QStringLiteral("Operation queued for offline sync.");
}

const char *OfflineQueuedFailure::what() const noexcept
{
    return "Operation queued for offline sync.";
}

QString offlineQueuedMessage()
{
    return QStringLiteral("OFFLINE_QUEUED: Operation queued for sync.");
}

bool isOfflineQueuedFailure(const HttpError &error)
{
    if (!error.inner())
        return false;
    try {
        // The type behind an exception_ptr can only be learned by rethrowing it; other types are
        // swallowed here and give false.
        std::rethrow_exception(error.inner());
    } catch (const OfflineQueuedFailure &) {
        return true;
    } catch (...) {
    }
    return false;
}

bool isTransportFailure(const HttpError &error)
{
    if (isTimeoutOrConnectionFailure(error.kind()))
        return true;
    // With a response present the service was reached, so such a failure is not treated as a
    // missing network.
    return error.kind() == HttpErrorKind::other && !error.response();
}

bool isQueueableRequest(const RequestOptions &request)
{
    return isReplayableEndpoint(methodName(request.method), requestPathOf(request)) &&
           !request.extras.flag(kNeverQueue) && !request.extras.flag(kIssuesSession);
}

bool isQueueReplay(const RequestOptions &request)
{
    return request.extras.flag(kQueueReplay);
}

RequestOptions offlineQueueRequestOptions(bool neverQueue, std::optional<nlohmann::ordered_json> row)
{
    RequestOptions options;
    if (neverQueue)
        options.extras.set(kNeverQueue, true);
    if (row)
        options.extras.set(kQueuedRow, std::move(*row));
    return options;
}

void markMayHaveArrived(RequestOptions &request)
{
    request.extras.set(kMayHaveArrived, true);
}

OutboxRequest outboxRequestFor(const RequestOptions &request)
{
    OutboxRequest entry;
    entry.endpoint = endpointOf(request);
    entry.method = methodName(request.method).toUpper();
    // Only a JSON object is kept as the body; an array, a scalar or a body of another type leaves
    // the entry without one.
    if (const auto *json = std::get_if<JsonBody>(&request.body); json && json->value.is_object())
        entry.body = json->value;
    entry.kind = operationKindFor(entry.endpoint, entry.method);
    // The key of the original request travels with the entry, so a replay can be matched with a
    // first attempt that did arrive.
    entry.idempotencyKey = request.headers.value(QStringLiteral("Idempotency-Key"));
    entry.row = objectExtra(request, kQueuedRow);
    entry.base = objectExtra(request, kQueuedBase);
    entry.mayHaveArrived = request.extras.flag(kMayHaveArrived);
    return entry;
}

OutboxHandOff::OutboxHandOff(std::shared_ptr<OutboxWriter> outbox) : m_outbox(std::move(outbox)) {}

bool OutboxHandOff::isQueueable(const RequestOptions &request) const
{
    // A replay already has its entry in the outbox; accepting it here would store the same write
    // again.
    return isQueueableRequest(request) && !isQueueReplay(request);
}

// Does not throw when the local write fails: that becomes the returned failure. The inner error
// tells the outcomes apart, an OfflineQueuedFailure for a stored entry and the storage error
// otherwise.
QCoro::Task<HttpError> OutboxHandOff::enqueue(RequestOptions request)
{
    const auto outbox = m_outbox; // keeps the outbox while the write is stored
    const OutboxRequest entry = outboxRequestFor(request);
    const QString what = entry.method + QLatin1Char(' ') + entry.endpoint;
    std::exception_ptr writeFailure;
    try {
        co_await outbox->enqueueRequest(entry);
    } catch (...) {
        writeFailure = std::current_exception();
    }
    if (!writeFailure) {
        logLine(QStringLiteral("[Offline] Queued %1 (%2)").arg(what, entry.kind));
        co_return queuedFailure(request);
    }
    const QString reason = exceptionMessage(writeFailure);
    logLine(QStringLiteral("[Offline] Could not queue %1: %2").arg(what, reason));
    // Not "queued": the change is neither sent nor kept, so the caller must undo it.
    HttpError failure(HttpErrorKind::unknown,
                      QStringLiteral("Could not keep the change for later: %1").arg(reason), request);
    failure.setInner(writeFailure);
    co_return failure;
}

bool OutboxHandOff::holdsWriteFor(const RequestOptions &request) const
{
    // The body is read where it lies: it is not copied for every write sent online.
    const auto *json = std::get_if<JsonBody>(&request.body);
    // Endpoint and method are built as in outboxRequestFor, so they have the same form as those of
    // stored entries. A body that is not JSON is passed as null.
    return m_outbox->holdsWriteFor(endpointOf(request), methodName(request.method).toUpper(),
                                   json ? &json->value : nullptr);
}

OfflineQueueInterceptor::OfflineQueueInterceptor(std::shared_ptr<ConnectivityView> connectivity,
                                                 std::shared_ptr<OfflineHandOff> handOff,
                                                 std::function<void()> requestSync)
    : m_connectivity(std::move(connectivity)), m_handOff(std::move(handOff)),
      m_requestSync(std::move(requestSync))
{
}

bool OfflineQueueInterceptor::shouldQueue(const RequestOptions &request) const
{
    return !isQueueReplay(request) && m_handOff->isQueueable(request);
}

QCoro::Task<Interceptor::RequestResult> OfflineQueueInterceptor::onRequest(RequestOptions options)
{
    if (!shouldQueue(options))
        co_return Next<RequestOptions>{std::move(options)};
    const bool online = m_connectivity->effectiveStatus() == ConnectivityStatus::online;
    // The outbox is asked only when online; offline the write is queued whatever already waits
    // there.
    const bool behindQueued = online && m_handOff->holdsWriteFor(options);
    if (online && !behindQueued)
        co_return Next<RequestOptions>{std::move(options)};
    if (behindQueued) {
        logLine(QStringLiteral("[Offline] Holding %1 %2 behind the queued write of its entity")
                    .arg(methodName(options.method).toUpper(), requestPathOf(options)));
    }
    // Local copies keep the hand-off and the callback alive across the co_await, after which no
    // member is touched.
    const auto handOff = m_handOff;
    const auto requestSync = m_requestSync;
    HttpError failure = co_await handOff->enqueue(std::move(options));
    // Offline a sync could not reach the service, and after a failed store there is no new entry
    // to send, so neither case asks for one.
    if (behindQueued && requestSync && isOfflineQueuedFailure(failure))
        requestSync();
    co_return Reject(std::move(failure));
}

QCoro::Task<Interceptor::ResponseResult> OfflineQueueInterceptor::onResponse(Response response)
{
    m_connectivity->markReachable();
    co_return Next<Response>{std::move(response)};
}

QCoro::Task<Interceptor::ErrorResult> OfflineQueueInterceptor::onError(HttpError error)
{
    if (!isTransportFailure(error))
        co_return Next<HttpError>{std::move(error)};
    // Comes before the queue check, so a failed read or a failed replay also marks the service as
    // unreachable.
    m_connectivity->markUnreachable();
    if (!shouldQueue(error.request()))
        co_return Next<HttpError>{std::move(error)};
    const auto handOff = m_handOff;
    RequestOptions sent = error.request();
    // Must be set before enqueue, which copies the mark into the entry. onRequest leaves it out
    // because its writes were not sent.
    markMayHaveArrived(sent);
    HttpError failure = co_await handOff->enqueue(std::move(sent));
    co_return Reject(std::move(failure));
}

} // namespace quellory
