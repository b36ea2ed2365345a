#include "features/tasks/tasks_module.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/refresh_groups.h"
#include "core/items/lookups/item_lookups.h"
#include "features/attachments/public/attachments_sheet.h"
#include "features/connections/public/link_providers.h"
#include "features/map/public/graph_state.h"
#include "features/notes/public/mention_sources.h"
#include "features/notes/public/note_bulk_actions.h"
#include "features/organisation/public/area_project_editor_surface.h"
#include "features/tasks/public/completed_views.h"
#include "features/tasks/public/today_memory.h"
#include "features/tasks/detail/page/task_detail_page_model.h"
#include "features/tasks/editing/task_editor_model.h"
#include "features/tasks/editing/task_image_placement.h"
#include "features/tasks/public/entity_link_invalidation.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/title_parsing_providers.h"
#include "features/tasks/parsing/title_parsing_settings.h"
#include "features/tasks/quick_add/composer_attachments.h"
#include "features/tasks/public/floating_add_task.h"
#include "features/tasks/quick_add/quick_add_surface.h"
#include "features/tasks/public/task_repository.h"
#include "features/tasks/task_surfaces.h"
#include "features/tasks/public/today_screen_model.h"
#include "platform/async/detach.h"
#include "platform/router/route_location.h"
#include "platform/router/router.h"
#include "platform/router/screen_routes.h"
#include "platform/ui/overlay_stack.h"
#include "ui/pages/detail_panel_host.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <memory>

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

// "View connections": the map opens over the page, on the task.
std::function<void(QString)> connectionsMapOpener(const WindowServices &window)
{
    if (!window.routeHasScreen || !window.routeHasScreen(QStringLiteral("/graph")))
        return {};
    return [liveProviders = window.liveProviders, navigator = window.navigator](const QString &taskId) {
        ProviderContainer *container = liveProviders ? liveProviders() : nullptr;
        if (!container)
            return;
        focusEntityInGraph(*container, QStringLiteral("task:") + taskId);
        navigator.push(QStringLiteral("/graph"));
    };
}

// "Attachments" of the task's menu: the sheet over the window's surfaces.
std::function<void(QString, bool)> attachmentsSheetOpener(const WindowServices &window)
{
    return [surfaces = window.surfaces, providers = window.providers](const QString &taskId, bool editable) {
        detach(showAttachmentsSheetOn(surfaces, providers, QStringLiteral("task"), taskId, editable),
               QStringLiteral("TaskDetail.attachments"));
    };
}

// The starter checklist's area and project editors over the window's surfaces; "View" of their
// toasts pushes the new item's page.
StarterItemSeams starterItemSeamsOf(const WindowServices &window)
{
    return {areaProjectEditorOpener(window.surfaces, containerDraftPort(window.liveProviders)),
            window.navigator.pusher()};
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
    seams.openInConnectionsMap = connectionsMapOpener(request.window);
    seams.showAttachments = attachmentsSheetOpener(request.window);
    seams.starterItems = starterItemSeamsOf(request.window);
    const QString taskId = decodePathSegment(request.location.section(QLatin1Char('/'), 2, 2));
    return new TaskDetailPageModel(*request.window.providers, taskId, std::move(seams), request.owner);
}

// The in-place editors of a page's task panes, over the window's container while it lives; their
// descriptions take "@" and "[[", and a chip there opens the item it names.
QObject *makeTaskEditors(const PanelRequest &request)
{
    const auto live = request.window.liveProviders;
    Scheduler *scheduler = request.window.scheduler;
    return new TaskEditors(
        [live, scheduler, open = request.window.navigator.itemOpener(),
         seams = windowEditorChromeSeams(request.window.surfaces, request.window.theme,
                                         SurfaceSize::choiceMenuWidth)](QObject *owner) -> TaskEditorModel * {
            ProviderContainer *providers = live ? live() : nullptr;
            if (!providers)
                return nullptr;
            auto *model = new TaskEditorModel(*providers, *scheduler, QString(), owner);
            model->setDescriptionComposer(taskDescriptionComposer(*providers, *scheduler, open, seams));
            return model;
        },
        request.owner);
}

// A task in the side detail panel: the task page's model whose moves stay in the panel.
QObject *makeDetailPanelTask(const PanelRequest &request)
{
    const std::shared_ptr<DetailPanelHost> panel = request.window.detailPanel;
    TaskDetailPageSeams seams;
    // "Close" on a gone task, and a finished delete, empty the panel back to the daily note.
    seams.back = [panel] {
        if (panel)
            panel->resetToDailyNote();
    };
    // The parent link shows the parent task or note in the panel.
    seams.push = [panel](const QString &kind, const QString &id) {
        if (!panel || !isSafeRouteId(id))
            return;
        if (kind == u"note")
            panel->showNote(id);
        else
            panel->showTask(id);
    };
    seams.replace = [panel](const QString &copyId) {
        if (panel && isSafeRouteId(copyId))
            panel->showTask(copyId);
    };
    seams.palette = paletteSourceOf(request.window.theme);
    seams.openInConnectionsMap = connectionsMapOpener(request.window);
    seams.viewConnectionsInMenu = true;
    seams.showAttachments = attachmentsSheetOpener(request.window);
    seams.starterItems = starterItemSeamsOf(request.window);
    seams.logSource = QStringLiteral("DetailPanelTask");
    return new TaskDetailPageModel(*request.window.providers, request.id, std::move(seams), request.owner);
}

