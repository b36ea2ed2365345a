// The note page's menu and top bar: what each action does to the open note, and the page's focus
// mode, page width and outline.

#include "features/notes/page/note_page_model.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "features/editor/public/document_loading.h"
#include "features/editor/public/plain_text.h"
#include "features/editor/public/editor_finder.h"
#include "features/notes/public/note_export.h"
#include "features/notes/public/note_mutations.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/public/editor_autosaver.h"
#include "features/notes/public/note_row_menu.h"
#include "features/notes/page/mention_jump.h"
#include "features/organisation/public/favorites_notifier.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/public/floating_add_task.h"
#include "platform/async/detach.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/router/router.h"
#include "ui/audio/audio_providers.h"
#include "ui/audio/audio_service.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

// The note as the menu's actions see it: the page's own copy, with the pin and meeting flags of
// the notes list laid over it when the list has the note. It reads m_record unchecked, so a note
// must be open.
Note NotePageModel::actionNote() const
{
    Note note = m_record->note;
    if (const std::optional<Note> listed = listedNote(m_container, m_noteId)) {
        note.isPinned = listed->isPinned;
        note.isMeetingNote = listed->isMeetingNote;
    }
    return note;
}

bool NotePageModel::pinned() const
{
    return m_record && actionNote().isPinned;
}

// The container is asked first because bindings can still read this while the window is closing.
bool NotePageModel::favorite() const
{
    return !m_container.isDisposed() &&
           m_container.notifier(favoritesProvider).isFavorited(m_noteId, FavoriteType::note);
}

// Before a note is open there is no document to ask, and the page counts as comfortable.
bool NotePageModel::pageWide() const
{
    return m_controller && notePageWidthOf(m_controller->editorState().document()) == NotePageWidth::wide;
}

int NotePageModel::words() const
{
    return m_wordCount ? m_wordCount->count() : 0;
}

QString NotePageModel::wordsText() const
{
    return wordCountText(words());
}

QObject *NotePageModel::outline() const
{
    return m_outline;
}

int NotePageModel::outlineCount() const
{
    return m_outline->count();
}

// Builds the outline's rows from the headings in the document as it is now. It needs m_controller,
// which the timers that call it test for when they fire, as they run later than the edit that set
// them.
void NotePageModel::refreshOutline()
{
    std::vector<KeyedItem> entries;
    for (const NoteOutlineEntry &entry : noteOutlineEntries(m_controller->editorState().document()))
        entries.push_back({entry.key, {{OutlineTextRole, entry.text}, {OutlineIndentRole, entry.indent}}});
    // Most edits to a heading's surroundings leave the same rows; setting them again would reset
    // the outline view for nothing.
    if (entries == m_outline->items())
        return;
    m_outline->setItems(std::move(entries));
    emit outlineChanged();
}

// Turns the page's measures into the two values the window binds to. The outline also waits for an
// open note, so a page that is loading shows none however wide it is.
QVariantMap NotePageModel::columnLayout(double pageWidth, double windowWidth, bool wide,
                                        bool inFocusMode) const
{
    const NotePageColumn column = notePageColumn(
        pageWidth, windowWidth, wide ? NotePageWidth::wide : NotePageWidth::comfortable, inFocusMode);
    return {{QStringLiteral("padding"), column.padding},
            {QStringLiteral("outlineShown"), column.outlineShown && m_controller != nullptr}};
}

// Maps each outline key to its row in the editor now, since rows shift as blocks are added or
// folded. With rows 0, 5 and 12 and an anchor of 7 the answer is 1, the second entry. Without a
// view each row is -1 and the first entry is taken.
int NotePageModel::outlineEntryAt(int anchorRow) const
{
    std::vector<int> rows;
    for (const KeyedItem &entry : m_outline->items())
        rows.push_back(m_view ? m_view->rowOf(entry.key) : -1);
    return activeOutlineEntry(rows, anchorRow);
}

// A key whose block has been deleted since the outline was built is ignored.
void NotePageModel::jumpToHeading(const QString &key)
{
    if (m_view && m_view->nodeForKey(key))
        m_view->moveCaretTo(key, 0);
}

