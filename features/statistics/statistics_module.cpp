/*
 * Registers the statistics feature with the application: two page views with their routes, two
 * panels, the repository override and the providers that take part in a refresh. The factory
 * functions are stored in the module and run later, once per request, to build a model from the
 * requesting window's services. They translate the window's navigator and surfaces into the
 * callbacks each model expects, so the models themselves know no route paths.
 */
#include "features/statistics/statistics_module.h"

#include "core/items/organisation/organisation_data.h"
#include "features/statistics/data/statistics_providers.h"
#include "features/statistics/screen/activity_card_model.h"
#include "features/statistics/screen/statistics_screen_model.h"
#include "features/statistics/screen/year_in_review_model.h"
#include "features/statistics/toasts/gamification_toast_presenter.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/router/screen_routes.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

QObject *makeStatisticsModel(const PageRequest &request)
{
    // Copied, and captured by value below, because the callbacks live on in the model after the
    // request reference is gone.
    const Navigator navigator = request.window.navigator;
    StatisticsScreenSeams seams;
    seams.go = navigator.goer();
    seams.push = navigator.pusher();
    seams.openArea = [navigator](const QString &areaId) { navigator.push(areaRoutePath(areaId)); };
    seams.openProject = [navigator](const QString &projectId) {
        navigator.push(projectRoutePath(projectId));
    };
    // The owner becomes the QObject parent and deletes the model. The providers are held by
    // reference in such models, so they must outlive it.
    return new StatisticsScreenModel(*request.window.providers, std::move(seams), request.owner);
}

QObject *makeYearInReviewModel(const PageRequest &request)
{
    const Navigator navigator = request.window.navigator;
    // A guarded pointer, as the menu callback may run long after this function returns; it reads
    // as null once the surfaces are destroyed.
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    YearInReviewSeams seams;
    seams.back = navigator.backer(QStringLiteral("/statistics"));
    seams.openProject = [navigator](const QString &projectId) {
        navigator.push(projectRoutePath(projectId));
    };
    // The anchor and items pass straight through, and the returned task is the one the model's
    // menu coroutine waits on.
    seams.chooseFromMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> items) {
        return showChoiceMenuOn(surfaces, anchor, std::move(items));
    };
    return new YearInReviewScreenModel(*request.window.providers, std::move(seams), request.owner);
}

// Turns level-ups and new achievements into toasts while the window shows; a toast opens the
// statistics page.
QObject *makeGamificationToastPresenter(const PanelRequest &request)
{
    // The presenter gets the window's own scheduler for its delay, and the navigation callback
    // becomes the action of its toasts.
    return new GamificationToastPresenter(*request.window.providers, *request.window.scheduler,
                                          request.window.navigator.goerTo(QStringLiteral("/statistics")),
                                          request.owner);
}

// The profile's "Your activity" card.
QObject *makeActivityCard(const PanelRequest &request)
{
    return new ActivityCardModel(*request.window.providers, request.owner);
}

} // namespace

FeatureModule statisticsModule()
{
    // Each view's screen name is the same string that its route carries below, so a rename has to
    // touch both places.
    FeatureModule module{QStringLiteral("statistics"),
                         {{.view = QStringLiteral("statistics"),
                           .source = featureQmlFile(u"Quellory/Statistics/Screen", u"StatisticsRoute.qml"),
                           .makeModel = makeStatisticsModel,
                           .screen = QStringLiteral("StatisticsScreen")},
                          {.view = QStringLiteral("yearInReview"),
                           .source = featureQmlFile(u"Quellory/Statistics/Screen", u"YearInReviewRoute.qml"),
                           .makeModel = makeYearInReviewModel,
                           .screen = QStringLiteral("YearInReviewScreen")}}};
    module.routes = {instantRoute(QStringLiteral("/statistics"), QStringLiteral("StatisticsScreen")),
                     instantRoute(QStringLiteral("/analytics/yearly"), QStringLiteral("YearInReviewScreen"))};
    module.panels = {{QStringLiteral("gamificationToasts"), makeGamificationToastPresenter},
                     {QStringLiteral("activityCard"), makeActivityCard}};
    // The service's gamification repository.
    module.overrides = [](WindowServicesSource) {
        // The window services argument is unused, since the builder is passed as it stands and
        // needs nothing from here.
        return std::vector<Override>{
            gamificationRepositoryProvider.overrideWith(buildServiceGamificationRepository)};
    };
    module.refreshes = [](RefreshRegistry &registry) {
        // The yearly summary is listed without a year, unlike in its model, which asks for one
        // year at a time. A new statistics provider that should reload on refresh has to be added
        // to this list.
        addInvalidators(registry, analyticsStatsProvider, allTimeStatsProvider, streaksDataProvider,
                        rangeTaskHistoryProvider, timePatternsProvider, projectsAnalyticsProvider,
                        areasAnalyticsProvider, yearlySummaryProvider);
    };
    return module;
}

} // namespace quellory
