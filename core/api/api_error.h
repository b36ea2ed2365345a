#pragma once

#include "core/api/handlers/offline_queue_interceptor.h"

#include "platform/http/http_error.h"
#include "platform/http/retry_after.h"
#include "platform/json/json.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>

namespace quellory {

// The offline-queue hand-off's marker: a write was kept in the outbox instead of being sent.
using OfflineQueuedException = OfflineQueuedFailure;

// Which of the client's own handler failures an HttpError wraps as its inner error.
enum class HandlerFailure { none, offlineQueued, circuitOpen };
using HandlerFailureClassifier = HandlerFailure (*)(const std::exception_ptr &inner);

// Recognises OfflineQueuedException and the circuit breaker's CircuitOpenException.
HandlerFailure classifyHandlerFailure(const std::exception_ptr &inner);

// The one failure of service calls. `message` is the sentence shown to the user, or the code
// "OFFLINE_QUEUED" for a write kept in the outbox.
class ApiError : public std::exception {
public:
    static constexpr auto offlineQueuedCode = "OFFLINE_QUEUED";
    static constexpr auto unreadableMessage = "The server response could not be read.";

    explicit ApiError(QString message);

    static ApiError fromHttpFailure(const HttpError &failure,
                                    HandlerFailureClassifier classify = classifyHandlerFailure);
    // An answer arrived but could not be decoded; `detail` is "<label>: <decoding error>".
    static ApiError unreadableResponse(const QString &detail);
    static QString messageForStatus(std::optional<int> status, const Json &body);
    // The first non-empty text under "message", "error" or "detail" of an object body.
    static std::optional<QString> serverMessageOf(const Json &body);
    static bool isOfflineQueued(const std::exception_ptr &error);

    QString message;
    std::optional<int> statusCode;
    // The decoded body, or the detail text of an unreadable answer (as a JSON string).
    std::optional<Json> data;
    std::optional<std::chrono::seconds> retryAfter;
    bool isUnreadableResponse = false;
    bool isNetworkFailure = false;
    bool isCircuitOpen = false;
    bool isUnscopedRateLimit = false;
    bool isAuthRefreshTransient = false;

    // The text form of `data`: a JSON string as its text, anything else as compact JSON.
    std::optional<QString> dataText() const;
    // "ApiError(503): The server had a problem. Try again shortly." (no status: "ApiError: ...").
    QString toString() const;
    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// Raised by a feature when the service says an optional endpoint does not exist yet.
class FeatureUnavailableError : public ApiError {
public:
    using ApiError::ApiError;
    explicit FeatureUnavailableError(const ApiError &error) : ApiError(error) {}
};

} // namespace quellory
