/*
 * Runs one open note page: loads the note, builds its editor, autosaves edits and takes in newer
 * copies. rebuild() waits for the note and hands it to open() once; after that the page works on
 * its own copy in m_record. Newer copies go through offerNewerCopy() and wait until
 * reconcileWithNewer() finds no unsaved text in the way. The record and autosaver are shared so a
 * closing save can outlast the page, while m_alive tells suspended work whether the page may still
 * be touched.
 */
#include "features/notes/page/note_page_model.h"

#include "features/editor/public/document_replace.h"

#include "core/store/collections/collection_providers.h"
#include "features/tasks/public/task_row_extras.h"

#include "features/notes/journal/journal_state.h"

#include "features/attachments/public/attachment_picker.h"
#include "features/attachments/public/attachment_upload.h"
#include "features/attachments/public/private_images.h"
#include "features/editor/public/callout_block.h"
#include "features/editor/public/document_replace.h"
#include "features/editor/public/card_icon_color_sheet.h"
#include "features/editor/public/code_block.h"
#include "features/editor/public/item_card_block.h"
#include "features/notes/editor/block_drop.h"
#include "features/notes/editor/editor_autoformat.h"
#include "features/notes/editor/editor_chrome.h"
#include "features/notes/public/editor_image_upload.h"
#include "features/notes/editor/editor_slash_menu.h"
#include "features/notes/public/embedded_task_card.h"
#include "features/notes/page/note_edit_session.h"
#include "ui/theme/material_icons.h"

#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/time/date_labels.h"
#include "features/editor/public/editor_clipboard.h"
#include "features/editor/public/editor_clipboard_commands.h"
#include "features/editor/public/document_loading.h"
#include "features/editor/public/plain_text.h"
#include "features/editor/public/stored_document.h"
#include "features/editor/public/mention_candidates.h"
#include "features/editor/public/unified_editor_model.h"
#include "features/notes/data/note_actions.h"
#include "features/notes/public/note_export.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/data/note_tagging.h"
#include "features/notes/editor/block_menu.h"
#include "features/notes/public/editor_autosaver.h"
#include "features/notes/editor/editor_toolbar.h"
#include "features/notes/editor/heading_collapse_store.h"
#include "features/notes/editor/link_edit.h"
#include "features/notes/public/mention_sources.h"
#include "ui/links/external_link.h"
#include "features/notes/editor/todos_into_tasks.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/page/open_note_editors.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_names.h"
#include "ui/actions/task_action_seams.h"
#include "ui/actions/composer_tags.h"
#include "features/tasks/public/task_json.h"
#include "features/tasks/public/floating_add_task.h"
#include "features/tasks/public/task_row_actions.h"
#include "platform/async/detach.h"
#include "platform/editor/inline_color.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/editor/view/heading_collapse.h"
#include "platform/log/log.h"
#include "platform/router/router.h"
#include "ui/controls/save_status.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace quellory {

namespace {

// Hides the subscription's type, so watches of different providers fit in one list. The shared
// pointer still destroys the real type, which ends the subscription when m_watches goes.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

// The editor document a note's stored body makes.
editor::Document documentOf(const Note &note)
{
    return loadEditorDocument(UnifiedEditorController::loadContent(note.contentDelta, note.content));
}

// The version of the note in the notes list, none while the list has none or lacks the note.
template <typename List> std::optional<qint64> listedVersion(const List &list, const QString &id)
{
    if (!list.hasValue())
        return std::nullopt;
    // Entries of the list may be null, so each is tested before its id is read.
    for (const auto &note : list.value())
        if (note && note->id == id)
            return note->version;
    return std::nullopt;
}

// Puts the caret at the start or end of the document's first block; a document without blocks is
// left alone.
void focusFirstBlock(BlockEditorView &view, bool atEnd)
{
    const auto &blocks = view.state().document().root().children();
    if (blocks.empty())
        return;
    const editor::Node &first = *blocks.front();
    view.moveCaretTo(BlockEditorView::keyOf(first), atEnd ? int(first.textLength()) : 0);
}

} // namespace

// Ids of notes just made, put here before their page exists, which is why the set is kept alive
// without listeners. open() takes its id out, so a note counts as fresh for one opening.
const StateProvider<QSet<QString>> freshNoteIdsProvider(
    QStringLiteral("freshNoteIdsProvider"), [](Ref &) { return QSet<QString>(); }, KeepAlive::yes);

void focusEndOfFirstBlock(BlockEditorView &view)
{
    focusFirstBlock(view, true);
}

void focusBodyStart(BlockEditorView &view)
{
    focusFirstBlock(view, false);
}


// Sorts a failed save by rethrowing it and catching by type. API errors other than 404 and 410,
// and exceptions of unknown kinds, become `other`. `noRoomForCopy` does not come from here.
NoteSaveProblem noteSaveProblemOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ContentTooLongError &) {
        return NoteSaveProblem::tooLong;
    } catch (const ApiError &error) {
        // Gone from the service: unknown there (404) or deleted (410).
        return error.statusCode == 404 || error.statusCode == 410 ? NoteSaveProblem::deleted
                                                                  : NoteSaveProblem::other;
    } catch (...) {
        return NoteSaveProblem::other;
    }
}

// The two limits count different things: the title's is in code points, the body's in UTF-8 bytes.
// An "é" is one towards the title's 500 but two towards the body's million.
bool noteTooLong(const QString &title, const QString &body)
{
    constexpr qsizetype maxTitleCodePoints = 500;
    constexpr qsizetype maxBodyBytes = 1'000'000;
    return codePointsMoreThan(title, maxTitleCodePoints) || utf8LongerThan(body, maxBodyBytes);
}

// The short text for the status line; noteSaveNotice() has the full sentence for the toast. Both
// switches name each problem without a default, so a compiler can point out a new one that is not
// handled.
QString noteSaveStatusText(NoteSaveProblem problem)
{
    switch (problem) {
    case NoteSaveProblem::tooLong:
        return QStringLiteral("Not saved: too long");
    case NoteSaveProblem::deleted:
        return QStringLiteral("Not saved: deleted elsewhere");
    case NoteSaveProblem::noRoomForCopy:
    case NoteSaveProblem::other:
        break;
    }
    return QStringLiteral("Not saved");
}

QString noteSaveNotice(NoteSaveProblem problem)
{
    switch (problem) {
    case NoteSaveProblem::tooLong:
        return QStringLiteral(
            "This note is too long to save. Shorten it or split it into two notes. Your text stays on "
            "this device.");
    case NoteSaveProblem::deleted:
        return QStringLiteral(
            "This note was deleted on another device, so your changes did not save. Restore it from "
            "the trash and they come back.");
    case NoteSaveProblem::noRoomForCopy:
    case NoteSaveProblem::other:
        break;
    }
    return QStringLiteral(
        "Couldn't save your changes. They stay on this device and save when you next open the note.");
}