// Remembers which item to look for; the jump itself is made later. open() turns the wish into a
// focus request of "mention", focusTaken() answers that with a short timer, and the timer calls
// runMentionJump().
void NotePageModel::jumpToMentionOnOpen(QString itemId, std::optional<QString> name)
{
    m_mentionJump.emplace(std::move(itemId), std::move(name));
    // A note at hand opens as the page is made, before this is known.
    if (m_state == u"loaded") {
        // open() has already run and will not look at m_mentionJump again, so the request it would
        // have made is made here.
        m_focusWanted = QStringLiteral("mention");
        emit changed();
    }
}

void NotePageModel::runMentionJump()
{
    // Taken out as it is read, so a jump is made once, and a second call finds nothing to do.
    const auto wanted = std::exchange(m_mentionJump, std::nullopt);
    const editor::Node *block =
        wanted && m_view ? mentioningBlock(m_view->state().document(), wanted->first, wanted->second) : nullptr;
    if (!block)
        return;
    // Key and length are copied now; the timer below finds the block again by its key, because the
    // node may have been edited or removed by then.
    const QString key = BlockEditorView::keyOf(*block);
    const int length = int(block->textLength());
    m_view->moveCaretTo(key, 0);
    emit blockJumpRequested(key);
    if (length == 0)
        return;
    // The caret goes to the block and the page is asked to scroll there before the whole text is
    // selected as a mark. An empty block has nothing to mark and stops at the caret.
    m_view->setBlockSelection(key, 0, length);
    // The marked text settles into a caret at the block's start.
    m_mentionTimer = m_scheduler.singleShot(std::chrono::milliseconds(1500), [this, key] {
        // The mark is taken away only if the selection is still exactly the whole block. A reader
        // who has moved the caret or selected something else within the 1.5 seconds keeps that
        // selection.
        const editor::Node *node = m_view ? m_view->nodeForKey(key) : nullptr;
        if (node && m_view->selectionIn(key) == QVariantList{0, int(node->textLength())})
            m_view->moveCaretTo(key, 0);
    });
}

// Ends focus mode when the window goes to another location. Pages without a router keep it until
// it is toggled.
void NotePageModel::followRouter()
{
    Router *router = m_seams.router ? m_seams.router() : nullptr;
    if (!router)
        return;
    // The location at the start is what later ones are compared with, so a signal that repeats the
    // same location does not end focus mode.
    m_routerLocation = router->location();
    connect(router, &Router::locationChanged, this, [this, router] {
        const QString now = router->location();
        if (now == m_routerLocation)
            return;
        m_routerLocation = now;
        // An expired m_editors means the window's providers are already going, and then the
        // notifier must not be asked for.
        if (!m_editors.expired() && !m_container.isDisposed() && focusMode())
            m_container.notifier(focusModeProvider).set(false);
    });
}

// Starts a save without waiting for it. A clean note needs none, and one whose save is under way
// is left to that save.
void NotePageModel::saveNow()
{
    if (m_autosaver && !m_autosaver->isClean() && m_autosaver->state() != SaveState::saving)
        detach(m_autosaver->flush(), QStringLiteral("NotePage.blur"));
}

void NotePageModel::toggleFocusMode()
{
    m_container.notifier(focusModeProvider).set(!focusMode());
}

// The result says whether there was a focus mode to leave, so a caller can tell a key press that
// was used from one that was not.
bool NotePageModel::leaveFocusMode()
{
    if (!focusMode())
        return false;
    m_container.notifier(focusModeProvider).set(false);
    return true;
}

