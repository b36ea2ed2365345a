/*
 * Splits the indices into ranges that the caller and pool helpers claim from one shared atomic
 * counter until none is left.
 */
#include "platform/async/parallel_for.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace quellory {

void parallelFor(std::size_t count, std::size_t grain,
                 const std::function<void(std::size_t, std::size_t)> &work)
{
    grain = std::max<std::size_t>(grain, 1);
    // Rounds up: count 10 with grain 4 gives 3 ranges, the last covering 8 to 10.
    const std::size_t ranges = (count + grain - 1) / grain;
    std::atomic<std::size_t> next = 0;
    const auto take = [&] {
        for (std::size_t range = next.fetch_add(1); range < ranges; range = next.fetch_add(1))
            work(range * grain, std::min(count, (range + 1) * grain));
    };
    QThreadPool *pool = QThreadPool::globalInstance();
    // The caller takes ranges too, so one fewer helper than ranges is enough.
    const int wanted =
        int(std::min<std::size_t>(ranges > 0 ? ranges - 1 : 0, std::size_t(pool->maxThreadCount())));
    QSemaphore finished;
    int started = 0;
    for (; started < wanted; ++started) {
        if (!pool->tryStart([&] {
                take();
                finished.release();
            }))
            break;
    }
    take();
    // Helpers use this frame's locals by reference, so it must outlive every started one, even one
    // that found no range left.
    finished.acquire(started);
}

} // namespace quellory
