/*
 * Carries out writes to notes by changing the loaded list first, sending the change through the
 * repository, and then keeping, replacing or undoing what was shown. Saves, meeting flags, pins,
 * moves and appends of one note wait their turn in a per-note chain, so a later write can name the
 * version the earlier one produced; create, delete, restore, archive and reorder run outside it. A
 * text save refused with 409 is retried once if the service's text has not moved from the base,
 * and otherwise ends in a conflict copy. An alive token taken before a wait decides afterwards
 * whether this object and its container may still be touched.
 */
#include "features/notes/public/note_mutations.h"

#include "features/notes/data/note_actions.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/journal/journal_state.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "core/time/app_clock.h"
#include "core/types/small_helpers.h"
#include "features/notes/data/note_text.h"
#include "features/organisation/public/area_tree.h"
#include "core/items/organisation/organisation_data.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/async/detach.h"
#include "platform/async/shared_future.h"
#include "platform/log/log.h"

#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace quellory {

namespace {

const QString kNotesRoot = QStringLiteral("notes");

// Returns a copy of the list, so callers can edit it and hand it back through applyLocalChange. A
// list without a value reads as empty: replacing or removing then does nothing, while prepending
// hands over a list of one note.
DecodedList<Note> loadedNotes(const CacheBackedNotifier<Note> &notes)
{
    const auto &state = notes.state();
    return state.hasValue() ? state.value() : DecodedList<Note>();
}

// Presence counts, not length: a request that sets the body to an empty string still carries text.
// A request with a title alone does not, and so stays out of the conflict handling in updateNote.
bool carriesText(const UpdateNoteRequest &request)
{
    return request.contentDelta.has_value();
}

bool isOfflineQueued(const std::exception_ptr &error)
{
    return ApiError::isOfflineQueued(error);
}

// Gives the status of whatever ApiError it is handed, not just a conflict, so callers compare the
// result with 409. Other exceptions give nullopt, which also compares unequal to 409. The pointer
// must hold an exception, since rethrowing a null one is undefined.
std::optional<int> conflictStatusOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &api) {
        return api.statusCode;
    } catch (...) {
        return std::nullopt;
    }
}

// Wraps a plain function as a task for steps that must return one. The function is taken by value,
// so its captures live in the coroutine frame while it runs.
QCoro::Task<> runNow(std::function<void()> step)
{
    step();
    co_return;
}

template <typename T> QCoro::Task<T> readyValue(T value)
{
    co_return value;
}

// The service's copy after a refused save; a note the service no longer has fails the refetch.
QCoro::Task<Note> refetchNote(std::shared_ptr<NoteRepository> notes, QString id)
{
    std::optional<Note> current = co_await notes->getNote(id);
    if (!current)
        throw std::runtime_error("note " + id.toStdString() + " is gone from the service");
    co_return *current;
}

// The optimistic runner is used here with an optional note as its result, so a delete, which has
// no note to give back, answers nullopt. The arguments are held by value because the coroutine
// outlives the call that started it.
QCoro::Task<std::optional<Note>> sendDelete(std::shared_ptr<NoteRepository> notes, QString id, qint64 version)
{
    co_await notes->deleteNote(std::move(id), version);
    co_return std::nullopt;
}

QCoro::Task<std::optional<Note>> sendReorder(std::shared_ptr<NoteRepository> notes, QStringList ids)
{
    co_await notes->reorderNotes(std::move(ids));
    co_return std::nullopt;
}

// The list state, as long as the container still holds it.
CacheBackedNotifier<Note> &notesOf(ProviderContainer &container)
{
    return container.notifier(notesProvider);
}

} // namespace

// The last link in a note's queue. Its future completes when the operation that owns it has ended,
// whether it succeeded or failed, and the pointer's identity tells that operation whether a later
// one has queued behind it.
struct NoteMutations::Chain {
    SharedFuture<> settled;
};

// Hands a copy out once: the entry is erased as it is read, so a second take for the same id gives
// nullopt until another copy is put there.
std::optional<Note> PublishedNoteCopies::take(const QString &id)
{
    const auto found = m_copies.find(id);
    if (found == m_copies.end())
        return std::nullopt;
    Note note = found->second;
    m_copies.erase(found);
    return note;
}

// One store shared by whoever publishes a note and whoever rebuilds from it. It is kept alive so
// that a copy put in by publishSaved is still there when it is taken.
const Provider<std::shared_ptr<PublishedNoteCopies>> publishedNoteCopiesProvider(
    QStringLiteral("publishedNoteCopiesProvider"),
    [](Ref &) { return std::make_shared<PublishedNoteCopies>(); }, KeepAlive::yes);

// Compares the service's note with the base of the edit, not with the new text. The title counts
// only if the request sets one: if the service's title went from A to B while this save changes
// just the body, the answer is false, and a retry leaves B in place.
bool serverTextDiffersFromBase(const Note &base, const Note &server, const UpdateNoteRequest &request)
{
    if (!jsonTextsDeepEqual(server.contentDelta, base.contentDelta))
        return true;
    return request.title.has_value() && server.title != base.title;
}

// Builds the note to show before the service answers. Fields absent from the request stay as they
// were, and the version is left alone because only the service makes a new one.
Note noteWithRequestApplied(Note note, const UpdateNoteRequest &request, DateTime now)
{
    if (request.title)
        note.title = *request.title;
    if (request.contentDelta)
        note.contentDelta = request.contentDelta;
    // A new area wins over the clear flag when both are set; with neither, the note stays where it
    // is. The project below follows the same rule.
    if (request.areaId)
        note.areaId = request.areaId;
    else if (request.clearAreaId.value_or(false))
        note.areaId.reset();
    if (request.projectId)
        note.projectId = request.projectId;
    else if (request.clearProjectId.value_or(false))
        note.projectId.reset();
    if (request.isMeetingNote)
        note.isMeetingNote = *request.isMeetingNote;
    note.updatedAt = now;
    return note;
}

