/*
 * Builds the model that hosts goal celebrations, handing it the window's scheduler, the router's
 * frame scheduler and the motion preference.
 */
#include "app/window_context.h"

#include "app/router/app_router_provider.h"
#include "features/goals/screen/goal_celebration_host.h"
#include "ui/theme/theme.h"

namespace quellory {

QObject *WindowContext::createGoalCelebrationHost(QObject *owner)
{
    GoalCelebrationHostSeams seams;
    seams.scheduler = &m_scheduler;
    seams.frames = providers().read(routerFrameSchedulerProvider).get();
    const QPointer<WindowContext> self(this);
    // Asked at each call, so a changed preference takes effect without rebuilding the host; false
    // once the window is gone.
    seams.reducedMotion = [self] { return self && self->m_theme->reducedMotion(); };
    return new GoalCelebrationHostModel(providers(), std::move(seams), owner);
}

} // namespace quellory
