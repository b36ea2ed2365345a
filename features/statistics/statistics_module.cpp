#include "features/statistics/statistics_module.h"

#include "features/organisation/areas/organisation_data.h"
#include "features/statistics/screen/statistics_screen_model.h"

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
    return {QStringLiteral("statistics"),
            {{QStringLiteral("statistics"),
              QUrl(QStringLiteral("qrc:/qt/qml/Quellory/Statistics/Screen/StatisticsRoute.qml")),
              makeStatisticsModel}}};
}

} // namespace quellory
