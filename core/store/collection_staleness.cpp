#include "core/store/collection_staleness.h"

namespace quellory {

bool isCollectionStale(const std::optional<CollectionMetaData> &meta, bool syncedKind, qint64 nowMs,
                       std::chrono::milliseconds maxAge)
{
    if (!meta)
        return true;
    if (!meta->complete && meta->cursor)
        return true;
    if (!meta->fetchedAt)
        return true;
    if (syncedKind)
        return false;
    return nowMs - *meta->fetchedAt > maxAge.count();
}

} // namespace quellory
