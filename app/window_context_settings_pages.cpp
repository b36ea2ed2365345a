// The settings pages of the main window that stand on their own: the bottom-bar and quick-add pages,
// the trash, the archived projects, the help and the assistant's action permissions.

#include "app/window_context.h"

#include "features/chat/permissions/action_permissions_page_model.h"
#include "features/organisation/areas/area_menu.h"
#include "features/organisation/projects/project_menu.h"
#include "features/settings/archived/archived_goals_page.h"
#include "features/settings/archived/archived_habits_page.h"
#include "features/settings/archived/archived_notes_page.h"
#include "features/settings/archived/archived_people_pages.h"
#include "features/settings/archived/archived_projects_page.h"
#include "features/settings/customize/customize_pages.h"
#include "features/settings/help/help_pages.h"
#include "features/settings/trash/trash_page_model.h"
#include "platform/router/router.h"
#include "ui/surfaces/confirm_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

namespace quellory {

namespace {

// Turns a view name into the model of a settings page. createSettingsPageModel() first builds the
// seams that several pages share, navigation and a confirm dialog, then tests the names one after
// another and returns at the first match. Pages with other needs, such as the customize,
// archived-projects and help pages, get their own seams just before they are tested. slugOf()
// serves the help guide alone, whose location says which guide to show.
QString slugOf(const QString &location)
{
    // Splitting comes before decoding, so an encoded slash stays inside the slug:
    // "/help/my%20guide" gives "my guide" and "/help/a%2Fb" gives "a/b". A location ending in a
    // slash gives an empty slug.
    return QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), -1).toUtf8());
}

} // namespace

QObject *WindowContext::createSettingsPageModel(QObject *page, const QString &view, const QString &location)
{
    const QPointer<WindowContext> self(this);
    const auto current = [self]() -> Router * { return self ? self->router() : nullptr; };
    const auto go = navigator().goer();
    // The dialog callbacks below hold this guarded pointer and pass on null if the surfaces have
    // gone by the time the user is asked.
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    // Moved into the model by the branch that matches. Each of those branches returns, so the
    // seams are never used after the move.
    ArchivedPageSeams seams;
    seams.go = go;
    seams.confirm = [surfaces](QString confirmLabel, QString message, QString title) {
        return showConfirmDialog(surfaces.data(), std::move(confirmLabel), std::move(message), std::move(title), true);
    };
    if (view == u"actionPermissions")
        return new ActionPermissionsPageModel(providers(), ActionPermissionsPageSeams{go}, page);
    if (view == u"trash")
        return new TrashPageModel(providers(), std::move(seams), page);
    if (view == u"bottomBarSettings" || view == u"quickAddSettings") {
        CustomizePageSeams customize;
        customize.go = go;
        customize.haptic = settingsHaptic(self);
        // This seam takes the title before the message, while showConfirmDialog() wants the
        // message first, hence the swapped arguments.
        customize.confirmReset = [surfaces](QString title, QString message) {
            return showConfirmDialog(surfaces.data(), QStringLiteral("Reset"), std::move(message), std::move(title),
                                     true);
        };
        if (view == u"bottomBarSettings")
            return new BottomBarSettingsModel(providers(), std::move(customize), page);
        return new QuickAddSettingsModel(providers(), std::move(customize), page);
    }
    if (view == u"archivedNotes")
        return new ArchivedNotesPageModel(providers(), std::move(seams), page);
    if (view == u"archivedGoals")
        return new ArchivedGoalsPageModel(providers(), std::move(seams), page);
    if (view == u"archivedPeople")
        return new ArchivedPeoplePageModel(providers(), std::move(seams), page);
    if (view == u"archivedOrganizations")
        return new ArchivedOrganizationsPageModel(providers(), std::move(seams), page);
    if (view == u"archivedHabits")
        return new ArchivedHabitsPageModel(providers(), std::move(seams), page);
    if (view == u"archivedProjects") {
        // Shared, because the menu's seams are handed over as a shared pointer and can be held by
        // more than one owner.
        auto deleting = std::make_shared<ProjectMenuSeams>();
        deleting->confirmDelete = [surfaces](DialogTexts texts) {
            return showConfirmDialog(surfaces.data(), QStringLiteral("Delete"), texts.message, texts.title, true);
        };
        const QPointer<QObject> shown(page);
        // Lets work that finishes after a wait ask whether the page is still there; the QPointer
        // turns null when the page is destroyed.
        deleting->contextAlive = [shown] { return !shown.isNull(); };
        return new ArchivedProjectsPageModel(providers(), std::move(seams), std::move(deleting), page);
    }
    // Reached only by names not matched above, so a new page that needs no help seams belongs
    // before this point.
    HelpPageSeams help;
    help.go = go;
    help.push = navigator().pusher();
    help.copyToClipboard = [](const QString &text) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    if (view == u"helpCenter")
        return new HelpCenterModel(std::move(help), page);
    // The slug and the endpoint are read once, here: another guide needs a new model.
    if (view == u"helpGuide")
        return new HelpGuideModel(slugOf(location), providers().read(mcpEndpointProvider), providers().scheduler(),
                                  std::move(help), page);
    // An unknown view name gives no model, so the caller must be ready for null.
    return nullptr;
}

} // namespace quellory