// Gathers the menu's inputs at the moment it opens and runs the chosen action once the menu has
// closed. Changes made while it is open do not alter its rows.
void NotePageModel::openMenu(const QRectF &anchor, double pageWidth, double windowWidth)
{
    if (!m_seams.showMenu || !m_controller)
        return;
    NotePageMenuInputs inputs;
    inputs.note = actionNote();
    // Under 600 the top bar has no room for pin, favourite and connections, so the menu carries
    // them.
    inputs.narrowTopBar = pageWidth < kNoteTopBarWideFrom;
    inputs.windowWidth = windowWidth;
    inputs.pageWidth = pageWide() ? NotePageWidth::wide : NotePageWidth::comfortable;
    inputs.favorite = favorite();
    inputs.focusMode = focusMode();
    // The coroutine takes what it needs as parameters, which live in its own frame. Captures would
    // go with the lambda object at the end of this statement, while the menu is still open.
    detach(
        [](NotePageModel *self, std::shared_ptr<bool> alive, QCoro::Task<std::optional<QString>> choosing,
           QRectF anchor) -> QCoro::Task<> {
            const std::optional<QString> chosen = co_await std::move(choosing);
            // The page may have closed under the menu, so `alive` is read before `self` is
            // touched. Closing the menu without a choice gives no value and does nothing.
            if (*alive && chosen)
                self->runMenuAction(*chosen, anchor);
        }(this, m_alive, m_seams.showMenu(anchor, notePageMenuItems(inputs)), anchor),
        QStringLiteral("NoteMenu"));
}

// Runs `then` once the note's text is saved, for actions that work on the service's copy. A failed
// save drops the action, as does a page closed meanwhile, so `then` may use the page without a
// check of its own.
void NotePageModel::afterSave(std::function<void()> then)
{
    detach(
        [](std::shared_ptr<EditorAutosaver> autosaver, std::shared_ptr<bool> alive,
           std::function<void()> then) -> QCoro::Task<> {
            // A page without an autosaver has nothing to save and counts as saved.
            const bool saved = !autosaver || co_await autosaver->flush();
            if (saved && *alive)
                then();
        }(m_autosaver, m_alive, std::move(then)),
        QStringLiteral("NotePage.save"));
}

// Carries out the row chosen in the menu. The ids are the values notePageMenuItems() gives its
// rows, so the two must change together; an id matched by no branch is tried as an export format,
// and if it is none, nothing happens.
void NotePageModel::runMenuAction(const QString &actionId, const QRectF &anchor)
{
    if (!m_controller || !m_record)
        return;
    NoteActionHooks hooks;
    // The shared flag is captured, not the page, so the hook can still be asked after the page has
    // gone.
    hooks.shown = [alive = m_alive] { return *alive; };
    if (actionId == u"find") {
        emit findRequested();
    } else if (actionId == u"pin") {
        togglePin();
    } else if (actionId == u"favorite") {
        toggleFavorite();
    } else if (actionId == u"graph") {
        openNoteInConnectionsMap();
    } else if (actionId == u"version_history") {
        // The save goes first, so the history opens with the text on the page already handed over.
        afterSave([this] {
            detach(showNoteVersions(&m_container, m_noteId), QStringLiteral("NoteVersionHistory"));
        });
    } else if (actionId == u"focus") {
        toggleFocusMode();
    } else if (actionId == u"page_width") {
        togglePageWidth();
    } else if (actionId == u"copy") {
        copyNote();
    } else if (actionId == u"attachments") {
        if (m_seams.showAttachments)
            m_seams.showAttachments(m_noteId);
    } else if (actionId == u"move") {
        afterSave([this, anchor] { applyNoteMove(anchor); });
    } else if (actionId == u"meeting") {
        afterSave([this] {
            detach(toggleMeetingNote(&m_container, actionNote()), QStringLiteral("NotePage.meeting"));
        });
    } else if (actionId == u"archive" || actionId == u"delete") {
        // The page goes once the note has; its toast follows.
        hooks.succeeded = [alive = m_alive, back = m_seams.back] {
            if (*alive && back)
                back();
        };
        hooks.retryArchive = true;
        // Just one side of the choice is evaluated, so `hooks` is moved from once.
        detach(actionId == u"archive" ? setNoteArchived(&m_container, actionNote(), true, std::move(hooks))
                                      : deleteNoteWithUndo(&m_container, actionNote(), std::move(hooks)),
               QStringLiteral("NotePage.") + actionId);
    } else if (actionId == u"unarchive") {
        // Unlike archiving, this keeps the page open. Its own copy drops the archive date, so the
        // menu offers "Archive" again the next time it opens.
        hooks.succeeded = [this, alive = m_alive] {
            if (!*alive || !m_record)
                return;
            m_record->note.archivedAt.reset();
            emit flagsChanged();
        };
        detach(setNoteArchived(&m_container, actionNote(), false, std::move(hooks)),
               QStringLiteral("NotePage.unarchive"));
    } else if (const std::optional<NoteExportFormat> format = exportFormatFromActionId(actionId)) {
        NoteExportRequest request;
        request.format = *format;
        request.note = m_record->note;
        request.title = currentTitle();
        // A clone, because the export goes on while the reader may keep typing in the live
        // document.
        request.document =
            std::make_shared<const editor::Document>(m_controller->editorState().document().clone());
        request.anchor = anchor;
        detach(runNoteExport(m_container, std::move(request)), QStringLiteral("NoteExport"));
    }
}

