/*
 * Sends goal reads and writes over HTTP and turns the JSON answers into typed values. The
 * repository's methods are not coroutines themselves: they hand copies of the client and cache
 * pointers to free coroutines, so a request in flight does not need the repository to stay alive.
 * Writes that return a goal send, decode and then store, in that order, and an exception at one
 * step skips the rest. The goal list takes another path: the constructor wraps its fetch in a
 * collection descriptor, which decodes the raw rows with fromJson<Goal>.
 */
#include "features/goals/goal_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/goals/public/goal_words.h"
#include "features/tasks/public/task_repository.h"
#include "platform/http/http_client.h"

namespace quellory {

namespace {

const QString kGoalsPath = QStringLiteral("/goals");

QString label(const char *operation)
{
    return QStringLiteral("GoalRepository.") + QString::fromLatin1(operation);
}

Goal readGoal(const Json &answer, const QString &name)
{
    return decodeApiObject(answer, [](const Json &row) { return fromJson<Goal>(row); }, name);
}

// Decoding comes first, so an answer that cannot be read stores nothing.
Goal storeUnder(const QPointer<EntityCache> &cache, const QString &id, const Json &answer, const Goal &goal)
{
    // The cache can be destroyed while a request is in flight; the QPointer then reads as null and
    // the caller still gets its goal. What is stored is the raw answer, not the decoded Goal, so
    // fields that Goal does not model are kept in the row.
    if (cache)
        cache->putOne(QString::fromLatin1(kGoalKind), id, answer);
    return goal;
}

// Shared by the writes that answer with just a goal. The row is stored under the identifier the
// caller passed, not the one in the answer.
QCoro::Task<Goal> writeGoal(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id,
                            RequestOptions options, QString name)
{
    const Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    const Goal goal = readGoal(answer, name);
    co_return storeUnder(cache, id, answer, goal);
}

QCoro::Task<Goal> postGoal(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                           CreateGoalRequest request, std::optional<Goal> queuedRow)
{
    RequestOptions options = apiRequest(HttpMethod::post, kGoalsPath, goalCreateBody(request));
    // Only the extras are taken from the helper's result, so the method, path and body set above
    // stay as they are.
    if (queuedRow)
        options.extras = offlineQueueRequestOptions(false, toJson(*queuedRow)).extras;
    const Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    const Goal goal = readGoal(answer, label("createGoal"));
    // A create request may carry no identifier, so the key has to come from the decoded answer.
    co_return storeUnder(cache, goal.id, answer, goal);
}

QCoro::Task<Goal> readOne(std::shared_ptr<HttpClient> client, QString id)
{
    const Json answer = co_await sendApiRequestForJson(std::move(client), apiRequest(HttpMethod::get, goalPath(id)));
    co_return readGoal(answer, label("getGoal"));
}

QCoro::Task<> removeGoal(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    // A failed request throws here, so the row is removed only once the service has accepted the
    // deletion.
    co_await sendApiRequestForJson(std::move(client), apiRequest(HttpMethod::del, goalPath(id)));
    if (cache)
        cache->removeRow(QString::fromLatin1(kGoalKind), id);
}

QCoro::Task<CompleteGoalResult> postComplete(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                             QString id)
{
    const Json answer =
        co_await sendApiRequestForJson(std::move(client), apiRequest(HttpMethod::post, goalPath(id, QStringLiteral("/complete"))));
    // The goal's fields sit at the top level of the answer, beside "gamification", so the same
    // object is decoded as the goal and then searched for the award.
    CompleteGoalResult result{readGoal(answer, label("completeGoal")), std::nullopt};
    // The row is written before the award is looked at, so it does not depend on how that parse
    // turns out. The stored answer still includes its "gamification" key.
    storeUnder(cache, id, answer, result.goal);
    if (answer.is_object() && answer.contains("gamification"))
        result.gamification = tryParseXpAward(answer.at("gamification"));
    co_return result;
}

QCoro::Task<GoalTasksResponse> readTasks(std::shared_ptr<HttpClient> client, QString id)
{
    const Json answer =
        co_await sendApiRequestForJson(std::move(client), apiRequest(HttpMethod::get, goalPath(id, QStringLiteral("/tasks"))));
    co_return decodeApiObject(
        answer, [](const Json &row) { return fromJson<GoalTasksResponse>(row); }, label("getGoalTasks"));
}

QCoro::Task<std::vector<GoalProgressEntry>> readHistory(std::shared_ptr<HttpClient> client, QString id)
{
    const Json answer =
        co_await sendApiRequestForJson(std::move(client), apiRequest(HttpMethod::get, goalPath(id, QStringLiteral("/progress"))));
    co_return decodeApiList(
        answer, [](const Json &row) { return fromJson<GoalProgressEntry>(row); }, label("getProgressHistory"));
}

QCoro::Task<> postOrder(std::shared_ptr<HttpClient> client, QStringList ids)
{
    // Starting from an explicit array makes an empty list go out as [], where a default Json would
    // be null. The identifiers keep the caller's order, and the stored goal rows are not touched.
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id.toStdString());
    co_await sendApiRequestForJson(std::move(client), apiRequest(HttpMethod::post, kGoalsPath + QStringLiteral("/reorder"),
                                               Json{{"goal_ids", std::move(list)}}));
}

QCoro::Task<std::vector<Json>> fetchGoalRows(std::shared_ptr<HttpClient> client, RequestContext context)
{
    const CollectionEntry &entry = collectionEntry(QString::fromLatin1(kGoalKind));
    // The context fills blank options first; method, path and query are set afterwards, so the
    // catalog entry's values win over anything the context put there.
    RequestOptions options = context.apply(RequestOptions());
    options.method = HttpMethod::get;
    options.path = entry.path;
    options.query = entry.query;
    const Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    co_return goalListRows(answer);
}

} // namespace

