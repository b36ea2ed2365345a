/*
 * Keeps a failing part of the service from being called over and over, with one state machine per
 * path group. The interceptor asks the group's breaker before a request goes out, then reports the
 * outcome back to the same breaker, which it finds again from the request's path. A refused
 * request goes to the outbox if that can take it, and otherwise fails locally. Time enters through
 * the scheduler, both as a timer and as a clock that allowRequest reads.
 */
#include "core/api/handlers/circuit_breaker.h"

#include "core/api/handlers/path_group.h"

#include <cstdlib>

namespace quellory {

namespace {

const QString kQueueReplay = QStringLiteral("isQueueReplay");

HttpError circuitOpenFailure(const RequestOptions &request)
{
    const CircuitOpenException refusal;
    HttpError error(HttpErrorKind::cancelled, refusal.toString(), request);
    // The typed exception travels inside the HttpError, so a caller can tell a local refusal from
    // an ordinary cancellation.
    error.setInner(std::make_exception_ptr(refusal));
    return error;
}

} // namespace

QString toString(CircuitState state)
{
    switch (state) {
    case CircuitState::closed:
        return QStringLiteral("closed");
    case CircuitState::halfOpen:
        return QStringLiteral("halfOpen");
    case CircuitState::open:
        return QStringLiteral("open");
    }
    return QString();
}

CircuitBreaker::CircuitBreaker(Scheduler &scheduler) : m_scheduler(scheduler) {}

bool CircuitBreaker::allowRequest()
{
    // Does the timer's work when a request arrives after the open time has passed but before the
    // timer has fired.
    if (m_state == CircuitState::open && m_lastFailureTime &&
        m_scheduler.now() - *m_lastFailureTime >= kOpenTime)
        goHalfOpen();
    return m_state != CircuitState::open;
}

void CircuitBreaker::recordFailure()
{
    // Also updated while the circuit is open, by requests sent before it opened; such a late
    // failure does not restart the timer.
    m_lastFailureTime = m_scheduler.now();
    switch (m_state) {
    case CircuitState::halfOpen:
        open();
        break;
    case CircuitState::closed:
        if (++m_consecutiveFailures >= kFailureThreshold)
            open();
        break;
    case CircuitState::open:
        break;
    }
}

void CircuitBreaker::recordSuccess()
{
    if (m_state == CircuitState::halfOpen) {
        // A success while open changes nothing: an answer to a request sent earlier does not close
        // the circuit.
        if (++m_halfOpenSuccesses >= kHalfOpenSuccessThreshold)
            reset();
    } else if (m_state == CircuitState::closed) {
        // Only an unbroken run of counted failures opens the circuit: after four failures and one
        // success, five more are needed.
        m_consecutiveFailures = 0;
    }
}

void CircuitBreaker::reset()
{
    m_state = CircuitState::closed;
    m_consecutiveFailures = 0;
    m_halfOpenSuccesses = 0;
    // A timer left running would later push the closed circuit into half-open, where a single
    // failure opens it.
    m_timer.cancel();
}

void CircuitBreaker::resetForNewSession()
{
    reset();
    m_lastFailureTime.reset();
}

void CircuitBreaker::open()
{
    m_state = CircuitState::open;
    m_timer = m_scheduler.singleShot(kOpenTime, [this] { goHalfOpen(); });
}

void CircuitBreaker::goHalfOpen()
{
    m_state = CircuitState::halfOpen;
    m_halfOpenSuccesses = 0;
}

QString durationText(Duration duration)
{
    const auto total = duration.count();
    // The parts are taken from the magnitude and the sign is written once in front, since `%` on a
    // negative number would give negative parts. -1,500,000 microseconds yields 1 s and 500000,
    // written "-0:00:01.500000". Hours are not wrapped at 24.
    const auto magnitude = static_cast<unsigned long long>(std::llabs(total));
    const auto micros = magnitude % 1'000'000ULL;
    const auto seconds = (magnitude / 1'000'000ULL) % 60ULL;
    const auto minutes = (magnitude / 60'000'000ULL) % 60ULL;
    const auto hours = magnitude / 3'600'000'000ULL;
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(total < 0 ? QStringLiteral("-") : QString())
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(micros, 6, 10, QLatin1Char('0'));
}

QString CircuitOpenException::toString() const
{
    return QStringLiteral("CircuitOpenException(retryAfter: %1)").arg(durationText(retryAfter()));
}

const char *CircuitOpenException::what() const noexcept
{
    // A literal needs no storage and cannot throw, but it must be edited by hand whenever
    // kOpenTime changes.
    return "CircuitOpenException(retryAfter: 0:00:30.000000)";
}

bool isCircuitFailure(const HttpError &error)
{
    if (isTimeoutOrConnectionFailure(error.kind()))
        return true;
    return error.kind() == HttpErrorKind::badResponse && error.statusCode() >= 500;
}

CircuitBreakerInterceptor::CircuitBreakerInterceptor(Scheduler &scheduler,
                                                     std::shared_ptr<CircuitBreaker> defaultBreaker,
                                                     std::shared_ptr<OfflineHandOff> offline)
    : m_scheduler(scheduler), m_defaultBreaker(std::move(defaultBreaker)), m_offline(std::move(offline))
{
}

CircuitBreaker &CircuitBreakerInterceptor::breakerFor(const RequestOptions &request)
{
    const QString group = pathGroupOf(request.path);
    if (group.isEmpty())
        return *m_defaultBreaker;
    // Looking up a new group inserts a null pointer, which is filled at once. Entries are not
    // erased and the breaker lives on the heap, so the returned reference stays valid as more
    // groups are added.
    auto &breaker = m_groupBreakers[group];
    if (!breaker)
        breaker = std::make_unique<CircuitBreaker>(m_scheduler);
    return *breaker;
}

QCoro::Task<Interceptor::RequestResult> CircuitBreakerInterceptor::onRequest(RequestOptions options)
{
    if (breakerFor(options).allowRequest())
        co_return Next<RequestOptions>{std::move(options)};
    // A replay already comes from the outbox; queueing it again would store the same write twice.
    if (m_offline && !options.extras.flag(kQueueReplay) && m_offline->isQueueable(options)) {
        HttpError queued = co_await m_offline->enqueue(options);
        co_return Reject(std::move(queued));
    }
    co_return Reject(circuitOpenFailure(options), true);
}

QCoro::Task<Interceptor::ResponseResult> CircuitBreakerInterceptor::onResponse(Response response)
{
    breakerFor(response.request).recordSuccess();
    co_return Next<Response>{std::move(response)};
}

QCoro::Task<Interceptor::ErrorResult> CircuitBreakerInterceptor::onError(HttpError error)
{
    // Failures that do not count, such as a 404, leave both the failure run and the half-open
    // successes as they are.
    if (isCircuitFailure(error))
        breakerFor(error.request()).recordFailure();
    co_return Next<HttpError>{std::move(error)};
}

} // namespace quellory
