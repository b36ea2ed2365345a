/*
 * Carries out the saving, closing and draft recovery of one open note, working on a shared record
 * that can outlive its page. A save splits its snapshot, sends it with the record's note as base,
 * and then either moves that base forward, marks the text as kept locally, or deals with a
 * conflict through a copy. Closing freezes the body first and lets the autosaver flush it before
 * the record leaves the list of open editors. Since much of this runs across co_await, the window,
 * host and record are checked again after waits before they are used.
 */
#include "features/notes/page/note_edit_session.h"

#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/editor/public/plain_text.h"
#include "features/notes/public/note_mutations.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/public/editor_autosaver.h"
#include "features/notes/page/note_page_model.h"
#include "features/notes/page/open_note_editors.h"
#include "platform/async/detach.h"
#include "platform/async/shared_future.h"
#include "platform/json/json.h"
#include "platform/json/json_compare.h"
#include "platform/log/log.h"

#include <QScopeGuard>

namespace quellory {

namespace {

constexpr QChar kSnapshotSeparator = QChar(0x1F);
// Restoring, setting aside and taking set-aside drafts must all pass this same kind, as it is part
// of what finds a draft.
const QString kDraftKind = QStringLiteral("note");

// The reason is stored in the record before the host is looked up, so settleNoteEdit can still
// report it after the host has gone.
void tellSaveEnded(const std::shared_ptr<NoteEditRecord> &record, const std::weak_ptr<NoteEditHost> &weak,
                   std::optional<NoteSaveProblem> problem)
{
    record->saveProblem = problem;
    if (const auto host = weak.lock(); host && host->saveEnded)
        host->saveEnded(problem);
}

} // namespace

QCoro::Task<CopyTopUp> topUpConflictCopy(NoteEditWindow window, std::shared_ptr<NoteEditRecord> record,
                                         Note copy, qint64 kept)
{
    if (record->toppingUpCopy)
        co_return CopyTopUp::overtaken;
    record->toppingUpCopy = true;
    // Clears the flag on every way out from here, exceptions included. It is set up after the
    // early return above, so a refused second call does not clear the flag of the run in progress.
    const auto ended = qScopeGuard([&record] { record->toppingUpCopy = false; });
    // Typing goes on while the copy is written, so it is written again until it holds what the page
    // shows; the rounds are few, as each lasts one save.
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        // Checked again each round because the page may have moved on during the save. With `kept`
        // at 7, a page still at 5 goes on, while one that has reached 7 stops here, before text
        // typed on version 7 can get into the copy.
        if (record->note.version >= kept)
            co_return CopyTopUp::overtaken;
        const bool unsaved = (record->autosaver && !record->autosaver->isClean()) || record->keptLocally;
        // Read once per round, so the text compared, sent and remembered is the same even if
        // typing continues during the save. The next round reads it afresh and sees the
        // difference.
        const QString body = record->body();
        if (!unsaved || (copy.contentDelta && jsonTextsDeepEqual(*copy.contentDelta, body)))
            co_return CopyTopUp::done;
        UpdateNoteRequest request;
        request.contentDelta = body;
        try {
            const std::optional<Note> saved = co_await window.container->notifier(noteMutationsProvider)
                                                  .saveNote(copy.id, std::move(request), copy);
            // The saved copy becomes the base of the next round's save, so a second round does not
            // send the state the copy had before the first.
            if (saved)
                copy = *saved;
            else
                copy.contentDelta = body; // kept in the outbox, which sends it to the copy later
        } catch (...) {
            logLine(
                QStringLiteral("[NoteEditSession] Could not add the unsaved text to the conflict copy: ") +
                failureText(std::current_exception()));
            co_return CopyTopUp::failed;
        }
        if (!window.live())
            co_return CopyTopUp::failed;
    }
    // The loop compares only before it saves, so the result of the third save is judged here. Text
    // typed during that save makes the outcome `failed`, which leaves it on the page.
    if (record->note.version >= kept)
        co_return CopyTopUp::overtaken;
    co_return copy.contentDelta &&jsonTextsDeepEqual(*copy.contentDelta, record->body()) ? CopyTopUp::done
                                                                                         : CopyTopUp::failed;
}

namespace {

QCoro::Task<bool> runClose(std::shared_ptr<NoteEditRecord> record, std::function<void()> afterClose)
{
    // The record stays listed until the flush has ended, so its live text can still be found
    // meanwhile. `afterClose` runs whether or not the flush succeeded; the result goes to whoever
    // waits for the close.
    const bool clean = co_await record->autosaver->closeAndFlush();
    record->listing.reset();
    if (afterClose)
        afterClose();
    co_return clean;
}

QCoro::Task<std::optional<NoteSaveProblem>> settleNoteEdit(std::shared_ptr<NoteEditRecord> record)
{
    if (!record || !record->autosaver)
        co_return std::nullopt;
    const bool saved = co_await record->autosaver->flush();
    if (saved)
        co_return std::nullopt;
    // A flush can fail without a save having recorded a reason, and that is reported as `other` so
    // that it is not mistaken for success, which is the empty answer.
    co_return record->saveProblem.value_or(NoteSaveProblem::other);
}

} // namespace

