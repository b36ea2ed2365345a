#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"

#include "local_server.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using Json = nlohmann::ordered_json;

namespace {

const QString kPath = QStringLiteral("/page");

// Bodies are built at two sizes: well under and well over the size parsed off the event loop, so
// both decode paths must give the same answers.
QByteArray padding(bool large)
{
    return QByteArray(large ? kBackgroundJsonBytes + 4096 : 16, 'x');
}

// What the response's data must be: the body parsed, a null value, or the body as it was sent.
enum class Expect { json, null, asSent };

struct Case {
    const char *name;
    int status;
    QByteArray (*body)(bool large);
    ResponseType type;
    std::optional<HttpErrorKind> error;
    Expect data;
};

QByteArray reasonBody(bool large)
{
    return R"({"reason":"token_expired","pad":")" + padding(large) + R"("})";
}
QByteArray htmlBody(bool large)
{
    return "<html>" + padding(large);
}
// A number past a double's range is not JSON: it must not arrive as infinity.
QByteArray overflowBody(bool large)
{
    return R"({"n":1e400,"pad":")" + padding(large) + R"("})";
}
QByteArray blankBody(bool large)
{
    return QByteArray(padding(large).size(), ' ');
}

const std::vector<Case> kCases = {
    {"200 with JSON", 200, reasonBody, ResponseType::json, std::nullopt, Expect::json},
    {"401 with a reason", 401, reasonBody, ResponseType::json, HttpErrorKind::badResponse, Expect::json},
    {"500 with HTML", 500, htmlBody, ResponseType::json, HttpErrorKind::badResponse, Expect::asSent},
    {"200 that is not JSON", 200, htmlBody, ResponseType::json, HttpErrorKind::badResponse, Expect::asSent},
    {"200 with a number past a double", 200, overflowBody, ResponseType::json, HttpErrorKind::badResponse,
     Expect::asSent},
    {"200 with a blank body", 200, blankBody, ResponseType::json, std::nullopt, Expect::null},
    {"200 asked for as bytes", 200, reasonBody, ResponseType::bytes, std::nullopt, Expect::asSent},
};

// Runs every case at both sizes through a client over `transport`, answering `body` with `answer`.
void checkEveryCase(const std::shared_ptr<Transport> &transport,
                    const std::function<QString(const Case &, const QByteArray &)> &answer)
{
    for (const bool large : {false, true}) {
        for (const Case &c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (large ? " (large)" : " (small)"));
            const QByteArray body = c.body(large);
            auto log = std::make_shared<QStringList>();
            HttpClient client(transport);
            client.addInterceptor(std::make_shared<ScriptedInterceptor>(QStringLiteral("i1"), log));
            RequestOptions options;
            options.responseType = c.type;
            const auto outcome = await(client.get(answer(c, body), {}, options));

            ASSERT_EQ(outcome.error.has_value(), c.error.has_value());
            if (c.error) {
                EXPECT_EQ(outcome.error->kind(), *c.error);
                ASSERT_TRUE(outcome.error->response());
            }
            const Response response = c.error ? *outcome.error->response() : *outcome.response;
            EXPECT_EQ(response.statusCode, c.status);
            switch (c.data) {
            case Expect::json:
                EXPECT_EQ(response.json(), Json::parse(body.toStdString()));
                break;
            case Expect::null:
                EXPECT_TRUE(std::holds_alternative<Json>(response.data));
                EXPECT_TRUE(response.json().is_null());
                break;
            case Expect::asSent:
                EXPECT_EQ(response.bytes(), body);
                break;
            }
            const QStringList expectedLog{QStringLiteral("i1:request"), c.error
                                                                            ? QStringLiteral("i1:error")
                                                                            : QStringLiteral("i1:response")};
            EXPECT_EQ(*log, expectedLog);
        }
    }
}

TEST(BodyDecodeAcrossSizes, largeAndSmallBodiesDecodeAlikeThroughTheFakeTransport)
{
    auto fake = std::make_shared<FakeTransport>();
    checkEveryCase(fake, [&](const Case &c, const QByteArray &body) {
        fake->once(HttpMethod::get, kPath,
                   FakeTransport::Answer::bytes(body, QStringLiteral("text/plain"), c.status));
        return kPath;
    });
}

TEST(BodyDecodeAcrossSizes, largeAndSmallBodiesDecodeAlikeOverTheNetwork)
{
    auto transport = std::make_shared<NetworkTransport>();
    std::unique_ptr<LocalServer> server;
    checkEveryCase(transport, [&](const Case &c, const QByteArray &body) {
        server = std::make_unique<LocalServer>(
            [status = c.status, body](const ReceivedRequest &, QTcpSocket &socket) {
                LocalServer::respond(socket, status, body);
            });
        return server->url(kPath);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Holds the worker pool to one busy thread, so work handed to it waits until the gate opens.
class PoolGate {
public:
    PoolGate() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] { m_open.acquire(); });
    }
    ~PoolGate()
    {
        open();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
    }
    void open()
    {
        if (!m_opened)
            m_open.release();
        m_opened = true;
    }

private:
    int m_threads;
    QSemaphore m_open;
    bool m_opened = false;
};

TEST(BodyDecodeAcrossSizes, requestCancelledWhileItsLargeBodyDecodesFailsAsCancelled)
{
    auto fake = std::make_shared<FakeTransport>();
    fake->on(HttpMethod::get, kPath,
             FakeTransport::Answer::bytes(reasonBody(true), QStringLiteral("text/plain")));
    HttpClient client(fake);
    PoolGate gate;
    auto pending = capture(client.get(kPath));
    client.close(/*force=*/true);
    gate.open();
    const Outcome outcome = QCoro::waitFor(std::move(pending));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::cancelled);
}

} // namespace
