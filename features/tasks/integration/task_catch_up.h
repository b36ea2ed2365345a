#pragma once

// The active tasks' catch-up session as the fetch of the task collection: pages
// "/sync/collections/tasks" into the window's store and answers every cached task row. Kept in its own
// file because the catch-up and the collection catalog each name their own fetch type.

#include "core/store/catchup/collection_session.h"

#include <memory>

namespace quellory {

class EntityCache;
class HttpClient;

// One session per call: runs started while one is in flight share it. The context (a no-retry zone,
// say) goes with every page request.
CollectionRowsFetch taskCatchUpFetch(std::shared_ptr<HttpClient> client, EntityCache *cache);

} // namespace quellory
