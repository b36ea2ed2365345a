#include "tools/stand-in-service/stand_in_service.h"

#include "tests/tools/stand-in-service/http_test_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>

namespace quellory {
namespace {

using nlohmann::ordered_json;

using testing::fetch;
using testing::HttpResult;

class StandInServiceTest : public ::testing::Test {
protected:
    HttpResult call(const char *verb, const QString &pathAndQuery, QByteArray body = {},
                    QList<QPair<QByteArray, QByteArray>> headers = {})
    {
        const QUrl url(service.baseUrl().toString() + pathAndQuery);
        return QCoro::waitFor(fetch(&network, verb, url, std::move(body), std::move(headers)));
    }

    StandInService service;
    QNetworkAccessManager network;
};

TEST_F(StandInServiceTest, StartsOnAFreeLoopbackPortAndAnswersHealth)
{
    const QUrl url = service.start();
    ASSERT_TRUE(service.isListening());
    EXPECT_NE(service.port(), 0);
    EXPECT_EQ(url.toString(), QStringLiteral("http://127.0.0.1:%1").arg(service.port()));

    const HttpResult health = call("GET", QStringLiteral("/health"));
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.contentType, QByteArray("application/json"));
    EXPECT_EQ(health.body, QByteArray(R"({"status":"ok"})"));
}

TEST_F(StandInServiceTest, UnknownRoutesAnswerJsonErrors)
{
    service.start();
    const HttpResult missing = call("GET", QStringLiteral("/api/v1/nothing"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.contentType, QByteArray("application/json"));
    EXPECT_EQ(ordered_json::parse(missing.body.toStdString()), ordered_json({{"error", "not found"}}));

    const HttpResult wrongMethod = call("DELETE", QStringLiteral("/health"));
    EXPECT_EQ(wrongMethod.status, 405);
    EXPECT_TRUE(ordered_json::parse(wrongMethod.body.toStdString()).contains("error"));
}

TEST_F(StandInServiceTest, RequestLogRecordsEveryRequest)
{
    service.start();
    call("GET", QStringLiteral("/health"));
    call("POST", QStringLiteral("/api/v1/things?limit=5&q=a%20b"), R"({"title":"x"})",
         {{"Content-Type", "application/json"}, {"X-Request-Id", "r-1"}});

    const QList<LoggedRequest> log = service.requestLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].method, QStringLiteral("GET"));
    EXPECT_EQ(log[0].path, QStringLiteral("/health"));
    EXPECT_EQ(log[0].status, 200);

    EXPECT_EQ(log[1].method, QStringLiteral("POST"));
    EXPECT_EQ(log[1].path, QStringLiteral("/api/v1/things"));
    EXPECT_EQ(log[1].query, QStringLiteral("limit=5&q=a%20b"));
    EXPECT_EQ(log[1].header("x-request-id"), QByteArray("r-1"));
    EXPECT_EQ(log[1].body, QByteArray(R"({"title":"x"})"));
    EXPECT_EQ(log[1].status, 404);

    service.clearRequestLog();
    EXPECT_TRUE(service.requestLog().isEmpty());
}

class EchoFamily final : public EndpointFamily {
public:
    void registerRoutes(ServiceRouter &router) override
    {
        router.add(QStringLiteral("PUT"), QStringLiteral("/api/v1/echo/:name"),
                   [](const ServiceRequest &request) {
                       ordered_json body = request.json();
                       body["name"] = request.params.value(QStringLiteral("name")).toStdString();
                       return ServiceResponse::json(body, 202);
                   });
    }
};

TEST_F(StandInServiceTest, FamiliesPlugRoutesIn)
{
    service.addFamily(std::make_unique<EchoFamily>());
    service.start();
    const HttpResult echoed = call("PUT", QStringLiteral("/api/v1/echo/n%C3%A4me"), R"({"z":1,"a":40.0})");
    EXPECT_EQ(echoed.status, 202);
    EXPECT_EQ(echoed.body, QByteArray(R"({"z":1,"a":40.0,"name":"näme"})"));
}

bool canConnect(const QHostAddress &address, quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(address, port);
    return socket.waitForConnected(2000);
}

