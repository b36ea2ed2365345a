#pragma once

#include "chain_fixture.h"
#include "core/api/handlers/idempotency_interceptor.h"
#include "core/api/handlers/no_retry_zone_interceptor.h"
#include "core/api/handlers/offline_queue_interceptor.h"

#include <algorithm>
#include <stdexcept>

namespace quellory::testing {

class FakeConnectivity : public ConnectivityView {
public:
    ConnectivityStatus effectiveStatus() const override { return status; }
    void markReachable() override { ++reachableMarks; }
    void markUnreachable() override { ++unreachableMarks; }

    ConnectivityStatus status = ConnectivityStatus::online;
    int reachableMarks = 0;
    int unreachableMarks = 0;
};

// Stores entries after `delay` of virtual time, or fails with `failure`.
class FakeOutbox : public OutboxWriter {
public:
    explicit FakeOutbox(Scheduler &scheduler) : m_scheduler(scheduler) {}

    QCoro::Task<QString> enqueueRequest(OutboxRequest request) override
    {
        if (delay > Duration::zero())
            co_await m_scheduler.sleep(delay);
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        const QString key = request.idempotencyKey.value_or(QStringLiteral("generated"));
        entries.push_back(std::move(request));
        co_return key;
    }

    // Holds a write of an entity when a stored entry addresses the same "/root/id".
    bool holdsWriteFor(const QString &endpoint, const QString &method,
                       const nlohmann::ordered_json *body) const override
    {
        (void)method;
        (void)body;
        const auto entityOf = [](const QString &path) {
            return path.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('/'), 1, 2);
        };
        return std::any_of(entries.begin(), entries.end(), [&](const OutboxRequest &entry) {
            return entityOf(entry.endpoint) == entityOf(endpoint);
        });
    }

    std::vector<OutboxRequest> entries;
    Duration delay = Duration::zero();
    QString failure;

private:
    Scheduler &m_scheduler;
};

// The write handlers in their chain order, between two recorders: "before" and "after" (which stands
// for the circuit breaker, retry and authentication handlers that follow).
class WriteChainFixture : public ChainFixture {
protected:
    WriteChainFixture()
    {
        use(recorder("before"));
        use(std::make_shared<NoRetryZoneInterceptor>(zones));
        use(std::make_shared<IdempotencyInterceptor>());
        const auto handOff = std::make_shared<OutboxHandOff>(outbox);
        use(std::make_shared<IdempotencyAppliedInterceptor>(
            client, [this] { ++syncRequests; }, handOff));
        use(std::make_shared<OfflineQueueInterceptor>(connectivity, handOff, [this] { ++syncRequests; }));
        use(recorder("after"));
    }

    std::shared_ptr<NoRetryZones> zones = std::make_shared<NoRetryZones>();
    std::shared_ptr<FakeConnectivity> connectivity = std::make_shared<FakeConnectivity>();
    std::shared_ptr<FakeOutbox> outbox = std::make_shared<FakeOutbox>(scheduler);
    int syncRequests = 0;
};

} // namespace quellory::testing
