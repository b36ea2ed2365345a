/*
 * Keeps a block editor in step with the pad that ScratchPadNotifier holds, and carries edits back
 * to it. The notifier's changed signal reaches follow(), which has fill() and openEditor() build a
 * new editor when the held copy differs and no local text is waiting. Typing marks the autosaver
 * dirty; its steps take snapshot(), write it into the notifier and await the notifier's flush,
 * with a draft kept on the device. Coroutines that may outlast the model hold a QPointer to it and
 * take what else they need by value.
 */
#include "features/notes/scratch_pad/scratch_pad_model.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/types/small_helpers.h"
#include "features/attachments/public/private_images.h"
#include "features/editor/public/editor_clipboard.h"
#include "features/editor/public/editor_clipboard_commands.h"
#include "features/editor/public/document_loading.h"
#include "features/editor/public/plain_text.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/editor/block_drop.h"
#include "features/notes/editor/editor_autoformat.h"
#include "features/notes/public/editor_autosaver.h"
#include "features/notes/editor/editor_slash_menu.h"
#include "features/notes/page/note_page_menu.h"
#include "features/notes/editor/editor_toolbar.h"
#include "features/notes/public/embedded_task_card.h"
#include "features/notes/public/mention_sources.h"
#include "features/notes/scratch_pad/scratch_pad_notifier.h"
#include "platform/async/detach.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "ui/controls/save_status.h"
#include "ui/toast/toast_controller.h"

#include <QDate>
#include <QTimer>

