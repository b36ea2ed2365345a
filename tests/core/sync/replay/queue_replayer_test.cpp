#include "tests/core/sync/replay/replay_fixture.h"

#include "core/session/local_preferences.h"
#include "platform/http/fake_transport.h"

namespace quellory {
namespace {

using testing::runToEnd;
using testing::taskRow;
using Answer = FakeTransport::Answer;

struct Scripted {
    HttpMethod method;
    const char *path;
    Answer answer;
};

// "PUT /tasks/t1 4": method, path and the guard the body carried.
std::string describe(const RequestOptions &request)
{
    std::string text = methodName(request.method).toStdString() + " " + request.path.toStdString();
    if (const auto *body = std::get_if<JsonBody>(&request.body);
        body && body->value.contains("expected_version"))
        text += " " + body->value["expected_version"].dump();
    return text;
}

Answer conflict(const char *code)
{
    return Answer::json(Json{{"conflict", code}, {"version", 5}}, 409);
}

class QueueReplayerTest : public testing::ReplayFixture {
protected:
    QueueReplayerTest()
    {
        runToEnd(m_cache->replaceCollection("task", {taskRow("t1", 4, "first"), taskRow("t2", 1, "second")}));
        startQueue();
        m_client = std::make_shared<HttpClient>(m_transport);
    }

