#include "features/statistics/statistics_module.h"

#include "features/organisation/areas/organisation_data.h"
#include "features/statistics/screen/statistics_screen_model.h"
#include "platform/router/screen_routes.h"

namespace quellory {

namespace {

QObject *makeStatisticsModel(const PageRequest &request)
{
    const Navigator navigator = request.window.navigator;
    StatisticsScreenSeams seams;
    seams.go = navigator.goer();
    seams.push = navigator.pusher();
    seams.openArea = [navigator](const QString &areaId) { navigator.push(areaRoutePath(areaId)); };
    seams.openProject = [navigator](const QString &projectId) {
        navigator.push(projectRoutePath(projectId));
    };
    return new StatisticsScreenModel(*request.window.providers, std::move(seams), request.owner);
}

} // namespace

FeatureModule statisticsModule()
{
    FeatureModule module{QStringLiteral("statistics"),
                         {{.view = QStringLiteral("statistics"),
                           .source = featureQmlFile(u"Quellory/Statistics/Screen", u"StatisticsRoute.qml"),
                           .makeModel = makeStatisticsModel,
                           .screen = QStringLiteral("StatisticsScreen")}}};
    module.routes = {instantRoute(QStringLiteral("/statistics"), QStringLiteral("StatisticsScreen")),
                     instantRoute(QStringLiteral("/analytics/yearly"), QStringLiteral("YearInReviewScreen"))};
    return module;
}

} // namespace quellory
