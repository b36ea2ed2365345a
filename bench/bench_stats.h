#pragma once

// Small statistics over timed samples, for benchmarks that report percentiles per item, and the
// thread's processor time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <vector>

namespace quellory {

// The sample at `fraction` (0 to 1) of the sorted samples; 0 for none.
inline double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

// Processor time this thread has used, in nanoseconds.
inline std::int64_t threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace quellory
