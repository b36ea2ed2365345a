/*
 * Turns a task, the row's options, the list's context and extra data into the texts, colour roles
 * and flags that a row shows. buildTaskRowView gathers them, and the smaller functions each settle
 * one part. A recurring theme is leaving out what the list already says: its own day, its location
 * or the parent task. Nothing is stored here, so the caller builds the view again whenever an
 * input changes.
 */
#include "features/tasks/public/task_row_view.h"

#include "core/time/date_labels.h"
#include "features/tasks/row/date_badges.h"
#include "core/items/lists/task_days.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/router/route_location.h"

namespace quellory {
namespace {

DateTime localMidnight(QDate day)
{
    return DateTime::local(day.year(), day.month(), day.day());
}


QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString priorityName(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return QStringLiteral("high");
    case TaskPriority::medium:
        return QStringLiteral("medium");
    case TaskPriority::low:
        return QStringLiteral("low");
    case TaskPriority::none:
        break;
    }
    return {};
}

// The relative day label, with ", " and the time for a timed task.
QString dayAndTime(const Task &task, QDate dueDay)
{
    QString text = relativeDayLabel(localMidnight(dueDay));
    // Reads dueDate without a test: both callers have made sure that it is set.
    if (task.hasDueTime)
        text += QStringLiteral(", ") + formatUserLocalClockTime(*task.dueDate);
    return text;
}

std::optional<TaskRowLocationChip> locationChipFor(const Task &task, const TaskRowOptions &options,
                                                   const TaskRowListContext *context, const TaskRowExtras &extras)
{
    // A task shown in its own place needs no chip.
    if (!options.showLocation || isAtHomeLocation(task, context))
        return std::nullopt;
    TaskRowLocationChip chip;
    const auto &location = extras.location;
    // A missing location is treated as the inbox, so the chip still has a text and a route.
    if (!location || location->kind == TaskRowLocation::Kind::inbox) {
        chip.inbox = true;
        chip.text = QStringLiteral("Inbox");
        chip.route = QStringLiteral("/tasks/inbox");
    } else {
        chip.text = location->name;
        // Any kind other than project is routed as an area here, so a new kind needs its own case.
        chip.route = itemRoutePath(location->kind == TaskRowLocation::Kind::project ? u"/projects" : u"/areas",
                                   location->id);
        // Emoji such as U+1F4C1 take two UTF-16 units, the first a surrogate, so such a name shows
        // its emoji in place of the dot. A symbol stored in one unit, such as U+2600, does not
        // count and keeps the dot. The background uses the colour in both cases.
        const bool startsWithEmoji = !location->name.isEmpty() && location->name.at(0).isSurrogate();
        if (location->color && !startsWithEmoji)
            chip.dotColor = location->color;
        if (location->color)
            chip.background = *location->color;
    }
    chip.label = QStringLiteral("Open ") + chip.text;
    return chip;
}

} // namespace

QString priorityRole(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return RowColor::high;
    case TaskPriority::medium:
        return RowColor::medium;
    case TaskPriority::low:
        return RowColor::low;
    case TaskPriority::none:
        break;
    }
    return {};
}

QString visibleTitleText(const QString &markup)
{
    return stripMentionMarkup(markup);
}

QString rowDueText(const Task &task, const TaskRowListContext *context, bool completionShown)
{
    const std::optional<QDate> dueDay = taskDueDay(task);
    if (!dueDay || !task.dueDate)
        return {};
    if (completionShown) {
        // Finished on the day it was due, the completion time says enough. dueDay is set here, so
        // a missing completion day does not match.
        if (dueDay == taskCompletionDay(task))
            return {};
        return QStringLiteral("Due ") + relativeDayLabel(localMidnight(*dueDay));
    }
    // In the list of the due day itself only the time is left to say, and an untimed task says
    // nothing. A task due on 12 March at nine shows just the time in that day's list, but day and
    // time elsewhere.
    if (context && context->listDay == dueDay)
        return task.hasDueTime ? formatUserLocalClockTime(*task.dueDate) : QString();
    return dayAndTime(task, *dueDay);
}

