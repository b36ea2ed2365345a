#include "features/tasks/tasks_module.h"

#include "features/notes/data/note_bulk_actions.h"
#include "features/tasks/detail/page/task_detail_page_model.h"
#include "features/tasks/editing/task_editor_model.h"
#include "features/tasks/task_surfaces.h"
#include "features/tasks/today/today_screen_model.h"
#include "platform/router/route_location.h"
#include "platform/router/router.h"
#include "platform/router/screen_routes.h"
#include "ui/theme/theme.h"

namespace quellory {

namespace {

QObject *makeDayScreenModel(const PageRequest &request, DayScreenKind kind)
{
    ProviderContainer *providers = request.window.providers;
    auto *model = new TodayScreenModel(*providers, request.owner, kind);
    // The Inbox lists notes too; they take part in its selection with the note entries.
    if (kind == DayScreenKind::inbox)
        model->selection()->setNoteActions(noteBulkActionConfigs(providers, model->viewKey()));
    model->setPaletteSource(paletteSourceOf(request.window.theme));
    return model;
}

// A task's page at "/tasks/<id>": its links push the page of the item they name (refused when the
// route would land elsewhere), and a copy's page takes the place of the page it was made from.
QObject *makeTaskDetailPageModel(const PageRequest &request)
{
    const Navigator navigator = request.window.navigator;
    const auto itemPagePath = request.window.itemPagePath;
    TaskDetailPageSeams seams;
    seams.back = navigator.backer(QStringLiteral("/tasks/today"));
    seams.push = [navigator, itemPagePath](const QString &kind, const QString &id) {
        if (const auto route = itemPagePath(kind, id))
            navigator.push(*route);
    };
    seams.replace = [navigator, itemPagePath](const QString &taskId) {
        Router *current = navigator.router();
        const auto route = itemPagePath(QStringLiteral("task"), taskId);
        if (!current || !route)
            return;
        if (current->pop())
            current->push(*route);
        else
            current->go(*route);
    };
    seams.palette = paletteSourceOf(request.window.theme);
    const QString taskId = decodePathSegment(request.location.section(QLatin1Char('/'), 2, 2));
    return new TaskDetailPageModel(*request.window.providers, taskId, std::move(seams), request.owner);
}

// The in-place editors of a page's task panes, over the window's container while it lives.
QObject *makeTaskEditors(const PanelRequest &request)
{
    const auto live = request.window.liveProviders;
    Scheduler *scheduler = request.window.scheduler;
    return new TaskEditors(
        [live, scheduler](QObject *owner) -> TaskEditorModel * {
            ProviderContainer *providers = live ? live() : nullptr;
            return providers ? new TaskEditorModel(*providers, *scheduler, QString(), owner) : nullptr;
        },
        request.owner);
}

struct DayScreen {
    const char *view;
    const char *screen;
    const char *path;
    DayScreenKind kind;
};

constexpr DayScreen dayScreens[] = {
    {"today", "TodayScreen", "/tasks/today", DayScreenKind::today},
    {"inbox", "InboxScreen", "/tasks/inbox", DayScreenKind::inbox},
    {"tomorrow", "TomorrowScreen", "/tasks/tomorrow", DayScreenKind::tomorrow},
    {"next7days", "Next7DaysScreen", "/tasks/next7days", DayScreenKind::next7days},
    {"someday", "SomedayScreen", "/tasks/someday", DayScreenKind::someday},
    {"completed", "CompletedScreen", "/tasks/completed", DayScreenKind::completed},
};

} // namespace

FeatureModule tasksModule()
{
    FeatureModule module;
    module.name = QStringLiteral("tasks");
    module.routes.push_back(redirectRoute(QStringLiteral("/tasks"), QStringLiteral("/tasks/today")));
    for (const DayScreen &day : dayScreens) {
        const DayScreenKind kind = day.kind;
        module.pages.push_back(
            {.view = QString::fromLatin1(day.view),
             .source = featureQmlFile(u"Quellory/Tasks/Today", u"DayScreenRoute.qml"),
             .makeModel = [kind](const PageRequest &request) { return makeDayScreenModel(request, kind); },
             .screen = QString::fromLatin1(day.screen)});
        module.routes.push_back(instantRoute(QString::fromLatin1(day.path), QString::fromLatin1(day.screen)));
    }
    module.pages.push_back({.view = QStringLiteral("taskDetail"),
                            .source = featureQmlFile(u"Quellory/Tasks/Detail", u"TaskDetailRoute.qml"),
                            .makeModel = makeTaskDetailPageModel,
                            .screen = QStringLiteral("TaskDetailScreen")});
    module.panels = {{QStringLiteral("taskEditors"), makeTaskEditors}};
    module.overrides = [](WindowServicesSource window) {
        const WindowServices services = window();
        std::vector<Override> overrides = taskSurfaceOverrides(services);
        for (Override &override : versionHistoryOverrides(services))
            overrides.push_back(std::move(override));
        return overrides;
    };
    // After the fixed paths it would also match.
    module.routes.push_back(riseInRoute(QStringLiteral("/tasks/:id"), QStringLiteral("TaskDetailScreen"),
                                        idAs(QStringLiteral("taskId"))));
    module.overlays = {
        {QStringLiteral("DeadlinePicker"), featureQmlFile(u"Quellory/Tasks/Today", u"DeadlinePicker.qml")},
        {QStringLiteral("MoveToPicker"), featureQmlFile(u"Quellory/Tasks/Today", u"MoveToPicker.qml")},
        {QStringLiteral("TagPicker"), featureQmlFile(u"Quellory/Tasks/Pickers", u"TagPickerSurface.qml")},
        {QStringLiteral("LocationPicker"),
         featureQmlFile(u"Quellory/Tasks/Pickers", u"LocationPickerSurface.qml")},
        {QStringLiteral("QuickAddComposer"),
         featureQmlFile(u"Quellory/Tasks/QuickAdd", u"QuickAddComposerSurface.qml")}};
    return module;
}

} // namespace quellory
