#include "features/import/import_module.h"

#include "features/import/core/import_screen_model.h"
#include "features/import/core/import_source.h"
#include "platform/router/router.h"
#include "platform/router/screen_routes.h"

namespace quellory {

namespace {

QObject *makeImportScreenModel(const PageRequest &request)
{
    const ImportSource source = importSourceForRoute(request.location).value_or(ImportSource::markdown);
    auto leave = [navigator = request.window.navigator] {
        Router *current = navigator.router();
        return current && current->pop();
    };
    return new ImportScreenModel(*request.window.providers, source, std::move(leave), request.owner);
}

} // namespace

FeatureModule importModule()
{
    FeatureModule module{QStringLiteral("import"),
                         {{.view = QStringLiteral("import"),
                           .source = featureQmlFile(u"Quellory/Import", u"ImportRoute.qml"),
                           .makeModel = makeImportScreenModel,
                           .screen = QStringLiteral("ImportScreen")}}};
    const auto importFrom = [](const char *source) {
        return settingsRoute(QStringLiteral("/settings/import/") + QString::fromLatin1(source).toLower(),
                             QStringLiteral("ImportScreen"),
                             fixedArgument(QStringLiteral("source"), QString::fromLatin1(source)));
    };
    module.routes = {importFrom("TickTick"), importFrom("Todoist"), importFrom("Markdown")};
    return module;
}

} // namespace quellory
