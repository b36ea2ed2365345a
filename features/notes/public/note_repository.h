#pragma once

// One note read and written on the service: the full note of a note's page and its updates, with the
// store's note rows kept in step with the answers.

#include "core/model/tasks_notes.h"
// noteDisplayTitle, the name a note is listed by, for the callers of the repository.
#include "features/editor/public/plain_text.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QStringList>

#include "platform/async/cancel_token.h"

#include <functional>
#include <set>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class Clock;
class EntityCache;
class HttpClient;
struct JournalRolloverState;

// "/notes/<id>".
QString notePath(const QString &id);
// The body of PUT "/notes/<id>": the update's own body, with "project_id": null when the update
// clears the project.
Json noteUpdateBody(const UpdateNoteRequest &request);

class NoteRepository {
public:
    explicit NoteRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache = nullptr,
                            const Clock *clock = nullptr);

    // GET "/notes/<id>"; nothing when the service has no such note (404), whose stored copy then
    // goes, unless the note has a change here the service has not taken yet (a note made offline):
    // that stored copy is the answer. Without an answer, on a status of 500 or more or an open
    // circuit the stored copy answers too. Stored under "note_detail".
    QCoro::Task<std::optional<Note>> getNote(QString id) const;
    // The stored copy of the note: "note_detail", else "note"; none without one.
    QCoro::Task<std::optional<Note>> storedNote(QString id) const;
    // The "version" of the note's stored "note_detail" copy; none without one.
    QCoro::Task<std::optional<qint64>> cachedNoteDetailVersion(QString id) const;
    // GET "/notes/scratch-pad": the user's scratch pad. Stored under "note_detail". Failures are
    // ApiError.
    QCoro::Task<Note> getScratchPad() const;
    // Whether this device keeps the note's "note_detail" entry; a sync that learns of a newer copy
    // on the service drops it. False without a store.
    QCoro::Task<bool> hasStoredDetail(QString id) const;
    // GET "/notes/daily/<yyyy-MM-dd>" with "create_if_missing": the day's daily note, made by the
    // service when asked; nothing when there is none (404). Stored under "note_detail" and remembered as
    // the journal of the day. Failures are ApiError.
    QCoro::Task<std::optional<Note>> getDailyNote(QDate day, bool createIfMissing) const;
    // The id a new draft of the day takes: the one remembered for the day while no note is stored
    // under it, else a new one, remembered from now on.
    QCoro::Task<QString> journalDayNoteId(QDate day) const;
    // POST "/notes/daily/<yyyy-MM-dd>" of a journal draft (its id, title and stored body), kept in the
    // outbox with the draft as its local row while the service is out of reach: the day's note as
    // the service made it, or the one it already had for the day. The day is remembered as the
    // draft's first, before sending. Stored under "note_detail". Failures are ApiError.
    QCoro::Task<Note> createDailyNote(Note draft) const;
    // PUT "/notes/<id>". The answer is stored under "note" and "note_detail" (and "note_archived" when
    // the note is archived and kept there) and returned. Failures are ApiError.
    QCoro::Task<Note> updateNote(QString id, UpdateNoteRequest request) const;
    // GET "/notes/<id>/versions": the note's saved versions. Failures are ApiError.
    QCoro::Task<std::vector<EntityVersion>> getNoteVersions(QString id) const;
    // GET "/notes/<id>/versions/<version id>": one saved version, by the id of its list entry.
    QCoro::Task<NoteVersionDetail> getNoteVersion(QString id, QString versionId) const;
    // POST "/notes/<id>/versions/<version id>/restore" with "expected_version" when one is given (an
    // empty object otherwise): the note as the restore left it, stored under "note" and "note_detail".
    // Failures are ApiError (409 when the note changed since the expected version).
    QCoro::Task<Note> restoreNoteVersion(QString id, QString versionId,
                                         std::optional<qint64> expectedVersion) const;
    // The "version" of the note's stored "note_detail" copy; none without one (or without a store).
    QCoro::Task<std::optional<qint64>> storedDetailVersion(QString id) const;
    // PUT "/notes/<id>" of a body of its own, answered and stored as updateNote's.
    QCoro::Task<Note> updateNoteFields(QString id, Json body) const;
    // DELETE "/notes/<id>" with {"expected_version"} when a version is given, else an empty body;
    // the stored "note" and "note_detail" rows go. POST "/notes/<id>/restore" brings it back (stored
    // as "note" and "note_detail"). Failures are ApiError.
    QCoro::Task<> deleteNote(QString id, std::optional<qint64> expectedVersion) const;
    QCoro::Task<Note> restoreNote(QString id) const;
    // POST "/notes/<id>/pin", "/archive" and "/unarchive"; the answer is stored as updateNote's.
    QCoro::Task<Note> setPinned(QString id, bool pinned) const;
    QCoro::Task<Note> setArchived(QString id, bool archived) const;
    // POST "/notes": a new note as the request has it. Kept in the outbox unless the request says
    // never, with `queuedRow` (else a row made from the request) as the local row that shows
    // meanwhile. Stored under "note" and "note_detail". Failures are ApiError.
    QCoro::Task<Note> createNote(CreateNoteRequest request,
                                 std::optional<Note> queuedRow = std::nullopt) const;
    // POST "/notes/reorder" with {"note_ids"}. Failures are ApiError.
    QCoro::Task<> reorderNotes(QStringList ids) const;
    // POST "/notes/<id>/append" with {"content": text} and the "Idempotency-Key", never kept in the
    // outbox. Stored under "note_detail". Failures are ApiError.
    QCoro::Task<Note> appendToNote(QString id, QString text, QString idempotencyKey) const;
    // GET "/notes/daily/<yyyy-MM-dd>" of the day of `now`: the day's note (made by the service when
    // missing), stored under "note_detail" and remembered as the journal of the day.
    QCoro::Task<Note> dailyNoteForAppend(DateTime now) const;
    // GET "/notes/search" with "q", "project_id" and "area_id" when given: the ids of the matching
    // notes. Offline, without an answer, on a status of 500 or more or an open circuit, the stored
    // "note_detail" copies answer instead. Failures are ApiError.
    QCoro::Task<std::set<QString>> searchNoteIds(QString query, std::optional<QString> areaId,
                                                 std::optional<QString> projectId,
                                                 CancelToken cancel = {}) const;
    // Whether the service is known to be out of reach now; searches then answer from the store.
    void setOfflineTest(std::function<bool()> isOffline) { m_isOffline = std::move(isOffline); }
    // Asked to reload the Today note widget after a save of today's daily note.
    void setTodayNoteWidgetReload(std::function<void()> reload)
    {
        m_reloadTodayNoteWidget = std::move(reload);
    }
    // POST "/notes", never kept in the outbox: a new note beside `note` (its area and project) with
    // the title and stored body given. Stored under "note". Failures are ApiError.
    QCoro::Task<Note> createNoteBeside(Note note, QString title, QString storedText) const;

    // Every page of GET "/notes" with "is_daily_note": the daily notes the service holds active. A
    // fetched note dated before the last rolled-over day clears that mark, so the day rolls over again.
    QCoro::Task<std::vector<Note>> getActiveDailyNotes() const;
    // The day's roll-over unless it ran already: POST "/notes/daily-rollover", never kept in the
    // outbox; answers the notes the service changed. Callers for one day share one request.
    QCoro::Task<std::vector<Note>> rolloverForZone(QString timeZoneName) const;
    QCoro::Task<std::vector<Note>> rollOverDailyNotes(QString dayKey) const;
    // Whether the day ("yyyy-MM-dd") is the last one rolled over; marking it survives restarts.
    QCoro::Task<bool> rolloverDone(QString dayKey) const;
    void markRolledOver(const QString &dayKey) const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
    const Clock *m_clock;
    std::shared_ptr<JournalRolloverState> m_rollover;
    std::function<bool()> m_isOffline;
    std::function<void()> m_reloadTodayNoteWidget;

    // afterDailyNoteSaved: the Today note widget reloads when the note is today's daily note.
    void reloadWidgetForToday(const Note &note) const;
};

