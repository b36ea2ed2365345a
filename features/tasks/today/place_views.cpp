/*
 * Builds what the Inbox, Someday and Completed screens show, working only from the inputs handed
 * in. Each builder starts from placeView, fills in the subtitle and selection order, and returns
 * early with a screen-filling status when the place has nothing to list. Otherwise it appends its
 * groups in display order, each with the index at which its rows begin. Grouping by day relies on
 * the completed tasks being sorted newest first.
 */
#include "features/tasks/public/place_views.h"

#include "core/time/date_labels.h"
#include "core/types/count_format.h"
#include "features/tasks/public/list_preferences.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/row/task_list_item.h"
#include "features/tasks/today/task_list_empty_states.h"

#include <algorithm>
#include <set>

namespace quellory {

namespace {

int count(const std::vector<TaskRef> &tasks)
{
    return int(tasks.size());
}

QStringList idsOf(const std::vector<TaskRef> &tasks)
{
    QStringList ids;
    for (const auto &task : tasks)
        ids << task->id;
    return ids;
}

// An empty title makes a group without a header. The count is taken before the tasks are moved
// into the group, and covers tasks only.
TodayGroup taskGroup(TodayGroupKind kind, QString title, std::vector<TaskRef> tasks, int firstIndex,
                     bool completed)
{
    TodayGroup group;
    group.kind = kind;
    group.title = std::move(title);
    group.count = count(tasks);
    group.headed = !group.title.isEmpty();
    group.completed = completed;
    group.firstIndex = firstIndex;
    group.tasks = std::move(tasks);
    return group;
}

// An empty place fills the screen below its older-completed footer.
TodayStatus emptyPlace(ListEmptyScreen screen, bool narrowWindow)
{
    TodayStatus status = listEmptyState(screen, narrowWindow);
    status.fillsScreen = true;
    status.afterFooter = true;
    return status;
}

// The settings the three places share; a builder changes only what differs for it.
TodayView placeView(QString title)
{
    TodayView view;
    view.title = std::move(title);
    view.offersLayouts = false;
    view.contentMaxWidth = kListContentMaxWidth;
    return view;
}

} // namespace

std::vector<TaskRef> tasksWithoutIds(const std::vector<TaskRef> &tasks, const std::vector<TaskRef> &without)
{
    // The ids go into a set so that each task needs one lookup rather than a scan of `without`.
    // The kept tasks stay in their order.
    std::set<QString> ids;
    for (const auto &task : without)
        ids.insert(task->id);
    std::vector<TaskRef> kept;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(kept),
                 [&](const TaskRef &task) { return !ids.contains(task->id); });
    return kept;
}

std::vector<TaskRef> byCompletionNewestFirst(std::vector<TaskRef> tasks)
{
    // Stands in for a missing completion time, so such tasks sort behind those completed since
    // 1970.
    static const DateTime epoch = DateTime::local(1970);
    std::stable_sort(tasks.begin(), tasks.end(), [](const TaskRef &a, const TaskRef &b) {
        // The operands are swapped to put the newest first: `a` goes ahead when b's time is the
        // earlier one. Equal times keep their input order.
        return b->completedAt.value_or(epoch).isBefore(a->completedAt.value_or(epoch));
    });
    return tasks;
}

QString completedDayLabel(QDate day, QDate today)
{
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(-1))
        return QStringLiteral("Yesterday");
    // The day becomes local midnight because the label is formatted from a DateTime.
    return formatWeekdayDate(DateTime::local(day.year(), day.month(), day.day()));
}

// Tasks completed on the 5th, 3rd and 5th are sorted to 5th, 5th, 3rd and give two groups, of two
// tasks and one.
std::vector<CompletedDayGroup> groupCompletedByDay(const std::vector<TaskRef> &tasks, QDate today)
{
    std::vector<CompletedDayGroup> groups;
    for (const auto &task : byCompletionNewestFirst(tasks)) {
        const auto day = taskCompletionDay(*task);
        // A task without a completion day belongs under no heading, so the groups can hold fewer
        // tasks than came in.
        if (!day)
            continue;
        // Newest first, so a day's tasks come together: only the last group can be this day's.
        if (groups.empty() || groups.back().day != *day)
            groups.push_back({*day, completedDayLabel(*day, today), {}});
        groups.back().tasks.push_back(task);
    }
    return groups;
}

