/*
 * Drives the network transport through HttpClient against servers on the loopback interface, and
 * checks what comes out: the response, or the kind of error. The first tests cover plain
 * exchanges, status rules, timeouts and cancellation; the middle ones close a scheduler's
 * transports or drop the last hold on a transport while Qt is still signalling; the rest cover
 * connecting, streaming, redirects and multipart bodies. Client and server share one thread, so
 * both sides move only while something turns the event loop, and some checks rely on no turn
 * happening between an action and its result.
 */
#include "platform/http/network_transport.h"

#include "platform/http/http_client.h"

#include "local_server.h"
#include "test_support.h"
#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Takes the request but writes nothing and leaves the connection open, so the request can end only
// from the client's side.
void neverAnswer(const ReceivedRequest &, QTcpSocket &) {}

class NetworkTransportTest : public NetworkClientFixture {};

// The server echoes the body it got, so one exchange checks both writing and reading JSON. "zeta"
// before "alpha" shows that keys are not sorted, and 40 beside 40.0 that integers and floats stay
// apart.
TEST_F(NetworkTransportTest, jsonRoundTripKeepsOrderNumbersAndHeaders)
{
    LocalServer server([](const ReceivedRequest &request, QTcpSocket &socket) {
        LocalServer::respond(socket, 201, request.body, "application/json",
                             "X-Echo: " + request.headers["x-trace"] + "\r\n");
    });
    RequestOptions options;
    options.headers.set(QStringLiteral("X-Trace"), QStringLiteral("t-1"));
    // The plus sign has to travel as %2B, since a bare one in a query is often read as a space;
    // the space itself becomes %20.
    options.query.add(QStringLiteral("q"), QStringLiteral("a+b c"));
    const Json body = {{"zeta", 40}, {"alpha", 40.0}, {"list", {1, "two"}}};

    const auto outcome = await(client.post(server.url("/items"), JsonBody{body}, options));

    // The message is evaluated only when the assertion fails, so the error is not dereferenced on
    // success.
    ASSERT_TRUE(outcome.response) << outcome.error->toString().toStdString();
    EXPECT_EQ(outcome.response->statusCode, 201);
    EXPECT_EQ(outcome.response->json().dump(), R"({"zeta":40,"alpha":40.0,"list":[1,"two"]})");
    EXPECT_EQ(outcome.response->headers.value(QStringLiteral("x-echo")), QStringLiteral("t-1"));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto &received = server.requests().front();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/items?q=a%2Bb%20c");
    EXPECT_EQ(received.headers["content-type"], "application/json; charset=utf-8");
    EXPECT_EQ(received.body, R"({"zeta":40,"alpha":40.0,"list":[1,"two"]})");
}

// Both the status and the body decide: a 200 whose body does not parse is an error, while a 204
// counts as success although an empty body is not JSON either.
TEST_F(NetworkTransportTest, answersAreJudgedByStatusAndBody)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        // Empty means that the request is expected to succeed.
        std::optional<HttpErrorKind> expectedError;
    };
    const std::vector<Case> cases = {
        {"404 with a JSON body", 404, R"({"error":"nope"})", HttpErrorKind::badResponse},
        {"500 with an HTML body", 500, "<h1>oops</h1>", HttpErrorKind::badResponse},
        {"200 that is not JSON", 200, "not json", HttpErrorKind::badResponse},
        {"204 with no body", 204, "", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server, which lives for one turn of the loop, so capturing c by
        // reference holds.
        LocalServer server([&](const ReceivedRequest &, QTcpSocket &socket) {
            LocalServer::respond(socket, c.status, c.body);
        });
        const auto outcome = await(client.get(server.url("/thing")));
        // Compared as flags first, so that the error is dereferenced below only when there is one.
        ASSERT_EQ(outcome.error.has_value(), c.expectedError.has_value());
        if (!c.expectedError)
            continue;
        EXPECT_EQ(outcome.error->kind(), *c.expectedError);
        // A bad response keeps its status and raw bytes, so a caller can still read what the
        // server said, be it JSON or HTML.
        ASSERT_TRUE(outcome.error->response());
        EXPECT_EQ(outcome.error->statusCode(), c.status);
        EXPECT_EQ(outcome.error->response()->bytes(), c.body);
    }
}