// The note a create makes, as it shows before the service answers: the request's id (which must be
// set), text and place, created and updated `now`, version 1, a meeting note when it names an event.
Note noteForCreate(const CreateNoteRequest &request, DateTime now);

// The ids of the stored note copies whose title or plain text holds the query (every one for an empty
// query), mentions read as "@" and the name.
std::set<QString> matchStoredNotes(const std::vector<Json> &stored, const QString &query);

// Whether the note's daily-note day sorts before the marked roll-over day; false without a date.
bool rolloverMarkerPredates(const Note &note, const QString &markerDay);
// Today's day key in the named zone; a name the zone database does not know counts as New York.
QString todayInTimeZone(const QString &timeZoneName, const Clock &clock);

// Over apiClientProvider and the store of collectionReadContextProvider.
extern const Provider<std::shared_ptr<NoteRepository>> noteRepositoryProvider;
// The full note of a note's page, or nothing when the service has none; a journal draft of that id
// comes first.
extern const FutureProviderFamily<std::optional<Note>, QString> noteDetailFullProvider;

// A save of a note met a newer version on the service: the note as the service has it now, and the
// copy made to keep the user's text.
struct NoteConflictNotice {
    Note serverNote;
    Note conflictCopy;
};
// The latest note conflict copy made in this container (none before the first).
extern const StateProvider<std::optional<NoteConflictNotice>> noteConflictNoticesProvider;

// The title of a note's conflict copy: the name it goes by, then " (conflict)".
QString conflictCopyTitle(const Note &note);

} // namespace quellory
