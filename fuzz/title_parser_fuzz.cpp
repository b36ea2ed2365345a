// Task titles as typed: the parser answers for every input, within a bounded time.
#include "fuzz/fuzz_input.h"

#include "features/tasks/parsing/title_parser.h"

#include <QTimeZone>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    // The first byte picks the options, so both day orders and week ends are reached.
    NaturalLanguageOptions options;
    if (size > 0) {
        options.dayFirst = data[0] & 1;
        options.weekEndsOn = 5 + (data[0] >> 1) % 3;
        ++data;
        --size;
    }
    static const QDateTime now(QDate(2026, 3, 29), QTime(1, 30), QTimeZone("Europe/Berlin"));
    parseTitle(fuzzing::textOf(data, size), options, now);
    return 0;
}
