#include "features/tasks/row/task_list_item.h"

#include "core/types/count_format.h"

#include <algorithm>

namespace quellory {

std::chrono::milliseconds taskListEntryDelay(int globalIndex)
{
    constexpr int kStaggeredRows = 10;
    constexpr std::chrono::milliseconds kStep{25};
    return std::clamp(globalIndex, 0, kStaggeredRows) * kStep;
}

bool taskListOffersDropSlots(bool completedListMode, bool selectionActive)
{
    return !completedListMode && !selectionActive;
}

TaskListItemPlan planTaskListItem(const TaskListSection &section, int localIndex, bool selectionActive)
{
    TaskListItemPlan plan;
    plan.globalIndex = section.firstIndex + localIndex;
    plan.entryDelay = taskListEntryDelay(plan.globalIndex);
    plan.withDropSlot = taskListOffersDropSlots(section.completedListMode, selectionActive);
    if (plan.withDropSlot)
        plan.dropSlotIndex = localIndex + 1;
    plan.tap = selectionActive        ? TaskListItemTap::toggleSelection
               : section.hasDefaultTap ? TaskListItemTap::defaultHandler
                                       : TaskListItemTap::none;
    return plan;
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
