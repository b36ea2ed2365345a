#include "core/sync/realtime/realtime_client.h"

#include "platform/http/fake_transport.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"
#include "tests/core/sync/fake_connectivity_probe.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::FakeProbe;
using Names = std::set<QString>;

const QString eventsPath = QStringLiteral("/realtime/events");

class RecordingSync final : public RealtimeSyncTarget {
public:
    void onRealtimeInvalidation(Names names) override { requests.push_back(std::move(names)); }
    std::vector<Names> requests;
};

class RecordingEffects final : public RealtimeEffects {
public:
    void onReminder(const RealtimeReminder &reminder) override { reminders.push_back(reminder); }
    void onUpdateAvailable() override { calls.append(QStringLiteral("update")); }
    void onNoticeChanged() override { calls.append(QStringLiteral("notice")); }
    void onPreferencesChanged() override { calls.append(QStringLiteral("preferences")); }
    void onStreamReopened() override { calls.append(QStringLiteral("reopened")); }
    std::vector<RealtimeReminder> reminders;
    QStringList calls;
};

QString invalidation(const QString &entity, const QString &device = QStringLiteral("other-device"))
{
    return QStringLiteral(R"({"type":"sync_invalidate","entities":["%1"],"device":"%2"})")
        .arg(entity, device);
}

// A client over a scripted transport, in virtual time, with a jitter of zero.
struct Harness {
    Harness()
    {
        transport->on(HttpMethod::get, eventsPath, FakeTransport::Answer::stream());
        testing::runToEnd(connectivity->init());
        scheduler.runMicrotasks();
    }
    void start()
    {
        client.start({http, QStringLiteral("this-device"), {}, sync, effects});
        scheduler.runMicrotasks();
    }
    std::size_t connects() const { return transport->requestCount(HttpMethod::get, eventsPath); }
    std::shared_ptr<BodyStream> stream() const { return transport->streams().back(); }
    void feed(const QByteArray &chunk)
    {
        stream()->append(chunk);
        scheduler.runMicrotasks();
    }

    VirtualScheduler scheduler;
    std::shared_ptr<FakeProbe> probe = std::make_shared<FakeProbe>();
    std::shared_ptr<ConnectivityService> connectivity =
        std::make_shared<ConnectivityService>(probe, scheduler);
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>(transport);
    std::shared_ptr<RecordingSync> sync = std::make_shared<RecordingSync>();
    std::shared_ptr<RecordingEffects> effects = std::make_shared<RecordingEffects>();
    RealtimeClient client{scheduler, connectivity, [] { return 0.5; }};
};

TEST(RealtimeClientTest, opensOneEventStreamWithItsHeaders)
{
    Harness h;
    h.start();
    ASSERT_EQ(h.connects(), 1u);
    EXPECT_TRUE(h.client.isStreamOpen());
    const auto &request = h.transport->lastRequest();
    EXPECT_EQ(request.headers.value(QStringLiteral("Accept")), QStringLiteral("text/event-stream"));
    EXPECT_EQ(request.headers.value(QStringLiteral("Cache-Control")), QStringLiteral("no-cache"));
    EXPECT_EQ(request.receiveTimeout, std::chrono::milliseconds(0));
    // Open for hours: no overall deadline and no total, only each line is capped.
    const ResponseLimits limits = request.effectiveLimits();
    EXPECT_EQ(limits.deadline, std::chrono::milliseconds(0));
    EXPECT_EQ(limits.maxBodyBytes, 0);
    EXPECT_GT(limits.maxLineBytes, 0);
}

