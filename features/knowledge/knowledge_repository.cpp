#include "features/knowledge/knowledge_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "platform/http/http_client.h"

namespace quellory {

namespace {

QString label(const char *operation)
{
    return QStringLiteral("KnowledgeRepository.") + QString::fromLatin1(operation);
}

// Identifiers come from service answers; encoding keeps them one path segment each.
QString entityPath(const QString &id, const QString &suffix = {})
{
    return QStringLiteral("/knowledge/entities/") + encodePathSegment(id) + suffix;
}

// Writes whose answer must be the fresh state, never an "already applied" stand-in.
RequestOptions freshAnswer(HttpMethod method, QString path)
{
    RequestOptions options = apiRequest(method, std::move(path));
    options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    return options;
}

template <typename T> T readObject(const Json &answer, const char *operation)
{
    return decodeApiObject(answer, [](const Json &row) { return fromJson<T>(row); }, label(operation));
}

template <typename T> RecordList<T> readList(const Json &answer, const char *operation)
{
    const auto values = decodeApiList(answer, [](const Json &row) { return fromJson<T>(row); }, label(operation));
    RecordList<T> list;
    for (const T &value : values)
        list.append(std::make_shared<const T>(value));
    return list;
}

QCoro::Task<Json> send(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    co_return answer;
}

QCoro::Task<ProfileSummaryResponse> readSummary(std::shared_ptr<HttpClient> client)
{
    const Json answer = co_await send(std::move(client), apiRequest(HttpMethod::get, QStringLiteral("/knowledge/profile/summary")));
    co_return readObject<ProfileSummaryResponse>(answer, "profileSummary");
}

QCoro::Task<RecordList<KnowledgeEntity>> readEntities(std::shared_ptr<HttpClient> client)
{
    const Json answer = co_await send(std::move(client), apiRequest(HttpMethod::get, QStringLiteral("/knowledge/entities")));
    co_return readList<KnowledgeEntity>(answer, "entities");
}

QCoro::Task<KnowledgeEntity> sendPin(std::shared_ptr<HttpClient> client, QString id, bool pinned)
{
    const Json answer = co_await send(
        std::move(client), freshAnswer(pinned ? HttpMethod::post : HttpMethod::del, entityPath(id, QStringLiteral("/pin"))));
    co_return readObject<KnowledgeEntity>(answer, pinned ? "pin" : "unpin");
}

QCoro::Task<> sendDelete(std::shared_ptr<HttpClient> client, QString id)
{
    co_await sendApiRequest(std::move(client), apiRequest(HttpMethod::del, entityPath(id)));
}

QCoro::Task<qint64> sendClearAll(std::shared_ptr<HttpClient> client)
{
    const Json answer = co_await send(std::move(client), freshAnswer(HttpMethod::del, QStringLiteral("/knowledge/entities/all")));
    const auto count = answer.is_object() ? answer.find("deleted_count") : answer.end();
    if (!answer.is_object() || count == answer.end() || !count->is_number_integer())
        throw ApiError::unreadableResponse(label("clearAll") + QStringLiteral(": \"deleted_count\" is not an integer"));
    co_return count->get<qint64>();
}

QCoro::Task<RecordList<KnowledgePatch>> readPatches(std::shared_ptr<HttpClient> client)
{
    const Json answer = co_await send(std::move(client), apiRequest(HttpMethod::get, QStringLiteral("/knowledge/patches")));
    co_return readList<KnowledgePatch>(answer, "patches");
}

QCoro::Task<PatchStatsResponse> readStats(std::shared_ptr<HttpClient> client)
{
    const Json answer = co_await send(std::move(client), apiRequest(HttpMethod::get, QStringLiteral("/knowledge/patches/stats")));
    co_return readObject<PatchStatsResponse>(answer, "patchStats");
}

QCoro::Task<std::optional<KnowledgeEntity>> sendReview(std::shared_ptr<HttpClient> client, QString id,
                                                       ReviewAction action)
{
    const Json body = {{"action", enumToJson(action)}};
    const Json answer = co_await send(
        std::move(client), apiRequest(HttpMethod::post, QStringLiteral("/knowledge/patches/") + encodePathSegment(id), body));
    if (answer.is_null())
        co_return std::nullopt;
    co_return readObject<KnowledgeEntity>(answer, "reviewPatch");
}

} // namespace

KnowledgeRepository::KnowledgeRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<ProfileSummaryResponse> KnowledgeRepository::profileSummary() const
{
    return readSummary(m_client);
}

QCoro::Task<RecordList<KnowledgeEntity>> KnowledgeRepository::entities() const
{
    return readEntities(m_client);
}

QCoro::Task<KnowledgeEntity> KnowledgeRepository::pin(QString id) const
{
    return sendPin(m_client, std::move(id), true);
}

QCoro::Task<KnowledgeEntity> KnowledgeRepository::unpin(QString id) const
{
    return sendPin(m_client, std::move(id), false);
}

QCoro::Task<> KnowledgeRepository::deleteEntity(QString id) const
{
    return sendDelete(m_client, std::move(id));
}

QCoro::Task<qint64> KnowledgeRepository::clearAll() const
{
    return sendClearAll(m_client);
}

QCoro::Task<RecordList<KnowledgePatch>> KnowledgeRepository::patches() const
{
    return readPatches(m_client);
}

QCoro::Task<PatchStatsResponse> KnowledgeRepository::patchStats() const
{
    return readStats(m_client);
}

QCoro::Task<std::optional<KnowledgeEntity>> KnowledgeRepository::reviewPatch(QString id, ReviewAction action) const
{
    return sendReview(m_client, std::move(id), action);
}

const Provider<std::shared_ptr<KnowledgeRepository>> knowledgeRepositoryProvider(
    QStringLiteral("knowledgeRepositoryProvider"),
    [](Ref &ref) { return std::make_shared<KnowledgeRepository>(ref.watch(apiClientProvider)); });

} // namespace quellory
