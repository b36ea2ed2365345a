#include "features/calendar/calendar_module.h"

#include "features/calendar/datepage/date_page.h"
#include "platform/router/entity_routes.h"

#include <QUrl>

namespace quellory {

namespace {

// Its items open their own pages; Back leaves for Today when nothing is below.
QObject *makeDatePageModel(const PageRequest &request)
{
    const QString dateText = QUrl::fromPercentEncoding(
        request.location.section(QLatin1Char('/'), 2, 2).section(QLatin1Char('?'), 0, 0).toUtf8());
    const Navigator navigator = request.window.navigator;
    DatePageSeams seams;
    seams.openEntity = [navigator](const QString &kind, const QString &id) {
        const QString routed = kind == u"task_completed" ? QStringLiteral("task") : kind;
        if (const std::optional<QString> route = entityRoutePath(routed, id))
            navigator.push(*route);
    };
    seams.back = navigator.backer(QStringLiteral("/tasks/today"));
    return new DatePageModel(*request.window.providers, dateText, std::move(seams), request.owner);
}

} // namespace

FeatureModule calendarModule()
{
    return {QStringLiteral("calendar"),
            {{QStringLiteral("datePage"),
              QUrl(QStringLiteral("qrc:/qt/qml/Quellory/Calendar/DatePage/DatePageRoute.qml")),
              makeDatePageModel}}};
}

} // namespace quellory
