/*
 * Sends writes through the client chain and checks when they land in the outbox instead of being
 * sent or failing plainly. A stored write still reaches its caller as an error, one that
 * isOfflineQueuedFailure recognises. The hand-off happens when the device is offline before
 * sending, when sending fails at network level, or when the outbox already holds a write for the
 * same entity. Tests steer this through `connectivity`, `outbox` and `fake`, then read the stored
 * entries, the hook log and the sync counter. The last test covers the endpoint rules without a
 * client.
 */
#include "core/api/handlers/write_endpoints.h"
#include "platform/log/log.h"
#include "write_handlers_fixture.h"

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

const QString kKey = QStringLiteral("Idempotency-Key");

class OfflineQueueTest : public WriteChainFixture {};

TEST_F(OfflineQueueTest, offlineWriteIsStoredOnceThenAnswersQueued)
{
    connectivity->status = ConnectivityStatus::offline;
    // The row given here and the "queuedBase" extra come back as `entry.row` and `entry.base`. The
    // body stays separate and holds just the changed title.
    RequestOptions options = offlineQueueRequestOptions(false, Json{{"id", "t1"}, {"title", "New"}});
    options.extras.set(QStringLiteral("queuedBase"), Json{{"id", "t1"}, {"title", "Old"}});
    // An entry has one string for path and query, so the space has to be stored already encoded:
    // "a b" becomes "a%20b".
    options.query.add(QStringLiteral("expand"), QStringLiteral("a b"));
    LogCapture log;

    const auto outcome =
        await(client.patch(QStringLiteral("/tasks/t1"), JsonBody{{{"title", "New"}}}, options));

    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(isOfflineQueuedFailure(*outcome.error));
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::connectionError);
    EXPECT_EQ(outcome.error->message(), QStringLiteral("OFFLINE_QUEUED: Operation queued for sync."));
    EXPECT_TRUE(fake->requests().empty());
    // The queued answer cuts the chain short in both directions: the request does not reach the
    // recorder after the queue handler, and the error does not run back through the one before it.
    EXPECT_FALSE(hookLog->contains(QStringLiteral("after:request")));
    EXPECT_FALSE(hookLog->contains(QStringLiteral("before:error")));

    ASSERT_EQ(outbox->entries.size(), 1u);
    const auto &entry = outbox->entries.front();
    EXPECT_EQ(entry.method, QStringLiteral("PATCH"));
    EXPECT_EQ(entry.endpoint, QStringLiteral("/tasks/t1?expand=a%20b"));
    // The kind joins a verb for the method with the first path segment, so neither the id nor the
    // query shows up in it.
    EXPECT_EQ(entry.kind, QStringLiteral("patch_tasks"));
    EXPECT_EQ(entry.body, Json({{"title", "New"}}));
    EXPECT_EQ(entry.row, Json({{"id", "t1"}, {"title", "New"}}));
    EXPECT_EQ(entry.base, Json({{"id", "t1"}, {"title", "Old"}}));
    // The key the service would have seen is the outbox's operation key.
    EXPECT_EQ(entry.idempotencyKey, outcome.error->request().headers.value(kKey));
    EXPECT_EQ(entry.idempotencyKey->size(), 32);
    EXPECT_TRUE(log.contains(QStringLiteral("[Offline] Queued PATCH /tasks/t1?expand=a%20b (patch_tasks)")));
}

TEST_F(OfflineQueueTest, queuedAnswerWaitsForTheOutboxWrite)
{
    connectivity->status = ConnectivityStatus::unknown;
    // The store takes two seconds and is checked after one and after two. An answer given as soon
    // as the entry was handed over would already be ready at the first check, although the write
    // could still be lost.
    outbox->delay = 2s;
    auto pending = start(client.post(QStringLiteral("/tasks"), JsonBody{{{"title", "a"}}}));
    scheduler.advance(1s);
    EXPECT_FALSE(pending.isReady()); // no "queued" before the entry is stored
    EXPECT_TRUE(outbox->entries.empty());
    scheduler.advance(1s);
    const auto outcome = finish(pending);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(isOfflineQueuedFailure(*outcome.error));
    EXPECT_EQ(outbox->entries.size(), 1u);
}

