/*
 * Turns task operations into service requests, decodes the answers and keeps the local cache in
 * step with them. The public methods only build a request and pass it, with a shared reference to
 * the repository's parts, to a free coroutine that sends, decodes and then stores. Decoding comes
 * before storing, so an answer that fails to decode leaves its row unwritten. Single-row changes
 * and reorders also ask the today widget to reload, if a reload function was provided. The
 * providers at the end build the repository and serve counts through it.
 */
#include "features/tasks/public/task_repository.h"

#include "features/tasks/domain/recurrence_rule.h"
#include "features/tasks/public/task_json.h"
#include "features/tasks/domain/task_update_request.h"

#include "core/api/api_request.h"
#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/idempotency_interceptor.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/store/collections/collection_providers.h"

#include <cmath>
#include <stdexcept>

namespace quellory {

// Coroutines hold this through a shared pointer of their own, so a call in flight can outlive the
// repository that started it. It is const because several calls may use it at once.
struct TaskRepository::Shared {
    TaskRepositoryParts parts;
};

namespace {

using Shared = TaskRepository::Shared;
using SharedRef = std::shared_ptr<const Shared>;

const QString kTaskKind = QString::fromLatin1(TaskRepository::kTaskKind);

QString label(const char *method)
{
    return QStringLiteral("TaskRepository.") + QString::fromLatin1(method);
}

QString taskPath(const QString &id, const QString &suffix = {})
{
    // The id is encoded as one path segment, while the suffix is appended as it is and must bring
    // its own slash: "a1" with "/complete" gives "/tasks/a1/complete".
    return QStringLiteral("/tasks/") + encodePathSegment(id) + suffix;
}

RequestOptions requestOf(HttpMethod method, QString path, RequestBody body = NoBody{}, QueryParameters query = {})
{
    RequestOptions options;
    options.method = method;
    options.path = std::move(path);
    options.body = std::move(body);
    options.query = std::move(query);
    return options;
}

QCoro::Task<Response> send(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    return sendApiRequest(std::move(client), std::move(options));
}

// The value under `key` of an object answer; null for anything else.
Json memberOf(const Json &answer, const char *key)
{
    // Returns a copy, so the value stays valid apart from the answer. A missing key and an
    // explicit null look the same to callers, which is what lets them treat both as "not sent".
    if (!answer.is_object())
        return nullptr;
    auto found = answer.find(key);
    return found == answer.end() ? Json(nullptr) : *found;
}

bool isMissingOrNull(const Json &answer, const char *key)
{
    return memberOf(answer, key).is_null();
}

qint64 truncatedNumber(const Json &object, const char *key)
{
    // A missing key throws from at(), and a value of another kind throws below. Fractions are cut
    // toward zero: 3.9 gives 3 and -3.9 gives -3.
    const Json &value = object.at(key);
    if (!value.is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a number, got " +
                                    jsonKindPhrase(value).toStdString());
    return qint64(std::trunc(value.get<double>()));
}

QString requiredText(const Json &object, const char *key)
{
    const Json &value = object.at(key);
    if (!value.is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a text, got " +
                                    jsonKindPhrase(value).toStdString());
    return QString::fromStdString(value.get<std::string>());
}

TaskCounts readCounts(const Json &object)
{
    // The order follows the fields of TaskCounts: completed first, then total. Both keys are
    // required.
    return {truncatedNumber(object, "completed"), truncatedNumber(object, "total")};
}

Json withoutKey(Json object, const char *key)
{
    // Works on its own copy, so the caller's answer keeps the key and can still be read for it
    // afterwards.
    object.erase(key);
    return object;
}

QString utcIso(const DateTime &time)
{
    return time.toUtc().toIso8601String();
}

Task decodeTask(const Shared &shared, const Json &body, const QString &labelText)
{
    return decodeApiObject(body, shared.parts.json.readTask, labelText);
}

std::vector<Task> decodeTasks(const Shared &shared, const Json &body, const QString &labelText)
{
    return decodeApiList(body, shared.parts.json.readTask, labelText);
}

void putTask(const Shared &shared, const QString &id, const Json &row)
{
    // The cache and the widget reload are independent and both optional: without a cache the
    // widget is still asked to reload. The cache is written first, so the reload comes after the
    // new row was handed over.
    if (shared.parts.cache)
        shared.parts.cache->putOne(kTaskKind, id, row);
    if (shared.parts.reloadTodayWidget)
        shared.parts.reloadTodayWidget();
}

void removeTask(const Shared &shared, const QString &id)
{
    if (shared.parts.cache)
        shared.parts.cache->removeRow(kTaskKind, id);
    if (shared.parts.reloadTodayWidget)
        shared.parts.reloadTodayWidget();
}

void upsertTasks(const Shared &shared, const std::vector<Task> &tasks, const Json &rows,
                 const std::function<bool(const Task &)> &keep)
{
    // Row i must belong to task i, so both lists need the same length and order. The raw rows are
    // stored, not re-encoded tasks. If an id appears twice, the later row wins, and when nothing
    // passes the filter the cache is not touched.
    std::map<QString, Json> documents;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (keep(tasks[i]))
            documents[tasks[i].id] = rows[i];
    }
    if (shared.parts.cache && !documents.empty())
        shared.parts.cache->upsertMany(kTaskKind, documents);
}

std::vector<Task> subtasksOf(const Shared &shared, const Json &answer, const QString &operation)
{
    const Json rows = memberOf(answer, "subtasks");
    // An answer without subtasks is normal and gives an empty list with no cache write. The
    // operation name only goes into the label, for example
    // "TaskRepository.skipOccurrence.subtasks".
    if (rows.is_null())
        return {};
    auto subtasks = decodeTasks(shared, rows, QStringLiteral("TaskRepository.") + operation +
                                                  QStringLiteral(".subtasks"));
    upsertTasks(shared, subtasks, rows, [](const Task &) { return true; });
    return subtasks;
}

// A request whose answer is one task, cached under `cacheId` (or the answer's own id when empty).
QCoro::Task<Task> sendForTask(SharedRef shared, RequestOptions options, QString labelText, bool cache,
                              QString cacheId)
{
    // The response is held in a local for the whole function because its JSON is used twice, once
    // to decode and once to store.
    const Response response = co_await send(shared->parts.client, std::move(options));
    Task task = decodeTask(*shared, response.json(), labelText);
    // Callers that name an id in the path pass it as the cache key, so the row replaces the one
    // they asked about. An empty key, as for a created task, takes the id the service answered
    // with.
    if (cache)
        putTask(*shared, cacheId.isEmpty() ? task.id : cacheId, response.json());
    co_return task;
}

TaskCompletionResult readCompletion(const Shared &shared, const QString &id, const Response &response)
{
    const Json &answer = response.json();
    TaskCompletionResult result;
    // When the idempotency layer reports the request as already applied, the answer is the bare
    // task instead of an object with a "task" member. The other result fields then keep their
    // defaults: no subtasks, no completed instance and no award are read.
    if (responseIdempotencyApplied(response)) {
        result.task = decodeTask(shared, answer, label("completeTask.applied"));
        putTask(shared, id, answer);
        return result;
    }
    const Json taskRow = memberOf(answer, "task");
    result.task = decodeTask(shared, taskRow, label("completeTask.task"));
    putTask(shared, result.task.id, taskRow);
    result.subtasks = subtasksOf(shared, answer, QStringLiteral("completeTask"));
    // Present only when the completion left a separate finished task behind. It is cached under
    // its own id, next to the main task's row.
    const Json instanceRow = memberOf(answer, "completed_instance");
    if (!instanceRow.is_null()) {
        result.completedInstance = decodeTask(shared, instanceRow, label("completeTask.completedInstance"));
        putTask(shared, result.completedInstance->id, instanceRow);
    }
    result.xpAward = tryParseXpAward(memberOf(answer, "gamification"));
    const Json transitioned = memberOf(answer, "transitioned");
    // Only an explicit false counts as no transition. A missing key, null or a value of another
    // kind all give true.
    result.transitioned = !(transitioned.is_boolean() && !transitioned.get<bool>());
    return result;
}

RequestOptions completionRequest(const QString &id, const std::optional<DateTime> &expectedDueDate)
{
    // Without an expected due date the request has no body at all, rather than an empty object.
    // With one, the time is converted to UTC before it is written.
    RequestBody body = NoBody{};
    if (expectedDueDate) {
        Json object = Json::object();
        object["expected_due_date"] = utcIso(*expectedDueDate).toStdString();
        body = JsonBody{object};
    }
    return requestOf(HttpMethod::post, taskPath(id, QStringLiteral("/complete")), std::move(body));
}

// Coroutines below take their request ready-made: g++ 12 mishandles temporaries built inside co_await.
QCoro::Task<TaskCompletionResult> completeTaskCall(SharedRef shared, QString id, RequestOptions options)
{
    const Response response = co_await send(shared->parts.client, std::move(options));
    TaskCompletionResult result = readCompletion(*shared, id, response);
    co_return result;
}

TaskAdvanceResult readAdvance(const Shared &shared, const QString &id, const Json &answer, const char *operation)
{
    const QString name = QString::fromLatin1(operation);
    TaskAdvanceResult result;
    // Here the answer itself is the task and carries its subtasks inside. They are stripped from
    // the stored row and cached as rows of their own, so no second copy of them sits in the
    // parent's row.
    result.task = decodeTask(shared, answer, label(operation));
    putTask(shared, id, withoutKey(answer, "subtasks"));
    result.subtasks = subtasksOf(shared, answer, name);
    return result;
}

QCoro::Task<TaskAdvanceResult> advanceCall(SharedRef shared, QString id, RequestOptions options,
                                           const char *operation)
{
    // The operation name is a plain pointer kept across the wait, so callers must pass text that
    // lives on, such as a string literal.
    const Response response = co_await send(shared->parts.client, std::move(options));
    TaskAdvanceResult result = readAdvance(*shared, id, response.json(), operation);
    co_return result;
}

Json reorderBody(const QStringList &taskIds, const std::optional<QString> &projectId)
{
    Json ids = Json::array();
    for (const auto &taskId : taskIds)
        ids.push_back(taskId.toStdString());
    Json body = Json::object();
    body["task_ids"] = std::move(ids);
    // The project has three states: absent leaves the key out, an empty string sends null, and any
    // other text is sent as the id. So nullopt gives only "task_ids", while "" adds "project_id":
    // null.
    if (projectId)
        body["project_id"] = projectId->isEmpty() ? Json(nullptr) : Json(projectId->toStdString());
    return body;
}

QCoro::Task<std::vector<Task>> reorderCall(SharedRef shared, RequestOptions options)
{
    const Response response = co_await send(shared->parts.client, std::move(options));
    // A replayed reorder returns no tasks, and neither the cache nor the widget is touched.
    // Callers must not read an empty result as an empty list of tasks.
    if (responseIdempotencyApplied(response)) {
        std::vector<Task> none;
        co_return none;
    }
    const Json rows = memberOf(response.json(), "tasks");
    std::vector<Task> tasks = decodeTasks(*shared, rows, label("reorderTasks"));
    // Completed tasks live in the history lists, not in the active collection.
    upsertTasks(*shared, tasks, rows, [](const Task &task) { return !task.completedAt.has_value(); });
    // One reload after the whole batch: the batch write does not trigger it by itself, unlike
    // putTask.
    if (shared->parts.reloadTodayWidget)
        shared->parts.reloadTodayWidget();
    co_return tasks;
}

QueryParameters completedQuery(const std::optional<DateTime> &before, int offset, const CompletedScope &scope)
{
    QueryParameters query{{QStringLiteral("status"), QStringLiteral("completed")},
                          {QStringLiteral("sort"), QStringLiteral("completed_at")},
                          {QStringLiteral("order"), QStringLiteral("desc")},
                          {QStringLiteral("offset"), QString::number(offset)},
                          {QStringLiteral("limit"), QString::number(kCompletedPageSize)}};
    // The optional conditions come after the fixed ones. A scope that is neither inbox nor project
    // adds no filter, so completed tasks from everywhere are asked for.
    if (before)
        query.add(QStringLiteral("completed_before"), utcIso(*before));
    if (scope.kind == CompletedScope::Kind::inbox)
        query.add(QStringLiteral("filter"), QStringLiteral("inbox"));
    else if (scope.kind == CompletedScope::Kind::project)
        query.add(QStringLiteral("project_id"), scope.projectId);
    return query;
}

CompletedTasksPage readCompletedPage(const Shared &shared, const Json &answer)
{
    CompletedTasksPage page;
    const Json rows = memberOf(answer, "tasks");
    if (!rows.is_null())
        page.tasks = decodeTasks(shared, rows, label("getCompletedTasks"));
    // Without a total the number of rows on this page stands in: 20 rows and no "total" give 20,
    // whatever the offset was. A total that is present but not a number is an error, not a reason
    // to fall back.
    page.total = isMissingOrNull(answer, "total")
                     ? qint64(page.tasks.size())
                     : decodeApiObject(answer, [](const Json &object) { return truncatedNumber(object, "total"); },
                                       label("getCompletedTasks"));
    const Json hasMore = memberOf(answer, "has_more");
    // A missing or null flag means no further page, so paging stops instead of asking again.
    page.hasMore = hasMore.is_null() ? false
                                     : decodeApiObject(answer, [](const Json &object) {
                                           return object.at("has_more").get<bool>();
                                       }, label("getCompletedTasks"));
    return page;
}

QCoro::Task<CompletedTasksPage> completedCall(SharedRef shared, RequestOptions options)
{
    const Response response = co_await send(shared->parts.client, std::move(options));
    CompletedTasksPage page = readCompletedPage(*shared, response.json());
    co_return page;
}

RequestOptions countRequest(const std::optional<QString> &projectId, const std::optional<QString> &parentId)
{
    QueryParameters query;
    // The conditions are independent: both may be sent, and with neither the request counts
    // without a restriction. An empty string that is set is still sent as an empty parameter.
    if (projectId)
        query.add(QStringLiteral("project_id"), *projectId);
    if (parentId)
        query.add(QStringLiteral("parent_id"), *parentId);
    return requestOf(HttpMethod::get, QStringLiteral("/tasks/count"), NoBody{}, std::move(query));
}

QCoro::Task<TaskCounts> countCall(SharedRef shared, RequestOptions options)
{
    const Response response = co_await send(shared->parts.client, std::move(options));
    TaskCounts counts = decodeApiObject(response.json(), readCounts, label("countTasks"));
    co_return counts;
}

std::map<QString, TaskCounts> readProjectCounts(const Json &answer)
{
    const QString labelText = label("countTasksByProject");
    const auto readAll = [&labelText](const Json &object) {
        std::map<QString, TaskCounts> counts;
        const Json rows = memberOf(object, "counts");
        // No "counts" is accepted as an empty map, whereas a row lacking its project id or a count
        // throws. If a project appears twice, the later row wins.
        if (rows.is_null())
            return counts;
        const auto read = [](const Json &row) { return std::pair(requiredText(row, "project_id"), readCounts(row)); };
        for (auto &[projectId, value] : decodeApiList(rows, read, labelText + QStringLiteral(".counts")))
            counts[projectId] = value;
        return counts;
    };
    return decodeApiObject(answer, readAll, labelText);
}

QCoro::Task<std::map<QString, TaskCounts>> projectCountsCall(SharedRef shared, RequestOptions options)
{
    const Response response = co_await send(shared->parts.client, std::move(options));
    std::map<QString, TaskCounts> counts = readProjectCounts(response.json());
    co_return counts;
}

std::map<QString, qint64> readCompletionCounts(const Json &answer)
{
    const auto readAll = [](const Json &object) {
        std::map<QString, qint64> counts;
        const Json days = memberOf(object, "counts");
        // Stricter than the project counts: a missing or null "counts" fails here, because
        // memberOf gives null and null is no object.
        if (!days.is_object())
            throw std::invalid_argument("\"counts\" must be an object, got " +
                                        jsonKindPhrase(days).toStdString());
        // The keys are kept as the service wrote them, and days it leaves out get no entry. A
        // caller looking one up must treat a missing key as its own case.
        for (auto day = days.begin(); day != days.end(); ++day)
            counts[QString::fromStdString(day.key())] = truncatedNumber(days, day.key().c_str());
        return counts;
    };
    return decodeApiObject(answer, readAll, label("completionCounts"));
}

QCoro::Task<std::map<QString, qint64>> completionCountsCall(SharedRef shared, RequestOptions options)
{
    const Response response = co_await send(shared->parts.client, std::move(options));
    std::map<QString, qint64> counts = readCompletionCounts(response.json());
    co_return counts;
}

QCoro::Task<std::vector<EntityVersion>> versionsCall(SharedRef shared, RequestOptions options)
{
    // Versions are only decoded and returned. They never enter the task cache, so an old state
    // cannot replace the current row.
    const Response response = co_await send(shared->parts.client, std::move(options));
    std::vector<EntityVersion> versions =
        decodeApiList(response.json(), fromJson<EntityVersion>, label("getTaskVersions"));
    co_return versions;
}

QCoro::Task<TaskVersionDetail> versionCall(SharedRef shared, RequestOptions options)
{
    const Response response = co_await send(shared->parts.client, std::move(options));
    TaskVersionDetail detail = decodeApiObject(response.json(), fromJson<TaskVersionDetail>, label("getTaskVersion"));
    co_return detail;
}

RequestOptions deleteRequest(const QString &id, qint64 expectedVersion)
{
    Json body = Json::object();
    // The version the caller last saw goes in the body of the DELETE request, so the body is
    // required here.
    body["expected_version"] = expectedVersion;
    return requestOf(HttpMethod::del, taskPath(id), JsonBody{body});
}

// A task already gone at the service (deleted on another device, or never stored there) is as deleted
// as this call would leave it, as a replayed delete settles it: restoring it on screen would show a
// task the service will never send again.
QCoro::Task<> deleteCall(SharedRef shared, QString id, RequestOptions options)
{
    try {
        co_await send(shared->parts.client, std::move(options));
    } catch (const ApiError &error) {
        // Only 404 and 410 count as done and go on to the cache removal. Any other status, such as
        // 409, is rethrown first, so the cached row stays in place.
        if (error.statusCode != 404 && error.statusCode != 410)
            throw;
    }
    removeTask(*shared, id);
}

QCoro::Task<std::optional<Task>> cachedTaskCall(SharedRef shared, QString id)
{
    if (!shared->parts.cache)
        co_return std::nullopt;
    const std::optional<Json> row = co_await shared->parts.cache->readOne(kTaskKind, id);
    // No cache and no row both give nullopt, without a request to the service. A stored row that
    // cannot be read is not turned into nullopt; the reader's exception goes to the caller.
    if (!row)
        co_return std::nullopt;
    std::optional<Task> task = shared->parts.json.readTask(*row);
    co_return task;
}

} // namespace

