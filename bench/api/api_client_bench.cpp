#include "bench/bench_targets.h"
#include "core/api/api_client.h"
#include "core/api/auth_session.h"
#include "core/api/handlers/circuit_breaker.h"
#include "core/api/handlers/no_retry_zone_interceptor.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/api/handlers/rate_limit_gate.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace quellory {
namespace {

// Answers every request at once with an empty JSON object.
class NoOpTransport final : public Transport {
public:
    QCoro::Task<Response> send(RequestOptions options) override
    {
        ++calls;
        Response response;
        response.statusCode = 200;
        response.data = nlohmann::ordered_json::object();
        response.request = std::move(options);
        co_return response;
    }
    std::size_t calls = 0;
};

class Online final : public ConnectivityView {
public:
    ConnectivityStatus effectiveStatus() const override { return ConnectivityStatus::online; }
    void markReachable() override {}
    void markUnreachable() override {}
};

class NoOutbox final : public OutboxWriter {
public:
    QCoro::Task<QString> enqueueRequest(OutboxRequest) override { co_return QString(); }
};

// A signed-in session whose token never needs refreshing.
class SteadySession final : public AuthSession {
public:
    AuthSnapshot current() const override
    {
        return AuthSnapshot{QStringLiteral("token"), QStringLiteral("refresh"), std::nullopt, 1, true};
    }
    QCoro::Task<SessionRefresh> refresh(QString, std::optional<User>) override
    {
        co_return SessionRefresh{RefreshOutcome::transient, std::nullopt};
    }
    void signOutAfterRejection() override {}
};

std::shared_ptr<HttpClient> serviceClient(Scheduler &scheduler, std::shared_ptr<Transport> transport)
{
    ApiClientParts parts;
    parts.transport = std::move(transport);
    parts.scheduler = &scheduler;
    parts.baseUrl = QStringLiteral("https://api.bench");
    parts.userAgent = QStringLiteral("Quellory/bench");
    parts.deviceId = QStringLiteral("device");
    parts.noRetryZones = std::make_shared<NoRetryZones>();
    parts.rateLimitGate = std::make_shared<RateLimitGate>(scheduler);
    parts.defaultBreaker = std::make_shared<CircuitBreaker>(scheduler);
    parts.connectivity = std::make_shared<Online>();
    parts.outbox = std::make_shared<NoOutbox>();
    parts.requestSync = [] {};
    parts.session = std::make_shared<SteadySession>();
    parts.random = [] { return 0.5; };
    return buildApiClient(std::move(parts));
}

QCoro::Task<bool> succeeds(QCoro::Task<Response> request)
{
    try {
        co_await std::move(request);
        co_return true;
    } catch (const HttpError &) {
        co_return false;
    }
}

// One request through the whole chain against a transport that costs nothing: the chain's overhead.
void chainOverhead(benchmark::State &state, HttpMethod method)
{
    VirtualScheduler scheduler;
    auto transport = std::make_shared<NoOpTransport>();
    auto client = serviceClient(scheduler, transport);
    for (auto _ : state) {
        auto request = method == HttpMethod::get
                           ? client->get(QStringLiteral("/tasks/1"))
                           : client->patch(QStringLiteral("/tasks/1"), JsonBody{{{"title", "t"}}});
        benchmark::DoNotOptimize(QCoro::waitFor(succeeds(std::move(request))));
    }
    state.counters["transport_calls_per_request"] = double(transport->calls) / double(state.iterations());
}

void BM_ChainGet(benchmark::State &state)
{
    chainOverhead(state, HttpMethod::get);
}
void BM_ChainPatch(benchmark::State &state)
{
    chainOverhead(state, HttpMethod::patch);
}

// The same request on a client without handlers, for comparison.
void BM_BareClientGet(benchmark::State &state)
{
    auto client = HttpClient(std::make_shared<NoOpTransport>(),
                             BaseOptions{.baseUrl = QStringLiteral("https://api.bench")});
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(succeeds(client.get(QStringLiteral("/tasks/1")))));
}

// 50 identical GETs in flight at once share one fetch.
void BM_CoalescedGets(benchmark::State &state)
{
    const auto callers = std::size_t(state.range(0));
    VirtualScheduler scheduler;
    auto transport = std::make_shared<FakeTransport>();
    transport->on(HttpMethod::get, QStringLiteral("/tasks"),
                  FakeTransport::Answer::json({{"ok", true}}).held());
    auto client = serviceClient(scheduler, transport);
    std::size_t rounds = 0;
    std::size_t calls = 0;
    for (auto _ : state) {
        std::vector<QCoro::Task<bool>> pending;
        pending.reserve(callers);
        for (std::size_t i = 0; i < callers; ++i)
            pending.push_back(succeeds(client->get(QStringLiteral("/tasks"))));
        transport->releaseAll();
        for (auto &task : pending) {
            if (!QCoro::waitFor(task))
                state.SkipWithError("a coalesced GET failed");
        }
        ++rounds;
        calls += transport->requests().size();
        transport->clearRequests();
    }
    state.counters["transport_calls_per_round"] = double(calls) / double(rounds);
}

// The floor of a coalesced round: one GET of the same answer on a client without handlers, its
// response then handed to each caller, the least that serves them all with one fetch.
void BM_OneBareGetHandedToEachCaller(benchmark::State &state)
{
    const auto callers = std::size_t(state.range(0));
    auto transport = std::make_shared<FakeTransport>();
    transport->on(HttpMethod::get, QStringLiteral("/tasks"), FakeTransport::Answer::json({{"ok", true}}));
    HttpClient client(transport, BaseOptions{.baseUrl = QStringLiteral("https://api.bench")});
    for (auto _ : state) {
        const Response response = QCoro::waitFor(client.get(QStringLiteral("/tasks")));
        std::vector<Response> answers(callers, response);
        benchmark::DoNotOptimize(answers);
        transport->clearRequests();
    }
}

BENCHMARK(BM_ChainGet);
BENCHMARK(BM_ChainPatch);
BENCHMARK(BM_BareClientGet);
BENCHMARK(BM_CoalescedGets)->Arg(50);
BENCHMARK(BM_OneBareGetHandedToEachCaller)->Arg(50);

} // namespace
} // namespace quellory

// The chain runs on the window's thread for every request: a hundred sent at once, as a sync
// cycle does, must still fit in one frame (16 ms).
QUELLORY_BENCH_TARGET({.figure = "BM_ChainGet", .floor = "BM_BareClientGet", .goal = 0.16});
QUELLORY_BENCH_TARGET({.figure = "BM_ChainPatch", .floor = "BM_BareClientGet", .goal = 0.16});
// Views asking for the same list at once are served in one turn of the window's thread: a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_CoalescedGets", .floor = "BM_OneBareGetHandedToEachCaller", .goal = 16});
