#include "features/settings/settings_module.h"

#include "features/chat/public/action_permissions_page_model.h"
#include "features/organisation/public/project_menu.h"
#include "features/preferences/public/bool_preference.h"
#include "features/settings/archived/archived_goals_page.h"
#include "features/settings/archived/archived_habits_page.h"
#include "features/settings/archived/archived_notes_page.h"
#include "features/settings/public/archived_people_pages.h"
#include "features/settings/archived/archived_projects_page.h"
#include "features/settings/customize/customize_pages.h"
#include "features/settings/help/help_guides.h"
#include "features/settings/help/help_pages.h"
#include "features/settings/home/sidebar_settings_model.h"
#include "features/settings/home/title_parsing_settings_model.h"
#include "features/settings/settings_haptic.h"
#include "features/settings/settings_home_page.h"
#include "features/settings/trash/trash_notifier.h"
#include "features/settings/trash/trash_page_model.h"
#include "platform/router/screen_routes.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

namespace quellory {

namespace {

// "/settings/help/<slug>" -> the slug.
QString slugOf(const QString &location)
{
    return QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), -1).toUtf8());
}

// Restore goes to the item's page; delete asks first.
ArchivedPageSeams archivedSeams(const WindowServices &window)
{
    const QPointer<Surfaces> surfaces = window.surfaces;
    ArchivedPageSeams seams;
    seams.go = window.navigator.goer();
    seams.confirm = [surfaces](QString confirmLabel, QString message, QString title) {
        return showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message),
                                 std::move(title), true);
    };
    return seams;
}

// The archived-items pages of one kind, over the window's container.
template <typename Model> QObject *makeArchivedModel(const PageRequest &request)
{
    return new Model(*request.window.providers, archivedSeams(request.window), request.owner);
}

// Deleting an archived project asks first, while its page is still shown.
QObject *makeArchivedProjectsModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    auto deleting = std::make_shared<ProjectMenuSeams>();
    deleting->confirmDelete = [surfaces](DialogTexts texts) {
        return showConfirmDialog(surfaces.data(), QStringLiteral("Delete"), texts.message, texts.title, true);
    };
    const QPointer<QObject> shown(request.owner);
    deleting->contextAlive = [shown] { return !shown.isNull(); };
    return new ArchivedProjectsPageModel(*request.window.providers, archivedSeams(request.window),
                                         std::move(deleting), request.owner);
}

CustomizePageSeams customizeSeams(const WindowServices &window)
{
    const QPointer<Surfaces> surfaces = window.surfaces;
    CustomizePageSeams seams;
    seams.go = window.navigator.goer();
    seams.haptic = settingsHaptic(window);
    seams.confirmReset = [surfaces](QString title, QString message) {
        return showConfirmDialog(surfaces.data(), QStringLiteral("Reset"), std::move(message),
                                 std::move(title), true);
    };
    return seams;
}

template <typename Model> QObject *makeCustomizeModel(const PageRequest &request)
{
    return new Model(*request.window.providers, customizeSeams(request.window), request.owner);
}

HelpPageSeams helpSeams(const WindowServices &window)
{
    HelpPageSeams seams;
    seams.go = window.navigator.goer();
    seams.push = window.navigator.pusher();
    seams.copyToClipboard = [](const QString &text) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    return seams;
}

QObject *makeHelpCenterModel(const PageRequest &request)
{
    return new HelpCenterModel(helpSeams(request.window), request.owner);
}

QObject *makeHelpGuideModel(const PageRequest &request)
{
    ProviderContainer &providers = *request.window.providers;
    return new HelpGuideModel(slugOf(request.location), providers.read(mcpEndpointProvider),
                              providers.scheduler(), helpSeams(request.window), request.owner);
}

QObject *makeActionPermissionsModel(const PageRequest &request)
{
    return new ActionPermissionsPageModel(*request.window.providers,
                                          ActionPermissionsPageSeams{request.window.navigator.goer()},
                                          request.owner);
}

QObject *makeSidebarSettingsModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    SidebarSettingsSeams seams;
    seams.confirmReset = [surfaces] {
        return showConfirmDialog(
            surfaces, QStringLiteral("Reset"),
            QStringLiteral("Every item you hid and every section you collapsed goes back to "
                           "the way Quellory ships. There is no undo."),
            QStringLiteral("Reset the sidebar?"), true);
    };
    seams.hapticFeedback = settingsHaptic(request.window);
    seams.back = request.window.navigator.backer(QStringLiteral("/settings"));
    return new SidebarSettingsModel(*request.window.providers, std::move(seams), request.owner);
}

// The quick-add settings page's title-parsing block.
QObject *makeTitleParsingPanel(const PanelRequest &request)
{
    return new TitleParsingSettingsModel(*request.window.providers, request.window.surfaces,
                                         settingsHaptic(request.window), request.owner);
}