std::optional<XpAwardResult> tryParseXpAward(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    // The award is an extra on a completion, so a malformed one is dropped instead of failing a
    // call whose task was already read and cached.
    try {
        return fromJson<XpAwardResult>(value);
    } catch (...) {
        return std::nullopt;
    }
}

TaskJsonCodec TaskJsonCodec::forZone(std::function<UserTimeZoneSetting()> zone)
{
    // An empty function would throw when called, so a default setting takes its place.
    if (!zone)
        zone = [] { return UserTimeZoneSetting{}; };
    TaskJsonCodec codec;
    codec.readTask = taskFromJson;
    codec.writeTask = taskToJson;
    codec.createBody = createTaskBody;
    // The zone is asked for on each patch, not once here, so a codec built early still uses the
    // setting valid at the time of the edit.
    codec.patchBody = [zone](const UpdateTaskRequest &request) { return updateTaskPatchJson(request, zone()); };
    codec.recurrenceBody = recurrenceReplaceJson;
    codec.queuedBase = queuedBaseJson;
    return codec;
}

TaskRepository::TaskRepository(TaskRepositoryParts parts)
    : m_shared(std::make_shared<const Shared>(Shared{std::move(parts)}))
{
}

QCoro::Task<Task> TaskRepository::getTask(QString id) const
{
    // The one task request here that does not write the cache. The conflict refresh relies on it
    // too and places the fetched task itself.
    return sendForTask(m_shared, requestOf(HttpMethod::get, taskPath(id)), label("getTask"), false, {});
}

