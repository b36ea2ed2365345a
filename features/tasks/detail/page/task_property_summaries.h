#pragma once

// Each property of a task as the task views show it: one short text with its icon and state, read
// from the task and the loaded lists (areas, projects, goals). Nothing here changes anything.

#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/async_value.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

struct AreaWithProjects;

// Where a task lives, as its Location row names it. The icon is a Material icon name.
struct TaskLocationLabel {
    std::optional<QString> displayName;
    QString icon;
    std::optional<QColor> color;
    bool isInbox = false;
    bool isMissing = false;
    friend bool operator==(const TaskLocationLabel &, const TaskLocationLabel &) = default;
};

// A project's location wins over its area; an unknown area or project is "Unknown area" / "Unknown
// project" only once its list has loaded without an error, and nameless while it loads.
TaskLocationLabel resolveTaskLocation(const Task &task, const AsyncValue<DecodedList<AreaWithProjects>> &areas,
                                      const AsyncValue<DecodedList<Project>> &projects);

// The Schedule row's text: none for a task without date, repeat and reminders.
std::optional<QString> scheduleSummary(const Task &task);
// "Today", "Tomorrow, 9:00 AM - 9:30 AM", "Today • Weekly", "Every 3mo"; "Schedule" with no part.
QString formatScheduleSummary(const std::optional<DateTime> &dueDate, std::optional<qint64> durationMinutes,
                              bool hasDueTime, bool isRecurring, const std::optional<SetRecurrenceRequest> &rule);
// "Daily", "Weekly", "Monthly", "Yearly", or "Every 2w" (d, w, mo, y) for other intervals.
QString shortRecurrenceLabel(const SetRecurrenceRequest &rule);

// Past from the start of the deadline's own day, approaching up to three days ahead.
DeadlineState deadlineStateOf(const Task &task, QDate today);
// relativeDayLabel of the deadline's day, without a time.
QString deadlineLabel(const DateTime &deadline);
// The task's due day lies after its deadline's day.
bool isScheduledAfterDeadline(const Task &task);
// The due day lies before today (a date due today is not overdue here).
bool isScheduleOverdue(const Task &task, QDate today);
// The side panel's Schedule value: the due day's label, with ", " and the clock time when the task
// has one, after "Overdue, " while the task is open and its day has passed. None without a date.
std::optional<QString> panelScheduleLabel(const Task &task, QDate today);
// The side panel's Deadline value: deadlineLabel, after "Overdue, " once the deadline has passed.
std::optional<QString> panelDeadlineLabel(const Task &task, QDate today);

// The goal's title; "Unknown goal" for a goal not in the list; none without a goal.
std::optional<QString> goalTitleOf(const Task &task, const std::vector<Goal> &goals);
// "High", "Medium", "Low"; none for no priority.
std::optional<QString> priorityWord(TaskPriority priority);

} // namespace quellory
