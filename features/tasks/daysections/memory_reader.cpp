/*
 * Turns JSON into a Memory, giving up a malformed feedback part rather than the whole record. Each
 * drop is reported through one process-wide sink, and is silent when none is set.
 */
#include "features/tasks/public/memory_reader.h"

#include "core/model/record_json.h"

namespace quellory {

namespace {

MemoryWarningSink &warningSink()
{
    // Created on first use, so it is ready even for a call made during static initialisation.
    static MemoryWarningSink sink;
    return sink;
}

void warn(const QString &warning)
{
    if (const MemoryWarningSink &sink = warningSink())
        sink(warning);
}

} // namespace

void setMemoryWarningSink(MemoryWarningSink sink)
{
    warningSink() = std::move(sink);
}

bool hasMemoryWarningSink()
{
    return bool(warningSink());
}

Json decodeMemoryFeedback(const Json &memory)
{
    if (!memory.is_object() || !memory.contains("feedback") || memory.at("feedback").is_null())
        return memory;
    const Json &feedback = memory.at("feedback");
    Json without = memory;
    without.erase("feedback");
    if (!feedback.is_object()) {
        warn(QStringLiteral("dropped memory feedback: not a JSON object (") + QString::fromLatin1(feedback.type_name()) +
             QLatin1Char(')'));
        return without;
    }
    try {
        // A trial parse whose result is dropped; readMemory() parses the returned JSON in full.
        fromJson<MemoryFeedback>(feedback);
    } catch (const std::exception &error) {
        warn(QStringLiteral("dropped unparseable memory feedback: ") + QString::fromUtf8(error.what()));
        return without;
    }
    return memory;
}

Memory readMemory(const Json &memory)
{
    // Checked first, so a missing or null tier throws before any feedback warning is sent.
    if (!memory.is_object() || !memory.contains("tier") || memory.at("tier").is_null())
        throw RecordReadError("Memory: \"tier\" is required");
    return fromJson<Memory>(decodeMemoryFeedback(memory));
}

} // namespace quellory