TEST_F(OfflineQueueTest, failedOutboxWriteIsAnOrdinaryFailure)
{
    // Offline before sending, and a connection error while sending: both hand-offs can fail.
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "connection error");
        connectivity->status = offline ? ConnectivityStatus::offline : ConnectivityStatus::online;
        // This scripted failure matters in the second pass only. In the first, the write goes to
        // the outbox before anything is sent.
        fake->on(HttpMethod::del, QStringLiteral("/notes/n1"),
                 FakeTransport::Answer::fail(HttpErrorKind::connectionError));
        outbox->failure = QStringLiteral("disk full");
        LogCapture log;

        const auto outcome = await(client.del(QStringLiteral("/notes/n1")));

        ASSERT_TRUE(outcome.error);
        EXPECT_FALSE(isOfflineQueuedFailure(*outcome.error));
        // In the online pass the transport did raise connectionError, so this shows that the
        // storage failure replaces the original error instead of letting it through.
        EXPECT_NE(outcome.error->kind(), HttpErrorKind::connectionError);
        EXPECT_FALSE(outcome.error->message().startsWith(QStringLiteral("OFFLINE_QUEUED")));
        EXPECT_TRUE(outbox->entries.empty());
        EXPECT_TRUE(log.contains(QStringLiteral("[Offline] Could not queue DELETE /notes/n1: disk full")));
        EXPECT_FALSE(log.contains(QStringLiteral("[Offline] Queued")));
    }
}

