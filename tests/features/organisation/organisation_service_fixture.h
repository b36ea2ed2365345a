#pragma once

// A signed-in user of a stand-in service over loopback HTTP, with a provider container whose service
// client and entity store are that user's.

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/store/collections/collection_providers.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/http/http_client.h"
#include "platform/http/interceptor.h"
#include "platform/http/network_transport.h"
#include "platform/json/json.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stand_in_service.h"
#include "tests/support/stand_in_user.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace quellory::testing {

// Marks successful answers as replays of a request the service had already applied; `onMark` runs
// first (a test uses it to change what the service lists).
class MarkApplied final : public Interceptor {
public:
    bool enabled = false;
    std::function<void()> onMark;

    QCoro::Task<ResponseResult> onResponse(Response response) override
    {
        if (enabled) {
            enabled = false;
            if (onMark)
                onMark();
            response.extras.set(QString::fromLatin1("idempotencyApplied"), true);
        }
        ResponseResult result = Next<Response>{std::move(response)};
        co_return result;
    }
};

// Answers the next write as kept in the outbox, as the offline queue does without a connection, and
// keeps the row the outbox would show.
class OutboxNextWrite final : public Interceptor {
public:
    bool armed = false;
    std::optional<Json> queuedRow;

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        if (!armed || options.method == HttpMethod::get) {
            RequestResult pass = Next<RequestOptions>{std::move(options)};
            co_return pass;
        }
        armed = false;
        queuedRow = options.extras.json(QString::fromLatin1("queuedRow"));
        HttpError queued = HttpError::fromException(std::make_exception_ptr(OfflineQueuedFailure()), options);
        RequestResult result = Reject(std::move(queued));
        co_return result;
    }
};

// Holds every write to `path` until released, and notes each one when it is issued.
class HoldWrites final : public Interceptor {
public:
    QString path;
    QStringList issued;
    bool holding = true;

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        if (options.method != HttpMethod::get && options.path == path) {
            issued << dumpJsonString(std::get<JsonBody>(options.body).value);
            if (holding) {
                SharedFuture<> gate = m_release.future();
                co_await gate.task();
            }
        }
        RequestResult pass = Next<RequestOptions>{std::move(options)};
        co_return pass;
    }

    void release()
    {
        holding = false;
        m_release.complete();
    }

private:
    Completer<> m_release;
};

class OrganisationServiceTest : public ::testing::Test {
protected:
    OrganisationServiceTest()
    {
        m_service.start();
        const StandInUser ada = registerStandInUser(m_service);
        m_userId = ada.id;
        m_client = ada.client;
        m_client->addInterceptor(m_applied);

        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        options.clock = &m_scheduler.clock();
        m_cache = std::make_unique<EntityCache>(options);
        m_cache->setUser(QStringLiteral("u1"));
    }
    ~OrganisationServiceTest() override
    {
        m_container.reset();
        runToEnd(m_cache->close());
    }

    CollectionReadContext readContext()
    {
        return {m_cache.get(), [] { return ConnectivityStatus::online; }, &m_scheduler, &m_scheduler.clock()};
    }

    ProviderContainer &container()
    {
        if (!m_container) {
            std::vector<Override> overrides{apiClientProvider.overrideWithValue(m_client),
                                            collectionReadContextProvider.overrideWithValue(readContext())};
            overrides.insert(overrides.end(), m_extraOverrides.begin(), m_extraOverrides.end());
            m_container = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
        }
        return *m_container;
    }

    nlohmann::ordered_json add(const char *kind, const nlohmann::ordered_json &row)
    {
        return m_service.entities().create(QString::fromLatin1(kind), m_userId, row);
    }

    void failNext(const char *method, const char *path)
    {
        FaultRule rule;
        rule.kind = FaultKind::Unavailable;
        rule.method = QString::fromLatin1(method);
        rule.path = QString::fromLatin1(path);
        m_service.faults().arm(rule);
    }

    // Requests other than GETs, as "METHOD path body".
    QStringList writesSent() const
    {
        QStringList writes;
        for (const auto &request : m_service.requestLog()) {
            if (request.method != QStringLiteral("GET"))
                writes << request.method + QLatin1Char(' ') + request.path + QLatin1Char(' ') +
                              QString::fromUtf8(request.body);
        }
        return writes;
    }

    // Runs microtasks and the event loop until `done` holds or `limit` passed.
    template <typename Done> bool settle(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < limit.count()) {
            m_scheduler.runMicrotasks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return done();
    }

    StandInService m_service;
    QString m_userId;
    std::shared_ptr<MarkApplied> m_applied = std::make_shared<MarkApplied>();
    std::shared_ptr<HttpClient> m_client;
    QTemporaryDir m_dir;
    VirtualScheduler m_scheduler;
    std::unique_ptr<EntityCache> m_cache;
    // Added to the container's overrides when it is first made.
    std::vector<Override> m_extraOverrides;
    std::unique_ptr<ProviderContainer> m_container;
};

// The failure a call ended with, as the ApiError it must be.
template <typename T> ApiError apiFailureOf(QCoro::Task<T> call)
{
    try {
        runToEnd(std::move(call));
    } catch (const ApiError &error) {
        return error;
    }
    ADD_FAILURE() << "the call did not fail with an ApiError";
    return ApiError(QString());
}

} // namespace quellory::testing
