// Pages a large collection from the stand-in service over loopback HTTP into a store on disk.

#include "core/store/catchup/collection_session.h"

#include "core/store/entity_cache.h"
#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/stand_in_service.h"
#include "tests/support/stand_in_user.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

// id -> (version, title)
using Snapshot = std::map<std::string, std::pair<qint64, std::string>>;

// Keying by id makes the comparisons independent of row order, and a row delivered twice collapses
// into one entry with the later one winning. A size check on the result therefore counts distinct
// ids. A row without an id, version or title throws here instead of comparing as empty.
Snapshot snapshotOf(const std::vector<CachedRow> &rows)
{
    Snapshot snapshot;
    for (const CachedRow &row : rows)
        snapshot[row->json()->at("id").get<std::string>()] = {row->json()->at("version").get<qint64>(),
                                                      row->json()->at("title").get<std::string>()};
    return snapshot;
}

// The service has to be running and the user registered before the session is built, because the
// session fetches through that user's client. The session borrows the cache as a raw pointer, so
// m_session is declared after m_cache and is destroyed before it.
class CollectionSessionServiceTest : public ::testing::Test {
protected:
    CollectionSessionServiceTest()
    {
        m_service.start();
        const testing::StandInUser ada = testing::registerStandInUser(m_service);
        m_userId = ada.id;
        m_client = ada.client;

        EntityCacheOptions cacheOptions;
        cacheOptions.rootDirectory = m_dir.path();
        cacheOptions.serverScopeKey = [] { return QStringLiteral("loopback"); };
        m_cache = std::make_unique<EntityCache>(cacheOptions);
        m_cache->setUser(QStringLiteral("ada"));

        CollectionSessionOptions options;
        options.cache = m_cache.get();
        options.kind = QStringLiteral("task");
        options.endpoint = QStringLiteral("/sync/collections/tasks");
        options.fetch = collectionFetchThrough(m_client);
        // The parsed title is thrown away. The callback matters for its exception: a row whose
        // title is absent or not a string makes it throw.
        options.fromJson = [](const Json &row) { row.at("title").get<std::string>(); };
        m_session = std::make_unique<CollectionSession>(std::move(options));
    }
    // The cache is closed here, while every member still exists, so its work on the store ends
    // before m_dir removes the directory.
    ~CollectionSessionServiceTest() override { runToEnd(m_cache->close()); }

    // The service's live rows, read through its own change feed from the start.
    Snapshot serviceRows()
    {
        Snapshot snapshot;
        // Reading from cursor 0 with a limit far above the row count gets the whole feed in one
        // page, so no paging loop is needed. Every entry must carry a data object, as reading the
        // version from a null would throw.
        const ChangePage all = m_service.entities().changesSince(QStringLiteral("tasks"), m_userId,
                                                                 QStringLiteral("0"), 1'000'000, true);
        const auto answer = all.toJson();
        for (const auto &item : answer.at("entries"))
            snapshot[item.at("id").get<std::string>()] = {item.at("data").at("version").get<qint64>(),
                                                          item.at("data").at("title").get<std::string>()};
        return snapshot;
    }

    // Page writes are queued, so the select has to wait for them or it could read the store before
    // the last page landed. Rows marked hidden or gone are left out, which leaves the ones
    // comparable with the service's live rows.
    Snapshot storedRows()
    {
        runToEnd(m_cache->pendingWrites());
        const auto handle = m_cache->storeHandle();
        const auto rows = runToEnd(handle->database->select(
            QStringLiteral("SELECT data FROM entity_rows WHERE type = 'task' AND hidden = 0 AND gone = 0")));
        std::vector<CachedRow> decoded;
        for (const SqlRow &row : rows)
            decoded.push_back(CompactRow::of(parseJson(row.value("data").toString())));
        return snapshotOf(decoded);
    }

    // The log holds other requests as well, so the path is matched exactly to count pages of this
    // collection alone.
    std::size_t collectionRequests() const
    {
        std::size_t count = 0;
        for (const LoggedRequest &request : m_service.requestLog())
            count += request.path == QLatin1String("/sync/collections/tasks") ? 1 : 0;
        return count;
    }

    QTemporaryDir m_dir;
    StandInService m_service;
    QString m_userId;
    std::shared_ptr<HttpClient> m_client;
    std::unique_ptr<EntityCache> m_cache;
    std::unique_ptr<CollectionSession> m_session;
};

TEST_F(CollectionSessionServiceTest, CacheEndsEqualToTheServiceAcrossBootstrapAndCatchUp)
{
    const QString tasks = QStringLiteral("tasks");
    std::vector<std::string> ids;
    for (int i = 0; i < 1203; ++i) {
        const auto created =
            m_service.entities().create(tasks, m_userId, {{"title", "task " + std::to_string(i)}});
        ids.push_back(created.at("id").get<std::string>());
    }
    // The deletions come before the first run: 1203 rows less 40 leaves 1163, which fill pages of
    // 500, 500 and 163.
    for (int i = 0; i < 40; ++i)
        m_service.entities().remove(tasks, m_userId, QString::fromStdString(ids[i]));

    const Snapshot first = snapshotOf(runToEnd(m_session->run()));
    EXPECT_EQ(first.size(), 1163u);
    EXPECT_EQ(first, serviceRows());
    EXPECT_EQ(storedRows(), first);
    EXPECT_EQ(collectionRequests(), 3u) << "1163 rows in pages of 500";

    // Changes, deletions and new rows since: only those come, and the cache matches again.
    for (int i = 100; i < 700; ++i)
        m_service.entities().update(tasks, m_userId, QString::fromStdString(ids[i]), {{"title", "edited"}});
    for (int i = 700; i < 720; ++i)
        m_service.entities().remove(tasks, m_userId, QString::fromStdString(ids[i]));
    m_service.entities().create(tasks, m_userId, {{"title", "late"}});
    const Snapshot second = snapshotOf(runToEnd(m_session->run()));
    EXPECT_EQ(second, serviceRows());
    EXPECT_EQ(storedRows(), second);
    EXPECT_EQ(second.size(), 1163u - 20u + 1u);
    // 600 edits, 20 deletions and one new row touch 621 rows, which is a page of 500 and one of
    // 121. Two requests on top of the first three make five, and the loop below skips those first
    // three.
    EXPECT_EQ(collectionRequests(), 5u);
    // Deletions only come when the catch-up does not ask for a first download.
    for (const LoggedRequest &request : m_service.requestLog().mid(3))
        EXPECT_TRUE(request.query.contains(QLatin1String("bootstrap=false"))) << request.query.toStdString();
}

} // namespace
} // namespace quellory
