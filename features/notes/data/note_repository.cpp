#include "features/notes/data/note_repository.h"

#include "features/notes/journal/journal_drafts.h"
#include "features/notes/journal/journal_rollover.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/editor/document/plain_text.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "platform/http/request_options.h"

#include <QUuid>

namespace quellory {

namespace {

constexpr qsizetype kTitleLineLimit = 80;

Note readNote(const Json &answer, const QString &label)
{
    return decodeApiObject(
        answer, [](const Json &row) { return fromJson<Note>(row); }, label);
}

QCoro::Task<std::optional<Note>> fetchNote(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                           QString id)
{
    Json answer;
    try {
        answer = co_await sendApiRequestForJson(client, apiRequest(HttpMethod::get, notePath(id)));
    } catch (const ApiError &error) {
        if (error.statusCode == 404)
            co_return std::nullopt;
        throw;
    }
    Note note = readNote(answer, QStringLiteral("NoteRepository.getNote"));
    if (cache)
        cache->putOne(QStringLiteral("note_detail"), note.id, answer);
    co_return note;
}

QCoro::Task<Note> fetchScratchPad(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache)
{
    const Json answer =
        co_await sendApiRequestForJson(client, apiRequest(HttpMethod::get, QStringLiteral("/notes/scratch-pad")));
    Note pad = readNote(answer, QStringLiteral("NoteRepository.getScratchPad"));
    if (cache)
        cache->putOne(QStringLiteral("note_detail"), pad.id, answer);
    co_return pad;
}

QCoro::Task<std::optional<Note>> fetchDailyNote(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                                QDate day, bool createIfMissing)
{
    RequestOptions options = apiRequest(HttpMethod::get, QStringLiteral("/notes/daily/") + formatDateKey(day));
    options.query.set(QStringLiteral("create_if_missing"),
                         createIfMissing ? QStringLiteral("true") : QStringLiteral("false"));
    Json answer;
    try {
        answer = co_await sendApiRequestForJson(client, std::move(options));
    } catch (const ApiError &error) {
        if (error.statusCode == 404)
            co_return std::nullopt;
        throw;
    }
    Note note = readNote(answer, QStringLiteral("NoteRepository.getDailyNote"));
    if (cache) {
        cache->putOne(QStringLiteral("note_detail"), note.id, answer);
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
        cache->putOne(QStringLiteral("note"), id, answer);
        cache->putOne(QStringLiteral("note_detail"), id, answer);
    }
    co_return note;
}

QCoro::Task<Note> putNote(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id,
                          std::optional<Json> body,
                          HttpMethod method = HttpMethod::put, QString action = QString())
{
    const Json answer =
        co_await sendApiRequestForJson(client, apiRequest(method, notePath(id) + action, std::move(body)));
    Note note = readNote(answer, QStringLiteral("NoteRepository.updateNote"));
    if (cache) {
        cache->putOne(QStringLiteral("note"), note.id, answer);
        cache->putOne(QStringLiteral("note_detail"), note.id, answer);
        const QString archived = QStringLiteral("note_archived");
        if (note.archivedAt && co_await cache->readOne(archived, note.id))
            cache->putOne(archived, note.id, answer);
    }
    co_return note;
}

QCoro::Task<Note> postNote(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, Json body)
{
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::post;
    options.path = QStringLiteral("/notes");
    options.body = JsonBody{std::move(body)};
    const Json answer = co_await sendApiRequestForJson(client, std::move(options));
    Note note = readNote(answer, QStringLiteral("NoteRepository.createNote"));
    if (cache)
        cache->putOne(QStringLiteral("note"), note.id, answer);
    co_return note;
}

} // namespace

QString notePath(const QString &id)
{
    return QStringLiteral("/notes/") + encodePathSegment(id);
}

Json noteUpdateBody(const UpdateNoteRequest &request)
{
    Json body = updateNoteRequestJson(request);
    if (request.clearProjectId.value_or(false) && !request.projectId)
        body["project_id"] = nullptr;
    return body;
}

NoteRepository::NoteRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, const Clock *clock)
    : m_client(std::move(client)), m_cache(std::move(cache)), m_clock(clock ? clock : &SystemClock::instance()),
      m_rollover(newJournalRolloverState())
{
}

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
    if (draft.content)
        body["content"] = toJson(*draft.content);
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::post;
    options.path = QStringLiteral("/notes/daily/") + formatDateKey(day);
    options.body = JsonBody{std::move(body)};
    const Json answer = co_await sendApiRequestForJson(m_client, std::move(options));
    Note note = readNote(answer, QStringLiteral("NoteRepository.createDailyNote"));
    if (cache) {
        cache->putOne(QStringLiteral("note_detail"), note.id, answer);
        co_await cache->rememberJournalDay(day, note.id);
    }
    co_return note;
}

