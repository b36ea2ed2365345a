#pragma once

namespace quellory {

// Arrays and objects nested deeper than this are refused by parseJson and by every reader that
// reads text as it does: every walk over a value (dumping, comparing, copying) recurses once per
// level, so text from outside could otherwise overflow the stack. No record of the app comes near it.
inline constexpr int kMaxJsonDepth = 256;

} // namespace quellory