QCoro::Task<Task> TaskRepository::createTask(CreateTaskRequest request, Task optimisticTask) const
{
    const auto &json = m_shared->parts.json;
    // These options already carry the offline queue's settings and the optimistic row, so method,
    // path and body are filled in on top. Building them with requestOf instead would lose that
    // data.
    RequestOptions options = offlineQueueRequestOptions(request.neverQueueOffline, json.writeTask(optimisticTask));
    options.method = HttpMethod::post;
    options.path = QStringLiteral("/tasks");
    options.body = JsonBody{json.createBody(request)};
    return sendForTask(m_shared, std::move(options), label("createTask"), true, {});
}

QCoro::Task<Task> TaskRepository::updateTask(QString id, UpdateTaskRequest request) const
{
    const auto &json = m_shared->parts.json;
    RequestOptions options = requestOf(HttpMethod::put, taskPath(id), JsonBody{json.patchBody(request)});
    // The state the edit started from travels beside the request, not in its body. Without it the
    // update is still sent, only with no base attached.
    if (request.editedFrom)
        options.extras.set(QStringLiteral("queuedBase"), json.queuedBase(*request.editedFrom));
    return sendForTask(m_shared, std::move(options), label("updateTask"), true, id);
}

QCoro::Task<> TaskRepository::deleteTask(QString id, qint64 expectedVersion) const
{
    // The request is built before the id is moved away; the other order would put an emptied id
    // into the path. The same holds for completion, un-advance and skip.
    auto options = deleteRequest(id, expectedVersion);
    return deleteCall(m_shared, std::move(id), std::move(options));
}

