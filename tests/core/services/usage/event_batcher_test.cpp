/*
 * Checks the queue behind the usage loggers: when it uploads, what it keeps after a failure and
 * what it drops. Events enter through add(), and a full batch, the interval timer or flush()
 * starts a drain that sends batch after batch. A temporary failure puts the batch back and starts
 * a growing pause, while a rejection discards it. The tests script the answers of a fake
 * transport, hold some of them to act during an upload, and step a virtual clock to the exact due
 * times. The last tests cover the pause lengths and the sorting of errors on their own.
 */
#include "core/api/handlers/circuit_breaker.h"
#include "core/services/usage/interactions_logger.h"
#include "tests/core/services/usage/usage_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::Json;
using testing::UsageFixture;
using Answer = FakeTransport::Answer;

const QString kPath = QStringLiteral("/batch");

class EventBatcherTest : public ::testing::Test, protected UsageFixture {
protected:
    // Batch size and capacity are separate limits: the first decides when an upload starts, the
    // second how many events may wait. Tests of the queue limit choose them so that the two do not
    // hide each other.
    std::unique_ptr<EventBatcher> makeBatcher(int batchSize, int capacity, Duration interval = 5s)
    {
        return std::make_unique<EventBatcher>(
            EventBatcher::Options{client, &scheduler, QStringLiteral("test"), kPath, QStringLiteral("items"),
                                  interval, batchSize, capacity, sink()});
    }
    // Includes the batches of failed and rejected requests too, so a retried batch appears once
    // per attempt.
    std::vector<Json> batches() const { return uploads(kPath, "items"); }
    std::size_t requestCount() const { return transport->requestCount(HttpMethod::post, kPath); }
};

// Uses a real logger to pin its limits of 50 events and 5 seconds. With 51 events the first 50
// leave at once and the last waits for the timer, so the count stays at one until the final
// millisecond.
TEST_F(EventBatcherTest, FullBatchGoesAtOnceSmallerOneWaitsForTheInterval)
{
    struct Case {
        const char *name;
        int events;
        std::size_t uploadsAtOnce;
    };
    const Case cases[] = {
        {"one short of a batch", 49, 0}, {"a full batch", 50, 1}, {"a batch and one", 51, 1}};
    const QString clicksPath = QString::fromLatin1(InteractionsLogger::kEndpoint);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The transport outlives the logger of each round, so earlier requests would otherwise be
        // added to the counts.
        transport->clearRequests();
        transport->on(HttpMethod::post, clicksPath, Answer::json(Json::object()));
        InteractionsLogger logger(client, scheduler, sink());
        for (int i = 0; i < c.events; ++i)
            logLinkClick(logger, QString::number(i));
        EXPECT_EQ(transport->requestCount(HttpMethod::post, clicksPath), c.uploadsAtOnce);
        scheduler.advance(4999ms);
        EXPECT_EQ(transport->requestCount(HttpMethod::post, clicksPath), c.uploadsAtOnce);
        scheduler.advance(1ms);
        EXPECT_EQ(logger.queuedCount(), 0u);
        const auto clicks = uploads(clicksPath, "clicks");
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(clicks.empty());
        EXPECT_EQ(clicks.front().front(), Json::parse(R"({"link_id":"0"})"));
        std::size_t uploaded = 0;
        for (const auto &batch : clicks)
            uploaded += batch.size();
        EXPECT_EQ(uploaded, std::size_t(c.events));
    }
}

// The batch size of 10 is never reached, so the capacity of 3 acts alone. Adding the fourth event
// pushes out the first, which leaves 2, 3 and 4.
TEST_F(EventBatcherTest, FullQueueDropsTheOldestEvent)
{
    transport->on(HttpMethod::post, kPath, Answer::json(Json::object()));
    auto batcher = makeBatcher(10, 3);
    for (int i = 1; i <= 4; ++i)
        batcher->add(Json(i));
    EXPECT_EQ(batcher->queuedCount(), 3u);
    batcher->flush();
    ASSERT_EQ(batches().size(), 1u);
    EXPECT_EQ(batches()[0], Json::parse("[2,3,4]"));
}

