#pragma once

#include <QString>

namespace quellory::hotkeys_detail {

// The calling thread's stack, one frame a line, for "initialize failed" log lines (best effort).
QString currentStackTrace();

} // namespace quellory::hotkeys_detail
