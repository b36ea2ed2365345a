/*
 * Plugs notes into the application and into each window. notesModule declares the pages, panels,
 * overlays, routes and provider overrides; its makers turn the window's services into callbacks
 * and hand them to the models they create. addNoteServices gives a window its functions for
 * opening notes, copying what they need out of the services, so those fields must be filled before
 * it is called. The daily note's panel model is shared through the panel host, where the openers
 * find it again. Much of the work that outlives a click asks for the session's container when it
 * runs, since that container may be replaced.
 */
#include "features/notes/notes_module.h"

#include "features/notes/public/note_mutations.h"

#include "core/sync/wiring/sync_overrides.h"
#include "core/time/date_time.h"
#include "features/attachments/public/attachments_sheet.h"
#include "features/editor/public/callout_block.h"
#include "features/editor/public/card_icon_color_sheet.h"
#include "features/filters/public/filter_editor_surface.h"
#include "features/filters/public/filter_flows.h"
#include "features/map/public/graph_state.h"
#include "features/notes/data/note_catch_up.h"
#include "features/notes/public/note_export.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/editor/editor_chrome.h"
#include "features/notes/editor/link_edit.h"
#include "features/notes/journal/daily_note_panel.h"
#include "features/notes/journal/journal_state.h"
#include "features/notes/journal/today_note_card_binding.h"
#include "features/notes/journal/todays_daily_note.h"
#include "features/notes/list/note_list_screens.h"
#include "features/notes/public/note_row_menu.h"
#include "features/notes/list/notes_filter.h"
#include "features/notes/public/notes_screen_model.h"
#include "features/notes/new_note_opener.h"
#include "features/notes/page/note_page_model.h"
#include "features/notes/scratch_pad/floating_scratch_pad.h"
#include "features/notes/scratch_pad/window_scratch_pad.h"
#include "features/notes/versions/version_history_surface.h"
#include "features/organisation/public/destination_lookups.h"
#include "features/settings/public/trash_repository.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/drop_coordinator.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/router/entity_routes.h"
#include "platform/router/route_location.h"
#include "platform/router/screen_routes.h"
#include "platform/ui/overlay_stack.h"
#include "ui/pages/detail_panel_host.h"
#include "ui/pickers/picker_dialogs.h"
#include "ui/surfaces/form_dialog.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/theme.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

#include <stdexcept>

