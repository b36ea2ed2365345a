// The page of one date: its items open their own pages, Back leaves for Today when nothing is below.

#include "platform/router/entity_routes.h"
#include "app/window_context.h"
#include "features/calendar/datepage/date_page.h"
#include "platform/router/router.h"

#include <QPointer>
#include <QUrl>

namespace quellory {

QObject *WindowContext::createDatePageModel(QObject *page, const QString &location)
{
    const QString dateText = QUrl::fromPercentEncoding(
        location.section(QLatin1Char('/'), 2, 2).section(QLatin1Char('?'), 0, 0).toUtf8());
    DatePageSeams seams;
    seams.openEntity = [navigator = navigator()](const QString &kind, const QString &id) {
        const QString routed = kind == u"task_completed" ? QStringLiteral("task") : kind;
        if (const std::optional<QString> route = entityRoutePath(routed, id))
            navigator.push(*route);
    };
    seams.back = navigator().backer(QStringLiteral("/tasks/today"));
    return new DatePageModel(providers(), dateText, std::move(seams), page);
}

} // namespace quellory
