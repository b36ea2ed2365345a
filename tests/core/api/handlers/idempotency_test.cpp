/*
 * Sends writes through a handler chain on a fake transport and checks the idempotency key they get
 * and what becomes of a 409 that says the write was already applied. Such an answer can lead to a
 * GET of the entity and ends as a success with its current state, as a success without a body, or
 * as a write queued in the outbox. The fixture's transport, outbox and sync counter are shared by
 * the cases of a test, so loops that count per case clear them first.
 */
#include "write_handlers_fixture.h"

#include <QRegularExpression>

using namespace quellory;
using namespace quellory::testing;
using Json = nlohmann::ordered_json;

namespace {

const QString kKey = QStringLiteral("Idempotency-Key");
const QString kAccept = QStringLiteral("X-Idempotency-Accept-Applied");
// The last segment has the form of an identifier, which the handler needs before it reads the
// entity back; compare /tasks/today further down.
const QString kTaskPath = QStringLiteral("/tasks/0b7e6a52-3f0c-4c8e-9f6e-2d1c5b8a9e10");

class IdempotencyTest : public WriteChainFixture {};

TEST_F(IdempotencyTest, keysWritesExceptSessionAndExcludedPaths)
{
    struct Case {
        HttpMethod method;
        const char *path;
        const char *extra; // a flag set in the extras, or nullptr
        bool key;
        bool accept;
    };
    // Exclusion looks at the path alone: neither a query string behind it nor a full address in
    // front hides an excluded path. issuesSession drops both headers from a POST that would
    // otherwise get them, declineAppliedAnswer just the second.
    const std::vector<Case> cases = {
        {HttpMethod::post, "/tasks", nullptr, true, true},
        {HttpMethod::post, "/tasks/1/complete", nullptr, true, true},
        {HttpMethod::del, "/notes/1", nullptr, true, true},
        {HttpMethod::put, "/tasks/1", "declineAppliedAnswer", true, false},
        {HttpMethod::post, "/tasks", "issuesSession", false, false},
        {HttpMethod::post, "/auth/login", nullptr, false, false},
        {HttpMethod::post, "/auth/login/extra", nullptr, false, false},
        {HttpMethod::post, "/auth/loginx", nullptr, true, true}, // only the path and what lies below it
        {HttpMethod::post, "/chat/messages", nullptr, false, false},
        {HttpMethod::post, "/auth/refresh?x=1", nullptr, false, false},
        {HttpMethod::post, "https://api.test/health", nullptr, false, false},
        {HttpMethod::get, "/tasks", nullptr, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        fake->clearRequests();
        fake->setHandler([](const RequestOptions &) { return FakeTransport::Answer::json(Json::object()); });
        RequestOptions options;
        options.method = c.method;
        options.path = QString::fromLatin1(c.path);
        if (c.extra)
            options.extras.set(QString::fromLatin1(c.extra), true);
        ASSERT_TRUE(await(client.request(options)).response);
        const auto &sent = fake->lastRequest().headers;
        EXPECT_EQ(sent.contains(kKey), c.key);
        EXPECT_EQ(sent.contains(kAccept), c.accept);
        if (c.key) {
            // A generated key is 32 lower-case hex digits without dashes. The check sits inside
            // the condition because the header's value is dereferenced, which needs the header to
            // be present.
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(*sent.value(kKey)).hasMatch());
        }
        if (c.accept) {
            EXPECT_EQ(sent.value(kAccept), QStringLiteral("1"));
        }
    }
}

TEST_F(IdempotencyTest, keepsTheCallersKeyEvenWhereNoneWouldBeAdded)
{
    fake->on(HttpMethod::post, QStringLiteral("/chat"), FakeTransport::Answer::json(Json::object()));
    RequestOptions options;
    // POST /chat/messages above goes out without a key; here the caller's own key survives, and
    // the accept header is added along with it.
    options.headers.set(kKey, QStringLiteral("batch-7"));
    ASSERT_TRUE(await(client.post(QStringLiteral("/chat"), JsonBody{}, options)).response);
    EXPECT_EQ(fake->lastRequest().headers.value(kKey), QStringLiteral("batch-7"));
    EXPECT_EQ(fake->lastRequest().headers.value(kAccept), QStringLiteral("1"));
}

TEST_F(IdempotencyTest, appliedConflictBecomesSuccessWithCurrentState)
{
    const Json current = {{"id", "t1"}, {"title", "Current"}};
    fake->on(HttpMethod::patch, kTaskPath,
             FakeTransport::Answer::json({{"conflict", "idempotency_applied"}}, 409));
    fake->on(HttpMethod::get, kTaskPath, FakeTransport::Answer::json(current));

    const auto outcome = await(client.patch(kTaskPath, JsonBody{{{"title", "x"}}}));

    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->statusCode, 200);
    EXPECT_EQ(outcome.response->json(), current);
    EXPECT_TRUE(responseIdempotencyApplied(*outcome.response));
    // The last request is the handler's own read of the entity. The flag keeps it from joining a
    // GET already in flight, whose answer could date from before the write.
    EXPECT_TRUE(fake->lastRequest().extras.flag(QStringLiteral("skipCoalesce")));
    // One sync request belongs to the applied conflict; failures that stay failures cause none, as
    // the last test checks.
    EXPECT_EQ(syncRequests, 1);
}

