#pragma once

// Reading the "retry-after" answer header: every reader goes through here, so each applies the same
// bound.

#include <QString>

#include <chrono>
#include <optional>

namespace quellory {

// The longest wait a "retry-after" value asks for that is taken as it is: a longer one (a year, or
// more seconds than fit in a number) would stall replay and refreshes for the whole session.
inline constexpr std::chrono::seconds kMaxRetryAfter = std::chrono::hours(1);

// The integer seconds of a "retry-after" value, at most kMaxRetryAfter; none for an HTTP date, a
// negative or other text.
std::optional<std::chrono::seconds> parseRetryAfterSeconds(const QString &value);

} // namespace quellory
