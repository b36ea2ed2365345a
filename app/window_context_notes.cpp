// The notes of the window: a new note, the daily note (as a page or in the side panel) and the
// save dialog of the notes' exports; and what the notes module's pages ask of the window.

#include "app/window_context.h"
#include "ui/pages/window_services.h"

#include "app/desktop/hotkeys/quick_add_trigger.h"
#include "app/navigation/item_opener.h"
#include "app/palette/quick_find_actions.h"
#include "app/shell/panel_layout_state.h"

#include "core/store/collections/collection_providers.h"
#include "core/time/date_time.h"
#include "features/notes/data/note_export.h"
#include "features/notes/data/note_repository.h"
#include "features/notes/journal/daily_note_panel.h"
#include "features/notes/journal/todays_daily_note.h"
#include "features/notes/page/note_page_model.h"
#include "features/organisation/areas/destination_lookups.h"
#include "features/tasks/quick_add/file_pick_dialog.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>
#include <QQmlEngine>

namespace quellory {

namespace {

QCoro::Task<> nothingToOpen()
{
    co_return;
}

// The new note's identifier; none when the service gave none back.
QCoro::Task<std::optional<QString>> createEmptyNote(std::shared_ptr<NoteRepository> repository, QString title,
                                                    std::optional<QString> areaId,
                                                    std::optional<QString> projectId)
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
            return self && self->m_providers && !self->m_providers->isDisposed() ? self->m_providers.get()
                                                                                 : nullptr;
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
        seams.createNote = [providers](QString title, std::optional<QString> areaId,
                                       std::optional<QString> projectId) {
            ProviderContainer *container = providers();
            if (!container)
                throw std::runtime_error("the window's session has ended");
            return createEmptyNote(container->read(noteRepositoryProvider), std::move(title),
                                   std::move(areaId), std::move(projectId));
        };
        seams.showFailureToast = [providers](std::exception_ptr error, std::function<void()> retry) {
            if (ProviderContainer *container = providers())
                showFailureToast(container->notifier(toastControllerProvider), error,
                                 ToastCallback(std::move(retry)));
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
    detach(m_newNoteOpener->open(std::move(areaId), std::move(projectId)),
           QStringLiteral("WindowContext.openNewNote"));
}

void WindowContext::openNewNoteHere()
{
    if (!m_providers || m_providers->isDisposed())
        return;
    Router *current = router();
    const QuickAddDefaults defaults = quickAddDefaultsForRoute(current ? current->location() : QString());
    openNewNote(defaults.areaId, defaults.projectId);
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

std::vector<Override> WindowContext::noteExportOverrides()
{
    std::vector<Override> overrides;
    if (m_shell.saveFile) {
        overrides.push_back(fileSaveDialogProvider.overrideWithValue(ShowExportSaveDialog(m_shell.saveFile)));
        return overrides;
    }
    const QPointer<WindowContext> self(this);
    overrides.push_back(fileSaveDialogProvider.overrideWithValue(
        ShowExportSaveDialog([self](QString extension, QString fileName, QString title) {
            QPointer<QQmlEngine> engine(self ? self->m_engine.get() : nullptr);
            QPointer<QQuickWindow> window(self ? self->window() : nullptr);
            return saveFileWithDialog(engine, window, std::move(extension), std::move(fileName),
                                      std::move(title));
        })));
    return overrides;
}

void WindowContext::addNoteServices(WindowServices &services)
{
    const QPointer<WindowContext> self(this);
    services.openDailyNote = [self](QDate day) { return self ? self->openDailyNote(day) : nothingToOpen(); };
    services.canShowInDetailPanel = [self] {
        return self && self->m_panels && self->m_panels->canShowDetailInPanel();
    };
    services.showNoteInDetailPanel = [self](const QString &noteId) {
        if (self && self->m_panels)
            self->m_panels->showNoteInPanel(noteId);
    };
    services.showDailyNoteInDetailPanel = [self] {
        if (self && self->m_panels)
            self->m_panels->showDailyNoteInPanel();
    };
    services.resetDetailPanelToDailyNote = [panels = QPointer<PanelLayoutState>(m_panels.get())] {
        if (panels)
            panels->resetPanelToDailyNote();
    };
    services.handScratchPageToPanel = [self] {
        if (self)
            self->handScratchPageToPanel();
    };
}

} // namespace quellory