TEST_F(OfflineQueueTest, sendFailuresQueueOnlyQueueableWritesLostToTheNetwork)
{
    // `extra` names a flag to set to true, or is null for none. `queued` and `markedUnreachable`
    // are separate because a lost connection says something about the network even when the write
    // itself may not be queued.
    struct Case {
        const char *name;
        HttpMethod method;
        const char *path;
        FakeTransport::Answer answer;
        const char *extra;
        bool queued;
        bool markedUnreachable;
    };
    // The first two rows are the ones that queue. The following ones each change one thing: a
    // flag, an endpoint that cannot be replayed, a read, or a failure in which the server was
    // reached. A 503 or a bad certificate therefore leaves the unreachable count at 0.
    const std::vector<Case> cases = {
        {"connection error", HttpMethod::post, "/tasks",
         FakeTransport::Answer::fail(HttpErrorKind::connectionError), nullptr, true, true},
        {"receive time-out", HttpMethod::put, "/users/me/preferences",
         FakeTransport::Answer::fail(HttpErrorKind::receiveTimeout), nullptr, true, true},
        {"never queue", HttpMethod::post, "/tasks",
         FakeTransport::Answer::fail(HttpErrorKind::connectionError), "neverOfflineQueue", false, true},
        {"queue replay", HttpMethod::post, "/tasks",
         FakeTransport::Answer::fail(HttpErrorKind::connectionError), "isQueueReplay", false, true},
        {"session request", HttpMethod::post, "/tasks",
         FakeTransport::Answer::fail(HttpErrorKind::connectionError), "issuesSession", false, true},
        {"not replayable", HttpMethod::post, "/chat",
         FakeTransport::Answer::fail(HttpErrorKind::connectionError), nullptr, false, true},
        {"read", HttpMethod::get, "/tasks", FakeTransport::Answer::fail(HttpErrorKind::connectionError),
         nullptr, false, true},
        {"server error", HttpMethod::post, "/tasks", FakeTransport::Answer::empty(503), nullptr, false,
         false},
        {"bad certificate", HttpMethod::post, "/tasks",
         FakeTransport::Answer::fail(HttpErrorKind::badCertificate), nullptr, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's log, entries and marks pile up over the loop. Without this the second row
        // would find two entries and two marks where it expects one.
        hookLog->clear();
        outbox->entries.clear();
        connectivity->unreachableMarks = 0;
        // Several rows script POST /tasks again, so the newest answer for a route has to replace
        // the earlier one. The 503 row relies on that.
        fake->on(c.method, QString::fromLatin1(c.path), c.answer);
        RequestOptions options;
        options.method = c.method;
        options.path = QString::fromLatin1(c.path);
        if (c.extra)
            options.extras.set(QString::fromLatin1(c.extra), true);

        const auto outcome = await(client.request(options));

        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(isOfflineQueuedFailure(*outcome.error), c.queued);
        EXPECT_EQ(outbox->entries.size(), c.queued ? 1u : 0u);
        // A queued write ends the error pass; anything else reaches the breaker and retry handlers.
        EXPECT_EQ(hookLog->contains(QStringLiteral("after:error")), !c.queued);
        EXPECT_EQ(connectivity->unreachableMarks, c.markedUnreachable ? 1 : 0);
    }
}

TEST_F(OfflineQueueTest, readsAndReplaysGoOutWhileOffline)
{
    connectivity->status = ConnectivityStatus::offline;
    fake->setHandler([](const RequestOptions &) { return FakeTransport::Answer::json(Json::object()); });
    RequestOptions replay;
    // A replay is a write that comes out of the outbox. Queueing it again would only put it back,
    // so it has to go out even when the status says offline.
    replay.extras.set(QStringLiteral("isQueueReplay"), true);

    EXPECT_TRUE(await(client.get(QStringLiteral("/tasks"))).response);
    EXPECT_TRUE(await(client.post(QStringLiteral("/tasks"), JsonBody{}, replay)).response);
    EXPECT_EQ(fake->requests().size(), 2u);
    EXPECT_TRUE(outbox->entries.empty());
    // Each of the two answers marks the service reachable, although the status was offline when
    // the requests left.
    EXPECT_EQ(connectivity->reachableMarks, 2);
}

TEST_F(OfflineQueueTest, onlineWritesOfAnEntityTheOutboxHoldsJoinTheOutbox)
{
    // A held write is not sent, adds one entry and asks for one sync. A write that is not held is
    // sent and does neither. Holding keeps the order: sent directly, a new PUT would reach the
    // service before the older queued one, whose later replay would then overwrite it.
    struct Case {
        const char *name;
        const char *queuedBefore; // endpoint of an entry already in the outbox, if any
        HttpMethod method;
        const char *path;
        const char *extra;
        bool held;
    };
    // Entities are compared, not whole endpoints: "/tasks/t1", "/tasks/t1/complete" and
    // "/tasks/t1?x=1" all count as task t1, while "/tasks/t2" does not.
    const std::vector<Case> cases = {
        {"same task", "/tasks/t1", HttpMethod::put, "/tasks/t1", nullptr, true},
        {"same task, an action", "/tasks/t1", HttpMethod::post, "/tasks/t1/complete", nullptr, true},
        {"same task, a delete", "/tasks/t1?x=1", HttpMethod::del, "/tasks/t1", nullptr, true},
        {"other task", "/tasks/t1", HttpMethod::put, "/tasks/t2", nullptr, false},
        {"queue replay", "/tasks/t1", HttpMethod::put, "/tasks/t1", "isQueueReplay", false},
        {"never queue", "/tasks/t1", HttpMethod::put, "/tasks/t1", "neverOfflineQueue", false},
        {"empty outbox", nullptr, HttpMethod::put, "/tasks/t1", nullptr, false},
    };
    fake->setHandler([](const RequestOptions &) { return FakeTransport::Answer::json(Json::object()); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        outbox->entries.clear();
        fake->clearRequests();
        syncRequests = 0;
        // The earlier entry goes straight into the outbox, past the client, so it adds no request
        // and the chain meets it as work that was already waiting.
        if (c.queuedBefore) {
            OutboxRequest earlier;
            earlier.endpoint = QString::fromLatin1(c.queuedBefore);
            earlier.method = QStringLiteral("PUT");
            runToEnd(outbox->enqueueRequest(earlier));
        }
        // Counted after the earlier entry is in place, so the difference shows what this request
        // added: 1 to 2 for a held write, 0 to 0 for the empty outbox.
        const std::size_t entriesBefore = outbox->entries.size();
        RequestOptions options;
        options.method = c.method;
        options.path = QString::fromLatin1(c.path);
        options.body = JsonBody{{{"title", "mine"}}};
        if (c.extra)
            options.extras.set(QString::fromLatin1(c.extra), true);

        const auto outcome = await(client.request(options));

        EXPECT_EQ(fake->requests().empty(), c.held);
        EXPECT_EQ(outbox->entries.size() - entriesBefore, c.held ? 1u : 0u);
        EXPECT_EQ(syncRequests, c.held ? 1 : 0);
        if (c.held) {
            ASSERT_TRUE(outcome.error);
            EXPECT_TRUE(isOfflineQueuedFailure(*outcome.error));
            // The new entry has to stand behind the earlier one, since the outbox order is what
            // keeps the two writes in sequence.
            EXPECT_EQ(outbox->entries.back().endpoint, QString::fromLatin1(c.path));
        } else {
            EXPECT_TRUE(outcome.response);
        }
    }
}

TEST_F(OfflineQueueTest, aHeldWriteTheOutboxCannotStoreFailsWithoutASync)
{
    OutboxRequest earlier;
    earlier.endpoint = QStringLiteral("/tasks/t1");
    earlier.method = QStringLiteral("PUT");
    runToEnd(outbox->enqueueRequest(earlier));
    // Set only after the earlier entry is stored, because the failure would hit that enqueue as
    // well.
    outbox->failure = QStringLiteral("disk full");

    const auto outcome = await(client.put(QStringLiteral("/tasks/t1"), JsonBody{{{"title", "mine"}}}));

    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(isOfflineQueuedFailure(*outcome.error));
    EXPECT_TRUE(fake->requests().empty()) << "sending it would still overtake the queued write";
    // Nothing new was stored, so there is nothing to ask a sync for.
    EXPECT_EQ(syncRequests, 0);
}

TEST_F(OfflineQueueTest, breakerSharesTheHandOff)
{
    // The circuit breaker refuses writes through the same hand-off, so it too waits for the write.
    auto handOff = std::make_shared<OutboxHandOff>(outbox);
    RequestOptions write;
    write.method = HttpMethod::patch;
    write.path = QStringLiteral("/tasks/t1");
    EXPECT_TRUE(handOff->isQueueable(write));
    write.extras.set(QStringLiteral("isQueueReplay"), true);
    EXPECT_FALSE(handOff->isQueueable(write));

    // The replay mark would still make the write unqueueable, so the extras are emptied before the
    // hand-off.
    write.extras = {};
    // The hand-off returns the error for the caller as a value; it does not throw it. That lets a
    // handler pass the queued answer on as its own refusal.
    const HttpError failure = runToEnd(handOff->enqueue(write));
    EXPECT_TRUE(isOfflineQueuedFailure(failure));
    EXPECT_EQ(outbox->entries.size(), 1u);
}

TEST(WriteEndpoints, replayableEndpointsAndOperationKinds)
{
    struct Case {
        const char *method;
        const char *path;
        bool replayable;
        const char *kind;
    };
    // Method and path decide together: PATCH /users/me can be replayed but PUT cannot, and an
    // action permission takes exactly one segment after it. The kind is worked out for endpoints
    // that cannot be replayed too, with POST read as "create" and PUT as "update" while the other
    // methods keep their own names.
    const std::vector<Case> cases = {
        {"POST", "/tasks", true, "create_tasks"},
        {"PUT", "/notes/1", true, "update_notes"},
        {"DELETE", "/knowledge/k", true, "delete_knowledge"},
        {"PATCH", "/projects/p?x=1", true, "patch_projects"},
        {"GET", "/tasks", false, "get_tasks"},
        {"POST", "/chat", false, "create_chat"},
        {"PATCH", "/users/me", true, "patch_users"},
        {"PUT", "/users/me", false, "update_users"},
        {"PUT", "/users/me/preferences", true, "update_users"},
        {"PUT", "/calendar/preferences", true, "update_calendar"},
        {"POST", "/calendar/preferences", false, "create_calendar"},
        {"DELETE", "/users/me/action-permissions/x", true, "delete_users"},
        {"DELETE", "/users/me/action-permissions/x/y", false, "delete_users"},
        {"POST", "/users/me/action-permissions/x", false, "create_users"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString method = QString::fromLatin1(c.method);
        const QString path = QString::fromLatin1(c.path);
        // isReplayableEndpoint gets the bare path, "/projects/p" for "/projects/p?x=1", while
        // operationKindFor below is given the query as well and has to ignore it.
        EXPECT_EQ(isReplayableEndpoint(method, path.section(QLatin1Char('?'), 0, 0)), c.replayable);
        EXPECT_EQ(operationKindFor(path, method), QString::fromLatin1(c.kind));
    }
    const QString first = newIdempotencyKey();
    EXPECT_NE(first, newIdempotencyKey());
    // Comparing with the lower-cased copy accepts digits and rejects any capital letter.
    EXPECT_EQ(first, first.toLower());
    EXPECT_EQ(first.size(), 32);
}

} // namespace
