#pragma once

// A signed-in cache holding a few tasks, an outbox over it and a replayer with a recording wait.

#include "core/store/store_location.h"
#include "core/sync/replay/queue_replayer.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {

inline Json taskRow(const std::string &id, qint64 version, const std::string &title)
{
    return Json{{"id", id}, {"title", title}, {"priority", 1}, {"version", version}};
}

struct StoredRow {
    Json data;
    qint64 pending = 0;
};

inline QCoro::Task<bool> noWait()
{
    co_return true;
}

class ReplayFixture : public StoreFileTest {
protected:
    ReplayFixture()
    {
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        m_cache = std::make_unique<EntityCache>(options);
        m_cache->setUser(QStringLiteral("u1"));
    }
    ~ReplayFixture() override
    {
        m_queue.reset();
        runToEnd(m_cache->close());
    }

    // The outbox service, made after the test has put its rows in place.
    void startQueue(LocalPreferences *preferences = nullptr)
    {
        OfflineQueueOptions options{m_cache.get(), {}, &m_clock, preferences};
        m_queue = std::make_unique<OfflineQueueService>(options);
        runToEnd(m_queue->loadOutbox());
        m_queue->failures().listen(
            [this](const QueuedChangeFailure &failure) { m_failures.push_back(failure); });
        m_queue->outboxLost().listen([this](bool) { ++m_lostNotices; });
    }

    QString enqueue(const QString &method, const QString &endpoint, std::optional<Json> body = std::nullopt)
    {
        OutboxRequest request;
        request.method = method;
        request.endpoint = endpoint;
        if (body)
            request.body = *body;
        return runToEnd(m_queue->enqueueRequest(request));
    }

    void replay(const std::shared_ptr<HttpClient> &client)
    {
        runToEnd(m_replayer.processQueue(client, m_queue.get()));
    }

    QString file() const { return databaseFile(*makeStoreLocation(m_dir.path(), "scope", "u1")); }

    std::optional<StoredRow> storedRow(const std::string &id)
    {
        runToEnd(m_cache->pendingWrites());
        Connection connection(file());
        Statement statement =
            connection.prepare("SELECT data, pending FROM entity_rows WHERE type = 'task' AND id = ?");
        statement.bindAll(id);
        const auto rows = readRows(statement);
        if (rows.empty())
            return std::nullopt;
        return StoredRow{Json::parse(rows.front()["data"].toString().toStdString()),
                         rows.front()["pending"].toLongLong()};
    }

    qint64 count(const char *table)
    {
        Connection connection(file());
        return connection.queryValue<qint64>(std::string("SELECT COUNT(*) FROM ") + table).value_or(-1);
    }

    ManualClock m_clock;
    std::vector<Duration> m_waits;
    QueueReplayer m_replayer{[this](Duration wait) {
                                 m_waits.push_back(wait);
                                 return noWait();
                             },
                             &m_clock};
    std::unique_ptr<EntityCache> m_cache;
    std::unique_ptr<OfflineQueueService> m_queue;
    std::vector<QueuedChangeFailure> m_failures;
    int m_lostNotices = 0;
};

} // namespace quellory::testing