// Reuses the sort orders the given notes already have, sorted and made strictly increasing, so
// that a reorder deals out the same range where it can. Orders 5, 2, 2, 3 become 2, 3, 4, 5. The
// result has one position per note, and an empty input gives an empty result.
std::vector<qint64> reorderedPositions(const std::vector<Note> &notes)
{
    std::vector<qint64> positions;
    positions.reserve(notes.size());
    for (const Note &note : notes)
        positions.push_back(note.sortOrder);
    std::ranges::sort(positions);
    // Compares with the previous position after its own correction, so a bump carries forward
    // through a run of duplicates: 7, 7, 7 becomes 7, 8, 9.
    for (std::size_t i = 1; i < positions.size(); ++i) {
        if (positions[i] <= positions[i - 1])
            positions[i] = positions[i - 1] + 1;
    }
    return positions;
}

// Merges a save into the daily note being held. The title and text come from the local side in
// both outcomes; the service's answer, when there is one, supplies the other fields only if it is
// newer.
Note dailyNoteAfterLocalSave(const Note &held, const std::optional<QString> &contentDelta,
                             const std::optional<Note> &server, const std::optional<QString> &title,
                             DateTime now)
{
    Note local = held;
    if (title)
        local.title = *title;
    if (contentDelta) {
        local.contentDelta = contentDelta;
        local.content = plainTextPreviewOf(*contentDelta);
    }
    local.updatedAt = now;
    if (!server)
        return local;
    // Revisions decide when the service sends one, and a held note without a revision then counts
    // as older. Otherwise versions decide, and a tie is not newer: held 5 against server 5 keeps
    // the local note, held 4 against server 6 takes the server's note with the local text.
    const bool serverNewer = server->revision ? (!local.revision || *local.revision < *server->revision)
                                              : local.version < server->version;
    // The higher version is kept in both branches, so merging an answer that arrives late cannot
    // lower the version the next write will name.
    const qint64 version = std::max(local.version, server->version);
    if (!serverNewer) {
        local.version = version;
        return local;
    }
    Note merged = *server;
    merged.title = local.title;
    merged.content = local.content;
    merged.contentDelta = local.contentDelta;
    merged.version = version;
    return merged;
}

// Keeps the note's position in the list. If no entry has the id, nothing is applied, so a note
// outside the list is not added by accident. Empty entries are skipped.
void replaceNoteInList(CacheBackedNotifier<Note> &notes, const Note &note)
{
    DecodedList<Note> list = loadedNotes(notes);
    bool found = false;
    const auto entry = std::make_shared<const Note>(note);
    for (auto &listed : list) {
        if (listed && listed->id == note.id) {
            listed = entry;
            found = true;
        }
    }
    if (found)
        notes.applyLocalChange(std::move(list));
}

// An entry with the same id is removed first, so the note appears once and moves to the front even
// if it was already listed further down.
void prependNoteToList(CacheBackedNotifier<Note> &notes, const Note &note)
{
    DecodedList<Note> list = loadedNotes(notes);
    std::erase_if(list, [&](const auto &listed) { return listed && listed->id == note.id; });
    list.insert(list.begin(), std::make_shared<const Note>(note));
    notes.applyLocalChange(std::move(list));
}

// Applies a change only if something was removed, so an unknown id leaves the list state
// untouched.
void removeNoteFromList(CacheBackedNotifier<Note> &notes, const QString &id)
{
    DecodedList<Note> list = loadedNotes(notes);
    const auto removed = std::erase_if(list, [&](const auto &listed) { return listed && listed->id == id; });
    if (removed > 0)
        notes.applyLocalChange(std::move(list));
}

// Returns the note by value, so the result stays valid across later waits even when the list is
// replaced in the meantime.
std::optional<Note> findNoteInList(const CacheBackedNotifier<Note> &notes, const QString &id)
{
    for (const auto &listed : loadedNotes(notes))
        if (listed && listed->id == id)
            return *listed;
    return std::nullopt;
}

// The notifier has no state of its own to show; results reach the screen through the list and the
// other providers it updates.
std::monostate NoteMutations::build(Ref &)
{
    return {};
}

std::shared_ptr<NoteRepository> NoteMutations::repository() const
{
    return container().read(noteRepositoryProvider);
}

DateTime NoteMutations::now() const
{
    return AppClock::now();
}

// ---- the per-note chain ----

