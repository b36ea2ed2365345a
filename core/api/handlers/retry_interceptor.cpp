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

bool isWrite(HttpMethod method)
{
    return method == HttpMethod::post || method == HttpMethod::put || method == HttpMethod::patch ||
           method == HttpMethod::del;
}

} // namespace

UniformSource seededUniformSource(std::uint64_t seed)
{
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

std::chrono::milliseconds retryDelay(int retriesMade, double unit, const RetrySettings &settings)
{
    const double factor = 0.75 + 0.5 * std::clamp(unit, 0.0, std::nextafter(1.0, 0.0));
    const double delay =
        double(settings.baseDelay.count()) * std::pow(settings.multiplier, retriesMade) * factor;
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
    return error.kind() == HttpErrorKind::badResponse && error.statusCode() >= 500 && error.statusCode() <= 599;
}

RetryInterceptor::RetryInterceptor(HttpClient &client, Scheduler &scheduler, UniformSource random,
                                   RetrySettings settings)
    : m_client(client), m_scheduler(scheduler), m_random(std::move(random)), m_settings(settings)
{
}

QCoro::Task<Interceptor::ErrorResult> RetryInterceptor::onError(HttpError error)
{
    const auto &request = error.request();
    const int retriesMade = int(request.extras.integer(kRetryCount).value_or(0));
    if (request.extras.flag(kSkipRetry) || retriesMade >= m_settings.maxRetries || !shouldRetry(error))
        co_return Next<HttpError>{std::move(error)};

    const auto alive = m_alive.token();
    co_await m_scheduler.sleep(retryDelay(retriesMade, m_random(), m_settings));
    if (!alive)
        co_return Next<HttpError>{std::move(error)};

    RequestExtras extras;
    extras.set(kRetryCount, retriesMade + 1);
    try {
        Response response = co_await replayWithToken(&m_client, request, std::move(extras));
        co_return Resolve{std::move(response)};
    } catch (const HttpError &failure) {
        co_return Reject(failure);
    }
}

} // namespace quellory
