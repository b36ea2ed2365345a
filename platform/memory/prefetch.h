#pragma once

// Asking for memory before it is needed. A loop over a hundred thousand records that lie anywhere in
// memory otherwise waits for each in turn; asked for some steps ahead, the waits overlap.

#include <cstdint>
#include <memory>

namespace quellory {

// Fetches, for writing, the count of a shared object made by std::make_shared, which sits just
// before the object: a copy or a release of the pointer then finds it in cache. A hint only: an
// object made otherwise is merely not helped.
template <typename T> inline void prefetchCount(const std::shared_ptr<T> &owned)
{
    if (!owned)
        return;
    const auto object = reinterpret_cast<std::uintptr_t>(owned.get());
    __builtin_prefetch(reinterpret_cast<const void *>(object - 2 * sizeof(void *)), 1);
}

} // namespace quellory
