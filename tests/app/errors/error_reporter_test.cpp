/*
 * Runs the error reporter and its upload queue against a fake HTTP transport, so that tests can
 * read the very request that would go out. A captured failure is filtered, turned into JSON and
 * queued, and the uploader posts it at once; as the fixture's transport answers immediately, the
 * result can be checked right after the capture call. Traces and spans also pass a sampling draw,
 * which the fixture fixes to a chosen number. The last two tests drive the uploader without a
 * reporter.
 */
#include "app/errors/error_reporter.h"

#include "core/api/api_error.h"
#include "platform/http/fake_transport.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Has to stay above endpoint, which is built from it: globals in one file are initialized in the
// order they are written. It mixes upper and lower case, and parsing must return it unchanged.
const QString key = QStringLiteral("0123456789abcdef0123456789ABCDEF");
const QString endpoint = "https://" + key + "@reports.example.org/4242";
// What endpoint turns into: the key leaves the address, and the project number moves between /api/
// and /events.
const QString postUrl = QStringLiteral("https://reports.example.org/api/4242/events");

TEST(ReportingEndpointTest, AcceptsOnlyAKeyedHttpsProjectUrl)
{
    struct Case {
        QString text;
        bool usable;
    };
    // A trailing slash is accepted. The refused rows each lack something: the text itself, https,
    // a key of full length, any key, the project number, or the form of a URL.
    const Case cases[] = {
        {endpoint, true},
        {"https://" + key + "@reports.example.org/4242/", true},
        {QString(), false},
        {"http://" + key + "@reports.example.org/4242", false},
        {"https://abc@reports.example.org/4242", false},
        {"https://reports.example.org/4242", false},
        {"https://" + key + "@reports.example.org/", false},
        {"not a url", false},
    };
    for (const auto &[text, usable] : cases)
        EXPECT_EQ(ReportingEndpoint::parse(text).has_value(), usable) << text.toStdString();

    const auto parsed = ReportingEndpoint::parse(endpoint);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->postUrl, postUrl);
    EXPECT_EQ(parsed->publicKey, key);
    EXPECT_EQ(parsed->projectId, QStringLiteral("4242"));
}

struct Fixture {
    // Each draw returns the same random number. The default of 0.0 is below the default sample
    // rate, so traces are kept unless a test asks otherwise.
    explicit Fixture(QString url, double random = 0.0)
        : transport(std::make_shared<FakeTransport>()),
          reporter(ErrorReportingOptions{.endpoint = std::move(url)},
                   {.transport = transport, .random = [random] { return random; }, .now = {}})
    {
        // Answers at once with success, so an upload is over by the time the capture call returns.
        transport->setHandler(
            [](const RequestOptions &) { return FakeTransport::Answer::json(Json::object()); });
    }
    // Call this only after a request has been sent; std::get throws if its body is not JSON.
    Json lastBody() const { return std::get<JsonBody>(transport->lastRequest().body).value; }

    // Declared before reporter, whose construction uses it: the order of declaration decides, not
    // that of the initializer list.
    std::shared_ptr<FakeTransport> transport;
    ErrorReporter reporter;
};

TEST(ErrorReporterTest, WithoutEndpointKeepsAndSendsNothing)
{
    // The second address has no key, so it is refused and must leave the reporter as inactive as
    // an empty one does.
    for (const QString &url : {QString(), QStringLiteral("https://nokey.example/1")}) {
        Fixture fixture(url);
        EXPECT_FALSE(fixture.reporter.isEnabled());
        fixture.reporter.addBreadcrumb({.category = QStringLiteral("http"), .message = QStringLiteral("x")});
        EXPECT_FALSE(fixture.reporter.captureFailure(std::make_exception_ptr(std::runtime_error("boom"))));
        EXPECT_FALSE(fixture.reporter.captureTransaction({}));
        EXPECT_FALSE(fixture.reporter.captureSpan({}));
        EXPECT_TRUE(fixture.reporter.breadcrumbs().empty());
        EXPECT_EQ(fixture.reporter.uploader().queuedCount(), 0u);
        EXPECT_TRUE(fixture.transport->requests().empty());
    }
}

