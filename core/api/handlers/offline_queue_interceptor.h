#pragma once

#include "core/api/handlers/circuit_breaker.h"
#include "core/types/enums.h"
#include "platform/http/interceptor.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// What the offline handler needs of the connectivity service.
class ConnectivityView {
public:
    virtual ~ConnectivityView() = default;
    // Online counts as offline for a while after the service was found unreachable.
    virtual ConnectivityStatus effectiveStatus() const = 0;
    virtual void markReachable() = 0;
    virtual void markUnreachable() = 0;
};

// One write handed to the outbox.
struct OutboxRequest {
    std::optional<nlohmann::ordered_json> body;
    QString endpoint; // path with its query
    QString method;   // upper case
    QString kind;     // operationKindFor(endpoint, method)
    std::optional<nlohmann::ordered_json> base;
    std::optional<nlohmann::ordered_json> row;
    std::optional<QString> idempotencyKey;
    // It went out and its answer was lost: the service may hold it under its key.
    bool mayHaveArrived = false;
};

// What the offline handler needs of the outbox owner.
class OutboxWriter {
public:
    virtual ~OutboxWriter() = default;
    // Stores the entry (under the given key, or a new one) and returns its key; throws when the local
    // write failed.
    virtual QCoro::Task<QString> enqueueRequest(OutboxRequest request) = 0;
    // Whether an operation waiting in the outbox writes an entity that `method` on `endpoint` writes
    // (`body`, when there is one, names the entities of a reorder).
    virtual bool holdsWriteFor(const QString &endpoint, const QString &method,
                               const nlohmann::ordered_json *body) const
    {
        (void)endpoint;
        (void)method;
        (void)body;
        return false;
    }
};

// The inner error of the failure a caller receives when its write now waits in the outbox.
class OfflineQueuedFailure : public std::exception {
public:
    // "Operation queued for offline sync."
    static QString text();
    const char *what() const noexcept override;
};

// The message of that failure: "OFFLINE_QUEUED: Operation queued for sync.".
QString offlineQueuedMessage();
// Whether `error` is the queued failure (and not, say, a failed hand-off).
bool isOfflineQueuedFailure(const HttpError &error);

// Time-outs and connection errors, and failures of kind other that carry no response.
bool isTransportFailure(const HttpError &error);

// A write to a replayable endpoint that its caller allows to wait in the outbox.
bool isQueueableRequest(const RequestOptions &request);
bool isQueueReplay(const RequestOptions &request);

// Options for a write a repository runs itself: "neverOfflineQueue" when `neverQueue`, and "queuedRow".
RequestOptions offlineQueueRequestOptions(bool neverQueue,
                                          std::optional<nlohmann::ordered_json> row = std::nullopt);

// Marks a write whose answer was lost or left unread: the service may hold it already, which its
// outbox entry's replay takes into account.
void markMayHaveArrived(RequestOptions &request);

// The outbox entry a request becomes.
OutboxRequest outboxRequestFor(const RequestOptions &request);

// Hands writes to the outbox and waits for the local write: the caller hears "queued" only once the
// entry is stored; when storing fails it gets an ordinary failure, so an optimistic change rolls back.
// Shared by the offline handler and the circuit breaker.
class OutboxHandOff : public OfflineHandOff {
public:
    explicit OutboxHandOff(std::shared_ptr<OutboxWriter> outbox);

    bool isQueueable(const RequestOptions &request) const override;
    QCoro::Task<HttpError> enqueue(RequestOptions request) override;
    bool holdsWriteFor(const RequestOptions &request) const override;

private:
    std::shared_ptr<OutboxWriter> m_outbox;
};

// Keeps writes in the outbox while offline, or when sending them failed for lack of a network.
// Online, a write of an entity the outbox still holds a write of joins the outbox too (and a sync is
// requested): sent at once it would land before the older write, whose replay would then undo it.
class OfflineQueueInterceptor : public Interceptor {
public:
    OfflineQueueInterceptor(std::shared_ptr<ConnectivityView> connectivity,
                            std::shared_ptr<OfflineHandOff> handOff, std::function<void()> requestSync = {});

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override;
    QCoro::Task<ResponseResult> onResponse(Response response) override;
    QCoro::Task<ErrorResult> onError(HttpError error) override;

private:
    bool shouldQueue(const RequestOptions &request) const;

    std::shared_ptr<ConnectivityView> m_connectivity;
    std::shared_ptr<OfflineHandOff> m_handOff;
    std::function<void()> m_requestSync;
};

} // namespace quellory
