/*
 * Checks which menu entries a task gets, and in what order, from its state, the requested slots
 * and an optional current day. A table pairs each task and slot set with expected labels, and
 * every row goes through buildTaskMenuItems and labelsOf before the comparison. The expected order
 * is the menu's own, not the order in which the slots are listed. A last check reads the keys and
 * the destructive mark, which the labels do not show.
 */
#include "features/tasks/detail/task_menu.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

QStringList labelsOf(const std::vector<TaskMenuEntry> &entries)
{
    QStringList labels;
    for (const TaskMenuEntry &entry : entries)
        labels << entry.label;
    return labels;
}

// Asks for everything, so an entry that is absent from a result was dropped because of the task's
// state, not because nobody requested it.
const TaskMenuSlots kEverySlot{TaskMenuSlot::attachments, TaskMenuSlot::completion, TaskMenuSlot::connections,
                               TaskMenuSlot::copyLink,    TaskMenuSlot::delete_,    TaskMenuSlot::duplicate,
                               TaskMenuSlot::move,        TaskMenuSlot::priority,   TaskMenuSlot::promote,
                               TaskMenuSlot::rename,      TaskMenuSlot::schedule,   TaskMenuSlot::select,
                               TaskMenuSlot::skip,        TaskMenuSlot::versionHistory};

TEST(TaskMenu, EntriesFollowTheTaskAndTheSlots)
{
    const QDate today(2026, 3, 10);
    Task open;
    open.id = QStringLiteral("t1");
    Task dueToday = open;
    dueToday.dueDate = DateTime::utc(2026, 3, 10);
    Task dueTomorrow = open;
    dueTomorrow.dueDate = DateTime::utc(2026, 3, 11);
    // Has a parent and repeats, so the missing "Make it a task" and "Skip this occurrence" in its
    // every-slot row come from the completion. Schedule, priority and rename entries disappear
    // with them.
    Task completed = dueToday;
    completed.completedAt = DateTime::utc(2026, 3, 10, 8);
    completed.parentId = QStringLiteral("p");
    completed.isRecurring = true;
    Task repeatingSubtask = open;
    repeatingSubtask.parentId = QStringLiteral("p");
    repeatingSubtask.isRecurring = true;
    // One schedule slot yields several entries: the day the task is already due on is left out,
    // and Someday is offered only when there is a date to clear.
    const TaskMenuSlots daySlots{TaskMenuSlot::completion, TaskMenuSlot::schedule};

    struct Case {
        const char *name;
        Task task;
        TaskMenuSlots wanted;
        // Empty means that no current day is known; the schedule slot then adds no entries at all.
        std::optional<QDate> today;
        QStringList labels;
    };
    const Case cases[] = {
        {"open, due today", dueToday, daySlots, today, {"Complete", "Tomorrow", "Someday"}},
        {"open, due tomorrow", dueTomorrow, daySlots, today, {"Complete", "Today", "Someday"}},
        {"no due date: no Someday", open, daySlots, today, {"Complete", "Today", "Tomorrow"}},
        {"no day entries without today", open, daySlots, std::nullopt, {"Complete"}},
        {"completed, every slot",
         completed,
         kEverySlot,
         today,
         {"Reopen", "Move to…", "Duplicate", "Copy link", "Select", "Attachments", "Version history",
          "View connections", "Delete task"}},
        {"open repeating subtask, every slot",
         repeatingSubtask,
         kEverySlot,
         today,
         {"Complete", "Today", "Tomorrow", "Priority…", "Rename", "Move to…", "Make it a task", "Duplicate",
          "Copy link", "Select", "Attachments", "Version history", "View connections", "Skip this occurrence",
          "Delete task"}},
        {"the page's More options",
         repeatingSubtask,
         taskMoreMenuSlots(true, false),
         std::nullopt,
         {"Move to…", "Make it a task", "Duplicate", "Attachments", "Version history", "Delete task"}},
        {"More options with connections, no attachments",
         open,
         taskMoreMenuSlots(false, true),
         std::nullopt,
         {"Move to…", "Duplicate", "Version history", "View connections", "Delete task"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelsOf(buildTaskMenuItems(c.task, c.wanted, c.today)), c.labels);
    }
    const auto entries = buildTaskMenuItems(open, taskMoreMenuSlots(true, true));
    EXPECT_EQ(entries.back().key, QStringLiteral("delete"));
    EXPECT_TRUE(entries.back().destructive);
    EXPECT_EQ(entries.front().key, QStringLiteral("move"));
}

} // namespace
} // namespace quellory