QCoro::Task<Task> TaskRepository::restoreTask(QString id) const
{
    return sendForTask(m_shared, requestOf(HttpMethod::post, taskPath(id, QStringLiteral("/restore"))),
                       label("restoreTask"), true, {});
}

QCoro::Task<TaskCompletionResult> TaskRepository::completeTask(QString id,
                                                               std::optional<DateTime> expectedDueDate) const
{
    auto options = completionRequest(id, expectedDueDate);
    return completeTaskCall(m_shared, std::move(id), std::move(options));
}

QCoro::Task<Task> TaskRepository::uncompleteTask(QString id) const
{
    auto options = requestOf(HttpMethod::post, taskPath(id, QStringLiteral("/uncomplete")));
    return sendForTask(m_shared, std::move(options), label("uncompleteTask"), true, id);
}

QCoro::Task<TaskAdvanceResult> TaskRepository::unAdvanceTask(QString id) const
{
    auto options = requestOf(HttpMethod::post, taskPath(id, QStringLiteral("/un-advance")));
    return advanceCall(m_shared, std::move(id), std::move(options), "unAdvanceTask");
}

QCoro::Task<TaskAdvanceResult> TaskRepository::skipOccurrence(QString id) const
{
    auto options = requestOf(HttpMethod::post, taskPath(id, QStringLiteral("/skip")));
    return advanceCall(m_shared, std::move(id), std::move(options), "skipOccurrence");
}