    std::vector<std::string> sent() const
    {
        std::vector<std::string> lines;
        for (const RequestOptions &request : m_transport->requests())
            lines.push_back(describe(request));
        return lines;
    }

    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> m_client;
};

TEST_F(QueueReplayerTest, EachAnswerSettlesRepairsHoldsOrGivesUpTheOperation)
{
    struct Case {
        const char *name;
        const char *method;
        std::vector<Scripted> script;
        std::vector<std::string> sent;
        std::size_t left; // operations still queued after the run
        std::optional<QueuedChangeFailureReason> failure;
        QString message;
        qint64 conflicts;
        std::optional<std::string> title; // of the stored row, none when gone
    };
    const Json mine{{"id", "t1"}, {"title", "mine"}, {"priority", 3}, {"version", 6}};
    const Json theirsPriority{{"id", "t1"}, {"title", "first"}, {"priority", 3}, {"version", 5}};
    const Json theirsTitle{{"id", "t1"}, {"title", "theirs"}, {"priority", 1}, {"version", 5}};
    const Answer gone = Answer::json(Json{{"error", "not found"}}, 404);
    const std::vector<Case> cases{
        {"409 version, the service changed other fields: re-stamped once",
         "PUT",
         {{HttpMethod::put, "tasks/t1", conflict("version")},
          {HttpMethod::get, "tasks/t1", Answer::json(theirsPriority)},
          {HttpMethod::put, "tasks/t1", Answer::json(mine)}},
         {"PUT /tasks/t1 4", "GET /tasks/t1", "PUT /tasks/t1 5", "PUT /tasks/t2 1"},
         0,
         std::nullopt,
         {},
         0,
         "mine"},
        {"a second 409 version sets the edit aside",
         "PUT",
         {{HttpMethod::put, "tasks/t1", conflict("version")},
          {HttpMethod::get, "tasks/t1", Answer::json(theirsPriority)},
          {HttpMethod::put, "tasks/t1", conflict("version")},
          {HttpMethod::get, "tasks/t1", Answer::json(theirsPriority)}},
         {"PUT /tasks/t1 4", "GET /tasks/t1", "PUT /tasks/t1 5", "GET /tasks/t1", "PUT /tasks/t2 1"},
         0,
         QueuedChangeFailureReason::VersionConflict,
         "conflict (server-side version is newer)",
         1,
         "first"},
        {"409 version, the service's copy cannot be read now (408): the edit waits for the next cycle",
         "PUT",
         {{HttpMethod::put, "tasks/t1", conflict("version")},
          {HttpMethod::get, "tasks/t1", Answer::json(Json{{"error", "timeout"}}, 408)}},
         {"PUT /tasks/t1 4", "GET /tasks/t1"},
         2,
         std::nullopt,
         {},
         0,
         "mine"},
        {"409 version, the service's copy cannot be read now (503): the edit waits for the next cycle",
         "PUT",
         {{HttpMethod::put, "tasks/t1", conflict("version")},
          {HttpMethod::get, "tasks/t1", Answer::json(Json{{"error", "busy"}}, 503)}},
         {"PUT /tasks/t1 4", "GET /tasks/t1"},
         2,
         std::nullopt,
         {},
         0,
         "mine"},
        {"409 version on a field the service changed too",
         "PUT",
         {{HttpMethod::put, "tasks/t1", conflict("version")},
          {HttpMethod::get, "tasks/t1", Answer::json(theirsTitle)}},
         {"PUT /tasks/t1 4", "GET /tasks/t1", "PUT /tasks/t2 1"},
         0,
         QueuedChangeFailureReason::VersionConflict,
         "conflict (server-side version is newer)",
         1,
         "theirs"},
        {"428 asks for a guard: stamped from the service's copy",
         "PUT",
         {{HttpMethod::put, "tasks/t1", Answer::json(Json{{"error", "guard"}}, 428)},
          {HttpMethod::get, "tasks/t1", Answer::json(Json{{"id", "t1"}, {"version", 7}})},
          {HttpMethod::put, "tasks/t1", Answer::json(mine)}},
         {"PUT /tasks/t1 4", "GET /tasks/t1", "PUT /tasks/t1 7", "PUT /tasks/t2 1"},
         0,
         std::nullopt,
         {},
         0,
         "mine"},
        {"PUT 404 is refused and rolled back",
         "PUT",
         {{HttpMethod::put, "tasks/t1", gone}},
         {"PUT /tasks/t1 4", "PUT /tasks/t2 1"},
         0,
         QueuedChangeFailureReason::Refused,
         "server rejected (404)",
         0,
         "first"},
        {"DELETE 404 settles: already gone",
         "DELETE",
         {{HttpMethod::del, "tasks/t1", gone}},
         {"DELETE /tasks/t1", "PUT /tasks/t2 1"},
         0,
         std::nullopt,
         {},
         0,
         std::nullopt},
        {"409 with an unknown code is refused",
         "PUT",
         {{HttpMethod::put, "tasks/t1", conflict("locked")}},
         {"PUT /tasks/t1 4", "PUT /tasks/t2 1"},
         0,
         QueuedChangeFailureReason::Refused,
         "server rejected (409, locked)",
         0,
         "first"},
        {"503 keeps it for the next cycle",
         "PUT",
         {{HttpMethod::put, "tasks/t1", Answer::json(Json{{"error", "busy"}}, 503)}},
         {"PUT /tasks/t1 4"},
         2,
         std::nullopt,
         {},
         0,
         "mine"},
        {"no network stops the run",
         "PUT",
         {{HttpMethod::put, "tasks/t1", Answer::fail(HttpErrorKind::connectionError)}},
         {"PUT /tasks/t1 4"},
         2,
         std::nullopt,
         {},
         0,
         "mine"},
        {"401 stops the run",
         "PUT",
         {{HttpMethod::put, "tasks/t1", Answer::json(Json{{"error", "expired"}}, 401)}},
         {"PUT /tasks/t1 4"},
         2,
         std::nullopt,
         {},
         0,
         "mine"},
        {"409 contention four times stops without giving up",
         "PUT",
         {{HttpMethod::put, "tasks/t1", conflict("contention")},
          {HttpMethod::put, "tasks/t1", conflict("contention")},
          {HttpMethod::put, "tasks/t1", conflict("idempotency_in_progress")},
          {HttpMethod::put, "tasks/t1", conflict("contention")}},
         {"PUT /tasks/t1 4", "PUT /tasks/t1 4", "PUT /tasks/t1 4", "PUT /tasks/t1 4"},
         2,
         std::nullopt,
         {},
         0,
         "mine"},
        {"422 key reused: sent again under a new key",
         "PUT",
         {{HttpMethod::put, "tasks/t1", Answer::json(Json{{"reason", "idempotency_key_reused"}}, 422)},
          {HttpMethod::put, "tasks/t1", Answer::json(mine)}},
         {"PUT /tasks/t1 4", "PUT /tasks/t1 4", "PUT /tasks/t2 1"},
         0,
         std::nullopt,
         {},
         0,
         "mine"},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a task of its own, so nothing of an earlier case's service copy is kept.
        const std::string id = "k" + std::to_string(index++);
        const auto withId = [&id](std::string text) {
            if (const auto at = text.find("t1"); at != std::string::npos)
                text.replace(at, 2, id);
            return text;
        };
        runToEnd(m_cache->replaceCollection("task", {taskRow(id, 4, "first"), taskRow("t2", 1, "second")}));
        const bool isDelete = QString::fromLatin1(c.method) == QLatin1String("DELETE");
        const QString endpoint = QString::fromStdString("/tasks/" + id);
        const QString key = enqueue(
            c.method, endpoint,
            isDelete ? std::nullopt : std::optional<Json>(Json{{"title", "mine"}, {"expected_version", 4}}));
        enqueue("PUT", "/tasks/t2", Json{{"title", "other"}, {"expected_version", 1}});
        m_transport->on(HttpMethod::put, "tasks/t2", Answer::json(taskRow("t2", 2, "other")));
        for (const Scripted &step : c.script) {
            Answer answer = step.answer;
            if (const auto *body = std::get_if<Json>(&answer.body); body && body->contains("id"))
                (*std::get_if<Json>(&answer.body))["id"] = id;
            m_transport->once(step.method, QString::fromStdString(withId(step.path)), answer);
        }
        m_failures.clear();
        m_waits.clear();

        replay(m_client);

        std::vector<std::string> expectedSent;
        for (const std::string &line : c.sent)
            expectedSent.push_back(withId(line));
        EXPECT_EQ(sent(), expectedSent);
        EXPECT_EQ(m_queue->queue().size(), c.left);
        EXPECT_FALSE(m_queue->inFlight());
        ASSERT_EQ(m_failures.size(), c.failure ? 1u : 0u);
        if (c.failure) {
            EXPECT_EQ(m_failures.front().reason, *c.failure);
            EXPECT_EQ(m_failures.front().message, c.message);
            EXPECT_EQ(m_failures.front().conflictKept, c.conflicts > 0);
        }
        EXPECT_EQ(count("conflicts"), c.conflicts);
        EXPECT_EQ(count("outbox"), qint64(c.left));
        const auto row = storedRow(id);
        ASSERT_EQ(row.has_value(), c.title.has_value());
        if (row) {
            EXPECT_EQ(row->data["title"], *c.title);
            EXPECT_EQ(row->pending, c.left > 0 ? 1 : 0);
        }
        if (c.left == 2 && m_transport->requests().size() == 4) {
            EXPECT_EQ(m_waits, std::vector<Duration>(3, std::chrono::seconds(1)));
        }
        const auto &requests = m_transport->requests();
        const auto keyOf = [](const RequestOptions &request) {
            return request.headers.value(QStringLiteral("Idempotency-Key")).value_or(QString());
        };
        EXPECT_EQ(keyOf(requests.front()), key);
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("422"))) {
            EXPECT_NE(keyOf(requests[1]), key);
        }

