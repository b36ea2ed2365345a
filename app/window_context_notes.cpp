// The notes of the window: the notes screen ("/notes") with its filter editor, the note page
// ("/notes/<id>"), its menu and the save dialog and share sheet of its exports; and the menu of the
// note rows.

#include "app/window_context.h"
#include "app/window_filter_editor.h"

#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/navigation/item_opener.h"
#include "app/palette/quick_find_actions.h"
#include "app/shell/panel_layout_state.h"

#include "features/map/graph_state.h"
#include "features/editor/blocks/callout_block.h"
#include "features/editor/blocks/card_icon_color_sheet.h"
#include "features/notes/journal/daily_note_panel.h"
#include "features/notes/journal/journal_state.h"
#include "features/notes/list/note_list_screens.h"
#include "ui/pickers/picker_dialogs.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/notes/editor/link_edit.h"
#include "features/notes/data/note_export.h"
#include "features/notes/page/note_page_model.h"
#include "features/notes/data/note_repository.h"
#include "features/organisation/areas/destination_lookups.h"
#include "features/notes/list/note_row_menu.h"
#include "features/notes/list/notes_filter.h"
#include "features/notes/list/notes_screen_model.h"
#include "features/notes/journal/todays_daily_note.h"
#include "features/settings/trash/trash_repository.h"
#include "core/time/date_time.h"
#include "features/filters/filter_editor_surface.h"
#include "core/store/collections/collection_providers.h"
#include "features/tasks/detail/detail_seams.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "features/tasks/quick_add/file_pick_dialog.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

