/*
 * Runs one note's page: it loads the note, keeps an editable copy of its title and body, saves
 * changes and offers export and a way out. The provider's answers reach rebuild, and the first
 * that holds a note goes to open, which builds the editor, its view and the autosaver. From then
 * on edits mark the autosaver dirty, and it calls back for snapshots, drafts and saves. Title and
 * body travel through it as one string, joined and split by the helpers at the top. Coroutines
 * share a flag with the model that tells them whether it still exists when they resume.
 */
#include "features/notes/note_page_model.h"

#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/time/date_labels.h"
#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "features/editor/clipboard/editor_clipboard.h"
#include "features/editor/clipboard/editor_clipboard_commands.h"
#include "features/editor/document/document_loading.h"
#include "features/editor/document/plain_text.h"
#include "features/notes/editor_autosaver.h"
#include "features/notes/note_export.h"
#include "features/notes/note_repository.h"
#include "platform/async/detach.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <QRegularExpression>

namespace quellory {

namespace {

template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    // The pointer to void still destroys the subscription as its own type, so subscriptions to
    // different value types fit in one list.
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

// A snapshot is the title and the stored body, apart by a character neither holds.
constexpr QChar kSnapshotSeparator = QChar(0x1F);

QString snapshotOf(const QString &title, const QString &body)
{
    return title + kSnapshotSeparator + body;
}

std::pair<QString, QString> partsOf(const QString &snapshot)
{
    // The cut is at the first separator, so the title must not hold one. The snapshot must contain
    // it: without one, both parts would be the whole string.
    const qsizetype at = snapshot.indexOf(kSnapshotSeparator);
    return {snapshot.left(at), snapshot.mid(at + 1)};
}

bool isBlankSnapshot(const QString &snapshot)
{
    const auto [title, body] = partsOf(snapshot);
    if (!title.trimmed().isEmpty())
        return false;
    try {
        return plainTextOfDocumentJson(parseJson(body)).trimmed().isEmpty();
    } catch (const std::exception &) {
        // A body that does not parse is judged by its raw text, so unreadable content still counts
        // as content.
        return body.trimmed().isEmpty();
    }
}

QString draftKey(const QString &noteId)
{
    // Writing and clearing a draft both go through this key; note 42 gives "note:42".
    return QStringLiteral("note:") + noteId;
}

void focusFirstBlock(BlockEditorView &view, bool atEnd)
{
    const auto &blocks = view.state().document().root().children();
    if (blocks.empty())
        return;
    const editor::Node &first = *blocks.front();
    view.moveCaretTo(BlockEditorView::keyOf(first), atEnd ? int(first.textLength()) : 0);
}

} // namespace

void focusEndOfFirstBlock(BlockEditorView &view)
{
    focusFirstBlock(view, true);
}

void focusBodyStart(BlockEditorView &view)
{
    focusFirstBlock(view, false);
}

int wordCount(const QString &plainText)
{
    // A word begins with a letter, number or combining mark and may go on with apostrophes and
    // hyphens, so "don't re-read 3 pages" counts four and a lone dash counts none.
    static const QRegularExpression words(QStringLiteral("[\\p{L}\\p{N}\\p{M}][\\p{L}\\p{N}\\p{M}'’-]*"));
    int count = 0;
    for (auto it = words.globalMatch(plainText); it.hasNext(); it.next())
        ++count;
    return count;
}

QString wordCountText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" word") : QStringLiteral(" words"));
}