// Sets up the watches first and calls rebuild() last, since a note already at hand is opened
// within that call. Each watch is kept in m_watches and ends with it. Nothing here waits for the
// note: until it is read the page shows a loading state.
NotePageModel::NotePageModel(ProviderContainer &container, Scheduler &scheduler, QString noteId,
                             NotePageSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_scheduler(scheduler), m_noteId(std::move(noteId)),
      m_seams(std::move(seams)), m_saveStatus(new SaveStatus(scheduler, this)),
      m_outline(new KeyedListModel({{OutlineTextRole, "text"}, {OutlineIndentRole, "indent"}}, this)),
      m_screen(std::make_shared<AliveScreen>(container, m_alive))
{
    m_taskCards = windowTaskCards(
        container, [this](const QString &kind, const QString &id) { return m_seams.openItem && m_seams.openItem(kind, id); },
        this);
    // Before any binding hears these signals, so that what they read is new.
    connect(this, &NotePageModel::bodyChanged, this, [this] { m_headerLine.reset(); });
    connect(this, &NotePageModel::changed, this, [this] { m_headerLine.reset(); });
    // While the page waits, this brings the loaded note; once it is open, the same watch brings
    // newer copies.
    m_watches.push_back(hold(m_container.listen(noteDetailFullProvider(m_noteId),
                                                [this](const auto &, const auto &) { rebuild(); })));
    m_watches.push_back(hold(m_container.listen(
        noteConflictNoticesProvider, [this](const auto &, const std::optional<NoteConflictNotice> &notice) {
            if (notice)
                onConflictNotice(*notice);
        })));
    m_watches.push_back(
        hold(m_container.listen(focusModeProvider, [this](const auto &, const auto &) { emit changed(); })));
    // A sync or a realtime event brings the note's newer version into the notes list first.
    m_watches.push_back(hold(m_container.listen(notesProvider, [this](const auto &, const auto &list) {
        // pinned() takes its answer from the notes list, so a change of the list may change it
        // even when the version is the same.
        emit flagsChanged();
        const std::optional<qint64> version = listedVersion(list, m_noteId);
        // Remembered for the sync watch below: a note the list covers needs no check of its stored
        // copy.
        m_inNotesList = version.has_value();
        if (version)
            checkNewer(*version);
    })));
    // Today's daily note is not in the list either: the daily-note state brings its newer copies.
    m_watches.push_back(hold(m_container.listen(dailyNoteProvider, [this](const auto &, const auto &daily) {
        // Two things may be absent: the loaded state, and a daily note within it.
        if (const auto *held = daily.valueOrNull(); held && *held)
            offerNewerCopy(**held);
    })));
    // Other daily notes: a sync that learns of a newer one drops its stored copy.
    m_watches.push_back(hold(m_container.listen(
        syncStatusProvider, [this](const std::optional<SyncStatus> &before, const SyncStatus &now) {
            // The status also changes while a sync runs; a different count of completed cycles
            // marks the end of one. The first status has nothing to compare with and is passed
            // over.
            if (before && now.completedCycles != before->completedCycles && !m_inNotesList)
                checkStoredCopy();
        })));
    m_watches.push_back(hold(
        m_container.listen(favoritesProvider, [this](const auto &, const auto &) { emit flagsChanged(); })));
    // The details line names the note's area or project.
    m_watches.push_back(hold(m_container.listen(projectsProvider, [this](const auto &, const auto &) { emit bodyChanged(); })));
    m_watches.push_back(
        hold(m_container.listen(areasWithProjectsProvider, [this](const auto &, const auto &) { emit bodyChanged(); })));
    followRouter();
    // Kept weakly: besides giving access to the open editors, its expiry tells followRouter() and
    // the destructor that the window's providers are going.
    m_editors = m_container.read(openNoteEditorsProvider);
    m_watches.push_back(hold(m_container.listen(isJournalDraftProvider(m_noteId),
                                                [this](const auto &, const auto &) { emit changed(); })));
    m_watches.push_back(
        hold(m_container.listen(entityTagsFromCacheProvider(TaggedEntity{TaggableEntityType::note, m_noteId}),
                                [this](const auto &, const auto &) { emit changed(); })));
    // Last, because open() and the signals it sends rely on the connections and watches above.
    rebuild();
}

// The alive flag falls first, so whatever resumes from here on sees the page as gone. Then focus
// mode is ended, the host is dropped, and the record is handed over for its closing save. The view
// goes last and later, as items may still draw from it.
NotePageModel::~NotePageModel()
{
    *m_alive = false;
    // Focus mode is the page's: it ends with it (once the page's items have let go of it). The
    // window's providers may be gone already when the window closes.
    if (m_seams.router && !m_editors.expired() && !m_container.isDisposed())
        m_scheduler.microtask([container = &m_container, window = NoteEditWindow(m_container)] {
            // The microtask runs after the page has gone, so it captures the container and not the
            // page, and asks whether the window is live before using it.
            if (window.live() && container->read(focusModeProvider))
                container->notifier(focusModeProvider).set(false);
        });
    // The save steps hold the host weakly. With it gone, the closing save can no longer call back
    // into this page.
    m_host.reset();
    const auto editors = m_editors.lock();
    if (m_record && editors && !m_container.isDisposed()) {
        // Whichever way the page was left, what it holds is saved after it has gone. A note made
        // here and left blank then leaves no trace, unless another pane still shows it.
        const bool blankAtClose = m_fresh && isBlankNoteSnapshot(snapshot());
        std::function<void()> afterClose;
        if (blankAtClose && m_seams.discardBlankNote)
            afterClose = [window = NoteEditWindow(m_container), record = std::weak_ptr(m_record),
                          discard = m_seams.discardBlankNote, id = m_noteId] {
                // All of this is asked after the close: the record may be gone, the window may be
                // closing, or another pane may have the note open. The version is read now too,
                // since the closing save may have moved it on.
                const auto held = record.lock();
                const auto open = window.editors.lock();
                if (held && open && window.live() && !open->other(id, nullptr))
                    discard(id, held->note.version);
            };
        closeNoteEdit(*editors, std::move(m_record), std::move(afterClose));
    } else if (m_record && m_record->autosaver) {
        // With no list of editors or no live container there is nothing to save through, so the
        // autosaver is just stopped.
        m_record->autosaver->dispose();
    }
    // The page's items may still show the blocks while the page is taken down; the view goes once
    // they are gone.
    if (m_view) {
        // As the view's parent, the page would delete it in its own destructor. Without a parent
        // it lasts until the event loop carries out the deferred delete.
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
}

// Turns the provider's state into the page's: loading, error, missing, or an open note. It runs on
// each change of the provider, but opens a note once; with an editor in place it just offers the
// value as a newer copy, so typed text is not replaced by a reload.
void NotePageModel::rebuild()
{
    const AsyncValue<std::optional<Note>> loaded = m_container.read(noteDetailFullProvider(m_noteId));
    // Once open, the page keeps its own copy; a newer one read since waits for its turn.
    if (m_controller) {
        if (loaded.hasValue() && loaded.value())
            offerNewerCopy(*loaded.value());
        return;
    }
    // Loading and error are ruled out before value() is read. A loaded value can still be empty,
    // which means there is no such note.
    if (loaded.isLoading()) {
        m_state = QStringLiteral("loading");
    } else if (loaded.hasError()) {
        m_state = QStringLiteral("error");
        m_errorMessage = toUserFacingError(loaded.error()).message;
    } else if (!loaded.value()) {
        m_state = QStringLiteral("missing");
    } else {
        // open() sets the state and sends the signals itself.
        open(*loaded.value());
        return;
    }
    emit changed();
}

// Builds everything that belongs to an open note, in order of need: the record, the controller on
// its text, the view on the controller's state, the editor's parts, then the autosaver. Change
// listeners are added after the autosaver, because markEdited() uses it. Drafts and newer copies
// are dealt with at the very end, when the page can take a change of its document.
void NotePageModel::open(const Note &opened)
{
    // A note already open in another pane is one text: this page starts from that one's live text,
    // which is saved at once, and the copy given here waits as the newer one when it is.
    const auto editors = m_container.read(openNoteEditorsProvider);
    m_editors = editors;
    m_record = std::make_shared<NoteEditRecord>();
    Note note = opened;
    m_record->title = opened.title;
    // A draft is restored just for a note read from the store. Text taken from another pane is
    // already the latest there is, and a draft would set it back.
    bool restoreDraft = true;
    std::optional<QCoro::Task<std::optional<NoteSaveProblem>>> earlierSave;
    if (const OpenNoteEditor *other = editors->other(opened.id, nullptr)) {
        const LiveNoteText live = other->live();
        note = live.note;
        m_record->title = live.title;
        m_record->keptLocally = live.keptLocally;
        // With the same stamp, the two panes' texts are known as one and the same edit.
        m_record->editStamp = live.editStamp;
        // Starts the other pane's save now; its end is awaited by followEarlierSave() once this
        // page is built.
        earlierSave.emplace(other->settle());
        // If the copy given is version 9 and the other pane works from 8, the page shows the text
        // based on 8 and keeps 9 waiting. At equal versions nothing waits.
        if (opened.version > live.note.version)
            m_newerCopy = opened;
        restoreDraft = false;
    }
    m_record->note = note;
    // The word count watches the controller's editor state, so it goes before that controller is
    // replaced.
    m_wordCount.reset();
    m_controller = std::make_unique<UnifiedEditorController>(note.contentDelta, note.content, m_scheduler);
    m_wordCount = std::make_unique<NoteWordCount>(m_controller->editorState());
    // Only an edit that can change the headings builds the outline again (the watch goes with the
    // word count, which goes with this editor state).
    connect(&m_controller->editorState(), &editor::EditorState::transactionApplied, m_wordCount.get(),
            [this](const editor::TransactionEvent &event) {
                // Operations are judged against the document as it was before them, since a
                // heading they delete cannot be found afterwards. The flag stays set over several
                // transactions until the listener below takes it.
                if (event.phase == editor::TransactionEvent::Phase::Before)
                    m_outlineMayChange = m_outlineMayChange
                                         || mayChangeHeadings(m_controller->editorState().document(), *event.operations);
            });
    m_view = new BlockEditorView(m_controller->editorState(), this);
    if (!m_mentionLooks)
        m_mentionLooks = new EditorMentionLooks(m_container, this);
    m_headingCollapse = std::make_unique<HeadingCollapseController>(
        m_controller->editorState(), m_container.read(headingCollapseStoreProvider),
        noteCollapseDocumentKey(note.id), m_scheduler);
    m_view->setHeadingCollapse(m_headingCollapse.get());
    m_view->setBlockDropRule(blockDropRule(m_controller->editorState()));
    if (!m_clipboard)
        m_clipboard = windowEditorClipboard(m_container);
    const EditorOwner owner{QStringLiteral("note"), note.id};
    std::vector<EditorKeyCommand> commands = editorCommandList(
        m_clipboard, &m_container.notifier(toastControllerProvider),
        windowImagePaste(m_container, m_scheduler, QPointer<BlockEditorView>(m_view), owner));
    // These are put in front of the standard commands, giving to-do, inline style, link, then the
    // rest. The link-opening commands are then each inserted at the very front, so they end up
    // ahead of all of these in reverse order.
    commands.insert(commands.begin(), todoTaskCommand());
    commands.insert(commands.begin() + 1, inlineStyleKeyCommand());
    if (m_seams.askLinkAddress)
        commands.insert(commands.begin() + 2, linkCommand());
    for (EditorKeyCommand &command :
         linkOpenCommands([container = &m_container, alive = m_alive](const QString &address) {
             // The command may be run from a view that has outlasted the page, so the container is
             // used just while the page is alive.
             if (*alive)
                 openExternalLink(*container, address, QString::fromLatin1(unsupportedLinkMessage));
         }))
        commands.insert(commands.begin(), std::move(command));
    m_slashMenu = new EditorSlashMenu(*m_view, this);
    if (windowPicksImages(m_container))
        m_slashMenu->addInsertItem({QStringLiteral("Image"),
                                    QStringLiteral("Upload a picture"),
                                    QStringLiteral("image"),
                                    {"image", "picture", "photo", "upload"},
                                    [this](BlockEditorView &) { pickImage(); }});
    UnifiedEditorParts parts = windowEditorParts(m_container, *m_mentionLooks, note.id);
    parts.openItem = m_seams.openItem;
    // Asked anew at each use, so a draft that has since become a note of the service can be
    // tagged. An empty resolver means hashtags are not resolved here.
    parts.hashtags = [this, alive = m_alive]() -> editor::ResolveHashtag {
        // A draft is no note of the service yet: nothing to tag.
        if (!*alive || !m_record || journalDraft())
            return {};
        // Resolving waits on a request, so the resolver carries the container, the id and a weak
        // hold on the screen instead of the page.
        return [container = &m_container, screen = std::weak_ptr(m_screen), id = m_noteId](QString name) {
            return resolveHashtag(container, screen, id, std::move(name));
        };
    };
    // Leaving the body hands the keys to the title. False says there is no title to go to, and the
    // editor keeps them.
    parts.leaveDocument = [this] {
        if (!m_titleShown)
            return false;
        m_focusWanted = QStringLiteral("title");
        emit changed();
        return true;
    };
    parts.typingRules = m_slashMenu->commands();
    for (EditorKeyCommand &rule : noteAutoformatCommands())
        parts.typingRules.push_back(std::move(rule));
    parts.commands = std::move(commands);
    EditorChromeSeams chrome{.showMenu = m_seams.showMenu, .askLinkAddress = m_seams.askLinkAddress};
    chrome.makeTasks = [this, alive = m_alive](editor::EditorState &state, std::vector<quint64> todos) {
        if (*alive && m_record)
            makeTasks(state, std::move(todos));
    };
    parts.chrome =
        windowEditorChrome(m_container, m_scheduler, *m_view, owner, m_clipboard, std::move(chrome));
    parts.findBar = true;
    m_editorModel =
        std::make_unique<UnifiedEditorModel>(*m_view, m_scheduler, UnifiedEditorModel::Variant::full,
                                             QStringLiteral("note"), std::move(parts), this);
    m_record->body = [controller = m_controller.get()] { return controller->documentJsonText(); };
    // What a save may tell the page, gathered in one object the page owns. It is made before
    // autosaverSteps() is called, because the save step takes its weak hold from m_host there;
    // made later, that hold would be empty.
    m_host = std::make_shared<NoteEditHost>();
    m_host->saveEnded = [this](std::optional<NoteSaveProblem> problem) { saveEnded(problem); };
    m_host->offerNewerCopy = [this](const Note &copy) { offerNewerCopy(copy); };
    m_host->takeServerCopy = [this](const Note &copy) { applyServerCopy(copy); };
    m_host->insertBlock = [this](const Json &block, const std::vector<int> &path) {
        insertImageBlockAt(m_controller->editorState(), block, path);
    };
    // Text taken from another editor (one that closed may still be saving it) is not known to be on
    // the service until that editor's save has ended.
    m_autosaver =
        EditorAutosaver::create(m_scheduler, autosaverSteps(), earlierSave ? QString() : snapshot());
    m_record->autosaver = m_autosaver;
    // From here on other panes find this note in the list of open editors, so the record must have
    // its text and autosaver by now.
    listNoteEdit(m_container, m_record, m_host);
    // Runs on each change of the document. The outline is rebuilt only after a change that may
    // touch headings, which spares ordinary typing that work.
    m_controller->addListener([this] {
        markEdited();
        // Built again once the typing pauses, not on the way to the frame that shows a key.
        if (std::exchange(m_outlineMayChange, false))
            m_outlineTimer = m_scheduler.singleShot(kOutlineRefreshDelay, [this] {
                if (m_controller)
                    refreshOutline();
            });
        emit bodyChanged();
    });
    m_state = QStringLiteral("loaded");
    auto &fresh = m_container.notifier(freshNoteIdsProvider);
    // remove() tells whether the id was there. Taking it out also stops a later page of the same
    // note from being treated as new.
    if (QSet<QString> ids = fresh.get(); ids.remove(note.id)) {
        fresh.set(std::move(ids));
        m_focusWanted = QStringLiteral("title");
        // Lets the destructor discard the note if it is still blank when the page closes.
        m_fresh = true;
    } else if (note.isDailyNote && m_seams.router) {
        // A day's note opens for writing; a draft of the day still without a title asks for one first.
        m_focusWanted = journalDraft() && note.title.trimmed().isEmpty() ? QStringLiteral("title")
                                                                        : QStringLiteral("body");
    }
    // Comes after the other focus choices so that a jump to a mention wins over title and body.
    if (m_mentionJump)
        m_focusWanted = QStringLiteral("mention");
    emit changed();
    emit bodyChanged();
    showEditorSoon();
    if (restoreDraft)
        startDraftRestore();
    if (earlierSave)
        followEarlierSave(std::move(*earlierSave));
}

void NotePageModel::followEarlierSave(QCoro::Task<std::optional<NoteSaveProblem>> settling)
{
    m_saveStatus->setSaving(true);
    detach(awaitEarlierSave(this, m_alive, m_record, std::move(settling)), QStringLiteral("NoteEditSession"));
}

// Waits for the save another pane had begun and settles what it means here. The record is compared
// as well as the alive flag, so an answer meant for an earlier opening is not applied to a later
// one.
QCoro::Task<> NotePageModel::awaitEarlierSave(NotePageModel *page, std::shared_ptr<bool> alive,
                                              std::shared_ptr<NoteEditRecord> record,
                                              QCoro::Task<std::optional<NoteSaveProblem>> settling)
{
    const std::optional<NoteSaveProblem> problem = co_await std::move(settling);
    if (!*alive || page->m_record != record)
        co_return;
    EditorAutosaver &autosaver = *page->m_autosaver;
    // followEarlierSave() showed "saving" for the other pane's save; now the status follows this
    // page's own autosaver again.
    page->m_saveStatus->setSaving(autosaver.state() == SaveState::saving);
    // open() began with an empty baseline because the text was not yet known to be saved. Now it
    // is, so the present text becomes the baseline, unless an edit has made the note dirty
    // meanwhile.
    if (!problem) {
        // Saved (or queued) as this page shows it; an edit made since is saved on its own.
        if (autosaver.isClean())
            autosaver.rebaseline(page->snapshot());
        co_return;
    }
    // This page holds the text now: it is saved again, and retried, as any failed save of its own.
    if (autosaver.isClean())
        autosaver.markDirty();
    // Shows the other pane's failure here, with the same status line and toast as one of this
    // page's own saves.
    page->saveEnded(problem);
}

// Ctrl+Shift+Enter on a to-do makes a task of it. Returning false when no to-do is meant leaves
// the key to the commands after it.
EditorKeyCommand NotePageModel::todoTaskCommand()
{
    return {QStringLiteral("make the to-do a task"), QStringLiteral("ctrl+shift+enter"),
            // The view may outlive the page by a moment (it goes once the page's items are gone).
            [this, alive = m_alive](BlockEditorView &view, const EditorKeyEvent &event) {
                // Qt reports the keypad's Enter as a key of its own.
                const bool enter = event.key == Qt::Key_Return || event.key == Qt::Key_Enter;
                if (!enter || !event.control() || !event.shift() || !*alive || !m_record)
                    return false;
                // A selection across blocks names its to-dos; otherwise the to-do with the caret.
                std::vector<quint64> todos = view.crossBlockSelection()
                                                 ? selectedTodoIds(view.state())
                                                 : todoIdsOf(view.nodeForKey(event.rowKey));
                if (todos.empty())
                    return false;
                makeTasks(view.state(), std::move(todos));
                return true;
            }};
}

// To-dos are passed by id and the editor state through a guarded pointer, because the document can
// change, or its state go, while the tasks are being made.
void NotePageModel::makeTasks(editor::EditorState &state, std::vector<quint64> todoIds)
{
    detach(makeTodosIntoTasks(
               &m_container, [alive = m_alive] { return *alive; }, m_record->note,
               QPointer<editor::EditorState>(&state), std::move(todoIds)),
           QStringLiteral("NotePage.todosIntoTasks"));
}

// The menu answers later, so the block is remembered by its key and looked up again in
// runBlockMenuChoice().
void NotePageModel::openBlockMenu(const QString &key, const QRectF &anchor)
{
    openBlockMenuOf(m_view, key, anchor, m_seams.showBlockMenu, true, [this, alive = m_alive, key](QString choice) {
        if (*alive)
            runBlockMenuChoice(key, choice);
    });
}

// Opens the icon and colour sheet for an item card. Other blocks, a read-only editor and a window
// without the sheet are passed over in silence.
void NotePageModel::openCardSheet(const QString &key)
{
    const editor::Node *card = m_view ? m_view->nodeForKey(key) : nullptr;
    if (!card || !m_seams.showCardSheet || m_view->readOnly() || !ItemCardBlockBuilder::accepts(*card))
        return;
    detach(m_seams.showCardSheet(new CardIconColorSheet(m_view, key)), QStringLiteral("NotePage.cardSheet"));
}

// The same for a callout's style, with the block's type tested directly.
void NotePageModel::openCalloutPicker(const QString &key)
{
    const editor::Node *callout = m_view ? m_view->nodeForKey(key) : nullptr;
    if (!callout || callout->type() != BlockTypes::callout || !m_seams.showCalloutPicker ||
        m_view->readOnly())
        return;
    detach(m_seams.showCalloutPicker(new CalloutStylePicker(m_view, key)),
           QStringLiteral("NotePage.calloutPicker"));
}

void NotePageModel::runBlockMenuChoice(const QString &blockKey, const QString &choice)
{
    // The document is read again: the block may have changed or gone while the menu was open.
    const editor::Node *block = m_view ? m_view->nodeForKey(blockKey) : nullptr;
    if (!block || !m_record)
        return;
    editor::EditorState &state = m_view->state();
    // The two task choices need the page's note, so they are handled here; the others work on the
    // block alone. "makeAllTasks" collects the ids of the document's open to-dos first, so
    // makeTasks() does not walk a tree it is changing.
    if (choice == u"makeTask" || choice == u"makeAllTasks") {
        std::vector<quint64> todos;
        if (choice == u"makeTask")
            todos.push_back(block->id());
        else
            for (const editor::Node *todo : taskableTodosOf(state.document().root()))
                todos.push_back(todo->id());
        return makeTasks(state, std::move(todos));
    }
    runBlockMenuAction(state, *block, choice);
}

// Changes the link over a range of one block. The key is turned into the block's path before the
// address is asked for, as the editor state is addressed by path.
void NotePageModel::editLink(const QString &blockKey, int start, int length, const QString &address)
{
    const editor::Node *block = m_view ? m_view->nodeForKey(blockKey) : nullptr;
    if (!block || !m_seams.askLinkAddress || m_view->readOnly())
        return;
    detach(editLinkFromCard(&m_view->state(), m_seams.askLinkAddress, block->path(), start, length, address),
           QStringLiteral("NotePage.editLink"));
}

// Ctrl+K on selected text. The same test serves twice, as the condition inside the handler and as
// the command's own predicate, so the two cannot disagree. A collapsed selection does not count,
// as there is no text to link.
EditorKeyCommand NotePageModel::linkCommand()
{
    const auto overSelection = [](const BlockEditorView &view, const EditorKeyEvent &event) {
        const auto &selection = view.state().selection();
        return event.key == Qt::Key_K && event.control() && !event.shift() && !view.readOnly() && selection &&
               !selection->isCollapsed();
    };
    return {
        QStringLiteral("link menu"), QStringLiteral("ctrl+k"),
        [ask = m_seams.askLinkAddress, overSelection](BlockEditorView &view, const EditorKeyEvent &event) {
            if (!overSelection(view, event))
                return false;
            detach(editSelectionLink(&view.state(), ask), QStringLiteral("NotePage.link"));
            return true;
        },
        overSelection};
}

// Tags the note with the name typed and gives the editor what it needs to draw the tag. Without a
// result the hashtag stays plain text.
QCoro::Task<std::optional<editor::ResolvedTag>>
NotePageModel::resolveHashtag(ProviderContainer *container, std::weak_ptr<ScreenContext> screen,
                              QString noteId, QString name)
{
    const std::optional<NoteTag> tag =
        co_await tagNoteByName(container, std::move(screen), std::move(noteId), name);
    if (!tag)
        co_return std::nullopt;
    co_return editor::ResolvedTag{tag->id, tag->name, tag->color};
}

QString NotePageModel::currentTitle() const
{
    return m_record ? m_record->title : QString();
}

// Title and body as one string, which the autosaver compares to tell a changed note from a clean
// one. Needs m_controller.
QString NotePageModel::snapshot() const
{
    return noteEditSnapshot(currentTitle(), m_controller->documentJsonText());
}

// Gives the autosaver its way of reading, saving and keeping the note. The record is held weakly:
// the record owns the autosaver, and a strong hold back would keep both alive for good.
EditorAutosaverSteps NotePageModel::autosaverSteps()
{
    // Every step but the state's works from the record, so that a close saves after the page.
    const std::weak_ptr<NoteEditRecord> record = m_record;
    EditorAutosaverSteps steps;
    steps.snapshot = [record] {
        const auto held = record.lock();
        // The text is read from the record, not the page, so a save made while closing still finds
        // it.
        return held ? noteEditSnapshot(held->title, held->body()) : QString();
    };
    // A note the user empties is saved empty like any other edit: no hold on blanking it, which
    // would report a save that never failed.
    steps.save = [window = NoteEditWindow(m_container), record, host = std::weak_ptr(m_host)](QString saved) {
        return saveNoteEdit(window, record, host, std::move(saved));
    };
    steps.stateChanged = [this] {
        m_saveStatus->setSaving(m_autosaver->state() == SaveState::saving);
        // A save that failed without naming a reason still has to be shown. If the reason is
        // already known, it is kept and not overwritten by the general one.
        if (m_autosaver->state() == SaveState::error && !m_saveProblem)
            saveEnded(NoteSaveProblem::other);
        // After the save's own answer has been taken in.
        if (m_autosaver->isClean())
            QTimer::singleShot(0, this, [this] {
                // A clean note is the moment a waiting copy can be taken in. Going through the
                // timer lets the save first store its own version, or the page might take its own
                // save for a newer copy.
                reconcileWithNewer();
                readNewerIfListed();
            });
        emit bodyChanged();
    };
    EditorDraftStore drafts = noteDraftStore(m_container);
    steps.writeDraft = [drafts, record](const QString &saved) mutable {
        const auto held = record.lock();
        if (!held)
            return;
        const auto [title, body] = noteEditSnapshotParts(saved);
        // The version is stored with the draft, so a later restore can tell which copy of the note
        // it was written on.
        drafts.save(QStringLiteral("note"), held->note.id, EditorDraft{body, title, held->note.version});
    };
    steps.clearDraft = [drafts, id = m_noteId]() mutable { drafts.clear(QStringLiteral("note"), id); };
    return steps;
}

// Takes in the outcome of a save: none for success, otherwise the reason. Success clears the
// message and sets the time; failure sets a message that shows the full notice when asked.
void NotePageModel::saveEnded(std::optional<NoteSaveProblem> problem)
{
    // Compared before the field is changed. Two saves in a row that are too long give one toast; a
    // success between them makes the second one news again.
    const bool news = problem != m_saveProblem;
    m_saveProblem = problem;
    if (!problem) {
        m_saveStatus->setMessage(std::nullopt);
        m_saveStatus->setLastSavedAt(m_scheduler.now());
    } else {
        const auto tell = [this, problem = *problem] {
            showErrorToast(m_container.notifier(toastControllerProvider), noteSaveNotice(problem));
        };
        m_saveStatus->setMessage(noteSaveStatusText(*problem), tell);
        // Each new reason is told once; the status line keeps it until a save goes through.
        if (news)
            tell();
    }
    emit bodyChanged();
}

// Reacts when the service kept another version and this page's text went into a copy. Notices for
// other notes, for versions older than the page's own, or while a copy is already being made are
// ignored.
void NotePageModel::onConflictNotice(const NoteConflictNotice &notice)
{
    if (!m_controller || !m_record || m_record->keepingCopy || notice.serverNote.id != m_noteId ||
        notice.serverNote.version < m_record->note.version)
        return;
    // After the save that met the conflict has finished, so that its end does not undo the adoption.
    QTimer::singleShot(0, this, [this, notice] {
        detach(handleConflictNotice(this, m_alive, m_controller.get(), notice),
               QStringLiteral("NoteEditSession"));
    });
}

// Adds the newest text to the conflict copy and then shows the service's version. `document` is
// compared, not used: a different controller means the note has been opened anew.
QCoro::Task<> NotePageModel::handleConflictNotice(NotePageModel *page, std::shared_ptr<bool> alive,
                                                  UnifiedEditorController *document,
                                                  NoteConflictNotice notice)
{
    if (!*alive || page->m_controller.get() != document)
        co_return;
    // Text typed since the copy was made (or only queued) goes into the copy first; while the copy
    // does not hold it, the page keeps it.
    const CopyTopUp topUp = co_await topUpConflictCopy(NoteEditWindow(page->m_container), page->m_record,
                                                       notice.conflictCopy, notice.serverNote.version);
    // If the copy could not take the text, the page keeps it and the service's version is not
    // adopted, since adopting it would lose what was typed.
    if (topUp == CopyTopUp::done && *alive && page->m_controller.get() == document)
        page->applyServerCopy(notice.serverNote);
}

// Swaps the whole document under the open editor, keeping the caret when the reader was typing in
// the body.
void NotePageModel::replaceEditorDocument(const editor::Document &replacement)
{
    // The list of blocks changes under the caret: where the keys were in the body, they are given
    // back at the caret's place once the rows are in again.
    const bool keysInBody = m_view && m_editorModel && m_editorModel->editorFocused();
    editor::replaceDocument(m_controller->editorState(), replacement);
    // Read after the swap, as the place may have moved. The block at that path is looked up too,
    // because a shorter document may not have one there.
    const std::optional<editor::Selection> &caret = m_controller->editorState().selection();
    if (keysInBody && caret)
        if (const editor::Node *block = m_controller->editorState().document().nodeAt(caret->end.path))
            m_view->moveCaretTo(BlockEditorView::keyOf(*block), int(caret->end.offset));
}

// Looks for text an earlier session could not save and puts it back. The work is done by
// restoreNoteDraft(); the steps here say when it may still act and what it changes on the page.
void NotePageModel::startDraftRestore()
{
    NoteDraftRestore steps{noteDraftStore(m_container)};
    steps.stillCurrent = [this, alive = m_alive, record = std::weak_ptr(m_record)] {
        // A draft is held back if the page is gone, another record has taken over, or a newer copy
        // has come in while the draft was being read.
        return *alive && !m_container.isDisposed() && record.lock() == m_record && !m_newerCopy;
    };
    steps.apply = [this](const EditorDraft &draft) {
        // The draft's body is put into a copy of the note, so it is loaded exactly as a stored
        // body would be.
        Note drafted = m_record->note;
        drafted.contentDelta = draft.contentDelta;
        replaceEditorDocument(documentOf(drafted));
        // A draft without a title leaves the present one.
        if (draft.title)
            m_record->title = *draft.title;
    };
    steps.restored = [this] {
        // The restored text is an edit like any other: it gets a new stamp and is marked dirty, so
        // that it is saved.
        m_record->editStamp = nextNoteEditStamp();
        m_autosaver->markDirty();
        showToast(m_container.notifier(toastControllerProvider), QStringLiteral("Restored unsaved changes"),
                  ToastTone::info);
        emit changed();
        emit bodyChanged();
    };
    steps.keepFailed = [this](NoteSaveProblem problem) { saveEnded(problem); };
    detach(
        [](NotePageModel *page, std::shared_ptr<bool> alive, std::shared_ptr<NoteEditRecord> record,
           NoteDraftRestore steps) -> QCoro::Task<> {
            co_await restoreNoteDraft(NoteEditWindow(page->m_container), record, std::move(steps));
            // reconcileWithNewer() holds back while a restore is running, so a copy that came in
            // during it gets its turn here.
            if (*alive && page->m_record == record)
                page->reconcileWithNewer();
        }(this, m_alive, m_record, std::move(steps)),
        QStringLiteral("NoteEditSession"));
}

// Makes the service's copy the page's own, text and version. The note is taken by value on
// purpose: reconcileWithNewer() passes m_newerCopy's content, and the first line here empties
// that.
void NotePageModel::applyServerCopy(Note note)
{
    m_newerCopy.reset();
    m_record->keptLocally = false;
    const editor::Document theirs = documentOf(note);
    editor::EditorState &state = m_controller->editorState();
    const bool bodyDiffers = theirs.toJson() != state.document().toJson();
    const bool titleDiffers = note.title != currentTitle();
    m_record->note = note;
    // The same text only moves the base of the next save on.
    if (!bodyDiffers && !titleDiffers && m_autosaver->isClean()) {
        emit bodyChanged();
        return;
    }
    if (bodyDiffers)
        replaceEditorDocument(theirs);
    m_record->title = note.title;
    m_record->editStamp = nextNoteEditStamp();
    // Replacing the document runs the listener from open(), which marks the note dirty. Setting
    // the baseline after both body and title are in place makes it clean again, so the service's
    // own text is not sent back.
    m_autosaver->rebaseline(snapshot());
    m_saveProblem.reset();
    m_saveStatus->setMessage(std::nullopt);
    emit changed();
    emit bodyChanged();
}

// The one way in for newer copies, whoever found them. With the page at 5 and 7 waiting, a copy of
// 6 or 7 is dropped and 8 replaces the one waiting.
void NotePageModel::offerNewerCopy(const Note &note)
{
    if (!m_record || !m_controller || note.id != m_noteId)
        return;
    const qint64 known = m_newerCopy ? m_newerCopy->version : m_record->note.version;
    if (note.version <= known)
        return;
    m_newerCopy = note;
    reconcileWithNewer();
}

// Adopts the waiting copy if nothing stands in the way, and otherwise leaves it waiting. It is
// called again when a copy arrives, when the note becomes clean and when a draft restore ends.
void NotePageModel::reconcileWithNewer()
{
    if (!m_newerCopy || !m_controller || !*m_alive)
        return;
    // A save made meanwhile has brought the page to this version or beyond, so the copy is out of
    // date.
    if (m_newerCopy->version <= m_record->note.version) {
        m_newerCopy.reset();
        return;
    }
    // Unsaved edits, a running restore and text still being composed in an input method would each
    // be lost by a change of document.
    if (m_record->restoring || m_controller->editorState().isComposing() || !m_autosaver->isClean())
        return;
    // Text waiting in the outbox is not overwritten by a copy that does not hold it.
    if (m_record->keptLocally &&
        documentOf(*m_newerCopy).toJson() != m_controller->editorState().document().toJson())
        return;
    applyServerCopy(*m_newerCopy);
}

// Keeps the highest version seen, so a list that briefly shows an older one does not take it back.
void NotePageModel::checkNewer(qint64 listedVersion)
{
    m_listedVersion = std::max(m_listedVersion, listedVersion);
    readNewerIfListed();
}

// Reads the note again when the list knows a newer version than the page. With the page at 5 and
// the list at 8 it asks once; hearing 8 again changes nothing, as 8 is then the version asked for.
// stateChanged calls it again after a save, for a version passed over while saving.
void NotePageModel::readNewerIfListed()
{
    if (!m_record || !m_controller || m_container.isDisposed())
        return;
    const qint64 known =
        std::max({m_record->note.version, m_newerCopy ? m_newerCopy->version : 0, m_askedVersion});
    // A save on its way answers with its own version; the list may name that one first.
    if (m_listedVersion <= known || m_autosaver->state() == SaveState::saving)
        return;
    // Set before the read starts, so a list change during it does not start a second one.
    m_askedVersion = m_listedVersion;
    detach(readNewerCopy(this, m_alive, m_container.read(noteRepositoryProvider), m_noteId),
           QStringLiteral("NoteDetailFull"));
}

// A draft of the journal is not on the service yet, so a missing stored copy would say nothing
// about it.
void NotePageModel::checkStoredCopy()
{
    if (!m_record || !m_controller || m_container.isDisposed() || journalDraft())
        return;
    detach(readIfStoredCopyDropped(this, m_alive, m_container.read(noteRepositoryProvider), m_noteId),
           QStringLiteral("NoteDetailFull"));
}

// A stored copy still there means the sync had nothing newer, and no request is made.
QCoro::Task<> NotePageModel::readIfStoredCopyDropped(NotePageModel *page, std::shared_ptr<bool> alive,
                                                     std::shared_ptr<NoteRepository> repository, QString id)
{
    const bool stored = co_await repository->hasStoredDetail(id);
    if (!stored && *alive)
        co_await readNewerCopy(page, alive, repository, std::move(id));
}

// Fetches the note and offers it to the page. A failure is just logged: the page still has a good
// copy, and the reader did not ask for this read.
QCoro::Task<> NotePageModel::readNewerCopy(NotePageModel *page, std::shared_ptr<bool> alive,
                                           std::shared_ptr<NoteRepository> repository, QString id)
{
    std::optional<Note> read;
    try {
        read = co_await repository->getNote(std::move(id));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[NoteDetailFull] Could not read the newer copy: ") +
                QString::fromUtf8(error.what()));
        co_return;
    }
    if (*alive && read)
        page->offerNewerCopy(*read);
}

void NotePageModel::openTagPicker(const QRectF &anchor)
{
    const ShowTagPicker pick = m_container.read(showTagPickerProvider);
    detach(pick(MenuAnchor(anchor), m_noteId, TaggableEntityType::note), QStringLiteral("NotePage.tags"));
}

bool NotePageModel::focusMode() const
{
    return m_container.read(focusModeProvider);
}

QVariantList NotePageModel::tags() const
{
    return tagChipEntries(
        m_container.read(entityTagsFromCacheProvider(TaggedEntity{TaggableEntityType::note, m_noteId})));
}

QString NotePageModel::title() const
{
    return currentTitle();
}

QString NotePageModel::displayTitle() const
{
    return m_record ? noteDisplayTitle(m_record->note) : QString();
}

QString NotePageModel::placeholder() const
{
    return m_record && m_record->note.isDailyNote ? QStringLiteral("What's on your mind today?")
                                                  : QStringLiteral("Start writing…");
}

QString NotePageModel::titleHint() const
{
    return m_record && m_record->note.isDailyNote ? QStringLiteral("Daily note") : QStringLiteral("Title");
}

QString NotePageModel::titleLabel() const
{
    return m_record && m_record->note.isDailyNote ? QStringLiteral("Daily note title")
                                                  : QStringLiteral("Note title");
}

bool NotePageModel::bodyEmpty() const
{
    return m_controller && isDocumentEmpty(m_controller->editorState().document());
}

bool NotePageModel::journalDraft() const
{
    return !m_container.isDisposed() && m_container.read(isJournalDraftProvider(m_noteId));
}

// Computed at the first read after a change and kept until changed() or bodyChanged() clears it,
// since several bindings ask for parts of it.
const NoteHeaderLine &NotePageModel::headerLine() const
{
    if (!m_headerLine)
        m_headerLine = computeHeaderLine();
    return *m_headerLine;
}

NoteHeaderLine NotePageModel::computeHeaderLine() const
{
    if (!m_record)
        return {};
    const Note &note = m_record->note;
    TaskRowLocation location;
    // A note in no area or project skips the lookups. While the lists are still loading, empty
    // ones stand in, and the watches on them send bodyChanged() when they arrive.
    if (note.projectId || note.areaId) {
        const auto projects = m_container.read(projectsProvider);
        const auto areas = m_container.read(areasWithProjectsProvider);
        location = resolveRowLocation(note.projectId, note.areaId,
                                      projects.hasValue() ? projects.value() : DecodedList<Project>(),
                                      areas.hasValue() ? areas.value() : DecodedList<AreaWithProjects>());
    }
    return noteHeaderLine(note, location, m_saveStatus->shown(),
                          words());
}

// Null until showEditorSoon() has run, even though the view already exists, so the page can appear
// before its blocks are built.
QObject *NotePageModel::editorObject() const
{
    return m_viewShown ? m_view : nullptr;
}

// Spreads the opening over turns of the event loop: the page's frame first, then the editor, then
// the outline. The controller is tested again because the outline's step runs later.
void NotePageModel::showEditorSoon()
{
    m_showViewTimer = m_scheduler.singleShot(Duration::zero(), [this] {
        m_viewShown = true;
        emit editorChanged();
        m_outlineTimer = m_scheduler.singleShot(Duration::zero(), [this] {
            if (m_controller)
                refreshOutline();
        });
    });
}

QString NotePageModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
        {QStringLiteral("menu"), QStringLiteral("More options")},
        {QStringLiteral("graph"), QStringLiteral("View connections")},
        {QStringLiteral("pin"), QStringLiteral("Pin")},
        {QStringLiteral("unpin"), QStringLiteral("Unpin")},
        {QStringLiteral("favorite"), QStringLiteral("Add to favorites")},
        {QStringLiteral("unfavorite"), QStringLiteral("Remove from favorites")},
        {QStringLiteral("missing"), QStringLiteral("Note not found")},
        {QStringLiteral("missingDetail"),
         QStringLiteral(
             "It was deleted, here or on another device. If it is still in the trash, you can bring it "
             "back.")},
        {QStringLiteral("restore"), QStringLiteral("Restore from trash")},
        {QStringLiteral("outline"), QStringLiteral("Outline")},
        {QStringLiteral("focusHint"), QStringLiteral("Esc to leave focus")},
    };
    // An unknown key gives an empty string.
    return labels.value(key);
}