namespace quellory {

namespace {

// The window's current container while it lives; null once it is gone or disposed.
ProviderContainer *liveContainer(const WindowServices &window)
{
    // A window that was given no lookup counts as having no container, so callers test one null
    // for both cases.
    return window.liveProviders ? window.liveProviders() : nullptr;
}

// Callers that must return a task hand back this one when there is nothing to do, so whoever
// awaits it goes straight on.
QCoro::Task<> nothingToOpen()
{
    co_return;
}

// A sheet of the editor over the window (an item card's icon and colour, a callout's style): its
// taps write the block, and it closes when it says it has finished.
template <typename Sheet>
QCoro::Task<> showEditorSheetOn(QPointer<Surfaces> surfaces, Sheet *made, QString overlayName)
{
    // Until the sheet is given to the surfaces it is this coroutine's to delete, which it does if
    // the window can show nothing. Afterwards the surfaces own it, and the guarded pointer turns
    // null if they go first.
    QPointer<Sheet> sheet = made;
    if (!surfaces || !surfaces->stack()) {
        delete made;
        co_return;
    }
    QPointer<OverlayStack> stack = surfaces->stack();
    sheet->setParent(surfaces);
    SharedFuture<OverlayResult> closing = surfaces->showAppDialog(
        {std::move(overlayName),
         QVariantMap{{QStringLiteral("sheet"), QVariant::fromValue<QObject *>(made)}}});
    // The push is synchronous: the new overlay is the topmost one now.
    const int overlayId = stack->topId();
    QObject::connect(sheet, &Sheet::finished, sheet, [stack, overlayId] {
        if (stack)
            stack->close(overlayId);
    });
    co_await closing.task();
    // The surfaces may have been destroyed during the wait, and the sheet with them, so the
    // guarded pointer is tested and the raw one is not used again.
    if (sheet)
        deleteAfterExit(stack, overlayId, sheet.data());
}

// The desktop has no share sheet: sharing copies the text, for the user to paste where it goes.
QCoro::Task<ShareOutcome> copyForSharing(QString text, QRectF, QString)
{
    // The rectangle and the second text are not used. Without a clipboard the outcome is unknown,
    // so the caller is not told that a copy was made.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        co_return ShareOutcome::unknown;
    clipboard->setText(text);
    co_return ShareOutcome::copied;
}

// The note goes to the trash and at once out of it.
QCoro::Task<> discardBlankNote(ProviderContainer *container, std::shared_ptr<TrashRepository> trash,
                               QString noteId)
{
    // If the first step throws, the second is skipped, so a note is deleted forever only after its
    // ordinary deletion went through. A standard exception is logged and ends here: the task runs
    // detached, and no caller waits to hear of it.
    try {
        co_await container->notifier(noteMutationsProvider).deleteNote(noteId);
        co_await trash->deleteForever(QStringLiteral("note"), noteId);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[NoteEditSession] Could not discard the blank note: ") +
                QString::fromUtf8(error.what()));
    }
}

// One note in an editor (its page, the side panel's note), with its menus and sheets on the
// window's surfaces; `back` leaves it. The page's `router` ends its focus mode when it moves on.
NotePageModel *makeNoteModel(const WindowServices &window, QObject *owner, const QString &noteId,
                             std::function<void()> back, std::function<Router *()> router = {})
{
    // The callbacks keep this guarded pointer, so one that runs after the surfaces are gone finds
    // null instead of a dangling address.
    const QPointer<Surfaces> surfaces = window.surfaces;
    NotePageSeams seams;
    seams.back = std::move(back);
    seams.router = std::move(router);
    seams.openItem = window.navigator.itemOpener();
    // The container is asked for at the click, not when the page is made. The focus is set before
    // the push, so it is in place when the graph opens; note 42 is focused as "note:42".
    seams.openInConnectionsMap = [liveProviders = window.liveProviders,
                                  navigator = window.navigator](const QString &id) {
        ProviderContainer *container = liveProviders ? liveProviders() : nullptr;
        if (!container)
            return;
        focusEntityInGraph(*container, QStringLiteral("note:") + id);
        navigator.push(QStringLiteral("/graph"));
    };
    EditorChromeSeams editorSeams = windowEditorChromeSeams(surfaces, window.theme, kNotePageMenuWidth);
    seams.showMenu = std::move(editorSeams.showMenu);
    seams.showAttachments = [surfaces, providers = window.providers](const QString &id) {
        detach(showAttachmentsSheetOn(surfaces, providers, QStringLiteral("note"), id, true),
               QStringLiteral("NotePage.attachments"));
    };
    seams.copyText = [](const QString &text) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    seams.showBlockMenu = windowBlockMenu(surfaces);
    seams.askLinkAddress = std::move(editorSeams.askLinkAddress);
    // This sheet and the callout picker below are shown under the overlay names that notesModule
    // registers, so the names must agree in both places.
    seams.showCardSheet = [surfaces](CardIconColorSheet *sheet) {
        return showEditorSheetOn(surfaces, sheet, QStringLiteral("CardIconColorSheet"));
    };
    seams.showCalloutPicker = [surfaces](CalloutStylePicker *picker) {
        return showEditorSheetOn(surfaces, picker, QStringLiteral("CalloutStylePicker"));
    };
    // The repository is fetched at the call and the task shares its ownership. Without a live
    // container the blank note is left where it is. The second argument is not used.
    seams.discardBlankNote = [liveProviders = window.liveProviders](QString id, qint64) {
        ProviderContainer *container = liveProviders ? liveProviders() : nullptr;
        if (!container)
            return;
        detach(discardBlankNote(container, container->read(trashRepositoryProvider), std::move(id)),
               QStringLiteral("NoteEditSession"));
    };
    // Providers and scheduler must be set by now, as both are dereferenced. The owner becomes the
    // model's parent and deletes it.
    return new NotePageModel(*window.providers, *window.scheduler, noteId, std::move(seams), owner);
}

// "/notes/<id>" -> the identifier.
QString noteIdOf(const QString &location)
{
    // The path is split before it is decoded, so an encoded slash stays in the identifier:
    // "/notes/a%2Fb" has "a%2Fb" as its third part, which becomes "a/b".
    return QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
}

// The page of "/notes/<id>"; with "mention" (and "mentionName") it opens on the block that
// mentions that item.
QObject *makeNotePageModel(const PageRequest &request)
{
    // A location that does not parse is searched for the identifier as it stands, and no mention
    // is looked for.
    const std::optional<RouteLocation> location = RouteLocation::parse(request.location);
    NotePageModel *page = makeNoteModel(request.window, request.owner,
                                        noteIdOf(location ? location->path : request.location),
                                        request.window.navigator.backer(QStringLiteral("/tasks/today")),
                                        [navigator = request.window.navigator] { return navigator.router(); });
    // Either query is enough to ask for the jump: "mentionName=Budget" alone passes an empty
    // identifier and the name "Budget".
    const std::optional<QString> mention = location ? location->queryValue(QStringLiteral("mention")) : std::nullopt;
    const std::optional<QString> name = location ? location->queryValue(QStringLiteral("mentionName")) : std::nullopt;
    if (mention || name)
        page->jumpToMentionOnOpen(mention.value_or(QString()), name);
    return page;
}

// The note in the side panel: its back returns the panel to the daily note and leaves the page
// beside it alone.
QObject *makePanelNoteModel(const PanelRequest &request)
{
    // No router is passed, so the model gets the default empty function; only the page, which the
    // router shows, hands one over.
    return makeNoteModel(request.window, request.owner, request.id,
                         [reset = request.window.resetDetailPanelToDailyNote] {
                             if (reset)
                                 reset();
                         });
}

QObject *makeNotesScreenModel(const PageRequest &request)
{
    const QPointer<Surfaces> surfaces = request.window.surfaces;
    NotesScreenSeams seams;
    seams.push = request.window.navigator.pusher();
    seams.openFilterEditor = [surfaces, services = filterEditorServices(surfaces, request.window.providers)] {
        return openFilterEditor(surfaces, services, std::nullopt, FilterEditorScope::notes);
    };
    // The window's functions may be empty, and calling an empty one throws, so this callback and
    // those below test theirs first. The two empty values ask for a note with neither area nor
    // project.
    seams.openNewNote = [open = request.window.openNewNote] {
        if (open)
            open(std::nullopt, std::nullopt);
    };
    seams.detailPanelAvailable = [available = request.window.canShowInDetailPanel] {
        return available && available();
    };
    seams.openInDetailPanel = [show = request.window.showNoteInDetailPanel](const QString &noteId) {
        if (show)
            show(noteId);
    };
    seams.openTodayInPanel = [show = request.window.showDailyNoteInDetailPanel] {
        if (show)
            show();
    };
    return new NotesScreenModel(*request.window.providers, std::move(seams), request.owner);
}

// The journal's and the meeting notes' rows open on the router or in the side panel, and the
// daily notes through the window.
NoteListScreenSeams noteListScreenSeams(const WindowServices &window)
{
    // The journal and the meeting notes both take their callbacks from here, so a change reaches
    // both screens.
    const QPointer<Surfaces> surfaces = window.surfaces;
    NoteListScreenSeams seams;
    seams.push = window.navigator.pusher();
    seams.detailPanelAvailable = [available = window.canShowInDetailPanel] {
        return available && available();
    };
    seams.openInDetailPanel = [show = window.showNoteInDetailPanel](const QString &noteId) {
        if (show)
            show(noteId);
    };
    seams.openTodayInPanel = [show = window.showDailyNoteInDetailPanel] {
        if (show)
            show();
    };
    // A finished task stands in for a missing opener, so the screen gets something to await in
    // both cases.
    seams.openDailyNote = [open = window.openDailyNote](QDate day) {
        return open ? open(day) : nothingToOpen();
    };
    seams.pickDate = [surfaces](DateDialogRange range) { return showDateDialog(surfaces, range); };
    return seams;
}

QObject *makeJournalScreenModel(const PageRequest &request)
{
    return new JournalScreenModel(*request.window.providers, noteListScreenSeams(request.window),
                                  request.owner);
}

QObject *makeMeetingNotesScreenModel(const PageRequest &request)
{
    return new MeetingNotesScreenModel(*request.window.providers, noteListScreenSeams(request.window),
                                       request.owner);
}

// The narrow window's scratch page: closing it goes back, and a window that has grown wide takes
// the pad into its floating panel.
QObject *makeScratchPageModel(const PageRequest &request)
{
    // This maker serves the route alone, which is what the host value passed below says. The panel
    // and the floating pad have makers of their own in notesModule.
    ScratchPadSeams seams;
    seams.close = request.window.navigator.backer(QStringLiteral("/tasks/today"));
    seams.handToPanel = request.window.handScratchPageToPanel;
    seams.chooseDestination = noteDestinationChooser(request.window);
    seams.openItem = request.window.navigator.itemOpener();
    seams.showMenu = scratchPadMenus(request.window.surfaces, request.window.theme);
    seams.showBlockMenu = windowBlockMenu(request.window.surfaces);
    return makeWindowScratchPad(*request.window.providers, ScratchPadHost::page, std::move(seams),
                                request.owner);
}

QDate todayOn(const Scheduler &scheduler)
{
    // The day is the local one by the scheduler's clock: at 23:30 UTC on 1 May, in a zone two
    // hours ahead, it is 2 May.
    return DateTime::now(scheduler.clock()).toLocal().toQDateTime().date();
}

// Today's daily note in the side detail panel; the panel keeps it, for its header and for a note
// that has just been made.
QObject *makeDailyNotePanelModel(const PanelRequest &request)
{
    auto *panel =
        new DailyNotePanelModel(*request.window.providers, *request.window.scheduler, request.owner);
    // The host has to know the model, because openDailyNote and shownDailyNoteId find it through
    // the host's dailyNoteView.
    if (request.window.detailPanel)
        request.window.detailPanel->setDailyNoteView(panel);
    return panel;
}

// The window's new notes, one creation at a time; none in a container its window lends none.
const Provider<std::shared_ptr<NewNoteOpener>> newNoteOpenerProvider(
    QStringLiteral("newNoteOpenerProvider"), [](Ref &) { return std::shared_ptr<NewNoteOpener>(); },
    KeepAlive::yes);

// The new note's identifier; none when the service gave none back.
QCoro::Task<std::optional<QString>> createEmptyNote(ProviderContainer *container, QString title,
                                                    std::optional<QString> areaId,
                                                    std::optional<QString> projectId)
{
    CreateNoteRequest request;
    request.title = std::move(title);
    request.areaId = std::move(areaId);
    request.projectId = std::move(projectId);
    // A failed creation throws out of this wait to whoever awaits the task; an empty result means
    // only that the answer carried no identifier.
    const Note created = co_await container->notifier(noteMutationsProvider).createNote(std::move(request));
    co_return created.id.isEmpty() ? std::nullopt : std::optional<QString>(created.id);
}

// Each step reads the window's container when it runs: a sign-out may replace it meanwhile.
NewNoteSeams newNoteSeams(std::function<ProviderContainer *()> providers,
                          std::function<void(const QString &kind, const QString &identifier)> open)
{
    NewNoteSeams seams;
    // An identifier that cannot be checked is dropped: without a container there is no project,
    // and the same goes for the area below.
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
        // This callback is not a coroutine, so with the session gone it throws at the call itself,
        // before any task exists. Its neighbours answer with nothing in that case, but here the
        // caller expects a task and there is no container to make the note in.
        ProviderContainer *container = providers();
        if (!container)
            throw std::runtime_error("the window's session has ended");
        return createEmptyNote(container, std::move(title), std::move(areaId), std::move(projectId));
    };
    seams.showFailureToast = [providers](std::exception_ptr error, std::function<void()> retry) {
        if (ProviderContainer *container = providers())
            showFailureToast(container->notifier(toastControllerProvider), error,
                             ToastCallback(std::move(retry)));
    };
    seams.registerOpenNote = [providers](const QString &noteId) {
        // The set is taken by value, changed and handed back as the new state. An identifier that
        // is already in it stays there once.
        if (ProviderContainer *container = providers())
            container->notifier(freshNoteIdsProvider).update([&noteId](QSet<QString> ids) {
                ids.insert(noteId);
                return ids;
            });
    };
    seams.openNoteFromLink = [open = std::move(open)](const QString &noteId) {
        if (open)
            open(QStringLiteral("note"), noteId);
    };
    return seams;
}