bool isAtHomeLocation(const Task &task, const TaskRowListContext *context)
{
    if (!context)
        return false;
    // The project is tested before the area, so a task with both is at home only in its project's
    // list. A task with neither is at home in the inbox and in a day's list, while a project task
    // in a day's list still gets its chip.
    if (task.projectId)
        return context->projectId == task.projectId;
    if (task.areaId)
        return context->areaId == task.areaId && !context->projectId;
    return context->isInbox || context->listDay.has_value();
}

QString taskRowSemanticsLabel(const Task &task, const TaskRowOptions &options)
{
    // Reads like "Task: Buy milk, Priority: High, Not completed". The due part has its day in any
    // list, since no context is passed in.
    QStringList parts{QStringLiteral("Task: ") + visibleTitleText(task.title)};
    if (task.priority != TaskPriority::none)
        parts << QStringLiteral("Priority: ") + capitalised(priorityName(task.priority));
    if (const auto dueDay = taskDueDay(task); dueDay && task.dueDate)
        parts << QStringLiteral("Due: ") + dayAndTime(task, *dueDay);
    parts << (task.completedAt || options.completedView ? QStringLiteral("Completed")
                                                        : QStringLiteral("Not completed"));
    if (options.selectionMode)
        parts << (options.selected ? QStringLiteral("Selected") : QStringLiteral("Not selected"));
    return parts.join(QStringLiteral(", "));
}

QString taskCardLabel(const Task &task, const QString &dueText)
{
    // Each part brings its own closing comma and space, the last one too: "Buy milk, High
    // priority, ".
    QString label = visibleTitleText(task.title) + QStringLiteral(", ");
    if (task.priority != TaskPriority::none)
        label += capitalised(priorityName(task.priority)) + QStringLiteral(" priority, ");
    if (task.dueDate && !dueText.isEmpty())
        label += QStringLiteral("due ") + dueText + QStringLiteral(", ");
    return label;
}

QString taskCardHint(bool completed)
{
    return completed ? QStringLiteral("Enter opens, Space reopens")
                     : QStringLiteral("Enter opens, Space completes, menu key moves to a section");
}

CompletionBoxStyle completionBoxStyle(TaskPriority priority, bool completed)
{
    if (completed)
        return {RowColor::tertiary, 1.5};
    return {priorityRole(priority), priority == TaskPriority::high     ? 2.5
                                    : priority == TaskPriority::medium ? 2.0
                                                                       : 1.5};
}