NoteEditWindow::NoteEditWindow(ProviderContainer &container)
    : container(&container), editors(container.read(openNoteEditorsProvider))
{
}

bool NoteEditWindow::live() const
{
    // The container is read only while its registry has not heard that it went.
    const auto open = editors.lock();
    return open && !open->windowGone() && !container->isDisposed();
}

QString noteEditSnapshot(const QString &title, const QString &body)
{
    return title + kSnapshotSeparator + body;
}

std::pair<QString, QString> noteEditSnapshotParts(const QString &snapshot)
{
    // For the title "Plan" and the body "{}" the separator is at 4: left(4) gives "Plan" and
    // mid(5) gives "{}". The split is at the first separator, so the input must come from
    // noteEditSnapshot.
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
        // A body that cannot be read as JSON counts as blank only when it is nothing but
        // whitespace, so unreadable content is not taken for an empty note.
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
    // The listed callbacks hold the record weakly because the record owns its listing: a strong
    // pointer here would keep the record alive for as long as it is listed.
    const std::weak_ptr<NoteEditRecord> weak = record;
    OpenNoteEditor listed;
    listed.noteId = record->note.id;
    listed.live = [weak] {
        const auto held = weak.lock();
        if (!held)
            return LiveNoteText{};
        // A copy of the base note with the current body put in. The typed title travels beside it,
        // so the note's own title and version remain those of the base.
        Note note = held->note;
        note.contentDelta = held->body();
        return LiveNoteText{std::move(note), held->title, held->keptLocally, held->editStamp};
    };
    listed.editStamp = [weak] {
        const auto held = weak.lock();
        return held ? held->editStamp : 0;
    };
    listed.flush = [weak]() -> QCoro::Task<bool> {
        // Taken before the wait and held in the coroutine's frame, so the record and its autosaver
        // survive until the flush ends. With no record or autosaver there is nothing to flush,
        // which counts as success.
        const auto held = weak.lock();
        if (!held || !held->autosaver)
            co_return true;
        co_return co_await held->autosaver->flush();
    };
    listed.settle = [weak] { return settleNoteEdit(weak.lock()); };
    listed.offerNewerCopy = [host](const Note &copy) {
        if (const auto live = host.lock(); live && live->offerNewerCopy)
            live->offerNewerCopy(copy);
    };
    listed.insertBlock = [host](const Json &block, const std::vector<int> &path) {
        // False tells the caller that the block went nowhere, because the host is gone or takes no
        // blocks.
        const auto live = host.lock();
        if (!live || !live->insertBlock)
            return false;
        live->insertBlock(block, path);
        return true;
    };
    record->listing = container.read(openNoteEditorsProvider)->add(std::move(listed));
}

QCoro::Task<bool> saveNoteEdit(NoteEditWindow window, std::weak_ptr<NoteEditRecord> weakRecord,
                               std::weak_ptr<NoteEditHost> host, QString snapshot)
{
    const auto record = weakRecord.lock();
    if (!record || !window.live())
        co_return false;
    const auto [title, body] = noteEditSnapshotParts(snapshot);
    // The service would refuse it: the text stays here (drafted) until it is shortened.
    if (noteTooLong(title, body)) {
        tellSaveEnded(record, host, NoteSaveProblem::tooLong);
        co_return false;
    }
    // A copy, because record->note can be replaced while the save is under way, and the request,
    // the base and the conflict lookup must all concern the same note.
    const Note base = record->note;
    UpdateNoteRequest request;
    request.title = title;
    request.contentDelta = body;
    std::optional<Note> answer;
    try {
        answer = co_await window.container->notifier(noteMutationsProvider)
                     .saveNote(base.id, std::move(request), base);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        logLine(QStringLiteral("[NoteEditSession] Save failed: ") + failureText(failure));
        tellSaveEnded(record, host, noteSaveProblemOf(failure));
        co_return false;
    }
    // The save itself went through, so the answer is true, but the container may no longer be
    // touched and the record is left as it was.
    if (!window.live())
        co_return true;
    tellSaveEnded(record, host, std::nullopt);
    const std::optional<Note> conflictCopy =
        window.container->notifier(noteMutationsProvider).takeConflictCopy(base.id);
    if (!answer) {
        // Kept in the outbox: the version stays the one the service knows, so the next save still
        // carries it until the outbox has been replayed.
        record->note.title = title;
        record->note.contentDelta = body;
        record->keptLocally = true;
        co_return true;
    }
    record->keptLocally = false;
    // Judged by content and not by version: the service has taken the text only if both body and
    // title come back as sent. An answer without a body counts as not taken.
    const bool taken =
        answer->contentDelta && jsonTextsDeepEqual(*answer->contentDelta, body) && answer->title == title;
    if (!taken) {
        // The service kept its own version (a conflict was resolved): the user's text is in the copy,
        // topped up with what was typed meanwhile, and the editor shows the service's version.
        // The page keeps its text while the copy does not hold it all; its next save meets the
        // newer version again and is kept then.
        const CopyTopUp topUp =
            conflictCopy ? co_await topUpConflictCopy(window, record, *conflictCopy, answer->version)
                         : CopyTopUp::done;
        if (topUp == CopyTopUp::failed)
            co_return false;
        // Overtaken, the other top-up gives the page the service's version (or gave it already).
        if (topUp == CopyTopUp::done) {
            // With a live host this branch leaves record->note alone, and putting the answer there
            // is up to the callback. Without one, the record takes the answer directly.
            const auto live = host.lock();
            if (live && live->takeServerCopy)
                live->takeServerCopy(*answer);
            else
                record->note = *answer;
        }
    } else if (answer->version > record->note.version) {
        // Only a later version replaces the base. If the record reached version 6 during the wait
        // and this answer carries 5, the record stays at 6.
        record->note = *answer;
    }
    if (window.live())
        window.container->read(openNoteEditorsProvider)->offerSaved(*answer, record->listing);
    co_return true;
}

