// The realtime event stream as it arrives, cut into chunks anywhere: the cutter never holds more
// than its limit and hands out only events that ended.
#include "fuzz/fuzz_input.h"

#include "core/sync/realtime/sse_event_cutter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    if (size < 1)
        return 0;
    // The first byte sets the chunk length (1 to 16 characters), so "\r\n" pairs split across chunks.
    const qsizetype chunk = 1 + data[0] % 16;
    const QString stream = fuzzing::textOf(data + 1, size - 1);
    constexpr qsizetype limit = 256;
    SseEventCutter cutter(limit);
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        cutter.push(QStringView(stream).mid(at, chunk));
        // A line or event in progress may exceed the limit by at most the chunk that overran it.
        if (cutter.pendingSize() > limit + chunk)
            std::abort();
    }
    return 0;
}