// Takes the title field's text. "Plan\r\n\r\nMay" becomes "Plan May", one space for the whole run
// of breaks.
void NotePageModel::titleEdited(const QString &typed)
{
    // A title is one line: line breaks (typed or pasted) become one space each run.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QString text = typed;
    text.replace(lineBreaks, QStringLiteral(" "));
    // If the cleaned text equals the title already held, there is no edit to save. changed() is
    // still sent when breaks were removed, so the field shows the cleaned text.
    if (!m_autosaver || text == m_record->title) {
        if (text != typed)
            emit changed();
        return;
    }
    // Kept here at once, so the field's binding never brings back an older title.
    m_record->title = text;
    if (text != typed)
        emit changed();
    markEdited();
}

// Called for each edit of title or body. The new stamp tells this text from the one a save under
// way was started with.
void NotePageModel::markEdited()
{
    m_record->editStamp = nextNoteEditStamp();
    m_autosaver->markDirty();
    // exists() comes first because asking for the notifier would create the daily-note state in a
    // window that has none.
    if (m_container.exists(dailyNoteProvider) && m_container.notifier(dailyNoteProvider).holds(m_noteId))
        m_container.notifier(dailyNoteProvider).applyLocalEdit();
}

// A daily note is usually continued, so the caret goes to the end of its first block; other notes
// start at the beginning.
void NotePageModel::focusBodyFromTitle()
{
    if (!m_view)
        return;
    if (m_record->note.isDailyNote)
        focusEndOfFirstBlock(*m_view);
    else
        focusBodyStart(*m_view);
}

