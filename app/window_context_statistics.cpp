// The statistics pieces of the window: the statistics page, the service's gamification repository
// and the level-up and achievement toasts shown beside the window's toasts.

#include "app/window_context.h"

#include "features/organisation/areas/organisation_data.h"
#include "features/statistics/data/statistics_providers.h"
#include "features/statistics/screen/statistics_screen_model.h"
#include "features/statistics/toasts/gamification_toast_presenter.h"
#include "features/tasks/auxiliary/auxiliary_seams.h"
#include "platform/router/router.h"

#include <QPointer>

namespace quellory {

std::vector<Override> WindowContext::statisticsOverrides()
{
    return {gamificationRepositoryProvider.overrideWith(buildServiceGamificationRepository)};
}

QObject *WindowContext::createGamificationToastPresenter(QObject *owner)
{
    const QPointer<WindowContext> self(this);
    auto openStatistics = [self] {
        if (self)
            if (Router *current = self->router())
                current->go(QStringLiteral("/statistics"));
    };
    return new GamificationToastPresenter(providers(), m_scheduler, std::move(openStatistics), owner);
}

QObject *WindowContext::createStatisticsModel(QObject *page)
{
    const QPointer<WindowContext> self(this);
    StatisticsScreenSeams seams;
    seams.go = [self](const QString &location) {
        if (self)
            if (Router *current = self->router())
                current->go(location);
    };
    const auto push = [self](const QString &location) {
        if (self)
            if (Router *current = self->router())
                current->push(location);
    };
    seams.push = push;
    seams.openArea = [push](const QString &areaId) { push(areaRoutePath(areaId)); };
    seams.openProject = [push](const QString &projectId) { push(projectRoutePath(projectId)); };
    return new StatisticsScreenModel(providers(), std::move(seams), page);
}

} // namespace quellory
