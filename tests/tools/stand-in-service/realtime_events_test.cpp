#include "tests/tools/stand-in-service/service_api_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace quellory {
namespace {

// Waits with a running event loop: the service and the readers live on this thread.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// One open "/realtime/events" request and everything it received.
class StreamReader {
public:
    StreamReader(QNetworkAccessManager &network, const QUrl &url, const Headers &headers)
    {
        QNetworkRequest request(url);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        request.setRawHeader("Accept", "text/event-stream");
        request.setRawHeader("Cache-Control", "no-cache");
        m_reply.reset(network.get(request));
        QObject::connect(m_reply.get(), &QNetworkReply::readyRead,
                         [this] { m_received += m_reply->readAll(); });
    }

    const QByteArray &received() const { return m_received; }
    bool finished() const { return m_reply->isFinished(); }
    int status() const { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    // The JSON of every complete "data:" event so far.
    std::vector<json> events() const
    {
        std::vector<json> parsed;
        for (const QByteArray &block : m_received.split('\n')) {
            if (block.startsWith("data: "))
                parsed.push_back(json::parse(block.mid(6).toStdString()));
        }
        return parsed;
    }

private:
    std::unique_ptr<QNetworkReply> m_reply;
    QByteArray m_received;
};

class RealtimeEventsTest : public ServiceApiFixture {
protected:
    std::unique_ptr<StreamReader> openStream(const Session &session, const QByteArray &device)
    {
        Headers headers = session.bearer();
        if (!device.isEmpty())
            headers.append(qMakePair(QByteArray("X-Device-Id"), device));
        const int before = service.realtime().streamCount();
        auto reader = std::make_unique<StreamReader>(network, streamUrl(), headers);
        EXPECT_TRUE(waitUntil([&] {
            return service.realtime().streamCount() > before && reader->received().contains(": connected");
        }));
        return reader;
    }

    QUrl streamUrl() const { return QUrl(service.baseUrl().toString() + QStringLiteral("/realtime/events")); }

    HttpResult writeFrom(const QByteArray &device, const Session &session, const char *verb,
                         const QString &path, const json &body = {})
    {
        Headers headers = session.bearer();
        if (!device.isEmpty())
            headers.append(qMakePair(QByteArray("X-Device-Id"), device));
        return call(verb, path, body, headers);
    }
};

TEST_F(RealtimeEventsTest, ChangesReachTheAccountsOtherDevices)
{
    const Session ada = signUp("ada@example.org");
    const Session bea = signUp("bea@example.org");
    auto laptop = openStream(ada, "laptop");
    auto phone = openStream(ada, "phone");
    auto beaStream = openStream(bea, "laptop");

    ASSERT_EQ(writeFrom("laptop", ada, "POST", QStringLiteral("/tasks"), {{"id", "t1"}}).status, 201);
    ASSERT_TRUE(waitUntil([&] { return phone->events().size() == 1; }));
    EXPECT_EQ(phone->events()[0],
              json({{"type", "sync_invalidate"}, {"entities", {"tasks"}}, {"device", "laptop"}}));

    // Requests that change nothing announce nothing.
    EXPECT_EQ(writeFrom("phone", ada, "GET", QStringLiteral("/tasks/t1")).status, 200);
    EXPECT_EQ(writeFrom("phone", ada, "PUT", QStringLiteral("/tasks/t1"), {{"expected_version", 9}}).status,
              409);
    EXPECT_EQ(writeFrom("phone", ada, "POST", QStringLiteral("/tasks"), {{"id", "t1"}}).status, 409);

    ASSERT_EQ(writeFrom("phone", ada, "POST", QStringLiteral("/notes"), {{"id", "n1"}}).status, 201);
    ASSERT_TRUE(waitUntil([&] { return laptop->events().size() == 1; }));
    EXPECT_EQ(laptop->events()[0],
              json({{"type", "sync_invalidate"}, {"entities", {"notes"}}, {"device", "phone"}}));

    // A writer without a device id is nobody's echo: every stream of the account hears it.
    ASSERT_EQ(writeFrom("", ada, "DELETE", QStringLiteral("/tasks/t1")).status, 204);
    ASSERT_TRUE(waitUntil([&] { return laptop->events().size() == 2 && phone->events().size() == 2; }));
    EXPECT_EQ(phone->events()[1],
              json({{"type", "sync_invalidate"}, {"entities", {"tasks"}}, {"device", nullptr}}));

    EXPECT_TRUE(beaStream->events().empty());
    EXPECT_EQ(phone->events().size(), 2u); // its own note was not echoed back
}

TEST_F(RealtimeEventsTest, StreamsStayAliveAndEndWithTheService)
{
    const Session ada = signUp("ada@example.org");
    service.realtime().setKeepAliveInterval(std::chrono::milliseconds(30));
    auto stream = openStream(ada, "laptop");
    EXPECT_EQ(stream->status(), 200);
    EXPECT_TRUE(waitUntil([&] { return stream->received().count(": keep-alive\n\n") >= 2; }));
    EXPECT_FALSE(stream->finished());

    service.stop();
    EXPECT_TRUE(waitUntil([&] { return stream->finished(); }));
    EXPECT_EQ(service.realtime().streamCount(), 0);
}

TEST_F(RealtimeEventsTest, StreamsNeedASignedInUser)
{
    struct Case {
        const char *name;
        Headers headers;
    };
    const Case cases[] = {
        {"no token", {}},
        {"bad token", {{"Authorization", "Bearer not-a-token"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StreamReader reader(network, streamUrl(), c.headers);
        ASSERT_TRUE(waitUntil([&] { return reader.finished(); }));
        EXPECT_EQ(reader.status(), 401);
    }
    EXPECT_EQ(service.realtime().streamCount(), 0);
    EXPECT_EQ(service.requestLog().back().path, "/realtime/events");
    EXPECT_EQ(service.requestLog().back().status, 401);
}

} // namespace
} // namespace quellory
