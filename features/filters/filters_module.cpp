/*
 * Describes the saved-filter feature to the application: its page, route, editor overlay and one
 * provider override. Opening a filter's location leads to the model factory, which takes the id
 * from the location and gives the model callbacks for navigation, the editor and the actions menu.
 */
#include "features/filters/filters_module.h"

#include "features/filters/public/filter_evaluation.h"
#include "features/filters/public/filter_flows.h"
#include "features/filters/screen/saved_filter_screen_model.h"
#include "platform/router/screen_routes.h"
#include "ui/theme/theme.h"

#include <QUrl>

namespace quellory {

namespace {

// "/filters/<id>" -> the identifier.
QString filterIdOf(const QString &location)
{
    // Split at "/", "/filters/a%2Fb" gives "", "filters" and "a%2Fb", so the id is section 2.
    // Decoding comes after the split; done before, the "/" inside this id would cut it to "a". A
    // location without that section gives an empty id.
    return QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
}

// The filter's menu and the unsaved filter's editor open over the window's surfaces; a filter
// deleted from its own page leaves it for Today.
QObject *makeSavedFilterModel(const PageRequest &request)
{
    // These are copied out of the request because the callbacks below run after this function has
    // returned. `live` is a function and not a container pointer, so a flow can ask again after a
    // wait whether the window's container still exists.
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    const std::function<ProviderContainer *()> live = request.window.liveProviders;
    const Navigator navigator = request.window.navigator;
    SavedFilterScreenSeams seams;
    seams.go = navigator.goer();
    seams.popOrGoToday = navigator.backer(QStringLiteral("/tasks/today"));
    seams.openUnsavedEditor = [surfaces, live, navigator](bool focusName) {
        openUnsavedFilterFlow(surfaces, live, navigator, focusName);
    };
    seams.openFilterMenu = [surfaces, live, navigator](const QString &filterId, QRectF anchor) {
        openFilterActionsMenu(surfaces, live, filterId, anchor,
                              navigator.goerTo(QStringLiteral("/tasks/today")));
    };
    // The providers pointer is dereferenced here, so the window must have its container before the
    // page is made.
    auto *model = new SavedFilterScreenModel(*request.window.providers, filterIdOf(request.location),
                                             std::move(seams), request.owner);
    model->setPaletteSource(paletteSourceOf(request.window.theme));
    return model;
}

} // namespace

FeatureModule filtersModule()
{
    FeatureModule module{QStringLiteral("filters"),
                         {{.view = QStringLiteral("savedFilter"),
                           .source = featureQmlFile(u"Quellory/Filters/Screen", u"SavedFilterRoute.qml"),
                           .makeModel = makeSavedFilterModel,
                           .screen = QStringLiteral("SavedFilterScreen")}}};
    // The screen name must equal the one in the view entry above, which ties the route to its
    // model. "/filters/unsaved" also fits this pattern, with "unsaved" as the id.
    module.routes = {instantRoute(QStringLiteral("/filters/:id"), QStringLiteral("SavedFilterScreen"),
                                  idAs(QStringLiteral("filterId")))};
    // Saved filters compiled against the lists they read.
    module.overrides = [](WindowServicesSource) {
        return std::vector<Override>{
            filterPredicateCompilerProvider.overrideWith(watchFilterPredicateCompiler)};
    };
    // The same text as kSavedFilterEditorComponent, the component the editor is opened by; change
    // both together.
    module.overlays = {{QStringLiteral("SavedFilterEditor"),
                        featureQmlFile(u"Quellory/Filters/Editor", u"SavedFilterEditorSurface.qml")}};
    return module;
}

} // namespace quellory
