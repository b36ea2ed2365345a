/*
 * Checks how a tracker guards requests to a route that the service may not have. The guard runs
 * the request it is given and passes its answer on, or gives an empty result when the route is
 * known to be missing, without sending anything. Counting requests show what was really sent, a
 * held one keeps a first call open while others arrive, and the virtual scheduler moves the
 * waiting time forward.
 */
#include "features/connections/public/link_repository.h"

#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/http/http_error.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory {
namespace {

using testing::runToEnd;

HttpError failureWith(int status, ResponseData body)
{
    Response response;
    response.statusCode = status;
    response.data = std::move(body);
    return HttpError(HttpErrorKind::badResponse, QStringLiteral("refused"), {}, response);
}

// A request that answers when the test says so, counting how often it was sent.
class HeldRequest {
public:
    MissingRouteTracker::Request request()
    {
        // Captures this, so the object must outlive the requests it hands out. The count rises
        // when the request is called, not when it is answered.
        return [this](CancelToken) {
            ++sent;
            return answer(m_gate.future());
        };
    }
    void succeed() { m_gate.complete(Json{{"ok", true}}); }
    void fail(const HttpError &failure) { m_gate.completeError(std::make_exception_ptr(failure)); }
    int sent = 0;

private:
    // Static with the future passed by value: the coroutine keeps its own copy and needs nothing
    // from the object while suspended.
    static QCoro::Task<Json> answer(SharedFuture<Json> gate)
    {
        Json value = co_await gate;
        co_return value;
    }
    Completer<Json> m_gate;
};

QCoro::Task<Json> okTask()
{
    co_return Json{{"ok", true}};
}

QCoro::Task<Json> failedTask(HttpError failure)
{
    throw failure;
    // Never reached, but it makes this a coroutine, so the failure is thrown to whoever awaits the
    // task and not from the call itself.
    co_return Json();
}

// Runs one guarded call, keeping its answer, or noting that it was cancelled.
QCoro::Task<> guardInto(MissingRouteTracker *tracker, CancelToken cancel, MissingRouteTracker::Request request,
                        std::optional<Json> *answer, bool *cancelled)
{
    // Only a cancellation is noted; another failure stays in the task and comes out where it is
    // awaited.
    try {
        *answer = co_await tracker->guard(QStringLiteral("/r"), cancel, std::move(request));
    } catch (const OperationCancelled &) {
        *cancelled = true;
    }
}

MissingRouteTracker::Request answering(int *sent, std::optional<HttpError> failure)
{
    // Not a coroutine itself: it hands a copy of the failure to one, so the captures may go once
    // it returns. The counter is a bare pointer and must outlive it.
    return [sent, failure](CancelToken) -> QCoro::Task<Json> {
        ++*sent;
        if (failure)
            return failedTask(*failure);
        return okTask();
    };
}

class MissingRouteTrackerTest : public ::testing::Test {
protected:
    std::optional<Json> guard(MissingRouteTracker::Request request, CancelToken cancel = {})
    {
        // One fixed path, so calls in a test meet what earlier ones left in the tracker.
        return runToEnd(m_tracker.guard(QStringLiteral("/links/suggestions"), cancel, std::move(request)));
    }

    VirtualScheduler m_scheduler;
    MissingRouteTracker m_tracker{m_scheduler};
};

TEST_F(MissingRouteTrackerTest, AMissingRouteIsNotAskedAgainForSixHours)
{
    int sent = 0;
    EXPECT_EQ(guard(answering(&sent, failureWith(405, {}))), std::nullopt);
    // This request would succeed, so the empty result shows that it was not sent.
    EXPECT_EQ(guard(answering(&sent, std::nullopt)), std::nullopt);
    EXPECT_EQ(sent, 1);
    // At exactly six hours the route is due again.
    m_scheduler.advance(std::chrono::hours(6));
    EXPECT_TRUE(guard(answering(&sent, std::nullopt)).has_value());
    EXPECT_EQ(sent, 2);
}

TEST_F(MissingRouteTrackerTest, OnlyAnEmptyNotFoundMeansMissing)
{
    int sent = 0;
    EXPECT_EQ(guard(answering(&sent, failureWith(404, QString()))), std::nullopt);
    // The tracker above has just noted a missing route, so the second half starts without that
    // memory.
    MissingRouteTracker fresh(m_scheduler);
    const auto withBody = answering(&sent, failureWith(404, Json{{"error", "no such item"}}));
    EXPECT_THROW(runToEnd(fresh.guard(QStringLiteral("/r"), {}, withBody)), HttpError);
    // Sent again and not remembered as missing: 1 empty answer and 2 with a body make 3.
    EXPECT_THROW(runToEnd(fresh.guard(QStringLiteral("/r"), {}, withBody)), HttpError);
    EXPECT_EQ(sent, 3);
}

TEST_F(MissingRouteTrackerTest, CallersAtOnceShareOneProbe)
{
    HeldRequest first;
    int secondSent = 0;
    std::optional<Json> firstAnswer;
    std::optional<Json> secondAnswer;
    bool cancelled = false;
    SharedFuture<> one(guardInto(&m_tracker, {}, first.request(), &firstAnswer, &cancelled));
    SharedFuture<> two(guardInto(&m_tracker, {}, answering(&secondSent, std::nullopt), &secondAnswer, &cancelled));
    // Both calls are under way by now, but the second is held back until the first one's outcome
    // is known.
    EXPECT_EQ(first.sent, 1);
    EXPECT_EQ(secondSent, 0);
    first.succeed();
    runToEnd(one.task());
    runToEnd(two.task());
    EXPECT_TRUE(firstAnswer.has_value());
    // Once the route is known, the waiting caller sends its own request.
    EXPECT_EQ(secondSent, 1);
    EXPECT_TRUE(secondAnswer.has_value());
}

TEST_F(MissingRouteTrackerTest, ACancelledCallerLeavesTheProbeRunning)
{
    HeldRequest probe;
    CancelSource cancel;
    bool cancelled = false;
    std::optional<Json> answer;
    SharedFuture<> call(guardInto(&m_tracker, cancel.token(), probe.request(), &answer, &cancelled));
    // Ends the caller's wait while the request stays open; it is answered only afterwards.
    cancel.cancel();
    runToEnd(call.task());
    EXPECT_TRUE(cancelled);
    probe.fail(failureWith(405, {}));
    int sent = 0;
    // The 405 that came after the caller had left still counted, so this request is not sent.
    EXPECT_EQ(runToEnd(m_tracker.guard(QStringLiteral("/r"), {}, answering(&sent, std::nullopt))), std::nullopt);
    EXPECT_EQ(sent, 0);
}

} // namespace
} // namespace quellory
