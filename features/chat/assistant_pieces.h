#pragma once

// The small pieces of the assistant panel: the typing dots of the reply indicator.

#include <optional>

namespace quellory {

// One dot of the typing indicator: its opacity and how far it is lifted, in px.
struct TypingDot {
    double opacity = 0;
    double lift = 0;

    bool operator==(const TypingDot &) const = default;
};

// Dot `index` (0, 1, 2) at phase t (0..1 of the repeating animation): s = sin(((t + 0.15 index) mod
// 1) pi), opacity 0.45 + 0.55 s, lifted 3 s. Without a phase the dots rest (s = 0).
TypingDot typingDot(int index, std::optional<double> phase);

} // namespace quellory
