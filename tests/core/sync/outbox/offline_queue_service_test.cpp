#include "core/sync/outbox/offline_queue_service.h"

#include "core/store/store_location.h"
#include "platform/log/log.h"
#include "tests/core/store/store_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

QCoro::Task<bool> rebuildAnswer(bool rebuilt)
{
    if (!rebuilt)
        throw std::runtime_error("tree unreadable");
    co_return true;
}

// Spins the event loop until `done` holds or a second has passed.
bool eventually(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

Json task(const std::string &id, qint64 version, const std::string &title, bool recurring = false)
{
    Json value{{"id", id}, {"title", title}, {"version", version}};
    if (recurring)
        value["is_recurring"] = true;
    return value;
}

struct StoredRow {
    Json data;
    std::optional<Json> base;
    qint64 pending = 0;
    bool hidden = false;
    bool local = false;
};

// A signed-in cache holding a few tasks, and an outbox service over it.
class OfflineQueueServiceTest : public testing::StoreFileTest {
protected:
    OfflineQueueServiceTest()
    {
        m_cache = makeCache();
        m_cache->setUser(QStringLiteral("u1"));
        runToEnd(m_cache->replaceCollection(
            "task", {task("t1", 4, "first"), task("t2", 1, "second"), task("r", 1, "recurring", true)}));
        m_service = makeService(*m_cache);
    }
    ~OfflineQueueServiceTest() override
    {
        m_service.reset();
        runToEnd(m_cache->close());
    }

    std::unique_ptr<EntityCache> makeCache()
    {
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        return std::make_unique<EntityCache>(options);
    }

    std::unique_ptr<OfflineQueueService> makeService(EntityCache &cache)
    {
        OfflineQueueOptions options{&cache, {}, &m_clock};
        options.rebuildAreaTree = [this](std::map<QString, QString> moves) {
            m_rebuilds.push_back(moves);
            return rebuildAnswer(m_rebuildSucceeds);
        };
        auto service = std::make_unique<OfflineQueueService>(options);
        runToEnd(service->loadOutbox());
        service->failures().listen([this](const QueuedChangeFailure &failure) { m_failures.push_back(failure); });
        service->changedTypes().listen([this](const QString &type) { m_changed.push_back(type); });
        return service;
    }

    QString file() const { return databaseFile(*makeStoreLocation(m_dir.path(), "scope", "u1")); }

    QString enqueue(const QString &method, const QString &endpoint, std::optional<Json> body = std::nullopt,
                    bool mayHaveArrived = false)
    {
        OutboxRequest request;
        request.method = method;
        request.endpoint = endpoint;
        if (body)
            request.body = *body;
        request.mayHaveArrived = mayHaveArrived;
        return runToEnd(m_service->enqueueRequest(request));
    }

    // The queue as the outbox table holds it: whether a write may have arrived is known in memory only.
    std::vector<QueuedOperation> queueAsStored() const
    {
        std::vector<QueuedOperation> queue = m_service->queue();
        for (QueuedOperation &operation : queue)
            operation.mayHaveArrived = false;
        return queue;
    }

    std::vector<QueuedOperation> storedOutbox()
    {
        runToEnd(m_cache->pendingWrites());
        Connection connection(file());
        Statement statement = connection.prepare("SELECT * FROM outbox ORDER BY seq");
        std::vector<QueuedOperation> operations;
        for (const SqlRow &row : readRows(statement))
            operations.push_back(queuedOperationFromRow(row));
        return operations;
    }

    std::optional<StoredRow> storedRow(const std::string &type, const std::string &id)
    {
        Connection connection(file());
        Statement statement =
            connection.prepare("SELECT data, base, pending, hidden, local FROM entity_rows WHERE type = ? AND id = ?");
        statement.bindAll(type, id);
        const auto rows = readRows(statement);
        if (rows.empty())
            return std::nullopt;
        const SqlRow &row = rows.front();
        StoredRow stored{Json::parse(row["data"].toString().toStdString()), std::nullopt, row["pending"].toLongLong(),
                         row["hidden"].toLongLong() == 1, row["local"].toLongLong() == 1};
        if (row["base"].isValid())
            stored.base = Json::parse(row["base"].toString().toStdString());
        return stored;
    }

    std::optional<Json> inMemory(const QString &id)
    {
        const auto rows = m_cache->rowsNow("task");
        for (const CachedRow &row : rows.value_or(std::vector<CachedRow>{})) {
            if ((*row->json())["id"] == id.toStdString())
                return *row->json();
        }
        return std::nullopt;
    }

    ManualClock m_clock;
    std::unique_ptr<EntityCache> m_cache;
    std::unique_ptr<OfflineQueueService> m_service;
    std::vector<QueuedChangeFailure> m_failures;
    QStringList m_changed;
    std::vector<std::map<QString, QString>> m_rebuilds;
    bool m_rebuildSucceeds = true;
};

// A reset announced just before the service is disposed and its cache goes: the outbox read that
// the reset queued finds the service disposed and touches neither.
TEST_F(OfflineQueueServiceTest, AResetJustBeforeDisposalReadsNothingOnceTheCacheIsGone)
{
    auto cache = makeCache();
    cache->setUser(QStringLiteral("u3"));
    auto service = makeService(*cache);
    runToEnd(cache->close());
    cache->setUser(QStringLiteral("u4"));
    service->dispose();
    cache.reset();
    eventually([] { return false; });
    EXPECT_TRUE(service->queue().empty());
}

TEST_F(OfflineQueueServiceTest, OnlyRepeatedEditsOfOneEndpointMergeIntoTheLastEntry)
{
    // The first edit is waiting, being replayed, was sent once and lost its answer (the service may
    // hold it under its key), or was replayed and failed.
    enum class First { waiting, inFlight, answerLost, retried };
    struct Case {
        const char *name;
        const char *secondMethod;
        First first;
        std::size_t entries;
        qint64 pending;
    };
    const std::vector<Case> cases{
        {"two PUTs", "PUT", First::waiting, 1, 1},
        {"PUT then PATCH", "PATCH", First::waiting, 2, 2},
        {"PUT while the first is replayed", "PUT", First::inFlight, 2, 2},
        {"PUT after the first lost its answer", "PUT", First::answerLost, 2, 2},
        {"PUT after the first failed its replay", "PUT", First::retried, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString endpoint = QStringLiteral("/tasks/") + c.name;
        runToEnd(m_cache->replaceCollection("task", {task(c.name, 4, "original")}));
        const QString firstKey = enqueue("PUT", endpoint, Json{{"title", "renamed"}, {"expected_version", 4}},
                                         c.first == First::answerLost);
        if (c.first == First::inFlight)
            m_service->setInFlight(firstKey);
        if (c.first == First::retried)
            ASSERT_TRUE(runToEnd(m_service->retryOrFail(firstKey, QStringLiteral("server error (503)"))));
        enqueue(c.secondMethod, endpoint, Json{{"notes", "added"}, {"expected_version", 5}});
        m_service->setInFlight(std::nullopt);

        const auto outbox = storedOutbox();
        ASSERT_EQ(outbox.size(), c.entries);
        EXPECT_EQ(outbox, queueAsStored());
        if (c.entries == 2)
            EXPECT_EQ(outbox.front().idempotencyKey, firstKey) << "the first keeps the key it went out under";
        EXPECT_EQ(outbox.front().opId, firstKey);
        const auto row = storedRow("task", c.name);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->pending, c.pending);
        EXPECT_EQ(row->data["title"], "renamed");
        EXPECT_EQ(row->data["notes"], "added");
        EXPECT_EQ(row->base, task(c.name, 4, "original"));
        if (c.entries == 1) {
            // One entry holds both changes under the first edit's guard, with a key never sent before.
            EXPECT_EQ(outbox.front().body, (Json{{"title", "renamed"}, {"expected_version", 4}, {"notes", "added"}}));
            EXPECT_NE(outbox.front().idempotencyKey, firstKey);
        }
        for (const QueuedOperation &operation : outbox)
            runToEnd(m_service->runWrite([id = operation.opId](Connection &connection) {
                connection.execute("DELETE FROM outbox WHERE op_id = ?", id.toStdString());
            }));
        runToEnd(m_service->loadOutbox());
    }
}

TEST_F(OfflineQueueServiceTest, RecordsEachKindOfChangeOnTheStoredRow)
{
    struct Case {
        const char *method;
        const char *endpoint;
        std::optional<Json> body;
        const char *id;
        std::function<void(const std::optional<StoredRow> &)> check;
    };
    const std::vector<Case> cases{
        {"DELETE", "/tasks/t1", {}, "t1",
         [](const auto &row) {
             ASSERT_TRUE(row);
             EXPECT_TRUE(row->hidden);
             EXPECT_EQ(row->pending, 1);
             EXPECT_EQ(row->base, task("t1", 4, "first"));
         }},
        {"POST", "/tasks", Json{{"id", "new"}, {"title", "made offline"}, {"completed", false}}, "new",
         [](const auto &row) {
             ASSERT_TRUE(row);
             EXPECT_TRUE(row->local);
             EXPECT_EQ(row->pending, 1);
             EXPECT_EQ(row->data, (Json{{"id", "new"}, {"title", "made offline"}, {"completed_at", nullptr}}));
         }},
        {"POST", "/tasks/r/complete", {}, "r",
         [](const auto &row) {
             ASSERT_TRUE(row);
             EXPECT_EQ(row->pending, 1);
             EXPECT_EQ(row->data, task("r", 1, "recurring", true)); // only the service knows the next one
         }},
        {"POST", "/tasks/t2/complete", {}, "t2",
         [](const auto &row) {
             ASSERT_TRUE(row);
             EXPECT_EQ(row->pending, 1);
             EXPECT_EQ(row->data["completed_at"], "2026-01-01T00:00:00.000Z");
         }},
    };
    m_clock.set(TimePoint(std::chrono::seconds(1767225600))); // 2026-01-01
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.endpoint);
        enqueue(c.method, c.endpoint, c.body);
        c.check(storedRow("task", c.id));
    }
    EXPECT_EQ(m_service->queue().size(), cases.size());
    EXPECT_TRUE(m_failures.empty());
    // A delete and a create change which rows the lists show.
    EXPECT_EQ(m_changed, (QStringList{"task", "task"}));
}

