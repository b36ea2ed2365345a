#pragma once

// Work shared out over the global thread pool's idle threads, the calling thread taking its part.

#include <cstddef>
#include <functional>

namespace quellory {

// Calls `work(begin, end)` on consecutive ranges of at most `grain` indices that together cover
// 0 .. count, each range once, and returns when all are done. Ranges run on whichever pool threads
// are idle and on the caller, so a caller on a busy pool still finishes alone. `work` must be safe
// to run on several threads at once for different ranges.
void parallelFor(std::size_t count, std::size_t grain,
                 const std::function<void(std::size_t, std::size_t)> &work);

} // namespace quellory
