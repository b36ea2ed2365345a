#include "platform/http/retry_after.h"

#include <QRegularExpression>

namespace quellory {

std::optional<std::chrono::seconds> parseRetryAfterSeconds(const QString &value)
{
    static const QRegularExpression wholeSeconds(QStringLiteral("^\\+?[0-9]+$"));
    const auto trimmed = value.trimmed();
    if (!wholeSeconds.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const auto seconds = trimmed.toLongLong(&ok);
    // Only digits, so a value that does not fit is a very long wait.
    if (!ok || seconds > kMaxRetryAfter.count())
        return kMaxRetryAfter;
    return std::chrono::seconds(seconds);
}

} // namespace quellory