QCoro::Task<std::optional<Note>> NoteMutations::runSerialized(QString id, Operation operation)
{
    // Holding the map by its shared pointer keeps it valid after this object is disposed, since
    // the cleanup at the end of the coroutine still needs it.
    const auto chains = m_chains;
    const auto alive = aliveToken();
    // Reading the last link and putting the new one in its place happen without a wait between
    // them, so two calls cannot queue behind the same predecessor. For writes A, B and C of one
    // note, B waits for A and C waits for B.
    SharedFuture<> previous = SharedFuture<>::ready();
    if (const auto found = chains->find(id); found != chains->end())
        previous = found->second->settled;
    Completer<> done;
    auto mine = std::make_shared<Chain>(Chain{done.future()});
    (*chains)[id] = mine;
    try {
        co_await previous;
    } catch (...) {
        // The chain's futures never fail; an earlier failure is its caller's.
    }
    // The failure is held back rather than thrown at once, because the link must be completed and
    // the map tidied first. Otherwise the writes queued behind it would wait forever.
    std::exception_ptr failure;
    std::optional<Note> result;
    // The operations capture the notifier itself, so one whose turn comes after disposal must not
    // start.
    if (!alive) {
        failure = std::make_exception_ptr(std::runtime_error("the note mutations were disposed"));
    } else {
        try {
            // The operation is a parameter of this coroutine, so its captures live until it
            // finishes. Callers that pass a coroutine lambda depend on this.
            result = co_await operation();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    done.complete();
    // Erases the entry only if it is still this call's own. When A ends while C is the last link,
    // the entry belongs to C; removing it would let the next write start without waiting for C.
    if (const auto found = chains->find(id); found != chains->end() && found->second == mine)
        chains->erase(found);
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

// ---- saving ----

QCoro::Task<std::optional<Note>> NoteMutations::saveNote(QString id, UpdateNoteRequest request,
                                                         std::optional<Note> base)
{
    // A separate copy serves as the key: the lambda moves the id away, and the order in which call
    // arguments are evaluated is not fixed.
    const QString key = id;
    return runSerialized(key, [this, id = std::move(id), request = std::move(request),
                               base = std::move(base)] { return saveInTurn(id, request, base); });
}

// The base matters only on the update path. A draft has no version at the service yet, so its save
// goes through creation instead.
QCoro::Task<std::optional<Note>> NoteMutations::saveInTurn(QString id, UpdateNoteRequest request,
                                                           std::optional<Note> base)
{
    // The drafts are read when the save's turn comes: an earlier save may have created the note.
    if (std::optional<Note> draft = container().notifier(journalDraftsProvider).draft(id))
        co_return co_await saveJournalDraft(std::move(*draft), std::move(request));
    co_return co_await updateNote(std::move(id), std::move(request), std::move(base));
}

// The request has neither text nor version: the version is filled in from the listed or cached
// note, and updateNote passes a 409 on to the caller instead of making a conflict copy.
QCoro::Task<std::optional<Note>> NoteMutations::setMeetingNote(QString id, bool isMeetingNote)
{
    UpdateNoteRequest request;
    request.isMeetingNote = isMeetingNote;
    const QString key = id;
    return runSerialized(key, [this, id = std::move(id), request = std::move(request)] {
        return updateNote(id, request, std::nullopt);
    });
}

// Gives the copy made for a conflict once and then forgets it. The key is the id of the note that
// was being saved or that the service answered with, not the id of the copy.
std::optional<Note> NoteMutations::takeConflictCopy(const QString &id)
{
    const auto found = m_conflictCopies.find(id);
    if (found == m_conflictCopies.end())
        return std::nullopt;
    Note copy = found->second;
    m_conflictCopies.erase(found);
    return copy;
}

// Sends the save and, for text refused with 409, decides between one retry and a conflict copy.
// For example, with base version 3 and the service at 5 with the same text, the first try names 3
// and is refused, and the retry names 5. A result of nullopt means the save is waiting offline.
QCoro::Task<std::optional<Note>> NoteMutations::updateNote(QString id, UpdateNoteRequest request,
                                                           std::optional<Note> base, bool retryOnConflict)
{
    const auto alive = aliveToken();
    const UpdateNoteRequest given = request;
    if (base)
        request.expectedVersion = base->version;
    // Further down, a missing version is filled in from the listed or cached note. For text that
    // would claim the edit was based on a version its writer may not have seen, so the save is
    // refused here instead.
    if (carriesText(request) && !request.expectedVersion)
        throw std::invalid_argument("request: a save that carries text needs the version it was edited from");
    // The exception is carried out of the handler because C++ does not allow co_await inside a
    // catch block, and the steps below have to wait.
    std::exception_ptr conflict;
    try {
        co_return co_await applyUpdate(id, request);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!carriesText(request) || conflictStatusOf(failure) != 409)
            throw;
        conflict = failure;
    }
    if (!alive)
        std::rethrow_exception(conflict);
    std::optional<Note> server;
    // For a listed note, the adopt step in updateListed may already have left the service's copy
    // here, which spares a second fetch. It is removed on use so that a later conflict does not
    // work from an old copy.
    if (const auto adopted = m_conflictServerCopies.find(id); adopted != m_conflictServerCopies.end()) {
        server = adopted->second;
        m_conflictServerCopies.erase(adopted);
    } else {
        server = co_await repository()->getNote(id);
        if (!alive)
            std::rethrow_exception(conflict);
    }
    if (!server)
        std::rethrow_exception(conflict);
    // The fetched note becomes the new base and so supplies the version for the second try.
    // Passing false limits this to one retry; another 409 goes on to resolveConflict. Without a
    // base nothing shows whether the service's text moved, so there is no retry.
    if (retryOnConflict && base && !serverTextDiffersFromBase(*base, *server, request))
        co_return co_await updateNote(std::move(id), given, std::move(server), false);
    co_return co_await resolveConflict(std::move(id), std::move(request), std::move(*server));
}

// A note in the active list is updated there ahead of the answer. One that is not, such as an
// archived note, is sent first and published afterwards.
QCoro::Task<std::optional<Note>> NoteMutations::applyUpdate(QString id, UpdateNoteRequest request)
{
    if (const std::optional<Note> listed = findNoteInList(notesOf(container()), id))
        co_return co_await updateListed(*listed, std::move(request));
    co_return co_await updateUnlisted(std::move(id), std::move(request));
}

QCoro::Task<std::optional<Note>> NoteMutations::updateUnlisted(QString id, UpdateNoteRequest request)
{
    const auto alive = aliveToken();
    const auto notes = repository();
    if (!request.expectedVersion) {
        // The cache may not know the note either, in which case the request goes out without a
        // version.
        request.expectedVersion = co_await notes->cachedNoteDetailVersion(id);
        if (!alive)
            co_return std::nullopt;
    }
    std::exception_ptr failure;
    try {
        Note saved = co_await notes->updateNote(id, request);
        if (!alive)
            co_return saved;
        publishSaved(saved);
        applySaveToDailyNote(id, request, saved);
        co_await refreshArchivedIfListed(id);
        co_return saved;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        std::rethrow_exception(failure);
    // A queued save counts as done for now: the daily note takes the local text with no server
    // copy to merge, and nullopt tells the caller that no saved note exists yet.
    if (isOfflineQueued(failure)) {
        applySaveToDailyNote(id, request, std::nullopt);
        co_await refreshArchivedIfListed(id);
        co_return std::nullopt;
    }
    // A conflict without text is not resolved by updateNote, so what is shown is brought up to
    // date here before the error goes on. A text conflict is left for updateNote, which does its
    // own fetch.
    if (!carriesText(request) && conflictStatusOf(failure) == 409)
        co_await refreshAfterConflict(id);
    std::rethrow_exception(failure);
}

// Builds the steps for the optimistic runner. Those that run after a wait check the alive token
// before using the container, while send and refetch hold the repository themselves and need
// neither the container nor this object.
QCoro::Task<std::optional<Note>> NoteMutations::updateListed(Note listed, UpdateNoteRequest request)
{
    if (!request.expectedVersion)
        request.expectedVersion = listed.version;
    const bool text = carriesText(request);
    const Note shown = noteWithRequestApplied(listed, request, now());
    const QString id = listed.id;
    const auto notes = repository();
    ProviderContainer *owner = &container();
    const auto alive = aliveToken();
    OptimisticUpdateSteps<Note> steps;
    steps.apply = [owner, shown, text] {
        // The editor already shows the text of a text save.
        if (!text)
            replaceNoteInList(notesOf(*owner), shown);
    };
    // Mirrors apply: a text save put nothing new in the list, so there is nothing to take back.
    steps.rollback = [owner, listed, text, alive] {
        if (!text && alive)
            replaceNoteInList(notesOf(*owner), listed);
    };
    steps.send = [notes, id, request] { return notes->updateNote(id, request); };
    steps.commit = settleSaved(alive);
    // This is where an offline text save reaches the list, because apply left it out. Other
    // changes are already shown there.
    steps.keepQueued = [this, alive, shown, text] {
        if (text && alive)
            replaceListed(shown);
        return readyValue(std::optional<Note>());
    };
    steps.refetch = [notes, id] { return refetchNote(notes, id); };
    steps.adopt = [this, alive, text](Note current) {
        return runNow([this, alive, text, current] {
            if (!alive)
                return;
            // Left for updateNote, which picks the copy up when the 409 reaches it and compares it
            // with the base.
            if (text)
                m_conflictServerCopies[current.id] = current;
            publishSaved(current);
            replaceListed(current);
            refreshDailyNoteIfShowing(current.id);
        });
    };
    co_return co_await runOptimisticUpdate<Note>(std::move(steps));
}

// The service's note keeps its place and its id, and the refused text survives as a new note
// beside it. If both sides wrote the same text and title, no copy is made and the service's note
// is simply published.
QCoro::Task<std::optional<Note>> NoteMutations::resolveConflict(QString id, UpdateNoteRequest request,
                                                                Note server)
{
    const auto alive = aliveToken();
    const bool textDiffers = !jsonTextsDeepEqual(server.contentDelta, request.contentDelta);
    const bool titleDiffers = request.title && *request.title != server.title;
    if (textDiffers || titleDiffers) {
        // If creating the copy fails, the exception leaves here before the service's note is
        // published over what is shown.
        const std::optional<Note> copy = co_await keepAsConflictCopy(
            server, request.contentDelta.value_or(QString()), request.title.value_or(server.title));
        if (!alive)
            co_return server;
        if (copy)
            m_conflictCopies[id] = *copy;
    }
    publishSaved(server);
    replaceListed(server);
    co_return server;
}

// Files the refused text as a new note in the same area and project as the original, then posts a
// notice that pairs the two.
QCoro::Task<std::optional<Note>> NoteMutations::keepAsConflictCopy(Note note, QString body, QString title,
                                                                   bool neverQueueOffline)
{
    const auto alive = aliveToken();
    Note mine = note;
    mine.title = title;
    mine.contentDelta = body;
    // The plain text belongs to the other body, so it is cleared before the note is used to make
    // the copy's title.
    mine.content.reset();
    CreateNoteRequest request;
    request.title = conflictCopyTitle(mine);
    request.contentDelta = body;
    request.areaId = note.areaId;
    request.projectId = note.projectId;
    request.neverQueueOffline = neverQueueOffline;
    const Note copy = co_await createNote(std::move(request));
    if (alive)
        container().notifier(noteConflictNoticesProvider).set(NoteConflictNotice{note, copy});
    co_return copy;
}

// A failure is logged and swallowed here, because the caller is about to rethrow the conflict and
// a failed refresh must not take its place.
QCoro::Task<> NoteMutations::refreshAfterConflict(QString id)
{
    const auto alive = aliveToken();
    try {
        co_await repository()->getNote(id);
        if (alive)
            refreshDailyNoteIfShowing(id);
    } catch (...) {
        logLine(QStringLiteral("[NoteMutations] Post-conflict refresh failed: ") +
                exceptionMessage(std::current_exception()));
    }
}

// Uses the container straight away, so the caller must have checked its alive token since its last
// wait. The archived list is reloaded only if it exists and holds the note.
QCoro::Task<> NoteMutations::refreshArchivedIfListed(QString id)
{
    ProviderContainer &owner = container();
    if (!owner.exists(archivedNotesProvider))
        co_return;
    if (!findNoteInList(owner.notifier(archivedNotesProvider), id))
        co_return;
    owner.invalidate(archivedNotesProvider);
}

// ---- journal drafts ----

QCoro::Task<std::optional<Note>> NoteMutations::saveJournalDraft(Note draft, UpdateNoteRequest request)
{
    // Turns a draft into a note at the service. A draft without a day becomes an ordinary journal
    // entry; one with a day may be answered with a note that already existed for it, which is what
    // the comparisons at the end sort out.
    const auto alive = aliveToken();
    const QString title = request.title.value_or(draft.title);
    if (!draft.dailyNoteDate)
        co_return co_await createJournalEntry(std::move(draft), title, std::move(request));

    Note day = draft;
    day.title = title;
    if (request.contentDelta)
        day.contentDelta = *request.contentDelta;
    if (day.contentDelta) {
        if (std::optional<QString> plain = plainTextPreviewOf(*day.contentDelta))
            day.content = plain;
    }
    day.updatedAt = now();
    // A new user's first daily note makes the journal area it is filed in (the service files it
    // there); offline, the note goes on without it and the service files it when it arrives.
    if (!day.areaId) {
        try {
            day.areaId = co_await journalAreaId();
        } catch (...) {
            logLine(QStringLiteral("[NoteMutations] Journal area not ready: ") +
                    exceptionMessage(std::current_exception()));
        }
        if (!alive)
            co_return std::nullopt;
    }
    std::optional<Note> created;
    try {
        created = co_await repository()->createDailyNote(day);
    } catch (const ApiError &) {
        if (!isOfflineQueued(std::current_exception()))
            throw;
    }
    if (!alive)
        co_return created;
    // The draft goes only now, once the service has accepted the note or the outbox holds it. An
    // earlier failure leaves it in place for another attempt.
    container().notifier(journalDraftsProvider).remove(draft.id);
    if (!created) {
        publishLocal(day);
        co_return std::nullopt;
    }
    // An answer without a day is an ordinary note, so it goes into the list, and the daily note is
    // fetched again rather than replaced by it.
    if (!created->dailyNoteDate) {
        publishSaved(*created);
        prependNoteToList(notesOf(container()), *created);
        if (container().exists(dailyNoteProvider))
            co_await container().notifier(dailyNoteProvider).refresh();
    } else {
        publishLocal(*created);
    }
    if (!alive)
        co_return created;
    const bool sameText = jsonTextsDeepEqual(created->contentDelta, day.contentDelta);
    if (sameText && created->title == title)
        co_return created;
    // Under the draft's own id, the one case that goes on is equal text with a different title,
    // which needs the retitle below. Different text under that id is returned as the service gave
    // it.
    if (created->id == draft.id && !(created->title != title && sameText))
        co_return created;
    // The service already had a note for the day and answered with it. Its text is another device's:
    // the draft's text is kept beside it instead of being written over it.
    if (created->id != draft.id && !sameText && day.contentDelta) {
        const std::optional<Note> copy = co_await keepAsConflictCopy(*created, *day.contentDelta, title);
        if (alive && copy)
            m_conflictCopies[created->id] = *copy;
        co_return created;
    }
    // This update cannot write over other text: on the paths that get here, either the two texts
    // are equal or the request carries none. The version is that of the note just returned, which
    // updateNote demands if the request does carry text.
    UpdateNoteRequest retitle = request;
    retitle.title = title;
    retitle.expectedVersion = created->version;
    co_return co_await updateNote(created->id, std::move(retitle), std::nullopt);
}

// Creates the entry under the draft's id. Unlike a daily note, it does not go on without an area:
// if the journal area cannot be had, the error reaches the caller and the draft stays.
QCoro::Task<std::optional<Note>> NoteMutations::createJournalEntry(Note draft, QString title,
                                                                   UpdateNoteRequest request)
{
    const auto alive = aliveToken();
    CreateNoteRequest create;
    create.id = draft.id;
    create.title = title;
    create.contentDelta = request.contentDelta;
    create.areaId = draft.areaId;
    if (!create.areaId) {
        create.areaId = co_await journalAreaId();
        if (!alive)
            co_return std::nullopt;
    }
    Note created = co_await createNote(std::move(create));
    if (alive)
        container().notifier(journalDraftsProvider).remove(draft.id);
    co_return created;
}

// Uses the known id without asking the service. Otherwise the area is ensured there, and the area
// tree is reloaded so that it can show up.
QCoro::Task<QString> NoteMutations::journalAreaId()
{
    if (std::optional<QString> known = container().read(journalAreaIdProvider))
        co_return *known;
    const auto alive = aliveToken();
    const Area journal = co_await container().read(areaRepositoryProvider)->ensureJournalArea();
    if (alive)
        reloadAreaTree(container());
    co_return journal.id;
}

// ---- creating ----

QCoro::Task<Note> NoteMutations::createNote(CreateNoteRequest request)
{
    // Choosing the id before sending lets the shown note, the request and a rollback all refer to
    // the same note while there is no answer yet.
    if (!request.id)
        request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Note local = noteForCreate(request, now());
    ProviderContainer *owner = &container();
    const auto alive = aliveToken();
    const auto notes = repository();
    OptimisticCreateSteps<Note> steps;
    steps.apply = [owner, local] { prependNoteToList(notesOf(*owner), local); };
    steps.send = [notes, request, local] { return notes->createNote(request, local); };
    steps.commit = [owner, alive, id = local.id](Note created) {
        return runNow([owner, alive, id, created] {
            if (!alive)
                return;
            // Removes by the local id before adding the answer, so the placeholder also goes if
            // the service returned a different id.
            removeNoteFromList(notesOf(*owner), id);
            prependNoteToList(notesOf(*owner), created);
        });
    };
    // A queued create still yields a note, the local one, so callers get a result while offline.
    steps.keepQueued = [local] { return readyValue(local); };
    steps.rollback = [owner, alive, id = local.id] {
        if (alive)
            removeNoteFromList(notesOf(*owner), id);
    };
    co_return co_await runOptimisticCreate<Note>(std::move(steps));
}

// ---- single actions ----

QCoro::Task<> NoteMutations::deleteNote(QString id)
{
    const auto notes = repository();
    const std::optional<Note> listed = findNoteInList(notesOf(container()), id);
    // With no listed copy there is no version to name and nothing to hide, so the delete is sent
    // as it is. Being queued offline counts as success; other API errors reach the caller.
    if (!listed) {
        try {
            co_await notes->deleteNote(id, std::nullopt);
        } catch (const ApiError &) {
            if (!isOfflineQueued(std::current_exception()))
                throw;
        }
        co_return;
    }
    ProviderContainer *owner = &container();
    const auto alive = aliveToken();
    OptimisticCreateSteps<std::optional<Note>> steps;
    steps.apply = [owner, id] { removeNoteFromList(notesOf(*owner), id); };
    steps.send = [notes, id, version = listed->version]() -> QCoro::Task<std::optional<Note>> {
        return sendDelete(notes, id, version);
    };
    // Nothing is left to do on success, since apply already took the note out of the list.
    steps.commit = [](std::optional<Note>) { return runNow([] {}); };
    steps.keepQueued = [] { return readyValue(std::optional<Note>()); };
    // The note comes back first in the list.
    steps.rollback = [owner, alive, note = *listed] {
        if (alive)
            prependNoteToList(notesOf(*owner), note);
    };
    co_await runOptimisticCreate<std::optional<Note>>(std::move(steps));
}

QCoro::Task<Note> NoteMutations::restoreNote(QString id)
{
    const auto alive = aliveToken();
    const auto notes = repository();
    std::optional<Note> restored;
    if (const DropQueuedDelete drop = container().read(dropQueuedDeleteProvider)) {
        // A delete still waiting in the outbox never reached the service: the stored copy is the note.
        if (co_await drop(kNotesRoot, id)) {
            if (!alive)
                throw std::runtime_error("the note mutations were disposed");
            restored = co_await notes->storedNote(id);
        }
    }
    // Reached without a note when no waiting delete was dropped or no stored copy came back; the
    // service then has to restore it.
    if (!restored)
        restored = co_await notes->restoreNote(id);
    if (!alive)
        co_return *restored;
    // Daily and archived notes are kept out of the active list, so they are published only to the
    // other views.
    if (!restored->dailyNoteDate && !restored->archivedAt)
        prependNoteToList(notesOf(container()), *restored);
    publishSaved(*restored);
    co_return *restored;
}

QCoro::Task<> NoteMutations::setArchived(QString id, bool archive)
{
    ProviderContainer *owner = &container();
    std::optional<Note> found = findNoteInList(notesOf(*owner), id);
    bool fromActive = found.has_value();
    // The archived list is consulted only when unarchiving, and only if it exists. A note found
    // there is not in the active list, which changes both how it is shown and how that is undone.
    if (!found && !archive && owner->exists(archivedNotesProvider))
        found = findNoteInList(owner->notifier(archivedNotesProvider), id);
    const auto notes = repository();
    if (!found) {
        try {
            co_await notes->setArchived(id, archive);
        } catch (const ApiError &) {
            if (!isOfflineQueued(std::current_exception()))
                throw;
        }
        co_return;
    }
    Note shown = *found;
    shown.updatedAt = now();
    shown.archivedAt = archive ? std::optional<DateTime>(now()) : std::nullopt;
    const auto alive = aliveToken();
    OptimisticCreateSteps<Note> steps;
    // A note from the active list is updated in place, even when archiving, and its archive time
    // marks it. One coming from the archived list is added at the front, so its rollback removes
    // it instead of restoring an entry.
    steps.apply = [owner, shown, fromActive] {
        if (fromActive)
            replaceNoteInList(notesOf(*owner), shown);
        else
            prependNoteToList(notesOf(*owner), shown);
    };
    steps.send = [notes, id, archive] { return notes->setArchived(id, archive); };
    steps.commit = settleSaved(alive);
    steps.keepQueued = [shown] { return readyValue(shown); };
    steps.rollback = [owner, alive, before = *found, fromActive] {
        if (!alive)
            return;
        if (fromActive)
            replaceNoteInList(notesOf(*owner), before);
        else
            removeNoteFromList(notesOf(*owner), before.id);
    };
    co_await runOptimisticCreate<Note>(std::move(steps));
}

QCoro::Task<> NoteMutations::togglePin(QString id, std::optional<Note> unlisted)
{
    // In turn with the note's other writes: the pin makes a version the next of them must carry.
    const QString key = id;
    // The lambda is itself a coroutine and reads its captures after it has started, which works
    // because runSerialized holds it until it ends. The nullopt only fits the shared result type.
    co_await runSerialized(key, [this, id = std::move(id), unlisted = std::move(unlisted)]() -> QCoro::Task<std::optional<Note>> {
        co_await pinInTurn(id, unlisted);
        co_return std::nullopt;
    });
}

// The flag is read when the turn comes, not when the user acts. Two quick toggles of a listed,
// unpinned note therefore send true and then false. The value itself is sent, not a request to
// flip it. With neither a listed nor a supplied note, nothing happens.
QCoro::Task<> NoteMutations::pinInTurn(QString id, std::optional<Note> unlisted)
{
    std::optional<Note> listed = findNoteInList(notesOf(container()), id);
    if (!listed)
        listed = std::move(unlisted);
    if (!listed)
        co_return;
    Note shown = *listed;
    shown.isPinned = !listed->isPinned;
    shown.updatedAt = now();
    ProviderContainer *owner = &container();
    const auto alive = aliveToken();
    const auto notes = repository();
    OptimisticCreateSteps<Note> steps;
    steps.apply = [owner, shown] { replaceNoteInList(notesOf(*owner), shown); };
    steps.send = [notes, id, pinned = shown.isPinned] { return notes->setPinned(id, pinned); };
    steps.commit = settleSaved(alive);
    steps.keepQueued = [shown] { return readyValue(shown); };
    steps.rollback = [owner, alive, before = *listed] {
        if (alive)
            replaceNoteInList(notesOf(*owner), before);
    };
    co_await runOptimisticCreate<Note>(std::move(steps));
}

QCoro::Task<> NoteMutations::moveToProject(Note note, std::optional<QString> projectId)
{
    // An empty project id is the Inbox: out of any project and area.
    if (projectId && projectId->isEmpty())
        projectId.reset();
    const UpdateNoteRequest request = noteToProjectRequest(note, projectId);
    Note shown = noteWithRequestApplied(note, request, now());
    co_await applyMove(std::move(note), std::move(shown), request);
}

QCoro::Task<> NoteMutations::moveToArea(Note note, QString areaId)
{
    const UpdateNoteRequest request = noteToAreaRequest(note, areaId);
    Note shown = noteWithRequestApplied(note, request, now());
    co_await applyMove(std::move(note), std::move(shown), request);
}

// A project takes precedence: with both ids set the note goes to the project, with just an area it
// goes to the area, and with neither it goes to the Inbox.
QCoro::Task<> NoteMutations::moveTo(Note note, TaskLocation destination)
{
    if (destination.areaId && !destination.projectId)
        co_await moveToArea(std::move(note), *destination.areaId);
    else
        co_await moveToProject(std::move(note), destination.projectId);
}

QCoro::Task<> NoteMutations::applyMove(Note before, Note shown, UpdateNoteRequest request)
{
    // In turn with the note's other writes, stamped with the version the last of them produced.
    const QString id = before.id;
    co_await runSerialized(id, [this, before, shown, request]() -> QCoro::Task<std::optional<Note>> {
        co_await moveInTurn(before, shown, request);
        co_return std::nullopt;
    });
}

// Sends a move with the newest version known here. If the request names 4 and the listed note is
// at 6, the request goes out with 6; if nothing higher is known, it is left as it was.
QCoro::Task<> NoteMutations::moveInTurn(Note before, Note shown, UpdateNoteRequest request)
{
    ProviderContainer *owner = &container();
    const auto alive = aliveToken();
    const auto notes = repository();
    const QString id = before.id;
    // The listed copy, else the stored one, may be newer than the one the move was chosen on.
    qint64 latest = request.expectedVersion.value_or(0);
    if (const std::optional<Note> listed = findNoteInList(notesOf(*owner), id))
        latest = std::max(latest, listed->version);
    else if (const std::optional<qint64> stored = co_await notes->cachedNoteDetailVersion(id))
        latest = std::max(latest, *stored);
    if (!alive)
        co_return;
    if (latest > request.expectedVersion.value_or(0)) {
        request.expectedVersion = latest;
        // The shown note and the one used for rollback get the same version, so neither puts an
        // older number back in the list for the next write to use.
        before.version = shown.version = latest;
    }
    OptimisticUpdateSteps<Note> steps;
    steps.apply = [owner, shown] { replaceNoteInList(notesOf(*owner), shown); };
    steps.rollback = [owner, alive, before] {
        if (alive)
            replaceNoteInList(notesOf(*owner), before);
    };
    steps.send = [notes, id, request] { return notes->updateNote(id, request); };
    steps.commit = settleSaved(alive);
    // After a conflict the service's current note is taken over just like a successful answer,
    // replacing the attempted move on screen.
    steps.adopt = settleSaved(alive);
    steps.keepQueued = [shown] { return readyValue(std::optional<Note>(shown)); };
    steps.refetch = [notes, id] { return refetchNote(notes, id); };
    co_await runOptimisticUpdate<Note>(std::move(steps));
}

// The index is a gap in the list as displayed, with the moved note still in it. Moving A in A, B,
// C, D to index 2 means between B and C: taking A out shifts the gap to 1, giving B, A, C, D.
// Index 0 or 1 would leave A where it is, so nothing is sent.
QCoro::Task<> NoteMutations::moveNoteTo(Note note, int index, std::vector<Note> displayed)
{
    const auto at = std::ranges::find_if(displayed, [&](const Note &listed) { return listed.id == note.id; });
    if (at == displayed.end())
        co_return;
    const int from = int(at - displayed.begin());
    if (from < index)
        --index;
    if (from == index)
        co_return;
    // Copied before the erase, which invalidates the iterator.
    Note moved = *at;
    displayed.erase(at);
    // An index outside the list lands at the nearest end instead of failing.
    index = std::clamp(index, 0, int(displayed.size()));
    displayed.insert(displayed.begin() + index, moved);
    co_await reorderNotes(std::move(displayed));
}

QCoro::Task<> NoteMutations::reorderNotes(std::vector<Note> ordered)
{
    ProviderContainer *owner = &container();
    // A reorder touches many notes at once, so the whole list is kept for the rollback.
    const DecodedList<Note> snapshot = loadedNotes(notesOf(*owner));
    // Worked out before the loop overwrites the sort orders it is based on. Notes put in an order
    // where they hold 30, 10, 20 are given 10, 20, 30.
    const std::vector<qint64> positions = reorderedPositions(ordered);
    QStringList ids;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        ordered[i].sortOrder = positions[i];
        ids << ordered[i].id;
    }
    const auto alive = aliveToken();
    const auto notes = repository();
    OptimisticCreateSteps<std::optional<Note>> steps;
    // Each note is replaced where it stands; the new order is expressed by the sort orders, not by
    // moving entries.
    steps.apply = [owner, ordered] {
        for (const Note &note : ordered)
            replaceNoteInList(notesOf(*owner), note);
    };
    steps.send = [notes, ids] { return sendReorder(notes, ids); };
    // The service renumbers the notes as changes of their own (new versions) and answers none of them:
    // the list is fetched again, so the next write of a moved note names the version it now has.
    steps.commit = [owner, alive](std::optional<Note>) {
        return runNow([owner, alive] {
            // The refresh is started without being waited for, so the reorder finishes without it.
            if (alive)
                detach(notesOf(*owner).silentRefresh(), QStringLiteral("NoteMutations.reorder"));
        });
    };
    steps.keepQueued = [] { return readyValue(std::optional<Note>()); };
    steps.rollback = [owner, alive, snapshot] {
        if (alive)
            notesOf(*owner).applyLocalChange(snapshot);
    };
    co_await runOptimisticCreate<std::optional<Note>>(std::move(steps));
}

// ---- appending ----

QCoro::Task<Note> NoteMutations::appendToNote(QString id, QString text, QString idempotencyKey)
{
    const QString key = id;
    const std::optional<Note> appended = co_await runSerialized(
        key, [this, id = std::move(id), text = std::move(text), idempotencyKey = std::move(idempotencyKey)] {
            return appendInTurn(id, text, idempotencyKey);
        });
    // The result can be read without a check because appendInTurn either returns a note or throws.
    co_return *appended;
}

// Nothing is shown ahead of the answer, and a failure, including being offline, goes to the
// caller. The returned note is published in full, which also moves an ordinary note to the front
// of the list.
QCoro::Task<std::optional<Note>> NoteMutations::appendInTurn(QString id, QString text, QString idempotencyKey)
{
    const auto alive = aliveToken();
    Note appended =
        co_await repository()->appendToNote(std::move(id), std::move(text), std::move(idempotencyKey));
    if (alive)
        publishLocal(appended);
    co_return appended;
}

// ---- publishing ----

void NoteMutations::publishSaved(const Note &note)
{
    ProviderContainer &owner = container();
    if (owner.exists(noteDetailFullProvider(note.id))) {
        // The copy must be stored before the invalidation, so that it is already there when the
        // detail is built again. Without an existing detail none is stored, as nothing would be
        // waiting to take it.
        owner.read(publishedNoteCopiesProvider)->put(note);
        owner.invalidate(noteDetailFullProvider(note.id));
    }
    if (note.dailyNoteDate && owner.exists(activeJournalEntriesProvider))
        owner.notifier(activeJournalEntriesProvider).upsertEntry(note);
}

// Goes further than publishSaved, for notes that may be new to the screen: it also updates the
// daily note, adds ordinary notes to the list and brings in areas that are not known yet.
void NoteMutations::publishLocal(const Note &note)
{
    publishSaved(note);
    ProviderContainer &owner = container();
    if (owner.exists(dailyNoteProvider))
        owner.notifier(dailyNoteProvider).replaceIfSameDay(note);
    if (!note.isDailyNote)
        prependNoteToList(notesOf(owner), note);
    // With the journal area already known, the areas need no reload.
    if (owner.read(journalAreaIdProvider))
        return;
    // A daily note filed in the journal area the window does not list yet brings the area in.
    if (note.isDailyNote && note.areaId)
        reloadAreaTree(owner);
    else
        owner.invalidate(areasWithProjectsProvider);
}

void NoteMutations::applySaveToDailyNote(const QString &id, const UpdateNoteRequest &request,
                                         const std::optional<Note> &server)
{
    ProviderContainer &owner = container();
    if (!owner.exists(dailyNoteProvider))
        return;
    owner.notifier(dailyNoteProvider).applyLocalSave(id, request.contentDelta, server, request.title, now());
}

// Refreshes only when the daily note exists and holds this id, and does not wait for the result.
void NoteMutations::refreshDailyNoteIfShowing(const QString &id)
{
    ProviderContainer &owner = container();
    if (!owner.exists(dailyNoteProvider))
        return;
    auto &daily = owner.notifier(dailyNoteProvider);
    if (daily.holds(id))
        detach(daily.refresh(), QStringLiteral("NoteMutations"));
}

// Makes the step that takes over a note returned by the service. It captures this object, so the
// token is checked before anything else. The list entry is replaced, not added, so a note outside
// the list stays out of it.
std::function<QCoro::Task<>(Note)> NoteMutations::settleSaved(ProviderAliveToken alive)
{
    return [this, alive](Note saved) {
        return runNow([this, alive, saved] {
            if (!alive)
                return;
            publishSaved(saved);
            replaceListed(saved);
        });
    };
}

void NoteMutations::replaceListed(const Note &note)
{
    replaceNoteInList(notesOf(container()), note);
}

// Kept alive because the per-note chains and the conflict copies live in the notifier between
// calls and would be lost with it.
const NotifierProvider<NoteMutations> noteMutationsProvider(QStringLiteral("noteMutationsProvider"),
                                                            KeepAlive::yes);

} // namespace quellory
