/*
 * Turns a task's fields into the short texts and states that its property rows show. Location and
 * goal are looked up in lists the caller passes in, and an id that matches nothing gets a
 * fallback; for the location, that depends on whether the list has loaded. Schedule and deadline
 * compare calendar days, with today passed in, and the panel variants add an overdue prefix to the
 * same day labels. No state is kept between calls, and the functions that return an optional text
 * leave it empty for an unset property.
 */
#include "features/tasks/detail/page/task_property_summaries.h"

#include "core/time/calendar_dates.h"
#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"
#include "features/tasks/public/attribute_actions.h"
#include "features/tasks/domain/recurrence_rule.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/public/picker_rows.h"
#include "ui/theme/color_text.h"

#include <QStringList>

namespace quellory {

namespace {

const QString kLocationIcon = QStringLiteral("folder");
const QString kMissingIcon = QStringLiteral("help_outline");

// Only a list that has loaded without an error can prove that an id is absent from it.
template <typename List> bool loadedWithoutError(const AsyncValue<List> &list)
{
    return list.hasValue() && !list.hasError();
}

// While the list is loading or has failed, displayName stays unset and the folder icon is kept, so
// a slow load isn't reported as a missing project or area.
template <typename List> TaskLocationLabel notFound(const AsyncValue<List> &list, const char *unknown)
{
    TaskLocationLabel label;
    label.icon = kLocationIcon;
    if (loadedWithoutError(list)) {
        label.displayName = QString::fromLatin1(unknown);
        label.icon = kMissingIcon;
        label.isMissing = true;
    }
    return label;
}

} // namespace

TaskLocationLabel resolveTaskLocation(const Task &task, const AsyncValue<DecodedList<AreaWithProjects>> &areas,
                                      const AsyncValue<DecodedList<Project>> &projects)
{
    // A set project id settles the result alone: when no project matches, the area id isn't tried,
    // even if the task has one.
    if (task.projectId) {
        if (const auto *list = projects.valueOrNull()) {
            for (const auto &project : *list) {
                if (!project || project->id != *task.projectId)
                    continue;
                const bool archived = project->archivedAt.has_value();
                return {project->name + (archived ? QStringLiteral(" (Archived)") : QString()),
                        archived ? QStringLiteral("archive") : kLocationIcon, colorFromHex(project->color), false, false};
            }
        }
        return notFound(projects, "Unknown project");
    }
    if (task.areaId) {
        if (const auto *list = areas.valueOrNull()) {
            for (const auto &area : *list) {
                if (area && area->id == *task.areaId)
                    return {area->name, kLocationIcon, colorFromHex(area->color), false, false};
            }
        }
        return notFound(areas, "Unknown area");
    }
    return {QStringLiteral("Inbox"), QStringLiteral("inbox"), std::nullopt, true, false};
}

QString shortRecurrenceLabel(const SetRecurrenceRequest &rule)
{
    using enum RecurrenceFrequency;
    // Only an interval of 1 has words of its own. Interval 3 with a monthly frequency skips this
    // block and becomes "Every 3mo".
    if (rule.interval == 1) {
        switch (rule.frequency) {
        case daily:
            return QStringLiteral("Daily");
        case weekly:
            return QStringLiteral("Weekly");
        case monthly:
            return QStringLiteral("Monthly");
        case yearly:
            return QStringLiteral("Yearly");
        }
    }
    const char *unit = rule.frequency == daily ? "d" : rule.frequency == weekly ? "w" : rule.frequency == monthly ? "mo" : "y";
    return QStringLiteral("Every ") + QString::number(rule.interval) + QLatin1String(unit);
}

QString formatScheduleSummary(const std::optional<DateTime> &dueDate, std::optional<qint64> durationMinutes,
                              bool hasDueTime, bool isRecurring, const std::optional<SetRecurrenceRequest> &rule)
{
    QStringList parts;
    if (dueDate) {
        // The flag is true for a due date without a time. panelScheduleLabel passes it the same
        // way, so both views name the same day.
        QString part = relativeDayLabel(calendarDateOf(*dueDate, !hasDueTime));
        if (hasDueTime) {
            const DateTime start = inUserZone(*dueDate);
            // A 9:00 AM start with 30 minutes gives "9:00 AM - 9:30 AM"; an unset or zero duration
            // gives the start time alone.
            if (durationMinutes && *durationMinutes >= 1)
                part += QStringLiteral(", ") + formatTimeRange(start, start.add(std::chrono::minutes(*durationMinutes)));
            else
                part += QStringLiteral(", ") + formatClockTime(start);
        }
        parts << part;
    }
    // A recurring task whose rule is absent adds no part, so without a due date it ends up as
    // "Schedule".
    if (isRecurring && rule)
        parts << shortRecurrenceLabel(*rule);
    if (parts.isEmpty())
        return QStringLiteral("Schedule");
    return parts.join(QStringLiteral(" • "));
}

std::optional<QString> scheduleSummary(const Task &task)
{
    // Reminders alone are enough to count as set: such a task has no part to show and gets the
    // text "Schedule" instead of none.
    if (!task.dueDate && !task.isRecurring && task.extras->reminderOffsets.isEmpty())
        return std::nullopt;
    return formatScheduleSummary(task.dueDate, task.extras->durationMinutes, task.hasDueTime,
                                 task.isRecurring, recurrenceRuleOfTask(task));
}

DeadlineState deadlineStateOf(const Task &task, QDate today)
{
    // A completed task is treated as having no deadline, so it is never past or approaching.
    const std::optional<QDate> deadline = task.completedAt ? std::nullopt : taskDeadlineDay(task);
    if (!deadline)
        return DeadlineState::none;
    if (*deadline <= today)
        return DeadlineState::past;
    // With today the 10th, a deadline on the 10th is already past, the 11th to the 13th are
    // approaching, and the 14th is normal.
    return *deadline > today.addDays(3) ? DeadlineState::normal : DeadlineState::approaching;
}

QString deadlineLabel(const DateTime &deadline)
{
    return relativeDayLabel(calendarDateOf(deadline, true));
}

bool isScheduledAfterDeadline(const Task &task)
{
    const std::optional<QDate> due = taskDueDay(task);
    const std::optional<QDate> deadline = taskDeadlineDay(task);
    // Days are compared, not times, so a task due late on the deadline's own day isn't after it.
    // If either date is unset the answer is false.
    return due && deadline && *due > *deadline;
}

// Completion isn't looked at here: a completed task with an earlier due day also answers true,
// which is why panelScheduleLabel checks completedAt itself.
bool isScheduleOverdue(const Task &task, QDate today)
{
    const std::optional<QDate> due = taskDueDay(task);
    return due && *due < today;
}

std::optional<QString> panelScheduleLabel(const Task &task, QDate today)
{
    if (!task.dueDate)
        return std::nullopt;
    QString label = relativeDayLabel(calendarDateOf(*task.dueDate, !task.hasDueTime));
    if (task.hasDueTime)
        label += QStringLiteral(", ") + formatUserLocalClockTime(*task.dueDate);
    if (!task.completedAt && isScheduleOverdue(task, today))
        label.prepend(QStringLiteral("Overdue, "));
    return label;
}

std::optional<QString> panelDeadlineLabel(const Task &task, QDate today)
{
    if (!task.deadline)
        return std::nullopt;
    const QString label = deadlineLabel(*task.deadline);
    // A completed task has the state none and so gets no prefix. An open task whose deadline is
    // today does get it, unlike a schedule due today.
    return deadlineStateOf(task, today) == DeadlineState::past ? QStringLiteral("Overdue, ") + label : label;
}

std::optional<QString> goalTitleOf(const Task &task, const std::vector<Goal> &goals)
{
    if (!task.extras->goalId)
        return std::nullopt;
    for (const Goal &goal : goals) {
        if (goal.id == *task.extras->goalId)
            return goal.title;
    }
    // The vector carries no loading state, so an empty one gives this text for every task with a
    // goal id.
    return QStringLiteral("Unknown goal");
}

std::optional<QString> priorityWord(TaskPriority priority)
{
    if (priority == TaskPriority::none)
        return std::nullopt;
    return priorityLevelLabel(priority);
}

} // namespace quellory
