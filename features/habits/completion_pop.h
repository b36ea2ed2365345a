#pragma once

// The pop a habit's check mark gives when its day turns done: a 150 ms run whose scale goes
// 1.0 → 1.1 over the first 40 %, 1.1 → 0.95 over the next 30 % and back to 1.0 over the last 30 %,
// each part linear. At rest (0 or 1) the scale is 1.0.

namespace quellory {

inline constexpr int kCompletionPopMs = 150;

double completionPopScale(double t);

} // namespace quellory
