#pragma once

#include "core/api/handlers/circuit_breaker.h"
#include "platform/async/alive_flag.h"
#include "platform/http/http_client.h"
#include "platform/http/interceptor.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// Whether a write gets an automatic "Idempotency-Key": every write except those to the session,
// health, chat, upload and analytics paths, and the requests that issue a session.
bool needsIdempotencyKey(const RequestOptions &request);

// Gives writes an "Idempotency-Key" (a caller's own key stays) and, unless the caller declines it,
// says the client understands an "already applied" answer.
class IdempotencyInterceptor : public Interceptor {
public:
    QCoro::Task<RequestResult> onRequest(RequestOptions options) override;
};

// True on the 200 that stands for a write the service had already applied.
bool responseIdempotencyApplied(const Response &response);

// Turns the service's 409 "idempotency_applied" into a 200 carrying the entity's current state, then
// asks for a sync. When the read of that state fails in a way a later try may pass (a lost
// connection, a time-out, a 5xx, 408, 423, 425, 429), a write that may wait in the outbox is handed to it
// instead, marked as may have arrived: its replay meets the same answer and reads the entity once the service
// answers, so the caller hears "queued" rather than an empty answer it cannot read. A replayed outbox entry
// keeps its 409: the outbox settles those itself.
class IdempotencyAppliedInterceptor : public Interceptor {
public:
    IdempotencyAppliedInterceptor(HttpClient &client, std::function<void()> requestSync,
                                  std::shared_ptr<OfflineHandOff> handOff = nullptr);

    QCoro::Task<ErrorResult> onError(HttpError error) override;

private:
    HttpClient &m_client;
    std::function<void()> m_requestSync;
    std::shared_ptr<OfflineHandOff> m_handOff;
    AliveFlag m_alive;
};

} // namespace quellory
