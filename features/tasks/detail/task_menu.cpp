/*
 * Builds a task's menu as a flat list by offering entries one after another to a local helper,
 * which appends an entry when its condition holds and its slot is wanted. The order of those calls
 * is therefore the order of the menu, whatever order the slot set has. A second function only
 * supplies a ready-made slot set to pass in, and nothing is kept between calls.
 */
#include "features/tasks/detail/task_menu.h"

#include "core/items/lists/task_days.h"

namespace quellory {

std::vector<TaskMenuEntry> buildTaskMenuItems(const Task &task, const TaskMenuSlots &wanted, std::optional<QDate> today)
{
    using enum TaskMenuSlot;
    const bool done = task.completedAt.has_value();
    const std::optional<QDate> due = taskDueDay(task);
    std::vector<TaskMenuEntry> entries;
    const auto add = [&](TaskMenuSlot slot, bool shown, const char *key, const char *icon, const char *label,
                         bool destructive = false) {
        // Labels are read as UTF-8 because some hold "…", which Latin-1 would garble; keys and
        // icon names are plain ASCII.
        if (shown && wanted.contains(slot))
            entries.push_back(
                {QString::fromLatin1(key), QString::fromLatin1(icon), QString::fromUtf8(label), destructive});
    };
    add(completion, done, "reopen", "undo", "Reopen");
    add(completion, !done, "complete", "check_circle", "Complete");
    if (today) {
        // An empty due day compares unequal to any date, so an open task without one gets both
        // Today and Tomorrow, while one due today gets only Tomorrow of the two.
        add(schedule, !done && due != *today, "today", "today", "Today");
        add(schedule, !done && due != today->addDays(1), "tomorrow", "wb_sunny", "Tomorrow");
        add(schedule, !done && task.dueDate.has_value(), "someday", "inventory_2", "Someday");
    }
    add(priority, !done, "priority", "flag", "Priority…");
    add(rename, !done, "rename", "edit", "Rename");
    add(move, true, "move", "drive_file_move", "Move to…");
    add(promote, !done && task.parentId.has_value(), "promote", "north_west", "Make it a task");
    add(duplicate, true, "duplicate", "content_copy", "Duplicate");
    add(copyLink, true, "copy_link", "link", "Copy link");
    add(select, true, "select", "check_box", "Select");
    add(attachments, true, "attachments", "folder_open", "Attachments");
    add(versionHistory, true, "version_history", "history", "Version history");
    add(connections, true, "connections", "hub", "View connections");
    add(skip, !done && task.isRecurring, "skip", "skip_next", "Skip this occurrence");
    add(delete_, true, "delete", "delete", "Delete task", true);
    return entries;
}

TaskMenuSlots taskMoreMenuSlots(bool includeAttachments, bool includeConnections)
{
    using enum TaskMenuSlot;
    TaskMenuSlots wanted{move, promote, duplicate, versionHistory, delete_};
    if (includeAttachments)
        wanted.insert(attachments);
    if (includeConnections)
        wanted.insert(connections);
    return wanted;
}

} // namespace quellory
