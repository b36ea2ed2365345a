#include "features/import/core/import_engine.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/api/handlers/write_endpoints.h"
#include "core/sync/connectivity/connectivity_providers.h"
#include "features/import/core/import_plan.h"
#include "features/organisation/public/project_repository.h"
#include "platform/log/log.h"

#include <QSet>

#include <chrono>

namespace quellory {

namespace {

constexpr int kSlowDownRetries = 3;

struct BatchSpec {
    ImportBatchKind kind;
    std::vector<ImportBatchItem> items;
};

// The bookkeeping of one run; every step of the run holds it.
struct ImportRun {
    std::shared_ptr<const ImportApi> api;
    std::shared_ptr<ProjectRepository> projects;
    ImportEngine::Wait wait;
    ImportEngine::OnProgress onProgress;
    QString userId;
    QString source;
    QString runId;
    int total = 0;
    ExternalIdIndex known;
    ImportCounts created{{QStringLiteral("area"), 0}, {QStringLiteral("project"), 0}, {QStringLiteral("section"), 0},
                         {QStringLiteral("tag"), 0},  {QStringLiteral("note"), 0},    {QStringLiteral("task"), 0}};
    int skipped = 0;
    std::vector<ImportFailure> failures;
    int failed = 0;
    std::vector<std::pair<QString, QString>> tagsNotAdded; // lower-case name, name as first seen
    QStringList skipReasons;
    int processed = 0;
    int lastReported = 0;
    ImportIdMinter ids;
    QSet<QString> boardProjects;

    ImportRun(QString user, QString sourceWord) : userId(user), source(sourceWord), ids(user, sourceWord) {}

    void report(const QString &kind, bool paused) const
    {
        if (onProgress)
            onProgress(ImportProgress{kind, processed, total, paused});
    }
    // A report at a phase's start or after a batch: only when something moved since the last one.
    void reportIfMoved(const QString &kind)
    {
        if (processed == lastReported)
            return;
        lastReported = processed;
        report(kind, false);
    }
    void countCreated(const QString &kind)
    {
        for (auto &[word, count] : created)
            if (word == kind)
                ++count;
    }
    int createdOf(const QString &kind) const
    {
        for (const auto &[word, count] : created)
            if (word == kind)
                return count;
        return 0;
    }
    void addTagNotAdded(const QString &name)
    {
        const QString key = name.toLower();
        for (const auto &entry : tagsNotAdded)
            if (entry.first == key)
                return;
        tagsNotAdded.emplace_back(key, name);
    }
    void skipKnown()
    {
        ++skipped;
        ++processed;
    }
    void failAll(const std::vector<ImportBatchItem> &items, const QString &kind, const QString &message)
    {
        for (const auto &item : items)
            failures.push_back({item.first, kind, message});
        failed += static_cast<int>(items.size());
        processed += static_cast<int>(items.size());
    }
};

using RunPtr = std::shared_ptr<ImportRun>;

// Stops the run for the failures that mean the connection or the session is gone; returns for the rest.
void classifyError(const ApiError &error)
{
    if (error.statusCode == 401) {
        if (error.isAuthRefreshTransient)
            throw ImportOffline(QStringLiteral("the session could not be refreshed: ") + error.message);
        throw ImportSessionExpired();
    }
    if (error.message == QLatin1String(ApiError::offlineQueuedCode))
        throw ImportOffline(QStringLiteral("a batch was queued for background sync instead of being sent"));
    if (error.isNetworkFailure)
        throw ImportOffline(QStringLiteral("a batch never reached the server: ") + error.message);
    if (error.isCircuitOpen)
        throw ImportOffline(QStringLiteral("the API circuit breaker is open: ") + error.message);
}

bool isSlowDown(const std::exception_ptr &error, std::optional<std::chrono::seconds> *retryAfter)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        *retryAfter = apiError.retryAfter;
        return apiError.statusCode == 429;
    } catch (...) {
        return false;
    }
}

