/*
 * Turns request options into the URL to send, the limits to apply and a copy for sending again.
 * url() joins base and path, parses the result strictly, refuses dot segments and then appends the
 * encoded query, so the checks run on the path before parameters are added. Failures are thrown as
 * HttpError with the options attached.
 */
#include "platform/http/request_options.h"

#include "platform/http/http_error.h"

namespace quellory {

namespace {

QString joinBaseAndPath(const QString &baseUrl, const QString &path)
{
    // The scheme test ignores case, and an absolute path drops baseUrl altogether.
    const bool absolute = path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                          path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (absolute || baseUrl.isEmpty())
        return path;
    QString base = baseUrl;
    if (path.isEmpty())
        return base;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // Just one leading slash is dropped: a base ending in "/v1" with "/tasks" gives "/v1/tasks",
    // while "//tasks" keeps its second slash.
    return base + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
}

QString encodedQuery(const QueryParameters &query)
{
    // Name and value are encoded before joining, so '&' or '=' inside them cannot split a pair:
    // "q" with "a+b" becomes "q=a%2Bb".
    QStringList pairs;
    for (const auto &[name, value] : query)
        pairs.append(
            QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value)));
    return pairs.join(QLatin1Char('&'));
}

bool hasDotSegment(const QString &path)
{
    const auto segments = path.split(QLatin1Char('/'));
    // Whole segments are compared, so "a..b" passes while "x/../y" is caught.
    return std::any_of(segments.begin(), segments.end(), [](const QString &segment) {
        return segment == QLatin1String(".") || segment == QLatin1String("..");
    });
}

} // namespace

QString methodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::get:
        return QStringLiteral("GET");
    case HttpMethod::post:
        return QStringLiteral("POST");
    case HttpMethod::put:
        return QStringLiteral("PUT");
    case HttpMethod::patch:
        return QStringLiteral("PATCH");
    case HttpMethod::del:
        return QStringLiteral("DELETE");
    case HttpMethod::head:
        return QStringLiteral("HEAD");
    }
    return QStringLiteral("GET");
}

QUrl RequestOptions::url() const
{
    // Strict parsing makes a malformed address invalid instead of letting QUrl repair it.
    QUrl result(joinBaseAndPath(baseUrl, path), QUrl::StrictMode);
    if (!result.isValid() || result.isRelative()) {
        throw HttpError(
            HttpErrorKind::unknown,
            QStringLiteral("The request URL is not valid: %1").arg(joinBaseAndPath(baseUrl, path)), *this);
    }
    // QUrl decodes "%2E" back to '.', so a dot segment can only be refused, not escaped.
    if (hasDotSegment(result.path(QUrl::FullyEncoded))) {
        throw HttpError(
            HttpErrorKind::unknown,
            QStringLiteral("The request path contains a '.' or '..' segment: %1").arg(result.path()), *this);
    }
    if (!query.isEmpty()) {
        // The path may bring its own query, which stays in front: "page=1" with an added "limit=5"
        // gives "page=1&limit=5". It is read fully encoded so that its escapes survive the
        // rejoining.
        const QString existing = result.query(QUrl::FullyEncoded);
        const QString added = encodedQuery(query);
        result.setQuery(existing.isEmpty() ? added : existing + QLatin1Char('&') + added, QUrl::StrictMode);
    }
    return result;
}

ResponseLimits RequestOptions::effectiveLimits() const
{
    return limits.value_or(responseLimitsFor(responseKind));
}

RequestOptions RequestOptions::copyForResend() const
{
    // The type alone decides: a stream that has not been read yet is refused too.
    if (std::holds_alternative<StreamBody>(body))
        throw HttpError(HttpErrorKind::unknown, QStringLiteral("This request body cannot be sent again."),
                        *this);
    return *this;
}

QString encodePathSegment(const QString &segment)
{
    // toPercentEncoding leaves '.' as it is, so these two are spelled out by hand.
    if (segment == QLatin1String("."))
        return QStringLiteral("%2E");
    if (segment == QLatin1String(".."))
        return QStringLiteral("%2E%2E");
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

} // namespace quellory
