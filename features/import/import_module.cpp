#include "features/import/import_module.h"

#include "features/import/core/import_screen_model.h"
#include "features/import/core/import_source.h"
#include "features/import/markdown/markdown_folder.h"
#include "features/import/ticktick/ticktick_reader.h"
#include "features/import/todoist/todoist_account.h"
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

QCoro::Task<std::optional<QString>> nothingPicked()
{
    co_return std::nullopt;
}

// The readers bound in a window, and the window's file and folder pickers they open.
std::vector<Override> importOverrides(WindowServicesSource window)
{
    ImportFilePicker picker;
    picker.pickFile = [window](QString extension) {
        const WindowServices now = window();
        return now.pickFile ? now.pickFile(std::move(extension)) : nothingPicked();
    };
    picker.pickFolder = [window] {
        const WindowServices now = window();
        return now.pickFolder ? now.pickFolder() : nothingPicked();
    };
    return {importFilePickerProvider.overrideWithValue(std::move(picker)), markdownReaderOverride(),
            tickTickReaderOverride(), todoistReaderOverride()};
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
    module.overrides = importOverrides;
    module.routes = {importFrom("TickTick"), importFrom("Todoist"), importFrom("Markdown")};
    return module;
}

} // namespace quellory