TEST(ErrorReporterTest, ADefaultBuildHasReportingOff)
{
    EXPECT_EQ(ErrorReportingOptions().endpoint, QString());
    EXPECT_EQ(ErrorReportingOptions().environment, QStringLiteral("production"));
    // About one trace in ten is kept by default.
    EXPECT_DOUBLE_EQ(ErrorReportingOptions().traceSampleRate, 0.1);
    EXPECT_FALSE(ErrorReportingOptions().breadcrumbsFromLogLines);
}

TEST(ErrorReporterTest, PostsScrubbedEventsWithTheKeyOnlyInTheHeader)
{
    Fixture fixture(endpoint);
    fixture.reporter.setUser(QStringLiteral("user-1"));
    fixture.reporter.addBreadcrumb({.category = QStringLiteral("console"), .message = QStringLiteral("log")});
    fixture.reporter.addBreadcrumb({.type = QStringLiteral("http"),
                                    .category = QStringLiteral("http"),
                                    .data = {{"url", "/tasks/9?token=t"}}});
    ApiError failure(QStringLiteral("GET https://x/tasks/123?token=abc#frag failed"));
    failure.statusCode = 500;

    ASSERT_TRUE(fixture.reporter.captureFailure(std::make_exception_ptr(failure)));

    ASSERT_EQ(fixture.transport->requests().size(), 1u);
    const RequestOptions &request = fixture.transport->lastRequest();
    EXPECT_EQ(request.method, HttpMethod::post);
    EXPECT_EQ(request.url().toString(), postUrl);
    EXPECT_EQ(request.headers.value(QLatin1String(ReportingEndpoint::keyHeader)), key);
    const Json body = fixture.lastBody();
    const std::string text = body.dump();
    // The status is put in front of the message, the number in the path becomes :id, and the query
    // and fragment are gone.
    EXPECT_EQ(body["exception"]["values"][0]["value"], "ApiError(500): GET https://x/tasks/:id failed");
    EXPECT_EQ(body["environment"], "production");
    EXPECT_EQ(body["user"], Json({{"id", "user-1"}}));
    // Two were added; the console one does not reach the body.
    EXPECT_EQ(body["breadcrumbs"].size(), 1u);
    // This is a plain substring search over the whole body, so a new field or value that merely
    // contains "log" would fail it as well.
    for (const QString &secret :
         {QStringLiteral("token"), QStringLiteral("frag"), key, QStringLiteral("log")})
        EXPECT_EQ(text.find(secret.toStdString()), std::string::npos) << secret.toStdString();
    EXPECT_EQ(fixture.reporter.uploader().queuedCount(), 0u);

    fixture.reporter.setUser(std::nullopt);
    ASSERT_TRUE(fixture.reporter.captureFailure(std::make_exception_ptr(std::runtime_error("x"))));
    // Clearing the user leaves the field out altogether instead of sending an empty one.
    EXPECT_FALSE(fixture.lastBody().contains("user"));
}

TEST(ErrorReporterTest, AScopedCaptureLabelsOnlyItsOwnEvent)
{
    Fixture fixture(endpoint);
    const auto failure = std::make_exception_ptr(std::runtime_error("boom"));
    const ReportScope scope{.tags = {{QStringLiteral("reminder.operation"), QStringLiteral("reschedule")}},
                            .contexts = {{"reminder_failure", {{"failures", 2}}}}};

    ASSERT_TRUE(fixture.reporter.captureFailure(failure, scope));
    EXPECT_EQ(fixture.lastBody()["tags"], Json({{"reminder.operation", "reschedule"}}));
    EXPECT_EQ(fixture.lastBody()["contexts"], Json({{"reminder_failure", {{"failures", 2}}}}));

    // The same failure without a scope: tags and contexts of the first capture must not linger,
    // not even as empty objects.
    ASSERT_TRUE(fixture.reporter.captureFailure(failure));
    EXPECT_FALSE(fixture.lastBody().contains("tags"));
    EXPECT_FALSE(fixture.lastBody().contains("contexts"));
}

