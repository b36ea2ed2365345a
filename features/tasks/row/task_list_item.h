#pragma once

// How one item of a task list is made: when its row enters, whether a drop slot follows it, what a
// tap on it does; and the two small controls at the end of a completed history.

#include <QString>

#include <chrono>

namespace quellory {

// The first rows of a list enter 25 ms apart; every row from the eleventh on waits 250 ms.
std::chrono::milliseconds taskListEntryDelay(int globalIndex);

// What a list section tells the items it makes.
struct TaskListSection {
    // Index of the section's first row in the whole list.
    int firstIndex = 0;
    bool hasDefaultTap = false;
    // Rows of finished work: no reordering.
    bool completedListMode = false;
};

enum class TaskListItemTap { toggleSelection, defaultHandler, none };

struct TaskListItemPlan {
    int globalIndex = 0;
    std::chrono::milliseconds entryDelay{0};
    // The animated, reorderable row with a drop slot after it (at `dropSlotIndex`); otherwise the
    // plain row without one.
    bool withDropSlot = false;
    int dropSlotIndex = 0;
    TaskListItemTap tap = TaskListItemTap::none;
};

// The item for the row at `localIndex` of `section`, while the list's selection is active or not.
TaskListItemPlan planTaskListItem(const TaskListSection &section, int localIndex, bool selectionActive);

// Rows cannot be dropped between while the user is selecting, nor in completed lists.
bool taskListOffersDropSlots(bool completedListMode, bool selectionActive);

// "Show older completed tasks" shows only with "Show completed" on and older pages to load.
bool olderCompletedButtonShown(bool showCompleted, bool hasOlderPages);

// "1,234 of 20,000": tasks loaded so far of the history's total.
QString completedCountText(qint64 loaded, qint64 total);

} // namespace quellory