// The note rows of other screens (the task detail's notes, the journal) swipe and open their menu
// over the window's current session; exports are shared through the clipboard.
std::vector<Override> noteOverrides(WindowServicesSource window)
{
    std::vector<Override> overrides{fileShareSheetProvider.overrideWithValue(ShareExportText(copyForSharing)),
                                    noteCollectionSessionProvider.overrideWith(noteCatchUpFetch)};
    // Read once, while the list is built, for the overrides that are fixed with it. The row
    // callbacks further down keep the source itself and call it at each use, so they meet the
    // window as it then is.
    const WindowServices lent = window();
    // Without the lookup this override is left out, newNoteOpenerProvider keeps its null value,
    // and the window's openNewNote does nothing.
    if (lent.liveProviders)
        overrides.push_back(newNoteOpenerProvider.overrideWithValue(
            std::make_shared<NewNoteOpener>(newNoteSeams(lent.liveProviders, lent.openItem))));
    // The version history of notes and tasks, on the window's surfaces.
    for (Override &override : versionHistoryOverrides(lent))
        overrides.push_back(std::move(override));
    if (auto saveFile = lent.saveFile)
        overrides.push_back(
            fileSaveDialogProvider.overrideWithValue(ShowExportSaveDialog(std::move(saveFile))));
    // The journal's days, for the task detail's note settings, come from the notes screen's journal.
    overrides.push_back(
        journalNotesProvider.overrideWith([](Ref &ref) { return ref.watch(journalEntriesProvider); }));
    overrides.push_back(journalFeedPatchProvider.overrideWithValue(JournalFeedPatch(applyJournalSyncPatch)));
    // The function holds the repository it was made with; watching the provider makes a new
    // function when the repository is replaced.
    overrides.push_back(readNoteProvider.overrideWith([](Ref &ref) {
        const std::shared_ptr<NoteRepository> repository = ref.watch(noteRepositoryProvider);
        return ReadNote([repository](QString noteId) { return repository->getNote(std::move(noteId)); });
    }));
    // A note dropped on a sidebar place moves there (a project section files it in the project).
    overrides.push_back(fileDroppedNoteProvider.overrideWith([](Ref &ref) {
        // The function stays with the container whose provider made it and moves the note there;
        // it does not ask for the window's current one.
        ProviderContainer *container = &ref.container();
        return FileDroppedNote([container](Note note, DropDestination destination) {
            // An area fills only the area, the inbox fills neither field, and every other kind
            // counts as a project. A drop on area "a1" gives areaId "a1" and sets no project. A
            // new kind of destination would land in the project branch unless it gets one of its
            // own.
            TaskLocation place;
            if (destination.kind() == DropDestination::Kind::area)
                place.areaId = destination.ownerId();
            else if (destination.kind() != DropDestination::Kind::inbox)
                place.projectId = destination.ownerId();
            return container->notifier(noteMutationsProvider).moveTo(std::move(note), std::move(place));
        });
    }));
    for (Override &override : todayNoteCardOverrides())
        overrides.push_back(std::move(override));
    overrides.push_back(
        swipeNoteRowProvider.overrideWithValue(SwipeNoteRow([window](QString noteId, QString action) {
            // The row passes only an identifier, so the note is looked up at the swipe. If the
            // session is over or the note is no longer listed, the swipe does nothing.
            ProviderContainer *container = liveContainer(window());
            if (!container)
                return;
            if (const std::optional<Note> note = listedNote(*container, noteId))
                detach(swipeNoteAction(container, *note, action), QStringLiteral("NoteRowSwipe"));
        })));
    overrides.push_back(showNoteRowMenuProvider.overrideWithValue(
        ShowNoteRowMenu([window](QString noteId, QRectF anchor, std::function<void()> startSelection) {
            // One answer of the source serves the whole opening, so the container and the surfaces
            // come from the same state of the window.
            const WindowServices services = window();
            ProviderContainer *container = liveContainer(services);
            if (!container)
                return;
            const std::optional<Note> note = listedNote(*container, noteId);
            if (!note)
                return;
            NoteRowMenuSeams seams;
            seams.choose = [surfaces = services.surfaces](QRectF at, std::vector<NoteRowMenuEntry> entries) {
                QList<ChoiceMenuItem> items;
                for (const NoteRowMenuEntry &entry : entries)
                    items.push_back(
                        {entry.value, entry.label, QString(), entry.destructive, std::nullopt, false});
                return showChoiceMenuOn(surfaces, at, std::move(items));
            };
            seams.startSelection = std::move(startSelection);
            // The row shows while its note is listed.
            seams.rowShown = [container, noteId] {
                return !container->isDisposed() && listedNote(*container, noteId).has_value();
            };
            detach(showNoteRowMenu(container, std::move(seams), *note, anchor),
                   QStringLiteral("NoteRowMenu"));
        })));
    return overrides;
}

} // namespace

