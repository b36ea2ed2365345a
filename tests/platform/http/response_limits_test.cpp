// Size caps and the overall deadline of NetworkTransport, over a loopback server that misbehaves:
// an endless body, a body larger than it may be, a trickle that never lets the idle time-out fire.

#include "platform/http/network_transport.h"

#include "platform/http/http_client.h"

#include "local_server.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

constexpr QByteArrayView kChunkedHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                        "Transfer-Encoding: chunked\r\n\r\n";

// Writes `piece` as one chunk every `every` until the client goes away. The timer belongs to the
// socket, so it stops with it.
void keepSending(QTcpSocket &socket, QByteArray piece, std::chrono::milliseconds every)
{
    auto *timer = new QTimer(&socket);
    QObject::connect(timer, &QTimer::timeout, &socket, [&socket, piece] {
        if (socket.state() == QAbstractSocket::ConnectedState && socket.bytesToWrite() < 4 * 1024 * 1024)
            socket.write(LocalServer::chunk(piece));
    });
    timer->start(every);
}

class ResponseLimitsTest : public NetworkClientFixture {};

// An ordinary request needs no limits of its own: the table caps an answer that never ends.
TEST_F(ResponseLimitsTest, anEndlessBodyFailsAtTheOrdinaryCap)
{
    LocalServer server([](const ReceivedRequest &, QTcpSocket &socket) {
        socket.write(kChunkedHead.toByteArray());
        keepSending(socket, QByteArray(256 * 1024, ' '), 1ms);
    });
    RequestOptions options;
    options.receiveTimeout = 10s;
    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = await(client.get(server.url("/endless"), {}, options));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::tooLarge) << outcome.error->toString().toStdString();
    EXPECT_FALSE(outcome.error->response());
    EXPECT_TRUE(outcome.error->message().contains(
        QString::number(responseLimitsFor(ResponseKind::ordinary).maxBodyBytes)))
        << outcome.error->message().toStdString();
    EXPECT_LT(elapsed.elapsed(), 8000);
}

TEST_F(ResponseLimitsTest, aBodyReadWholeIsHeldToItsCap)
{
    constexpr qint64 cap = 4096;
    struct Case {
        const char *name;
        std::function<void(QTcpSocket &)> answer;
        std::optional<HttpErrorKind> expected;
    };
    const QByteArray atCap = '"' + QByteArray(cap - 2, 'a') + '"';
    const std::vector<Case> cases = {
        {"exactly the cap is read",
         [atCap](QTcpSocket &socket) { LocalServer::respond(socket, 200, atCap); }, std::nullopt},
        {"one byte past the cap, with its length",
         [atCap](QTcpSocket &socket) { LocalServer::respond(socket, 200, atCap + ' '); },
         HttpErrorKind::tooLarge},
        {"past the cap in chunks, without a length",
         [](QTcpSocket &socket) {
             socket.write(kChunkedHead.toByteArray());
             for (int i = 0; i < 8; ++i)
                 socket.write(LocalServer::chunk(QByteArray(1024, ' ')));
             socket.write("0\r\n\r\n");
         },
         HttpErrorKind::tooLarge},
        // A huge announced length is refused before any of it arrives; the server never sends it.
        {"an announced length past the cap",
         [](QTcpSocket &socket) {
             socket.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                          "Content-Length: 10000000000\r\n\r\n[");
         },
         HttpErrorKind::tooLarge},
        // An unsuccessful answer's body is read whole too.
        {"a failed answer past the cap",
         [](QTcpSocket &socket) { LocalServer::respond(socket, 500, QByteArray(cap * 4, 'x'), "text/html"); },
         HttpErrorKind::tooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer server([&c](const ReceivedRequest &, QTcpSocket &socket) { c.answer(socket); });
        RequestOptions options;
        options.receiveTimeout = 5s;
        options.limits = ResponseLimits{cap, 0, 0ms};
        QElapsedTimer elapsed;
        elapsed.start();
        const auto outcome = await(client.get(server.url("/thing"), {}, options));
        if (!c.expected) {
            ASSERT_TRUE(outcome.response) << outcome.error->toString().toStdString();
            EXPECT_EQ(outcome.response->json().get<std::string>().size(), std::size_t(cap - 2));
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind(), *c.expected) << outcome.error->toString().toStdString();
        EXPECT_LT(elapsed.elapsed(), 4000) << "refused as soon as the cap is passed";
    }
}

// Each arrival resets the idle time-out; only the overall deadline ends a transfer that trickles.
TEST_F(ResponseLimitsTest, aTrickleFailsAtTheDeadlineThoughItIsNeverIdle)
{
    LocalServer server([](const ReceivedRequest &, QTcpSocket &socket) {
        socket.write(kChunkedHead.toByteArray() + LocalServer::chunk("["));
        keepSending(socket, "1,", 20ms);
    });
    RequestOptions options;
    options.receiveTimeout = 400ms; // far longer than the gaps between bytes
    options.limits = ResponseLimits{1024 * 1024, 0, 900ms};
    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = await(client.get(server.url("/trickle"), {}, options));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::receiveTimeout) << outcome.error->toString().toStdString();
    EXPECT_TRUE(outcome.error->message().contains(QStringLiteral("900 ms in all")))
        << outcome.error->message().toStdString();
    EXPECT_GE(elapsed.elapsed(), 800);
    EXPECT_LT(elapsed.elapsed(), 5000);
}

// A stream has no total: it may run for hours. One line that never ends is what it may not do.
TEST_F(ResponseLimitsTest, aStreamIsCappedPerLineNotInTotal)
{
    struct Case {
        const char *name;
        QByteArray piece; // sent again and again
        bool fails;
    };
    const std::vector<Case> cases = {
        {"short events, far more than the line cap in all", "data: {\"type\":\"ping\"}\r\n\r\n", false},
        {"one line that never ends", QByteArray(512, 'x'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer server([&c](const ReceivedRequest &, QTcpSocket &socket) {
            socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n");
            keepSending(socket, c.piece, 1ms);
        });
        RequestOptions options;
        options.responseType = ResponseType::stream;
        options.responseKind = ResponseKind::eventStream;
        options.limits = ResponseLimits{0, 4096, 0ms};
        options.receiveTimeout = 5s;
        const auto outcome = await(client.get(server.url("/events"), {}, options));
        ASSERT_TRUE(outcome.response) << outcome.error->toString().toStdString();
        const auto stream = outcome.response->stream;
        ASSERT_TRUE(stream);

        qint64 received = 0;
        QElapsedTimer elapsed;
        elapsed.start();
        while (!stream->isFinished() && received < 16 * 1024 && elapsed.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            received += stream->readAll().size();
        }
        if (c.fails) {
            ASSERT_TRUE(stream->error());
            try {
                stream->rethrowIfFailed();
            } catch (const HttpError &error) {
                EXPECT_EQ(error.kind(), HttpErrorKind::tooLarge);
                EXPECT_TRUE(error.message().contains(QStringLiteral("line longer than 4096")))
                    << error.message().toStdString();
            }
            EXPECT_LE(received, 4096) << "nothing of the overlong line is handed on";
        } else {
            EXPECT_FALSE(stream->error());
            EXPECT_GE(received, 16 * 1024);
        }
    }
}

} // namespace