QCoro::Task<std::vector<Task>> TaskRepository::reorderTasks(QStringList taskIds,
                                                            std::optional<QString> projectId) const
{
    auto options = requestOf(HttpMethod::post, QStringLiteral("/tasks/reorder"),
                             JsonBody{reorderBody(taskIds, projectId)});
    return reorderCall(m_shared, std::move(options));
}

QCoro::Task<Task> TaskRepository::setRecurrence(QString id, SetRecurrenceRequest rule) const
{
    auto options = requestOf(HttpMethod::put, taskPath(id, QStringLiteral("/recurrence")),
                             JsonBody{m_shared->parts.json.recurrenceBody(rule)});
    return sendForTask(m_shared, std::move(options), label("setRecurrence"), true, id);
}

QCoro::Task<Task> TaskRepository::clearRecurrence(QString id) const
{
    auto options = requestOf(HttpMethod::del, taskPath(id, QStringLiteral("/recurrence")));
    // This DELETE must answer with the updated task, which is decoded and cached. Deleting a task,
    // in contrast, ignores the answer's content.
    return sendForTask(m_shared, std::move(options), label("clearRecurrence"), true, id);
}

QCoro::Task<CompletedTasksPage> TaskRepository::getCompletedTasks(std::optional<DateTime> before, int offset,
                                                                  CompletedScope scope) const
{
    auto options = requestOf(HttpMethod::get, QStringLiteral("/tasks"), NoBody{}, completedQuery(before, offset, scope));
    return completedCall(m_shared, std::move(options));
}