TEST_F(OfflineQueueServiceTest, EditsHandedOverTogetherAreStoredInTheirOrder)
{
    // The offline handler does not wait between writes: the second arrives while the first is written.
    OutboxRequest first;
    first.method = QStringLiteral("PUT");
    first.endpoint = QStringLiteral("/tasks/t1");
    first.body = nlohmann::ordered_json{{"title", "one"}, {"expected_version", 4}};
    OutboxRequest second = first;
    second.body = nlohmann::ordered_json{{"title", "two"}, {"expected_version", 4}};
    auto firstWrite = m_service->enqueueRequest(first);
    auto secondWrite = m_service->enqueueRequest(second);
    EXPECT_EQ(m_service->queue().size(), 1u); // visible before the writes finish
    const QString firstKey = runToEnd(std::move(firstWrite));
    runToEnd(std::move(secondWrite));

    const auto outbox = storedOutbox();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].opId, firstKey);
    EXPECT_EQ(outbox[0].body, (Json{{"title", "two"}, {"expected_version", 4}}));
    EXPECT_EQ(storedRow("task", "t1")->data["title"], "two");
    EXPECT_EQ(storedRow("task", "t1")->pending, 1);
    EXPECT_EQ(inMemory("t1").value()["title"], "two");
}

TEST_F(OfflineQueueServiceTest, ArchivingANoteMovesItBetweenTheNoteLists)
{
    const Json active{{"id", "n1"}, {"title", "active"}, {"version", 1}};
    const Json archived{{"id", "n2"}, {"title", "archived"}, {"version", 1}, {"archived_at", "2025-01-01T00:00:00Z"}};
    runToEnd(m_cache->replaceCollection("note", {active}));
    runToEnd(m_cache->replaceCollection("note_detail", {active, archived}));
    runToEnd(m_cache->replaceCollection("note_archived", {archived}));
    m_clock.set(TimePoint(std::chrono::seconds(1767225600)));

    enqueue("POST", "/notes/n1/archive");
    for (const char *type : {"note", "note_detail"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(storedRow(type, "n1")->data["archived_at"], "2026-01-01T00:00:00.000Z");
        EXPECT_EQ(storedRow(type, "n1")->pending, 1);
    }

    m_changed.clear();
    enqueue("POST", "/notes/n2/unarchive");
    EXPECT_TRUE(storedRow("note_archived", "n2")->hidden);
    EXPECT_EQ(storedRow("note_detail", "n2")->data["archived_at"], nullptr);
    EXPECT_EQ(m_cache->rowsNow("note_archived")->size(), 0u);
    EXPECT_EQ(m_changed, (QStringList{"note_archived"}));
}

TEST_F(OfflineQueueServiceTest, CreateWithoutIdIsQueuedButTouchesNoRow)
{
    enqueue("POST", "/tasks", Json{{"title", "no id"}});
    EXPECT_EQ(storedOutbox().size(), 1u);
    Connection connection(file());
    EXPECT_EQ(connection.queryValue<qint64>("SELECT COUNT(*) FROM entity_rows WHERE pending > 0"), 0);
}

TEST_F(OfflineQueueServiceTest, HoldsWritesOfTheEntitiesItsOperationsWrite)
{
    enqueue("PUT", "/tasks/t1", Json{{"title", "mine"}});
    enqueue("POST", "/tasks", Json{{"id", "n1"}, {"title", "new"}});
    enqueue("PUT", "/users/me/preferences", Json{{"theme", "dark"}});
    enqueue("POST", "/sections/reorder", Json{{"project_id", "p1"}, {"section_ids", {"s2", "s1"}}});
    struct Case {
        const char *method;
        const char *endpoint;
        bool held;
        std::optional<Json> body = std::nullopt;
    };
    const std::vector<Case> cases{
        {"PATCH", "/tasks/t1", true},
        {"DELETE", "/tasks/t1?force=1", true},
        {"POST", "/tasks/t1/complete", true},
        {"PUT", "/tasks/n1", true}, // created by a queued operation
        {"PUT", "/tasks/t2", false},
        {"PUT", "/notes/t1", false},
        {"POST", "/tasks", false},
        {"PUT", "/users/me/preferences", true},
        {"PUT", "/users/me/privacy-settings", false},
        // A reorder writes every task it lists: sent ahead of the queued move of one, it would give
        // the service an order over the sections the move has not changed yet.
        {"POST", "/tasks/reorder", true, Json{{"task_ids", {"t2", "t1", "t3"}}}},
        {"POST", "/tasks/reorder", false, Json{{"task_ids", {"t2", "t3"}}}},
        {"POST", "/notes/reorder", false, Json{{"note_ids", {"t1"}}}},
        // An edit of an entity waits behind a queued reorder that lists it.
        {"PUT", "/sections/s1", true},
        {"PUT", "/sections/s3", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.endpoint);
        EXPECT_EQ(m_service->holdsWriteFor(QString::fromLatin1(c.endpoint), QString::fromLatin1(c.method),
                                           c.body ? &*c.body : nullptr),
                  c.held);
    }
}

TEST_F(OfflineQueueServiceTest, EntriesSurviveAReopenInTheirOrder)
{
    m_clock.set(TimePoint(std::chrono::milliseconds(1'767'225'600'123)));
    enqueue("PUT", "/tasks/t1", Json{{"title", "a"}});
    enqueue("DELETE", "/tasks/t2");
    enqueue("PUT", "/users/me/preferences", Json{{"theme", "dark"}});
    const auto queued = m_service->queue();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].createdAt, QDateTime::fromMSecsSinceEpoch(1'767'225'600'123, Qt::UTC));
    m_service.reset();
    runToEnd(m_cache->close());

    m_cache = makeCache();
    m_cache->setUser(QStringLiteral("u1"));
    m_service = makeService(*m_cache);
    EXPECT_EQ(m_service->queue(), queued);
    EXPECT_TRUE(m_service->isLoaded());
}

