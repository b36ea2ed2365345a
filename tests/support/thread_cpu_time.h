#pragma once

// Bounds on how long a computation takes, measured in the calling thread's processor time: the
// work done, whatever share of a core a busy machine gave the thread meanwhile (a wall clock counts
// the time the thread waited for a core, which a loaded test machine makes unbounded).

#include <chrono>
#include <ctime>

namespace quellory::testing {

inline std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The processor time `work` took on the calling thread.
template <typename Work>
std::chrono::nanoseconds cpuTimeOf(Work &&work)
{
    const std::chrono::nanoseconds start = threadCpuTime();
    work();
    return threadCpuTime() - start;
}

} // namespace quellory::testing
