/*
 * Assembles the goals feature as one module record: pages, a panel, overlays, routes and a refresh
 * hook. The page factories fill a struct of callbacks for navigation, menus, dialogs and toasts
 * from the request's window, then create the model with it, so the models reach the interface
 * through those callbacks. Surfaces and theme are held through QPointer because they can be
 * destroyed while a callback is still held. The provider container is captured as a raw pointer,
 * so it has to outlive the callbacks.
 */
#include "features/goals/goals_module.h"

#include "features/goals/goal_editor.h"
#include "features/goals/public/goal_providers.h"
#include "features/goals/screen/goal_celebration_host.h"
#include "features/goals/screen/goal_detail_model.h"
#include "features/goals/screen/goal_dialogs.h"
#include "features/goals/public/goals_screen_model.h"
#include "platform/router/screen_routes.h"
#include "ui/audio/audio_providers.h"
#include "ui/errors/error_toast.h"
#include "ui/pickers/picker_dialogs.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"
#include "ui/toast/toast_controller.h"

#include <QUrl>

namespace quellory {

namespace {

QCoro::Task<std::optional<QString>> chooseSortEntry(QPointer<Surfaces> surfaces, QRectF anchor,
                                                    QList<std::pair<QString, QString>> entries)
{
    // When the surfaces are gone there is nothing to show the menu on, and the caller gets the
    // same empty optional that stands for no choice.
    if (!surfaces)
        co_return std::nullopt;
    QList<ChoiceMenuItem> items;
    // In each pair the first text becomes the item's value and the second the label.
    for (const auto &[value, label] : entries) {
        ChoiceMenuItem item;
        item.value = value;
        item.label = label;
        items.push_back(std::move(item));
    }
    // The surfaces are not touched after this await, since they may have been destroyed while the
    // menu was open.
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
    // The toast notifier is looked up when a failure occurs, not when the services are built.
    services.showError = [container](std::exception_ptr failure) {
        showFailureToast(container->notifier(toastControllerProvider), failure);
    };
    return services;
}

// Both page factories pass their window's showFailure as the failure handler, so a completion that
// fails is reported the same way on the list and on the detail page.
GoalCompletionFeedback completionFeedback(ProviderContainer *container,
                                          std::function<void(std::exception_ptr)> failure)
{
    GoalCompletionFeedback feedback;
    feedback.haptic = [container] {
        // The haptics are read on each call, so a later change is picked up. An empty pulse
        // function is skipped, because calling it would throw.
        if (const auto &pulse = container->read(hapticsProvider).pulse)
            pulse();
    };
    feedback.info = [container](QString message) {
        showToast(container->notifier(toastControllerProvider), message, ToastTone::info);
    };
    feedback.showFailure = std::move(failure);
    return feedback;
}

// "/goals/<id>" -> the identifier.
QString goalIdOf(const QString &location)
{
    // "/goals/a%20b?x=1" splits at the slashes into "", "goals" and "a%20b?x=1"; the third part is
    // cut at "?" and decoded to "a b". Decoding has to come last, or an encoded "/" or "?" inside
    // the identifier would be taken for a separator. A location with no third part gives an empty
    // identifier.
    return QUrl::fromPercentEncoding(
        location.section(QLatin1Char('/'), 2, 2).section(QLatin1Char('?'), 0, 0).toUtf8());
}

// The menu's colour names become the theme's colours.
QCoro::Task<std::optional<QString>> showGoalMenu(QPointer<Surfaces> surfaces, QPointer<Theme> theme,
                                                 QRectF anchor, QList<ChoiceMenuItem> items,
                                                 std::optional<QString> selected,
                                                 std::optional<QString> title)
{
    if (!surfaces)
        co_return std::nullopt;
    // Must run before the items are moved into the menu call. The items are this coroutine's own
    // copy, so changing them in place does not affect the caller's list.
    resolveThemeIconColors(items, theme);
    const std::optional<QString> chosen =
        co_await surfaces->showChoiceMenu(anchor, std::move(items), std::move(selected), std::move(title));
    co_return chosen;
}

QObject *makeGoalDetailModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    const QPointer<Theme> theme = request.window.theme;
    ProviderContainer *container = request.window.providers;
    GoalDetailSeams seams;
    seams.push = request.window.navigator.pusher();
    seams.back = request.window.navigator.backer(QStringLiteral("/goals"));
    seams.showMenu = [surfaces, theme](QRectF anchor, QList<ChoiceMenuItem> items,
                                       std::optional<QString> selected, std::optional<QString> title) {
        return showGoalMenu(surfaces, theme, anchor, std::move(items), std::move(selected), std::move(title));
    };
    // The callback receives title then message, but the dialog is given message then title. Both
    // are QString, so the compiler would not notice a swap.
    seams.confirmDelete = [surfaces](QString title, QString message) {
        return showConfirmDialog(surfaces.data(), QStringLiteral("Delete"), std::move(message),
                                 std::move(title), true);
    };
    seams.pickDate = [surfaces](QDate initial, QDate first, QDate last) {
        return showDateDialog(surfaces, DateDialogRange{initial, first, last});
    };
    seams.valueDialog = [surfaces](GoalValueDialogConfig config) {
        return showGoalValueDialog(surfaces, std::move(config));
    };
    seams.coverDialog = [surfaces](std::optional<QString> current) {
        return showCoverImageDialog(surfaces, std::move(current));
    };
    // The editor services are built anew each time the editor opens. The parent identifier is
    // passed along here, while the goals screen opens the editor without one.
    seams.openEditor = [surfaces, container](QString parentId) {
        return openGoalEditor(surfaces, editorServices(surfaces, container), std::move(parentId));
    };
    // The window's showFailure is copied twice: into the feedback for completions and, below, into
    // the seams for the model's other failures.
    seams.feedback = completionFeedback(container, request.window.showFailure);
    seams.showFailure = request.window.showFailure;
    // The container is dereferenced here, so a request must come with a non-null provider
    // container.
    return new GoalDetailModel(*container, goalIdOf(request.location), std::move(seams), request.owner);
}

QObject *makeGoalsScreenModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    ProviderContainer *container = request.window.providers;
    GoalsScreenSeams seams;
    seams.push = request.window.navigator.pusher();
    // The window's route check is passed on as it is, so the model can ask whether a route has a
    // screen.
    seams.hasScreen = request.window.routeHasScreen;
    seams.showMenu = [surfaces](QRectF anchor, QList<std::pair<QString, QString>> entries) {
        return chooseSortEntry(surfaces, anchor, std::move(entries));
    };
    seams.openEditor = [surfaces, container] {
        return openGoalEditor(surfaces, editorServices(surfaces, container));
    };
    seams.feedback = completionFeedback(container, request.window.showFailure);
    seams.showFailure = request.window.showFailure;
    // The retry function is moved into the toast's callback, so it lives with the toast and not
    // with the code that reported the error.
    seams.showRetry = [container](QString message, std::function<void()> retry) {
        showErrorToast(container->notifier(toastControllerProvider), message,
                       ToastCallback(std::move(retry)));
    };
    seams.showSuccess = [container](QString message) {
        showToast(container->notifier(toastControllerProvider), message, ToastTone::success);
    };
    return new GoalsScreenModel(*container, std::move(seams), request.owner);
}