// Sends the pin change and shows it on the page afterwards. On failure the toast offers to run
// this method again, which reads the current flags afresh instead of repeating the old request.
void NotePageModel::togglePin()
{
    if (!m_record)
        return;
    detach(
        [](NotePageModel *page, std::shared_ptr<bool> alive, ProviderContainer *container,
           Note note) -> QCoro::Task<> {
            try {
                co_await toggleNotePin(container, note);
            } catch (...) {
                // Page and container can end separately during the wait: the toast needs the
                // container, its retry needs the page.
                if (*alive && !container->isDisposed())
                    showFailureToast(container->notifier(toastControllerProvider), std::current_exception(),
                                     ToastCallback([page, alive] {
                                         if (*alive)
                                             page->togglePin();
                                     }));
                co_return;
            }
            if (!*alive)
                co_return;
            // The page's copy follows until the service's copy of the note comes in.
            page->m_record->note.isPinned = !note.isPinned;
            // `note` is the copy from before the change, so the opposite of its flag is the new
            // state.
            emit page->flagsChanged();
        }(this, m_alive, &m_container, actionNote()),
        QStringLiteral("NotePage.pin"));
}

// Puts the title and document, as Markdown, on the clipboard through the window's seam. It works
// from what is on the page, so unsaved text is copied too.
void NotePageModel::copyNote()
{
    if (!m_controller || !m_seams.copyText)
        return;
    NoteExportRequest request;
    request.title = currentTitle();
    request.document =
        std::make_shared<const editor::Document>(m_controller->editorState().document().clone());
    const QString text = noteExportMarkdown(request);
    // An empty note leaves the clipboard as it was and shows no "Note copied".
    if (text.isEmpty())
        return;
    m_seams.copyText(text);
    if (const Haptics haptics = m_container.read(hapticsProvider); haptics.selection)
        haptics.selection();
    showToast(m_container.notifier(toastControllerProvider), QStringLiteral("Note copied"));
}

void NotePageModel::togglePageWidth()
{
    if (!m_controller)
        return;
    // The transaction marks the note edited, so the width is saved with the document.
    setNotePageWidth(m_controller->editorState(),
                     pageWide() ? NotePageWidth::comfortable : NotePageWidth::wide);
}

void NotePageModel::restoreFromTrash()
{
    detach(restoreNoteFromTrash(&m_container, m_alive, m_noteId), QStringLiteral("NotePage.restore"));
}

// Works from its parameters, not from the page, since the page may close during the request. A 404
// gets a message of its own: the note has left the trash. Other failures get the general toast. On
// success the detail provider is invalidated; the page listens to it, so rebuild() runs and opens
// the note.
QCoro::Task<> NotePageModel::restoreNoteFromTrash(ProviderContainer *container, std::shared_ptr<bool> alive,
                                                  QString id)
{
    try {
        co_await container->notifier(noteMutationsProvider).restoreNote(id);
    } catch (const ApiError &error) {
        if (!*alive || container->isDisposed())
            co_return;
        if (error.statusCode == 404)
            showErrorToast(container->notifier(toastControllerProvider),
                           QStringLiteral("This note is no longer in the trash."));
        else
            showFailureToast(container->notifier(toastControllerProvider), std::current_exception());
        co_return;
    } catch (...) {
        if (*alive && !container->isDisposed())
            showFailureToast(container->notifier(toastControllerProvider), std::current_exception());
        co_return;
    }
    // The restored note replaces the view once it is read again.
    if (*alive && !container->isDisposed())
        container->invalidate(noteDetailFullProvider(id));
}