// Two ways to end a request that gets no answer, told apart by the error kind.
TEST_F(NetworkTransportTest, receiveTimeoutAndCancellationEndAWaitingRequest)
{
    LocalServer server(neverAnswer);
    QElapsedTimer elapsed;
    elapsed.start();
    RequestOptions timed;
    timed.receiveTimeout = 200ms;
    auto outcome = await(client.get(server.url("/slow"), {}, timed));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::receiveTimeout);
    // The limit is 200 ms; the lower bound leaves room for timer slack, and the upper one shows
    // that no longer default ended the request.
    EXPECT_GE(elapsed.elapsed(), 150);
    EXPECT_LT(elapsed.elapsed(), 1500);

    CancelSource cancel;
    RequestOptions cancellable;
    cancellable.cancelToken = cancel.token();
    // Fires while await() is running the event loop, with the request already waiting.
    QTimer::singleShot(50ms, [&] { cancel.cancel(); });
    outcome = await(client.get(server.url("/slow"), {}, cancellable));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);
}

// A window that closes while work it started still holds a transport on its scheduler: the running
// request ends as cancelled and later ones are refused, so the scheduler is never used again.
TEST_F(NetworkTransportTest, closingAllOnASchedulerEndsRunningRequestsAndRefusesNewOnes)
{
    LocalServer server(neverAnswer);
    // Declared before the transport that refers to it, so it is destroyed after it.
    SystemScheduler windowScheduler;
    auto windowTransport = std::make_shared<NetworkTransport>(windowScheduler);
    HttpClient windowClient{windowTransport};
    RequestOptions timed;
    // Far longer than the 50 ms until the close, so a timeout cannot be what ends the request.
    timed.receiveTimeout = 5s;
    QTimer::singleShot(50ms, [&] { NetworkTransport::closeAllOn(windowScheduler); });
    auto outcome = await(windowClient.get(server.url("/slow"), {}, timed));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);

    // Sent through the same client after the close. The server would never answer it, so the
    // cancelled result has to come from the transport.
    outcome = await(windowClient.get(server.url("/later")));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);

    // Transports on other schedulers go on.
    LocalServer answering([](const ReceivedRequest &, QTcpSocket &socket) { LocalServer::respond(socket, 200, "{}"); });
    // The fixture's client was built without windowScheduler, so the close above must not touch
    // it.
    EXPECT_FALSE(await(client.get(answering.url("/ok"))).error);
}

// Closing aborts the running requests one by one. The first one's end may run deferred deletions
// (a nested event loop in whatever it resumes), taking a finished reply out from under the loop.
TEST_F(NetworkTransportTest, closingSurvivesAnEarlierRequestsEndDeletingAFinishedReply)
{
    // Requests for any other target get no answer, which keeps "/slow" running until the close.
    LocalServer server([](const ReceivedRequest &request, QTcpSocket &socket) {
        if (request.target == "/ok")
            LocalServer::respond(socket, 200, "{}");
    });
    SystemScheduler windowScheduler;
    HttpClient windowClient{std::make_shared<NetworkTransport>(windowScheduler)};
    bool firstEnded = false;
    // Named: a coroutine lambda's captures live in the lambda object.
    const auto awaitFirst = [&]() -> QCoro::Task<> {
        const auto outcome = co_await capture(windowClient.get(server.url("/slow")));
        // A success is mapped to badResponse, so the comparison fails instead of dereferencing an
        // empty error.
        EXPECT_EQ(outcome.error ? outcome.error->kind() : HttpErrorKind::badResponse, HttpErrorKind::cancelled);
        // Runs in the middle of closeAllOn(), when the abort resumes this coroutine. It deletes
        // replies already marked with deleteLater, which is what a nested event loop could do at
        // that point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        firstEnded = true;
    };
    // A QCoro task starts at once and runs to its first suspension, so "/slow" is under way before
    // "/ok" is requested.
    auto first = awaitFirst();
    EXPECT_FALSE(await(windowClient.get(server.url("/ok"))).error);

    // No event loop turns between this call and the check, so firstEnded proves that the awaiter
    // was resumed inside the call.
    NetworkTransport::closeAllOn(windowScheduler);
    EXPECT_TRUE(firstEnded);
}

