#pragma once

#include "core/types/enums.h"
#include "platform/async/scheduler.h"
#include "platform/http/interceptor.h"

#include <QString>

#include <exception>
#include <map>
#include <memory>
#include <optional>

namespace quellory {

QString toString(CircuitState state);

// Stops sending requests to a failing part of the service: five consecutive counted failures open the
// circuit for 30 s; then it admits requests again (half-open), where one counted failure opens it
// anew and three answers close it.
class CircuitBreaker {
public:
    static constexpr int kFailureThreshold = 5;
    static constexpr Duration kOpenTime = std::chrono::seconds(30);
    static constexpr int kHalfOpenSuccessThreshold = 3;

    explicit CircuitBreaker(Scheduler &scheduler);

    bool allowRequest();
    void recordFailure();
    void recordSuccess();
    void reset();
    // reset(), and the last failure is forgotten too.
    void resetForNewSession();

    CircuitState state() const { return m_state; }
    int consecutiveFailures() const { return m_consecutiveFailures; }
    std::optional<TimePoint> lastFailureTime() const { return m_lastFailureTime; }

private:
    void open();
    void goHalfOpen();

    Scheduler &m_scheduler;
    CircuitState m_state = CircuitState::closed;
    int m_consecutiveFailures = 0;
    int m_halfOpenSuccesses = 0;
    std::optional<TimePoint> m_lastFailureTime;
    Timer m_timer;
};

// The error object of a request the breaker refused locally.
class CircuitOpenException : public std::exception {
public:
    Duration retryAfter() const { return CircuitBreaker::kOpenTime; }
    // "CircuitOpenException(retryAfter: 0:00:30.000000)"
    QString toString() const;
    const char *what() const noexcept override;
};

// Writes a duration as hours, minutes, seconds and microseconds: "0:00:30.000000", "-0:00:01.500000".
QString durationText(Duration duration);

// Timeouts, connection errors and server errors (5xx) count; client errors, cancellations (the
// breaker's own refusals included), certificate and other failures do not.
bool isCircuitFailure(const HttpError &error);

// Where the breaker sends writes it refuses instead of failing them: the outbox.
class OfflineHandOff {
public:
    virtual ~OfflineHandOff() = default;
    // A write that may wait in the outbox (and is not itself a replay of one).
    virtual bool isQueueable(const RequestOptions &request) const = 0;
    // Hands the request to the outbox; returns the failure the caller receives.
    virtual QCoro::Task<HttpError> enqueue(RequestOptions request) = 0;
    // Whether the outbox still holds an earlier write of the entity the request writes.
    virtual bool holdsWriteFor(const RequestOptions &request) const
    {
        (void)request;
        return false;
    }
};

// One breaker per path group ("/tasks/1" and "/tasks" share "tasks"); requests without a group use the
// shared default breaker. Refused requests fail as cancelled with a CircuitOpenException, after every
// error hook has seen them, unless the outbox can take them.
class CircuitBreakerInterceptor : public Interceptor {
public:
    CircuitBreakerInterceptor(Scheduler &scheduler, std::shared_ptr<CircuitBreaker> defaultBreaker,
                              std::shared_ptr<OfflineHandOff> offline = nullptr);

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override;
    QCoro::Task<ResponseResult> onResponse(Response response) override;
    QCoro::Task<ErrorResult> onError(HttpError error) override;

    CircuitBreaker &breakerFor(const RequestOptions &request);

private:
    Scheduler &m_scheduler;
    std::shared_ptr<CircuitBreaker> m_defaultBreaker;
    std::shared_ptr<OfflineHandOff> m_offline;
    std::map<QString, std::unique_ptr<CircuitBreaker>> m_groupBreakers;
};

} // namespace quellory
