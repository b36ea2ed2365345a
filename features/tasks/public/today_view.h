#pragma once

// What the Today screen shows, worked out from its inputs: the header's progress, the groups in
// their order with their rows, and the status item (empty states) in place of the groups.

#include "core/model/tasks_notes.h"
#include "core/types/enums.h"
#include "core/items/lists/task_list_providers.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quellory {

// The task list screens built on one frame: the three day screens and the three place screens.
enum class DayScreenKind { today, tomorrow, next7days, inbox, someday, completed };

// The Today screen's inputs, read from providers by the screen model.
struct TodayInputs {
    QDate today;
    std::vector<TaskRef> todayTasks;   // todayTasksProvider
    std::vector<TaskRef> overdueTasks; // overdueTasksProvider
    // completedTodayTasksProvider: none while it has no value.
    std::optional<std::vector<TaskRef>> completedToday;
    bool completedTodayFailed = false;
    bool showCompleted = false;
    TaskViewMode layout = TaskViewMode::list;
    TaskSortOption sort = TaskSortOption::priority;
    TaskPriorityFilter priorityFilter = TaskPriorityFilter::all;
    // dayScreenCompletedByDateProvider("today"): the board's completed rows (empty while
    // "Show completed" is off).
    std::map<QDate, std::vector<TaskRef>> completedByDay;
    // habitsAvailableProvider and the size of habitsDueTodayProvider.
    bool habitsAvailable = false;
    int habitsDueToday = 0;
    // The task list and the completed-task list both have a value and are empty.
    bool brandNewAccount = false;
    // Drawn once per appearance of the empty state (0..65535).
    int emptyStateIndex = 0;
    bool narrowWindow = false;

    bool operator==(const TodayInputs &) const = default;
};

// A day of the Next 7 Days screen is a `day` group (its header and open rows) followed by an unheaded
// `completed` group of the same day.
enum class TodayGroupKind { overdue, today, habits, completed, day, tasks, notes };

using NoteRef = std::shared_ptr<const Note>;

struct TodayGroup {
    TodayGroupKind kind = TodayGroupKind::today;
    QString title; // "Overdue", "Today", "Habits", "Completed"
    int count = 0;
    bool collapsible = false;
    bool accentDot = false;
    QString collapseKey; // empty when not collapsible
    bool dayDropTarget = false;
    bool completed = false;
    int firstIndex = 0; // screen-wide index of the first row
    std::vector<TaskRef> tasks;
    bool headed = true; // a group header above the rows
    QDate day;          // the day of a Next 7 Days group
    // Rows of a completed list whose task was completed on this day say when.
    QDate completionDay;
    // Where the rows' entrance stagger starts, when it does not follow the screen-wide index.
    std::optional<int> firstStagger;
    std::vector<NoteRef> notes; // the rows of a notes group
};

// `line`: a single line of text among the groups; `habitsLine`: Today's one-line empty note.
enum class TodayStatusKind { none, habitsLine, emptyState, noMatchingTasks, line, completedEmpty };

struct TodayStatus {
    TodayStatusKind kind = TodayStatusKind::none;
    QString title;
    QString message;
    // The empty state shows the start-choice picker instead of "Add task".
    bool startChoice = false;
    bool addTaskButton = false;
    // "Clear filters" (no matching tasks).
    bool clearFilters = false;
    bool fillsScreen = false;
    // Space kept below the Today empty state on narrow windows.
    int bottomSpace = 0;
    // The status item comes after the groups and footers (the empty places show their footer first).
    bool afterFooter = false;
};

// What ends a completed list: nothing, the place screens' "Show older completed tasks", or the
// Completed screen's "Show older" with the loaded-of-total label.
enum class CompletedFooterKind { none, olderCompleted, showOlder };

// Board columns: the Overdue column (only with overdue tasks), then the day column.
enum class TodayBoardColumnKind { overdue, day };

struct TodayBoardColumn {
    TodayBoardColumnKind kind = TodayBoardColumnKind::day;
    QString title;
    QDate day;
    std::vector<TaskRef> tasks;
    std::vector<TaskRef> completed;
};

// The board view's frame around the columns.
struct BoardFrame {
    int spaceAbove = 8;
    int spaceBelow = 80;
    bool comfortable = true; // density: comfortable, else fill
};

// Seam input for the calendar layout, whose view is another subsystem's: what Today gives it.
struct DayCalendarRange {
    QDate startDay;
    int dayCount = 1;
};

struct TodayView {
    QString title = QStringLiteral("Today");
    QString subtitle;
    std::optional<int> progressDone;
    std::optional<int> progressTotal;
    bool progressPending = false;
    // The list layout: the status item, then the groups. Above them the screen model places the
    // day sections (events, Looking Back, daily-note bar) that other features give it.
    TodayStatus status;
    std::vector<TodayGroup> groups;
    QStringList selectionOrder;
    // The notes a selection of notes runs over (the Inbox's, as their rows stand).
    QStringList noteSelectionOrder;
    bool bottomSpacer = true;
    TaskViewMode layout = TaskViewMode::list;
    std::vector<TodayBoardColumn> boardColumns; // board layout only
    BoardFrame board;
    DayCalendarRange calendar; // calendar layout only
    // Widest the content column gets; none: the window's width.
    std::optional<int> contentMaxWidth;
    // The view offers the layouts (list, board, calendar); the place screens are always a list.
    bool offersLayouts = true;
    CompletedFooterKind footer = CompletedFooterKind::none;
    QString footerLabel; // "50 of 1,284"
    // The page header is the first item of the list and scrolls with it (the Completed screen).
    bool headerInList = false;
};