// An aborted request's awaiter may drop the last hold on its transport. The reply being aborted
// is still inside abort() then: it outlives the abort, so every listener of its end hears it, whether
// the abort came from closing the window or from the request's own cancellation.
TEST_F(NetworkTransportTest, AnAwaiterThatDropsItsTransportWhileTheRequestIsAbortedIsSafe)
{
    LocalServer server(neverAnswer);
    for (const bool closeAll : {true, false}) {
        SCOPED_TRACE(closeAll ? "closing all on the scheduler" : "cancelling the request");
        SystemScheduler windowScheduler;
        // Hides the fixture's member of the same name; this transport belongs to windowScheduler
        // and is made anew for each way of aborting.
        auto transport = std::make_shared<NetworkTransport>(windowScheduler);
        // The reference stays good when the pointer is moved, since the transport itself does not
        // move. It is used only before the abort, because the transport may be gone afterwards.
        QNetworkAccessManager &manager = transport->manager();
        // Moving the pointer leaves the client as the test's only hold on the transport, so
        // held.reset() gives up the last one on this side.
        auto held = std::make_optional<HttpClient>(std::move(transport));
        CancelSource cancel;
        RequestOptions options;
        options.cancelToken = cancel.token();
        std::optional<HttpErrorKind> ended;
        const auto awaitSlow = [&]() -> QCoro::Task<> {
            const auto outcome = co_await capture(held->get(server.url("/slow"), {}, options));
            ended = outcome.error ? outcome.error->kind() : HttpErrorKind::badResponse;
            // Reached while the abort is still on the stack, which is the moment under test.
            held.reset();
        };
        auto running = awaitSlow();
        // Replies are children of their manager, and the task has already run far enough to create
        // this one.
        const auto replies = manager.findChildren<QNetworkReply *>();
        ASSERT_EQ(replies.size(), 1);
        bool lastListenerHeard = false;
        // Qt calls slots in the order they were connected, so this one runs after those connected
        // while the request was starting. Were the reply destroyed during its signal, this slot
        // would not be reached.
        QObject::connect(replies.front(), &QNetworkReply::finished, [&] { lastListenerHeard = true; });
        // Turns the event loop for 50 ms so the request can go out before it is aborted.
        QEventLoop sent;
        QTimer::singleShot(50ms, &sent, &QEventLoop::quit);
        sent.exec();
        if (closeAll)
            NetworkTransport::closeAllOn(windowScheduler);
        else
            cancel.cancel();
        // Checked with no turn of the event loop since the abort: the awaiter and the last
        // listener must both have run within the call.
        EXPECT_EQ(ended, HttpErrorKind::cancelled);
        EXPECT_FALSE(held.has_value());
        EXPECT_TRUE(lastListenerHeard);
    }
}

// The connect limit has to fire on its own, without a refusal from the other side, so the test
// builds a port that neither accepts nor rejects.
TEST_F(NetworkTransportTest, connectTimeoutWhenTheHandshakeGoesUnanswered)
{
    // A listener with a full accept queue: the kernel drops further handshakes, so connecting hangs.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // Zero initialization leaves the port at 0, so bind() picks a free one, which getsockname()
    // reads back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // On Linux a backlog of 0 still has room for one finished connection. The first filler takes
    // it, and as accept() is never called the place is not freed.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    const quint16 port = ntohs(address.sin_port);
    QTcpSocket filler;
    filler.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(filler.waitForConnected(1000));
    QTcpSocket secondFiller;
    // Not waited for, as this connection may never complete; it only adds pressure on the queue.
    secondFiller.connectToHost(QHostAddress::LocalHost, port);

    RequestOptions options;
    options.connectTimeout = 300ms;
    // With 5 s here against 300 ms for connecting, the error kind shows which of the two limits
    // ended the request.
    options.receiveTimeout = 5s;
    const auto outcome = await(client.get(QStringLiteral("http://127.0.0.1:%1/x").arg(port), {}, options));
    ::close(listener);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::connectTimeout);
}

