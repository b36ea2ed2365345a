// The usage batchers against the stand-in service over real HTTP on 127.0.0.1: batch timing, the
// retry pauses after 503s, dropped 400s and a pending retry holding back full batches. The batchers'
// timers run on virtual time; the requests are real.

#include "core/services/usage/analytics_logger.h"
#include "core/services/usage/interactions_logger.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stand_in_service.h"
#include "tests/support/wait_until.h"
#include "tests/support/stand_in_user.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::pumpEventsFor;
using testing::waitUntil;

const QString kClicksPath = QString::fromLatin1(InteractionsLogger::kEndpoint);

// The loggers are locals of each test body, so they are gone before the scheduler and the
// diagnostics list they use. googletest builds a new fixture per test, which starts the clock, the
// service's records and the diagnostics from nothing.
class UsageServiceTest : public ::testing::Test {
protected:
    UsageServiceTest()
    {
        service.start();
        const testing::StandInUser ada = testing::registerStandInUser(service);
        client = ada.client;
        adaId = ada.id;
    }
    ~UsageServiceTest() override { service.stop(); }

    // Keeps the bare line and drops the label and level, so tests compare the text alone. The
    // callback captures the fixture by pointer and must not outlive it.
    UsageDiagnostics sink()
    {
        return [this](const QString &, DiagnosticLevel, const QString &line) { diagnostics << line; };
    }
    // Each upload ends with one diagnostic line, whatever the answer.
    bool waitForUploads(qsizetype count)
    {
        // `count` is the total since the test began, not the number of new uploads: a test that
        // has already waited for 1 waits for 2 next.
        return waitUntil([&] { return diagnostics.size() >= count; });
    }
    // No upload starts within a moment of real time.
    bool staysQuiet(quint64 requestsBefore)
    {
        // The requests travel in real time, so the pause is real too, while the virtual clock
        // stands still. Requests to every path count, not clicks alone.
        pumpEventsFor(150ms);
        return service.requestsLogged() == requestsBefore;
    }
    // Limits the fault to `count` click uploads: with 2, the first two POSTs are refused and the
    // third gets through.
    void armFault(FaultKind kind, int count)
    {
        FaultRule rule;
        rule.kind = kind;
        rule.count = count;
        rule.method = QStringLiteral("POST");
        rule.path = kClicksPath;
        service.faults().arm(rule);
    }
    // Lists accepted uploads only: a batch refused with 503 and taken on the retry appears a
    // single time.
    std::vector<int> clickBatchSizes() const
    {
        std::vector<int> sizes;
        for (const UsageUpload &upload : service.usage().clickUploads)
            sizes.push_back(int(upload.items.size()));
        return sizes;
    }

    StandInService service;
    VirtualScheduler scheduler;
    std::shared_ptr<HttpClient> client;
    QStringList diagnostics;
    QString adaId;
};

TEST_F(UsageServiceTest, FiftiethClickGoesAtOnceFortyNineWaitForFiveSeconds)
{
    InteractionsLogger full(client, scheduler, sink());
    for (int i = 1; i <= 50; ++i)
        logLinkClick(full, QStringLiteral("link-%1").arg(i));
    ASSERT_TRUE(waitForUploads(1)) << "the 50th click uploads without any time passing";
    EXPECT_EQ(clickBatchSizes(), std::vector<int>{50});
    EXPECT_EQ(service.usage().clickedLinks().first(), QStringLiteral("link-1"));
    EXPECT_EQ(diagnostics.last(), QStringLiteral("Flushed 50 event(s)"));

    // This logger has its own queue, but the service and the diagnostics are shared with the first
    // one, so the totals below run on: 2 uploads, of sizes 50 and 49.
    InteractionsLogger partial(client, scheduler, sink());
    for (int i = 1; i <= 49; ++i)
        logLinkClick(partial, QStringLiteral("late-%1").arg(i));
    scheduler.advance(4999ms);
    EXPECT_TRUE(staysQuiet(service.requestsLogged()));
    scheduler.advance(1ms);
    ASSERT_TRUE(waitForUploads(2));
    EXPECT_EQ(clickBatchSizes(), (std::vector<int>{50, 49}));
    EXPECT_EQ(service.usage().clickUploads.back().userId, adaId);
}

