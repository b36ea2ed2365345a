/*
 * Reduces a request path or full URL to its first segment, without the query, so "/tasks?x=1" and
 * "/tasks/5" both give "tasks".
 */
#include "core/api/handlers/path_group.h"

#include <QUrl>

namespace quellory {

namespace {

QString pathPart(const QString &path)
{
    const QUrl url(path, QUrl::StrictMode);
    if (url.isValid())
        return url.path();
    return path.section(QLatin1Char('?'), 0, 0);
}

} // namespace

QString pathGroupOf(const QString &path)
{
    const auto segments = pathPart(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : segments.first();
}

} // namespace quellory
