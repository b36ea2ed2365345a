#pragma once

// Text helpers shared by the import readers.

#include <QString>

namespace quellory {

// "\r\n", then any remaining "\r", become "\n".
QString normalizeLineEndings(QString text);

} // namespace quellory
