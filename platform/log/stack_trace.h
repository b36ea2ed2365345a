#pragma once

#include <QString>

namespace quellory {

// The calling thread's stack, one frame a line, for failure log lines (best effort).
QString currentStackTrace();

} // namespace quellory
