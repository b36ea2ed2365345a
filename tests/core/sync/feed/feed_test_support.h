#pragma once

#include "core/session/local_preferences.h"
#include "core/store/entity_cache.h"
#include "core/sync/feed/change_pull.h"
#include "core/sync/feed/feed_cursor_store.h"
#include "platform/async/clock.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory::testing {

// A signed-in user's entity cache over a temporary store, a scripted service and the cursor store.
class FeedPullFixture : public ::testing::Test {
protected:
    FeedPullFixture() { openCache(); }
    ~FeedPullFixture() override { runToEnd(cache->close()); }

    // The cache over the store as a start opens it: nothing of the store read yet.
    void openCache()
    {
        cursors.reset();
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope1"); };
        options.clock = &clock;
        cache = std::make_unique<EntityCache>(options);
        cache->setUser(QStringLiteral("u1"));
        cursors = std::make_unique<FeedCursorStore>(cache.get(), preferences);
    }
    // The app started again on the same store.
    void startAgain()
    {
        runToEnd(cache->close());
        openCache();
    }

    void saveCursor(const FeedCursor &position)
    {
        runToEnd(cursors->saveCursor(position, cache->generation()));
    }
    std::optional<FeedCursor> storedCursor()
    {
        SyncStateStore state(cache->scopedDatabase(cache->generation()));
        return runToEnd(state.readFeedCursor());
    }
    void answerCursor(const Json &body)
    {
        transport->on(HttpMethod::get, QStringLiteral("/sync/cursor"), FakeTransport::Answer::json(body));
    }
    void queuePage(const Json &page)
    {
        transport->once(HttpMethod::get, QStringLiteral("/sync/changes"), FakeTransport::Answer::json(page));
    }
    std::optional<PullResult> pull()
    {
        return runToEnd(pullChanges(client, cache.get(), cursors.get(), moves, [this] { return current; }));
    }
    // The "since" (and "horizon") of every feed request, in order.
    QStringList positionsSent() const
    {
        QStringList positions;
        for (const RequestOptions &request : transport->requests()) {
            if (!request.path.endsWith(QStringLiteral("sync/changes")))
                continue;
            QString position = request.query.value(QStringLiteral("since")).value_or(QString());
            if (const auto horizon = request.query.value(QStringLiteral("horizon")))
                position += QStringLiteral("@") + *horizon;
            positions.push_back(position);
        }
        return positions;
    }
    std::size_t requestsTo(const QString &path) const
    {
        return transport->requestCount(HttpMethod::get, path);
    }
    QStringList idsOf(const QString &kind)
    {
        QStringList ids;
        for (const Json &row : runToEnd(cache->readSnapshot(kind)).value_or(std::vector<Json>{}))
            ids.push_back(QString::fromStdString(row["id"].get<std::string>()));
        return ids;
    }
    // The fetched time stored in collection_meta, in milliseconds.
    std::optional<qint64> storedFetchedAt(const QString &kind)
    {
        runToEnd(cache->pendingWrites());
        const auto rows = runToEnd(
            cache->scopedDatabase(cache->generation())
                ->select(QStringLiteral("SELECT fetched_at FROM collection_meta WHERE type = ?"), {kind}));
        if (rows.empty() || !rows.front().value(QStringLiteral("fetched_at")).isValid())
            return std::nullopt;
        return rows.front().value(QStringLiteral("fetched_at")).toLongLong();
    }
    std::optional<Json> rowOf(const QString &kind, const QString &id)
    {
        return runToEnd(cache->readOne(kind, id));
    }

    QTemporaryDir m_dir;
    ManualClock clock;
    std::shared_ptr<InMemoryLocalPreferences> preferences = std::make_shared<InMemoryLocalPreferences>();
    std::unique_ptr<EntityCache> cache;
    std::unique_ptr<FeedCursorStore> cursors;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
    PendingAreaMoves moves = [] { return AreaMoves{}; };
    bool current = true;
};

inline Json taskRow(const std::string &id, qint64 version, const std::string &title = "t")
{
    return Json{{"id", id}, {"version", version}, {"title", title}};
}

// A feed page with one collection's changes.
inline Json pageOf(const std::string &collection, const Json &group, const std::string &next,
                   bool hasMore = false)
{
    return Json{{"changes", {{collection, group}}}, {"next_cursor", next}, {"has_more", hasMore}};
}

} // namespace quellory::testing
