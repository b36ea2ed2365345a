/*
 * Turns a "quellory:" URL into an AppLink, or none. parse() checks the scheme, joins host and path
 * into one key and compares it with the fixed callback and note keys; for a callback key a helper
 * then decides whether the query holds enough. A URL that matches no fixed key is tried last as a
 * task link, while a callback with too few parameters ends as none at once.
 */
#include "features/account/web/app_link.h"
#include "features/account/public/deep_link_service.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

namespace quellory {

namespace {

// Host and path, without trailing "/": "quellory:///notes/new" keeps its "/" in front and so
// matches nothing.
QString linkKey(const QUrl &url)
{
    QString key = url.host(QUrl::FullyDecoded) + url.path(QUrl::FullyDecoded);
    while (key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

// Presence and content are kept apart: "code=" gives an empty string, not none, so the callers
// count it as given. Of a repeated name the first value is taken.
std::optional<QString> queryValue(const QUrlQuery &query, const char *key)
{
    const QString name = QString::fromLatin1(key);
    if (!query.hasQueryItem(name))
        return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

std::optional<AppLink> providerCallback(const QUrlQuery &query, AppLink::Kind withCode,
                                        AppLink::Kind withError)
{
    const auto code = queryValue(query, "code");
    const auto state = queryValue(query, "state");
    // Code and state win over an error in the same query; a code without state gives none unless
    // an error is there too.
    if (code && state)
        return AppLink{withCode, *code, *state};
    if (const auto error = queryValue(query, "error"))
        return AppLink{withError, {}, {}, *error};
    return std::nullopt;
}

std::optional<AppLink> calendarCallback(const QUrlQuery &query)
{
    const auto code = queryValue(query, "code");
    const auto state = queryValue(query, "state");
    if (!code || !state)
        return std::nullopt;
    return AppLink{AppLink::Kind::googleCalendarCallback, *code, *state};
}

std::optional<AppLink> todoistCallback(const QUrlQuery &query)
{
    const auto state = queryValue(query, "state");
    const auto code = queryValue(query, "code");
    const auto error = queryValue(query, "error");
    // Unlike in providerCallback, an error needs its state too. "state=s&error=e" gives an empty
    // code and the error "e"; when code and error both come, both are passed on.
    if (!state || (!code && !error))
        return std::nullopt;
    return AppLink{AppLink::Kind::todoistImportCallback, code.value_or(QString()), *state,
                   error.value_or(QString())};
}

// "tasks/" and one path segment that is a UUID in its plain 8-4-4-4-12 form, in either case.
std::optional<AppLink> taskLink(const QUrl &url)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    if (url.host(QUrl::FullyDecoded) != QLatin1String("tasks"))
        return std::nullopt;
    const QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Empty parts were skipped, so the path "/<uuid>/" is one segment and passes, while
    // "/<uuid>/edit" is two and fails.
    if (segments.size() != 1 || !uuid.match(segments.front()).hasMatch())
        return std::nullopt;
    return AppLink{AppLink::Kind::task, {}, {}, {}, segments.front()};
}

} // namespace

std::optional<AppLink> DeepLinkService::parse(const QUrl &url)
{
    // QUrl keeps the scheme in lower case, as the desktop's handler registration matches it.
    if (!url.isValid() || url.scheme() != QLatin1String("quellory"))
        return std::nullopt;
    const QString key = linkKey(url);
    const QUrlQuery query(url);
    if (key == QLatin1String("calendar/google/callback"))
        return calendarCallback(query);
    if (key == QLatin1String("auth/google/callback"))
        return providerCallback(query, AppLink::Kind::googleCallback, AppLink::Kind::googleCallbackError);
    if (key == QLatin1String("auth/apple/callback"))
        return providerCallback(query, AppLink::Kind::appleCallback, AppLink::Kind::appleCallbackError);
    if (key == QLatin1String("import/todoist/callback"))
        return todoistCallback(query);
    if (key == QLatin1String("notes/new"))
        return AppLink{AppLink::Kind::newNote};
    if (key == QLatin1String("notes/today"))
        return AppLink{AppLink::Kind::todayNote};
    return taskLink(url);
}

} // namespace quellory
