#pragma once

// Whether a cached collection must be fetched again, from what the cache knows of it.

#include "core/model/store_rows.h"

#include <QtGlobal>

#include <chrono>
#include <optional>

namespace quellory {

// meta: the kind's collection metadata, if any. syncedKind: the last sync cycle vouched for the
// kind. now and meta->fetchedAt are milliseconds since the epoch. An unfinished paged catch-up (not
// complete, cursor present) is stale even for a synced kind; an age equal to maxAge is still fresh.
bool isCollectionStale(const std::optional<CollectionMetaData> &meta, bool syncedKind, qint64 nowMs,
                       std::chrono::milliseconds maxAge);

} // namespace quellory
