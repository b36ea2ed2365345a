#include "features/account/web/app_link.h"

#include <QUrlQuery>
#include <QUuid>

namespace quellory {

namespace {

QString linkPath(const QUrl &url)
{
    QString path = url.host() + url.path(QUrl::FullyDecoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

QString queryValue(const QUrlQuery &query, const char *key)
{
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

AppLink providerCallback(const QUrlQuery &query, AppLink::Kind withCode, AppLink::Kind withError)
{
    AppLink link;
    link.code = queryValue(query, "code");
    link.state = queryValue(query, "state");
    if (!link.code.isEmpty() && !link.state.isEmpty()) {
        link.kind = withCode;
        return link;
    }
    link.kind = withError;
    link.error = queryValue(query, "error");
    return link;
}

std::optional<AppLink> todoistCallback(const QUrlQuery &query)
{
    AppLink link{AppLink::Kind::todoistImportCallback};
    link.state = queryValue(query, "state");
    link.code = queryValue(query, "code");
    link.error = queryValue(query, "error");
    if (link.state.isEmpty() || (link.code.isEmpty() && link.error.isEmpty()))
        return std::nullopt;
    return link;
}

std::optional<AppLink> calendarCallback(const QUrlQuery &query)
{
    AppLink link{AppLink::Kind::googleCalendarCallback};
    link.code = queryValue(query, "code");
    link.state = queryValue(query, "state");
    if (link.code.isEmpty() || link.state.isEmpty())
        return std::nullopt;
    return link;
}

std::optional<AppLink> taskLink(const QString &path)
{
    const QString id = path.mid(int(qstrlen("tasks/")));
    if (id.size() != 36 || QUuid::fromString(id).isNull())
        return std::nullopt;
    AppLink link{AppLink::Kind::task};
    link.taskId = id;
    return link;
}

} // namespace

std::optional<AppLink> DeepLinkService::parse(const QUrl &url)
{
    if (!url.isValid() || url.scheme().compare(QLatin1String("quellory"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString path = linkPath(url);
    const QUrlQuery query(url);
    if (path == QLatin1String("auth/google/callback"))
        return providerCallback(query, AppLink::Kind::googleCallback, AppLink::Kind::googleCallbackError);
    if (path == QLatin1String("auth/apple/callback"))
        return providerCallback(query, AppLink::Kind::appleCallback, AppLink::Kind::appleCallbackError);
    if (path == QLatin1String("calendar/google/callback"))
        return calendarCallback(query);
    if (path == QLatin1String("import/todoist/callback"))
        return todoistCallback(query);
    if (path == QLatin1String("notes/new"))
        return AppLink{AppLink::Kind::newNote};
    if (path == QLatin1String("notes/today"))
        return AppLink{AppLink::Kind::todayNote};
    if (path.startsWith(QLatin1String("tasks/")))
        return taskLink(path);
    return std::nullopt;
}

} // namespace quellory