TEST_F(OfflineQueueServiceTest, RefusesWritesItCannotReplay)
{
    for (const char *method : {"PATCH", "GET"}) {
        OutboxRequest request;
        request.method = method;
        request.endpoint = QStringLiteral("/users/me/preferences");
        EXPECT_THROW(runToEnd(m_service->enqueueRequest(request)), OutboxStateError);
    }
    EXPECT_TRUE(m_service->queue().empty());
    EXPECT_TRUE(storedOutbox().empty());
}

TEST_F(OfflineQueueServiceTest, AFailedLocalWriteTakesTheChangeOffTheScreenAndSaysItWasNotSaved)
{
    struct Case {
        const char *method;
        const char *endpoint;
        std::optional<Json> body;
        const char *id;
        const char *name;
    };
    const std::vector<Case> cases{
        {"PUT", "/tasks/t1", Json{{"title", "edited"}}, "t1", "update_tasks"},
        {"DELETE", "/tasks/t2", {}, "t2", "delete_tasks"},
        {"POST", "/tasks", Json{{"id", "new"}, {"title", "created"}}, "new", "create_tasks"},
    };
    // The store refuses every outbox write from now on.
    runToEnd(m_service->runWrite([](Connection &connection) { connection.exec("DROP TABLE outbox"); }));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_failures.clear();
        m_changed.clear();
        const auto before = inMemory(c.id);
        LogCapture log;
        OutboxRequest request;
        request.method = c.method;
        request.endpoint = c.endpoint;
        if (c.body)
            request.body = *c.body;
        EXPECT_ANY_THROW(runToEnd(m_service->enqueueRequest(request)));

        EXPECT_EQ(inMemory(c.id), before);
        EXPECT_EQ(m_cache->pendingMark("task", c.id), std::nullopt);
        EXPECT_TRUE(m_service->queue().empty());
        ASSERT_EQ(m_failures.size(), 1u);
        EXPECT_EQ(m_failures[0].reason, QueuedChangeFailureReason::NotSaved);
        EXPECT_EQ(m_failures[0].message, "it couldn't be saved for offline sync");
        EXPECT_EQ(m_failures[0].operation.endpoint, c.endpoint);
        EXPECT_TRUE(m_changed.contains("task"));
        EXPECT_TRUE(log.contains(QStringLiteral("[OfflineQueue] Could not persist ") + c.name + ": "));
    }
    EXPECT_EQ(storedRow("task", "t1")->data, task("t1", 4, "first"));
    EXPECT_EQ(storedRow("task", "new"), std::nullopt);
}