// The trash ("TrashPage") and the archived-items pages, which share one screen and tell their kind
// by their location.
FeaturePage archivedPage(const char *view, const char *location,
                         std::function<QObject *(const PageRequest &)> makeModel)
{
    const bool trash = QLatin1StringView(view) == u"trash";
    return {.view = QString::fromLatin1(view),
            .source = featureQmlFile(u"Quellory/Settings/Archived", u"ArchivedItemsRoute.qml"),
            .makeModel = std::move(makeModel),
            .screen = trash ? QStringLiteral("TrashPage") : QStringLiteral("ArchivedItemsPage"),
            .onlyAt = trash ? QString() : QString::fromLatin1(location)};
}

Route archivedRoute(const char *location, const char *kind)
{
    return settingsRoute(QString::fromLatin1(location), QStringLiteral("ArchivedItemsPage"),
                         fixedArgument(QStringLiteral("itemKind"), QString::fromLatin1(kind)));
}

} // namespace

FeatureModule settingsModule()
{
    FeatureModule module{
        QStringLiteral("settings"),
        {archivedPage("trash", "/settings/trash", makeArchivedModel<TrashPageModel>),
         archivedPage("archivedProjects", "/settings/archived-projects", makeArchivedProjectsModel),
         archivedPage("archivedNotes", "/settings/archived-notes", makeArchivedModel<ArchivedNotesPageModel>),
         archivedPage("archivedGoals", "/settings/archived-goals", makeArchivedModel<ArchivedGoalsPageModel>),
         archivedPage("archivedPeople", "/settings/archived-people",
                      makeArchivedModel<ArchivedPeoplePageModel>),
         archivedPage("archivedOrganizations", "/settings/archived-organizations",
                      makeArchivedModel<ArchivedOrganizationsPageModel>),
         archivedPage("archivedHabits", "/settings/archived-habits",
                      makeArchivedModel<ArchivedHabitsPageModel>),
         screenPage("bottomBarSettings", "BottomBarSettingsPage", u"Quellory/Settings/Customize",
                    u"BottomBarSettingsRoute.qml", makeCustomizeModel<BottomBarSettingsModel>),
         screenPage("quickAddSettings", "QuickAddSettingsPage", u"Quellory/Settings/Customize",
                    u"QuickAddSettingsRoute.qml", makeCustomizeModel<QuickAddSettingsModel>),
         screenPage("helpCenter", "HelpCenterPage", u"Quellory/Settings/Help", u"HelpCenterRoute.qml",
                    makeHelpCenterModel),
         // Another guide makes the page anew.
         screenPage("helpGuide", "HelpGuidePage", u"Quellory/Settings/Help", u"HelpGuideRoute.qml",
                    makeHelpGuideModel, true),
         screenPage("settingsHome", "SettingsScreen", u"Quellory/Settings/Home", u"SettingsHomeRoute.qml",
                    makeSettingsHomeModel),
         screenPage("sidebarSettings", "SidebarSettingsPage", u"Quellory/Settings/Home",
                    u"SidebarSettingsRoute.qml", makeSidebarSettingsModel),
         screenPage("actionPermissions", "ActionPermissionsScreen", u"Quellory/Chat/Permissions",
                    u"ActionPermissionsRoute.qml", makeActionPermissionsModel)}};
    module.panels = settingsHomePanels();
    module.overrides = settingsHomeOverrides;
    module.panels.push_back({QStringLiteral("titleParsingSettings"), makeTitleParsingPanel});
    const auto page = [](const char *location, const char *screen) {
        return settingsRoute(QString::fromLatin1(location), QString::fromLatin1(screen));
    };
    module.routes = {page("/settings", "SettingsScreen"),
                     page("/settings/action-permissions", "ActionPermissionsScreen"),
                     page("/settings/sidebar", "SidebarSettingsPage"),
                     page("/settings/bottom-bar", "BottomBarSettingsPage"),
                     page("/settings/quick-add", "QuickAddSettingsPage"),
                     archivedRoute("/settings/archived-projects", "projects"),
                     archivedRoute("/settings/archived-people", "people"),
                     archivedRoute("/settings/archived-organizations", "organizations"),
                     archivedRoute("/settings/archived-goals", "goals"),
                     archivedRoute("/settings/archived-habits", "habits"),
                     archivedRoute("/settings/archived-notes", "notes"),
                     page("/settings/trash", "TrashPage"),
                     page("/settings/help", "HelpCenterPage"),
                     settingsRoute(QStringLiteral("/settings/help/:slug"), QStringLiteral("HelpGuidePage"),
                                   pathParameterAs(QStringLiteral("slug"), QStringLiteral("slug")))};
    module.overlays = {
        {QStringLiteral("Changelog"), featureQmlFile(u"Quellory/Settings/Changelog", u"ChangelogView.qml")}};
    // The assistant's permissions lead back to the settings while the assistant is switched off.
    module.guards = {settingsSwitchGuard(QStringLiteral("/settings/action-permissions"), true,
                                         aiAssistantAvailableProvider)};
    module.refreshes = [](RefreshRegistry &registry) { addInvalidators(registry, trashProvider); };
    return module;
}

} // namespace quellory