TodayView buildInboxView(const InboxInputs &inputs)
{
    TodayView view = placeView(QStringLiteral("Inbox"));
    // Counted before the priority filter, so the subtitle still tells how much the Inbox holds
    // when some tasks are hidden.
    const qint64 items = qint64(inputs.tasks.size() + inputs.notes.size());
    view.subtitle = items == 0 ? QStringLiteral("Nothing to sort") : formatCountNoun(items, u"item");
    view.selectionOrder = idsOf(inputs.tasks);
    // Chosen before the early return below, so an empty Inbox can still offer its older completed
    // tasks.
    view.footer = olderCompletedButtonShown(inputs.showCompleted, inputs.hasOlderCompleted)
                      ? CompletedFooterKind::olderCompleted
                      : CompletedFooterKind::none;
    // Completed tasks count only while they are switched on; hidden ones do not keep the Inbox
    // from being empty.
    const bool completedShown = inputs.showCompleted && !inputs.completedTasks.empty();
    if (inputs.tasks.empty() && inputs.notes.empty() && !completedShown) {
        view.status = emptyPlace(ListEmptyScreen::inbox, inputs.narrowWindow);
        view.bottomSpacer = false;
        return view;
    }
    const auto shown = sortAndFilter(inputs.tasks, inputs.sort, inputs.priorityFilter, false);
    // The filter message is for tasks that exist but are all hidden. An Inbox holding only notes
    // has no tasks to filter and gets no such message.
    if (shown.empty() && !inputs.tasks.empty() && inputs.priorityFilter != TaskPriorityFilter::all)
        view.status = filteredEmptyState(inputs.priorityFilter, FilteredEmptyPlace::inbox);
    if (!shown.empty())
        view.groups.push_back(taskGroup(TodayGroupKind::tasks, QStringLiteral("Tasks"), shown, 0, false));
    const auto notes = sortNotesByOption(inputs.notes, inputs.noteSort);
    // A range of notes runs as the rows stand.
    for (const NoteRef &note : notes)
        view.noteSelectionOrder.push_back(note->id);
    if (!notes.empty()) {
        // The rows go on from the tasks': with 4 shown, the notes begin at index 4. The group is
        // made without tasks, so its count starts at 0 and is set from the notes below.
        TodayGroup group = taskGroup(TodayGroupKind::notes, QStringLiteral("Notes"), {}, count(shown), false);
        group.count = int(notes.size());
        group.notes = notes;
        view.groups.push_back(std::move(group));
    }
    if (completedShown)
        view.groups.push_back(taskGroup(TodayGroupKind::completed, QStringLiteral("Completed"),
                                        inputs.completedTasks, int(items), true));
    return view;
}

TodayView buildSomedayView(const SomedayInputs &inputs)
{
    TodayView view = placeView(QStringLiteral("Someday"));
    view.subtitle = inputs.tasks.empty() ? QStringLiteral("Nothing parked")
                                         : formatCountNoun(qint64(inputs.tasks.size()), u"task");
    view.selectionOrder = idsOf(inputs.tasks);
    view.footer = olderCompletedButtonShown(inputs.showCompleted, inputs.hasOlderCompleted)
                      ? CompletedFooterKind::olderCompleted
                      : CompletedFooterKind::none;
    const bool completedShown = inputs.showCompleted && !inputs.completedTasks.empty();
    // Shown completed tasks are enough to keep the list on screen, even with nothing active.
    if (inputs.tasks.empty() && !completedShown) {
        view.status = emptyPlace(ListEmptyScreen::someday, inputs.narrowWindow);
        view.bottomSpacer = false;
        return view;
    }
    const auto shown = sortAndFilter(inputs.tasks, inputs.sort, inputs.priorityFilter, false);
    if (shown.empty() && inputs.priorityFilter != TaskPriorityFilter::all)
        view.status = filteredEmptyState(inputs.priorityFilter, FilteredEmptyPlace::someday);
    // No header above the active tasks; the list is there (with its drop slot) even when empty.
    view.groups.push_back(taskGroup(TodayGroupKind::tasks, QString(), shown, 0, false));
    if (completedShown) {
        // Sorted here, newest first, with row indexes that follow the active tasks left after
        // filtering.
        TodayGroup done = taskGroup(TodayGroupKind::completed, QStringLiteral("Completed"),
                                    byCompletionNewestFirst(inputs.completedTasks), count(shown), true);
        done.firstStagger = 0;
        view.groups.push_back(std::move(done));
    }
    return view;
}

TodayView buildCompletedView(const CompletedInputs &inputs)
{
    TodayView view = placeView(QStringLiteral("Completed"));
    // Unlike Inbox and Someday, this view asks for its header inside the list.
    view.headerInList = true;
    view.selectionOrder = idsOf(inputs.listed);
    // With an anchor day, an empty list says nothing about other days, so that case goes on to the
    // message about this day instead.
    if (inputs.listed.empty() && !inputs.anchorDay) {
        view.subtitle = QStringLiteral("Nothing finished yet");
        view.status = completedEmptyState();
        view.status.fillsScreen = true;
        view.bottomSpacer = false;
        return view;
    }
    // Uses the total passed in rather than the listed tasks, which may be only the part loaded so
    // far.
    view.subtitle = formatCountNoun(inputs.total, u"task");
    const auto groups = groupCompletedByDay(inputs.listed, inputs.today);
    // While older tasks remain, the footer offers them and this line is left out.
    if (groups.empty() && !inputs.hasOlder) {
        view.status.kind = TodayStatusKind::line;
        view.status.message = QStringLiteral("Nothing completed on or before this day.");
    }
    // Each group starts where the one before ended: groups of 3, 2 and 4 tasks begin at 0, 3 and
    // 5.
    int index = 0;
    for (const auto &group : groups) {
        TodayGroup shown = taskGroup(TodayGroupKind::completed, group.label, group.tasks, index, true);
        shown.completionDay = group.day;
        // Advanced before the group is moved into the view.
        index += shown.count;
        view.groups.push_back(std::move(shown));
    }
    if (inputs.hasOlder) {
        view.footer = CompletedFooterKind::showOlder;
        view.footerLabel = completedCountText(inputs.loaded, inputs.total);
    }
    return view;
}

} // namespace quellory
