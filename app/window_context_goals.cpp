#include "app/window_context.h"

#include "app/pages/page_table.h"
#include "app/router/app_router_provider.h"
#include "features/goals/goal_editor.h"
#include "features/goals/screen/goal_celebration_host.h"
#include "features/goals/screen/goals_screen_model.h"
#include "platform/router/router.h"
#include "ui/audio/audio_providers.h"
#include "ui/errors/error_toast.h"
#include "ui/pickers/picker_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

QCoro::Task<std::optional<QString>> chooseSortEntry(QPointer<Surfaces> surfaces, QRectF anchor,
                                                    QList<std::pair<QString, QString>> entries)
{
    if (!surfaces)
        co_return std::nullopt;
    QList<ChoiceMenuItem> items;
    for (const auto &[value, label] : entries) {
        ChoiceMenuItem item;
        item.value = value;
        item.label = label;
        items.push_back(std::move(item));
    }
    const std::optional<QString> chosen = co_await surfaces->showChoiceMenu(anchor, std::move(items));
    co_return chosen;
}

GoalEditorServices editorServices(QPointer<Surfaces> surfaces, ProviderContainer *container)
{
    GoalEditorServices services;
    services.container = container;
    services.pickDate = [surfaces](QDate initial, QDate first, QDate last) {
        return showDateDialog(surfaces, DateDialogRange{initial, first, last});
    };
    services.showError = [container](std::exception_ptr failure) {
        showFailureToast(container->notifier(toastControllerProvider), failure);
    };
    return services;
}

} // namespace

QObject *WindowContext::createGoalsScreenModel(QObject *page)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ProviderContainer *container = &providers();
    GoalsScreenSeams seams;
    seams.push = routerPush();
    seams.hasScreen = [](const QString &route) { return routeHasScreen(route); };
    seams.showMenu = [surfaces](QRectF anchor, QList<std::pair<QString, QString>> entries) {
        return chooseSortEntry(surfaces, anchor, std::move(entries));
    };
    seams.openEditor = [surfaces, container] { return openGoalEditor(surfaces, editorServices(surfaces, container)); };
    seams.feedback.haptic = [container] {
        if (const auto &pulse = container->read(hapticsProvider).pulse)
            pulse();
    };
    seams.feedback.info = [container](QString message) {
        showToast(container->notifier(toastControllerProvider), message, ToastTone::info);
    };
    seams.feedback.showFailure = failureToaster();
    seams.showFailure = failureToaster();
    seams.showRetry = [container](QString message, std::function<void()> retry) {
        showErrorToast(container->notifier(toastControllerProvider), message, ToastCallback(std::move(retry)));
    };
    seams.showSuccess = [container](QString message) {
        showToast(container->notifier(toastControllerProvider), message, ToastTone::success);
    };
    return new GoalsScreenModel(*container, std::move(seams), page);
}

QObject *WindowContext::createGoalCelebrationHost(QObject *owner)
{
    GoalCelebrationHostSeams seams;
    seams.scheduler = &m_scheduler;
    seams.frames = providers().read(routerFrameSchedulerProvider).get();
    const QPointer<WindowContext> self(this);
    seams.reducedMotion = [self] { return self && self->m_theme->reducedMotion(); };
    return new GoalCelebrationHostModel(providers(), std::move(seams), owner);
}

} // namespace quellory