TEST(RealtimeClientTest, invalidationsArriveWhateverTheFraming)
{
    const QByteArray tasks = invalidation(QStringLiteral("tasks")).toUtf8();
    const QByteArray accented = invalidation(QStringLiteral("tâches")).toUtf8();
    const qsizetype insideTheA = accented.indexOf("\xc3") + 1; // between the two bytes of "â"
    struct Case {
        const char *name;
        std::vector<QByteArray> chunks;
        Names expected;
    };
    const std::vector<Case> cases = {
        {"split across chunks", {"data: " + tasks.left(20), tasks.mid(20) + "\n", "\n"}, {"tasks"}},
        {"CRLF", {"data: " + tasks + "\r\n\r\n"}, {"tasks"}},
        {"CR", {"data: " + tasks + "\r\r"}, {"tasks"}},
        {"CRLF split across chunks", {"data: " + tasks + "\r", "\n\r", "\n"}, {"tasks"}},
        {"two data lines",
         {"data: {\"type\":\"sync_invalidate\",\ndata: \"entities\":[\"tasks\"],\"device\":\"d\"}\n\n"},
         {"tasks"}},
        {"keep-alive comments around", {": ping\n\n", "data: " + tasks + "\n\n: ping\n\n"}, {"tasks"}},
        {"a character split across chunks",
         {"data: " + accented.left(insideTheA), accented.mid(insideTheA) + "\n\n"},
         {QStringLiteral("tâches")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.start();
        for (const auto &chunk : c.chunks)
            h.feed(chunk);
        h.scheduler.advance(300ms);
        EXPECT_EQ(h.sync->requests, std::vector<Names>{c.expected});
        EXPECT_TRUE(h.client.isStreamOpen());
    }
}

TEST(RealtimeClientTest, invalidationsAreGatheredAndOwnEchoesIgnored)
{
    struct Arrival {
        Duration at;
        RealtimeSyncInvalidation event;
    };
    struct Case {
        const char *name;
        std::vector<Arrival> arrivals;
        Duration firstRequestAt;
        std::vector<Names> expected;
    };
    const auto from = [](Names names, const char *device = "other") {
        return RealtimeSyncInvalidation{std::move(names), QString::fromLatin1(device)};
    };
    const std::vector<Case> cases = {
        {"two 100 ms apart", {{0ms, from({"tasks"})}, {100ms, from({"notes"})}}, 400ms, {{"notes", "tasks"}}},
        {"this device's echo", {{0ms, from({"tasks"}, "this-device")}}, 0ms, {}},
        {"an echo does not delay others",
         {{0ms, from({"tasks"})}, {200ms, from({"notes"}, "this-device")}},
         300ms,
         {{"tasks"}}},
        {"no entities means everything", {{0ms, from({"tasks"})}, {50ms, from({})}}, 350ms, {{}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.start();
        Duration now{0};
        for (const auto &arrival : c.arrivals) {
            h.scheduler.advance(arrival.at - now);
            now = arrival.at;
            h.client.dispatch(arrival.event);
        }
        if (!c.expected.empty()) {
            h.scheduler.advance(c.firstRequestAt - now - 1ms);
            EXPECT_TRUE(h.sync->requests.empty()) << "requested too early";
            h.scheduler.advance(1ms);
        }
        h.scheduler.advance(5s);
        EXPECT_EQ(h.sync->requests, c.expected);
    }
}

TEST(RealtimeClientTest, otherEventsReachTheirEffects)
{
    Harness h;
    h.start();
    h.feed("data: {\"type\":\"reminder\",\"entity_type\":\"task\",\"entity_id\":\"t1\","
           "\"fire_at\":\"2024-05-01T09:30:00Z\"}\n\n"
           "data: {\"type\":\"update_available\",\"platform\":\"linux\"}\n\n"
           "data: {\"type\":\"notice_changed\"}\n\ndata: {\"type\":\"preferences_changed\"}\n\n");
    ASSERT_EQ(h.effects->reminders.size(), 1u);
    EXPECT_EQ(h.effects->reminders[0].identifier, QStringLiteral("t1"));
    EXPECT_EQ(h.effects->calls, (QStringList{"update", "notice", "preferences"}));
}

TEST(RealtimeClientTest, aSilentStreamIsReopenedAndReportedAsDropped)
{
    LogCapture log;
    Harness h;
    h.start();
    h.scheduler.advance(30s);
    h.feed(": keep-alive\n\n"); // restarts the 45 s watchdog
    h.scheduler.advance(44s);
    EXPECT_EQ(h.connects(), 1u);
    EXPECT_TRUE(h.client.isStreamOpen());

    h.scheduler.advance(1s);
    EXPECT_FALSE(h.client.isStreamOpen());
    EXPECT_TRUE(log.contains(QStringLiteral("[Realtime] stream ended: idle")));
    // It lasted 75 s, so the back-off starts again at 1 s.
    h.scheduler.advance(999ms);
    EXPECT_EQ(h.connects(), 1u);
    h.scheduler.advance(1ms);
    EXPECT_EQ(h.connects(), 2u);
    EXPECT_EQ(h.effects->calls, QStringList{"reopened"});
}

TEST(RealtimeClientTest, everyStreamIsRecycledAfterTenMinutesWithoutARefresh)
{
    LogCapture log;
    Harness h;
    h.start();
    for (int i = 0; i < 19; ++i) {
        h.scheduler.advance(30s);
        h.feed(": keep-alive\n\n");
    }
    EXPECT_EQ(h.connects(), 1u);
    h.scheduler.advance(30s); // 600 s
    EXPECT_FALSE(h.client.isStreamOpen());
    EXPECT_TRUE(log.contains(QStringLiteral("[Realtime] stream ended: recycle")));
    h.scheduler.advance(1s);
    EXPECT_EQ(h.connects(), 2u);
    EXPECT_TRUE(h.client.isStreamOpen());
    EXPECT_TRUE(h.effects->calls.isEmpty()) << "a recycled stream missed nothing";
}

TEST(RealtimeClientTest, quickFailuresBackOffExponentiallyUpToThirtySeconds)
{
    Harness h;
    std::vector<TimePoint> attempts;
    h.transport = std::make_shared<FakeTransport>();
    h.transport->setHandler([&](const RequestOptions &) {
        attempts.push_back(h.scheduler.now());
        return FakeTransport::Answer::fail(HttpErrorKind::connectionError, QStringLiteral("refused"));
    });
    h.http = std::make_shared<HttpClient>(h.transport);
    LogCapture log;
    h.start();
    h.scheduler.advance(200s);
    ASSERT_GE(attempts.size(), 9u);
    const std::vector<Duration> expectedGaps = {1s, 2s, 4s, 8s, 16s, 30s, 30s, 30s};
    for (std::size_t i = 0; i < expectedGaps.size(); ++i)
        EXPECT_EQ(attempts[i + 1] - attempts[i], expectedGaps[i]) << "gap " << i;
    EXPECT_TRUE(log.contains(QStringLiteral("[Realtime] stream ended: refused")));
}

TEST(RealtimeClientTest, backoffDelayGrowsCapsAndJitters)
{
    struct Case {
        int attempt;
        double r;
        Duration expected;
    };
    const std::vector<Case> cases = {
        {0, 0.5, 1000ms},   {1, 0.5, 2000ms}, {4, 0.5, 16000ms}, {5, 0.5, 30000ms}, {-3, 0.5, 1000ms},
        {50, 0.5, 30000ms}, {0, 0.0, 800ms},  {3, 0.0, 6400ms},  {5, 0.0, 24000ms}, {2, 0.99999, 4800ms},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RealtimeClient::backoffDelay(c.attempt, c.r), c.expected) << c.attempt << " " << c.r;
}

TEST(RealtimeClientTest, waitsWhileOfflineAndConnectsWhenOnlineReturns)
{
    Harness h;
    h.probe->report(ConnectivityResult::none);
    h.start();
    h.scheduler.advance(10s);
    EXPECT_EQ(h.connects(), 0u);

    h.scheduler.advance(500ms);
    h.probe->report(ConnectivityResult::wifi);
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.connects(), 1u) << "online wakes the wait at once";
}

TEST(RealtimeClientTest, pauseClosesTheStreamUntilResume)
{
    LogCapture log;
    Harness h;
    h.start();
    h.client.dispatch(RealtimeSyncInvalidation{{"tasks"}, std::nullopt});
    h.client.pause();
    EXPECT_FALSE(h.client.isStreamOpen());
    EXPECT_TRUE(log.contains(QStringLiteral("[Realtime] stream ended: aborted")));
    h.scheduler.advance(60s);
    EXPECT_EQ(h.connects(), 1u);
    EXPECT_TRUE(h.sync->requests.empty()) << "pause discards the pending invalidation";

    h.client.resume();
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.connects(), 2u);
}

TEST(RealtimeClientTest, stopEndsTheLoopAndAFreshStartIsNotAReconnect)
{
    Harness h;
    h.start();
    h.client.stop();
    h.scheduler.advance(120s);
    EXPECT_EQ(h.connects(), 1u);
    EXPECT_FALSE(h.client.isStarted());
    EXPECT_EQ(h.scheduler.pendingTimers(), 0u);

    h.start();
    EXPECT_EQ(h.connects(), 2u);
    EXPECT_TRUE(h.effects->calls.isEmpty()) << "nothing was missed by a session that just began";
}

TEST(RealtimeClientTest, aDroppedStreamReconnectsAndRefreshesWhatMayHaveBeenMissed)
{
    Harness h;
    h.start();
    h.stream()->finish(); // the service closed it after a few seconds
    h.scheduler.advance(1s);
    EXPECT_EQ(h.connects(), 2u);
    EXPECT_EQ(h.effects->calls, QStringList{"reopened"});

    h.stream()->finish(); // short-lived again: the next wait doubles
    h.scheduler.advance(1999ms);
    EXPECT_EQ(h.connects(), 2u);
    h.scheduler.advance(1ms);
    EXPECT_EQ(h.connects(), 3u);

    h.scheduler.advance(31s);
    h.stream()->finish(); // lived over 30 s: the back-off starts again
    h.scheduler.advance(1s);
    EXPECT_EQ(h.connects(), 4u);
}

TEST(RealtimeClientTest, malformedUtf8EndsTheStream)
{
    LogCapture log;
    Harness h;
    h.start();
    h.feed("data: \xff\xfe\n\n");
    EXPECT_FALSE(h.client.isStreamOpen());
    EXPECT_TRUE(log.contains(QStringLiteral("[Realtime] stream ended: the event stream is not valid UTF-8")));
    h.scheduler.advance(1s);
    EXPECT_EQ(h.connects(), 2u);
}

} // namespace
} // namespace quellory