namespace {

// The "mention" and "mentionName" queries of a note's page hand on the person to mention.
QVariantMap noteArguments(const RouterState &state)
{
    // Each query is added only if the address has it, so a missing one is an absent key and not an
    // empty text.
    QVariantMap arguments{{QStringLiteral("noteId"), state.pathParameters.value(QStringLiteral("id"))}};
    if (auto mention = state.queryParameter(QStringLiteral("mention")))
        arguments.insert(QStringLiteral("mention"), *mention);
    if (auto mentionName = state.queryParameter(QStringLiteral("mentionName")))
        arguments.insert(QStringLiteral("mentionName"), *mentionName);
    return arguments;
}

} // namespace

// Names tie the tables below together: a page's screen is the one its route names, and an overlay
// is shown under the name it is registered with. A rename therefore has to be made at both ends,
// or the lookup by name finds nothing.
FeatureModule notesModule()
{
    // Only the note's page is remade for each location. Its model takes the note's identifier in
    // its constructor and keeps it, so going from one note to another needs a new model.
    FeatureModule module{QStringLiteral("notes"),
                         {{.view = QStringLiteral("note"),
                           .source = featureQmlFile(u"Quellory/Notes", u"NoteRoute.qml"),
                           .makeModel = makeNotePageModel,
                           .remadeForEachLocation = true,
                           .screen = QStringLiteral("NotePage")},
                          {.view = QStringLiteral("notes"),
                           .source = featureQmlFile(u"Quellory/Notes", u"NotesRoute.qml"),
                           .makeModel = makeNotesScreenModel,
                           .screen = QStringLiteral("NotesListScreen")},
                          {.view = QStringLiteral("journal"),
                           .source = featureQmlFile(u"Quellory/Notes", u"JournalRoute.qml"),
                           .makeModel = makeJournalScreenModel,
                           .screen = QStringLiteral("JournalScreen")},
                          {.view = QStringLiteral("meetingNotes"),
                           .source = featureQmlFile(u"Quellory/Notes", u"MeetingNotesRoute.qml"),
                           .makeModel = makeMeetingNotesScreenModel,
                           .screen = QStringLiteral("MeetingNotesScreen")},
                          {.view = QStringLiteral("scratchPad"),
                           .source = featureQmlFile(u"Quellory/Notes", u"ScratchPadRoute.qml"),
                           .makeModel = makeScratchPageModel,
                           .screen = QStringLiteral("ScratchPadPage")}}};
    // Panels are a table apart from the pages, so "note" and "scratchPad" stand in both with
    // different makers. The panel's note, for one, has its own way back.
    module.panels = {{QStringLiteral("note"), makePanelNoteModel},
                     {QStringLiteral("dailyNote"), makeDailyNotePanelModel},
                     {QStringLiteral("scratchPadPanel"), makeScratchPadPanelModel},
                     {QStringLiteral("scratchPad"), makeFloatingScratchPadModel}};
    module.overrides = noteOverrides;
    module.refreshes = registerJournalLists;
    module.overlays = {
        {QStringLiteral("LinkEditDialog"), featureQmlFile(u"Quellory/Notes", u"LinkEditDialog.qml")},
        {QStringLiteral("SaveNoteDialog"), featureQmlFile(u"Quellory/Notes", u"SaveNoteDialog.qml")},
        {QStringLiteral("LinkAttendeesDialog"),
         featureQmlFile(u"Quellory/Notes", u"LinkAttendeesDialog.qml")},
        {QStringLiteral("NoteAttachmentsSheet"),
         featureQmlFile(u"Quellory/Notes", u"NoteAttachmentsSheet.qml")},
        {QStringLiteral("CardIconColorSheet"),
         featureQmlFile(u"Quellory/Editor/Blocks", u"CardIconColorSheetView.qml")},
        {QStringLiteral("CalloutStylePicker"),
         featureQmlFile(u"Quellory/Editor/Blocks", u"CalloutStylePickerView.qml")},
        {QString::fromLatin1(kVersionHistoryPanelComponent),
         featureQmlFile(u"Quellory/Notes/Versions", u"VersionHistoryPanel.qml")},
        {QString::fromLatin1(kVersionPreviewComponent),
         featureQmlFile(u"Quellory/Notes/Versions", u"VersionPreviewSheet.qml")}};
    // Only the note's route carries arguments, and its ":id" has to match the name that
    // noteArguments reads.
    module.routes = {instantRoute(QStringLiteral("/notes"), QStringLiteral("NotesListScreen")),
                     riseInRoute(QStringLiteral("/notes/:id"), QStringLiteral("NotePage"), noteArguments),
                     instantRoute(QStringLiteral("/journal"), QStringLiteral("JournalScreen")),
                     instantRoute(QStringLiteral("/meeting-notes"), QStringLiteral("MeetingNotesScreen")),
                     riseInRoute(QStringLiteral("/scratch"), QStringLiteral("ScratchPadPage"))};
    return module;
}