// The server holds back the end of the body until the test has read the first chunk, so a client
// that waited for the whole body could not pass.
TEST_F(NetworkTransportTest, streamedResponseDeliversChunksBeforeTheEnd)
{
    // Becomes null if the socket is deleted, so the assertion before the later write catches a
    // lost connection.
    QPointer<QTcpSocket> connection;
    LocalServer server([&](const ReceivedRequest &, QTcpSocket &socket) {
        connection = &socket;
        socket.write(
            "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n" +
            LocalServer::chunk("data: 1\n\n"));
    });
    RequestOptions options;
    options.responseType = ResponseType::stream;
    options.receiveTimeout = 2s;
    // Returns although the body is still open: with a stream, the response is handed over before
    // the transfer ends.
    const auto outcome = await(client.get(server.url("/events"), {}, options));
    ASSERT_TRUE(outcome.response);
    auto stream = outcome.response->stream;
    ASSERT_TRUE(stream);
    EXPECT_EQ(outcome.response->headers.value(QStringLiteral("Content-Type")),
              QStringLiteral("text/event-stream"));

    EXPECT_EQ(QCoro::waitFor(stream->next()), QByteArray("data: 1\n\n"));
    // The closing zero chunk has not been sent yet, so the stream must still count as running.
    EXPECT_FALSE(stream->isFinished());

    ASSERT_TRUE(connection);
    // The second chunk and the zero chunk that ends the body go out together; the reader must
    // still get the data first and the end after it.
    connection->write(LocalServer::chunk("data: 2\n\n") + "0\r\n\r\n");
    EXPECT_EQ(QCoro::waitFor(stream->next()), QByteArray("data: 2\n\n"));
    // An empty optional marks the end. The two checks below tell a proper end from a transfer that
    // broke off.
    EXPECT_EQ(QCoro::waitFor(stream->next()), std::nullopt);
    EXPECT_TRUE(stream->atEnd());
    EXPECT_FALSE(stream->error());
}

// Giving up the stream is the only thing the client does here; the closed connection is observed
// from the server's side.
TEST_F(NetworkTransportTest, droppingAStreamStopsTheTransfer)
{
    QPointer<QTcpSocket> connection;
    LocalServer server([&](const ReceivedRequest &, QTcpSocket &socket) {
        connection = &socket;
        socket.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + LocalServer::chunk("first"));
    });
    RequestOptions options;
    options.responseType = ResponseType::stream;
    auto outcome = await(client.get(server.url("/events"), {}, options));
    ASSERT_TRUE(outcome.response);
    ASSERT_TRUE(connection);
    bool closed = false;
    QObject::connect(connection, &QTcpSocket::disconnected, [&] { closed = true; });
    // The response owns the test's hold on the stream, so resetting it lets go of both. This is
    // why outcome is not const.
    outcome.response.reset();
    QElapsedTimer waited;
    waited.start();
    // Keeps handling events until the server's socket reports the disconnect, and gives up after 2
    // s so a transfer that goes on fails the test instead of hanging it.
    while (!closed && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(closed);
}

// A stream's reader is resumed from inside the reply's readyRead, and may drop the last hold on its
// transport there (a window closed while a reply streams in). Qt goes on using the reply after the
// handlers return: the reply outlives the signal, and goes once the event loop turns.
TEST_F(NetworkTransportTest, AStreamReaderThatDropsItsTransportOnAChunkLeavesTheReplyToItsSignal)
{
    QPointer<QTcpSocket> connection;
    LocalServer server([&](const ReceivedRequest &, QTcpSocket &socket) {
        connection = &socket;
        // Only the headers go out, so the reader gets its stream and then waits in next() until
        // the test sends a chunk.
        socket.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    });
    SystemScheduler windowScheduler;
    auto transport = std::make_shared<NetworkTransport>(windowScheduler);
    // Turns null when the manager is destroyed, which lets the last check watch for that without
    // touching a dead object.
    const QPointer<QNetworkAccessManager> manager = &transport->manager();
    auto held = std::make_optional<HttpClient>(std::move(transport));
    RequestOptions options;
    options.responseType = ResponseType::stream;
    QPointer<QNetworkReply> reply;
    // Stays empty until the reader has passed the drop, so "not reached yet" differs from "the
    // reply was gone".
    std::optional<bool> replyLivedAtTheDrop;
    const auto read = [&]() -> QCoro::Task<> {
        const auto outcome = co_await capture(held->get(server.url("/events"), {}, options));
        // Leaving early keeps reply null, so the wait for it below times out and fails the test.
        if (!outcome.response || !outcome.response->stream)
            co_return;
        const auto stream = outcome.response->stream;
        reply = manager->findChildren<QNetworkReply *>().value(0);
        co_await stream->next();
        held.reset();
        // Read straight after the drop, before control returns to the signal that resumed this
        // coroutine.
        replyLivedAtTheDrop = !reply.isNull();
    };
    auto running = read();
    // The reader sets reply and goes on to next() without a pause, so once both pointers are set
    // it is waiting for the chunk.
    ASSERT_TRUE(waitUntil([&] { return connection && reply; }, 2s));
    connection->write(LocalServer::chunk("data: 1\n\n"));
    ASSERT_TRUE(waitUntil([&] { return replyLivedAtTheDrop.has_value(); }, 2s));
    EXPECT_TRUE(*replyLivedAtTheDrop) << "the reply outlives the signal that delivered the chunk";
    // The manager must also go in the end: keeping the reply for its signal may delay the cleanup
    // but not prevent it.
    EXPECT_TRUE(waitUntil([&] { return manager.isNull(); }, 2s)) << "the manager goes once the signal is over";
}

