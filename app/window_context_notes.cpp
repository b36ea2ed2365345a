// The notes of the window: the notes screen ("/notes") with its filter editor, the note page
// ("/notes/<id>"), its menu and the save dialog and share sheet of its exports; and the menu of the
// note rows.

#include "app/window_context.h"
#include "app/window_filter_editor.h"

#include "app/shell/panel_layout_state.h"

#include "features/notes/note_export.h"
#include "features/notes/note_page_model.h"
#include "features/notes/note_row_menu.h"
#include "features/notes/notes_filter.h"
#include "features/notes/notes_screen_model.h"
#include "features/filters/filter_editor_surface.h"
#include "core/store/collections/collection_providers.h"
#include "features/tasks/detail/detail_seams.h"
#include "platform/async/detach.h"
#include "features/tasks/quick_add/file_pick_dialog.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

namespace quellory {

namespace {

QCoro::Task<std::optional<QString>> chooseOn(QPointer<Surfaces> surfaces, QRectF anchor, QList<ChoiceMenuItem> items)
{
    if (!surfaces)
        co_return std::nullopt;
    const std::optional<QString> chosen = co_await surfaces->showChoiceMenu(anchor, std::move(items));
    co_return chosen;
}

// A menu of plain (value, label) entries.
QCoro::Task<std::optional<QString>> chooseEntriesOn(QPointer<Surfaces> surfaces, QRectF anchor,
                                                    QList<std::pair<QString, QString>> entries)
{
    QList<ChoiceMenuItem> items;
    for (const auto &[value, label] : entries)
        items.push_back({value, label, QString(), false, std::nullopt, false});
    return chooseOn(std::move(surfaces), anchor, std::move(items));
}


// Until the desktop has a share sheet, sharing copies the text: the result is unknown.
QCoro::Task<ShareOutcome> copyForSharing(QString text, QRectF, QString)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    co_return ShareOutcome::unknown;
}

} // namespace

QObject *WindowContext::createNotePageModel(QObject *page, const QString &location)
{
    const QPointer<WindowContext> self(this);
    const QString noteId = QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
    return makeNotePageModel(page, noteId, [self] {
        if (!self)
            return;
        if (Router *current = self->router(); current && !current->pop())
            current->go(QStringLiteral("/tasks/today"));
    });
}

QObject *WindowContext::createPanelNoteModel(QObject *owner, const QString &noteId)
{
    // Its back returns the panel to the daily note and leaves the page beside it alone.
    return makeNotePageModel(owner, noteId, [panels = QPointer<PanelLayoutState>(m_panels.get())] {
        if (panels)
            panels->resetPanelToDailyNote();
    });
}

QObject *WindowContext::makeNotePageModel(QObject *owner, const QString &noteId, std::function<void()> back)
{
    const QPointer<WindowContext> self(this);
    NotePageSeams seams;
    seams.back = std::move(back);
    seams.showMenu = [self](QRectF anchor, QList<std::pair<QString, QString>> entries) {
        return chooseEntriesOn(QPointer<Surfaces>(self ? self->surfaces() : nullptr), anchor, std::move(entries));
    };
    return new NotePageModel(*m_providers, m_scheduler, noteId, std::move(seams), owner);
}

QObject *WindowContext::createNotesScreenModel(QObject *page)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    NotesScreenSeams seams;
    seams.push = [self](const QString &route) {
        if (self)
            if (Router *current = self->router())
                current->push(route);
    };
    seams.showMenu = [surfaces](QRectF anchor, QList<std::pair<QString, QString>> entries) {
        return chooseEntriesOn(surfaces, anchor, std::move(entries));
    };
    seams.openFilterEditor = [surfaces, services = filterEditorServices(surfaces, m_providers.get())] {
        return openFilterEditor(surfaces, services, std::nullopt, FilterEditorScope::notes);
    };
    return new NotesScreenModel(*m_providers, std::move(seams), page);
}

std::vector<Override> WindowContext::noteExportOverrides()
{
    std::vector<Override> overrides{fileShareSheetProvider.overrideWithValue(ShareExportText(copyForSharing))};
    // The journal's days, for the task detail's note settings, come from the notes screen's journal.
    overrides.push_back(journalNotesProvider.overrideWith([](Ref &ref) { return ref.watch(journalEntriesProvider); }));
    overrides.push_back(swipeNoteRowProvider.overrideWithValue(
        SwipeNoteRow([self = QPointer<WindowContext>(this)](QString noteId, QString action) {
            ProviderContainer *container = self && self->m_providers ? self->m_providers.get() : nullptr;
            if (!container || container->isDisposed())
                return;
            if (const std::optional<Note> note = listedNote(*container, noteId))
                detach(swipeNoteAction(container, *note, action), QStringLiteral("NoteRowSwipe"));
        })));
    overrides.push_back(showNoteRowMenuProvider.overrideWithValue(
        ShowNoteRowMenu([self = QPointer<WindowContext>(this)](QString noteId, QRectF anchor) {
            ProviderContainer *container = self && self->m_providers ? self->m_providers.get() : nullptr;
            if (!container || container->isDisposed())
                return;
            const std::optional<Note> note = listedNote(*container, noteId);
            if (!note)
                return;
            NoteRowMenuSeams seams;
            seams.choose = [self](QRectF at, std::vector<NoteRowMenuEntry> entries) {
                QList<ChoiceMenuItem> items;
                for (const NoteRowMenuEntry &entry : entries)
                    items.push_back({entry.value, entry.label, QString(), entry.destructive, std::nullopt, false});
                return chooseOn(QPointer<Surfaces>(self ? self->surfaces() : nullptr), at, std::move(items));
            };
            // The row shows while its note is listed.
            seams.rowShown = [container, noteId] {
                return !container->isDisposed() && listedNote(*container, noteId).has_value();
            };
            detach(showNoteRowMenu(container, std::move(seams), *note, anchor), QStringLiteral("NoteRowMenu"));
        })));
    if (m_shell.saveFile) {
        overrides.push_back(fileSaveDialogProvider.overrideWithValue(ShowExportSaveDialog(m_shell.saveFile)));
        return overrides;
    }
    const QPointer<WindowContext> self(this);
    overrides.push_back(fileSaveDialogProvider.overrideWithValue(
        ShowExportSaveDialog([self](QString extension, QString fileName, QString title) {
            QPointer<QQmlEngine> engine(self ? self->m_engine.get() : nullptr);
            QPointer<QQuickWindow> window(self ? self->window() : nullptr);
            return saveFileWithDialog(engine, window, std::move(extension), std::move(fileName), std::move(title));
        })));
    return overrides;
}

} // namespace quellory