// The floating "Add task" button of narrow windows; every open surface asks it to hide.
QObject *makeFloatingAddTask(const PanelRequest &request)
{
    ProviderContainer *providers = request.window.providers;
    auto *model = new FloatingAddTaskModel(
        *providers,
        [open = request.window.addTaskHere] {
            if (open)
                open();
        },
        request.owner);
    if (OverlayStack *overlays = request.window.overlays.data()) {
        // The window's open overlays count among the surfaces that hide the button; a screen's own
        // sheet counts itself.
        const auto publish = [overlays, providers, counted = std::make_shared<int>(0)] {
            countBlockingSurfaces(*providers, overlays->count() - *counted);
            *counted = overlays->count();
        };
        QObject::connect(overlays, &OverlayStack::countChanged, model, publish);
        publish();
    }
    return model;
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

// The list screens' preferences for the signed-in user, and the day screens' "Add task", which
// opens the composer with their day as its default date.
std::vector<Override> taskListOverrides(WindowServicesSource window)
{
    std::vector<Override> overrides;
    overrides.push_back(showCompletedByViewProvider.overrideWith(
        [](Ref &ref) { return ref.watch(showCompletedListsProvider); }));
    overrides.push_back(listPreferenceUserProvider.overrideWith(
        [](Ref &ref) { return signedInUserId(ref.watch(authStateProvider)); }));
    // The title parsing choices of the signed-in user, in the local preference store; a new store (and
    // a fresh read of the choices) only when the user changes, not on every token refresh.
    overrides.push_back(titleParsingPreferenceStoreProvider.overrideWith(
        [](Ref &ref) -> std::shared_ptr<TitleParsingPreferenceStore> {
            const auto user = ref.watch(select(authStateProvider, signedInUserId));
            const auto preferences = ref.read(sessionPreferencesProvider);
            if (!user || !preferences)
                return {};
            return std::make_shared<ScopedTitleParsingStore>(preferences, *user);
        }));
    // A pull to refresh reloads everything only for a signed-in user with an access token.
    overrides.push_back(signedInForRefreshProvider.overrideWith(
        [](Ref &ref) { return ref.watch(select(authStateProvider, &AuthState::isSignedIn)); }));
    overrides.push_back(openQuickAddComposerProvider.overrideWithValue(
        OpenQuickAddComposer([window](std::optional<QDate> day, std::optional<QTime> at) {
            QuickAddOpening opening;
            if (day)
                opening.date = DateTime::local(day->year(), day->month(), day->day(), at ? at->hour() : 0,
                                               at ? at->minute() : 0);
            openQuickAddComposer(window(), std::move(opening));
        })));
    // Kept pictures uploaded after their editor went still go into their note or task description.
    overrides.push_back(placeInlineImageProvider.overrideWith(
        [](Ref &ref) { return itemPlaceInlineImage(ref.container()); }));
    return overrides;
}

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
    module.panels = {{QStringLiteral("taskEditors"), makeTaskEditors},
                     {QStringLiteral("detailTask"), makeDetailPanelTask},
                     {QStringLiteral("floatingAddTask"), makeFloatingAddTask}};
    module.overrides = [](WindowServicesSource window) {
        const WindowServices services = window();
        std::vector<Override> overrides = taskSurfaceOverrides(services);
        for (Override &override : taskListOverrides(window))
            overrides.push_back(std::move(override));
        if (services.pickFile)
            overrides.push_back(pickAttachmentFileProvider.overrideWithValue(
                PickAttachmentFile([pick = services.pickFile] { return pick(QString()); })));
        overrides.push_back(entityLinkInvalidationProvider.overrideWith([](Ref &ref) {
            ProviderContainer *container = &ref.container();
            return EntityLinkInvalidation([container](const QString &kind, const QString &id) {
                invalidateEntityLinkLists(*container, kind, id);
            });
        }));
        overrides.push_back(graphDataInvalidationProvider.overrideWith([](Ref &ref) {
            ProviderContainer *container = &ref.container();
            return std::function<void()>([container] { reloadGraphData(*container); });
        }));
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
    module.refreshes = [](RefreshRegistry &registry) {
        addInvalidators(registry, parentTaskCountsProvider, projectProgressCountsProvider, allProjectCountsProvider,
                        gamificationProgressProvider, todayMemoryProvider);
    };
    return module;
}

void openQuickAddComposer(const WindowServices &window, QuickAddOpening opening)
{
    ProviderContainer *providers = window.liveProviders ? window.liveProviders() : nullptr;
    if (!providers)
        return;
    QuickAddComposerServices services;
    services.container = providers;
    services.pushRoute = window.navigator.pusher();
    services.palette = paletteSourceOf(window.theme);
    detach(openQuickAddComposer(window.surfaces, std::move(services), std::move(opening)),
           QStringLiteral("QuickAddComposer"));
}

} // namespace quellory