NotePageModel::NotePageModel(ProviderContainer &container, Scheduler &scheduler, QString noteId,
                             NotePageSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_scheduler(scheduler), m_noteId(std::move(noteId)),
      m_seams(std::move(seams))
{
    m_watches.push_back(hold(m_container.listen(noteDetailFullProvider(m_noteId),
                                                [this](const auto &, const auto &) { rebuild(); })));
    rebuild();
}

// The flag falls first: a coroutine that resumes later finds it false and leaves the model alone.
// The autosaver is disposed of as well, because its steps capture this model and a running leave
// may keep it alive for longer.
NotePageModel::~NotePageModel()
{
    *m_alive = false;
    if (m_autosaver)
        m_autosaver->dispose();
}

void NotePageModel::rebuild()
{
    // Once open, the page keeps its own copy: later answers are its own saves.
    if (m_controller)
        return;
    const AsyncValue<std::optional<Note>> loaded = m_container.read(noteDetailFullProvider(m_noteId));
    if (loaded.isLoading()) {
        m_state = QStringLiteral("loading");
    } else if (loaded.hasError()) {
        m_state = QStringLiteral("error");
        m_errorMessage = toUserFacingError(loaded.error()).message;
    } else if (!loaded.value()) {
        m_state = QStringLiteral("missing");
    } else {
        // open announces the change itself, hence the return before the signal below.
        open(*loaded.value());
        return;
    }
    emit changed();
}

// The order matters here: the title and the controller come before the autosaver, whose creation
// takes a snapshot of both, and the autosaver comes before the listener that uses it. This runs
// once for a model, since rebuild stops as soon as a controller exists.
void NotePageModel::open(const Note &note)
{
    m_note = note;
    m_title = note.title;
    m_controller = std::make_unique<UnifiedEditorController>(note.contentDelta, note.content, m_scheduler);
    m_view = new BlockEditorView(m_controller->editorState(), this);
    if (!m_clipboard)
        m_clipboard = std::make_shared<SystemEditorClipboard>(qtEditorClipboardParts([&container = m_container] {
            // The user is looked up when the clipboard asks, not when the note opens, so a later
            // change of user is seen.
            const AuthState auth = container.read(authStateProvider);
            return auth.user && !auth.user->id.isEmpty() ? std::optional(auth.user->id) : std::nullopt;
        }));
    m_view->setCommands(editorCommandList(m_clipboard, &m_container.notifier(toastControllerProvider)));
    EditorAutosaverSteps steps;
    steps.snapshot = [this] { return snapshot(); };
    steps.isBlank = isBlankSnapshot;
    steps.save = [this](QString saved) { return save(std::move(saved)); };
    steps.stateChanged = [this] { emit bodyChanged(); };
    steps.writeDraft = [this](const QString &saved) { writeDraft(saved); };
    steps.clearDraft = [this] { clearDraft(); };
    m_autosaver = EditorAutosaver::create(m_scheduler, std::move(steps), snapshot());
    m_controller->addListener([this] {
        m_autosaver->markDirty();
        emit bodyChanged();
    });
    m_state = QStringLiteral("loaded");
    emit changed();
    emit bodyChanged();
}

QString NotePageModel::currentTitle() const
{
    return m_autosaver && m_autosaver->pendingTitle ? *m_autosaver->pendingTitle : m_title;
}

QString NotePageModel::snapshot() const
{
    return snapshotOf(currentTitle(), m_controller->documentJsonText());
}

// Sends one snapshot and answers true for an accepted save and for one queued offline. Any other
// failure answers false and leaves its message for leave to show.
QCoro::Task<bool> NotePageModel::save(QString saved)
{
    // Copied before the wait, because the model may be destroyed while the request is out. After
    // the wait, members are touched only where this flag is still true.
    const auto alive = m_alive;
    const auto repository = m_container.read(noteRepositoryProvider);
    const auto [title, body] = partsOf(saved);
    UpdateNoteRequest request;
    request.title = title;
    request.contentDelta = body;
    // Each answer replaces the note, and its version goes with the next request. If version 3 is
    // sent and the answer carries 4, the next save expects 4.
    request.expectedVersion = m_note->version;
    try {
        const Note answer = co_await repository->updateNote(m_noteId, std::move(request));
        if (*alive) {
            m_note = answer;
            m_saveFailure.reset();
            emit bodyChanged();
        }
        co_return true;
    } catch (const ApiError &error) {
        // Kept in the outbox: it goes out when the service can be reached.
        if (error.message == QLatin1String(ApiError::offlineQueuedCode))
            co_return true;
        logLine(QStringLiteral("[NotePage] save failed: ") + error.toString());
        if (*alive)
            m_saveFailure = error.message;
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[NotePage] save failed: ") + QString::fromUtf8(error.what()));
        if (*alive)
            m_saveFailure = QString::fromLatin1(saveFailedSentence);
    }
    co_return false;
}

// The draft keeps the version it was based on beside the text. Without a cache nothing is written.
void NotePageModel::writeDraft(const QString &saved)
{
    const QPointer<EntityCache> cache = m_container.read(collectionReadContextProvider).cache;
    if (!cache)
        return;
    const auto [title, body] = partsOf(saved);
    Json draft = Json::object();
    draft["content_delta"] = body.toStdString();
    draft["title"] = title.toStdString();
    draft["base_version"] = m_note->version;
    cache->putOne(QStringLiteral("editor_draft"), draftKey(m_noteId), draft);
}

void NotePageModel::clearDraft()
{
    if (const QPointer<EntityCache> cache = m_container.read(collectionReadContextProvider).cache)
        cache->removeRow(QStringLiteral("editor_draft"), draftKey(m_noteId));
}

void NotePageModel::openMenu(const QRectF &anchor)
{
    if (!m_seams.showMenu || !m_controller)
        return;
    QList<std::pair<QString, QString>> entries{
        {exportActionId(NoteExportFormat::markdown), QStringLiteral("Export as Markdown")},
        {exportActionId(NoteExportFormat::pdf), QStringLiteral("Export as PDF")},
        {exportActionId(NoteExportFormat::share), QStringLiteral("Share")},
    };
    const auto alive = m_alive;
    // The lambda captures nothing and takes what it needs as parameters: a coroutine keeps its
    // parameters in its own frame, while captures would go with the temporary lambda when this
    // statement ends.
    detach([](NotePageModel *self, std::shared_ptr<bool> alive, QCoro::Task<std::optional<QString>> choosing,
              QRectF anchor) -> QCoro::Task<> {
        const std::optional<QString> chosen = co_await std::move(choosing);
        if (*alive && chosen)
            self->runMenuAction(*chosen, anchor);
    }(this, alive, m_seams.showMenu(anchor, std::move(entries)), anchor),
           QStringLiteral("NoteMenu"));
}

void NotePageModel::runMenuAction(const QString &actionId, const QRectF &anchor)
{
    const std::optional<NoteExportFormat> format = exportFormatFromActionId(actionId);
    if (!format || !m_controller || !m_note)
        return;
    NoteExportRequest request;
    request.format = *format;
    request.note = *m_note;
    request.title = currentTitle();
    // The export works on a copy of the document, so typing can go on without altering it. The
    // title is the current one, possibly newer than that of the note copied above.
    request.document = std::make_shared<const editor::Document>(m_controller->editorState().document().clone());
    request.anchor = anchor;
    detach(runNoteExport(m_container, std::move(request)), QStringLiteral("NoteExport"));
}

QString NotePageModel::title() const
{
    return m_title;
}

QString NotePageModel::displayTitle() const
{
    return m_note ? noteDisplayTitle(*m_note) : QString();
}

QString NotePageModel::placeholder() const
{
    return m_note && m_note->isDailyNote ? QStringLiteral("What's on your mind today?")
                                         : QStringLiteral("Start writing…");
}

bool NotePageModel::bodyEmpty() const
{
    return m_controller && isDocumentEmpty(m_controller->editorState().document());
}

QString NotePageModel::details() const
{
    if (!m_note)
        return {};
    const QString words = wordCountText(wordCount(documentPlainText(m_controller->editorState().document())));
    return QStringLiteral("Updated ") + relativeTimeLong(m_note->updatedAt) + QStringLiteral(" · ") + words;
}

QObject *NotePageModel::editorObject() const
{
    return m_view;
}

QString NotePageModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
        {QStringLiteral("menu"), QStringLiteral("More")},
        {QStringLiteral("missing"), QStringLiteral("This note is no longer available.")},
    };
    return labels.value(key);
}

