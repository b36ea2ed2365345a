/*
 * Reads the scale off a table of stops, joining neighbours by straight lines.
 */
#include "features/habits/completion_pop.h"

#include <algorithm>
#include <array>

namespace quellory {

double completionPopScale(double t)
{
    struct Stop {
        double at;
        double scale;
    };
    static constexpr std::array<Stop, 4> stops{{{0.0, 1.0}, {0.4, 1.1}, {0.7, 0.95}, {1.0, 1.0}}};
    t = std::clamp(t, 0.0, 1.0);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // The first stop at or past t ends its segment: 0.2 lies halfway to 0.4 and gives 1.05.
        if (t <= stops[i].at) {
            const Stop &from = stops[i - 1];
            const Stop &to = stops[i];
            return from.scale + (to.scale - from.scale) * (t - from.at) / (to.at - from.at);
        }
    }
    return 1.0;
}

} // namespace quellory
