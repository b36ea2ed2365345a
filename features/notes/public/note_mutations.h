#pragma once

// The one place where the notes screens change notes: every write of a note goes through here, is
// shown in the notes list (and the open note views) at once, sent through the note repository, and
// kept (outbox), reconciled or rolled back by the answer. Writes of one note run one after another.

#include "core/model/tasks_notes.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "ui/actions/task_action_seams.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace quellory {

class NoteRepository;

// True when the service copy's stored body is not the base's (compared as JSON), or when the
// request sets a title and the service's title is not the base's.
bool serverTextDiffersFromBase(const Note &base, const Note &server, const UpdateNoteRequest &request);

// The note with what the request sets (title, stored body, area, project, meeting flag) and
// "updated_at" `now`; its plain text stays.
Note noteWithRequestApplied(Note note, const UpdateNoteRequest &request, DateTime now);

// The manual positions a reordered list takes: the old positions sorted, each raised to one past its
// predecessor when not above it.
std::vector<qint64> reorderedPositions(const std::vector<Note> &notes);

// The daily note after a save made here: the held note with the saved title and body, merged with
// the service's copy by revision, else by version (the larger version always wins).
Note dailyNoteAfterLocalSave(const Note &held, const std::optional<QString> &contentDelta,
                             const std::optional<Note> &server, const std::optional<QString> &title,
                             DateTime now);

// Edits of the notes list state; each publishes a new list (an unloaded state counts as empty).
// Replaces every note of the id; a note not in the list is not added.
void replaceNoteInList(CacheBackedNotifier<Note> &notes, const Note &note);
// The note first in the list, in place of any copy of it.
void prependNoteToList(CacheBackedNotifier<Note> &notes, const Note &note);
void removeNoteFromList(CacheBackedNotifier<Note> &notes, const QString &id);
// The first note of the id in the loaded list.
std::optional<Note> findNoteInList(const CacheBackedNotifier<Note> &notes, const QString &id);

class NoteMutations final : public Notifier<std::monostate> {
public:
    using Operation = std::function<QCoro::Task<std::optional<Note>>()>;

    std::monostate build(Ref &ref) override;

    // Runs the operation once every earlier operation of the note has settled (failed ones too);
    // operations of different notes do not wait for each other. Answers the operation's own result.
    QCoro::Task<std::optional<Note>> runSerialized(QString id, Operation operation);

    // The note edit session's save: in turn for the note, a journal draft's first save or an update
    // from `base`. The saved note, the service's note after a conflict, or none when kept in the
    // outbox.
    QCoro::Task<std::optional<Note>> saveNote(QString id, UpdateNoteRequest request,
                                              std::optional<Note> base);
    // The save proper (not chained): a refused save (409) of text is retried once when only other
    // fields changed on the service, takes the service's copy when the texts are equal, and else
    // keeps the user's text as a conflict copy and answers the service's note.
    QCoro::Task<std::optional<Note>> updateNote(QString id, UpdateNoteRequest request,
                                                std::optional<Note> base, bool retryOnConflict = true);
    // The conflict copy the latest conflicting save of the note made; taking it removes it.
    std::optional<Note> takeConflictCopy(const QString &id);
    const std::map<QString, Note> &conflictCopies() const { return m_conflictCopies; }
    // A new note holding `body` and `title` beside `note` (its area and project), told as a
    // NoteConflictNotice; none when the create gave none.
    QCoro::Task<std::optional<Note>> keepAsConflictCopy(Note note, QString body, QString title,
                                                        bool neverQueueOffline = false);
    // Saves only "is_meeting_note", in turn for the note.
    QCoro::Task<std::optional<Note>> setMeetingNote(QString id, bool isMeetingNote);

    // The first save of a journal draft: creates the note (as the day's note when it has a date).
    QCoro::Task<std::optional<Note>> saveJournalDraft(Note draft, UpdateNoteRequest request);
    QCoro::Task<std::optional<Note>> createJournalEntry(Note draft, QString title, UpdateNoteRequest request);
    // The journal area, made on the service when there is none yet.
    QCoro::Task<QString> journalAreaId();

