// A project's page in a window: its model over this window's container, with the window's confirm
// dialog and menus, its router and its composer.
#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/window_context.h"

#include "features/organisation/project_page/project_page_model.h"
#include "platform/router/router.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QUrl>

namespace quellory {

namespace {

// Builds the model of a project's page and connects it to the window. Menus and confirmations run
// as coroutines that test the surfaces first and answer no choice or false when they are gone.
// Adding a task or a note goes back through the window itself, behind a guarded pointer, and does
// nothing once the window is destroyed.
QCoro::Task<std::optional<QString>> projectMenuOn(QPointer<Surfaces> surfaces, QRectF anchor,
                                                  QList<ChoiceMenuItem> entries)
{
    if (!surfaces)
        co_return std::nullopt;
    co_return co_await surfaces->showChoiceMenu(anchor, std::move(entries));
}

QCoro::Task<bool> confirmOn(QPointer<Surfaces> surfaces, QString title, QString message)
{
    if (!surfaces)
        co_return false;
    // The button always reads "Delete", so this suits deletions only. The label goes first and the
    // title after the message.
    co_return co_await showConfirmDialog(surfaces, QStringLiteral("Delete"), std::move(message), std::move(title), true);
}

} // namespace

QObject *WindowContext::createProjectPageModel(QObject *page, const QString &location)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ProjectPageSeams seams;
    seams.confirm = [surfaces](QString title, QString message) {
        return confirmOn(surfaces, std::move(title), std::move(message));
    };
    seams.showMenu = [surfaces](QRectF anchor, QList<ChoiceMenuItem> entries) {
        return projectMenuOn(surfaces, anchor, std::move(entries));
    };
    seams.go = navigator().goer();
    seams.addTask = [self](const QString &projectId, const std::optional<QString> &sectionId) {
        if (!self)
            return;
        QuickAddDefaults defaults;
        defaults.projectId = projectId;
        defaults.sectionId = sectionId;
        self->openQuickAddComposer(defaults);
    };
    seams.addNote = [self](const QString &projectId) {
        // Only the project is given; the area is left unset.
        if (self)
            self->openNewNote(std::nullopt, projectId);
    };
    // Part 0 is the empty text before the leading slash, so the id is part 2: "p%201" there
    // decodes to "p 1".
    const QString projectId = QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
    auto *model = new ProjectPageModel(providers(), projectId, std::move(seams), page);
    // Looks the palette up at each call and returns its address inside the theme, so callers must
    // not keep the pointer beyond the theme's life.
    model->setPaletteSource([theme = QPointer<Theme>(m_theme.get())]() -> const AppPalette * {
        return theme ? &theme->palette() : nullptr;
    });
    return model;
}

} // namespace quellory
