#include "features/tasks/integration/task_catch_up.h"

#include "core/store/catchup/collection_session.h"
#include "features/tasks/domain/task_json.h"

namespace quellory {

namespace {

QCoro::Task<std::vector<Json>> runCatchUp(std::shared_ptr<CollectionSession> session, RequestContext context)
{
    const std::vector<CachedRow> rows = co_await session->run(std::move(context));
    std::vector<Json> answer;
    answer.reserve(rows.size());
    for (const CachedRow &row : rows)
        answer.push_back(*row);
    co_return answer;
}

} // namespace

TaskRowsFetch taskCatchUpFetch(std::shared_ptr<HttpClient> client, EntityCache *cache)
{
    CollectionSessionOptions options;
    options.cache = cache;
    options.fetch = collectionFetchThrough(std::move(client));
    options.kind = QStringLiteral("task");
    options.endpoint = QStringLiteral("/sync/collections/tasks");
    // A row the task list could not read fails the page here rather than on screen.
    options.fromJson = [](const CachedRow &row) { taskFromJson(*row); };
    auto session = std::make_shared<CollectionSession>(std::move(options));
    return [session](RequestContext context) { return runCatchUp(session, std::move(context)); };
}

} // namespace quellory