// The attempts fall at 5, 7 and 11 seconds: the normal interval, then pauses of 2 and 4 seconds.
// Both events return to the queue after each failure and keep their order.
TEST_F(EventBatcherTest, TemporaryFailuresRequeueAndBackOffUntilASuccessResetsThePause)
{
    transport->once(HttpMethod::post, kPath, Answer::empty(503));
    transport->once(HttpMethod::post, kPath, Answer::empty(503));
    transport->on(HttpMethod::post, kPath, Answer::json(Json::object()));
    auto batcher = makeBatcher(10, 100);
    batcher->add(Json("a"));
    batcher->add(Json("b"));
    scheduler.advance(5s);
    EXPECT_EQ(requestCount(), 1u);
    EXPECT_EQ(batcher->queuedCount(), 2u);

    // The first retry after 2 s, the second 4 s after that.
    for (const auto &[pause, requestsAfter] : {std::pair{2s, 2u}, std::pair{4s, 3u}}) {
        // Stopping one millisecond early shows that the retry does not come too soon; the next
        // millisecond shows that it is not late either.
        scheduler.advance(pause - 1ms);
        EXPECT_EQ(requestCount(), requestsAfter - 1);
        scheduler.advance(1ms);
        EXPECT_EQ(requestCount(), requestsAfter);
    }
    EXPECT_EQ(batcher->consecutiveFailures(), 0);
    EXPECT_EQ(batches().back(), Json::parse(R"(["a","b"])"));
    EXPECT_TRUE(diagnostics.contains(QStringLiteral("test: Flushed 2 event(s)")));
    EXPECT_EQ(diagnostics.filter(QStringLiteral("Flush failed; retrying")).size(), 2);

    // After the success the normal interval applies again.
    batcher->add(Json("c"));
    scheduler.advance(4999ms);
    EXPECT_EQ(requestCount(), 3u);
    scheduler.advance(1ms);
    EXPECT_EQ(requestCount(), 4u);
}

// A 400 is permanent, so events 1 and 2 are given up, no pause begins and the failure count stays
// at zero. Event 3 can therefore go out without any time passing.
TEST_F(EventBatcherTest, RejectedBatchIsDroppedAndTheNextOneIsTriedAtOnce)
{
    transport->once(HttpMethod::post, kPath, Answer::empty(400));
    transport->on(HttpMethod::post, kPath, Answer::json(Json::object()));
    auto batcher = makeBatcher(2, 100);
    batcher->add(Json(1)); // the second event fills the batch and starts the upload
    batcher->add(Json(2));
    batcher->add(Json(3));
    batcher->flush();
    ASSERT_EQ(batches().size(), 2u);
    EXPECT_EQ(batches()[1], Json::parse("[3]"));
    EXPECT_EQ(batcher->queuedCount(), 0u);
    EXPECT_EQ(batcher->consecutiveFailures(), 0);
    EXPECT_EQ(diagnostics.filter(QStringLiteral("test: Batch rejected; dropping stale events")).size(), 1);
}

// After the failure the queue grows to four events, more than the batch size of 3, and still
// nothing is sent before the 2 second pause ends. Then one drain empties the queue in two
// requests, which makes three with the failed one.
TEST_F(EventBatcherTest, PendingRetryHoldsBackAFullBatch)
{
    transport->once(HttpMethod::post, kPath, Answer::fail(HttpErrorKind::connectionError));
    transport->on(HttpMethod::post, kPath, Answer::json(Json::object()));
    auto batcher = makeBatcher(3, 100);
    batcher->add(Json(1));
    batcher->flush();
    ASSERT_EQ(batcher->consecutiveFailures(), 1);
    batcher->add(Json(2));
    batcher->add(Json(3));
    batcher->add(Json(4));
    EXPECT_EQ(requestCount(), 1u);
    scheduler.advance(2s);
    EXPECT_EQ(requestCount(), 3u);
    EXPECT_EQ(batches()[1], Json::parse("[1,2,3]"));
    EXPECT_EQ(batches()[2], Json::parse("[4]"));
}

// Events 1 and 2 return to the front of a queue that already holds 3, 4 and 5. Five events do not
// fit a capacity of 3, so 4 and 5 are dropped from the back. This is the opposite end from add(),
// which drops the oldest.
TEST_F(EventBatcherTest, RequeueAtCapacityDropsTheNewestEvents)
{
    transport->once(HttpMethod::post, kPath, Answer::empty(500).held());
    transport->on(HttpMethod::post, kPath, Answer::json(Json::object()));
    auto batcher = makeBatcher(2, 3);
    batcher->add(Json(1));
    batcher->add(Json(2)); // upload of [1,2] held
    batcher->add(Json(3));
    // The queue now holds a full batch again, but no second upload starts while the first is held.
    batcher->add(Json(4));
    batcher->add(Json(5)); // queue [3,4,5] during the upload
    // Delivers the held 500 answer, which counts as temporary and so causes the requeue.
    transport->releaseAll();
    EXPECT_EQ(batcher->queuedCount(), 3u);
    scheduler.advance(2s);
    EXPECT_EQ(batches()[1], Json::parse("[1,2]"));
    EXPECT_EQ(batches()[2], Json::parse("[3]"));
}

// The second flush joins the running drain instead of sending a request of its own. Event 2
// arrives during the upload and is taken by the same drain, and both results become ready after
// that second batch is done.
TEST_F(EventBatcherTest, ConcurrentFlushesShareOneDrainThatTakesLateEvents)
{
    transport->once(HttpMethod::post, kPath, Answer::json(Json::object()).held());
    transport->on(HttpMethod::post, kPath, Answer::json(Json::object()));
    auto batcher = makeBatcher(10, 100);
    batcher->add(Json(1));
    auto first = batcher->flush();
    auto second = batcher->flush();
    batcher->add(Json(2));
    EXPECT_FALSE(first.isReady());
    transport->releaseAll();
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(batches(), (std::vector<Json>{Json::parse("[1]"), Json::parse("[2]")}));
}