QCoro::Task<TaskCounts> TaskRepository::countTasks(std::optional<QString> projectId,
                                                   std::optional<QString> parentId) const
{
    return countCall(m_shared, countRequest(projectId, parentId));
}

QCoro::Task<std::map<QString, TaskCounts>> TaskRepository::countTasksByProject() const
{
    return projectCountsCall(m_shared, requestOf(HttpMethod::get, QStringLiteral("/tasks/counts/projects")));
}

QCoro::Task<std::map<QString, qint64>> TaskRepository::completionCounts(int year) const
{
    QueryParameters query;
    query.add(QStringLiteral("year"), QString::number(year));
    return completionCountsCall(
        m_shared,
        requestOf(HttpMethod::get, QStringLiteral("/tasks/completion-counts"), NoBody{}, std::move(query)));
}

QCoro::Task<std::vector<EntityVersion>> TaskRepository::getTaskVersions(QString id) const
{
    return versionsCall(m_shared, requestOf(HttpMethod::get, taskPath(id, QStringLiteral("/versions"))));
}

QCoro::Task<TaskVersionDetail> TaskRepository::getTaskVersion(QString id, qint64 version) const
{
    auto path = taskPath(id, QStringLiteral("/versions/") + QString::number(version));
    return versionCall(m_shared, requestOf(HttpMethod::get, std::move(path)));
}