// Opens the note of the given day, or today's if none is given. This is a plain function that
// passes on another function's task, so the window reference is not used after the return: what
// the opening needs later is copied into it.
QCoro::Task<> openDailyNote(const WindowServices &window, std::optional<QDate> day)
{
    ProviderContainer *providers = liveContainer(window);
    if (!providers)
        return nothingToOpen();
    DailyNoteOpening opening;
    opening.go = window.navigator.goer();
    opening.push = window.navigator.pusher();
    opening.showFailure = window.showFailure;
    // The answer says whether the panel took the note: it is false without a panel or when the
    // panel cannot be docked.
    opening.showTodayInPanel = [panel = window.detailPanel] {
        if (!panel || !panel->canDockDetail())
            return false;
        panel->showDailyNote();
        // A panel already on the daily note reads it again: the note may have just been made.
        if (auto *shown = qobject_cast<DailyNotePanelModel *>(panel->dailyNoteView()))
            shown->retry();
        return true;
    };
    // Read once and used both as the default day and as the value passed for today, so the two
    // cannot differ around midnight.
    const QDate today = todayOn(*window.scheduler);
    // The container as first argument picks the other overload, not this function again.
    return quellory::openDailyNote(*providers, day.value_or(today), today, std::move(opening));
}

// Empty when the panel's daily note view is missing or of another type, and while its model is in
// a state other than "note".
std::optional<QString> shownDailyNoteId(const DetailPanelHost &panel)
{
    const auto *shown = qobject_cast<const DailyNotePanelModel *>(panel.dailyNoteView());
    if (!shown || shown->state() != u"note")
        return std::nullopt;
    return shown->noteId();
}

