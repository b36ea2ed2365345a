/*
 * Describes the tags feature to the application: two views with their models, two dialogs, the
 * routes, the provider overrides and what a refresh invalidates. Opening a page calls one of the
 * model makers, which turns the window's services into callbacks, or seams, and gives them to a
 * new model. The models thus reach dialogs, menus and navigation through these callbacks.
 */
#include "features/organisation/tags/tags_module.h"

#include "features/organisation/tags/screen/tag_page_model.h"
#include "features/organisation/tags/screen/tag_surfaces.h"
#include "features/organisation/tags/screen/tags_screen_model.h"
#include "features/organisation/public/tag_mutations.h"
#include "features/organisation/tags/tag_repository.h"
#include "platform/router/screen_routes.h"
#include "ui/surfaces/surfaces.h"

#include <QUrl>

namespace quellory {

namespace {

// "/tags/<id>" -> the identifier.
QString tagIdOf(const QString &location)
{
    // Section 0 is the empty text before the first slash and section 1 is "tags", so the id is
    // section 2. The split comes before the decoding, so "/tags/a%2Fb" gives "a/b"; decoding first
    // would cut the id at its slash.
    return QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
}

QObject *makeTagsModel(const PageRequest &request)
{
    // Copied out of the request because the seams run later, when the request reference may no
    // longer be valid. The QPointer turns null if the surfaces are destroyed in the meantime,
    // whereas the container is a plain pointer and must outlive the seams.
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    ProviderContainer *container = request.window.providers;
    TagsScreenSeams seams;
    seams.go = request.window.navigator.goer();
    seams.openEditor = [surfaces, container](std::optional<Tag> tag) {
        return showTagEditor(surfaces, container, std::move(tag));
    };
    seams.openMerge = [surfaces, container](Tag source) {
        return showMergeTagDialog(surfaces, container, std::move(source));
    };
    seams.showMenu = [surfaces](std::optional<QRectF> anchor, QList<ChoiceMenuItem> entries,
                                std::optional<QString> selected) -> QCoro::Task<std::optional<QString>> {
        return showChoiceMenuOn(surfaces, anchor, std::move(entries), std::move(selected));
    };
    return new TagsScreenModel(*container, std::move(seams), request.owner);
}

QObject *makeTagPageModel(const PageRequest &request)
{
    // The navigator is copied for the same reason: openItem runs long after this function has
    // returned.
    const Navigator navigator = request.window.navigator;
    TagPageSeams seams;
    seams.openItem = [navigator](const QString &kind, const QString &id) { navigator.openItem(kind, id); };
    seams.back = navigator.backer(QStringLiteral("/tasks/today"));
    return new TagPageModel(*request.window.providers, tagIdOf(request.location), std::move(seams),
                            request.owner);
}

} // namespace

// The screen names link the parts: "TagsScreen" and "TagDetailScreen" appear both in the views and
// in the routes, so a rename must change both. The path of the second route must also keep its id
// in the place where tagIdOf looks for it.
FeatureModule tagsModule()
{
    FeatureModule module{QStringLiteral("tags"),
                         {{.view = QStringLiteral("tags"),
                           .source = featureQmlFile(u"Quellory/Organisation/Tags", u"TagsRoute.qml"),
                           .makeModel = makeTagsModel,
                           .screen = QStringLiteral("TagsScreen")},
                          {.view = QStringLiteral("tag"),
                           .source = featureQmlFile(u"Quellory/Organisation/Tags", u"TagRoute.qml"),
                           .makeModel = makeTagPageModel,
                           .screen = QStringLiteral("TagDetailScreen")}}};
    module.overlays = {
        {QStringLiteral("TagEditor"), featureQmlFile(u"Quellory/Organisation/Tags", u"TagEditorDialog.qml")},
        {QStringLiteral("MergeTagDialog"),
         featureQmlFile(u"Quellory/Organisation/Tags", u"MergeTagDialog.qml")}};
    module.routes = {instantRoute(QStringLiteral("/tags"), QStringLiteral("TagsScreen")),
                     riseInRoute(QStringLiteral("/tags/:id"), QStringLiteral("TagDetailScreen"),
                                 idAs(QStringLiteral("tagId")))};
    // Tag changes, made where the tags list holds them.
    module.overrides = [](WindowServicesSource) { return tagMutationOverrides(); };
    // Registers the whole contents family, so a refresh is not limited to one tag's contents.
    module.refreshes = [](RefreshRegistry &registry) { addInvalidators(registry, tagContentsProvider); };
    return module;
}

} // namespace quellory
