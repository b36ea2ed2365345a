#include "core/store/collections/cache_backed_notifier.h"

namespace quellory {

#define QUELLORY_DEFINE_NOTIFIER(T) template class CacheBackedNotifier<T>;
QUELLORY_NOTIFIED_RECORDS(QUELLORY_DEFINE_NOTIFIER)
#undef QUELLORY_DEFINE_NOTIFIER

} // namespace quellory