// The window calls this once it has given the focus that was asked for. Clearing the wish stops it
// from being carried out again at the next changed().
void NotePageModel::focusTaken()
{
    if (m_focusWanted.isEmpty())
        return;
    // The blocks are laid out: a moment later the page goes to the block that mentions the item.
    if (m_focusWanted == u"mention")
        m_mentionTimer = m_scheduler.singleShot(std::chrono::milliseconds(300), [this] { runMentionJump(); });
    m_focusWanted.clear();
    emit changed();
}

void NotePageModel::retry()
{
    // The watch on this provider then runs rebuild(), which shows the loading state and the
    // outcome.
    m_container.invalidate(noteDetailFullProvider(m_noteId));
}

// Saves, then goes back. A failed save does not hold the reader on the page; the text stays with
// the draft and the closing save, and the failure is told on the way out.
void NotePageModel::leave()
{
    // No autosaver means no note was opened, so there is nothing to wait for.
    if (!m_autosaver) {
        if (m_seams.back)
            m_seams.back();
        return;
    }
    // The way back is taken from the page it was asked on: once the window has moved on while the
    // text was saved (another page opened meanwhile), going back would leave that page instead.
    Router *shownBy = m_seams.router ? m_seams.router() : nullptr;
    const QString askedOn = shownBy ? shownBy->current().state.pageKey : QString();
    const auto stillShown = [router = QPointer<Router>(shownBy), askedOn] {
        // Without a router, or without a page key, there is nothing to compare and going back is
        // allowed.
        return askedOn.isEmpty() || (router && router->current().state.pageKey == askedOn);
    };
    detach(
        [](NotePageModel *page, std::shared_ptr<EditorAutosaver> autosaver, std::shared_ptr<bool> alive,
           ProviderContainer *container, std::function<void()> back,
           std::function<bool()> stillShown) -> QCoro::Task<> {
            // Read before the flush, so a reason known beforehand can be told from one this flush
            // brings. If "too long" stood before and stands after, saveEnded() saw no news and
            // showed nothing, so the toast is shown here; a new reason has had its toast already.
            const std::optional<NoteSaveProblem> known = page->m_saveProblem;
            const bool saved = co_await autosaver->flush();
            // A reason the page told before is told again on the way out; a new one the save itself told.
            if (!saved && autosaver->state() != SaveState::saving && *alive && !container->isDisposed() && known &&
                page->m_saveProblem == known)
                showErrorToast(container->notifier(toastControllerProvider), noteSaveNotice(*known));
            if (*alive && back && stillShown())
                back();
        }(this, m_autosaver, m_alive, &m_container, m_seams.back, stillShown),
        QStringLiteral("NotePage.leave"));
}

QObject *NotePageModel::imageLoader() const
{
    return m_container.read(privateImageLoaderProvider).get();
}

// The view is passed through a guarded pointer, as the page may close while a picture is being
// chosen or uploaded.
void NotePageModel::pickImage()
{
    pickAndInsertImage(m_container, QPointer<BlockEditorView>(m_view), {QStringLiteral("note"), m_noteId});
}

} // namespace quellory