// The suffix is appended as it is and must bring its own slash: goalPath("7", "/tasks") gives
// "/goals/7/tasks". Only the identifier is encoded, which keeps a slash inside it from adding a
// path segment.
QString goalPath(const QString &id, const QString &suffix)
{
    return kGoalsPath + QLatin1Char('/') + encodePathSegment(id) + suffix;
}

std::vector<Json> goalListRows(const Json &answer)
{
    const QString name = QString::fromLatin1("GoalRepository.goals");
    // {"goals": []} passes this test, while a bare [] or {"goals": null} throws. The checks run
    // left to right, so at() is reached only when the key exists.
    if (!answer.is_object() || !answer.contains("goals") || !answer.at("goals").is_array())
        throw ApiError::unreadableResponse(name + QStringLiteral(": expected an object with a list under \"goals\""));
    // Rows are passed on as raw JSON; turning them into Goal is left to the fromJson<Goal> given
    // to the descriptor.
    return decodeApiList(answer.at("goals"), [](const Json &row) { return row; }, name);
}

// m_cache is copied from the context in the initializer list, before the body moves the context
// into the descriptor.
GoalRepository::GoalRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context)
    : m_client(std::move(client)), m_cache(context.cache)
{
    // Captures the client instead of this, because goals() shares the descriptor and a holder may
    // keep it longer than the repository. The lambda is no coroutine: it passes the client by
    // value to fetchGoalRows, whose frame then keeps it alive.
    CollectionFetch fetch = [client = m_client](RequestContext request) {
        return fetchGoalRows(client, std::move(request));
    };
    m_goals = describeCollection<Goal>(collectionEntry(QString::fromLatin1(kGoalKind)), std::move(context),
                                       std::move(fetch), fromJson<Goal>);
}

QCoro::Task<Goal> GoalRepository::createGoal(CreateGoalRequest request, std::optional<Goal> queuedRow) const
{
    return postGoal(m_client, m_cache, std::move(request), std::move(queuedRow));
}

QCoro::Task<Goal> GoalRepository::getGoal(QString id) const
{
    return readOne(m_client, std::move(id));
}

QCoro::Task<Goal> GoalRepository::updateGoal(QString id, UpdateGoalRequest request) const
{
    // The path must be built while id still holds its text, since the next statement moves id into
    // the coroutine. The other methods that call writeGoal depend on the same order.
    RequestOptions options = apiRequest(HttpMethod::put, goalPath(id), goalUpdateBody(request));
    return writeGoal(m_client, m_cache, std::move(id), std::move(options), label("updateGoal"));
}

QCoro::Task<> GoalRepository::deleteGoal(QString id) const
{
    return removeGoal(m_client, m_cache, std::move(id));
}

QCoro::Task<CompleteGoalResult> GoalRepository::completeGoal(QString id) const
{
    // Does not go through writeGoal, because the answer yields an award as well as a goal.
    return postComplete(m_client, m_cache, std::move(id));
}

QCoro::Task<Goal> GoalRepository::uncompleteGoal(QString id) const
{
    RequestOptions options = apiRequest(HttpMethod::post, goalPath(id, QStringLiteral("/uncomplete")));
    return writeGoal(m_client, m_cache, std::move(id), std::move(options), label("uncompleteGoal"));
}

QCoro::Task<Goal> GoalRepository::archiveGoal(QString id) const
{
    RequestOptions options = apiRequest(HttpMethod::post, goalPath(id, QStringLiteral("/archive")));
    return writeGoal(m_client, m_cache, std::move(id), std::move(options), label("archiveGoal"));
}

QCoro::Task<Goal> GoalRepository::unarchiveGoal(QString id) const
{
    RequestOptions options = apiRequest(HttpMethod::post, goalPath(id, QStringLiteral("/unarchive")));
    return writeGoal(m_client, m_cache, std::move(id), std::move(options), label("unarchiveGoal"));
}

QCoro::Task<GoalTasksResponse> GoalRepository::getGoalTasks(QString id) const
{
    return readTasks(m_client, std::move(id));
}

QCoro::Task<std::vector<GoalProgressEntry>> GoalRepository::getProgressHistory(QString id) const
{
    return readHistory(m_client, std::move(id));
}

QCoro::Task<Goal> GoalRepository::updateProgress(QString id, GoalProgressRequest request) const
{
    RequestOptions options = apiRequest(HttpMethod::post, goalPath(id, QStringLiteral("/progress")), goalProgressBody(request));
    return writeGoal(m_client, m_cache, std::move(id), std::move(options), label("updateProgress"));
}

QCoro::Task<> GoalRepository::reorderGoals(QStringList ids) const
{
    return postOrder(m_client, std::move(ids));
}

const Provider<std::shared_ptr<GoalRepository>>
    goalRepositoryProvider(QStringLiteral("goalRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<GoalRepository>(ref.watch(apiClientProvider),
                                                ref.watch(collectionReadContextProvider));
    });

const CollectionDescriptorProvider<Goal> goalsCollection(QStringLiteral("goalsCollection"), [](Ref &ref) {
    // The lambda returns by value, so the descriptor's shared_ptr is copied out of the repository
    // and stays valid after that repository is replaced.
    return ref.watch(goalRepositoryProvider)->goals();
});

} // namespace quellory
