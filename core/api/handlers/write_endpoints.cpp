/*
 * Sorts requests by method and path, for deciding which writes can be replayed and what they are
 * called. isReplayableEndpoint and operationKindFor both work on text and take the collection name
 * from firstSegment, while isWriteMethod works on the enum. requestPathOf yields a path without a
 * query, the form isReplayableEndpoint needs.
 */
#include "core/api/handlers/write_endpoints.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <array>

namespace quellory {

namespace {

// "/tasks/7" and "tasks/7" both give "tasks". Only one leading slash is dropped, so "//tasks"
// gives an empty text.
QString firstSegment(const QString &path)
{
    QString rest = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    return rest.section(QLatin1Char('/'), 0, 0);
}

bool isReplayableCollection(const QString &segment)
{
    static const std::array<QLatin1String, 16> collections = {
        QLatin1String("tasks"),    QLatin1String("notes"),         QLatin1String("projects"),
        QLatin1String("areas"),    QLatin1String("sections"),      QLatin1String("tags"),
        QLatin1String("people"),   QLatin1String("organizations"), QLatin1String("habits"),
        QLatin1String("goals"),    QLatin1String("favorites"),     QLatin1String("filters"),
        QLatin1String("aliases"),  QLatin1String("links"),         QLatin1String("memories"),
        QLatin1String("knowledge")};
    return std::find(collections.begin(), collections.end(), segment) != collections.end();
}

} // namespace

bool isWriteMethod(HttpMethod method)
{
    return method == HttpMethod::post || method == HttpMethod::put || method == HttpMethod::patch ||
           method == HttpMethod::del;
}

QString requestPathOf(const RequestOptions &request)
{
    const QUrl url(request.path);
    // Both a scheme and a host are needed to count as a full URL; "/tasks?x=1" has neither and is
    // cut to "/tasks" below.
    if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty())
        return url.path();
    return request.path.section(QLatin1Char('?'), 0, 0);
}

// The path must come without a query: "/users/me?x=1" would miss the exact comparisons, and
// "/tasks?x=1" would have "tasks?x=1" as its segment.
bool isReplayableEndpoint(const QString &method, const QString &path)
{
    // Exactly one segment may follow: a further slash after it makes the match fail.
    static const QRegularExpression actionPermission(QStringLiteral("^/users/me/action-permissions/[^/]+$"));
    const QString verb = method.toUpper();
    const bool isWrite = verb == QLatin1String("POST") || verb == QLatin1String("PUT") ||
                         verb == QLatin1String("PATCH") || verb == QLatin1String("DELETE");
    if (!isWrite)
        return false;
    // Any write verb at any depth below a collection qualifies; the account paths further down are
    // each tied to certain verbs.
    if (isReplayableCollection(firstSegment(path)))
        return true;
    if (verb == QLatin1String("PATCH") && path == QLatin1String("/users/me"))
        return true;
    if (verb == QLatin1String("PUT") && (path == QLatin1String("/users/me/preferences") ||
                                         path == QLatin1String("/users/me/privacy-settings") ||
                                         path == QLatin1String("/calendar/preferences")))
        return true;
    return (verb == QLatin1String("PUT") || verb == QLatin1String("DELETE")) &&
           actionPermission.match(path).hasMatch();
}

// The method is compared as written, so it is expected in upper case. Any other text takes the
// last line: "GET" on "/tasks" gives "get_tasks".
QString operationKindFor(const QString &endpoint, const QString &method)
{
    const QString segment = firstSegment(endpoint.section(QLatin1Char('?'), 0, 0));
    if (method == QLatin1String("POST"))
        return QStringLiteral("create_") + segment;
    if (method == QLatin1String("PUT"))
        return QStringLiteral("update_") + segment;
    if (method == QLatin1String("DELETE"))
        return QStringLiteral("delete_") + segment;
    if (method == QLatin1String("PATCH"))
        return QStringLiteral("patch_") + segment;
    return method.toLower() + QLatin1Char('_') + segment;
}

QString newIdempotencyKey()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace quellory