        // Leave nothing for the next case.
        m_transport->clearRequests();
        for (const QueuedOperation &operation : std::vector<QueuedOperation>(m_queue->queue()))
            runToEnd(m_queue->dropQueued(operation.opId, std::nullopt));
        runToEnd(
            m_queue->runWrite([](Connection &connection) { connection.execute("DELETE FROM conflicts"); }));
    }
}

TEST_F(QueueReplayerTest, EditsOfOneTaskQueuedApartAreReStampedFromThisRunsWrites)
{
    const QStringList titles{"a", "b", "c"};
    QStringList keys;
    for (const QString &title : titles) {
        keys.push_back(
            enqueue("PUT", "/tasks/t1", Json{{"title", title.toStdString()}, {"expected_version", 4}}));
        keys.push_back(enqueue("POST", "/tasks/t2/complete"));
    }
    for (int version = 5; version <= 7; ++version) {
        m_transport->once(HttpMethod::put, "tasks/t1",
                          Answer::json(taskRow("t1", version, titles[version - 5].toStdString())));
        m_transport->once(HttpMethod::post, "tasks/t2/complete",
                          Answer::json(Json{{"task", taskRow("t2", version, "second")}}));
    }

    replay(m_client);

    EXPECT_EQ(sent(), (std::vector<std::string>{"PUT /tasks/t1 4", "POST /tasks/t2/complete",
                                                "PUT /tasks/t1 5", "POST /tasks/t2/complete",
                                                "PUT /tasks/t1 6", "POST /tasks/t2/complete"}));
    // In queue order, each under the key it was queued with.
    QStringList sentKeys;
    for (const RequestOptions &request : m_transport->requests()) {
        sentKeys.push_back(request.headers.value(QStringLiteral("Idempotency-Key")).value_or(QString()));
        EXPECT_TRUE(request.extras.flag(QStringLiteral("isQueueReplay")));
    }
    EXPECT_EQ(sentKeys, keys);
    EXPECT_TRUE(m_queue->queue().empty());
    EXPECT_EQ(count("outbox"), 0);
    const auto row = storedRow("t1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->data, taskRow("t1", 7, "c"));
    EXPECT_EQ(row->pending, 0);
    EXPECT_TRUE(m_failures.empty());
}

TEST_F(QueueReplayerTest, AGuardedDeleteIsReStampedLikeAnEdit)
{
    struct Case {
        const char *name;
        bool editFirst; // an edit of the task waits ahead of the delete
        std::vector<Scripted> script;
        std::vector<std::string> sent;
        bool deleted;
    };
    const Answer removed = Answer::empty(204);
    const Answer theirs6 = Answer::json(taskRow("t1", 6, "theirs"));
    const std::vector<Case> cases{
        {"edit and delete of one task queued: the delete carries the edit's version",
         true,
         {{HttpMethod::put, "tasks/t1", Answer::json(taskRow("t1", 5, "mine"))},
          {HttpMethod::del, "tasks/t1", removed}},
         {"PUT /tasks/t1 4", "DELETE /tasks/t1 5"},
         true},
        {"delete after another device's edit: re-stamped once from the service's copy",
         false,
         {{HttpMethod::del, "tasks/t1", conflict("version")},
          {HttpMethod::get, "tasks/t1", theirs6},
          {HttpMethod::del, "tasks/t1", removed}},
         {"DELETE /tasks/t1 4", "GET /tasks/t1", "DELETE /tasks/t1 6"},
         true},
        {"a second 409 version gives the delete up",
         false,
         {{HttpMethod::del, "tasks/t1", conflict("version")},
          {HttpMethod::get, "tasks/t1", theirs6},
          {HttpMethod::del, "tasks/t1", conflict("version")},
          {HttpMethod::get, "tasks/t1", Answer::json(taskRow("t1", 7, "theirs"))}},
         {"DELETE /tasks/t1 4", "GET /tasks/t1", "DELETE /tasks/t1 6", "GET /tasks/t1"},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runToEnd(m_cache->replaceCollection("task", {taskRow("t1", 4, "first")}));
        if (c.editFirst)
            enqueue("PUT", "/tasks/t1", Json{{"title", "mine"}, {"expected_version", 4}});
        enqueue("DELETE", "/tasks/t1", Json{{"expected_version", 4}});
        for (const Scripted &step : c.script)
            m_transport->once(step.method, QString::fromLatin1(step.path), step.answer);
        m_failures.clear();

        replay(m_client);

        EXPECT_EQ(sent(), c.sent);
        EXPECT_TRUE(m_queue->queue().empty());
        EXPECT_EQ(count("outbox"), 0);
        EXPECT_EQ(storedRow("t1").has_value(), !c.deleted);
        ASSERT_EQ(m_failures.size(), c.deleted ? 0u : 1u);
        if (!c.deleted) {
            EXPECT_EQ(m_failures.front().reason, QueuedChangeFailureReason::VersionConflict);
            EXPECT_EQ(count("conflicts"), 0) << "a delete has no edit to keep";
        }
        m_transport->clearRequests();
    }
}

// A crash after an edit settles must not leave later edits of its task with the guard it replaced:
// the version it produced is written into their stored guards, where a restarted replay reads them.
TEST_F(QueueReplayerTest, ASettledEditCarriesItsVersionIntoLaterStoredGuards)
{
    struct Step {
        HttpMethod method;
        Answer answer;
    };
    struct Case {
        const char *name;
        std::vector<Step> script; // the answers to the first edit and the reads it brings
    };
    // Ids the service copy is read back for when a write was already applied.
    const std::string edited = "0b7e6f6a-1c2d-4e5f-8a9b-0c1d2e3f4a5b";
    const std::string other = "1c8f707b-2d3e-4f60-9bac-1d2e3f4a5b6c";
    const QString editedPath = QStringLiteral("tasks/") + QString::fromStdString(edited);
    const std::vector<Case> cases{
        {"written: the answer's version", {{HttpMethod::put, Answer::json(taskRow(edited, 5, "a"))}}},
        {"already applied, the answer names the version",
         {{HttpMethod::put, Answer::json(Json{{"conflict", "idempotency_applied"}, {"version", 5}}, 409)},
          {HttpMethod::get, Answer::json(Json{{"error", "not found"}}, 404)}}},
        {"already applied: the version of the service's copy",
         {{HttpMethod::put, Answer::json(Json{{"conflict", "idempotency_applied"}}, 409)},
          {HttpMethod::get, Answer::json(taskRow(edited, 5, "a"))}}},
    };
    const QString editedEndpoint = QLatin1Char('/') + editedPath;
    const QString otherEndpoint = QStringLiteral("/tasks/") + QString::fromStdString(other);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runToEnd(
            m_cache->replaceCollection("task", {taskRow(edited, 4, "first"), taskRow(other, 4, "second")}));
        // Writes of one task queued back to back merge, so each is kept apart by a write of the other.
        enqueue("PUT", editedEndpoint, Json{{"title", "a"}, {"expected_version", 4}});
        enqueue("PUT", otherEndpoint, Json{{"title", "x"}, {"expected_version", 4}});
        enqueue("PUT", editedEndpoint, Json{{"title", "b"}, {"expected_version", 4}});
        enqueue("POST", otherEndpoint + QStringLiteral("/complete"));
        enqueue("PUT", editedEndpoint, Json{{"title", "c"}, {"expected_version", 3}});
        for (const Step &step : c.script)
            m_transport->once(step.method, editedPath, step.answer);
        // The run dies at the next write, as if the process were killed.
        m_transport->once(HttpMethod::put, otherEndpoint, Answer::fail(HttpErrorKind::connectionError));

        replay(m_client);

        std::vector<std::string> stored;
        runToEnd(m_queue->runWrite([&stored](Connection &connection) {
            for (const QueuedOperation &operation : readOutbox(connection)) {
                std::string line = operation.method.toStdString() + " " + operation.endpoint.toStdString();
                if (operation.body && operation.body->contains("expected_version"))
                    line += " " + (*operation.body)["expected_version"].dump();
                if (operation.versionRestamped)
                    line += " restamped";
                stored.push_back(line);
            }
        }));
        const std::string e = editedEndpoint.toStdString();
        const std::string o = otherEndpoint.toStdString();
        EXPECT_EQ(stored, (std::vector<std::string>{"PUT " + o + " 4", "PUT " + e + " 5",
                                                    "POST " + o + "/complete", "PUT " + e + " 3"}));
        EXPECT_TRUE(m_failures.empty());

        m_transport->clearRequests();
        for (const QueuedOperation &operation : std::vector<QueuedOperation>(m_queue->queue()))
            runToEnd(m_queue->dropQueued(operation.opId, std::nullopt));
    }
}

// An edit whose guard this run re-stamps goes out as its outbox row holds it: when its answer is lost
// (the connection drops, the process dies), the repeat under the same key carries the same body,
// which the service answers as already applied instead of refusing the key as reused.
TEST_F(QueueReplayerTest, AReStampedWriteIsStoredAsItWasSent)
{
    enqueue("PUT", "/tasks/t1", Json{{"title", "a"}, {"expected_version", 4}});
    enqueue("POST", "/tasks/t2/complete");
    // Made from an older copy: its guard is not the one the first edit replaces, so nothing carries it.
    enqueue("PUT", "/tasks/t1", Json{{"title", "c"}, {"expected_version", 3}});
    m_transport->once(HttpMethod::put, "tasks/t1", Answer::json(taskRow("t1", 5, "a")));
    m_transport->once(HttpMethod::post, "tasks/t2/complete",
                      Answer::json(Json{{"task", taskRow("t2", 2, "second")}}));
    m_transport->once(HttpMethod::put, "tasks/t1", Answer::fail(HttpErrorKind::connectionError));

    replay(m_client);

    ASSERT_EQ(sent(),
              (std::vector<std::string>{"PUT /tasks/t1 4", "POST /tasks/t2/complete", "PUT /tasks/t1 5"}));
    const RequestOptions &last = m_transport->requests().back();
    std::vector<QueuedOperation> stored;
    runToEnd(m_queue->runWrite([&stored](Connection &connection) { stored = readOutbox(connection); }));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(last.headers.value(QStringLiteral("Idempotency-Key")), stored.front().idempotencyKey);
    const auto *sentBody = std::get_if<JsonBody>(&last.body);
    ASSERT_TRUE(sentBody);
    EXPECT_EQ(stored.front().body, sentBody->value);
    EXPECT_FALSE(stored.front().versionRestamped) << "not the once-only conflict re-stamp";
    EXPECT_EQ(m_queue->queue(), stored);
}

TEST_F(QueueReplayerTest, FourServerErrorsAcrossCyclesGiveTheOperationUp)
{
    enqueue("PUT", "/tasks/t1", Json{{"title", "mine"}, {"expected_version", 4}});
    enqueue("PUT", "/tasks/t2", Json{{"title", "other"}, {"expected_version", 1}});
    m_transport->on(HttpMethod::put, "tasks/t1", Answer::json(Json{{"error", "busy"}}, 503));
    m_transport->on(HttpMethod::put, "tasks/t2", Answer::json(taskRow("t2", 2, "other")));
    for (int cycle = 1; cycle <= 3; ++cycle) {
        replay(m_client);
        ASSERT_EQ(m_queue->queue().size(), 2u);
        EXPECT_EQ(m_queue->queue().front().retryCount, cycle);
        EXPECT_TRUE(m_failures.empty());
    }
    replay(m_client);
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_EQ(m_failures.front().reason, QueuedChangeFailureReason::ServerError);
    EXPECT_EQ(m_failures.front().message, "server error (503)");
    EXPECT_TRUE(m_queue->queue().empty()); // the run went on with the next operation
    EXPECT_EQ(storedRow("t1")->data["title"], "first");
}

// Only the service's own failures, and the answers that say "not now", count towards giving a write
// up. Without a real status (a certificate error behind a captive portal, a redirect, an unknown
// transport failure) the run stops as for a lost connection and the write waits, however often.
TEST_F(QueueReplayerTest, OnlyRealServerFailuresCountTowardsGivingAWriteUp)
{
    struct Case {
        const char *name;
        Answer answer;
        bool counts;
    };
    const std::vector<Case> cases{
        {"500", Answer::json(Json{{"error", "broken"}}, 500), true},
        {"408", Answer::json(Json{{"error", "too slow"}}, 408), true},
        {"423", Answer::json(Json{{"error", "locked"}}, 423), true},
        {"425", Answer::json(Json{{"error", "too early"}}, 425), true},
        {"certificate", Answer::fail(HttpErrorKind::badCertificate), false},
        {"unknown transport failure", Answer::fail(HttpErrorKind::unknown), false},
        {"redirect", Answer::empty(302), false},
        // A captive portal answers every request with its own sign-in page.
        {"success that is not JSON",
         Answer::bytes("<html><body>Sign in to the hotel network</body></html>", QStringLiteral("text/html")),
         false},
        {"answer past its size cap", Answer::fail(HttpErrorKind::tooLarge), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runToEnd(m_cache->replaceCollection("task", {taskRow("t1", 4, "first"), taskRow("t2", 1, "second")}));
        enqueue("PUT", "/tasks/t1", Json{{"title", "mine"}, {"expected_version", 4}});
        enqueue("PUT", "/tasks/t2", Json{{"title", "other"}, {"expected_version", 1}});
        m_transport->on(HttpMethod::put, "tasks/t1", c.answer);
        m_transport->on(HttpMethod::put, "tasks/t2", Answer::json(taskRow("t2", 2, "other")));
        m_failures.clear();
        for (int cycle = 1; cycle <= OfflineQueueService::kRetryBudget + 1; ++cycle)
            replay(m_client);

        if (c.counts) {
            ASSERT_EQ(m_failures.size(), 1u);
            EXPECT_EQ(m_failures.front().reason, QueuedChangeFailureReason::ServerError);
            EXPECT_EQ(m_failures.front().message, QStringLiteral("server error (%1)").arg(c.name));
            EXPECT_TRUE(m_queue->queue().empty());
        } else {
            EXPECT_TRUE(m_failures.empty());
            ASSERT_EQ(m_queue->queue().size(), 2u);
            EXPECT_EQ(m_queue->queue().front().retryCount, 0);
            EXPECT_EQ(storedRow("t1")->data["title"], "mine");
            EXPECT_EQ(sent(),
                      std::vector<std::string>(OfflineQueueService::kRetryBudget + 1, "PUT /tasks/t1 4"))
                << "each run stops at the write";
        }
        m_transport->clearRequests();
        for (const QueuedOperation &operation : std::vector<QueuedOperation>(m_queue->queue()))
            runToEnd(m_queue->dropQueued(operation.opId, std::nullopt));
    }
}

TEST_F(QueueReplayerTest, A429HoldsEveryRunUntilItsRetryAfterHasPassed)
{
    enqueue("PUT", "/tasks/t1", Json{{"title", "mine"}, {"expected_version", 4}});
    Answer limited = Answer::json(Json{{"error", "slow down"}}, 429);
    limited.headers.set(QStringLiteral("Retry-After"), QStringLiteral("60"));
    m_transport->once(HttpMethod::put, "tasks/t1", limited);
    m_transport->on(HttpMethod::put, "tasks/t1", Answer::json(taskRow("t1", 5, "mine")));

    replay(m_client);
    ASSERT_TRUE(m_replayer.holdUntil());
    m_clock.advance(std::chrono::seconds(59));
    replay(m_client);
    EXPECT_EQ(m_transport->requests().size(), 1u);
    EXPECT_EQ(m_queue->queue().size(), 1u);

    m_clock.advance(std::chrono::seconds(2));
    replay(m_client);
    EXPECT_EQ(m_transport->requests().size(), 2u);
    EXPECT_TRUE(m_queue->queue().empty());
    EXPECT_FALSE(m_replayer.holdUntil());
}

TEST_F(QueueReplayerTest, AnOperationOlderThanSevenDaysExpiresAndRollsBack)
{
    enqueue("PUT", "/tasks/t1", Json{{"title", "stale"}, {"expected_version", 4}});
    m_clock.advance(std::chrono::hours(24 * 7) - std::chrono::minutes(1));
    enqueue("PUT", "/tasks/t2", Json{{"title", "recent"}, {"expected_version", 1}});
    m_clock.advance(std::chrono::minutes(2)); // the first is now 7 days and 1 minute old

    startQueue();

    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_EQ(m_failures.front().reason, QueuedChangeFailureReason::Expired);
    EXPECT_EQ(m_failures.front().operation.endpoint, "/tasks/t1");
    ASSERT_EQ(m_queue->queue().size(), 1u);
    EXPECT_EQ(m_queue->queue().front().endpoint, "/tasks/t2");
    EXPECT_EQ(count("outbox"), 1);
    const auto row = storedRow("t1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->data, taskRow("t1", 4, "first"));
    EXPECT_EQ(row->pending, 0);
    EXPECT_EQ(storedRow("t2")->data["title"], "recent");
}

TEST_F(QueueReplayerTest, TheOlderQueueMovesOnlyForItsOwnerAndIsNeverDroppedSilently)
{
    const Json edit{
        {"id", "old-1"},   {"type", "update_tasks"},        {"endpoint", "/tasks/t1"},
        {"method", "PUT"}, {"data", {{"title", "legacy"}}}, {"createdAt", "2023-12-31T10:00:00.000Z"}};
    const Json login{{"id", "old-2"},
                     {"type", "login"},
                     {"endpoint", "/auth/login"},
                     {"method", "POST"},
                     {"data", {{"password", "x"}}},
                     {"createdAt", "2023-12-31T10:00:00.000Z"}};
    struct Case {
        const char *name;
        const char *owner;
        std::string stored;
        std::vector<QString> moved;
        std::vector<QueuedChangeFailureReason> failures;
        int lostNotices;
    };
    const std::vector<Case> cases{
        {"own queue", "u1", Json{edit, login}.dump(), {"old-1"}, {QueuedChangeFailureReason::NotSaved}, 0},
        {"another account's queue", "u2", Json{edit}.dump(), {}, {}, 1},
        {"unreadable", "u1", "[{\"id\": 3}]", {}, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryLocalPreferences preferences;
        runToEnd(preferences.set("offline_queue", QString::fromStdString(c.stored)));
        runToEnd(preferences.set("last_active_user_id_v1", QString::fromLatin1(c.owner)));
        m_failures.clear();
        m_lostNotices = 0;

        startQueue(&preferences);

        std::vector<QString> moved;
        for (const QueuedOperation &operation : m_queue->queue())
            moved.push_back(operation.opId);
        EXPECT_EQ(moved, c.moved);
        std::vector<QueuedChangeFailureReason> failures;
        for (const QueuedChangeFailure &failure : m_failures) {
            failures.push_back(failure.reason);
            EXPECT_FALSE(failure.operation.body);
        }
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(m_lostNotices, c.lostNotices);
        EXPECT_FALSE(preferences.values().contains("offline_queue"));
        m_queue.reset();
        runToEnd(m_cache->pendingWrites());
        Connection(file()).execute("DELETE FROM outbox");
    }
}

TEST_F(QueueReplayerTest, ACompletionThatMovedNothingDropsItsQueuedUndo)
{
    enqueue("POST", "/tasks/t1/complete");
    enqueue("POST", "/tasks/t1/un-advance");
    std::vector<QueuedActionReplayed> replayed;
    m_queue->replayedActions().listen(
        [&](const QueuedActionReplayed &action) { replayed.push_back(action); });
    m_transport->once(HttpMethod::post, "tasks/t1/complete",
                      Answer::json(Json{{"transitioned", false}, {"task", taskRow("t1", 5, "first")}}));

    replay(m_client);

    EXPECT_EQ(sent(), std::vector<std::string>{"POST /tasks/t1/complete"});
    EXPECT_TRUE(m_queue->queue().empty());
    ASSERT_EQ(replayed.size(), 1u);
    EXPECT_EQ(replayed.front().action, "complete");
    EXPECT_FALSE(replayed.front().transitioned);
    EXPECT_EQ(count("outbox"), 0);
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

TEST_F(QueueReplayerTest, WithdrawnDeletesAndDiscardedChangesNeverReachTheService)
{
    enqueue("DELETE", "/tasks/t1");
    EXPECT_TRUE(runToEnd(m_queue->dropQueuedDelete("tasks", "t1")));
    EXPECT_FALSE(runToEnd(m_queue->dropQueuedDelete("tasks", "t1")));
    ASSERT_TRUE(storedRow("t1"));
    EXPECT_EQ(storedRow("t1")->data, taskRow("t1", 4, "first"));
    EXPECT_EQ(storedRow("t1")->pending, 0);

    enqueue("PUT", "/tasks/t1", Json{{"title", "mine"}, {"expected_version", 4}});
    enqueue("POST", "/tasks", Json{{"id", "n1"}, {"title", "new"}});
    runToEnd(m_queue->discardUnsynced());
    EXPECT_TRUE(m_queue->queue().empty());
    EXPECT_EQ(count("outbox"), 0);
    EXPECT_EQ(storedRow("t1")->data, taskRow("t1", 4, "first"));
    EXPECT_EQ(storedRow("t1")->pending, 0);
    EXPECT_FALSE(storedRow("n1"));

    replay(m_client);
    EXPECT_TRUE(m_transport->requests().empty());
    EXPECT_TRUE(m_failures.empty());
}

} // namespace
} // namespace quellory