QCoro::Task<> NotePageModel::showNoteVersions(ProviderContainer *container, QString id)
{
    // Read before the wait, while the container is known to be there.
    const PresentVersionHistory present = container->read(presentVersionHistoryProvider);
    // A restored version reaches this page as the newer copy of the note.
    co_await present(SheetHeights(), TaggableEntityType::note, std::move(id));
}

ErrorSnackbarTargets NotePageModel::snackbarTargets() const
{
    ErrorSnackbarTargets targets;
    // Asked when an error is to be shown, possibly long after the page closed; a null answer then
    // stands for nowhere to show it.
    targets.context = [alive = m_alive, container = &m_container]() -> ToastController * {
        return *alive && !container->isDisposed() ? &container->notifier(toastControllerProvider) : nullptr;
    };
    return targets;
}

void NotePageModel::applyNoteMove(const QRectF &anchor)
{
    // The newest copy of the note: the one the service has after the save just made.
    Note note = actionNote();
    const AsyncValue<std::optional<Note>> latest = m_container.read(noteDetailFullProvider(m_noteId));
    // At equal versions the provider's copy is taken. With the page at version 7, a provider copy
    // of 7 or 8 is used, and one of 6 is passed over.
    if (latest.hasValue() && latest.value() && latest.value()->version >= note.version)
        note = *latest.value();
    const ShowLocationPicker pick = m_container.read(showLocationPickerProvider);
    // The picker opens on the place the note is in now.
    const TaskLocation current{note.areaId, note.projectId};
    detach(
        [](ProviderContainer *container, std::shared_ptr<bool> alive,
           QCoro::Task<std::optional<TaskLocation>> picking, ErrorSnackbarTargets targets,
           Note note) -> QCoro::Task<> {
            const std::optional<TaskLocation> destination = co_await std::move(picking);
            // A dismissed picker gives no destination, and the note stays where it is.
            if (!destination || !*alive)
                co_return;
            co_await ErrorSnackbar::guard(std::move(targets),
                                          [container, note, to = *destination]() -> QCoro::Task<> {
                                              return moveListedNote(container, note, to);
                                          });
        }(&m_container, m_alive, pick(MenuAnchor(anchor), current, QString()), snackbarTargets(),
                      std::move(note)),
        QStringLiteral("NotePage.move"));
}

// The guard reports a failure through snackbarTargets(). The request gets the id and the alive
// flag as copies, so it does not depend on the page.
void NotePageModel::toggleFavorite()
{
    detach(
        ErrorSnackbar::guard(snackbarTargets(),
                             [container = &m_container, alive = m_alive, id = m_noteId]() -> QCoro::Task<> {
                                 return sendFavoriteToggle(container, alive, id);
                             }),
        QStringLiteral("NotePage.favorite"));
}

QCoro::Task<> NotePageModel::sendFavoriteToggle(ProviderContainer *container, std::shared_ptr<bool> alive,
                                                QString id)
{
    // Tested here as well, because the guard, not toggleFavorite(), decides when this starts.
    if (!*alive || container->isDisposed())
        co_return;
    co_await container->notifier(favoritesProvider).toggle(std::move(id), FavoriteType::note);
}

// Opens the map after the text is saved; the seam and id are copied, so the callback does not read
// the page.
void NotePageModel::openNoteInConnectionsMap()
{
    if (!m_seams.openInConnectionsMap)
        return;
    afterSave([open = m_seams.openInConnectionsMap, id = m_noteId] { open(id); });
}

} // namespace quellory
