#pragma once

// How one item of a task list is made: when its row enters and whether a drop slot follows it; and
// the two small controls at the end of a completed history.

#include <QString>

#include <chrono>

namespace quellory {

// The first rows of a list enter 25 ms apart; every row from the eleventh on waits 250 ms.
std::chrono::milliseconds taskListEntryDelay(int globalIndex);

// Rows cannot be dropped between while the user is selecting, nor in completed lists; otherwise each
// row is followed by a drop slot.
bool taskListOffersDropSlots(bool completedListMode, bool selectionActive);

// "Show older completed tasks" shows only with "Show completed" on and older pages to load.
bool olderCompletedButtonShown(bool showCompleted, bool hasOlderPages);

// "1,234 of 20,000": tasks loaded so far of the history's total.
QString completedCountText(qint64 loaded, qint64 total);

} // namespace quellory