    // A new note, first in the notes list at once; the local one when the create waits in the
    // outbox. Failures are ApiError.
    QCoro::Task<Note> createNote(CreateNoteRequest request);

    // The single actions of the notes list and the note page. Failures are ApiError; a write kept
    // in the outbox counts as done and stays shown.
    QCoro::Task<> deleteNote(QString id);
    QCoro::Task<Note> restoreNote(QString id);
    QCoro::Task<> setArchived(QString id, bool archive);
    // The listed copy's pin flips; a note the list has not loaded flips from `unlisted`'s.
    QCoro::Task<> togglePin(QString id, std::optional<Note> unlisted = std::nullopt);
    // Into the project (none or empty: the Inbox), out of the note's area; into the area, out of
    // its project; moveTo picks by the place chosen in the "Move to" picker.
    QCoro::Task<> moveToProject(Note note, std::optional<QString> projectId);
    QCoro::Task<> moveToArea(Note note, QString areaId);
    QCoro::Task<> moveTo(Note note, TaskLocation destination);
    // A note dropped at position `index` of the list as displayed.
    QCoro::Task<> moveNoteTo(Note note, int index, std::vector<Note> displayed);
    QCoro::Task<> reorderNotes(std::vector<Note> ordered);

    // POST "/notes/<id>/append" in turn for the note, never kept in the outbox; the note as the
    // service has it afterwards. Failures are ApiError.
    QCoro::Task<Note> appendToNote(QString id, QString text, QString idempotencyKey);

    // The saved note into the open note view and the journal.
    void publishSaved(const Note &note);
    // publishSaved, today's note when it shows that day, and the notes list for other notes.
    void publishLocal(const Note &note);

private:
    ProviderContainer &container() const { return ref().container(); }
    std::shared_ptr<NoteRepository> repository() const;
    DateTime now() const;

    QCoro::Task<std::optional<Note>> saveInTurn(QString id, UpdateNoteRequest request,
                                                std::optional<Note> base);
    QCoro::Task<std::optional<Note>> applyUpdate(QString id, UpdateNoteRequest request);
    QCoro::Task<std::optional<Note>> updateUnlisted(QString id, UpdateNoteRequest request);
    QCoro::Task<std::optional<Note>> updateListed(Note listed, UpdateNoteRequest request);
    QCoro::Task<std::optional<Note>> resolveConflict(QString id, UpdateNoteRequest request, Note server);
    QCoro::Task<> refreshAfterConflict(QString id);
    QCoro::Task<> refreshArchivedIfListed(QString id);
    QCoro::Task<std::optional<Note>> appendInTurn(QString id, QString text, QString idempotencyKey);
    QCoro::Task<> applyMove(Note before, Note shown, UpdateNoteRequest request);
    QCoro::Task<> moveInTurn(Note before, Note shown, UpdateNoteRequest request);
    QCoro::Task<> pinInTurn(QString id, std::optional<Note> unlisted);

    void applySaveToDailyNote(const QString &id, const UpdateNoteRequest &request,
                              const std::optional<Note> &server);
    void refreshDailyNoteIfShowing(const QString &id);
    void replaceListed(const Note &note);
    // The service's copy of a note goes to the open views and the list (while the mutations live).
    std::function<QCoro::Task<>(Note)> settleSaved(ProviderAliveToken alive);

    struct Chain;
    std::shared_ptr<std::map<QString, std::shared_ptr<Chain>>> m_chains =
        std::make_shared<std::map<QString, std::shared_ptr<Chain>>>();
    std::map<QString, Note> m_conflictServerCopies;
    std::map<QString, Note> m_conflictCopies;
};

extern const NotifierProvider<NoteMutations> noteMutationsProvider;

// Saved copies waiting for a live note view: publishing a note rebuilds its noteDetailFullProvider,
// which takes the copy instead of reading the note again.
class PublishedNoteCopies {
public:
    void put(const Note &note) { m_copies[note.id] = note; }
    std::optional<Note> take(const QString &id);

private:
    std::map<QString, Note> m_copies;
};
extern const Provider<std::shared_ptr<PublishedNoteCopies>> publishedNoteCopiesProvider;

} // namespace quellory