// Runs `call`; on a 429 waits for the answer's retry-after (1 s without one) and tries again, at most
// three times, reporting the pause around each wait.
template <class T>
QCoro::Task<T> withSlowDownRetry(RunPtr run, QString kind, std::function<QCoro::Task<T>()> call)
{
    for (int retries = 0;; ++retries) {
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await call();
                co_return;
            } else {
                T result = co_await call();
                co_return result;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        std::optional<std::chrono::seconds> retryAfter;
        if (!isSlowDown(failure, &retryAfter) || retries == kSlowDownRetries)
            std::rethrow_exception(failure);
        run->lastReported = run->processed;
        run->report(kind, true);
        co_await run->wait(retryAfter ? Duration(*retryAfter) : Duration(std::chrono::seconds(1)));
        run->report(kind, false);
    }
}

QString attributionProblem(const std::vector<ImportBatchItem> &items, const std::vector<BatchItemResult> &results)
{
    const QString tail = QStringLiteral(", so no outcome could be attributed to this item; it may or may not have "
                                        "been imported");
    if (results.size() != items.size())
        return QStringLiteral("the server answered with %1 results for %2 items").arg(results.size()).arg(items.size()) +
               tail;
    for (std::size_t j = 0; j < results.size(); ++j) {
        const QString &answered = results[j].externalId;
        if (!answered.isEmpty() && answered != items[j].first)
            return QStringLiteral("the server answered out of order, result %1 named \"%2\" where \"%3\" was sent")
                       .arg(j + 1)
                       .arg(answered, items[j].first) +
                   tail;
    }
    return {};
}

QCoro::Task<Project> updateToBoard(std::shared_ptr<ProjectRepository> projects, QString id)
{
    UpdateProjectRequest update;
    update.viewMode = QStringLiteral("board");
    update.expectedVersion = 1;
    Project updated = co_await projects->updateProject(std::move(id), std::move(update), true);
    co_return updated;
}

QCoro::Task<> switchToBoards(RunPtr run, std::vector<QString> createdProjects)
{
    const QString kind = QStringLiteral("project");
    for (const QString &externalId : createdProjects) {
        if (!run->boardProjects.contains(externalId))
            continue;
        const QString id = run->ids.idOf(kind, externalId);
        std::optional<QString> failure;
        try {
            co_await withSlowDownRetry<Project>(run, kind, [projects = run->projects, id] {
                return updateToBoard(projects, id);
            });
        } catch (const ApiError &error) {
            classifyError(error);
            failure = error.message;
        }
        if (failure)
            run->failures.push_back(
                {externalId, kind,
                 QStringLiteral("created, but the board view-mode update failed: ") + *failure, true});
    }
}

QCoro::Task<> sendBatch(RunPtr run, ImportBatchKind kind, std::vector<ImportBatchItem> items)
{
    const QString kindWord = importBatchKindWord(kind);
    std::vector<BatchItemResult> results;
    std::optional<QString> failure;
    try {
        results = co_await withSlowDownRetry<std::vector<BatchItemResult>>(
            run, kindWord, [api = run->api, source = run->source, kind, items, runId = run->runId] {
                return api->createBatch(source, kind, items, runId);
            });
    } catch (const ApiError &error) {
        classifyError(error);
        failure = error.message;
    }
    if (!failure) {
        const QString problem = attributionProblem(items, results);
        if (!problem.isEmpty())
            failure = problem;
    }
    if (failure) {
        run->failAll(items, kindWord, *failure);
        run->reportIfMoved(kindWord);
        co_return;
    }
    if (kind == ImportBatchKind::project) {
        std::vector<QString> createdProjects;
        for (std::size_t j = 0; j < items.size(); ++j)
            if (results[j].outcome == BatchItemOutcome::created)
                createdProjects.push_back(items[j].first);
        if (!createdProjects.empty())
            co_await switchToBoards(run, std::move(createdProjects));
    }
    for (std::size_t j = 0; j < items.size(); ++j) {
        const BatchItemResult &result = results[j];
        switch (result.outcome) {
        case BatchItemOutcome::failed:
            run->failures.push_back(
                {items[j].first, kindWord,
                 result.message.value_or(QStringLiteral("the server rejected this item without saying why"))});
            ++run->failed;
            break;
        case BatchItemOutcome::skipped:
            ++run->skipped;
            if (result.message)
                run->skipReasons.append(*result.message);
            break;
        case BatchItemOutcome::created:
            run->countCreated(kindWord);
            for (const QString &tag : result.tagsNotAdded)
                run->addTagNotAdded(tag);
            break;
        }
        ++run->processed;
    }
    run->reportIfMoved(kindWord);
}

