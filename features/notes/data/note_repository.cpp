/*
 * Reads and writes notes over the HTTP API and mirrors the service's answers into the entity
 * cache. Many repository methods hand copies of the client and the weak cache pointer to the free
 * coroutines above them, which send the request, decode the answer and then store the raw JSON.
 * Rows are filed by kind: note for the list, note_detail for one note, journal_day for the id a
 * calendar day points at. Some reads answer from a stored row or turn a 404 into no note; other
 * API failures are thrown to the caller. The providers at the end build the repository and pick
 * where a note's detail comes from.
 */
#include "features/notes/public/note_repository.h"

#include "features/notes/public/note_mutations.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/journal/journal_rollover.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "core/store/cached_rows.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/time/app_clock.h"
#include "core/time/timezone_service.h"
#include "features/editor/public/plain_text.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/http/request_options.h"

#include <QUuid>

namespace quellory {

namespace {

// A note the service answers with is both a row of the notes list and the note's detail.
const QStringList &listAndDetailKinds()
{
    static const QStringList kinds{QStringLiteral("note"), QStringLiteral("note_detail")};
    return kinds;
}

Note readNote(const Json &answer, const QString &label)
{
    return decodeApiObject(
        answer, [](const Json &row) { return fromJson<Note>(row); }, label);
}

// Reads one stored row of the given kind as a Note. A vanished cache, a missing row, a row that is
// not an object and a row that fails to decode all give nullopt, so a caller can try another
// source but cannot tell which case it met.
QCoro::Task<std::optional<Note>> storedNoteDetail(QPointer<EntityCache> cache, QString id,
                                                  QString kind = QStringLiteral("note_detail"))
{
    if (!cache)
        co_return std::nullopt;
    const std::optional<Json> stored = co_await cache->readOne(kind, id);
    if (!stored || !stored->is_object())
        co_return std::nullopt;
    // A stored row that does not decode as a Note counts as not stored; the exception stays here
    // so that a bad row cannot break the fallback that asked for it.
    try {
        co_return fromJson<Note>(*stored);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// The answer of a request, or the ApiError it failed with (kept to be rethrown as it came).
struct Answered {
    // Stays a null JSON value when the request failed, so look at failure before decoding it.
    Json body;
    std::optional<ApiError> error;
    // The exception itself, kept beside the copy in error: rethrowing this preserves the thrown
    // object, while error is there for reading the status.
    std::exception_ptr failure;
};

// Turns a thrown ApiError into a value, because C++ forbids co_await inside a catch handler and
// the callers must await the cache before they decide what to do. Exceptions of other types pass
// straight through. A caught failure sets error and failure together, so error may be dereferenced
// once failure is seen to be set.
QCoro::Task<Answered> sendKeepingFailure(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    Answered answered;
    try {
        answered.body = co_await sendApiRequestForJson(client, std::move(options));
    } catch (const ApiError &error) {
        answered.error = error;
        answered.failure = std::current_exception();
    }
    co_return answered;
}

// Asks the service first and weighs a failure against the cache. A 503 or no status gives the
// stored copy if there is one, else the failure is rethrown. A 403 is rethrown without looking at
// the stored copy. A 404 gives nullopt and drops the stored row, unless a local change is pending
// on it, in which case the stored copy is returned.
QCoro::Task<std::optional<Note>> fetchNote(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                           QString id)
{
    Answered answered = co_await sendKeepingFailure(client, apiRequest(HttpMethod::get, notePath(id)));
    const Json &answer = answered.body;
    if (answered.failure) {
        const ApiError &error = *answered.error;
        const std::exception_ptr failure = answered.failure;
        bool pending = false;
        if (cache) {
            // The index has to be loaded before pendingMark is asked, as that is a plain call that
            // cannot wait for it. The cache may be destroyed during this wait, which is why the
            // next line tests the pointer again.
            co_await cache->loadIndex();
            pending = cache && cache->pendingMark(QStringLiteral("note_detail"), id).has_value();
        }
        // Within this block the name now means a bool: the service replied with a status below 500
        // and the circuit was not open. The reference error still points into the outer Answered
        // value.
        const bool answered = error.statusCode.has_value() && !error.isCircuitOpen && *error.statusCode < 500;
        const bool gone = error.statusCode == 404;
        if (!answered || (gone && pending)) {
            if (std::optional<Note> stored = co_await storedNoteDetail(cache, id))
                co_return stored;
        }
        if (gone) {
            // A row with a pending mark is kept even though the service has no such note, since
            // removing it would lose the local change.
            if (!pending && cache)
                cache->removeRow(QStringLiteral("note_detail"), id);
            co_return std::nullopt;
        }
        std::rethrow_exception(failure);
    }
    // Decoding comes before the cache write, so an answer that cannot be read throws and leaves
    // the stored row as it was. The cache is given the raw answer rather than the decoded note.
    Note note = readNote(answer, QStringLiteral("NoteRepository.getNote"));
    if (cache)
        cache->putOne(QStringLiteral("note_detail"), note.id, answer);
    co_return note;
}

// Has no stored fallback: a failed request is thrown to the caller. The pad's id is first known
// from the answer, and the pad is then stored under it as an ordinary note detail.
QCoro::Task<Note> fetchScratchPad(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache)
{
    const Json answer =
        co_await sendApiRequestForJson(client, apiRequest(HttpMethod::get, QStringLiteral("/notes/scratch-pad")));
    Note pad = readNote(answer, QStringLiteral("NoteRepository.getScratchPad"));
    if (cache)
        cache->putOne(QStringLiteral("note_detail"), pad.id, answer);
    co_return pad;
}

// The stored copy of a day's note: the note the day points at, read from its detail (else its list
// row), when it is that day's. After the service said it has no such note, only a copy with a local
// change it has not had yet is shown: any other is gone.
QCoro::Task<std::optional<Note>> cachedDailyNote(QPointer<EntityCache> cache, QDate day, bool afterNotFound)
{
    if (!cache)
        co_return std::nullopt;
    const std::optional<Json> remembered = co_await cache->readOne(QStringLiteral("journal_day"), formatDateKey(day));
    // The default passed to value covers a row without an id, so a missing id and one that is not
    // a string both end here, and the at call below cannot throw for want of the key.
    if (!remembered || !remembered->is_object() || !remembered->value("id", Json()).is_string())
        co_return std::nullopt;
    const QString id = QString::fromStdString(remembered->at("id").get<std::string>());
    if (afterNotFound) {
        co_await cache->loadIndex();
        if (!cache || !cache->pendingMark(QStringLiteral("note_detail"), id))
            co_return std::nullopt;
    }
    std::optional<Note> note = co_await storedNoteDetail(cache, id);
    if (!note)
        note = co_await storedNoteDetail(cache, id, QStringLiteral("note"));
    // The day's pointer alone is not proof. If 5 March points at a note whose own daily date is 4
    // March, or that has no daily date, the result is nullopt rather than another day's text.
    if (!note || !note->dailyNoteDate || note->dailyNoteDate->toQDateTime().date() != day)
        co_return std::nullopt;
    co_return note;
}

// A failure leads to the stored copy only when createIfMissing is false. Without a usable copy, or
// with createIfMissing true, a 404 becomes nullopt and anything else is rethrown. A 500 that is
// flagged neither as a network failure nor as an open circuit is rethrown without trying the
// cache, unlike in fetchNote.
QCoro::Task<std::optional<Note>> fetchDailyNote(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                                QDate day, bool createIfMissing)
{
    RequestOptions options = apiRequest(HttpMethod::get, QStringLiteral("/notes/daily/") + formatDateKey(day));
    options.query.set(QStringLiteral("create_if_missing"),
                         createIfMissing ? QStringLiteral("true") : QStringLiteral("false"));
    Answered answered = co_await sendKeepingFailure(client, std::move(options));
    const Json &answer = answered.body;
    if (answered.failure) {
        const ApiError &error = *answered.error;
        const std::exception_ptr failure = answered.failure;
        // Asked without making one: a day the service lacks, or a service out of reach, is read from
        // the stored copy (offline, the day's note written here before is shown, not a new draft).
        const bool unreachable = error.isNetworkFailure || error.isCircuitOpen;
        if (!createIfMissing && (error.statusCode == 404 || unreachable)) {
            // The last argument is true only when the service really said 404; cachedDailyNote
            // then insists on a pending local change. When the service is out of reach it is
            // false, and a stored note of that day will do.
            if (std::optional<Note> stored = co_await cachedDailyNote(cache, day, !unreachable))
                co_return stored;
        }
        if (error.statusCode == 404)
            co_return std::nullopt;
        std::rethrow_exception(failure);
    }
    Note note = readNote(answer, QStringLiteral("NoteRepository.getDailyNote"));
    if (cache) {
        cache->putOne(QStringLiteral("note_detail"), note.id, answer);
        // Keeps the day pointing at the id the service uses, which is what cachedDailyNote later
        // starts from.
        co_await cache->rememberJournalDay(day, note.id);
    }
    co_return note;
}

QCoro::Task<std::vector<EntityVersion>> fetchNoteVersions(std::shared_ptr<HttpClient> client, QString id)
{
    const Json answer =
        co_await sendApiRequestForJson(client, apiRequest(HttpMethod::get, notePath(id) + QStringLiteral("/versions")));
    std::vector<EntityVersion> versions =
        decodeApiList(answer, fromJson<EntityVersion>, QStringLiteral("NoteRepository.getNoteVersions"));
    co_return versions;
}

// Both ids are encoded as single path segments, so a slash inside one cannot change which route is
// called.
QString noteVersionPath(const QString &id, const QString &versionId)
{
    return notePath(id) + QStringLiteral("/versions/") + encodePathSegment(versionId);
}

QCoro::Task<NoteVersionDetail> fetchNoteVersion(std::shared_ptr<HttpClient> client, QString id,
                                                QString versionId)
{
    const Json answer =
        co_await sendApiRequestForJson(client, apiRequest(HttpMethod::get, noteVersionPath(id, versionId)));
    NoteVersionDetail detail =
        decodeApiObject(answer, fromJson<NoteVersionDetail>, QStringLiteral("NoteRepository.getNoteVersion"));
    co_return detail;
}

// Sends expected_version only when the caller has one; otherwise the body is an empty object. The
// answer is the whole note after the restore and replaces both the list row and the detail, so the
// two do not drift apart.
QCoro::Task<Note> postNoteVersionRestore(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                         QString id, QString versionId, std::optional<qint64> expectedVersion)
{
    Json body = Json::object();
    if (expectedVersion)
        body["expected_version"] = *expectedVersion;
    const Json answer = co_await sendApiRequestForJson(
        client, apiRequest(HttpMethod::post, noteVersionPath(id, versionId) + QStringLiteral("/restore"),
                           std::move(body)));
    Note note = readNote(answer, QStringLiteral("NoteRepository.restoreNoteVersion"));
    if (cache) {
        cache->putOneInEach(listAndDetailKinds(), id, answer);
    }
    co_return note;
}

// Shared by updates, pinning and archiving, which differ in method, path suffix and body; with the
// defaults it is a plain PUT to the note's path. A nullopt body is how archiving sends none. The
// answer is taken to be the full note and overwrites the list row and the detail.
QCoro::Task<Note> putNote(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id,
                          std::optional<Json> body,
                          HttpMethod method = HttpMethod::put, QString action = QString())
{
    const Json answer =
        co_await sendApiRequestForJson(client, apiRequest(method, notePath(id) + action, std::move(body)));
    Note note = readNote(answer, QStringLiteral("NoteRepository.updateNote"));
    if (cache) {
        cache->putOneInEach(listAndDetailKinds(), note.id, answer);
        const QString archived = QStringLiteral("note_archived");
        // Refreshes an archived row that is already stored, but does not add one for a note that
        // has none.
        if (note.archivedAt && co_await cache->readOne(archived, note.id))
            cache->putOne(archived, note.id, answer);
    }
    co_return note;
}

QCoro::Task<Note> postNote(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, Json body,
                           bool neverQueue, Json queuedRow)
{
    // The options start from the offline queue's settings, with the row that stands for the note
    // while it is queued; method, path and body are filled in afterwards, so this must come first.
    RequestOptions options = offlineQueueRequestOptions(neverQueue, std::move(queuedRow));
    options.method = HttpMethod::post;
    options.path = QStringLiteral("/notes");
    options.body = JsonBody{std::move(body)};
    const Json answer = co_await sendApiRequestForJson(client, std::move(options));
    Note note = readNote(answer, QStringLiteral("NoteRepository.createNote"));
    if (cache) {
        cache->putOneInEach(listAndDetailKinds(), note.id, answer);
    }
    co_return note;
}

// Opts out of the offline queue and sends the caller's key as the Idempotency-Key header. To retry
// the same append, pass the same key again: a new key makes it a separate request to the service.
// Only the detail row is refreshed here, not the list row.
QCoro::Task<Note> postAppend(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id,
                             QString text, QString key)
{
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::post;
    options.path = notePath(id) + QStringLiteral("/append");
    options.body = JsonBody{Json{{"content", text.toStdString()}}};
    options.headers.set(QStringLiteral("Idempotency-Key"), key);
    const Json answer = co_await sendApiRequestForJson(client, std::move(options));
    Note note = readNote(answer, QStringLiteral("NoteRepository.appendToNote"));
    if (cache)
        cache->putOne(QStringLiteral("note_detail"), id, answer);
    co_return note;
}

// Differs from fetchDailyNote in that it sends no create_if_missing, reads no stored copy and
// throws on a 404, so the caller gets either a note from the service or an exception.
QCoro::Task<Note> fetchDayForAppend(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                    QDate day)
{
    const Json answer = co_await sendApiRequestForJson(
        client, apiRequest(HttpMethod::get, QStringLiteral("/notes/daily/") + formatDateKey(day)));
    Note note = readNote(answer, QStringLiteral("NoteRepository.dailyNoteForAppend"));
    if (cache) {
        cache->putOne(QStringLiteral("note_detail"), note.id, answer);
        co_await cache->rememberJournalDay(day, note.id);
    }
    co_return note;
}

// Searches the stored details, not the list rows. Without a cache or a snapshot the list is empty,
// and so is the result.
QCoro::Task<std::set<QString>> storedSearch(QPointer<EntityCache> cache, QString query)
{
    std::vector<Json> stored;
    if (cache) {
        if (std::optional<std::vector<Json>> rows =
                co_await cache->readSnapshot(QStringLiteral("note_detail")))
            stored = std::move(*rows);
    }
    co_return matchStoredNotes(stored, query);
}

// Strict on purpose of the contract with the service: a missing notes array or one row without a
// string id throws, instead of passing off a partial result as complete. An empty array is a valid
// answer and gives an empty set.
std::set<QString> searchAnswerIds(const Json &answer)
{
    const Json *rows = answer.is_object() ? findMember(answer, "notes") : nullptr;
    if (!rows || !rows->is_array())
        throw ApiError::unreadableResponse(QStringLiteral("NoteRepository.searchNoteIds: no notes"));
    std::set<QString> ids;
    for (const Json &row : *rows) {
        const Json *id = row.is_object() ? findMember(row, "id") : nullptr;
        if (!id || !id->is_string())
            throw ApiError::unreadableResponse(QStringLiteral("NoteRepository.searchNoteIds: ") +
                                               QStringLiteral("a row without a string id"));
        ids.insert(QString::fromStdString(id->get<std::string>()));
    }
    return ids;
}

QCoro::Task<std::set<QString>> searchNotes(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                           bool offline, QString query, std::optional<QString> areaId,
                                           std::optional<QString> projectId, CancelToken cancel)
{
    if (offline)
        co_return co_await storedSearch(cache, query);
    RequestOptions options = apiRequest(HttpMethod::get, QStringLiteral("/notes/search"));
    options.query.set(QStringLiteral("q"), query);
    if (projectId)
        options.query.set(QStringLiteral("project_id"), *projectId);
    if (areaId)
        options.query.set(QStringLiteral("area_id"), *areaId);
    // Copied rather than moved, because the catch handler below still asks the token whether the
    // caller cancelled.
    options.cancelToken = cancel;
    Json answer;
    // Carries the decision out of the handler, where co_await is not allowed.
    bool fallBack = false;
    try {
        answer = co_await sendApiRequestForJson(client, std::move(options));
    } catch (const ApiError &error) {
        // An answer below 500 (a cancelled request has none) is the service's word; without one,
        // the stored copies answer.
        const bool answered = error.statusCode && *error.statusCode < 500;
        // A 400 is rethrown, a 503 falls back, and a request with no status falls back unless it
        // was cancelled. An open circuit falls back whatever the other two say.
        if (error.isCircuitOpen || (!answered && !cancel.isCancelled()))
            fallBack = true;
        else
            throw;
    }
    if (fallBack)
        co_return co_await storedSearch(cache, query);
    co_return searchAnswerIds(answer);
}

} // namespace

QString notePath(const QString &id)
{
    return QStringLiteral("/notes/") + encodePathSegment(id);
}

// Adds an explicit null for project_id when the project is to be cleared. A projectId in the same
// request wins over the clear flag, so asking for both moves the note rather than detaching it.
Json noteUpdateBody(const UpdateNoteRequest &request)
{
    Json body = updateNoteRequestJson(request);
    if (request.clearProjectId.value_or(false) && !request.projectId)
        body["project_id"] = nullptr;
    return body;
}

// A null clock is replaced by the SystemClock instance. The cache is held weakly, so it may
// disappear during the repository's life and has to be tested before use.
NoteRepository::NoteRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, const Clock *clock)
    : m_client(std::move(client)), m_cache(std::move(cache)), m_clock(clock ? clock : &SystemClock::instance()),
      m_rollover(newJournalRolloverState())
{
}

// Not a coroutine itself: it returns the task of a free coroutine whose by-value parameters hold
// the client and the cache pointer. That task does not reach back into the repository, so it can
// finish after the repository is gone. The other methods that simply return such a call work the
// same way.
QCoro::Task<std::optional<Note>> NoteRepository::getNote(QString id) const
{
    return fetchNote(m_client, m_cache, std::move(id));
}

QCoro::Task<Note> NoteRepository::getScratchPad() const
{
    return fetchScratchPad(m_client, m_cache);
}

QCoro::Task<bool> NoteRepository::hasStoredDetail(QString id) const
{
    const QPointer<EntityCache> cache = m_cache;
    if (!cache)
        co_return false;
    const std::optional<Json> stored = co_await cache->readOne(QStringLiteral("note_detail"), std::move(id));
    co_return stored.has_value();
}

QCoro::Task<std::optional<Note>> NoteRepository::getDailyNote(QDate day, bool createIfMissing) const
{
    return fetchDailyNote(m_client, m_cache, day, createIfMissing);
}

// Gives the id under which a day's note should be written. A remembered id is reused while no
// detail is stored under it, so repeated calls before the first save agree. Once a detail exists,
// or nothing usable is remembered, a new id is made and the day is pointed at it. Without a cache
// each call yields a different id.
QCoro::Task<QString> NoteRepository::journalDayNoteId(QDate day) const
{
    const QPointer<EntityCache> cache = m_cache;
    if (cache) {
        const std::optional<Json> remembered = co_await cache->readOne(QStringLiteral("journal_day"), formatDateKey(day));
        if (remembered && remembered->is_object() && remembered->value("id", Json()).is_string()) {
            QString id = QString::fromStdString(remembered->at("id").get<std::string>());
            if (cache && !(co_await cache->readOne(QStringLiteral("note_detail"), id)))
                co_return id;
        }
    }
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (cache)
        co_await cache->rememberJournalDay(day, id);
    co_return id;
}

// Creates the day's note from a draft that already carries its id. The full draft goes along as
// the row for the offline queue, while the body holds just id, title and, when set, content_delta.
// After success the day is pointed again, this time at the id in the answer, in case it differs
// from the draft's.
QCoro::Task<Note> NoteRepository::createDailyNote(Note draft) const
{
    const QDate day = draft.dailyNoteDate ? draft.dailyNoteDate->toQDateTime().date() : QDate();
    const QPointer<EntityCache> cache = m_cache;
    // The day points at the draft even when the request fails.
    if (cache)
        co_await cache->rememberJournalDay(day, draft.id);
    Json body = Json::object();
    body["id"] = toJson(draft.id);
    body["title"] = toJson(draft.title);
    if (draft.contentDelta)
        body["content_delta"] = toJson(*draft.contentDelta);
    RequestOptions options = offlineQueueRequestOptions(false, toJson(draft));
    options.method = HttpMethod::post;
    options.path = QStringLiteral("/notes/daily/") + formatDateKey(day);
    options.body = JsonBody{std::move(body)};
    const Json answer = co_await sendApiRequestForJson(m_client, std::move(options));
    Note note = readNote(answer, QStringLiteral("NoteRepository.createDailyNote"));
    if (cache) {
        cache->putOne(QStringLiteral("note_detail"), note.id, answer);
        co_await cache->rememberJournalDay(day, note.id);
    }
    reloadWidgetForToday(note);
    co_return note;
}

QCoro::Task<Note> NoteRepository::updateNote(QString id, UpdateNoteRequest request) const
{
    const Note saved = co_await putNote(m_client, m_cache, std::move(id), noteUpdateBody(request));
    reloadWidgetForToday(saved);
    co_return saved;
}

QCoro::Task<Note> NoteRepository::updateNoteFields(QString id, Json body) const
{
    return putNote(m_client, m_cache, std::move(id), std::move(body));
}

QCoro::Task<> NoteRepository::deleteNote(QString id, std::optional<qint64> expectedVersion) const
{
    Json body = Json::object();
    if (expectedVersion)
        body["expected_version"] = *expectedVersion;
    // Copied before the wait, so the cleanup below does not read m_cache through the repository.
    // Both rows are removed only once the request has succeeded; a failure throws past this and
    // leaves them in place.
    const QPointer<EntityCache> cache = m_cache;
    co_await sendApiRequest(m_client, apiRequest(HttpMethod::del, notePath(id), std::move(body)));
    if (cache) {
        cache->removeRow(QStringLiteral("note"), id);
        cache->removeRow(QStringLiteral("note_detail"), id);
    }
}

// The wanted state travels in the body of one route, whereas setArchived picks between two routes
// and sends no body.
QCoro::Task<Note> NoteRepository::setPinned(QString id, bool pinned) const
{
    Json body = Json::object();
    body["is_pinned"] = pinned;
    return putNote(m_client, m_cache, std::move(id), std::move(body), HttpMethod::post, QStringLiteral("/pin"));
}

QCoro::Task<Note> NoteRepository::setArchived(QString id, bool archived) const
{
    return putNote(m_client, m_cache, std::move(id), std::nullopt, HttpMethod::post,
                   archived ? QStringLiteral("/archive") : QStringLiteral("/unarchive"));
}

QCoro::Task<Note> NoteRepository::restoreNote(QString id) const
{
    const QPointer<EntityCache> cache = m_cache;
    const Json answer = co_await sendApiRequestForJson(
        m_client, apiRequest(HttpMethod::post, notePath(id) + QStringLiteral("/restore")));
    Note note = readNote(answer, QStringLiteral("NoteRepository.restoreNote"));
    if (cache) {
        cache->putOneInEach(listAndDetailKinds(), note.id, answer);
    }
    co_return note;
}

// Does nothing when no callback is set or the note belongs to no day. Today is worked out in the
// user's time zone, so around midnight it can differ from the UTC date.
void NoteRepository::reloadWidgetForToday(const Note &note) const
{
    if (!m_reloadTodayNoteWidget || !note.dailyNoteDate)
        return;
    if (note.dailyNoteDate->toQDateTime().date() == inUserZone(AppClock::now()).toQDateTime().date())
        m_reloadTodayNoteWidget();
}

// Prefers the detail and falls back to the list row, without contacting the service. Either may be
// absent or undecodable, so nullopt means that neither could be used.
QCoro::Task<std::optional<Note>> NoteRepository::storedNote(QString id) const
{
    const QPointer<EntityCache> cache = m_cache;
    if (std::optional<Note> detail = co_await storedNoteDetail(cache, id))
        co_return detail;
    co_return co_await storedNoteDetail(cache, id, QStringLiteral("note"));
}

QCoro::Task<std::optional<qint64>> NoteRepository::cachedNoteDetailVersion(QString id) const
{
    const QPointer<EntityCache> cache = m_cache;
    if (!cache)
        co_return std::nullopt;
    const std::optional<Json> stored = co_await cache->readOne(QStringLiteral("note_detail"), std::move(id));
    co_return stored ? versionOfJson(*stored) : std::nullopt;
}

// The order of the ids is the message: the array is sent in the order given. No stored row is
// changed here.
QCoro::Task<> NoteRepository::reorderNotes(QStringList ids) const
{
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id.toStdString());
    co_await sendApiRequest(
        m_client, apiRequest(HttpMethod::post, QStringLiteral("/notes/reorder"), Json{{"note_ids", list}}));
}

QCoro::Task<Note> NoteRepository::appendToNote(QString id, QString text, QString idempotencyKey) const
{
    const Note note =
        co_await postAppend(m_client, m_cache, std::move(id), std::move(text), std::move(idempotencyKey));
    reloadWidgetForToday(note);
    co_return note;
}

// The day is taken from the given moment in the user's zone. For example, 23:30 UTC on 4 March, in
// a zone two hours ahead, is 01:30 on 5 March, so the note for 5 March is fetched.
QCoro::Task<Note> NoteRepository::dailyNoteForAppend(DateTime now) const
{
    return fetchDayForAppend(m_client, m_cache, inUserZone(now).toQDateTime().date());
}

QCoro::Task<std::set<QString>> NoteRepository::searchNoteIds(QString query, std::optional<QString> areaId,
                                                             std::optional<QString> projectId,
                                                             CancelToken cancel) const
{
    // Read once when the search starts. With no callback set the app counts as online, and an
    // unreachable service is then handled by the fallback in searchNotes.
    const bool offline = m_isOffline && m_isOffline();
    return searchNotes(m_client, m_cache, offline, std::move(query), std::move(areaId), std::move(projectId),
                       std::move(cancel));
}

Note noteForCreate(const CreateNoteRequest &request, DateTime now)
{
    Note local;
    local.id = request.id.value_or(QString());
    local.title = request.title;
    local.content = request.content;
    local.contentDelta = request.contentDelta;
    local.areaId = request.areaId;
    local.projectId = request.projectId;
    local.createdAt = now;
    local.updatedAt = now;
    local.googleEventId = request.googleEventId;
    local.isMeetingNote = request.googleEventId.has_value();
    return local;
}

// Matches case-insensitively on title or content, after trimming the query and reducing mention
// markup to plain text. A query of " Milk " finds the title "Buy milk". A blank query matches
// every row that has a string id. Rows without one are skipped, not treated as an error as in
// searchAnswerIds.
std::set<QString> matchStoredNotes(const std::vector<Json> &stored, const QString &query)
{
    const QString wanted = query.trimmed().toLower();
    std::set<QString> ids;
    for (const Json &row : stored) {
        const Json *id = row.is_object() ? findMember(row, "id") : nullptr;
        if (!id || !id->is_string())
            continue;
        const auto textOf = [&row](const char *key) {
            const Json *value = findMember(row, key);
            return value && value->is_string()
                       ? plainTextFromMentionMarkup(QString::fromStdString(value->get<std::string>()))
                             .toLower()
                       : QString();
        };
        if (wanted.isEmpty() || textOf("title").contains(wanted) || textOf("content").contains(wanted))
            ids.insert(QString::fromStdString(id->get<std::string>()));
    }
    return ids;
}

QCoro::Task<Note> NoteRepository::createNote(CreateNoteRequest request, std::optional<Note> queuedRow) const
{
    const QString id = request.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const auto orNull = [](const std::optional<QString> &value) {
        return value ? toJson(*value) : Json(nullptr);
    };
    Json body = Json::object();
    body["id"] = toJson(id);
    body["title"] = toJson(request.title);
    body["content"] = orNull(request.content);
    body["content_delta"] = orNull(request.contentDelta);
    body["area_id"] = orNull(request.areaId);
    body["project_id"] = orNull(request.projectId);
    // Never created pinned: pinning is its own call.
    body["is_pinned"] = false;
    body["google_event_id"] = orNull(request.googleEventId);
    const auto listOf = [](const QStringList &values) {
        Json list = Json::array();
        for (const QString &value : values)
            list.push_back(value.toStdString());
        return list;
    };
    if (request.attachmentIds)
        body["attachment_ids"] = listOf(*request.attachmentIds);
    if (request.tagNames)
        body["tag_names"] = listOf(*request.tagNames);
    if (!queuedRow) {
        CreateNoteRequest withId = request;
        withId.id = id;
        queuedRow = noteForCreate(withId, AppClock::now());
    }
    return postNote(m_client, m_cache, std::move(body), request.neverQueueOffline, toJson(*queuedRow));
}

// Makes a separate note in the same area and project as the given one; no id is set, so createNote
// generates a new one. The stored text serves as the delta, and its plain text as the content.
QCoro::Task<Note> NoteRepository::createNoteBeside(Note note, QString title, QString storedText) const
{
    CreateNoteRequest request;
    request.title = std::move(title);
    try {
        request.content = plainTextOfDocumentJson(parseJson(storedText));
    } catch (const std::exception &) {
        // Text that cannot be read as a document is used whole as the content. It must still be
        // intact here, so the move into contentDelta comes afterwards.
        request.content = storedText;
    }
    request.contentDelta = std::move(storedText);
    request.areaId = note.areaId;
    request.projectId = note.projectId;
    return createNote(std::move(request));
}

const StateProvider<std::optional<NoteConflictNotice>> noteConflictNoticesProvider(
    QStringLiteral("noteConflictNoticesProvider"), [](Ref &) { return std::optional<NoteConflictNotice>(); },
    KeepAlive::yes);

QString conflictCopyTitle(const Note &note)
{
    return noteDisplayTitle(note) + QStringLiteral(" (conflict)");
}

QCoro::Task<std::vector<EntityVersion>> NoteRepository::getNoteVersions(QString id) const
{
    return fetchNoteVersions(m_client, std::move(id));
}

QCoro::Task<NoteVersionDetail> NoteRepository::getNoteVersion(QString id, QString versionId) const
{
    return fetchNoteVersion(m_client, std::move(id), std::move(versionId));
}

QCoro::Task<Note> NoteRepository::restoreNoteVersion(QString id, QString versionId,
                                                     std::optional<qint64> expectedVersion) const
{
    return postNoteVersionRestore(m_client, m_cache, std::move(id), std::move(versionId), expectedVersion);
}

// Takes the version straight from the stored JSON without decoding the whole note. A missing
// cache, row or version, or a version that is not a number, gives nullopt.
QCoro::Task<std::optional<qint64>> NoteRepository::storedDetailVersion(QString id) const
{
    const QPointer<EntityCache> cache = m_cache;
    if (!cache)
        co_return std::nullopt;
    const std::optional<Json> stored = co_await cache->readOne(QStringLiteral("note_detail"), std::move(id));
    if (!stored || !stored->is_object())
        co_return std::nullopt;
    const auto version = stored->find("version");
    if (version == stored->end() || !version->is_number())
        co_return std::nullopt;
    co_return version->get<qint64>();
}

// Watches the client and the read context, so a change in either yields a new repository; holders
// of the previous shared pointer keep the old one alive.
const Provider<std::shared_ptr<NoteRepository>>
    noteRepositoryProvider(QStringLiteral("noteRepositoryProvider"), [](Ref &ref) {
        const CollectionReadContext context = ref.watch(collectionReadContextProvider);
        return std::make_shared<NoteRepository>(ref.watch(apiClientProvider), context.cache, context.clock);
    });

// The order matters: an unsaved journal draft comes first, then a copy published by a recent save,
// and only then the repository, which goes to the service. The local shared pointer keeps the
// repository alive until the load ends.
const FutureProviderFamily<std::optional<Note>, QString> noteDetailFullProvider(
    QStringLiteral("noteDetailFullProvider"), [](Ref ref, QString id) -> QCoro::Task<std::optional<Note>> {
        if (std::optional<Note> draft = ref.notifier(journalDraftsProvider).draft(id))
            co_return draft;
        // A note just saved here: its copy, without reading it again.
        if (std::optional<Note> published = ref.read(publishedNoteCopiesProvider)->take(id))
            co_return published;
        const auto repository = ref.read(noteRepositoryProvider);
        co_return co_await repository->getNote(std::move(id));
    });

} // namespace quellory
