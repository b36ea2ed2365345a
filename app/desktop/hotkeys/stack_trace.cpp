/*
 * Turns the calling thread's stack into text with glibc's backtrace functions, keeping at most 48
 * frames including its own.
 */
#include "app/desktop/hotkeys/stack_trace.h"

#include <execinfo.h>

#include <cstdlib>

namespace quellory::hotkeys_detail {

QString currentStackTrace()
{
    void *frames[48];
    const int count = backtrace(frames, 48);
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QString trace;
    for (int i = 1; i < count; ++i) // skip this function
        trace += QString::fromLocal8Bit(symbols[i]) + QLatin1Char('\n');
    // The strings share one allocation, so only the array is freed.
    std::free(symbols);
    return trace;
}

} // namespace quellory::hotkeys_detail
