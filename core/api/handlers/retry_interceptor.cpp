/*
 * Turns a failed request into a delayed re-send. onError reads from the request's extras how many
 * retries were made, and passes the error on when the limit is reached or shouldRetry refuses.
 * Otherwise it sleeps for retryDelay and replays the request with the count raised by one. A
 * replay that fails can so come back to onError with the higher count, which is what ends the
 * chain.
 */
#include "core/api/handlers/retry_interceptor.h"

#include "core/api/handlers/replay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace quellory {

namespace {

const QString kSkipRetry = QStringLiteral("skipRetry");
const QString kRetryCount = QStringLiteral("retryCount");

// Why a pause before a re-send ended early, as the failure the caller receives.
HttpError interruptedError(const RequestOptions &request, bool clientClosed)
{
    const QString message =
        clientClosed ? QStringLiteral("The client is closed.") : QStringLiteral("The request was cancelled.");
    return HttpError(HttpErrorKind::cancelled, message, request);
}

// Ends the pause when the caller cancels or the client closes, whichever comes first.
struct PauseStop {
    CancelSource source;
    CancelRegistration byCaller;
    CancelRegistration byClient;

    PauseStop(const CancelToken &caller, const CancelToken &client)
    {
        auto stop = [source = source]() mutable { source.cancel(); };
        byCaller = caller.onCancel(stop);
        byClient = client.onCancel(stop);
    }
};

bool isWrite(HttpMethod method)
{
    return method == HttpMethod::post || method == HttpMethod::put || method == HttpMethod::patch ||
           method == HttpMethod::del;
}

} // namespace

UniformSource seededUniformSource(std::uint64_t seed)
{
    // Copies of the returned function share this engine, so they continue one sequence instead of
    // each repeating it.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

std::chrono::milliseconds retryDelay(int retriesMade, double unit, const RetrySettings &settings)
{
    const double factor = 0.75 + 0.5 * std::clamp(unit, 0.0, std::nextafter(1.0, 0.0));
    const double delay =
        double(settings.baseDelay.count()) * std::pow(settings.multiplier, retriesMade) * factor;
    // The cap comes after the jitter, so no pause exceeds maxDelay. With the defaults and a unit
    // of 0.5 (factor 1.0), retriesMade 0, 1 and 2 give 500, 1000 and 2000 ms.
    const double capped = std::min(delay, double(settings.maxDelay.count()));
    return std::chrono::milliseconds(static_cast<std::int64_t>(capped));
}

bool shouldRetry(const HttpError &error)
{
    const auto &request = error.request();
    if (isWrite(request.method) && !request.headers.contains(QStringLiteral("Idempotency-Key")))
        return false;
    if (isTimeoutOrConnectionFailure(error.kind()))
        return true;
    // A 4xx answer, 429 included, is not retried.
    return error.kind() == HttpErrorKind::badResponse && error.statusCode() >= 500 && error.statusCode() <= 599;
}

RetryInterceptor::RetryInterceptor(HttpClient &client, Scheduler &scheduler, UniformSource random,
                                   RetrySettings settings)
    : m_client(client), m_clientClosed(client.closedToken()), m_scheduler(scheduler),
      m_random(std::move(random)), m_settings(settings)
{
}

QCoro::Task<Interceptor::ErrorResult> RetryInterceptor::onError(HttpError error)
{
    const auto &request = error.request();
    // No count means a first attempt. With maxRetries 3, counts 0, 1 and 2 may go on and 3 stops.
    const int retriesMade = int(request.extras.integer(kRetryCount).value_or(0));
    if (request.extras.flag(kSkipRetry) || retriesMade >= m_settings.maxRetries || !shouldRetry(error))
        co_return Next<HttpError>{std::move(error)};

    // Local copies, because this object may be destroyed during the pause and its members could
    // not be read afterwards.
    const auto alive = m_alive.token();
    const CancelToken clientClosed = m_clientClosed;
    const PauseStop stop(request.cancelToken, clientClosed);
    const Duration delay = retryDelay(retriesMade, m_random(), m_settings);
    try {
        co_await m_scheduler.sleep(delay, stop.source.token());
    } catch (const OperationCancelled &) {
        co_return Reject(interruptedError(request, clientClosed.isCancelled()));
    }
    // Checked before m_client or any other member is touched again; the original error is then
    // passed on.
    if (!alive || clientClosed.isCancelled())
        co_return Next<HttpError>{std::move(error)};

    RequestExtras extras;
    extras.set(kRetryCount, retriesMade + 1);
    try {
        Response response = co_await replayWithToken(&m_client, request, std::move(extras));
        co_return Resolve{std::move(response)};
    } catch (const HttpError &failure) {
        // The caller receives the failure of the replay, not the one that led to it.
        co_return Reject(failure);
    }
}

} // namespace quellory
