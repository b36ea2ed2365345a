/*
 * Checks how the client version text, the server origin and the scope key are derived, then takes
 * ApiConfig through its start-up against a scripted shell. The fixture holds the channel registry,
 * the arguments the shell received and the captured log. A test installs a shell handler, builds a
 * config from the fixture's dependencies, runs initialize() to its end and then compares version,
 * base URL, shell calls and log lines. Until initialize() has run the version reads "unknown", so
 * the order of these steps matters. The last test sends requests through AppHttpOverrides into a
 * fake transport to see which User-Agent goes out.
 */
#include "core/api/api_config.h"

#include "platform/channels/channel_error.h"
#include "platform/channels/method_channel.h"
#include "platform/http/fake_transport.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

#include "tests/support/run_task.h"

#include <QCborMap>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(ClientVersionText, CombinesVersionAndBuild)
{
    // Both parts are trimmed first, and a build that is blank or repeats the version is dropped,
    // so "2.0.1" with "2.0.1" stays "2.0.1". A build without a version is not used: "   " with
    // "212" gives "unknown".
    const std::tuple<QString, QString, QString> cases[] = {
        {"1.4.0", "212", "1.4.0+212"}, {" 1.4.0 ", " 212 ", "1.4.0+212"}, {"2.0.1", "2.0.1", "2.0.1"},
        {"2.0.1", "", "2.0.1"},        {"2.0.1", "   ", "2.0.1"},         {"   ", "212", "unknown"},
        {"", "", "unknown"},
    };
    for (const auto &[version, build, expected] : cases)
        EXPECT_EQ(clientVersionText(version, build), expected)
            << version.toStdString() << "/" << build.toStdString();
}

TEST(ServerOrigin, NormalisesSpellingsOfOneServer)
{
    // A port goes only when it is the default of its own scheme: 443 is dropped from https but
    // kept on http. Paths stay, less their trailing slashes, while query and fragment are cut.
    // Text that is no full URL is still trimmed, so " example.com// " becomes "example.com".
    const std::pair<QString, QString> cases[] = {
        {"  HTTPS://Host:443/  ", "https://host"},
        {"https://host:443//", "https://host"},
        {"https://host:8443", "https://host:8443"},
        {"http://host:80/path/", "http://host/path"},
        {"http://host:443/", "http://host:443"},
        {"http://[::1]:8080/api//", "http://[::1]:8080/api"},
        {"https://host/api?x=1#top", "https://host/api"},
        {"not a url/", "not a url"},
        {" example.com// ", "example.com"},
    };
    for (const auto &[url, origin] : cases)
        EXPECT_EQ(ApiConfig::normalizeServerOrigin(url), origin) << url.toStdString();
}

TEST(ServerScopeKey, SameServerSameKey)
{
    const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
    const auto key = ApiConfig::serverScopeKey(QStringLiteral("https://host"));
    for (const auto *spelling : {"https://HOST/", "https://host:443//", " https://host "})
        EXPECT_EQ(ApiConfig::serverScopeKey(QString::fromLatin1(spelling)), key) << spelling;
    EXPECT_NE(ApiConfig::serverScopeKey(QStringLiteral("https://host:8443")), key);
    // Text without a usable origin, even an empty one, still gives a key of the same shape, so a
    // caller needs no special case.
    for (const auto *url : {"https://host", "example.com", "", "not a url"})
        EXPECT_TRUE(hex32.match(ApiConfig::serverScopeKey(QString::fromLatin1(url))).hasMatch()) << url;
    // The digest of the normalised origin's UTF-8 bytes.
    EXPECT_EQ(key,
              QString::fromLatin1(
                  QCryptographicHash::hash("https://host", QCryptographicHash::Sha256).toHex().left(32)));
}

QCoro::Task<PackageInfo> packageInfo(QString version, QString build)
{
    co_return PackageInfo{version, build};
}

QCoro::Task<PackageInfo> unreadablePackage()
{
    // The co_return below is never reached, but it makes this function a coroutine. Without it the
    // exception would leave the plain call instead of being carried by the task.
    throw std::runtime_error("no package data");
    co_return PackageInfo{};
}

// Taken by value so that the coroutine frame owns its copy; a reference could dangle once the
// calling lambda's argument is gone.
QCoro::Task<std::optional<QString>> savedServerUrl(std::optional<QString> value)
{
    co_return value;
}

struct ConfigFixture : ::testing::Test {
    MethodChannelRegistry channels;
    // One entry for each syncServerUrl call, in order. The handler records before it throws, so
    // refused calls are in here too.
    std::vector<QCborValue> shellReceived;
    LogCapture log;

    // A second call replaces the earlier handler, which lets one test go from a refusing shell to
    // an accepting one. The handler captures the fixture, so it must not be called after the
    // fixture is gone.
    void answerShell(bool fail)
    {
        channels.setSyncHandler(QString::fromLatin1(SharedStateChannel::channelName),
                                [this, fail](const QString &method, const QCborValue &arguments) {
                                    EXPECT_EQ(method, "syncServerUrl");
                                    shellReceived.push_back(arguments);
                                    if (fail)
                                        throw MethodChannelError(QStringLiteral("INVALID_ARGS"),
                                                                 QStringLiteral("no"));
                                    return QCborValue(true);
                                });
    }