namespace quellory {

namespace {

// Wrapped in a Note so that the text comes out by the same route as the pad's own. With no plain
// content to fall back on, a body that cannot be parsed gives an empty string.
QString plainTextOfStored(const QString &storedText)
{
    Note body;
    body.contentDelta = storedText;
    return scratchPadPlainText(body);
}

// One save as the autosaver sees it: the snapshot enters the notifier as an edit, which marks the
// pad dirty, and flush() sends it. A notifier that is gone counts as a failed save.
QCoro::Task<bool> saveSnapshot(std::weak_ptr<ScratchPadNotifier> weak, QString snapshot)
{
    const auto pad = weak.lock();
    if (!pad)
        co_return false;
    pad->applyLocalEdit(plainTextOfStored(snapshot), snapshot);
    const bool saved = co_await pad->flush();
    co_return saved;
}

// The autosaver is held by value, so it lives until its flush ends even if the model goes first.
// The flush's result is not looked at: `then` also runs after a failed save.
QCoro::Task<> flushThen(std::shared_ptr<EditorAutosaver> autosaver, std::function<void()> then)
{
    if (autosaver)
        co_await autosaver->flush();
    if (then)
        then();
}

} // namespace

ScratchPadModel::ScratchPadModel(ProviderContainer &providers, ScratchPadHost host, ScratchPadSeams seams,
                                 EditorDraftStore drafts, QObject *parent)
    : QObject(parent), m_providers(providers), m_pad(providers.read(scratchPadProvider)),
      m_repository(providers.read(noteRepositoryProvider)), m_drafts(std::move(drafts)),
      m_scheduler(providers.scheduler()), m_host(host), m_seams(std::move(seams)),
      m_saveAsNote(providers.read(scratchPadSaveAsNoteProvider))
{
    // Counting starts from the saves already made. If the shared count is 2 when the pad opens,
    // the editor is emptied when it reaches 3; starting from 0 would empty it at the next signal.
    m_notesSaved = m_saveAsNote->status().savedCount;
    m_taskCards = windowTaskCards(providers, m_seams.openItem, this);
    m_saveStatus = new SaveStatus(m_scheduler, this);
    m_explainSaveFailure = [&providers] {
        showErrorToast(providers.notifier(toastControllerProvider),
                       QStringLiteral("Couldn't save the scratch pad. Your text stays on this device, and it tries "
                                      "again when you next edit."),
                       std::nullopt, std::chrono::seconds(4));
    };
    connect(m_pad.get(), &ScratchPadNotifier::changed, this, &ScratchPadModel::publishSaveStatus);
    publishSaveStatus();
    // The signals are connected before the pad is read, because follow() is what turns the first
    // fetched pad into an editor. Slots run in connection order, so the status line is updated
    // before follow() may rebuild the editor.
    connect(m_saveAsNote.get(), &ScratchPadSaveAsNote::changed, this, &ScratchPadModel::followSaveAsNote);
    connect(m_pad.get(), &ScratchPadNotifier::changed, this, &ScratchPadModel::follow);
    if (m_pad->hasPad()) {
        // Shown again: the pad may have changed meanwhile (its own window, another device).
        fill();
        refresh();
    } else {
        detach(m_pad->fetch(), QStringLiteral("ScratchPad.fetch"));
    }
}

// The text is copied to the shared string first, because a save step that runs once the QPointer
// is null reads it there. The autosaver is disposed after its flush, and the lambda's copy keeps
// it alive until then.
ScratchPadModel::~ScratchPadModel()
{
    // What was typed last still reaches the pad; the notifier outlives the view.
    *m_lastStoredText = snapshot();
    if (const auto autosaver = m_autosaver)
        detach(flushThen(autosaver, [autosaver] { autosaver->dispose(); }), QStringLiteral("ScratchPad.closeAndFlush"));
}

QString ScratchPadModel::mode() const
{
    switch (m_host) {
    case ScratchPadHost::floating:
        return QStringLiteral("floating");
    case ScratchPadHost::page:
        return QStringLiteral("page");
    case ScratchPadHost::window:
        return QStringLiteral("window");
    }
    return QString();
}

// m_filled is never reset, so a pad once shown stays "loaded" and a later failed read does not
// turn it into "error".
QString ScratchPadModel::state() const
{
    if (m_filled)
        return QStringLiteral("loaded");
    return m_pad->loadError() ? QStringLiteral("error") : QStringLiteral("loading");
}

// Follows this model's autosaver, not the notifier, so typed text is "unsaved" before the notifier
// has heard of it.
QString ScratchPadModel::saveState() const
{
    if (!m_autosaver)
        return QStringLiteral("saved");
    switch (m_autosaver->state()) {
    case SaveState::saved:
        return QStringLiteral("saved");
    case SaveState::dirty:
        return QStringLiteral("unsaved");
    case SaveState::saving:
        return QStringLiteral("saving");
    case SaveState::error:
        return QStringLiteral("failed");
    }
    return QString();
}

void ScratchPadModel::publishSaveStatus()
{
    // The pad's own save state, the same in every presentation of it.
    m_saveStatus->setSaving(m_pad->isSaving());
    m_saveStatus->setLastSavedAt(m_pad->lastSavedAt());
    if (m_pad->lastSaveFailed())
        m_saveStatus->setMessage(QStringLiteral("Not saved"), m_explainSaveFailure);
    else
        m_saveStatus->setMessage(std::nullopt);
}

// The autosaver starts from the pad as first shown, without touching a draft left from before;
// later fills show the service's copy, which supersedes the draft.
void ScratchPadModel::fill()
{
    const Note &pad = *m_pad->pad();
    openEditor(pad.contentDelta, scratchPadPlainText(pad));
    m_filled = true;
    if (m_autosaver) {
        // The baseline comes from the new editor, not from the stored string, so it has the form
        // later snapshots have.
        m_autosaver->rebaseline(snapshot());
        emit stateChanged();
        return;
    }
    m_autosaver = EditorAutosaver::create(m_scheduler, autosaverSteps(), snapshot());
    emit stateChanged();
    // Later fills return above, so the search for a draft runs once in the model's life.
    detach(restoreDraft(this, m_repository, m_drafts, pad), QStringLiteral("ScratchPad.restoreDraft"));
}

// Controller, view, menu and composition are built first and the members switched together at the
// end, so a reader woken by editorChanged does not meet parts of two editors. The autosaver is
// left to the caller: a refill or a cleared pad needs a new baseline, a restored draft must be
// marked dirty.
void ScratchPadModel::openEditor(const std::optional<QString> &stored,
                                 const std::optional<QString> &plainText)
{
    auto controller = std::make_unique<UnifiedEditorController>(stored, plainText, m_scheduler);
    auto *view = new BlockEditorView(controller->editorState(), this);
    view->setBlockDropRule(blockDropRule(controller->editorState()));
    if (!m_clipboard)
        m_clipboard = windowEditorClipboard(m_providers);
    auto *slashMenu = new EditorSlashMenu(*view, this);
    if (!m_mentionLooks)
        m_mentionLooks = new EditorMentionLooks(m_providers, this);
    UnifiedEditorParts parts = windowEditorParts(m_providers, *m_mentionLooks, QString());
    parts.openItem = m_seams.openItem;
    parts.typingRules = slashMenu->commands();
    parts.typingRules.push_back(inlineStyleKeyCommand());
    for (EditorKeyCommand &rule : noteAutoformatCommands())
        parts.typingRules.push_back(std::move(rule));
    parts.commands = editorCommandList(m_clipboard, &m_providers.notifier(toastControllerProvider));
    if (m_seams.showMenu)
        parts.chrome.openContextMenu =
            editorContextMenuOpener(m_providers, QPointer<BlockEditorView>(view), m_clipboard, m_seams.showMenu);
    // It goes with its view.
    auto *composition = new UnifiedEditorModel(*view, m_scheduler, UnifiedEditorModel::Variant::full,
                                               QStringLiteral("scratch"), std::move(parts), view);
    // The first editor is made before the autosaver exists, so a change at that point updates the
    // body properties without counting as an edit.
    controller->addListener([this] {
        if (m_filled && m_autosaver)
            m_autosaver->markDirty();
        emit bodyChanged();
    });
    // The old view and its menu go once the screen has let go of them (their delegates go later in
    // this turn), and the old document after them.
    if (m_controller) {
        // Ownership passes from the unique_ptr to the model as QObject parent: if the model is
        // destroyed before the timer fires, the lambda never runs and the parent deletes the old
        // controller instead.
        UnifiedEditorController *oldController = m_controller.release();
        oldController->setParent(this);
        QTimer::singleShot(0, this, [oldView = m_view, oldMenu = m_slashMenu, oldController] {
            // The order matters: the menu was built on the view, and the view on the controller's
            // editor state. A menu or view already gone leaves a null QPointer, and deleting null
            // does nothing.
            delete oldMenu.data();
            delete oldView.data();
            delete oldController;
        });
    }
    m_controller = std::move(controller);
    m_view = view;
    m_slashMenu = slashMenu;
    m_composition = composition;
    emit editorChanged();
    emit bodyChanged();
}

QString ScratchPadModel::snapshot() const
{
    return m_controller ? m_controller->documentJsonText() : *m_lastStoredText;
}

QString ScratchPadModel::text() const
{
    return m_controller ? documentPlainText(m_controller->editorState().document()) : QString();
}

QObject *ScratchPadModel::editorObject() const
{
    return m_view.data();
}

BlockEditorView *ScratchPadModel::editorView() const
{
    return m_view.data();
}

EditorSlashMenu *ScratchPadModel::slashMenu() const
{
    return m_slashMenu.data();
}

bool ScratchPadModel::pageWide() const
{
    return m_controller && notePageWidthOf(m_controller->editorState().document()) == NotePageWidth::wide;
}

bool ScratchPadModel::bodyEmpty() const
{
    return !m_controller || isDocumentEmpty(m_controller->editorState().document());
}

bool ScratchPadModel::shows(const Note &pad) const
{
    // Stored bodies are compared as JSON rather than as strings, so a difference in spacing alone
    // does not rebuild the editor. A pad without a stored body is compared by its plain text.
    if (pad.contentDelta)
        return jsonTextsDeepEqual(*pad.contentDelta, snapshot());
    return scratchPadPlainText(pad) == text();
}

void ScratchPadModel::focusEnd()
{
    if (!m_view || !m_controller)
        return;
    editor::EditorState &state = m_controller->editorState();
    const auto &blocks = state.document().root().children();
    if (blocks.empty())
        return;
    const editor::Node &last = *blocks.back();
    // An empty last block is reused; otherwise repeated focus requests would add a paragraph each
    // time.
    if (last.textLength() == 0) {
        m_view->moveCaretTo(BlockEditorView::keyOf(last), 0);
        return;
    }
    editor::Transaction transaction = state.transaction();
    // With three top-level blocks the last is at index 2, so the paragraph goes in at index 3 and
    // becomes the last block.
    const editor::NodePath after = editor::nextSiblingPath(last.path());
    transaction.insertNode(after, *editor::makeTextNode(QStringLiteral("paragraph")));
    transaction.selectionAfter = editor::Selection::collapsed(after, 0);
    state.apply(transaction);
    const auto &now = state.document().root().children();
    m_view->moveCaretTo(BlockEditorView::keyOf(*now.back()), 0);
}

void ScratchPadModel::openBlockMenu(const QString &key, const QRectF &anchor)
{
    openBlockMenuOf(m_view, key, anchor, m_seams.showBlockMenu, false, [view = m_view, key](QString choice) {
        // The block is read again: it may have changed or gone while the menu was open.
        if (const editor::Node *block = view ? view->nodeForKey(key) : nullptr)
            runBlockMenuAction(view->state(), *block, choice);
    });
}

EditorAutosaverSteps ScratchPadModel::autosaverSteps()
{
    // The last save may end after the model: the steps reach it only while it lives, and keep the
    // draft bookkeeping through the notifier and the store, which outlive it.
    EditorAutosaverSteps steps;
    const QPointer<ScratchPadModel> self(this);
    const std::weak_ptr<ScratchPadNotifier> weak = m_pad;
    steps.snapshot = [self, last = m_lastStoredText] { return self ? self->snapshot() : *last; };
    steps.save = [weak](QString snapshot) { return saveSnapshot(weak, std::move(snapshot)); };
    steps.stateChanged = [self] {
        if (self)
            emit self->stateChanged();
    };
    // The draft is written against the pad's version, so that one from before a change elsewhere
    // is kept as a copy rather than put over the newer pad.
    steps.writeDraft = [weak, drafts = m_drafts](const QString &snapshot) mutable {
        if (const auto notifier = weak.lock(); notifier && notifier->pad())
            drafts.save(QStringLiteral("note"), notifier->pad()->id, {snapshot, std::nullopt, notifier->pad()->version});
    };
    steps.clearDraft = [weak, drafts = m_drafts]() mutable {
        if (const auto notifier = weak.lock(); notifier && notifier->pad())
            drafts.clear(QStringLiteral("note"), notifier->pad()->id);
    };
    return steps;
}

// A pad opened again after its text did not reach the service: a draft set aside earlier becomes a
// note of its own; the live draft is put back when it was written against this version of the pad,
// and kept as a copy when the pad changed elsewhere since.
QCoro::Task<> ScratchPadModel::restoreDraft(QPointer<ScratchPadModel> self, std::shared_ptr<NoteRepository> repository,
                                            EditorDraftStore drafts, Note pad)
{
    const QString kind = QStringLiteral("note");
    std::exception_ptr failure;
    // An older set-aside draft comes first. A failure here is only logged, so the live draft is
    // still looked at.
    try {
        co_await keepSetAsideDraftAsNote(repository, pad, drafts);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[ScratchPad] Could not keep a set-aside draft: ") + exceptionMessage(failure));
    if (!self)
        co_return;
    DraftRestoreSteps steps;
    // A draft written against version 7 goes back into the editor while the pad is still at 7. If
    // the pad has moved to 8 with another text, the outcome is diverged and the steps below turn
    // the draft into a note.
    steps.baseVersion = pad.version;
    steps.stillCurrent = [self] { return !self.isNull(); };
    steps.matchesStored = [pad](const EditorDraft &draft) {
        return jsonTextsDeepEqual(draft.contentDelta, pad.contentDelta);
    };
    steps.apply = [self](const EditorDraft &draft) {
        if (self)
            self->applyDraft(draft);
    };
    const DraftRestoreOutcome outcome = co_await drafts.restore(kind, pad.id, std::move(steps));
    if (outcome != DraftRestoreOutcome::diverged)
        co_return;
    failure = nullptr;
    try {
        // keepSetAsideDraftAsNote takes a set-aside draft, so the live one must be moved there
        // first. Neither step needs the model, so both go on after it is gone.
        co_await drafts.setAside(kind, pad.id);
        co_await keepSetAsideDraftAsNote(repository, pad, drafts);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[ScratchPad] Could not keep the draft as a copy: ") + exceptionMessage(failure));
}

// Relies on fill() having made the autosaver before it started restoreDraft. Marking it dirty gets
// the restored text saved without another keystroke, and keeps follow() from putting the service's
// copy over it.
void ScratchPadModel::applyDraft(const EditorDraft &draft)
{
    openEditor(draft.contentDelta, std::nullopt);
    m_autosaver->markDirty();
    m_saveAsNote->announceRestored();
}

// Each note made from the pad empties the editor, so that nothing typed before it is saved back.
void ScratchPadModel::followSaveAsNote()
{
    // Changes of message or progress also arrive here, so a rise in the count is what shows that a
    // note was made. The emptied text becomes the new baseline, so that clearing does not look
    // like an unsaved edit.
    const int saved = m_saveAsNote->status().savedCount;
    if (saved > m_notesSaved && m_autosaver) {
        // A new editor: one empty paragraph and no undo history to bring the text back from.
        openEditor(std::nullopt, QString());
        m_autosaver->rebaseline(snapshot());
    }
    m_notesSaved = saved;
    emit messageChanged();
}

QString ScratchPadModel::message() const
{
    return m_saveAsNote->status().message.value_or(QString());
}

bool ScratchPadModel::canSaveAsNote() const
{
    return saveAsNoteOffered() && !saveAsNoteBusy();
}

bool ScratchPadModel::saveAsNoteBusy() const
{
    return m_saveAsNote->status().busy;
}

bool ScratchPadModel::saveAsNoteFailed() const
{
    return m_saveAsNote->status().failedRequest.has_value();
}

std::optional<Json> ScratchPadModel::document() const
{
    try {
        return parseJson(snapshot());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void ScratchPadModel::saveAsNote()
{
    const QString text = this->text().trimmed();
    if (text.isEmpty() || !canSaveAsNote())
        return;
    detach(askAndSave(this, saveAsNotePrefill(text, QDate::currentDate())), QStringLiteral("ScratchPad.saveAsNote"));
}

QCoro::Task<> ScratchPadModel::askAndSave(QPointer<ScratchPadModel> self, SaveAsNotePrefill prefill)
{
    // The document is read after the sheet has answered, so text typed while it was open is in the
    // note. The model may have gone by then, hence the check on self after the wait.
    const std::optional<SaveAsNoteRequest> request = co_await self->m_seams.chooseDestination(std::move(prefill));
    if (request && self)
        self->m_saveAsNote->start(*request, self->document());
}

void ScratchPadModel::showSaveNoteForm(QObject *form)
{
    if (m_saveNoteForm == form)
        return;
    m_saveNoteForm = form;
    emit saveNoteFormChanged();
}

void ScratchPadModel::retrySaveAsNote()
{
    // A retry sends the document as it is now, not as it was at the failed attempt.
    m_saveAsNote->retry(document());
}

// The editor shows the pad again when the service's copy (a refresh, a merge after a refused
// save) differs from it and nothing typed here waits for its save.
void ScratchPadModel::follow()
{
    if (!m_pad->hasPad()) {
        emit stateChanged();
        return;
    }
    // Three conditions protect the text on screen: the notifier has no unsent edit, no save is
    // running, and the autosaver has nothing pending. While the user types the last one fails, so
    // a newer copy waits for a later signal.
    const bool quiet = !m_pad->isDirty() && !m_pad->isSaving() && (!m_autosaver || m_autosaver->isClean());
    // The first fill does not wait for quiet. Later ones also need a different text, because a
    // fill builds a new editor without the old undo history; otherwise the answer to the pad's own
    // save would cause that too.
    if (!m_filled || (quiet && !shows(*m_pad->pad())))
        fill();
    else
        emit stateChanged();
}

void ScratchPadModel::close()
{
    // The flush comes before the seam, because closing may destroy the model. The coroutine has
    // its own copies of the autosaver and the callback.
    detach(flushThen(m_autosaver, m_seams.close), QStringLiteral("ScratchPad.close"));
}

void ScratchPadModel::popOut()
{
    if (!m_seams.popOut)
        return;
    detach(flushThen(m_autosaver, m_seams.popOut), QStringLiteral("ScratchPad.popOut"));
}

void ScratchPadModel::handToPanel()
{
    if (m_seams.handToPanel)
        m_seams.handToPanel();
}

void ScratchPadModel::retry()
{
    detach(m_pad->fetch(), QStringLiteral("ScratchPad.fetch"));
    emit stateChanged();
}

QCoro::Task<> ScratchPadModel::flushNow()
{
    return flushThen(m_autosaver, {});
}

void ScratchPadModel::refresh()
{
    detach(m_pad->refresh(), QStringLiteral("ScratchPad.refresh"));
}

void ScratchPadModel::onSyncApplied()
{
    if (m_pad->hasPad() && m_repository)
        detach(rereadWhenDropped(QPointer<ScratchPadModel>(this), m_repository, m_pad->pad()->id),
               QStringLiteral("ScratchPad.onSyncApplied"));
}

QCoro::Task<> ScratchPadModel::rereadWhenDropped(QPointer<ScratchPadModel> self,
                                                 std::shared_ptr<NoteRepository> repository, QString padId)
{
    // A copy still stored means the sync did not drop the pad, so it is not read again.
    const bool kept = co_await repository->hasStoredDetail(std::move(padId));
    if (self && !kept)
        self->refresh();
}

QString ScratchPadModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("title"), QStringLiteral("Scratch Pad")},
        {QStringLiteral("popOut"), QStringLiteral("Pop out into a separate window")},
        {QStringLiteral("close"), QStringLiteral("Close")},
        {QStringLiteral("placeholder"), QStringLiteral("Jot something down…")},
        {QStringLiteral("loadFailed"), QStringLiteral("The scratch pad could not be loaded.")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
        {QStringLiteral("alwaysOnTop"), QStringLiteral("Always on top")},
        {QStringLiteral("saveAsNote"), QStringLiteral("Save as note")},
    };
    // An unknown key gives a null string.
    return labels.value(key);
}

QObject *ScratchPadModel::imageLoader() const
{
    return m_providers.read(privateImageLoaderProvider).get();
}

} // namespace quellory
