#pragma once

// The active tasks' catch-up session as the fetch of the task collection: pages
// "/sync/collections/tasks" into the window's store and answers every cached task row. Kept in its own
// file because the catch-up and the collection catalog each name their own fetch type.

#include "core/api/handlers/no_retry_zone_interceptor.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class EntityCache;
class HttpClient;

// The context (a no-retry zone, say) goes with every page request.
using TaskRowsFetch = std::function<QCoro::Task<std::vector<Json>>(RequestContext context)>;

// One session per call: runs started while one is in flight share it.
TaskRowsFetch taskCatchUpFetch(std::shared_ptr<HttpClient> client, EntityCache *cache);

} // namespace quellory
