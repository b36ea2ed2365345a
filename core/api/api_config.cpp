/*
 * Settles which server the client talks to and how it names itself there. ApiConfig gets its base
 * URL at construction, while its client version reads "unknown" until initialize has loaded the
 * real one; initialize then hands the URL to the shell if a channel was given. AppHttpOverrides
 * asks the configuration for the user agent at send time, so a version loaded later shows in the
 * next request. Address normalising is independent of that state and feeds serverScopeKey.
 */
#include "core/api/api_config.h"

#include "platform/channels/channel_error.h"
#include "platform/channels/method_channel.h"
#include "platform/log/log.h"
#include "platform/log/log_categories.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QUrl>

namespace quellory {

#ifndef QUELLORY_SERVICE_BASE_URL
// Must be a string literal, because builtInBaseUrl pastes it into QStringLiteral.
#define QUELLORY_SERVICE_BASE_URL "https://api.quellory.app"
#endif

namespace {

QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

int defaultPortOf(const QString &scheme)
{
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("http"))
        return 80;
    // The same value QUrl::port() gives for "no port".
    return -1;
}

} // namespace

QString clientVersionText(const QString &version, const QString &buildNumber)
{
    const auto trimmedVersion = version.trimmed();
    const auto trimmedBuild = buildNumber.trimmed();
    if (trimmedVersion.isEmpty())
        return QStringLiteral("unknown");
    if (!trimmedBuild.isEmpty() && trimmedBuild != trimmedVersion)
        return trimmedVersion + QLatin1Char('+') + trimmedBuild;
    return trimmedVersion;
}

QCoro::Task<QString> ClientVersion::load(ReadPackageInfo readPackageInfo)
{
    // An empty readPackageInfo throws std::bad_function_call inside the try, so it too ends as
    // "unknown".
    std::exception_ptr failure;
    try {
        const auto info = co_await readPackageInfo();
        co_return clientVersionText(info.version, info.buildNumber);
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(QStringLiteral("[ClientVersion] could not read the running build: ") + exceptionMessage(failure));
    co_return QStringLiteral("unknown");
}

QCoro::Task<PackageInfo> ClientVersion::readApplicationPackageInfo()
{
    co_return PackageInfo{QCoreApplication::applicationVersion(), {}};
}

QCoro::Task<bool> SharedStateChannel::invoke(QString method, QCborMap arguments) const
{
    try {
        co_await m_registry->invokeMethod(QString::fromLatin1(channelName), method, QCborValue(arguments));
    } catch (const MethodChannelError &) {
        // Only channel errors become false; any other exception passes on to the caller.
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> SharedStateChannel::syncServerUrl(QString baseUrl) const
{
    QCborMap arguments;
    arguments.insert(QStringLiteral("url"), baseUrl);
    co_return co_await invoke(QStringLiteral("syncServerUrl"), std::move(arguments));
}

QString ApiConfig::builtInBaseUrl()
{
    return QStringLiteral(QUELLORY_SERVICE_BASE_URL);
}

ApiConfig::ApiConfig(Dependencies dependencies, QString baseUrl)
    : m_dependencies(std::move(dependencies)), m_baseUrl(std::move(baseUrl))
{
}

QCoro::Task<> ApiConfig::initialize()
{
    const auto alive = m_alive.token();
    // QCoro tasks start at once, so the version is already loading while the saved address is
    // read.
    auto version = ClientVersion::load(m_dependencies.readPackageInfo);
    std::optional<QString> savedServerUrl;
    if (m_dependencies.readSavedServerUrl)
        savedServerUrl = co_await m_dependencies.readSavedServerUrl();
    const auto loadedVersion = co_await std::move(version);
    // The object may have gone during the awaits above; the token lives in the coroutine frame, so
    // this test touches no member.
    if (!alive)
        co_return;
    m_clientVersion = loadedVersion;

    // The base URL is a setting of the build; a saved server address from older builds is
    // reported and left alone.
    if (savedServerUrl && !savedServerUrl->isEmpty())
        logLine(QStringLiteral("[ApiConfig] ignoring saved server URL \"%1\"").arg(*savedServerUrl));

    if (!m_dependencies.sharedState)
        co_return;
    try {
        co_await m_dependencies.sharedState->syncServerUrl(m_baseUrl);
    } catch (...) {
        // The failure is logged and swallowed, so initialize still completes when the hand-over
        // throws.
        qCWarning(lcNet) << "could not hand the server URL to the shell:"
                         << exceptionMessage(std::current_exception());
    }
}

QString ApiConfig::userAgentString() const
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the version text
    // would stay as it is.
    return QStringLiteral("Quellory/%1 (Qt %2; linux)").arg(m_clientVersion, QString::fromLatin1(qVersion()));
}

QString ApiConfig::normalizeServerOrigin(const QString &url)
{
    const auto cleaned = withoutTrailingSlashes(url.trimmed());
    const QUrl parsed(cleaned, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty() || parsed.host().isEmpty())
        return cleaned;

    const auto scheme = parsed.scheme().toLower();
    auto host = parsed.host().toLower();
    // QUrl returns an IPv6 host without its brackets; without them its colons would run into the
    // port.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    auto origin = scheme + QStringLiteral("://") + host;
    const int port = parsed.port();
    if (port != -1 && port != defaultPortOf(scheme))
        origin += QLatin1Char(':') + QString::number(port);
    // The path is trimmed again because a query or fragment may have hidden its end slash from the
    // first pass.
    return origin + withoutTrailingSlashes(parsed.path(QUrl::FullyEncoded));
}

// Spellings that normalise alike share a key, so changing normalizeServerOrigin changes the keys
// of the addresses it affects.
QString ApiConfig::serverScopeKey(const QString &url)
{
    const auto digest =
        QCryptographicHash::hash(normalizeServerOrigin(url).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(32));
}

// `config` is held by plain pointer and must outlive this object.
AppHttpOverrides::AppHttpOverrides(std::shared_ptr<Transport> inner, const ApiConfig &config)
    : m_inner(std::move(inner)), m_config(&config)
{
}

QCoro::Task<Response> AppHttpOverrides::send(RequestOptions options)
{
    if (!options.headers.contains(QStringLiteral("User-Agent")))
        options.headers.set(QStringLiteral("User-Agent"), m_config->userAgentString());
    const auto inner = m_inner; // the transport stays alive while its answer is awaited
    co_return co_await inner->send(std::move(options));
}

} // namespace quellory
