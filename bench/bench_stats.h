#pragma once

// Small statistics over timed samples, for benchmarks that report percentiles per item.

#include <algorithm>
#include <cstddef>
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

} // namespace quellory
