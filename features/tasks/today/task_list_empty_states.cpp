/*
 * Puts together the status a task list shows in place of its rows. The functions keep no state and
 * load nothing: the caller passes in what it knows, such as the window width or the active filter,
 * and gets a filled TodayStatus back. The kind picks the form of the message, and fields a
 * function does not set keep their defaults.
 */
#include "features/tasks/today/task_list_empty_states.h"

#include "features/tasks/public/list_preferences.h"

namespace quellory {

TodayStatus listEmptyState(QString title, QString text, bool compactWidth)
{
    TodayStatus status;
    status.kind = TodayStatusKind::emptyState;
    status.title = std::move(title);
    status.message = std::move(text);
    // Compact windows get the message without the button.
    status.addTaskButton = !compactWidth;
    return status;
}

TodayStatus listEmptyState(ListEmptyScreen screen, bool compactWidth)
{
    // There is no default case, so compilers that check switches over enums can point out a new
    // screen without words. Tomorrow leaves the switch for the return below it, which gives the
    // function a result on every path.
    switch (screen) {
    case ListEmptyScreen::inbox:
        return listEmptyState(QStringLiteral("Your inbox is empty"),
                              QStringLiteral("Tasks and notes with no project or area wait here until you give "
                                             "them one."),
                              compactWidth);
    case ListEmptyScreen::someday:
        return listEmptyState(QStringLiteral("Nothing parked"),
                              QStringLiteral("Tasks without a date wait here until you schedule them."), compactWidth);
    case ListEmptyScreen::next7days:
        return listEmptyState(QStringLiteral("No tasks in the next 7 days"),
                              QStringLiteral("Nothing is due between tomorrow and next week."), compactWidth);
    case ListEmptyScreen::tomorrow:
        break;
    }
    return listEmptyState(QStringLiteral("No tasks for tomorrow"), QStringLiteral("Nothing is due tomorrow yet."),
                          compactWidth);
}

TodayStatus todayEmptyLine(bool completedToday)
{
    TodayStatus status;
    status.kind = TodayStatusKind::habitsLine;
    status.message = completedToday ? QStringLiteral("No tasks left for today.") : QStringLiteral("No tasks due today.");
    return status;
}

TodayStatus filteredEmptyState(TaskPriorityFilter filter, FilteredEmptyPlace place)
{
    // The endings begin with a space because they follow the label directly: a label "High" for
    // the inbox becomes "No high priority tasks in inbox." A place that is neither inbox nor
    // someday gets the words for today.
    const QString ending = place == FilteredEmptyPlace::inbox     ? QStringLiteral(" priority tasks in inbox.")
                           : place == FilteredEmptyPlace::someday ? QStringLiteral(" priority tasks in someday.")
                                                                  : QStringLiteral(" priority tasks for today.");
    TodayStatus status;
    status.kind = TodayStatusKind::noMatchingTasks;
    status.title = QStringLiteral("No matching tasks");
    status.message = QStringLiteral("No ") + priorityFilterLabel(filter).toLower() + ending;
    status.clearFilters = true;
    return status;
}

TodayStatus completedEmptyState()
{
    TodayStatus status;
    status.kind = TodayStatusKind::completedEmpty;
    status.title = QStringLiteral("No completed tasks");
    status.message = QStringLiteral("Finished tasks collect here, newest first.");
    return status;
}

} // namespace quellory
