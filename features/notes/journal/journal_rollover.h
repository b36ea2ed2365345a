#pragma once

// The daily roll-over's bookkeeping inside the note repository: the last day rolled over (in memory
// and in the store's "journal_rollover" row) and the requests in flight by day.

#include <memory>

namespace quellory {

struct JournalRolloverState;

std::shared_ptr<JournalRolloverState> newJournalRolloverState();

} // namespace quellory
