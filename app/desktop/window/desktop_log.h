#pragma once

#include <QString>

namespace quellory {

// "[DesktopProviders] " + text, one application log line.
void logDesktop(const QString &text);
// The text of the exception being handled, for failure lines; call only inside a catch block.
QString currentErrorText();

} // namespace quellory