    // The saved value is captured by copy because the readers run later, inside initialize(), when
    // this call has long returned. Left out, it means that nothing was saved.
    ApiConfig::Dependencies dependencies(std::optional<QString> saved = std::nullopt)
    {
        return {[] { return packageInfo(QStringLiteral("1.4.0"), QStringLiteral("212")); },
                [saved] { return savedServerUrl(saved); }, SharedStateChannel(channels)};
    }
};

TEST_F(ConfigFixture, InitializeLoadsTheVersionAndHandsTheShellTheBaseUrl)
{
    answerShell(false);
    ApiConfig config(dependencies(), QStringLiteral("https://api.example.test"));
    EXPECT_EQ(config.clientVersion(), "unknown");
    EXPECT_TRUE(config.userAgentString().startsWith("Quellory/unknown (Qt "));
    testing::runToEnd(config.initialize());
    EXPECT_EQ(config.clientVersion(), "1.4.0+212");
    // The Qt version is taken from the running library, so the expectation survives a Qt upgrade;
    // the platform word is fixed to linux.
    EXPECT_EQ(config.userAgentString(), QStringLiteral("Quellory/1.4.0+212 (Qt %1; linux)").arg(qVersion()));
    ASSERT_EQ(shellReceived.size(), 1u);
    EXPECT_EQ(shellReceived[0].toMap().value(QStringLiteral("url")).toString(), "https://api.example.test");
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(ConfigFixture, ASavedServerUrlIsLoggedAndNeverUsed)
{
    answerShell(true); // the shell refusing does not fail initialisation
    ApiConfig config(dependencies(QStringLiteral("https://other.example")),
                     QStringLiteral("https://api.example.test"));
    testing::runToEnd(config.initialize());
    EXPECT_EQ(config.baseUrl(), "https://api.example.test");
    EXPECT_EQ(log.lines(), QStringList{"[ApiConfig] ignoring saved server URL \"https://other.example\""});

    log.clear();
    // A present but empty saved URL counts as none, so nothing is logged. The log was cleared
    // because the first config had already written its line. The shell still refuses here, and
    // that leaves no line either. With no base URL passed, the built-in one applies.
    ApiConfig emptySaved(dependencies(QString()));
    testing::runToEnd(emptySaved.initialize());
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(emptySaved.baseUrl(), ApiConfig::builtInBaseUrl());
}

TEST_F(ConfigFixture, AnUnreadablePackageGivesUnknown)
{
    auto deps = dependencies();
    deps.readPackageInfo = unreadablePackage;
    // The channel is optional: with none set, initialize() still completes, and the one log line
    // comes from the failed package read.
    deps.sharedState.reset();
    ApiConfig config(std::move(deps));
    testing::runToEnd(config.initialize());
    EXPECT_EQ(config.clientVersion(), "unknown");
    EXPECT_EQ(log.lines(), QStringList{"[ClientVersion] could not read the running build: no package data"});
}

TEST_F(ConfigFixture, SharedStateInvokeIsFalseOnlyForChannelErrors)
{
    const SharedStateChannel shell(channels);
    EXPECT_FALSE(testing::runToEnd(shell.invoke(QStringLiteral("syncTokens"), {}))); // no handler
    answerShell(true);
    EXPECT_FALSE(testing::runToEnd(shell.syncServerUrl(QStringLiteral("https://x"))));
    answerShell(false);
    EXPECT_TRUE(testing::runToEnd(shell.syncServerUrl(QStringLiteral("https://x"))));
}

TEST_F(ConfigFixture, OverridesGiveRequestsTheCurrentUserAgent)
{
    answerShell(false);
    ApiConfig config(dependencies());
    auto fake = std::make_shared<FakeTransport>();
    fake->on(HttpMethod::get, QStringLiteral("/ping"), FakeTransport::Answer::json(Json::object()));
    AppHttpOverrides transport(fake, config);

    RequestOptions request;
    request.path = QStringLiteral("/ping");
    testing::runToEnd(transport.send(request));
    // The agent is put on the outgoing request and not on the caller's object. Otherwise the
    // second send of this same object would still carry the "unknown" agent.
    EXPECT_EQ(fake->lastRequest().headers.value("user-agent"), config.userAgentString());
    EXPECT_TRUE(config.userAgentString().contains("unknown"));

    // The transport was built before the version was known, so the new text can only appear if the
    // agent is looked up again for each send.
    testing::runToEnd(config.initialize());
    testing::runToEnd(transport.send(request));
    EXPECT_TRUE(fake->lastRequest().headers.value("User-Agent")->startsWith("Quellory/1.4.0+212 "));

    // A User-Agent that the request already carries wins over the one from the config.
    request.headers.set(QStringLiteral("User-Agent"), QStringLiteral("Custom/1"));
    testing::runToEnd(transport.send(request));
    EXPECT_EQ(fake->lastRequest().headers.value("User-Agent"), "Custom/1");
}

} // namespace
} // namespace quellory
