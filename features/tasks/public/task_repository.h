#pragma once

// The one component that talks to the service about tasks: each call sends one request, reads the
// answer into Task values and writes what the service returned through to the entity cache, so
// cache-first readers see it at once. It keeps no state; optimistic behaviour lies with the mutations.

#include "core/model/statistics_account.h"
#include "core/model/tasks_notes.h"
#include "core/store/entity_cache.h"
#include "core/time/user_time_zone.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct TaskCompletionResult {
    // For a recurring task: the same task moved on to its next occurrence.
    Task task;
    // For a recurring task: the separate completed record of the occurrence just done.
    std::optional<Task> completedInstance;
    std::optional<XpAwardResult> xpAward;
    // False only when the service answered "transitioned": false.
    bool transitioned = true;
    // The subtasks the service changed along with the parent.
    std::vector<Task> subtasks;
};

// The answer of un-advancing or skipping an occurrence.
struct TaskAdvanceResult {
    std::vector<Task> subtasks;
    Task task;
};

struct CompletedTasksPage {
    bool hasMore = false;
    std::vector<Task> tasks;
    qint64 total = 0;
};

// Which completed tasks a page lists: all, the inbox's, or one project's.
struct CompletedScope {
    enum class Kind { none, inbox, project };
    Kind kind = Kind::none;
    QString projectId;

    static CompletedScope all() { return {}; }
    static CompletedScope inbox() { return {Kind::inbox, {}}; }
    static CompletedScope project(QString id) { return {Kind::project, std::move(id)}; }
};

struct TaskCounts {
    qint64 completed = 0;
    qint64 total = 0;
    friend bool operator==(const TaskCounts &, const TaskCounts &) = default;
};

// A page of completed tasks holds this many.
inline constexpr int kCompletedPageSize = 50;

// The task JSON forms the repository reads and sends: the task domain's wire forms, with dates of the
// patch and repeat bodies read in the user's time zone setting.
struct TaskJsonCodec {
    std::function<Task(const Json &)> readTask;
    std::function<Json(const Task &)> writeTask;
    std::function<Json(const CreateTaskRequest &)> createBody;
    std::function<Json(const UpdateTaskRequest &)> patchBody;
    // The replace form of a repeat rule.
    std::function<Json(const SetRecurrenceRequest &)> recurrenceBody;
    // The snapshot of a task before an edit that a queued update carries: "version" and "title",
    // plus "description" and "description_delta" unless the task has a plain description only.
    std::function<Json(const Task &)> queuedBase;

    static TaskJsonCodec forZone(std::function<UserTimeZoneSetting()> zone = {});
};

// Reads the "gamification" block of an answer; none when it is not an object or cannot be read.
std::optional<XpAwardResult> tryParseXpAward(const Json &value);

struct TaskRepositoryParts {
    std::shared_ptr<HttpClient> client;
    // Answers are written through to it; no cache (a store being torn down) writes nothing.
    QPointer<EntityCache> cache;
    // Asks the desktop's today widget to reload after a cached task changed.
    std::function<void()> reloadTodayWidget;
    TaskJsonCodec json = TaskJsonCodec::forZone();
};

class TaskRepository {
public:
    static constexpr auto kTaskKind = "task";

    explicit TaskRepository(TaskRepositoryParts parts);

    QCoro::Task<Task> getTask(QString id) const;
    QCoro::Task<Task> createTask(CreateTaskRequest request, Task optimisticTask) const;
    QCoro::Task<Task> updateTask(QString id, UpdateTaskRequest request) const;
    QCoro::Task<> deleteTask(QString id, qint64 expectedVersion) const;
    QCoro::Task<Task> restoreTask(QString id) const;
    // `expectedDueDate` is the due date of the occurrence the user completed.
    QCoro::Task<TaskCompletionResult> completeTask(QString id, std::optional<DateTime> expectedDueDate) const;
    QCoro::Task<Task> uncompleteTask(QString id) const;
    QCoro::Task<TaskAdvanceResult> unAdvanceTask(QString id) const;
    QCoro::Task<TaskAdvanceResult> skipOccurrence(QString id) const;
    // An empty `projectId` means no project (sent as null); none leaves the key out.
    QCoro::Task<std::vector<Task>> reorderTasks(QStringList taskIds, std::optional<QString> projectId) const;
    QCoro::Task<Task> setRecurrence(QString id, SetRecurrenceRequest rule) const;
    QCoro::Task<Task> clearRecurrence(QString id) const;
    QCoro::Task<CompletedTasksPage> getCompletedTasks(std::optional<DateTime> before, int offset,
                                                      CompletedScope scope) const;
    QCoro::Task<TaskCounts> countTasks(std::optional<QString> projectId, std::optional<QString> parentId) const;
    QCoro::Task<std::map<QString, TaskCounts>> countTasksByProject() const;
    // The tasks completed on each day of `year`, by "yyyy-MM-dd"; each count truncated to a whole number.
    QCoro::Task<std::map<QString, qint64>> completionCounts(int year) const;
    QCoro::Task<std::vector<EntityVersion>> getTaskVersions(QString id) const;
    // One saved version and its restore, by the version's number (a note's versions go by their
    // list entry's id instead).
    QCoro::Task<TaskVersionDetail> getTaskVersion(QString id, qint64 version) const;
    QCoro::Task<Task> restoreTaskVersion(QString id, qint64 version,
                                         std::optional<qint64> expectedVersion) const;

    // Cache helpers.
    void cacheTaskRow(const QString &id, const Json &row) const;
    void evictTask(const QString &id) const;
    // The cached task, none without a row; a row that cannot be read fails.
    QCoro::Task<std::optional<Task>> cachedTask(QString id) const;
    // Decodes and caches an answer's "subtasks" ("TaskRepository.<operation>.subtasks"); none or null
    // gives an empty list and caches nothing.
    std::vector<Task> cacheSubtasks(const Json &answer, const QString &operation) const;

    struct Shared;

private:
    std::shared_ptr<const Shared> m_shared;
};

// The repository over a container's service client and entity cache.
std::shared_ptr<TaskRepository> taskRepositoryFor(Ref &ref);

// Seams. The desktop integration provides the today widget's reload (nothing happens without it);
// the task domain may provide its refined JSON forms.
extern const Provider<std::function<void()>> reloadTodayWidgetProvider;
extern const Provider<std::shared_ptr<const TaskJsonCodec>> taskJsonCodecProvider;

extern const Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider;

// Counts for progress displays; each family is keyed by an identifier.
extern const FutureProviderFamily<TaskCounts, QString> projectProgressCountsProvider;
extern const FutureProviderFamily<TaskCounts, QString> parentTaskCountsProvider;
extern const FutureProvider<std::map<QString, TaskCounts>> allProjectCountsProvider;

} // namespace quellory