QCoro::Task<Task> TaskRepository::restoreTaskVersion(QString id, qint64 version,
                                                     std::optional<qint64> expectedVersion) const
{
    Json body = Json::object();
    // Without an expected version the body is still sent, as an empty object. For id "a1" and
    // version 3 the path becomes "/tasks/a1/versions/3/restore".
    if (expectedVersion)
        body["expected_version"] = *expectedVersion;
    auto options = requestOf(HttpMethod::post,
                             taskPath(id, QStringLiteral("/versions/") + QString::number(version) +
                                              QStringLiteral("/restore")),
                             JsonBody{body});
    return sendForTask(m_shared, std::move(options), label("restoreTaskVersion"), true, id);
}

void TaskRepository::cacheTaskRow(const QString &id, const Json &row) const
{
    // Uses the same helper as the service calls, so a row stored from outside also makes the
    // widget reload. The row is stored as given, without being decoded first.
    putTask(*m_shared, id, row);
}

void TaskRepository::evictTask(const QString &id) const
{
    removeTask(*m_shared, id);
}

QCoro::Task<std::optional<Task>> TaskRepository::cachedTask(QString id) const
{
    return cachedTaskCall(m_shared, std::move(id));
}

std::vector<Task> TaskRepository::cacheSubtasks(const Json &answer, const QString &operation) const
{
    // Gives other code the same handling as completions: the subtasks are decoded, cached and
    // returned, but the widget is not asked to reload.
    return subtasksOf(*m_shared, answer, operation);
}

