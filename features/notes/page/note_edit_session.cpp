#include "features/notes/page/note_edit_session.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/editor/document/plain_text.h"
#include "features/notes/data/note_repository.h"
#include "features/notes/editor/editor_autosaver.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/page/note_page_model.h"
#include "features/notes/page/open_note_editors.h"
#include "platform/async/detach.h"
#include "platform/async/shared_future.h"
#include "platform/json/json.h"
#include "platform/json/json_compare.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

constexpr QChar kSnapshotSeparator = QChar(0x1F);
const QString kDraftKind = QStringLiteral("note");

void tellSaveEnded(const std::weak_ptr<NoteEditHost> &weak, std::optional<NoteSaveProblem> problem)
{
    if (const auto host = weak.lock(); host && host->saveEnded)
        host->saveEnded(problem);
}

// The first save of a journal draft: the service makes the day's note from it, or answers the note
// another device made for the day first, which then takes the draft's text.
QCoro::Task<Note> saveJournalDraft(std::shared_ptr<NoteRepository> repository, Note draft, QString title,
                                   QString body)
{
    draft.title = title;
    draft.contentDelta = body;
    try {
        draft.content = plainTextOfDocumentJson(parseJson(body));
    } catch (const std::exception &) {
        draft.content = QString();
    }
    const Note made = co_await repository->createDailyNote(draft);
    if (made.id == draft.id)
        co_return made;
    UpdateNoteRequest request;
    request.title = std::move(title);
    request.contentDelta = std::move(body);
    request.expectedVersion = made.version;
    co_return co_await repository->updateNote(made.id, std::move(request));
}

// The save met a newer version: the text goes into a conflict copy, announced on
// noteConflictNoticesProvider. True once the copy is made.
QCoro::Task<bool> keepConflictCopy(NoteEditWindow window, std::shared_ptr<NoteRepository> repository,
                                   Note mine)
{
    std::optional<Note> server;
    Note copy;
    try {
        server = co_await repository->getNote(mine.id);
        if (!server)
            co_return false;
        copy = co_await repository->createNoteBeside(mine, conflictCopyTitle(mine),
                                                     mine.contentDelta.value_or(QString()));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[NotePage] could not keep the text as a conflict copy: ") +
                QString::fromUtf8(error.what()));
        co_return false;
    }
    // The text is safe in the copy, so this save is done; the page takes the service's version when
    // the notice reaches it.
    if (window.live())
        window.container->notifier(noteConflictNoticesProvider).set(NoteConflictNotice{*server, copy});
    co_return true;
}

QCoro::Task<bool> runClose(std::shared_ptr<NoteEditRecord> record, std::function<void()> afterClose)
{
    const bool clean = co_await record->autosaver->closeAndFlush();
    record->listing.reset();
    if (afterClose)
        afterClose();
    co_return clean;
}

} // namespace

NoteEditWindow::NoteEditWindow(ProviderContainer &container)
    : container(&container), editors(container.read(openNoteEditorsProvider))
{
}

bool NoteEditWindow::live() const
{
    return !editors.expired() && !container->isDisposed();
}

QString noteEditSnapshot(const QString &title, const QString &body)
{
    return title + kSnapshotSeparator + body;
}

std::pair<QString, QString> noteEditSnapshotParts(const QString &snapshot)
{
    const qsizetype at = snapshot.indexOf(kSnapshotSeparator);
    return {snapshot.left(at), snapshot.mid(at + 1)};
}

bool isBlankNoteSnapshot(const QString &snapshot)
{
    const auto [title, body] = noteEditSnapshotParts(snapshot);
    if (!title.trimmed().isEmpty())
        return false;
    try {
        return plainTextOfDocumentJson(parseJson(body)).trimmed().isEmpty();
    } catch (const std::exception &) {
        return body.trimmed().isEmpty();
    }
}

EditorDraftStore noteDraftStore(ProviderContainer &container)
{
    return EditorDraftStore(entityCacheDraftRows(container.read(collectionReadContextProvider).cache));
}

void listNoteEdit(ProviderContainer &container, const std::shared_ptr<NoteEditRecord> &record,
                  std::weak_ptr<NoteEditHost> host)
{
    const std::weak_ptr<NoteEditRecord> weak = record;
    OpenNoteEditor listed;
    listed.noteId = record->note.id;
    listed.live = [weak] {
        const auto held = weak.lock();
        if (!held)
            return LiveNoteText{};
        Note note = held->note;
        note.contentDelta = held->body();
        return LiveNoteText{std::move(note), held->title, held->keptLocally};
    };
    listed.flush = [weak]() -> QCoro::Task<bool> {
        const auto held = weak.lock();
        if (!held || !held->autosaver)
            co_return true;
        co_return co_await held->autosaver->flush();
    };
    listed.offerNewerCopy = [host](const Note &copy) {
        if (const auto live = host.lock(); live && live->offerNewerCopy)
            live->offerNewerCopy(copy);
    };
    record->listing = container.read(openNoteEditorsProvider)->add(std::move(listed));
}

