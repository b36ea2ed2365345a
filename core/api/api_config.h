#pragma once

#include "platform/async/alive_flag.h"
#include "platform/http/transport.h"

#include <QCborMap>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class MethodChannelRegistry;

// The running build's version and build number as the package reports them.
struct PackageInfo {
    QString version;
    QString buildNumber;
};

// "1.4.0+212" for version 1.4.0 and build 212; the version alone when the build is empty or equal
// to it; "unknown" for an empty version. Both are trimmed first.
QString clientVersionText(const QString &version, const QString &buildNumber);

class ClientVersion {
public:
    using ReadPackageInfo = std::function<QCoro::Task<PackageInfo>()>;

    // Never fails: a failure to read is logged and gives "unknown".
    static QCoro::Task<QString> load(ReadPackageInfo readPackageInfo);
    // The application's version and build from QCoreApplication (the build number is not kept
    // separately on this platform).
    static QCoro::Task<PackageInfo> readApplicationPackageInfo();
};

// The method channel "app.getquellory/shared_state" to the shell.
class SharedStateChannel {
public:
    static constexpr auto channelName = "app.getquellory/shared_state";

    explicit SharedStateChannel(MethodChannelRegistry &registry) : m_registry(&registry) {}

    // True when the call completed; false when the shell answered with an error or nobody
    // answers the channel.
    QCoro::Task<bool> invoke(QString method, QCborMap arguments) const;
    // Hands the shell the service base URL its own requests should use.
    QCoro::Task<bool> syncServerUrl(QString baseUrl) const;

private:
    MethodChannelRegistry *m_registry;
};

// The service client's configuration, one per window.
class ApiConfig {
public:
    struct Dependencies {
        ClientVersion::ReadPackageInfo readPackageInfo = &ClientVersion::readApplicationPackageInfo;
        // Awaits the preferences store and reads its "server_url" entry.
        std::function<QCoro::Task<std::optional<QString>>()> readSavedServerUrl;
        // The shell's shared-state channel; none in processes without a shell.
        std::optional<SharedStateChannel> sharedState;
    };

    // The service base URL this build talks to.
    static QString builtInBaseUrl();

    explicit ApiConfig(Dependencies dependencies, QString baseUrl = builtInBaseUrl());

    // Once per window before any service call; running it again does the same again.
    QCoro::Task<> initialize();

    const QString &baseUrl() const { return m_baseUrl; }
    const QString &clientVersion() const { return m_clientVersion; }
    // "Quellory/<client version> (Qt <runtime Qt version>; linux)", computed on each call.
    QString userAgentString() const;

    static QString normalizeServerOrigin(const QString &url);
    // The first 32 hex digits of the SHA-256 of the normalised origin.
    static QString serverScopeKey(const QString &url);

private:
    Dependencies m_dependencies;
    QString m_baseUrl;
    QString m_clientVersion = QStringLiteral("unknown");
    AliveFlag m_alive;
};

// Gives every low-level HTTP client of the window the configuration's user agent: requests that
// carry no "User-Agent" of their own get the current one.
class AppHttpOverrides final : public Transport {
public:
    AppHttpOverrides(std::shared_ptr<Transport> inner, const ApiConfig &config);

    QCoro::Task<Response> send(RequestOptions options) override;

private:
    std::shared_ptr<Transport> m_inner;
    const ApiConfig *m_config;
};

} // namespace quellory