void closeNoteEdit(OpenNoteEditors &editors, std::shared_ptr<NoteEditRecord> record,
                   std::function<void()> afterClose)
{
    // What the editor holds now is what the close saves; the editor goes with its page.
    const QString body = record->body();
    // Must happen before the close starts, since the earlier function may read an editor that is
    // about to go. From here on the record needs nothing from the page to give its text.
    record->body = [body] { return body; };
    if (!record->autosaver) {
        record->listing.reset();
        if (afterClose)
            afterClose();
        return;
    }
    // The list of open editors holds the running close, so the saving does not depend on the page
    // that started it.
    editors.addClosing(SharedFuture<bool>(runClose(std::move(record), std::move(afterClose))));
}

QCoro::Task<> restoreNoteDraft(NoteEditWindow window, std::shared_ptr<NoteEditRecord> record,
                               NoteDraftRestore steps)
{
    // The note as it was at opening. Drafts are compared with it and kept as copies against it,
    // even if record->note changes during the waits below.
    const Note opened = record->note;
    const auto keep = [window, opened](EditorDraft draft) -> QCoro::Task<> {
        // Throws because a normal return would tell the draft store that the copy had been made.
        if (!window.live())
            throw std::runtime_error("the window has closed");
        co_await window.container->notifier(noteMutationsProvider)
            .keepAsConflictCopy(opened, draft.contentDelta, draft.title.value_or(opened.title));
    };
    // Logs and reports a failure without passing it on, so a draft that cannot be kept does not
    // stop the rest of the restore. The flag is cleared on both paths.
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
    // Drafts set aside at an earlier opening are dealt with before the current one is looked at.
    co_await keepGuarded([&] { return drafts.takeSetAside(kDraftKind, opened.id, keep); });
    DraftRestoreSteps restore;
    restore.baseVersion = opened.version;
    // Also turns false when the record's version moves during the restore: a draft checked against
    // version 3 no longer fits a page that now shows 4.
    restore.stillCurrent = [&] { return steps.stillCurrent() && record->note.version == opened.version; };
    restore.matchesStored = [opened](const EditorDraft &draft) {
        // A draft without a title is compared by body alone. A stored note without a body never
        // matches, so such a draft is not treated as already saved.
        return opened.contentDelta && jsonTextsDeepEqual(draft.contentDelta, *opened.contentDelta) &&
               (!draft.title || *draft.title == opened.title);
    };
    restore.apply = steps.apply;
    const DraftRestoreOutcome outcome = co_await drafts.restore(kDraftKind, opened.id, restore);
    // Cleared before the check below, so the record does not stay marked as restoring when the
    // host has moved on.
    record->restoring = false;
    if (!steps.stillCurrent())
        co_return;
    if (outcome == DraftRestoreOutcome::diverged) {
        co_await keepGuarded([&]() -> QCoro::Task<> {
            // The draft is set aside first because takeSetAside works on drafts in that state; it
            // then goes through the same `keep` as older ones.
            co_await drafts.setAside(kDraftKind, opened.id);
            co_await drafts.takeSetAside(kDraftKind, opened.id, keep);
        });
    } else if (outcome == DraftRestoreOutcome::restored && steps.restored) {
        steps.restored();
    }
}

} // namespace quellory