TEST_F(OfflineQueueServiceTest, AFailedMergeKeepsTheQueuedEditAsItWas)
{
    enqueue("PUT", "/tasks/t1", Json{{"title", "kept"}, {"expected_version", 4}});
    const auto queued = m_service->queue();
    runToEnd(m_service->runWrite([](Connection &connection) { connection.exec("DROP TABLE outbox"); }));

    OutboxRequest request;
    request.method = QStringLiteral("PUT");
    request.endpoint = QStringLiteral("/tasks/t1");
    request.body = nlohmann::ordered_json{{"title", "lost"}};
    EXPECT_ANY_THROW(runToEnd(m_service->enqueueRequest(request)));

    EXPECT_EQ(m_service->queue(), queued);
    EXPECT_EQ(inMemory("t1").value()["title"], "kept");
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_EQ(m_failures[0].operation.body, (Json{{"title", "lost"}}));
    EXPECT_EQ(storedRow("task", "t1")->data["title"], "kept");
}

TEST_F(OfflineQueueServiceTest, WithoutASignedInAccountNothingIsKept)
{
    m_cache->setUser(std::nullopt);
    runToEnd(m_service->loadOutbox());
    try {
        enqueue("PUT", "/tasks/t1", Json{{"title", "x"}});
        ADD_FAILURE() << "the enqueue should fail";
    } catch (const OutboxStateError &error) {
        EXPECT_STREQ(error.what(), "no account is signed in");
    }
    EXPECT_TRUE(m_service->queue().empty());
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_EQ(m_failures[0].reason, QueuedChangeFailureReason::NotSaved);
}