TaskRowView buildTaskRowView(const Task &task, const TaskRowOptions &options, const TaskRowListContext *context,
                             const TaskRowExtras &extras, bool completedLocally, bool active, QDate today)
{
    TaskRowView view;
    view.title = visibleTitleText(task.title);
    view.completedLocally = completedLocally;
    view.titleStruck = options.completedView;
    if (completedLocally)
        view.titleColor = options.completedView ? RowColor::muted : RowColor::secondary;
    else
        view.titleColor = options.completedView ? RowColor::tertiary : RowColor::ink;
    Q_UNUSED(active); // an active row keeps the ink colour; the background marks it

    // completedLocally covers the time between the tap and the arrival of the completed task.
    view.checkValue = task.completedAt.has_value() || completedLocally || options.completedView;
    // Only the completed view gives the ring its neutral style; a row just checked in an open list
    // keeps its priority colour and width.
    const CompletionBoxStyle ring = completionBoxStyle(task.priority, options.completedView);
    view.ringColor = ring.color;
    view.ringStroke = ring.width;

    view.pendingSync = extras.pendingSync;
    // The list's parentId has to be set, or a list without a parent would match a task without
    // one.
    const bool parentShownByList = context && context->parentId && context->parentId == task.parentId;
    if (extras.parentTitle && !parentShownByList)
        view.parentTitle = *extras.parentTitle;
    view.hasDeadline = task.deadline.has_value();
    if (task.deadline) {
        const DeadlineBadge badge = deadlineBadge(*task.deadline, task.completedAt.has_value(), currentDay());
        view.deadlineUrgency = enumName(badge.urgency);
        view.deadlineText = badge.text;
        view.deadlineGlyph = badge.glyph;
    }

    // completionDay must be set, so that two missing days do not count as equal; reading
    // completedAt below relies on this match.
    const bool completionShown = options.completedView && context && context->completionDay &&
                                 context->completionDay == taskCompletionDay(task);
    if (completionShown) {
        view.completedAtTime = formatUserLocalClockTime(*task.completedAt);
        view.completedAtText = QStringLiteral("Completed at ") + view.completedAtTime;
    }
    view.dueText = rowDueText(task, context, completionShown);
    view.showDateGroup = !view.dueText.isEmpty() || task.isRecurring;
    view.showRepeat = task.isRecurring;
    // The summary only fills the gap when a recurring task has no due text, for instance in the
    // list of its own day.
    if (view.dueText.isEmpty() && task.isRecurring)
        view.recurrenceSummary = extras.recurrenceSummary;
    view.dueColor = RowColor::secondary;
    if (!view.dueText.isEmpty() && !completionShown && !task.completedAt) {
        // With today at 11 March, a task due on the 10th is overdue and one due on the 11th is due
        // today; the 12th keeps the secondary colour.
        if (const auto dueDay = taskDueDay(task); dueDay && *dueDay <= today) {
            view.dueEmphasis = true;
            view.dueColor = *dueDay < today ? RowColor::overdue : RowColor::dueToday;
        }
    }
    view.showBell = !task.extras->reminderOffsets.isEmpty() && !task.completedAt && !completedLocally;
    if (extras.subtasksTotal > 0) {
        view.subtaskText = QStringLiteral("%1/%2").arg(extras.subtasksDone).arg(extras.subtasksTotal);
        // A done count above the total also counts as all done.
        view.subtasksAllDone = extras.subtasksDone >= extras.subtasksTotal;
    }
    constexpr int tagLimit = 3;
    // Names and colours are cut at the same limit so that their indexes still match.
    view.visibleTags = extras.tagNames.mid(0, tagLimit);
    view.visibleTagColors = extras.tagColors.mid(0, tagLimit);
    // Five tags show three and "+2", read as "2 more tags"; four give "1 more tag", and three or
    // fewer leave both texts empty.
    if (const auto others = extras.tagNames.size() - tagLimit; others > 0) {
        view.moreTagsText = QStringLiteral("+%1").arg(others);
        view.moreTagsLabel = QStringLiteral("%1 more tag%2").arg(others).arg(others == 1 ? "" : "s");
    }
    if (task.description && !task.description->trimmed().isEmpty())
        view.descriptionPreview = mentionTokensToPlainText(*task.description).simplified();

    view.durationText = taskDurationText(task);
    // Has to follow the fields it tests. A new item on the second line must be added here too, or
    // a row with nothing else would not show the line.
    view.hasSecondaryLine = view.pendingSync || !view.parentTitle.isEmpty() || view.hasDeadline ||
                            !view.completedAtText.isEmpty() || view.showDateGroup || view.showBell ||
                            !view.subtaskText.isEmpty() || !view.durationText.isEmpty() ||
                            !view.visibleTags.isEmpty() || !view.descriptionPreview.isEmpty();
    view.locationChip = locationChipFor(task, options, context, extras);
    view.semanticsLabel = taskRowSemanticsLabel(task, options);
    view.burstColor = priorityRole(task.priority);
    return view;
}

QString taskDurationText(const Task &task)
{
    // 45 gives "45m", 120 gives "2h" and 90 gives "1h 30m". A missing duration counts as 0 and,
    // like a negative one, gives no text.
    const qint64 minutes = task.extras->durationMinutes.value_or(0);
    if (minutes <= 0)
        return QString();
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours == 0)
        return QString::number(rest) + u'm';
    if (rest == 0)
        return QString::number(hours) + u'h';
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + u'm';
}

} // namespace quellory