QCoro::Task<> sendInBatches(RunPtr run, BatchSpec phase)
{
    const QString kindWord = importBatchKindWord(phase.kind);
    run->reportIfMoved(kindWord);
    for (std::vector<ImportBatchItem> &batch : importBatches(phase.items))
        co_await sendBatch(run, phase.kind, std::move(batch));
}

// Adds the item unless the service already holds it.
template <class Item, class Body>
void addUnlessKnown(ImportRun &run, std::vector<ImportBatchItem> &items, const QSet<QString> &known, const Item &item,
                    Body body)
{
    if (known.contains(item.externalId)) {
        run.skipKnown();
        return;
    }
    items.emplace_back(item.externalId, body(item, run.ids));
}

template <class Item, class Body>
BatchSpec phaseOf(ImportRun &run, ImportBatchKind kind, const std::vector<Item> &planItems, const QSet<QString> &known,
                  Body body)
{
    BatchSpec phase{kind, {}};
    for (const Item &item : planItems)
        addUnlessKnown(run, phase.items, known, item, body);
    return phase;
}

BatchSpec taskPhase(ImportRun &run, const std::vector<PlanTask> &tasks)
{
    BatchSpec phase{ImportBatchKind::task, {}};
    for (const PlanTask &task : tasks) {
        const bool resend = task.seriesExternalId && run.known.tasksOutsideASeries.contains(task.externalId);
        if (resend || !run.known.tasks.contains(task.externalId)) {
            std::optional<QString> dropped;
            phase.items.emplace_back(task.externalId, importTaskBody(task, run.ids, &dropped));
            if (dropped)
                run.failures.push_back({task.externalId, QStringLiteral("task"),
                                        QStringLiteral("recurrence dropped: \"") + *dropped +
                                            QStringLiteral("\" is not a frequency the server understands"),
                                        true});
        } else {
            run.skipKnown();
        }
        for (const PlanSubtask &subtask : task.subtasks) {
            if (run.known.tasks.contains(subtask.externalId))
                run.skipKnown();
            else
                phase.items.emplace_back(subtask.externalId, importSubtaskBody(subtask, task.externalId, run.ids));
        }
    }
    return phase;
}

QCoro::Task<> recordTheRun(RunPtr run)
{
    const ImportRunCounts counts{run->createdOf(QStringLiteral("area")),    run->createdOf(QStringLiteral("project")),
                                 run->createdOf(QStringLiteral("section")), run->createdOf(QStringLiteral("note")),
                                 run->createdOf(QStringLiteral("task")),    run->skipped,
                                 run->failed};
    std::optional<QString> failure;
    try {
        co_await withSlowDownRetry<void>(run, QStringLiteral("task"),
                                         [api = run->api, source = run->source, counts, runId = run->runId] {
                                             return api->recordRun(source, counts, runId);
                                         });
    } catch (const ApiError &error) {
        failure = error.toString();
    }
    if (failure)
        logLine(QStringLiteral("[ImportEngine] could not record the import run: ") + *failure);
}