// Fields are copied at the call, so the container lookup, navigator, scheduler, failure display,
// panel and the two scratch panel functions have to be in place beforehand. Replacing them in the
// services afterwards does not reach the functions made here.
void addNoteServices(WindowServices &services)
{
    const std::shared_ptr<DetailPanelHost> panel = services.detailPanel;
    // Holds just the fields that openDailyNote reads. If that function comes to need another, it
    // has to be copied here too, or it will be empty at the call.
    WindowServices opener;
    opener.liveProviders = services.liveProviders;
    opener.navigator = services.navigator;
    opener.scheduler = services.scheduler;
    opener.showFailure = services.showFailure;
    opener.detailPanel = panel;
    services.openDailyNote = [opener](QDate day) { return openDailyNote(opener, day); };
    // No day means today, worked out at each call, so a window left open overnight opens the new
    // day's note.
    services.openTodaysDailyNote = [opener] {
        detach(openDailyNote(opener, std::nullopt), QStringLiteral("Welcome.note"));
    };
    // This function and the panel openers below share ownership of the panel. Without one the
    // answer is no and the openers do nothing.
    services.canShowInDetailPanel = [panel] { return panel && panel->canDockDetail(); };
    services.showNoteInDetailPanel = [panel](const QString &noteId) {
        if (panel)
            panel->showNote(noteId);
    };
    services.showDailyNoteInDetailPanel = [panel] {
        if (panel)
            panel->showDailyNote();
    };
    services.resetDetailPanelToDailyNote = [panel] {
        if (panel)
            panel->resetToDailyNote();
    };
    // The opener can be missing for two reasons, no live container or no override from
    // noteOverrides, and in both cases the request is dropped.
    services.openNewNote = [live = services.liveProviders](std::optional<QString> areaId,
                                                           std::optional<QString> projectId) {
        ProviderContainer *container = live ? live() : nullptr;
        const std::shared_ptr<NewNoteOpener> opener =
            container ? container->read(newNoteOpenerProvider) : nullptr;
        if (opener)
            detach(opener->open(std::move(areaId), std::move(projectId)),
                   QStringLiteral("NewNoteOpener.open"));
    };
    // As above, a small set of services is captured instead of the whole; handScratchPageToPanel
    // sees every other field at its default.
    WindowServices pad;
    pad.navigator = services.navigator;
    pad.scratchPanelFits = services.scratchPanelFits;
    pad.showScratchPanel = services.showScratchPanel;
    services.handScratchPageToPanel = [pad] { handScratchPageToPanel(pad); };
}

// Does nothing without a live container or without the window's openNewNote.
void openNewNoteHere(const WindowServices &window)
{
    if (!liveContainer(window) || !window.openNewNote)
        return;
    // Without placeHere both values are empty, and the note is asked for with no area or project.
    // The pair holds the area first and the project second, the order in which openNewNote takes
    // them.
    auto [areaId, projectId] =
        window.placeHere ? window.placeHere() : std::pair<std::optional<QString>, std::optional<QString>>();
    window.openNewNote(std::move(areaId), std::move(projectId));
}

} // namespace quellory
