#pragma once

// Reading a Looking Back memory as the service sends it: a malformed "feedback" never fails the
// read (it is dropped with a warning); a missing or null "tier" does.

#include "core/model/knowledge_chat.h"

#include <QString>

#include <functional>

namespace quellory {

// Where the warnings about dropped feedback go; unset (warnings dropped) until one is installed.
using MemoryWarningSink = std::function<void(const QString &warning)>;
void setMemoryWarningSink(MemoryWarningSink sink);
bool hasMemoryWarningSink();

// The raw object of one memory as the Memory reader should get it: a "feedback" that is not an
// object, or does not read as MemoryFeedback, is taken out (with a warning).
Json decodeMemoryFeedback(const Json &memory);
// decodeMemoryFeedback, then the record; a missing or null "tier" fails.
Memory readMemory(const Json &memory);

} // namespace quellory
