#include "features/tasks/integration/task_catch_up.h"

#include "core/store/catchup/collection_session.h"
#include "core/store/entity_cache.h"
#include "features/tasks/public/task_json.h"

namespace quellory {

CollectionRowsFetch taskCatchUpFetch(std::shared_ptr<HttpClient> client, EntityCache *cache)
{
    CollectionSessionOptions options;
    options.cache = cache;
    options.fetch = collectionFetchThrough(std::move(client));
    options.kind = QStringLiteral("task");
    options.endpoint = QStringLiteral("/sync/collections/tasks");
    // A row the task list could not read fails the page here rather than on screen.
    options.fromJson = [](const Json &row) { taskFromJson(row); };
    return collectionRowsFetch(std::move(options));
}

} // namespace quellory
