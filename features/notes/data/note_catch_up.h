#pragma once

#include "core/store/collections/collection_providers.h"

namespace quellory {

// The notes' catch-up session as the fetch of the note collection, as the tasks have theirs: the
// day pages read the notes list.
CollectionFetch noteCatchUpFetch(Ref &ref);

} // namespace quellory
