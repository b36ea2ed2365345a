#pragma once

// The words of Looking Back: the tier heading and its spoken form, the date labels of a memory,
// and the month headers of the history's timeline. Pure functions.

#include "core/model/knowledge_chat.h"

#include <QString>

#include <vector>

namespace quellory {

// "1 YEAR AGO", "<n> YEARS AGO".
QString memoryYearsLabel(qint64 years);
// "ON THIS DAY · 2 YEARS AGO", "AROUND THIS TIME LAST YEAR", "THIS WEEK · 3 YEARS AGO", "6 MONTHS AGO", ...
QString memoryTierLabel(const Memory &memory);
// The heading lower-cased, " · " read as ", ".
QString memoryTierSpoken(const Memory &memory);
// "Tue, Mar 5, 2024"; the text itself when it is not a date.
QString memoryDateLabel(const QString &localDate);
// "March 5"; the text itself when it is not a date.
QString memoryDayLabel(const QString &localDate);
// "Looking Back, <date>: <spoken tier>. <headline>" (no date part when the date does not parse).
QString memoryHeadlineSpoken(const Memory &memory);

// The icon (a design code point) of a memory source's kind: note, task and goal have their own,
// any other kind shows the Looking Back icon.
int memoryKindIcon(const QString &kind);

// One entry of the history's timeline: a month header ("MARCH 2024") or a memory.
struct MemoryTimelineEntry {
    QString monthHeader; // empty for a memory
    std::shared_ptr<const Memory> memory;
};
// A month header before each memory whose month (the first 7 characters of its date) differs from
// the previous memory's, when its date parses.
std::vector<MemoryTimelineEntry> memoryTimeline(const RecordList<Memory> &memories);

} // namespace quellory