// A create whose first answer was lost, sent again and answered "already applied", reads the entity
// its body named: the caller learns it was created instead of failing on an empty answer.
TEST_F(IdempotencyTest, anAppliedCreateReadsTheEntityItsBodyNamed)
{
    // The same identifier ends kTaskPath, so the stubbed read is hit only if the handler joins the
    // POST path and the id from the body.
    const QString id = QStringLiteral("0b7e6a52-3f0c-4c8e-9f6e-2d1c5b8a9e10");
    const Json current = {{"id", id.toStdString()}, {"title", "Created"}};
    fake->on(HttpMethod::post, QStringLiteral("/tasks"),
             FakeTransport::Answer::json({{"conflict", "idempotency_applied"}}, 409));
    fake->on(HttpMethod::get, kTaskPath, FakeTransport::Answer::json(current));

    const auto outcome = await(
        client.post(QStringLiteral("/tasks"), JsonBody{{{"id", id.toStdString()}, {"title", "Created"}}}));

    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->json(), current);
    EXPECT_TRUE(responseIdempotencyApplied(*outcome.response));
}

// "Already applied", and then no answer (or one to try again later) to the read of what the write
// made: a write that may wait in
// the outbox is kept there with its key, to be confirmed by its replay, and the caller hears
// "queued" instead of an empty answer it would report as unreadable. One that may not wait gets the
// applied answer without a body, as before.
TEST_F(IdempotencyTest, anAppliedWriteWhoseStateGoesUnansweredWaitsInTheOutbox)
{
    struct Case {
        const char *name;
        FakeTransport::Answer read;
        bool neverQueue;
        bool queued;
    };
    // 503 and 408 are treated like a lost connection, since neither says anything about the
    // entity. A 404, in the next test, does, and ends as a success without a body.
    const std::vector<Case> cases = {
        {"connection lost", FakeTransport::Answer::fail(HttpErrorKind::connectionError), false, true},
        {"read timed out", FakeTransport::Answer::fail(HttpErrorKind::receiveTimeout), false, true},
        {"service error", FakeTransport::Answer::json({{"error", "unavailable"}}, 503), false, true},
        {"service timed out", FakeTransport::Answer::json({{"error", "request_timeout"}}, 408), false, true},
        {"write that may not wait", FakeTransport::Answer::fail(HttpErrorKind::connectionError), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing makes the PATCH of this case the first request, which the key is taken from
        // below, and lets the outbox count start at zero.
        fake->clearRequests();
        outbox->entries.clear();
        fake->on(HttpMethod::patch, kTaskPath,
                 FakeTransport::Answer::json({{"conflict", "idempotency_applied"}}, 409));
        fake->on(HttpMethod::get, kTaskPath, c.read);

        const auto outcome = await(
            client.patch(kTaskPath, JsonBody{{{"title", "x"}}}, offlineQueueRequestOptions(c.neverQueue)));

        const auto sentKey = fake->requests().front().headers.value(kKey);
        if (!c.queued) {
            ASSERT_TRUE(outcome.response);
            EXPECT_TRUE(responseIdempotencyApplied(*outcome.response));
            EXPECT_TRUE(outbox->entries.empty());
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_TRUE(isOfflineQueuedFailure(*outcome.error));
        ASSERT_EQ(outbox->entries.size(), 1u);
        EXPECT_EQ(outbox->entries.front().idempotencyKey, sentKey) << "the replay meets the same answer";
        // The service has answered that the write was applied, so the entry must say it may have
        // arrived.
        EXPECT_TRUE(outbox->entries.front().mayHaveArrived);
    }
}

TEST_F(IdempotencyTest, appliedAnswerWithoutReadableStateHasNoBody)
{
    struct Case {
        const char *name;
        HttpMethod method;
        QString path;
        bool getFails;
    };
    // Only the first case sends a read, which fails with 404. The others give the handler nothing
    // to read: a deleted entity, a last segment that is no identifier, a create without an id, a
    // collection that is not read back.
    const std::vector<Case> cases = {
        {"refetch fails", HttpMethod::patch, kTaskPath, true},
        {"delete", HttpMethod::del, kTaskPath, false},
        {"not an entity identifier", HttpMethod::patch, QStringLiteral("/tasks/today"), false},
        {"create without an id", HttpMethod::post, QStringLiteral("/tasks"), false},
        {"collection without refetch", HttpMethod::patch,
         QStringLiteral("/links/0b7e6a523f0c4c8e9f6e2d1c5b8a9e10"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake->clearRequests();
        fake->on(c.method, c.path, FakeTransport::Answer::json({{"conflict", "idempotency_applied"}}, 409));
        // In the other cases the read is stubbed to succeed, so one sent by mistake would show up
        // as a body.
        fake->on(HttpMethod::get, c.path,
                 c.getFails ? FakeTransport::Answer::empty(404)
                            : FakeTransport::Answer::json({{"id", "t1"}}));
        RequestOptions options;
        options.method = c.method;
        options.path = c.path;
        const auto outcome = await(client.request(options));
        ASSERT_TRUE(outcome.response);
        EXPECT_TRUE(responseIdempotencyApplied(*outcome.response));
        // monostate stands for no body at all, which differs from an empty JSON object.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(outcome.response->data));
        EXPECT_EQ(fake->requestCount(HttpMethod::get, c.path), c.getFails ? 1u : 0u);
    }
}

TEST_F(IdempotencyTest, otherConflictsAndQueueReplaysStayFailures)
{
    struct Case {
        const char *name;
        Json body;
        bool queueReplay;
    };
    // The first body is the one that became a success earlier; the replay flag alone keeps it a
    // failure. In the third the word stands in an array, and only the conflict field of an object
    // counts.
    const std::vector<Case> cases = {
        {"queue replay", {{"conflict", "idempotency_applied"}}, true},
        {"version conflict", {{"conflict", "version_mismatch"}}, false},
        {"no object body", Json::array({"idempotency_applied"}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fake->on(HttpMethod::patch, kTaskPath, FakeTransport::Answer::json(c.body, 409));
        RequestOptions options;
        options.extras.set(QStringLiteral("isQueueReplay"), c.queueReplay);
        const auto outcome = await(client.patch(kTaskPath, JsonBody{{{"title", "x"}}}, options));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->statusCode(), 409);
        EXPECT_FALSE(outcome.error->request().extras.flag(QStringLiteral("idempotencyApplied")));
    }
    // Nothing was cleared in the loop, so these two checks cover all three cases together.
    EXPECT_EQ(fake->requestCount(HttpMethod::get, kTaskPath), 0u);
    EXPECT_EQ(syncRequests, 0);
}

} // namespace
