/*
 * Small rules for a task list: entry delays, drop slots, the older-tasks button and the loaded
 * count.
 */
#include "features/tasks/row/task_list_item.h"

#include "core/types/count_format.h"

#include <algorithm>

namespace quellory {

std::chrono::milliseconds taskListEntryDelay(int globalIndex)
{
    constexpr int kStaggeredRows = 10;
    constexpr std::chrono::milliseconds kStep{25};
    // Index 4 waits 100 ms; index 25 is clamped to 10 and waits 250 ms, and a negative index waits
    // 0.
    return std::clamp(globalIndex, 0, kStaggeredRows) * kStep;
}

bool taskListOffersDropSlots(bool completedListMode, bool selectionActive)
{
    return !completedListMode && !selectionActive;
}

bool olderCompletedButtonShown(bool showCompleted, bool hasOlderPages)
{
    return showCompleted && hasOlderPages;
}

QString completedCountText(qint64 loaded, qint64 total)
{
    return formatThousands(loaded) + QStringLiteral(" of ") + formatThousands(total);
}

} // namespace quellory