TEST_F(NetworkTransportTest, redirectsAreFollowedOnlyWithinTheOrigin)
{
    // Shares host and scheme with the other server and differs only in port, which is enough to
    // make it another origin. Declared first because the second handler refers to it.
    LocalServer other(
        [](const ReceivedRequest &, QTcpSocket &socket) { LocalServer::respond(socket, 200, "{}"); });
    LocalServer server([&](const ReceivedRequest &request, QTcpSocket &socket) {
        if (request.target == "/same")
            LocalServer::respond(socket, 302, "", "text/plain", "Location: /final\r\n");
        else if (request.target == "/away")
            LocalServer::respond(socket, 302, "", "text/plain",
                                 "Location: " + other.url("/stolen").toUtf8() + "\r\n");
        else
            LocalServer::respond(socket, 200, R"({"landed":true})");
    });
    RequestOptions options;
    // Credentials are the reason the origin matters: following "/away" could hand this header to a
    // different server.
    options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer secret"));

    const auto followed = await(client.get(server.url("/same"), {}, options));
    ASSERT_TRUE(followed.response);
    EXPECT_EQ(followed.response->json(), Json({{"landed", true}}));

    // The redirect is not followed, so the 302 itself becomes the result and is reported as a bad
    // response.
    const auto refused = await(client.get(server.url("/away"), {}, options));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->kind(), HttpErrorKind::badResponse);
    EXPECT_EQ(refused.error->statusCode(), 302);
    // Shows that no request reached the other origin at all, with or without the header.
    EXPECT_TRUE(other.requests().empty());
}

// Sends one form twice, the second time from a copy of the first request, so the parts must be
// available again after they have been sent once.
TEST_F(NetworkTransportTest, multipartBodyCanBeSentAgain)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("file from disk");
    // The form is given a path, not this object, so the bytes must have left the write buffer
    // before the file is read.
    file.flush();
    LocalServer server(
        [](const ReceivedRequest &, QTcpSocket &socket) { LocalServer::respond(socket, 200, "{}"); });

    MultipartForm form;
    form.addField(QStringLiteral("title"), QStringLiteral("Notes"));
    // One file part comes from memory and the next from disk, so both sources are put through the
    // resend.
    form.addFile(QStringLiteral("inline"), QStringLiteral("a.txt"), "bytes in memory",
                 QStringLiteral("text/plain"));
    form.addFileFromPath(QStringLiteral("upload"), file.fileName(), QStringLiteral("disk.txt"));
    const auto first = await(client.post(server.url("/upload"), form));
    ASSERT_TRUE(first.response);
    const auto second = await(client.request(first.response->request.copyForResend()));
    ASSERT_TRUE(second.response);

    ASSERT_EQ(server.requests().size(), 2u);
    for (const auto &received : server.requests()) {
        // Only the prefix is compared, which leaves the boundary's value open.
        EXPECT_TRUE(received.headers["content-type"].startsWith("multipart/form-data; boundary="));
        // Both recorded requests must hold every part; a source left at its end by the first send
        // would show up as text absent from the second.
        for (const char *expected : {"name=\"title\"", "Notes", "filename=\"a.txt\"", "bytes in memory",
                                     "filename=\"disk.txt\"", "file from disk"})
            EXPECT_TRUE(received.body.contains(expected)) << expected;
    }
}

} // namespace
