#include "features/import/import_module.h"

#include "features/import/core/import_screen_model.h"
#include "features/import/core/import_source.h"
#include "platform/router/router.h"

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
    return {QStringLiteral("import"),
            {{QStringLiteral("import"), QUrl(QStringLiteral("qrc:/qt/qml/Quellory/Import/ImportRoute.qml")),
              makeImportScreenModel}}};
}

} // namespace quellory