std::shared_ptr<TaskRepository> taskRepositoryFor(Ref &ref)
{
    TaskRepositoryParts parts;
    parts.client = ref.watch(apiClientProvider);
    parts.cache = ref.watch(collectionReadContextProvider).cache;
    parts.reloadTodayWidget = ref.watch(reloadTodayWidgetProvider);
    // The codec is copied into the parts, so the repository does not depend on the provider's
    // object staying alive.
    parts.json = *ref.watch(taskJsonCodecProvider);
    return std::make_shared<TaskRepository>(std::move(parts));
}

// The default is an empty function, which the cache helpers test before calling, so nothing is
// reloaded until a real one is provided.
const Provider<std::function<void()>> reloadTodayWidgetProvider(
    QStringLiteral("reloadTodayWidgetProvider"), [](Ref &) { return std::function<void()>(); }, KeepAlive::yes);

const Provider<std::shared_ptr<const TaskJsonCodec>> taskJsonCodecProvider(
    QStringLiteral("taskJsonCodecProvider"),
    [](Ref &) { return std::make_shared<const TaskJsonCodec>(TaskJsonCodec::forZone()); }, KeepAlive::yes);

const Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider(QStringLiteral("taskRepositoryProvider"),
                                                                       taskRepositoryFor, KeepAlive::yes);

namespace {

QCoro::Task<TaskCounts> projectProgressCounts(Ref ref, QString projectId)
{
    // The repository is kept in a local, so it lives until the count arrives. Parameters are taken
    // by value because they must survive the wait in the coroutine's frame.
    auto repository = ref.read(taskRepositoryProvider);
    TaskCounts counts = co_await repository->countTasks(projectId, std::nullopt);
    co_return counts;
}

QCoro::Task<TaskCounts> parentTaskCounts(Ref ref, QString parentId)
{
    auto repository = ref.read(taskRepositoryProvider);
    TaskCounts counts = co_await repository->countTasks(std::nullopt, parentId);
    co_return counts;
}

QCoro::Task<std::map<QString, TaskCounts>> allProjectCounts(Ref ref)
{
    auto repository = ref.read(taskRepositoryProvider);
    std::map<QString, TaskCounts> counts = co_await repository->countTasksByProject();
    co_return counts;
}

} // namespace

// Counts are fetched per key and not derived from cached tasks, so a task change must invalidate
// the matching entry. invalidateTaskCountProviders does that for the ids it is given.
const FutureProviderFamily<TaskCounts, QString> projectProgressCountsProvider(
    QStringLiteral("projectProgressCountsProvider"), projectProgressCounts);
const FutureProviderFamily<TaskCounts, QString> parentTaskCountsProvider(QStringLiteral("parentTaskCountsProvider"),
                                                                         parentTaskCounts);
const FutureProvider<std::map<QString, TaskCounts>> allProjectCountsProvider(
    QStringLiteral("allProjectCountsProvider"), allProjectCounts);

} // namespace quellory
