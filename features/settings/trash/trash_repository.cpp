/*
 * Reads, deletes from and empties the trash through the service's "/trash" path. The public
 * methods are thin: they pass a copy of the client to the coroutines above them, which build the
 * request, await it and decode the answer. A failed request is not caught here, so it reaches the
 * awaiting caller.
 */
#include "features/settings/public/trash_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "platform/http/http_client.h"

namespace quellory {

namespace {

const QString kTrashPath = QStringLiteral("/trash");

RequestOptions neverQueued(HttpMethod method, QString path)
{
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = method;
    options.path = std::move(path);
    return options;
}

// Takes the client by value so that the coroutine keeps it alive even if the repository goes away
// during the request.
QCoro::Task<TrashList> fetchList(std::shared_ptr<HttpClient> client)
{
    RequestOptions options;
    options.path = kTrashPath;
    options.query.add(QStringLiteral("limit"), QString::number(TrashRepository::kListLimit));
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json &body = response.json();
    const QString label = QStringLiteral("TrashRepository.list");
    // A body that is no object or lacks "items" becomes a null value, leaving the verdict to the
    // decoder.
    const Json items = body.is_object() && body.contains("items") ? body.at("items") : Json();
    TrashList list = decodeApiList(items, readTrashItem, label);
    co_return list;
}

QCoro::Task<> deleteOne(std::shared_ptr<HttpClient> client, QString kind, QString id)
{
    // The parts are encoded one by one and the slashes added outside: kind "task" with id "42"
    // gives "/trash/task/42".
    QString path = kTrashPath + QLatin1Char('/') + encodePathSegment(kind) + QLatin1Char('/') +
                   encodePathSegment(id);
    co_await sendApiRequest(std::move(client), neverQueued(HttpMethod::del, std::move(path)));
}

QCoro::Task<qint64> emptyAll(std::shared_ptr<HttpClient> client)
{
    const Response response = co_await sendApiRequest(std::move(client), neverQueued(HttpMethod::del, kTrashPath));
    const Json &body = response.json();
    // The request has already succeeded here, so 0 can also mean that the service gave no numeric
    // count: {"deleted": 12} gives 12, {"deleted": "12"} gives 0.
    if (!body.is_object() || !body.contains("deleted") || !body.at("deleted").is_number())
        co_return 0;
    co_return body.at("deleted").get<qint64>();
}

} // namespace

TrashItem readTrashItem(const Json &json)
{
    return fromJson<TrashItem>(json);
}

TrashRepository::TrashRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<TrashList> TrashRepository::list() const
{
    return fetchList(m_client);
}

QCoro::Task<> TrashRepository::deleteForever(QString kind, QString id) const
{
    return deleteOne(m_client, std::move(kind), std::move(id));
}

QCoro::Task<qint64> TrashRepository::emptyTrash() const
{
    return emptyAll(m_client);
}

// Watching the client provider means that a replaced client also yields a new repository.
const Provider<std::shared_ptr<TrashRepository>> trashRepositoryProvider(
    QStringLiteral("trashRepositoryProvider"),
    [](Ref &ref) { return std::make_shared<TrashRepository>(ref.watch(apiClientProvider)); });

} // namespace quellory
