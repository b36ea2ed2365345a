#include "app/pages/page_table.h"

#include "app/feature_modules.h"
#include "app/palette/nav_destinations.h"
#include "app/router/app_routes.h"
#include "platform/router/router.h"

#include <QHash>

namespace quellory {

namespace {

// The index of the signed-in shell in the application's route table (appRouteTable).
constexpr int signedInShellIndex = 1;

// The view of a screen: a feature module's, or one the application draws itself.
QString viewOfScreen(const QString &screen, const QString &location)
{
    if (QString view = appFeatures().viewOf(screen, location); !view.isEmpty())
        return view;
    if (screen == u"SplashScreen")
        return QStringLiteral("splash");
    if (screen == u"NotFoundPage")
        return QStringLiteral("notFound");
    return QString::fromLatin1(placeholderView);
}

QString wordsOf(QString name)
{
    for (const QString &suffix : {QStringLiteral("Screen"), QStringLiteral("Page")}) {
        if (name.endsWith(suffix) && name.size() > suffix.size())
            name.chop(suffix.size());
    }
    QString words;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool wordStart =
            i > 0 && name.at(i).isUpper() &&
            (name.at(i - 1).isLower() || (i + 1 < name.size() && name.at(i + 1).isLower()));
        if (wordStart)
            words.append(u' ');
        words.append(name.at(i));
    }
    return words;
}

// The view of the screen `location` leads to through the application's route table.
QString viewAt(const QString &location)
{
    Router::Options options;
    options.table = appRouteTable({});
    options.initialLocation = location;
    const Router router(std::move(options));
    const RouterEntry &entry = router.current();
    return viewOfScreen(entry.page.screen.name, entry.state.matchedLocation);
}

} // namespace

PageSpec pageForScreen(const QString &screen, const QString &location, int shellIndex)
{
    return PageSpec{viewOfScreen(screen, location), shellIndex == signedInShellIndex,
                    pageTitle(screen, location)};
}

bool routeHasScreen(const QString &location)
{
    // The route table is fixed for the life of the program; asked from the GUI thread only.
    static QHash<QString, bool> answers;
    if (const auto known = answers.constFind(location); known != answers.cend())
        return *known;
    const bool built = viewAt(location) != QLatin1StringView(placeholderView);
    answers.insert(location, built);
    return built;
}

QUrl featurePageSourceAt(const QString &location)
{
    const FeaturePage *page = appFeatures().page(viewAt(location));
    return page ? page->source : QUrl();
}

QString pageTitle(const QString &screen, const QString &location)
{
    for (const NavDestinationInfo &destination : navDestinations()) {
        if (destination.route && navDestinationRoutes(destination.id).contains(location))
            return destination.label;
    }
    return wordsOf(screen);
}

} // namespace quellory
