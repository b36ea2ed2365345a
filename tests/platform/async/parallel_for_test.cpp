#include "platform/async/parallel_for.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace quellory {
namespace {

// Every index is handed out exactly once, in ranges no longer than the grain.
TEST(ParallelForTest, CoversEveryIndexOnceInRangesOfTheGrain)
{
    const struct {
        std::size_t count;
        std::size_t grain;
    } cases[] = {{0, 4}, {1, 4}, {4, 4}, {5, 4}, {1000, 7}, {1000, 1}, {3, 0}, {10'000, 512}};
    for (const auto &[count, grain] : cases) {
        SCOPED_TRACE(testing::Message() << count << " by " << grain);
        std::vector<std::atomic<int>> seen(count);
        std::atomic<bool> tooLong = false;
        parallelFor(count, grain, [&](std::size_t begin, std::size_t end) {
            if (begin >= end || end - begin > std::max<std::size_t>(grain, 1))
                tooLong = true;
            for (std::size_t i = begin; i < end; ++i)
                ++seen[i];
        });
        EXPECT_FALSE(tooLong);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(seen[i].load(), 1) << "index " << i;
    }
}

// With every pool thread busy, the caller does the work itself instead of waiting for one.
TEST(ParallelForTest, FinishesOnTheCallerWhileThePoolIsBusy)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    QSemaphore release;
    QSemaphore held;
    const int threads = pool->maxThreadCount();
    for (int i = 0; i < threads; ++i) {
        pool->start([&] {
            held.release();
            release.acquire();
        });
    }
    held.acquire(threads);
    std::atomic<std::size_t> done = 0;
    parallelFor(100, 10, [&](std::size_t begin, std::size_t end) { done += end - begin; });
    EXPECT_EQ(done.load(), 100u);
    release.release(threads);
    pool->waitForDone();
}

} // namespace
} // namespace quellory
