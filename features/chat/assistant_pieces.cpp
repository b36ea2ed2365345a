#include "features/chat/assistant_pieces.h"

#include <cmath>
#include <numbers>

namespace quellory {

TypingDot typingDot(int index, std::optional<double> phase)
{
    double s = 0;
    if (phase) {
        const double shifted = std::fmod(*phase + 0.15 * index, 1.0);
        s = std::sin((shifted < 0 ? shifted + 1 : shifted) * std::numbers::pi);
    }
    return {0.45 + 0.55 * s, 3 * s};
}

} // namespace quellory