// The goal celebration shown above every screen.
QObject *makeGoalCelebrationHost(const PanelRequest &request)
{
    GoalCelebrationHostSeams seams;
    seams.scheduler = request.window.scheduler;
    // The frames factory may be unset, in which case the seam is null. When it is set, it is
    // called once, as the host is created.
    seams.frames = request.window.frames ? request.window.frames() : nullptr;
    // Asked anew on each call, so a changed setting takes effect while the host exists. A theme
    // that is gone counts as motion not reduced.
    seams.reducedMotion = [theme = request.window.theme] { return theme && theme->reducedMotion(); };
    return new GoalCelebrationHostModel(*request.window.providers, std::move(seams), request.owner);
}

} // namespace

FeatureModule goalsModule()
{
    FeatureModule module;
    module.name = QStringLiteral("goals");
    // The screen names here have to match those given to the routes below: "GoalsScreen" and
    // "GoalDetailScreen" each appear in both places.
    module.pages = {{.view = QStringLiteral("goals"),
                     .source = featureQmlFile(u"Quellory/Goals", u"GoalsRoute.qml"),
                     .makeModel = makeGoalsScreenModel,
                     .screen = QStringLiteral("GoalsScreen")},
                    // Going from one goal to another makes the page anew.
                    {.view = QStringLiteral("goalDetail"),
                     .source = featureQmlFile(u"Quellory/Goals", u"GoalDetailRoute.qml"),
                     .makeModel = makeGoalDetailModel,
                     .remadeForEachLocation = true,
                     .screen = QStringLiteral("GoalDetailScreen")}};
    module.panels = {{QStringLiteral("goalCelebration"), makeGoalCelebrationHost}};
    module.overlays = {
        {QStringLiteral("GoalEditor"), featureQmlFile(u"Quellory/Goals", u"GoalEditorSurface.qml")},
        {QStringLiteral("GoalValueDialog"), featureQmlFile(u"Quellory/Goals", u"GoalValueDialog.qml")},
        {QStringLiteral("CoverImageDialog"), featureQmlFile(u"Quellory/Goals", u"CoverImageDialog.qml")}};
    // The detail route exposes its ":id" part as "goalId", but makeGoalDetailModel does not use
    // that name: it cuts the identifier out of the location with goalIdOf. A change to the path's
    // shape therefore has to be made in both places.
    module.routes = {instantRoute(QStringLiteral("/goals"), QStringLiteral("GoalsScreen")),
                     riseInRoute(QStringLiteral("/goals/:id"), QStringLiteral("GoalDetailScreen"),
                                 idAs(QStringLiteral("goalId")))};
    // Linked tasks and the progress log are not kept as store rows, so a refresh reaches them by
    // invalidating their providers.
    module.refreshes = [](RefreshRegistry &registry) {
        addInvalidators(registry, goalTasksProvider, goalProgressHistoryProvider);
    };
    return module;
}

} // namespace quellory
