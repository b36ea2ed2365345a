#include "tests/tools/stand-in-service/service_api_fixture.h"

#include "tools/stand-in-service/fault_injection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <functional>

namespace quellory {
namespace {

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

// Speaks HTTP over a bare socket: Qt's network access silently sends a request again when the
// connection drops before an answer, which would hide what the service did.
class RawClient {
public:
    void send(quint16 port, const Session &session, const QByteArray &key, const QByteArray &body)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket.write("POST /tasks HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                       "Authorization: Bearer " +
                       QByteArray::fromStdString(session.accessToken) + "\r\nIdempotency-Key: " + key +
                       "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    // Whether the service closed the connection; what it sent before is in received().
    bool waitClosed()
    {
        return waitUntil([this] {
            m_received += m_socket.readAll();
            return m_socket.state() == QAbstractSocket::UnconnectedState;
        });
    }
    QByteArray received() const { return m_received; }
    // Whether at least `size` bytes came, or the connection closed after fewer.
    bool waitReceived(qsizetype size)
    {
        return waitUntil([this, size] {
            m_received += m_socket.readAll();
            return m_received.size() >= size || m_socket.state() == QAbstractSocket::UnconnectedState;
        });
    }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

class FaultInjectionTest : public ServiceApiFixture {
protected:
    void arm(const json &fault)
    {
        ASSERT_EQ(call("POST", QStringLiteral("/test-control/fault"), fault).status, 204);
    }

    HttpResult postTask(const Session &session, const std::string &title, const QByteArray &key)
    {
        return call("POST", QStringLiteral("/tasks"), {{"title", title}},
                    session.bearer({{"Idempotency-Key", key}}));
    }

    size_t taskCount(const Session &session)
    {
        return bodyOf(callAs("GET", QStringLiteral("/tasks"), session))["items"].size();
    }

    // A new user's task create, sent under key "key-1" over `client` into a fault of `kind`.
    Session sendWriteMeeting(const char *kind, RawClient &client)
    {
        const Session user = signUp(std::string(kind) + "@example.org");
        arm({{"kind", kind}, {"method", "POST"}, {"path", "/tasks"}});
        client.send(service.port(), user, "key-1", R"({"title":"Buy milk"})");
        return user;
    }

    int lastLoggedStatus(const QString &method, const QString &path)
    {
        const auto log = service.requestLog();
        for (auto entry = log.crbegin(); entry != log.crend(); ++entry) {
            if (entry->method == method && entry->path == path)
                return entry->status;
        }
        return -1;
    }
};

TEST_F(FaultInjectionTest, DroppedConnectionsLoseNoWriteAndMakeNoDuplicate)
{
    struct Case {
        const char *kind;
        bool applied;
        int loggedStatus;
    };
    const Case cases[] = {
        {"drop_before_apply", false, 0},
        {"drop_after_apply", true, 201},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        RawClient client;
        const Session user = sendWriteMeeting(c.kind, client);
        ASSERT_TRUE(client.waitClosed());
        EXPECT_EQ(client.received(), QByteArray());
        EXPECT_EQ(lastLoggedStatus(QStringLiteral("POST"), QStringLiteral("/tasks")), c.loggedStatus);
        EXPECT_EQ(taskCount(user), c.applied ? 1u : 0u);

        // The client cannot tell the two apart, so it sends the write again with the same key.
        const HttpResult retried = postTask(user, "Buy milk", "key-1");
        EXPECT_EQ(retried.status, 201) << retried.body.toStdString();
        EXPECT_EQ(retried.header("Idempotent-Replayed") == "true", c.applied);
        EXPECT_EQ(taskCount(user), 1u);
    }

    // Qt's client sends a dropped request again by itself; the key keeps that from doubling the write.
    const Session user = signUp("bea@example.org");
    arm({{"kind", "drop_after_apply"}, {"method", "POST"}, {"path", "/tasks"}});
    const HttpResult resent = postTask(user, "Buy milk", "key-2");
    EXPECT_EQ(resent.status, 201);
    EXPECT_EQ(resent.header("Idempotent-Replayed"), "true");
    EXPECT_EQ(taskCount(user), 1u);
}

// Answers a client cannot trust: bytes that are no HTTP, a 408, and a write run twice (a proxy resent
// it), whose second run is answered from the ledger rather than applied again.
TEST_F(FaultInjectionTest, WrongAndRepeatedAnswersApplyAWriteAtMostOnce)
{
    struct Case {
        const char *kind;
        FaultKind recorded;
        QByteArray answerStart;
        size_t tasksAfter;
    };
    const Case cases[] = {
        {"not_http", FaultKind::NotHttp, QByteArray::fromHex("1503010002"), 0},
        {"request_timeout", FaultKind::RequestTimeout, "HTTP/1.1 408", 0},
        {"delivered_twice", FaultKind::DeliveredTwice, "HTTP/1.1 201", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        RawClient client;
        const Session user = sendWriteMeeting(c.kind, client);
        ASSERT_TRUE(client.waitReceived(c.answerStart.size()));
        EXPECT_TRUE(client.received().startsWith(c.answerStart)) << client.received().toStdString();
        EXPECT_EQ(taskCount(user), c.tasksAfter);
        ASSERT_FALSE(service.faults().hits().empty());
        EXPECT_EQ(service.faults().hits().back().kind, c.recorded);
        EXPECT_EQ(service.faults().hits().back().path, QStringLiteral("/tasks"));
    }
    EXPECT_EQ(service.faults().hitCount(FaultKind::DeliveredTwice), 1);
}

// A stale cache between client and service: the next feed read gets the user's last page again, with
// its old rows and old cursor; the read after that is answered as usual.
TEST_F(FaultInjectionTest, ARepeatedFeedPageIsTheUsersLastPageAgain)
{
    const Session user = signUp("feed@example.org");
    ASSERT_EQ(postTask(user, "First", "key-1").status, 201);
    const HttpResult first = callAs("GET", QStringLiteral("/sync/changes?since=0&include=rows"), user);
    ASSERT_EQ(first.status, 200);
    const std::string cursor = bodyOf(first)["next_cursor"].get<std::string>();
    ASSERT_EQ(postTask(user, "Second", "key-2").status, 201);

    arm({{"kind", "repeated_feed_page"}, {"method", "GET"}, {"path", "/sync/changes"}});
    const QString next = QStringLiteral("/sync/changes?include=rows&since=") + QString::fromStdString(cursor);
    const HttpResult repeated = callAs("GET", next, user);
    EXPECT_EQ(repeated.status, 200);
    EXPECT_EQ(repeated.body, first.body);
    EXPECT_EQ(service.faults().hitCount(FaultKind::RepeatedFeedPage), 1);
    const HttpResult fresh = callAs("GET", next, user);
    EXPECT_NE(fresh.body, first.body);
    EXPECT_TRUE(fresh.body.contains("Second"));
}

TEST_F(FaultInjectionTest, UnavailableAnswersTheNextMatchingRequestsWithoutApplyingThem)
{
    struct Case {
        json retryAfter;
        QByteArray header;
    };
    const Case cases[] = {{7, "7"}, {json(), ""}};
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(round);
        const Session user = signUp("user" + std::to_string(++round) + "@example.org");
        json fault = {{"kind", "unavailable"}, {"count", 2}, {"method", "POST"}, {"path", "/tasks/"}};
        if (!c.retryAfter.is_null())
            fault["retry_after"] = c.retryAfter;
        arm(fault);

        EXPECT_EQ(callAs("GET", QStringLiteral("/tasks"), user).status, 200); // other method passes
        for (int attempt = 0; attempt < 2; ++attempt) {
            const HttpResult refused = postTask(user, "Buy milk", "key-" + QByteArray::number(attempt));
            EXPECT_EQ(refused.status, 503);
            EXPECT_EQ(refused.header("Retry-After"), c.header);
            EXPECT_EQ(bodyOf(refused)["code"], "unavailable");
        }
        EXPECT_EQ(taskCount(user), 0u);
        EXPECT_EQ(postTask(user, "Buy milk", "key-0").status, 201); // the third one runs
        EXPECT_EQ(taskCount(user), 1u);
    }
}

TEST_F(FaultInjectionTest, ControlsStayReachableAndDisarmClearsEveryFault)
{
    arm({{"kind", "drop_before_apply"}, {"count", 0}});
    arm({{"kind", "unavailable"}, {"count", 0}});
    EXPECT_EQ(call("GET", QStringLiteral("/health")).status, 200);
    EXPECT_EQ(call("GET", QStringLiteral("/users/me")).error, QNetworkReply::RemoteHostClosedError);
    EXPECT_NE(call("GET", QStringLiteral("/users/me")).error, QNetworkReply::NoError); // count 0: no end
    EXPECT_EQ(call("DELETE", QStringLiteral("/test-control/fault")).status, 204);
    EXPECT_EQ(call("GET", QStringLiteral("/users/me")).status, 401);
}

TEST_F(FaultInjectionTest, RefusesFaultsItCannotApply)
{
    const json bad[] = {
        json::array(),
        {{"kind", "explode"}},
        {{"kind", "unavailable"}, {"count", -1}},
        {{"kind", "unavailable"}, {"count", "2"}},
        {{"kind", "unavailable"}, {"retry_after", -5}},
        {{"kind", "delay"}},
        {{"kind", "delay"}, {"delay_ms", 0}},
        {{"kind", "delay"}, {"delay_ms", 3'600'000}},
        {{"kind", "drop_before_apply"}, {"path", 42}},
    };
    for (const json &body : bad) {
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(call("POST", QStringLiteral("/test-control/fault"), body).status, 422);
    }
    EXPECT_EQ(call("GET", QStringLiteral("/health")).status, 200);
    EXPECT_EQ(call("GET", QStringLiteral("/users/me")).status, 401); // nothing was armed
}

TEST_F(FaultInjectionTest, SlowAnswerArrivesAfterTheDelay)
{
    arm({{"kind", "delay"}, {"delay_ms", 250}, {"method", "GET"}, {"path", "/users/me"}});
    QElapsedTimer timer;
    timer.start();
    const HttpResult slow = call("GET", QStringLiteral("/users/me"));
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_EQ(slow.status, 401);
    EXPECT_EQ(bodyOf(slow).contains("error"), true);

    timer.restart();
    EXPECT_EQ(call("GET", QStringLiteral("/users/me")).status, 401); // count 1: used up
    EXPECT_LT(timer.elapsed(), 250);
}

TEST_F(FaultInjectionTest, RetryAfterAClientTimeoutDoesNotDuplicateTheSlowWrite)
{
    const Session user = signUp("ada@example.org");
    arm({{"kind", "delay"}, {"delay_ms", 400}, {"method", "POST"}, {"path", "/tasks"}});

    network.setTransferTimeout(100);
    EXPECT_EQ(postTask(user, "Buy milk", "key-1").error, QNetworkReply::OperationCanceledError);
    network.setTransferTimeout(0);

    // The retry overtakes the slow original, which then finds its key already used.
    const HttpResult retried = postTask(user, "Buy milk", "key-1");
    EXPECT_EQ(retried.status, 201);
    const auto postsLogged = [this] {
        int posts = 0;
        for (const LoggedRequest &entry : service.requestLog())
            posts += entry.method == QLatin1String("POST") && entry.path == QLatin1String("/tasks");
        return posts;
    };
    ASSERT_TRUE(waitUntil([&] { return postsLogged() == 2; }));
    EXPECT_EQ(taskCount(user), 1u);
}

TEST_F(FaultInjectionTest, RestartKeepsThePortAndTheData)
{
    const Session user = signUp("ada@example.org");
    ASSERT_EQ(postTask(user, "Buy milk", "key-1").status, 201);
    // A slow write still waiting when the service goes down is lost with the connection.
    arm({{"kind", "delay"}, {"delay_ms", 200}, {"method", "POST"}, {"path", "/tasks"}});
    const QUrl before = service.baseUrl();
    RawClient pending;
    pending.send(service.port(), user, "key-2", R"({"title":"Buy bread"})");
    ASSERT_TRUE(waitUntil([&] { return !service.faults().isArmed(); })); // the request is in

    const qsizetype logged = service.requestLog().size();
    EXPECT_EQ(service.restart(), before);
    EXPECT_TRUE(service.isListening());
    ASSERT_TRUE(pending.waitClosed());
    EXPECT_EQ(pending.received(), QByteArray());
    EXPECT_FALSE(waitUntil([&] { return service.requestLog().size() > logged; }, 400)); // it never runs

    EXPECT_EQ(taskCount(user), 1u);
    EXPECT_EQ(postTask(user, "Buy milk", "key-1").header("Idempotent-Replayed"), "true");

    service.stop();
    EXPECT_THROW(service.restart(), std::logic_error);
}

} // namespace
} // namespace quellory