// The held answer is a 503, which would normally put the batch back and set a retry timer. After
// dispose() neither may happen, a later add() is ignored and flush() is ready immediately.
TEST_F(EventBatcherTest, DisposeDropsTheQueueAndStopsADrainWithoutRequeue)
{
    transport->once(HttpMethod::post, kPath, Answer::empty(503).held());
    auto batcher = makeBatcher(2, 100);
    batcher->add(Json(1));
    batcher->add(Json(2)); // upload held
    batcher->add(Json(3));
    batcher->dispose();
    EXPECT_EQ(batcher->queuedCount(), 0u);
    transport->releaseAll();
    EXPECT_EQ(batcher->queuedCount(), 0u);
    batcher->add(Json(4));
    EXPECT_TRUE(batcher->flush().isReady());
    scheduler.runUntilIdle();
    EXPECT_EQ(requestCount(), 1u);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

// The pause is 2 to the power of the failure count in seconds, so 5 failures give 32. The sixth
// would give 64 and is cut to 60. A count of 40 makes sure that the cap also holds where plain
// doubling would reach about a trillion seconds.
TEST(UploadRetryPause, DoublesFromTwoSecondsUpToOneMinute)
{
    const std::pair<int, Duration> cases[] = {{1, 2s},  {2, 4s},  {3, 8s},   {4, 16s},
                                              {5, 32s}, {6, 60s}, {11, 60s}, {40, 60s}};
    for (const auto &[failures, pause] : cases)
        EXPECT_EQ(uploadRetryPause(failures), pause) << failures;
}

// Builds a failure that carries a response, so the classification can look at the status code.
std::exception_ptr statusFailure(int status)
{
    Response response;
    response.statusCode = status;
    return std::make_exception_ptr(
        HttpError(HttpErrorKind::badResponse, QStringLiteral("status"), {}, response));
}

// Builds a failure without a response, which leaves the kind as the sole thing to judge by.
std::exception_ptr kindFailure(HttpErrorKind kind)
{
    return std::make_exception_ptr(HttpError(kind, QStringLiteral("failed")));
}

// Decides between the two paths tested above: a transient error requeues the batch, while another
// error drops it. Among the status codes tested, 408, 429 and the 5xx ones are transient. A
// receive time-out is not, although the other time-outs are: the request has already been sent by
// then, and a resend could deliver the events twice.
TEST(IsTransientUploadError, TemporaryOnlyForServerTroubleAndLostConnections)
{
    HttpError circuitOpen(HttpErrorKind::unknown, QStringLiteral("open"));
    circuitOpen.setInner(std::make_exception_ptr(CircuitOpenException()));
    // This error has no response, and its kind alone counts as permanent, as the "bad response
    // without status" case shows. The inner exception must therefore be what makes it transient.
    HttpError openWithStatus(HttpErrorKind::badResponse, QStringLiteral("open"));
    openWithStatus.setInner(std::make_exception_ptr(CircuitOpenException()));
    const struct {
        const char *name;
        std::exception_ptr error;
        bool transient;
    } cases[] = {
        {"408", statusFailure(408), true},
        {"429", statusFailure(429), true},
        {"500", statusFailure(500), true},
        {"503", statusFailure(503), true},
        {"400", statusFailure(400), false},
        {"401", statusFailure(401), false},
        {"404", statusFailure(404), false},
        {"connect time-out", kindFailure(HttpErrorKind::connectTimeout), true},
        {"send time-out", kindFailure(HttpErrorKind::sendTimeout), true},
        {"connection error", kindFailure(HttpErrorKind::connectionError), true},
        {"unknown", kindFailure(HttpErrorKind::unknown), true},
        {"receive time-out", kindFailure(HttpErrorKind::receiveTimeout), false},
        {"bad certificate", kindFailure(HttpErrorKind::badCertificate), false},
        {"bad response without status", kindFailure(HttpErrorKind::badResponse), false},
        {"cancelled", kindFailure(HttpErrorKind::cancelled), false},
        {"open circuit", std::make_exception_ptr(circuitOpen), true},
        {"open circuit, no status", std::make_exception_ptr(openWithStatus), true},
        {"not a request failure", std::make_exception_ptr(std::runtime_error("boom")), false},
    };
    // The case name is added to the message, because the loop does not stop at a mismatch and
    // several may be reported together.
    for (const auto &c : cases)
        EXPECT_EQ(isTransientUploadError(c.error), c.transient) << c.name;
}

} // namespace
} // namespace quellory
