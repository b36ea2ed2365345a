// Outbox rows as a damaged or older store may hold them: a row either decodes or throws, and a
// decoded operation's endpoint classifies without failing.
#include "fuzz/fuzz_input.h"

#include "core/sync/outbox/queued_operation.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    // Fields separated by NUL bytes, in column order; a missing field leaves its column out.
    static const char *const columns[] = {"op_id",      "idempotency_key", "kind",
                                          "endpoint",   "method",          "body",
                                          "created_at", "retry_count",     "version_restamped"};
    const QList<QByteArray> fields = fuzzing::bytesOf(data, size).split('\0');
    SqlRow row;
    for (qsizetype i = 0; i < fields.size() && i < qsizetype(std::size(columns)); ++i)
        row.insert(QString::fromLatin1(columns[i]), QString::fromUtf8(fields[i]));
    try {
        const QueuedOperation operation = queuedOperationFromRow(row);
        (void)classifyQueuedEndpoint(operation.method, operation.endpoint, operation.body);
        (void)pathSegments(operation.endpoint);
    } catch (const std::exception &) {
    }
    return 0;
}
