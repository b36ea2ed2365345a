/*
 * Supplies task rows in the service's JSON form and a fixture that joins a TaskRepository to a
 * scripted transport and a cache in a temporary directory. A test scripts an answer, runs a
 * repository call to its end, then checks the request sent, the row cached and the number of
 * widget reloads.
 */
#pragma once

#include "core/api/api_error.h"
#include "core/store/entity_cache.h"
#include "features/tasks/public/task_repository.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory::testing {

// Fixed timestamps and version 2 make two rows of the same id and title equal, so a cached row can
// be compared with a freshly built one.
inline Json taskRow(const std::string &id, const std::string &title = "Task")
{
    return Json{{"id", id},
                {"title", title},
                {"created_at", "2026-01-02T03:04:05.000Z"},
                {"updated_at", "2026-01-02T03:04:05.000Z"},
                {"version", 2}};
}

inline Json completedRow(const std::string &id)
{
    Json row = taskRow(id);
    row["completed_at"] = "2026-01-03T00:00:00.000Z";
    return row;
}

// Marks every successful answer as the replay of a write the service had already applied.
class MarkApplied final : public Interceptor {
public:
    static ResponseResult pass(Response response) { return Next<Response>{std::move(response)}; }

    // Off by default; a test turns it on before the call whose answer is to be marked.
    bool enabled = false;
    QCoro::Task<ResponseResult> onResponse(Response response) override
    {
        if (enabled)
            response.extras.set(QStringLiteral("idempotencyApplied"), true);
        co_return pass(std::move(response));
    }
};

// A repository over a scripted service and a temporary store of user "u1".
class TaskRepositoryTest : public ::testing::Test {
protected:
    TaskRepositoryTest()
    {
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        // The cache keeps time by the virtual scheduler, whose clock is passed by address and so
        // has to outlive it.
        options.clock = &m_scheduler.clock();
        m_cache = std::make_unique<EntityCache>(options);
        m_cache->setUser(QStringLiteral("u1"));
        m_client = std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        m_client->addInterceptor(m_applied);
        TaskRepositoryParts parts;
        parts.client = m_client;
        parts.cache = m_cache.get();
        parts.reloadTodayWidget = [this] { ++m_widgetReloads; };
        m_repository = std::make_unique<TaskRepository>(std::move(parts));
    }
    // Runs before the members are destroyed, so the cache closes while its directory and clock
    // still exist.
    ~TaskRepositoryTest() override { runToEnd(m_cache->close()); }

    // Scripts one answer for one request; a test calls it again before the next request.
    void answer(HttpMethod method, const QString &path, Json body, int status = 200)
    {
        m_transport->once(method, path, FakeTransport::Answer::json(std::move(body), status));
    }

    // Reads the stored JSON, not a decoded Task, and gives nullopt when there is no row.
    std::optional<Json> cached(const QString &id) { return runToEnd(m_cache->readOne(QStringLiteral("task"), id)); }

    const RequestOptions &sent() const { return m_transport->lastRequest(); }

    // Declaration order matters: members are destroyed in reverse, so the cache goes before the
    // scheduler and the directory it uses.
    QTemporaryDir m_dir;
    VirtualScheduler m_scheduler;
    std::unique_ptr<EntityCache> m_cache;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<MarkApplied> m_applied = std::make_shared<MarkApplied>();
    std::shared_ptr<HttpClient> m_client;
    std::unique_ptr<TaskRepository> m_repository;
    int m_widgetReloads = 0;
};

// The failure a call ended with, rethrown as the ApiError it must be.
template <typename T> ApiError apiFailureOf(QCoro::Task<T> call)
{
    try {
        runToEnd(std::move(call));
    } catch (const ApiError &error) {
        return error;
    }
    // Reached when the call succeeds. The empty error lets the caller's checks go on after the
    // failure is recorded; an exception of another type is not caught here.
    ADD_FAILURE() << "the call did not fail with an ApiError";
    return ApiError(QString());
}

} // namespace quellory::testing