QCoro::Task<Note> NoteRepository::updateNote(QString id, UpdateNoteRequest request) const
{
    return putNote(m_client, m_cache, std::move(id), noteUpdateBody(request));
}

QCoro::Task<Note> NoteRepository::updateNoteFields(QString id, Json body) const
{
    return putNote(m_client, m_cache, std::move(id), std::move(body));
}

QCoro::Task<> NoteRepository::deleteNote(QString id, qint64 expectedVersion) const
{
    Json body = Json::object();
    body["expected_version"] = expectedVersion;
    co_await sendApiRequest(m_client, apiRequest(HttpMethod::del, notePath(id), std::move(body)));
}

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

QCoro::Task<> NoteRepository::restoreNote(QString id) const
{
    co_await sendApiRequest(m_client, apiRequest(HttpMethod::post, notePath(id) + QStringLiteral("/restore")));
}

QCoro::Task<Note> NoteRepository::createNote(CreateNoteRequest request) const
{
    Json body = Json::object();
    body["id"] = toJson(request.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    body["title"] = toJson(request.title);
    body["content"] = toJson(request.content.value_or(QString()));
    if (request.contentDelta)
        body["content_delta"] = toJson(*request.contentDelta);
    body["area_id"] = request.areaId ? toJson(*request.areaId) : Json(nullptr);
    body["project_id"] = request.projectId ? toJson(*request.projectId) : Json(nullptr);
    body["is_pinned"] = request.isPinned;
    if (request.googleEventId)
        body["google_event_id"] = toJson(*request.googleEventId);
    return postNote(m_client, m_cache, std::move(body));
}

QCoro::Task<Note> NoteRepository::createNoteBeside(Note note, QString title, QString storedText) const
{
    CreateNoteRequest request;
    request.title = std::move(title);
    try {
        request.content = plainTextOfDocumentJson(parseJson(storedText));
    } catch (const std::exception &) {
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

const Provider<std::shared_ptr<NoteRepository>>
    noteRepositoryProvider(QStringLiteral("noteRepositoryProvider"), [](Ref &ref) {
        const CollectionReadContext context = ref.watch(collectionReadContextProvider);
        return std::make_shared<NoteRepository>(ref.watch(apiClientProvider), context.cache, context.clock);
    });

const FutureProviderFamily<std::optional<Note>, QString> noteDetailFullProvider(
    QStringLiteral("noteDetailFullProvider"), [](Ref ref, QString id) -> QCoro::Task<std::optional<Note>> {
        if (std::optional<Note> draft = ref.notifier(journalDraftsProvider).draft(id))
            co_return draft;
        const auto repository = ref.read(noteRepositoryProvider);
        co_return co_await repository->getNote(std::move(id));
    });

QString noteDisplayTitle(const Note &note)
{
    const QString title = note.title.trimmed();
    if (!title.isEmpty())
        return title;
    const QString firstLine = notePreviewText(note).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (firstLine.isEmpty())
        return QStringLiteral("Untitled note");
    if (firstLine.size() <= kTitleLineLimit)
        return firstLine;
    qsizetype cut = kTitleLineLimit;
    if (firstLine.at(cut - 1).isHighSurrogate())
        --cut;
    return firstLine.left(cut) + QChar(0x2026);
}

} // namespace quellory