void NotePageModel::titleEdited(const QString &text)
{
    // Text equal to the present title is no edit, so a field that writes back what it shows does
    // not mark the note dirty.
    if (!m_autosaver || text == m_title)
        return;
    // Kept here too, so the field's binding never brings back an older title.
    m_title = text;
    // Set before marking, so that a snapshot taken from then on carries the new title.
    m_autosaver->pendingTitle = text;
    m_autosaver->markDirty();
}

void NotePageModel::focusBodyFromTitle()
{
    if (!m_view)
        return;
    // open sets the note before it makes the view, so the note is there whenever the view is.
    if (m_note->isDailyNote)
        focusEndOfFirstBlock(*m_view);
    else
        focusBodyStart(*m_view);
}

void NotePageModel::retry()
{
    // The new answer comes back through the listener. Once a note has opened, rebuild ignores it.
    m_container.invalidate(noteDetailFullProvider(m_noteId));
}

// Without an autosaver nothing was opened, so the page is left at once. Otherwise pending edits
// are flushed first, and the page is left even if that fails.
void NotePageModel::leave()
{
    if (!m_autosaver) {
        if (m_seams.back)
            m_seams.back();
        return;
    }
    // The coroutine shares ownership of the autosaver, so the flush can finish after the model is
    // gone. The container is a plain pointer, used only once the flag shows that the model still
    // lives.
    detach(
        [](NotePageModel *page, std::shared_ptr<EditorAutosaver> autosaver, std::shared_ptr<bool> alive,
           ProviderContainer *container, std::function<void()> back) -> QCoro::Task<> {
            const bool saved = co_await autosaver->flush();
            // A failed save is told about, unless another attempt has started since.
            if (!saved && autosaver->state() != SaveState::saving && *alive && !container->isDisposed()) {
                const QString message = page->m_saveFailure.value_or(QString::fromLatin1(saveFailedSentence));
                showErrorToast(container->notifier(toastControllerProvider), message);
            }
            if (*alive && back)
                back();
        }(this, m_autosaver, m_alive, &m_container, m_seams.back),
        QStringLiteral("NotePage.leave"));
}

} // namespace quellory
