/*
 * Writes the desktop code's log lines and turns the exception being handled into text for them.
 */
#include "app/desktop/window/desktop_log.h"

#include "platform/log/log.h"

#include <exception>

namespace quellory {

void logDesktop(const QString &text)
{
    logLine(QStringLiteral("[DesktopProviders] ") + text);
}

QString currentErrorText()
{
    try {
        // Rethrows the current exception to find its type; with none being handled, this would end
        // in std::terminate.
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace quellory
