// Service answers read as records: any bytes either fail to read with the readers' own errors or
// give a task that writes back to JSON.
#include "fuzz/fuzz_input.h"

#include "core/model/task_reader.h"
#include "core/model/record_json.h"
#include "core/model/tasks_notes.h"
#include "platform/json/json.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    Json json;
    try {
        json = parseJson(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const std::exception &) {
        return 0;
    }
    try {
        const Task task = taskFromJson(json);
        (void)toJson(task);
    } catch (const std::exception &) {
    }
    try {
        (void)fromJson<Note>(json);
    } catch (const std::exception &) {
    }
    return 0;
}