TEST_F(OfflineQueueServiceTest, ASettledOperationLeavesThePendingMarksInMemory)
{
    struct Case {
        const char *id;
        std::vector<std::pair<const char *, std::optional<Json>>> queued; // method, body
        bool succeeds;
        std::optional<PendingMark> mark;
        Json shown; // title and notes
    };
    const std::vector<Case> cases{
        {"landed", {{"PUT", Json{{"title", "edited"}}}}, true, std::nullopt, Json{{"title", "from the service"}}},
        {"one of two settled",
         {{"PUT", Json{{"title", "edited"}}}, {"PATCH", Json{{"notes", "more"}}}},
         true,
         PendingMark{false, 1},
         Json{{"title", "edited"}, {"notes", "more"}}},
        {"edit refused", {{"PUT", Json{{"title", "edited"}}}}, false, std::nullopt, Json{{"title", "first"}}},
        {"delete refused", {{"DELETE", std::nullopt}}, false, std::nullopt, Json{{"title", "first"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        runToEnd(m_cache->replaceCollection("task", {task(c.id, 4, "first")}));
        const QString endpoint = QStringLiteral("/tasks/") + c.id;
        for (const auto &[method, body] : c.queued)
            enqueue(method, endpoint, body);
        m_changed.clear();
        const QString first = m_service->queue().front().opId;
        if (c.succeeds)
            runToEnd(m_service->settle(first, task(c.id, 5, "from the service")));
        else
            runToEnd(m_service->fail(first, QueuedChangeFailureReason::Refused, "400"));

        EXPECT_EQ(m_cache->pendingMark("task", c.id), c.mark);
        const auto shown = inMemory(c.id);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->value("title", Json()), c.shown["title"]);
        EXPECT_EQ(shown->value("notes", Json()), c.shown.value("notes", Json()));
        EXPECT_EQ(m_changed.contains("task"), !c.mark.has_value());
        while (!m_service->queue().empty())
            runToEnd(m_service->settle(m_service->queue().front().opId, std::nullopt));
    }

    // A create that never reached the service leaves memory with its row.
    enqueue("POST", "/tasks", Json{{"id", "new"}, {"title", "made offline"}});
    ASSERT_TRUE(inMemory("new"));
    runToEnd(m_service->fail(m_service->queue().front().opId, QueuedChangeFailureReason::Refused, "400"));
    EXPECT_EQ(inMemory("new"), std::nullopt);
    EXPECT_EQ(m_cache->pendingMark("task", "new"), std::nullopt);
}

TEST_F(OfflineQueueServiceTest, ARolledBackRowThatCannotBeReadIsKeptAsStoredAndLeftOutOfMemory)
{
    enqueue("PUT", "/tasks/t1", Json{{"title", "edited"}});
    runToEnd(m_service->runWrite([](Connection &connection) {
        connection.execute("UPDATE entity_rows SET data = '{broken', base = NULL WHERE type = 'task' AND id = 't1'");
    }));
    LogCapture log;
    runToEnd(m_service->fail(m_service->queue().front().opId, QueuedChangeFailureReason::Refused, "400"));

    Connection connection(file());
    EXPECT_EQ(connection.queryValue<QString>("SELECT data FROM entity_rows WHERE type = 'task' AND id = 't1'"),
              "{broken");
    EXPECT_EQ(inMemory("t1"), std::nullopt);
    EXPECT_TRUE(log.contains("[EntityCache] Settled task/t1 undecodable: "));
}

// One outbox row that does not decode is set aside: the others load and replay, the row stays in the
// table (where it still counts as unsynced) and the user is told once, not at every load. Expiry
// takes only the operations it expires.
TEST_F(OfflineQueueServiceTest, AnUnreadableOutboxRowIsSetAsideAndReportedOnce)
{
    enqueue("PUT", "/tasks/t1", Json{{"title", "edited"}});
    enqueue("PATCH", "/tasks/t2", Json{{"notes", "more"}});
    const QString readable = m_service->queue().back().opId;
    runToEnd(m_service->runWrite([](Connection &connection) {
        connection.execute("UPDATE outbox SET body = '{broken' WHERE endpoint = '/tasks/t1'");
    }));
    const auto storedRows = [this] {
        runToEnd(m_cache->pendingWrites());
        return Connection(file()).queryValue<qint64>("SELECT COUNT(*) FROM outbox");
    };
    LogCapture log;
    m_service.reset();
    m_service = makeService(*m_cache); // the next start, on the same store
    int lost = 0;
    m_service->outboxLost().listen([&lost](bool) { ++lost; });

    ASSERT_EQ(m_service->queue().size(), 1u);
    EXPECT_EQ(m_service->queue().front().opId, readable);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(log.contains("[OfflineQueue] Outbox row "));
    runToEnd(m_service->loadOutbox());
    runToEnd(m_service->loadOutbox());
    EXPECT_EQ(lost, 1) << "told once";
    EXPECT_EQ(m_service->queue().size(), 1u);
    EXPECT_EQ(storedRows(), 2);

    m_clock.advance(std::chrono::hours(24 * 8));
    runToEnd(m_service->loadOutbox());
    EXPECT_TRUE(m_service->queue().empty());
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_EQ(m_failures.front().reason, QueuedChangeFailureReason::Expired);
    EXPECT_EQ(storedRows(), 1) << "the unreadable row is never deleted";
}

// A read of the outbox that fails as a whole (a locked or unavailable store) loses nothing: memory
// stays as it is, the user is not told of lost changes, and the next load reads the rows.
TEST_F(OfflineQueueServiceTest, AFailedReadOfTheOutboxIsTriedAgain)
{
    enqueue("PUT", "/tasks/t1", Json{{"title", "edited"}});
    runToEnd(m_service->runWrite(
        [](Connection &connection) { connection.execute("ALTER TABLE outbox RENAME TO outbox_away"); }));
    m_service.reset();
    m_service = makeService(*m_cache);
    int lost = 0;
    m_service->outboxLost().listen([&lost](bool) { ++lost; });
    EXPECT_EQ(lost, 0);
    EXPECT_FALSE(m_service->isLoaded());

    runToEnd(m_service->runWrite(
        [](Connection &connection) { connection.execute("ALTER TABLE outbox_away RENAME TO outbox"); }));
    runToEnd(m_service->ensureLoaded());
    EXPECT_TRUE(m_service->isLoaded());
    EXPECT_EQ(m_service->queue().size(), 1u);
    EXPECT_EQ(lost, 0);
}
// The window reads the outbox again while the replay settles, re-keys or re-stamps an operation
// (another window wrote to it): the read may come before that change reaches the table, and must not
// bring back the state memory has moved on from. A row another writer added is still picked up.
TEST_F(OfflineQueueServiceTest, AReloadDuringAChangeKeepsWhatMemoryMovedOnTo)
{
    struct Case {
        const char *name;
        std::function<QCoro::Task<>(OfflineQueueService &, const QString &opId)> change;
        std::function<void(const std::vector<QueuedOperation> &queue, const QueuedOperation &before)> check;
    };
    const std::vector<Case> cases{
        {"settled",
         [](OfflineQueueService &service, const QString &opId) { return service.settle(opId, std::nullopt); },
         [](const std::vector<QueuedOperation> &queue, const QueuedOperation &) {
             EXPECT_TRUE(queue.empty()) << "a settled operation is not replayed again";
         }},
        {"given up",
         [](OfflineQueueService &service, const QString &opId) {
             return service.fail(opId, QueuedChangeFailureReason::Refused, QStringLiteral("400"));
         },
         [](const std::vector<QueuedOperation> &queue, const QueuedOperation &) {
             EXPECT_TRUE(queue.empty());
         }},
        {"re-keyed",
         [](OfflineQueueService &service, const QString &opId) { return service.renewIdempotencyKey(opId); },
         [](const std::vector<QueuedOperation> &queue, const QueuedOperation &before) {
             ASSERT_EQ(queue.size(), 1u);
             EXPECT_NE(queue.front().idempotencyKey, before.idempotencyKey) << "the new key is kept";
         }},
        {"re-stamped",
         [](OfflineQueueService &service, const QString &opId) { return service.stampVersion(opId, 9); },
         [](const std::vector<QueuedOperation> &queue, const QueuedOperation &) {
             ASSERT_EQ(queue.size(), 1u);
             EXPECT_EQ(queue.front().body->value("expected_version", Json()), Json(9));
             EXPECT_TRUE(queue.front().versionRestamped);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        enqueue("PUT", "/tasks/t1", Json{{"title", "edited"}, {"expected_version", 4}});
        const QueuedOperation before = m_service->queue().front();
        auto reload = m_service->loadOutbox();
        runToEnd(c.change(*m_service, before.opId));
        runToEnd(std::move(reload));
        c.check(m_service->queue(), before);
        runToEnd(m_service->loadOutbox());
        c.check(m_service->queue(), before);
        EXPECT_EQ(storedOutbox(), m_service->queue()) << "memory and the table agree";
        while (!m_service->queue().empty())
            runToEnd(m_service->settle(m_service->queue().front().opId, std::nullopt));
    }

    QueuedOperation written;
    written.opId = written.idempotencyKey = QStringLiteral("from-another-window");
    written.method = QStringLiteral("PATCH");
    written.endpoint = QStringLiteral("/tasks/t2");
    written.body = Json{{"notes", "more"}};
    written.createdAt = QDateTime::currentDateTimeUtc();
    runToEnd(
        m_service->runWrite([written](Connection &connection) { insertOutboxRow(connection, written); }));
    runToEnd(m_service->loadOutbox());
    ASSERT_EQ(m_service->queue().size(), 1u);
    EXPECT_EQ(m_service->queue().front().opId, written.opId);
}

TEST_F(OfflineQueueServiceTest, AreaChangesRebuildTheAreaTreeWithTheQueuedMoves)
{
    runToEnd(m_cache->replaceCollection("area", {Json{{"id", "a1"}, {"title", "home"}, {"version", 1}}}));
    enqueue("DELETE", "/areas/a1?move_projects_to=a2");
    // The tree shows the queued move at once.
    ASSERT_TRUE(eventually([&] { return m_changed.contains("area_with_projects"); }));
    ASSERT_FALSE(m_rebuilds.empty());
    EXPECT_EQ(m_rebuilds.back(), (std::map<QString, QString>{{"a1", "a2"}}));

    // Settling puts the area's projects back under the tree the service now has.
    m_changed.clear();
    runToEnd(m_service->settle(m_service->queue().front().opId, std::nullopt));
    ASSERT_TRUE(eventually([&] { return m_changed.contains("area_with_projects"); }));
    EXPECT_EQ(m_changed, (QStringList{"area", "area_with_projects"}));
    EXPECT_EQ(m_rebuilds.back(), (std::map<QString, QString>{}));

    // A failed rebuild is logged and not announced.
    m_rebuildSucceeds = false;
    m_changed.clear();
    LogCapture log;
    EXPECT_FALSE(runToEnd(m_service->rebuildAreaTree()));
    EXPECT_TRUE(log.contains("[OfflineQueue] Could not rebuild the area tree: tree unreadable"));
    const auto attempts = m_rebuilds.size();
    m_service->scheduleAreaRebuild({"project"});
    ASSERT_TRUE(eventually([&] { return m_rebuilds.size() > attempts; }));
    runToEnd(m_service->rebuildAreaTree());
    EXPECT_EQ(m_changed, (QStringList{"project"}));
}

TEST(HeldStream, EventsSentBeforeAnyoneListensReachTheFirstListener)
{
    HeldStream<int> stream;
    stream.emit_(1);
    stream.emit_(2);
    std::vector<int> first;
    std::vector<int> second;
    stream.listen([&](int value) { first.push_back(value); });
    stream.listen([&](int value) { second.push_back(value); });
    stream.emit_(3);
    EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(second, (std::vector<int>{3}));
}

TEST_F(OfflineQueueServiceTest, ListsTheTargetsOfQueuedAreaDeletes)
{
    enqueue("DELETE", "/areas/a1?move_projects_to=a2");
    enqueue("DELETE", "/areas/a3");
    enqueue("DELETE", "/areas/a1?move_projects_to=a4");
    EXPECT_EQ(m_service->pendingAreaMoves(), (std::map<QString, QString>{{"a1", "a4"}}));
    EXPECT_TRUE(OfflineQueueService::touchesAreaTree(classifyQueuedEndpoint("DELETE", "/areas/a1", {})));
    EXPECT_FALSE(OfflineQueueService::touchesAreaTree(classifyQueuedEndpoint("POST", "/areas/a1/archive", {})));
    EXPECT_FALSE(OfflineQueueService::touchesAreaTree(classifyQueuedEndpoint("DELETE", "/tasks/t1", {})));
}

} // namespace
} // namespace quellory
