// The statistics pieces of the window: the service's gamification repository and the level-up and
// achievement toasts shown beside the window's toasts.

#include "app/window_context.h"

#include "features/statistics/data/statistics_providers.h"
#include "features/statistics/toasts/gamification_toast_presenter.h"
#include "features/tasks/auxiliary/auxiliary_seams.h"

namespace quellory {

std::vector<Override> WindowContext::statisticsOverrides()
{
    return {gamificationRepositoryProvider.overrideWith(buildServiceGamificationRepository)};
}

QObject *WindowContext::createGamificationToastPresenter(QObject *owner)
{
    auto openStatistics = navigator().goerTo(QStringLiteral("/statistics"));
    return new GamificationToastPresenter(providers(), m_scheduler, std::move(openStatistics), owner);
}

} // namespace quellory