TEST_F(StandInServiceTest, ListensOnlyOnIpv4Loopback)
{
    service.start();
    EXPECT_TRUE(canConnect(QHostAddress(QHostAddress::LocalHost), service.port()));
    EXPECT_FALSE(canConnect(QHostAddress(QHostAddress::LocalHostIPv6), service.port()));
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.isLinkLocal())
            continue;
        SCOPED_TRACE(address.toString().toStdString());
        EXPECT_FALSE(canConnect(address, service.port()));
    }
}

TEST_F(StandInServiceTest, StopClosesThePortAndStartCanUseAnother)
{
    StandInService other;
    other.start();
    service.start();
    EXPECT_NE(other.port(), service.port());

    const quint16 oldPort = service.port();
    service.stop();
    EXPECT_FALSE(service.isListening());
    EXPECT_TRUE(service.baseUrl().isEmpty());
    EXPECT_FALSE(canConnect(QHostAddress(QHostAddress::LocalHost), oldPort));

    EXPECT_THROW(service.start(other.port()), std::runtime_error); // taken
    service.start();
    EXPECT_EQ(call("GET", QStringLiteral("/health")).status, 200);
}

TEST(ServiceStoreTest, KeepsTheSchemaVersionInAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("service.sqlite"));
    {
        ServiceStore store(path);
        EXPECT_EQ(store.storedSchemaVersion(), ServiceStore::schemaVersion);
        store.setMetaValue(QStringLiteral("seed"), QStringLiteral("42"));
        store.execute(QStringLiteral("CREATE TABLE things (id TEXT PRIMARY KEY)"));
    }
    {
        ServiceStore reopened(path);
        EXPECT_EQ(reopened.metaValue(QStringLiteral("seed")), QStringLiteral("42"));
        EXPECT_NO_THROW(reopened.execute(QStringLiteral("INSERT INTO things VALUES ('a')")));
        EXPECT_EQ(reopened.metaValue(QStringLiteral("missing")), std::nullopt);
        reopened.setMetaValue(QStringLiteral("schema_version"),
                              QString::number(ServiceStore::schemaVersion + 1));
    }
    EXPECT_THROW(ServiceStore newer(path), std::runtime_error);
    EXPECT_THROW(ServiceStore(dir.filePath(QStringLiteral("no/such/dir/db.sqlite"))), std::runtime_error);

    ServiceStore memory;
    EXPECT_TRUE(memory.path().isEmpty());
    EXPECT_EQ(memory.storedSchemaVersion(), ServiceStore::schemaVersion);
    EXPECT_THROW(memory.execute(QStringLiteral("NOT SQL")), std::runtime_error);
}

TEST(StandInServiceProgramTest, ReportsItsUrlServesAndStopsOnSigterm)
{
    QTemporaryDir dir;
    const QString urlFile = dir.filePath(QStringLiteral("url"));
    const QString database = dir.filePath(QStringLiteral("data.sqlite"));
    QProcess process;
    process.start(QStringLiteral(STAND_IN_SERVICE_PATH),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--url-file"), urlFile,
                   QStringLiteral("--database"), database});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForReadyRead(30000)) << process.readAllStandardError().toStdString();
    const QString line = QString::fromUtf8(process.readLine()).trimmed();

    QFile file(urlFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString url = QString::fromUtf8(file.readAll()).trimmed();
    EXPECT_TRUE(url.startsWith(QStringLiteral("http://127.0.0.1:"))) << url.toStdString();
    EXPECT_EQ(line, QStringLiteral("stand-in service listening on ") + url);

    QNetworkAccessManager network;
    const HttpResult health =
        QCoro::waitFor(fetch(&network, "GET", QUrl(url + QStringLiteral("/health")), {}, {}));
    EXPECT_EQ(health.status, 200);
    EXPECT_TRUE(QFile::exists(database));

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TEST(StandInServiceProgramTest, RefusesBadArguments)
{
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--port"), QStringLiteral("70000")},
          QStringList{QStringLiteral("--no-such-option")},
          QStringList{QStringLiteral("--access-token-lifetime"), QStringLiteral("0")},
          QStringList{QStringLiteral("--access-token-lifetime"), QStringLiteral("soon")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess process;
        process.start(QStringLiteral(STAND_IN_SERVICE_PATH), arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_FALSE(process.readAllStandardError().isEmpty());
    }
}

} // namespace
} // namespace quellory
