/*
 * Captures the calling thread's frames, 64 at most, and renders them as text.
 */
#include "platform/log/stack_trace.h"

#include <execinfo.h>

#include <cstdlib>

namespace quellory {

QString currentStackTrace()
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QString trace;
    for (int i = 1; i < count; ++i) // skip this function
        trace += QString::fromLocal8Bit(symbols[i]) + QLatin1Char('\n');
    // The strings lie inside this one block, so they are not freed singly.
    std::free(symbols);
    return trace;
}

} // namespace quellory