TEST(ErrorReporterTest, FilteredFailuresAreNotSent)
{
    Fixture fixture(endpoint);
    ApiError conflict(QStringLiteral("Changed elsewhere"));
    conflict.statusCode = 409;
    // A conflict is dropped by the filter, so the capture returns nothing and the transport is
    // never reached.
    EXPECT_FALSE(fixture.reporter.captureFailure(std::make_exception_ptr(conflict)));
    EXPECT_TRUE(fixture.transport->requests().empty());
}

TEST(ErrorReporterTest, KeepsTheNewestBreadcrumbsUpToTheLimit)
{
    auto transport = std::make_shared<FakeTransport>();
    // Built by hand because Fixture offers no way to set the breadcrumb limit.
    ErrorReporter reporter({.endpoint = endpoint, .maxBreadcrumbs = 3}, {.transport = transport});
    for (int i = 0; i < 5; ++i)
        reporter.addBreadcrumb({.category = QStringLiteral("nav"), .message = QString::number(i)});
    // Of the messages 0 to 4 the two oldest fall out, which leaves 2, 3 and 4 in the order they
    // were added.
    ASSERT_EQ(reporter.breadcrumbs().size(), 3u);
    EXPECT_EQ(reporter.breadcrumbs().front().message, QStringLiteral("2"));
    EXPECT_EQ(reporter.breadcrumbs().back().message, QStringLiteral("4"));
}

// Uses an operation that is not a click. Click transactions are dropped by the filter, and a
// missing result could then not be put down to sampling.
ReportEvent navigationTo(const char *route)
{
    ReportEvent transaction;
    transaction.trace = ReportTrace{QStringLiteral("navigation"), QString::fromUtf8(route), Json::object()};
    return transaction;
}

TEST(ErrorReporterTest, SamplesTracesAtTheConfiguredRate)
{
    struct Case {
        double random;
        bool kept;
    };
    // A trace is kept when the draw lies below the rate of 0.1: 0.099 passes, while 0.1 itself
    // does not.
    for (const auto &[random, kept] :
         {Case{0.0, true}, Case{0.099, true}, Case{0.1, false}, Case{0.9, false}}) {
        Fixture fixture(endpoint, random);
        EXPECT_EQ(fixture.reporter.captureTransaction(navigationTo("/tasks")), kept) << random;
        EXPECT_EQ(fixture.reporter.captureSpan({QStringLiteral("GET /a?b=1"), Json::object()}), kept)
            << random;
        // Failures are never sampled away.
        EXPECT_TRUE(fixture.reporter.captureFailure(std::make_exception_ptr(std::runtime_error("x"))));
    }
}

TEST(ErrorReporterTest, RecordsNamedRoutesOnly)
{
    struct Case {
        std::optional<QString> from;
        std::optional<QString> to;
        std::optional<Json> breadcrumbData;
    };
    const QString id = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    // The target decides whether anything is recorded: when it is absent or not a route, there is
    // no breadcrumb and no request. An origin that is absent or not a route only leaves out the
    // from entry. Targets are scrubbed too, so a note's id with ?x=1 behind it becomes /notes/:id.
    const Case cases[] = {
        {QStringLiteral("/today"), QStringLiteral("/tasks/:id"),
         Json({{"to", "/tasks/:id"}, {"from", "/today"}})},
        {std::nullopt, "/notes/" + id + "?x=1", Json({{"to", "/notes/:id"}})},
        {QStringLiteral("quellory.not-a-screen"), QStringLiteral("/inbox"), Json({{"to", "/inbox"}})},
        {QStringLiteral("/today"), QStringLiteral("quellory.not-a-screen"), std::nullopt},
        {QStringLiteral("/today"), std::nullopt, std::nullopt},
    };
    for (const auto &[from, to, breadcrumbData] : cases) {
        Fixture fixture(endpoint);
        fixture.reporter.recordNavigation(from, to);
        ASSERT_EQ(fixture.reporter.breadcrumbs().size(), breadcrumbData ? 1u : 0u);
        ASSERT_EQ(fixture.transport->requests().size(), breadcrumbData ? 1u : 0u);
        if (!breadcrumbData)
            continue;
        EXPECT_EQ(fixture.reporter.breadcrumbs().front().data, *breadcrumbData);
        // The transaction is named after the same scrubbed target as the breadcrumb.
        EXPECT_EQ(fixture.lastBody()["transaction"], (*breadcrumbData)["to"]);
    }
}

