#pragma once

#include <QString>

namespace quellory {

// The first non-empty segment of a request path: "/tasks/123" and "tasks" give "tasks", "/" gives "".
// A full URL is read for its path; text that does not parse as a URL is cut at its "?".
QString pathGroupOf(const QString &path);

} // namespace quellory