QCoro::Task<bool> saveNoteEdit(NoteEditWindow window, std::weak_ptr<NoteEditRecord> weakRecord,
                               std::weak_ptr<NoteEditHost> host, QString snapshot)
{
    const auto record = weakRecord.lock();
    if (!record || !window.live())
        co_return false;
    ProviderContainer *container = window.container;
    const auto repository = container->read(noteRepositoryProvider);
    const auto [title, body] = noteEditSnapshotParts(snapshot);
    // The service would refuse it: the text stays here (drafted) until it is shortened.
    if (noteTooLong(title, body)) {
        tellSaveEnded(host, NoteSaveProblem::tooLong);
        co_return false;
    }
    const Note base = record->note;
    UpdateNoteRequest request;
    request.title = title;
    request.contentDelta = body;
    request.expectedVersion = base.version;
    std::exception_ptr failure;
    bool newerOnService = false;
    const bool draft = container->read(isJournalDraftProvider(base.id));
    try {
        const Note answer = draft ? co_await saveJournalDraft(repository, base, title, body)
                                  : co_await repository->updateNote(base.id, std::move(request));
        if (!window.live())
            co_return true;
        if (draft) {
            // From now on the note is read from the service like any other.
            container->notifier(journalDraftsProvider).remove(base.id);
            container->invalidate(noteDetailFullProvider(base.id));
        }
        record->note = answer;
        record->keptLocally = false;
        tellSaveEnded(host, std::nullopt);
        container->read(openNoteEditorsProvider)->offerSaved(answer, record->listing);
        co_return true;
    } catch (const ApiError &error) {
        // Kept in the outbox: it goes out when the service can be reached.
        if (error.message == QLatin1String(ApiError::offlineQueuedCode)) {
            // The version stays the one the service knows, so the outbox's replay still carries it.
            record->note.title = title;
            record->note.contentDelta = body;
            record->keptLocally = true;
            tellSaveEnded(host, std::nullopt);
            co_return true;
        }
        newerOnService = error.statusCode == 409;
        logLine(QStringLiteral("[NotePage] save failed: ") + error.toString());
        failure = std::current_exception();
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[NotePage] save failed: ") + QString::fromUtf8(error.what()));
        failure = std::current_exception();
    }
    if (newerOnService && window.live()) {
        Note mine = base;
        mine.title = title;
        mine.contentDelta = body;
        const bool kept = co_await keepConflictCopy(window, repository, std::move(mine));
        tellSaveEnded(host, kept ? std::nullopt : std::optional(noteSaveProblemOf(failure)));
        co_return kept;
    }
    tellSaveEnded(host, noteSaveProblemOf(failure));
    co_return false;
}

void closeNoteEdit(OpenNoteEditors &editors, std::shared_ptr<NoteEditRecord> record,
                   std::function<void()> afterClose)
{
    // What the editor holds now is what the close saves; the editor goes with its page.
    const QString body = record->body();
    record->body = [body] { return body; };
    if (!record->autosaver) {
        record->listing.reset();
        if (afterClose)
            afterClose();
        return;
    }
    editors.addClosing(SharedFuture<bool>(runClose(std::move(record), std::move(afterClose))));
}

QCoro::Task<> restoreNoteDraft(NoteEditWindow window, std::shared_ptr<NoteEditRecord> record,
                               NoteDraftRestore steps)
{
    const Note opened = record->note;
    const auto keep = [window, opened](EditorDraft draft) -> QCoro::Task<> {
        if (!window.live())
            throw std::runtime_error("the window has closed");
        Note mine = opened;
        mine.title = draft.title.value_or(opened.title);
        mine.contentDelta = draft.contentDelta;
        const auto repository = window.container->read(noteRepositoryProvider);
        const Note copy =
            co_await repository->createNoteBeside(mine, conflictCopyTitle(mine), draft.contentDelta);
        if (window.live())
            window.container->notifier(noteConflictNoticesProvider).set(NoteConflictNotice{opened, copy});
    };
    const auto keepGuarded = [&](auto operation) -> QCoro::Task<> {
        record->keepingCopy = true;
        try {
            co_await operation();
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            logLine(QStringLiteral("[NoteEditSession] Could not keep the draft as a copy: ") +
                    failureText(failure));
            if (steps.stillCurrent() && steps.keepFailed)
                steps.keepFailed(noteSaveProblemOf(failure));
        }
        record->keepingCopy = false;
    };
    record->restoring = true;
    EditorDraftStore drafts = steps.drafts;
    co_await keepGuarded([&] { return drafts.takeSetAside(kDraftKind, opened.id, keep); });
    DraftRestoreSteps restore;
    restore.baseVersion = opened.version;
    restore.stillCurrent = [&] { return steps.stillCurrent() && record->note.version == opened.version; };
    restore.matchesStored = [opened](const EditorDraft &draft) {
        return opened.contentDelta && jsonTextsDeepEqual(draft.contentDelta, *opened.contentDelta) &&
               (!draft.title || *draft.title == opened.title);
    };
    restore.apply = steps.apply;
    const DraftRestoreOutcome outcome = co_await drafts.restore(kDraftKind, opened.id, restore);
    record->restoring = false;
    if (!steps.stillCurrent())
        co_return;
    if (outcome == DraftRestoreOutcome::diverged) {
        co_await keepGuarded([&]() -> QCoro::Task<> {
            co_await drafts.setAside(kDraftKind, opened.id);
            co_await drafts.takeSetAside(kDraftKind, opened.id, keep);
        });
    } else if (outcome == DraftRestoreOutcome::restored && steps.restored) {
        steps.restored();
    }
}

} // namespace quellory
