/*
 * Classifies addresses by host, scheme, port and origin, shortens links for the log and parses
 * link text. The checks work on the address as written and look up no host names. parseLinkUrl
 * adds the scheme check to what parsedLinkUrl accepts.
 */
#include "platform/http/url_safety.h"

#include <QHostAddress>
#include <QStringList>

namespace quellory {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A host name that is not an IP address leaves this null, so it does not count as loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isSecureOrLoopback(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

namespace {

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // A written port wins over the default, so https without a port equals https with 443. Other
    // schemes without a port give -1.
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    // Without the host check, two host-less addresses of one scheme would compare as equal.
    if (!a.isValid() || !b.isValid() || a.host().isEmpty() || b.host().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

QString linkForLog(const QUrl &link)
{
    return link.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

bool isOpenableLinkScheme(const QString &scheme)
{
    static const QStringList openable = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                         QStringLiteral("tel")};
    // The argument is lowered, so entries in the list must be lower case to match.
    return openable.contains(scheme.toLower());
}

std::optional<QUrl> parsedLinkUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QUrl url(trimmed, QUrl::StrictMode);
    // Text such as "docs/page" parses as a relative URL, so the missing scheme is what rejects it.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> parseLinkUrl(const QString &text)
{
    std::optional<QUrl> url = parsedLinkUrl(text);
    if (!url || !isOpenableLinkScheme(url->scheme()))
        return std::nullopt;
    return url;
}

} // namespace quellory