TEST_F(UsageServiceTest, UnavailableServiceIsRetriedAfterTwoThenFourSecondsAndSuccessResetsThePause)
{
    // Two refusals cover the first upload and the first retry; the second retry succeeds.
    armFault(FaultKind::Unavailable, 2);
    InteractionsLogger logger(client, scheduler, sink());
    logLinkClick(logger, QStringLiteral("a"));
    scheduler.advance(5s);
    ASSERT_TRUE(waitForUploads(1));
    EXPECT_EQ(diagnostics.last().left(22), QStringLiteral("Flush failed; retrying"));

    // `uploads` is the running total. Virtual time does not move while an answer is on its way, so
    // with the first upload at 5 s the retries fall at 7 s (5 + 2) and 11 s (7 + 4).
    for (const auto &[pause, uploads] : {std::pair{2s, 2}, std::pair{4s, 3}}) {
        SCOPED_TRACE(pause.count());
        scheduler.advance(pause - 1ms);
        EXPECT_TRUE(staysQuiet(service.requestsLogged()));
        scheduler.advance(1ms);
        ASSERT_TRUE(waitForUploads(uploads));
    }
    EXPECT_EQ(diagnostics.last(), QStringLiteral("Flushed 1 event(s)"));
    EXPECT_EQ(service.usage().clickedLinks(), QStringList{QStringLiteral("a")}) << "sent once, in the end";
    EXPECT_EQ(service.faults().hitCount(FaultKind::Unavailable), 2);

    // After the success a new click waits the ordinary interval, not a retry pause.
    logLinkClick(logger, QStringLiteral("b"));
    scheduler.advance(4999ms);
    EXPECT_TRUE(staysQuiet(service.requestsLogged()));
    scheduler.advance(1ms);
    ASSERT_TRUE(waitForUploads(4));
    EXPECT_EQ(service.usage().clickedLinks().last(), QStringLiteral("b"));
}

TEST_F(UsageServiceTest, RejectedBatchIsDroppedAndTheNextGoesAtOnce)
{
    armFault(FaultKind::BadRequest, 1);
    InteractionsLogger logger(client, scheduler, sink());
    for (int i = 1; i <= 50; ++i)
        logLinkClick(logger, QStringLiteral("stale-%1").arg(i));
    logLinkClick(logger, QStringLiteral("fresh")); // joins the queue while the first batch is out
    // One line for the rejected batch of 50 and one for the single fresh click.
    ASSERT_TRUE(waitForUploads(2)) << "no time passes between the refusal and the next batch";
    EXPECT_TRUE(diagnostics.first().startsWith(QStringLiteral("Batch rejected; dropping stale events")))
        << diagnostics.first().toStdString();
    EXPECT_EQ(diagnostics.last(), QStringLiteral("Flushed 1 event(s)"));
    EXPECT_EQ(service.usage().clickedLinks(), QStringList{QStringLiteral("fresh")});
    EXPECT_EQ(logger.consecutiveFailures(), 0);
    EXPECT_EQ(logger.queuedCount(), 0u);
}

TEST_F(UsageServiceTest, PendingRetryHoldsBackEvenAFullBatch)
{
    armFault(FaultKind::Unavailable, 1);
    InteractionsLogger logger(client, scheduler, sink());
    logLinkClick(logger, QStringLiteral("first"));
    // Sends the single event without waiting out the 5 s interval; the 503 then leaves a 2 s retry
    // pending.
    logger.flush();
    ASSERT_TRUE(waitForUploads(1));
    ASSERT_EQ(logger.consecutiveFailures(), 1);

    // Taken before the clicks, so that an upload set off by the 50th of them would show.
    const quint64 before = service.requestsLogged();
    for (int i = 1; i <= 60; ++i)
        logLinkClick(logger, QStringLiteral("held-%1").arg(i));
    EXPECT_TRUE(staysQuiet(before)) << "a full batch waits for the retry timer";
    scheduler.advance(2s);
    // The failed event is still in the queue ahead of the 60 new ones, which makes 61: a batch of
    // 50, then the remaining 11 with no further time passing. With the 503 that is three
    // diagnostic lines.
    ASSERT_TRUE(waitForUploads(3));
    EXPECT_EQ(clickBatchSizes(), (std::vector<int>{50, 11}));
    EXPECT_EQ(service.usage().clickedLinks().first(), QStringLiteral("first"));
}

// The events the application records pass the service's checks, in the order they were recorded.
TEST_F(UsageServiceTest, SessionAndFeatureEventsReachTheServiceInOneBatch)
{
    AnalyticsLogger logger(client, scheduler, sink());
    logger.startSession();
    trackFeatureUsed(logger, QStringLiteral("onboarding_welcome_shown"),
                     nlohmann::ordered_json{{"feature", "x"}, {"step", 1}});
    // Ending the session adds the third event and flushes, so no interval has to pass.
    logger.endSessionAndFlush();
    ASSERT_TRUE(waitForUploads(1));
    EXPECT_EQ(diagnostics.last(), QStringLiteral("Flushed 3 event(s)"));
    EXPECT_EQ(service.usage().eventTypes(), (QStringList{QStringLiteral("session_started"), QStringLiteral("feature_used"),
                                                         QStringLiteral("session_ended")}));
    const auto &feature = service.usage().eventUploads.front().items.at(1);
    EXPECT_EQ(feature.at("metadata"), (nlohmann::ordered_json{{"feature", "x"}, {"step", 1}}));
    // `at` throws when the key is missing, so the field has to be present and null.
    EXPECT_TRUE(feature.at("entity_id").is_null());
    EXPECT_TRUE(QString::fromStdString(feature.at("client_timestamp").get<std::string>()).endsWith(u'Z'));
}

} // namespace
} // namespace quellory
