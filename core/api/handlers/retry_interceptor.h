#pragma once

#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "platform/http/interceptor.h"

#include <cstdint>
#include <functional>

namespace quellory {

struct RetrySettings {
    int maxRetries = 3;
    std::chrono::milliseconds baseDelay{500};
    double multiplier = 2.0;
    std::chrono::milliseconds maxDelay{8000};
};

// Draws a number uniformly from [0, 1).
using UniformSource = std::function<double()>;

// A reproducible source for tests and a seeded one for production.
UniformSource seededUniformSource(std::uint64_t seed);

// base × multiplier^retriesMade × a factor in [0.75, 1.25) taken from `unit` (a draw from [0, 1)),
// capped at the maximum, in whole milliseconds.
std::chrono::milliseconds retryDelay(int retriesMade, double unit, const RetrySettings &settings = {});

// A write without an "Idempotency-Key" is never safe to send twice; otherwise time-outs, connection
// errors and 5xx answers may pass on a second try.
bool shouldRetry(const HttpError &error);

// Sends a failed request again after a growing, jittered pause, through the whole client (every
// handler, the breaker included, sees the re-send). The pause ends early when the caller cancels
// (the request fails as cancelled) or the client is closed or destroyed (it fails as closed).
class RetryInterceptor : public Interceptor {
public:
    RetryInterceptor(HttpClient &client, Scheduler &scheduler, UniformSource random,
                     RetrySettings settings = {});

    QCoro::Task<ErrorResult> onError(HttpError error) override;

private:
    HttpClient &m_client;
    // Outlives the client: tells whether m_client may still be used after a pause.
    CancelToken m_clientClosed;
    Scheduler &m_scheduler;
    UniformSource m_random;
    RetrySettings m_settings;
    AliveFlag m_alive;
};

} // namespace quellory
