#pragma once

#include <QString>

namespace quellory {

// The base URL in use differs from the built-in one; surrounding spaces and trailing slashes make
// no difference.
bool isCustomServer(const QString &baseUrl, const QString &defaultBaseUrl);

} // namespace quellory