TEST(ErrorReportUploaderTest, BoundsTheQueueWhileTheServiceIsSlow)
{
    auto transport = std::make_shared<FakeTransport>();
    // The held answer does not arrive, so the first upload stays under way and the later events
    // pile up behind it.
    transport->setHandler(
        [](const RequestOptions &) { return FakeTransport::Answer::json(Json::object()).held(); });
    ErrorReportUploader uploader(endpoint, transport);
    // Events are still accepted when the queue is full, so the caller is never told of the limit.
    // The count of 40 has to stay above maxQueued for the check below to mean anything.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(uploader.enqueue({{"n", i}}));
    EXPECT_EQ(uploader.queuedCount(), ErrorReportUploader::maxQueued);
    // Uploads go one at a time: nothing else is posted while the first waits for its answer.
    EXPECT_EQ(transport->requests().size(), 1u);
}

TEST(ErrorReportUploaderTest, KeepsAnEventAfterATemporaryFailureAndDropsARefusedOne)
{
    struct Case {
        const char *name;
        FakeTransport::Answer first;
        std::size_t queuedAfter;
    };
    // No answer, 503 and 429 count as temporary and keep the event. A 400 will not get better by
    // repeating, so the event leaves the queue just as a delivered one does.
    const Case cases[] = {
        {"no answer", FakeTransport::Answer::fail(HttpErrorKind::connectionError), 1},
        {"server trouble", FakeTransport::Answer::empty(503), 1},
        {"throttled", FakeTransport::Answer::empty(429), 1},
        {"refused", FakeTransport::Answer::empty(400), 0},
        {"delivered", FakeTransport::Answer::empty(202), 0},
    };
    for (const auto &[name, first, queuedAfter] : cases) {
        auto transport = std::make_shared<FakeTransport>();
        bool answered = false;
        // The first request gets the row's answer and later ones a 200. The captures are
        // references, so the handler must not be called once this pass of the loop is over.
        transport->setHandler([&](const RequestOptions &) {
            auto answer = answered ? FakeTransport::Answer::empty(200) : first;
            answered = true;
            return answer;
        });
        ErrorReportUploader uploader(endpoint, transport);
        LogCapture log;
        uploader.enqueue({{"n", 1}});
        EXPECT_EQ(uploader.queuedCount(), queuedAfter) << name;
        // After a temporary failure the uploader rests with the event still queued; it does not
        // send again until flush is called.
        EXPECT_FALSE(uploader.isSending()) << name;
        testing::runToEnd(uploader.flush());
        EXPECT_EQ(uploader.queuedCount(), 0u) << name;
        // A kept event costs a second request on flush, so 503 gives 1 + 1 = 2. After a 400 the
        // queue is empty and the count stays at 1 + 0 = 1.
        EXPECT_EQ(transport->requests().size(), 1 + queuedAfter) << name;
        // A failed upload may be logged, but the key must not show up in the log.
        EXPECT_FALSE(log.contains(key)) << name;
    }
}

} // namespace
} // namespace quellory
