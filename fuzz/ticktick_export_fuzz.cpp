// A TickTick CSV export picked by the user: the CSV records, the rows and their mapping into an
// import plan either give a plan or fail as a file that is not an export or holds an unreadable date.
#include "fuzz/fuzz_input.h"

#include "core/time/date_time.h"
#include "features/import/core/import_plan.h"
#include "features/import/ticktick/ticktick_reader.h"
#include "features/import/ticktick/ticktick_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    try {
        readTickTickPlan(fuzzing::textOf(data, size));
    } catch (const TickTickFormatError &) {
    } catch (const DateTimeParseError &) {
    }
    return 0;
}
