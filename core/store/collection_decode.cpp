#include "core/store/collection_decode.h"

#include "platform/log/log.h"

namespace quellory {

void logUndecodableRow(const QString &label, const std::exception_ptr &error)
{
    logLine(QStringLiteral("[%1] Skipping undecodable row: %2").arg(label, exceptionMessage(error)));
}

} // namespace quellory