inline constexpr int kListContentMaxWidth = 720;
inline constexpr int kWideWindowWidth = 600;
inline constexpr int kNarrowEmptyStateBottomSpace = 72;

inline constexpr auto kTodayOverdueCollapsedKey = "today_overdue_collapsed";
inline constexpr auto kTodayCompletedCollapsedKey = "today_completed_collapsed";
inline constexpr auto kTodayHabitsCollapsedKey = "today_habits_collapsed";

// "Wednesday, Dec 16".
QString longDateText(QDate day);
// The priority filter's rule: all keeps every task, the others keep that priority only.
std::vector<TaskRef> filterTasksByPriority(const std::vector<TaskRef> &tasks, TaskPriorityFilter filter);
// Today's tasks without those whose attention day is before today (unless completed).
std::vector<TaskRef> todayListWithoutOverdue(const std::vector<TaskRef> &todayTasks, QDate today);
// Sort unless told to keep the provider order for "manual", then filter.
std::vector<TaskRef> sortAndFilter(const std::vector<TaskRef> &tasks, TaskSortOption sort,
                                   TaskPriorityFilter filter, bool keepManualOrder);
// The content column's widest: 720 for the list layout, unbounded for board and calendar.
std::optional<int> contentMaxWidthFor(TaskViewMode layout);
// The title and message pair of the Today empty state.
std::pair<QString, QString> todayEmptyMessage(int index, bool completedSomethingToday);

// The look of a board day column: today's, a weekend day's, or plain.
enum class DayColumnTone { today, weekend, plain };
DayColumnTone dayColumnTone(QDate day, QDate listDay);
QString dayColumnToneName(DayColumnTone tone);
// "1 item", "3 items"; `emptyText` for 0.
QString itemCountLabel(int count, const QString &emptyText = QString());

TodayView buildTodayView(const TodayInputs &inputs);
std::vector<TodayBoardColumn> buildTodayBoardColumns(const TodayInputs &inputs);

// The Tomorrow screen's inputs, read from providers by the screen model.
struct TomorrowInputs {
    QDate tomorrow;                     // today's anchor plus one day
    std::vector<TaskRef> tomorrowTasks; // tomorrowTasksProvider, in provider order
    // completedTomorrowTasksProvider: the header's count; none while it has no value.
    std::optional<std::vector<TaskRef>> completedTomorrow;
    // dayScreenCompletedByDateProvider("tomorrow"): empty while "Show completed" is off.
    std::map<QDate, std::vector<TaskRef>> completedByDay;
    TaskViewMode layout = TaskViewMode::list;
    TaskSortOption sort = TaskSortOption::priority;
    TaskPriorityFilter priorityFilter = TaskPriorityFilter::all;
    bool narrowWindow = false;
};

// The Next 7 Days screen's inputs, read from providers by the screen model.
struct Next7DaysInputs {
    QDate today;
    std::map<QDate, std::vector<TaskRef>> tasksByDay; // next7DaysTasksByDateProvider
    // dayScreenCompletedByDateProvider("next7days"): empty while "Show completed" is off.
    std::map<QDate, std::vector<TaskRef>> completedByDay;
    std::vector<QDate> daysWithEvents; // days with at least one event not dismissed
    TaskViewMode layout = TaskViewMode::list;
    TaskSortOption sort = TaskSortOption::priority;
    TaskPriorityFilter priorityFilter = TaskPriorityFilter::all;
    bool narrowWindow = false;
};

// The seven days after `reference` and every day either map holds, ascending.
std::vector<QDate> nextSevenDaySet(const std::map<QDate, std::vector<TaskRef>> &tasksByDay,
                                   const std::map<QDate, std::vector<TaskRef>> &completedByDay,
                                   QDate reference);
// "Dec 17 - Dec 23": the first and last day of the day set.
QString next7DaysRangeLabel(const std::vector<QDate> &daySet);
// "Dec 16": abbreviated month and day.
QString shortDateText(QDate day);
// Whole days from `today` to `day`: 0 "Today", 1 "Tomorrow", 7 to 13 "Next Week", else the long date.
QString dayGroupTitle(QDate day, QDate today);
// "Today", "Tomorrow", else the part of the group title before its first ",": the weekday, or
// "Next Week".
QString dayColumnTitle(QDate day, QDate today);
// The coming week day by day: each listed day's header group and its completed rows; the empty state
// when no day is listed.
TodayView buildNext7DaysView(const Next7DaysInputs &inputs);

// What is due tomorrow: one list (sorted for every option, then filtered) and, when "Show
// completed" is on, the Completed group; the empty state when both are empty.
TodayView buildTomorrowView(const TomorrowInputs &inputs);

} // namespace quellory
