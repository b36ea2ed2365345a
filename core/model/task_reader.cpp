/*
 * Reads a Task in two steps: first the enumeration words are checked, then the generic reader
 * builds the record, so an unknown word throws before any fallback can replace it.
 */
#include "core/model/task_reader.h"

#include "core/model/record_json.h"

#include <string>

namespace quellory {

namespace {

// The generic reader turns an unknown word into a fallback; a task with one is refused instead.
template <DescribedEnum E> void requireKnownWord(const Json &json, const char *key)
{
    const Json *member = findMember(json, key);
    // A missing key or a value that is not a string passes here and is left to fromJson.
    if (!member || !member->is_string() || tryEnumFromJson<E>(*member)) {
        return;
    }
    std::string supported;
    for (const auto &word : detail::enumJsonWords<E>()) {
        supported += (supported.empty() ? "" : ", ") + word;
    }
    throw RecordReadError("Task: \"" + std::string(key) + "\" holds the unknown word \"" +
                          member->get<std::string>() + "\"; supported words: " + supported);
}

} // namespace

Task taskFromJson(const Json &json)
{
    // Keys are looked up only in an object; any other JSON goes straight to fromJson.
    if (json.is_object()) {
        requireKnownWord<TaskPriority>(json, "priority");
        requireKnownWord<RecurrenceFrequency>(json, "recurrence_frequency");
        requireKnownWord<RecurrenceScheduleType>(json, "recurrence_schedule_type");
    }
    return fromJson<Task>(json);
}

} // namespace quellory
