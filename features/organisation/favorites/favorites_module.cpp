/*
 * Registers the favourites page as a feature: its QML view, its route and the factory for its
 * model. The factory reduces the window to two callables, one that pushes a route and one that
 * shows a menu, so the model depends on neither router nor surfaces directly.
 */
#include "features/organisation/favorites/favorites_module.h"

#include "features/organisation/favorites/screen/favorites_screen_model.h"
#include "platform/router/screen_routes.h"
#include "ui/surfaces/surfaces.h"

namespace quellory {

namespace {

// Rows open their item on the window's router; the row menu shows through the window's surfaces.
QObject *makeFavoritesModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    FavoritesScreenSeams seams;
    seams.push = request.window.navigator.pusher();
    // The captured surfaces pointer is weak, so the callable stored in the model holds null, not a
    // dangling address, once the surfaces are destroyed.
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries) {
        return showChoiceMenuOn(surfaces, anchor, std::move(entries));
    };
    return new FavoritesScreenModel(*request.window.providers, std::move(seams), request.owner);
}

} // namespace

FeatureModule favoritesModule()
{
    FeatureModule module{QStringLiteral("favorites"),
                         {{.view = QStringLiteral("favorites"),
                           .source = featureQmlFile(u"Quellory/Favorites/Screen", u"FavoritesRoute.qml"),
                           .makeModel = makeFavoritesModel,
                           .screen = QStringLiteral("FavoritesScreen")}}};
    module.routes = {instantRoute(QStringLiteral("/favorites"), QStringLiteral("FavoritesScreen"))};
    return module;
}

} // namespace quellory