namespace quellory {

namespace {

QCoro::Task<> nothingToOpen()
{
    co_return;
}

// The link dialog over the window; its form goes with it.
QCoro::Task<std::optional<QString>> askLinkAddressOn(QPointer<Surfaces> surfaces, std::optional<QString> current)
{
    if (!surfaces || !surfaces->stack())
        co_return std::nullopt;
    QPointer<OverlayStack> stack = surfaces->stack();
    QPointer<LinkEditForm> form = new LinkEditForm(std::move(current), surfaces);
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(
        {QStringLiteral("LinkEditDialog"), QVariantMap{{QStringLiteral("form"), QVariant::fromValue<QObject *>(form.data())}}});
    // The push is synchronous: the new overlay is the topmost one now.
    const int overlayId = stack->topId();
    QObject::connect(form, &LinkEditForm::finished, form, [stack, overlayId] {
        if (stack)
            stack->close(overlayId);
    });
    co_await closing.task();
    std::optional<QString> answer;
    if (form) {
        answer = form->result();
        deleteAfterExit(stack, overlayId, form.data());
    }
    co_return answer;
}

// A sheet of the editor over the window (an item card's icon and colour, a callout's style): its
// taps write the block, and it closes when it says it has finished.
template <typename Sheet>
QCoro::Task<> showEditorSheetOn(QPointer<Surfaces> surfaces, Sheet *made, QString overlayName)
{
    QPointer<Sheet> sheet = made;
    if (!surfaces || !surfaces->stack()) {
        delete made;
        co_return;
    }
    QPointer<OverlayStack> stack = surfaces->stack();
    sheet->setParent(surfaces);
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(
        {std::move(overlayName), QVariantMap{{QStringLiteral("sheet"), QVariant::fromValue<QObject *>(made)}}});
    // The push is synchronous: the new overlay is the topmost one now.
    const int overlayId = stack->topId();
    QObject::connect(sheet, &Sheet::finished, sheet, [stack, overlayId] {
        if (stack)
            stack->close(overlayId);
    });
    co_await closing.task();
    if (sheet)
        deleteAfterExit(stack, overlayId, sheet.data());
}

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

// The new note's identifier; none when the service gave none back.
QCoro::Task<std::optional<QString>> createEmptyNote(std::shared_ptr<NoteRepository> repository, QString title,
                                                    std::optional<QString> areaId, std::optional<QString> projectId)
{
    CreateNoteRequest request;
    request.title = std::move(title);
    request.areaId = std::move(areaId);
    request.projectId = std::move(projectId);
    const Note created = co_await repository->createNote(std::move(request));
    co_return created.id.isEmpty() ? std::nullopt : std::optional<QString>(created.id);
}

} // namespace

void WindowContext::openNewNote(std::optional<QString> areaId, std::optional<QString> projectId)
{
    if (!m_providers || m_providers->isDisposed())
        return;
    if (!m_newNoteOpener) {
        // Each step reads the window's container when it runs: a sign-out may replace it meanwhile.
        const QPointer<WindowContext> self(this);
        const auto providers = [self]() -> ProviderContainer * {
            return self && self->m_providers && !self->m_providers->isDisposed() ? self->m_providers.get() : nullptr;
        };
        NewNoteSeams seams;
        seams.validProjectIdOrNull = [providers](const std::optional<QString> &projectId) {
            ProviderContainer *container = providers();
            return container ? validProjectIdOrNull(*container, projectId) : std::nullopt;
        };
        seams.validAreaIdOrNull = [providers](const std::optional<QString> &areaId) {
            ProviderContainer *container = providers();
            return container ? validAreaIdOrNull(*container, areaId) : std::nullopt;
        };
        seams.createNote = [providers](QString title, std::optional<QString> areaId, std::optional<QString> projectId) {
            ProviderContainer *container = providers();
            if (!container)
                throw std::runtime_error("the window's session has ended");
            return createEmptyNote(container->read(noteRepositoryProvider), std::move(title), std::move(areaId),
                                   std::move(projectId));
        };
        seams.showFailureToast = [providers](std::exception_ptr error, std::function<void()> retry) {
            if (ProviderContainer *container = providers())
                showFailureToast(container->notifier(toastControllerProvider), error, ToastCallback(std::move(retry)));
        };
        seams.registerOpenNote = [providers](const QString &noteId) {
            if (ProviderContainer *container = providers())
                container->notifier(freshNoteIdsProvider).update([&noteId](QSet<QString> ids) {
                    ids.insert(noteId);
                    return ids;
                });
        };
        seams.openNoteFromLink = [providers](const QString &noteId) {
            if (ProviderContainer *container = providers())
                openNoteFromLink(*container, noteId);
        };
        m_newNoteOpener = std::make_shared<NewNoteOpener>(std::move(seams));
    }
    detach(m_newNoteOpener->open(std::move(areaId), std::move(projectId)), QStringLiteral("WindowContext.openNewNote"));
}

void WindowContext::openNewNoteHere()
{
    if (!m_providers || m_providers->isDisposed())
        return;
    Router *current = router();
    const QuickAddDefaults defaults = quickAddDefaultsForRoute(current ? current->location() : QString());
    openNewNote(defaults.areaId, defaults.projectId);
}

QObject *WindowContext::createNotePageModel(QObject *page, const QString &location)
{
    const QString noteId = QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
    return makeNotePageModel(page, noteId, navigator().backer(QStringLiteral("/tasks/today")));
}

QObject *WindowContext::createPanelNoteModel(QObject *owner, const QString &noteId)
{
    // Its back returns the panel to the daily note and leaves the page beside it alone.
    return makeNotePageModel(owner, noteId, [panels = QPointer<PanelLayoutState>(m_panels.get())] {
        if (panels)
            panels->resetPanelToDailyNote();
    });
}

QObject *WindowContext::createDailyNotePanelModel(QObject *owner)
{
    auto *panel = new DailyNotePanelModel(*m_providers, m_scheduler, today(), owner);
    m_dailyNotePanel = panel;
    return panel;
}

std::optional<QString> WindowContext::shownDailyNoteId() const
{
    const auto *panel = qobject_cast<const DailyNotePanelModel *>(m_dailyNotePanel.data());
    if (!panel || panel->state() != u"note")
        return std::nullopt;
    return panel->noteId();
}

namespace {

// The note goes to the trash and at once out of it.
QCoro::Task<> discardBlankNote(std::shared_ptr<NoteRepository> notes, std::shared_ptr<TrashRepository> trash,
                               QString noteId, qint64 version)
{
    try {
        co_await notes->deleteNote(noteId, version);
        co_await trash->deleteForever(QStringLiteral("note"), noteId);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[NoteEditSession] Could not discard the blank note: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

QObject *WindowContext::makeNotePageModel(QObject *owner, const QString &noteId, std::function<void()> back)
{
    const QPointer<WindowContext> self(this);
    NotePageSeams seams;
    seams.back = std::move(back);
    seams.openInConnectionsMap = [self](const QString &id) {
        if (!self)
            return;
        focusEntityInGraph(*self->m_providers, QStringLiteral("note:") + id);
        self->navigator().push(QStringLiteral("/graph"));
    };
    seams.showMenu = [self](QRectF anchor, QList<std::pair<QString, QString>> entries) {
        return chooseEntriesOn(QPointer<Surfaces>(self ? self->surfaces() : nullptr), anchor, std::move(entries));
    };
    seams.showBlockMenu = [self](QRectF anchor, std::vector<BlockMenuItem> entries) -> QCoro::Task<std::optional<QString>> {
        QList<ChoiceMenuItem> items;
        // The entry of the block's own kind is shown checked.
        std::optional<QString> selected;
        for (const BlockMenuItem &entry : entries) {
            items.push_back({entry.key, entry.label, QString(), entry.destructive, std::nullopt, false});
            if (entry.selected)
                selected = entry.key;
        }
        const QPointer<Surfaces> surfaces(self ? self->surfaces() : nullptr);
        if (!surfaces)
            co_return std::nullopt;
        co_return co_await surfaces->showChoiceMenu(anchor, std::move(items), selected);
    };
    seams.askLinkAddress = [self](std::optional<QString> current) {
        return askLinkAddressOn(QPointer<Surfaces>(self ? self->surfaces() : nullptr), std::move(current));
    };
    seams.showCardSheet = [self](CardIconColorSheet *sheet) {
        return showEditorSheetOn(QPointer<Surfaces>(self ? self->surfaces() : nullptr), sheet,
                                 QStringLiteral("CardIconColorSheet"));
    };
    seams.showCalloutPicker = [self](CalloutStylePicker *picker) {
        return showEditorSheetOn(QPointer<Surfaces>(self ? self->surfaces() : nullptr), picker,
                                 QStringLiteral("CalloutStylePicker"));
    };
    seams.discardBlankNote = [self](QString id, qint64 version) {
        if (!self || !self->m_providers || self->m_providers->isDisposed())
            return;
        ProviderContainer &providers = *self->m_providers;
        detach(discardBlankNote(providers.read(noteRepositoryProvider), providers.read(trashRepositoryProvider),
                                std::move(id), version),
               QStringLiteral("NoteEditSession"));
    };
    return new NotePageModel(*m_providers, m_scheduler, noteId, std::move(seams), owner);
}

QDate WindowContext::today() const
{
    return DateTime::now(m_scheduler.clock()).toLocal().toQDateTime().date();
}

QCoro::Task<> WindowContext::openDailyNote(QDate day)
{
    DailyNoteOpening opening;
    opening.go = navigator().goer();
    opening.push = navigator().pusher();
    opening.showFailure = failureToaster();
    opening.showTodayInPanel = [self = QPointer<WindowContext>(this)] {
        PanelLayoutState *panels = self ? self->m_panels.get() : nullptr;
        if (!panels || !panels->canShowDetailInPanel())
            return false;
        panels->showDailyNoteInPanel();
        // A panel already on the daily note reads it again: the note may have just been made.
        if (auto *panel = qobject_cast<DailyNotePanelModel *>(self->m_dailyNotePanel.data()))
            panel->retry();
        return true;
    };
    return quellory::openDailyNote(*m_providers, day, today(), std::move(opening));
}

QObject *WindowContext::createNotesScreenModel(QObject *page)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    NotesScreenSeams seams;
    seams.push = navigator().pusher();
    seams.showMenu = [surfaces](QRectF anchor, QList<std::pair<QString, QString>> entries) {
        return chooseEntriesOn(surfaces, anchor, std::move(entries));
    };
    seams.openFilterEditor = [surfaces, services = filterEditorServices(surfaces, m_providers.get())] {
        return openFilterEditor(surfaces, services, std::nullopt, FilterEditorScope::notes);
    };
    return new NotesScreenModel(*m_providers, std::move(seams), page);
}

NoteListScreenSeams WindowContext::noteListScreenSeams()
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    NoteListScreenSeams seams;
    seams.push = navigator().pusher();
    seams.detailPanelAvailable = [self] { return self && self->m_panels && self->m_panels->canShowDetailInPanel(); };
    seams.openInDetailPanel = [self](const QString &noteId) {
        if (self && self->m_panels)
            self->m_panels->showNoteInPanel(noteId);
    };
    seams.openTodayInPanel = [self] {
        if (self && self->m_panels)
            self->m_panels->showDailyNoteInPanel();
    };
    seams.openDailyNote = [self](QDate day) { return self ? self->openDailyNote(day) : nothingToOpen(); };
    seams.pickDate = [surfaces](DateDialogRange range) { return showDateDialog(surfaces, range); };
    return seams;
}

QObject *WindowContext::createJournalScreenModel(QObject *page)
{
    return new JournalScreenModel(*m_providers, noteListScreenSeams(), page);
}

QObject *WindowContext::createMeetingNotesScreenModel(QObject *page)
{
    return new MeetingNotesScreenModel(*m_providers, noteListScreenSeams(), page);
}

std::vector<Override> WindowContext::noteExportOverrides()
{
    std::vector<Override> overrides{fileShareSheetProvider.overrideWithValue(ShareExportText(copyForSharing))};
    // The journal's days, for the task detail's note settings, come from the notes screen's journal.
    overrides.push_back(journalNotesProvider.overrideWith([](Ref &ref) { return ref.watch(journalEntriesProvider); }));
    overrides.push_back(journalFeedPatchProvider.overrideWithValue(JournalFeedPatch(applyJournalSyncPatch)));
    overrides.push_back(swipeNoteRowProvider.overrideWithValue(
        SwipeNoteRow([self = QPointer<WindowContext>(this)](QString noteId, QString action) {
            ProviderContainer *container = self && self->m_providers ? self->m_providers.get() : nullptr;
            if (!container || container->isDisposed())
                return;
            if (const std::optional<Note> note = listedNote(*container, noteId))
                detach(swipeNoteAction(container, *note, action), QStringLiteral("NoteRowSwipe"));
        })));
    overrides.push_back(showNoteRowMenuProvider.overrideWithValue(
        ShowNoteRowMenu([self = QPointer<WindowContext>(this)](QString noteId, QRectF anchor,
                                                               std::function<void()> startSelection) {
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
            seams.startSelection = std::move(startSelection);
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