QCoro::Task<ImportOutcome> runImport(std::shared_ptr<const ImportApi> api, std::shared_ptr<ProjectRepository> projects,
                                     std::shared_ptr<ConnectivityView> connectivity, ImportEngine::Wait wait,
                                     ImportEngine::NewRunId newRunId, ImportPlan plan,
                                     ImportEngine::OnProgress onProgress, QString source, QString userId)
{
    if (!connectivity || connectivity->effectiveStatus() != ConnectivityStatus::online)
        throw ImportOffline();
    const QString runId = newRunId();
    const int total = planTotal(plan);
    ExternalIdIndex known = co_await api->fetchExternalIds(source);

    auto run = std::make_shared<ImportRun>(userId, source);
    run->api = api;
    run->projects = projects;
    run->wait = wait;
    run->onProgress = onProgress;
    run->runId = runId;
    run->total = total;
    run->known = std::move(known);

    co_await sendInBatches(run, phaseOf(*run, ImportBatchKind::area, plan.areas, run->known.areas, importAreaBody));
    for (const PlanProject &project : plan.projects)
        if (project.board)
            run->boardProjects.insert(project.externalId);
    co_await sendInBatches(run, phaseOf(*run, ImportBatchKind::project, plan.projects, run->known.projects,
                                        importProjectBody));
    co_await sendInBatches(run, phaseOf(*run, ImportBatchKind::section, plan.sections, run->known.sections,
                                        importSectionBody));
    co_await sendInBatches(run, phaseOf(*run, ImportBatchKind::note, plan.notes, run->known.notes, importNoteBody));
    co_await sendInBatches(run, taskPhase(*run, plan.tasks));

    ImportOutcome outcome;
    outcome.created = run->created;
    outcome.skipped = run->skipped;
    outcome.failures = run->failures;
    for (const auto &entry : run->tagsNotAdded)
        outcome.tagsNotAdded << entry.second;
    outcome.skipReasons = run->skipReasons;
    co_await recordTheRun(run);
    co_return outcome;
}

QString newRunIdentifier()
{
    return newIdempotencyKey();
}

} // namespace

ImportOffline::ImportOffline(std::optional<QString> detailText)
    : std::runtime_error(("ImportOffline" + (detailText ? ": " + detailText->toStdString() : std::string())).c_str()),
      detail(std::move(detailText))
{
}

ImportSessionExpired::ImportSessionExpired() : std::runtime_error("ImportSessionExpired") {}

ImportEngine::ImportEngine(std::shared_ptr<const ImportApi> api, std::shared_ptr<ProjectRepository> projects,
                           std::shared_ptr<ConnectivityView> connectivity, Wait wait, NewRunId newRunId)
    : m_api(std::move(api)), m_projects(std::move(projects)), m_connectivity(std::move(connectivity)),
      m_wait(std::move(wait)), m_newRunId(std::move(newRunId))
{
}

QCoro::Task<ImportOutcome> ImportEngine::run(ImportPlan plan, OnProgress onProgress, QString source,
                                             QString userId) const
{
    return runImport(m_api, m_projects, m_connectivity, m_wait, m_newRunId, std::move(plan), std::move(onProgress),
                     std::move(source), std::move(userId));
}

const Provider<std::shared_ptr<const ImportEngine>> importEngineProvider(QStringLiteral("importEngineProvider"), [](Ref &ref) {
    auto api = std::make_shared<const ImportApi>(ref.watch(apiClientProvider));
    auto projects = ref.watch(projectRepositoryProvider);
    std::shared_ptr<ConnectivityView> connectivity = ref.watch(connectivityServiceProvider);
    Scheduler *scheduler = &ref.scheduler();
    ImportEngine::Wait wait = [scheduler](Duration delay) { return scheduler->sleep(delay); };
    return std::make_shared<const ImportEngine>(std::move(api), std::move(projects), std::move(connectivity),
                                                std::move(wait), ImportEngine::NewRunId(newRunIdentifier));
});

} // namespace quellory
