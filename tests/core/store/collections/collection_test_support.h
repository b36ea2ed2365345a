#pragma once

#include "core/store/collection_row_order.h"
#include "core/store/collections/collection_catalog.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace quellory::testing {

// A record of the tests' collections: decoding fails without a text "title".
struct Item {
    QString id;
    QString title;
    friend bool operator==(const Item &, const Item &) = default;
};

inline std::atomic<int> itemDecodes{0};

inline Item itemFromJson(const Json &row)
{
    ++itemDecodes;
    return {QString::fromStdString(row.at("id").get<std::string>()),
            QString::fromStdString(row.at("title").get<std::string>())};
}

inline Json itemRow(const std::string &id, const std::string &title, int sortOrder = 0)
{
    return Json{{"id", id}, {"title", title}, {"sort_order", sortOrder}, {"version", 1}};
}

inline QStringList titlesOf(const DecodedList<Item> &items)
{
    QStringList titles;
    for (const auto &item : items)
        titles << item->title;
    return titles;
}

// A temporary store for user "u1", a scripted service and virtual time shared by cache and readers.
class CollectionTest : public ::testing::Test {
protected:
    CollectionTest()
    {
        m_options.rootDirectory = m_dir.path();
        m_options.serverScopeKey = [] { return QStringLiteral("scope"); };
        m_options.clock = &m_scheduler.clock();
        m_cache = std::make_unique<EntityCache>(m_options);
        m_cache->setUser(QStringLiteral("u1"));
        m_client = std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        itemDecodes = 0;
    }
    ~CollectionTest() override { runToEnd(m_cache->close()); }

    // The store as the next start finds it: a new cache over the same files, nothing read yet.
    void restart()
    {
        runToEnd(m_cache->close());
        m_cache = std::make_unique<EntityCache>(m_options);
        m_cache->setUser(QStringLiteral("u1"));
    }

    CollectionReadContext context()
    {
        return {m_cache.get(), [this] { return m_status; }, &m_scheduler, &m_scheduler.clock()};
    }

    // A descriptor of kind `kind` fetched from GET /items.
    std::shared_ptr<const CollectionDescriptor<Item>> descriptor(const QString &kind, bool whole = true)
    {
        CollectionEntry entry{kind,
                              QStringLiteral("ItemRepository.items"),
                              whole,
                              RowOrder::positionThenCreated,
                              QStringLiteral("/items"),
                              {}};
        return describeCollection<Item>(entry, context(), endpointFetch(m_client, entry), itemFromJson);
    }

    void serve(Json rows)
    {
        m_transport->on(HttpMethod::get, QStringLiteral("/items"), FakeTransport::Answer::json(rows));
    }
    std::size_t requests() const
    {
        return m_transport->requestCount(HttpMethod::get, QStringLiteral("/items"));
    }

    void store(const QString &kind, std::vector<Json> rows)
    {
        runToEnd(m_cache->replaceCollection(kind, std::move(rows)));
    }

    // Runs microtasks and the event loop until `done` holds or `limit` of wall time passed (store
    // writes run on a worker thread).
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

    QTemporaryDir m_dir;
    VirtualScheduler m_scheduler;
    EntityCacheOptions m_options;
    std::unique_ptr<EntityCache> m_cache;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> m_client;
    ConnectivityStatus m_status = ConnectivityStatus::online;
};

} // namespace quellory::testing
