#pragma once

// The Today screen's model for its QML view: follows the task lists, the completed-today list and
// the view's switches, publishes the header, the body state and one flat list of items (group
// headers, task rows keyed by task id, the status item), and owns each visible row's controller.
// Above the groups sit the day sections (events, Looking Back, daily-note bar); the Habits group sits
// after the Today group. Opening the screen refreshes the task list and the habits once; pulling
// refreshes everything.

#include "core/store/collections/refresh_groups.h"
#include "features/tasks/daysections/today_sections_model.h"
#include "features/tasks/public/task_row_controller.h"
#include "features/tasks/public/task_row_actions.h"
#include "features/tasks/public/task_row_host.h"
#include "features/tasks/public/today_view.h"
#include "platform/providers/once_after_changes.h"
#include "platform/providers/providers.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/widgets/empty_state_view.h"
#include "ui/widgets/skeleton_loader.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>

namespace quellory {

class MoveToTodayAction;
class WeatherLabelModel;
class MultiSelectScaffold;
class TaskListDragController;
struct DragListGroup;
class DayScreenMemo;

// Opens the quick-add composer for a task; the day is the new task's default due day (none: no
// date), and `at` its due time (a calendar slot's; none: the day alone). Unbound it does nothing;
// the window binds it to its composer, or to an empty function while it has none, and then the
// screen offers no "Add task".
using OpenQuickAddComposer = std::function<void(std::optional<QDate> defaultDay, std::optional<QTime> at)>;
extern const Provider<OpenQuickAddComposer> openQuickAddComposerProvider;

// The start choices of a brand-new account: recording the choice (with the surface it was made
// on) and running it belong to onboarding; unbound they do nothing.
using RecordStartChosen = std::function<void(StartingPoint start, StartSurface surface)>;
extern const Provider<RecordStartChosen> recordStartChosenProvider;
using RunStartChoice = std::function<void(StartingPoint start)>;
extern const Provider<RunStartChoice> runStartChoiceProvider;

// Draws the empty state's message index, uniformly from 0..65535, once per appearance.
using DrawMessageIndex = std::function<int()>;
extern const Provider<DrawMessageIndex> emptyStateIndexDrawProvider;

// The calendar layout: the range (TodayScreenModel::calendarStart/calendarDayCount) as columns of
// the screen's open tasks and the range's events, new task on a day, open a task, and an event's
// meeting note (createMeetingNoteFromEventProvider, eventNoteMapProvider).
// The row seams (openTaskProvider, pushRouteProvider, taskFeedbackProvider) are the row host's.

// The refresh a day screen runs once right after it opens: the task list's refresh (single-flight,
// at most one per 30 s). Today adds its habit refresh beside it.
using ScreenOpenRefresh = std::function<QCoro::Task<>()>;
extern const Provider<ScreenOpenRefresh> todayOpenRefreshProvider;

class TodayScreenModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(int progressDone READ progressDone NOTIFY changed)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY changed)
    Q_PROPERTY(bool progressPending READ progressPending NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString bodyState READ bodyState NOTIFY changed)
    Q_PROPERTY(QString statusKind READ statusKind NOTIFY changed)
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(bool statusAddTask READ statusAddTask NOTIFY changed)
    Q_PROPERTY(bool statusClearFilters READ statusClearFilters NOTIFY changed)
    Q_PROPERTY(bool statusFillsScreen READ statusFillsScreen NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool narrowWindow READ narrowWindow WRITE setNarrowWindow NOTIFY changed)
    Q_PROPERTY(QStringList selectionOrder READ selectionOrder NOTIFY changed)
    Q_PROPERTY(QObject *itemModel READ itemModel CONSTANT)
    Q_PROPERTY(int statusBottomSpace READ statusBottomSpace NOTIFY changed)
    Q_PROPERTY(QVariantList startChoices READ startChoices CONSTANT)
    // Today's sections (events, Looking Back, daily note, habits); none on the Tomorrow screen.
    Q_PROPERTY(QObject *sections READ sectionsObject CONSTANT)
    // The day's calendar events section; none on Next 7 Days.
    Q_PROPERTY(QObject *events READ eventsObject CONSTANT)
    // Header list actions.
    Q_PROPERTY(QString viewKey READ viewKey CONSTANT)
    Q_PROPERTY(bool headerAddTask READ headerAddTask NOTIFY changed)
    // Whether the window has a composer for "Add task" (the header's, the empty state's and Q).
    Q_PROPERTY(bool canAddTask READ canAddTask CONSTANT)
    // The rows' height: 44 on narrow windows, 28 otherwise.
    Q_PROPERTY(int rowHeight READ rowHeight NOTIFY changed)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY changed)
    Q_PROPERTY(bool offersSort READ offersOptions CONSTANT)
    Q_PROPERTY(bool offersPriorityFilter READ offersOptions CONSTANT)
    Q_PROPERTY(bool offersShowCompleted READ offersOptions CONSTANT)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY changed)
    Q_PROPERTY(QString priorityFilterLabel READ priorityFilterText NOTIFY changed)
    Q_PROPERTY(bool showCompleted READ showCompleted NOTIFY changed)
    // The options popover: each choice a map of name and label, in their catalogue order.
    Q_PROPERTY(QVariantList sortChoices READ sortChoices CONSTANT)
    Q_PROPERTY(QVariantList priorityFilterChoices READ priorityFilterChoices CONSTANT)
    Q_PROPERTY(QString sortName READ sortName NOTIFY changed)
    Q_PROPERTY(QString priorityFilterName READ priorityFilterName NOTIFY changed)
    Q_PROPERTY(bool optionsActive READ optionsActive NOTIFY changed)
    // Layouts: "list", "board", "calendar", with their labels in that order.
    Q_PROPERTY(QString layout READ layout NOTIFY changed)
    Q_PROPERTY(QStringList layoutNames READ layoutNames CONSTANT)
    Q_PROPERTY(QStringList layoutLabels READ layoutLabels CONSTANT)
    Q_PROPERTY(int contentMaxWidth READ contentMaxWidth NOTIFY changed)
    // Board: each column a map of kind, title, rows and completedRows (TaskRowControllers).
    Q_PROPERTY(QVariantList boardColumns READ boardColumns NOTIFY changed)
    Q_PROPERTY(int boardSpaceAbove READ boardSpaceAbove CONSTANT)
    Q_PROPERTY(int boardSpaceBelow READ boardSpaceBelow CONSTANT)
    // "comfortable" (Today, Tomorrow) or "fill" (Next 7 Days).
    Q_PROPERTY(QString boardDensity READ boardDensity NOTIFY changed)
    Q_PROPERTY(int calendarDayCount READ calendarDayCount NOTIFY changed)
    // The calendar layout's days: each a map of day (ISO), title, shortDate, laneCount, allDay and
    // timed (maps of kind "task" or "event", id, title, and for timed ones start, length and lane
    // in minutes and lanes).
    Q_PROPERTY(QVariantList calendarColumns READ calendarColumns NOTIFY changed)
    // The shared error state while the list failed, with Retry; the shared skeleton while it
    // loads (a new one each time loading starts, so its 150 ms reveal starts then; null otherwise).
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)
    // The status item's empty-state view (its title, text and icon) and the glyph of its action.
    Q_PROPERTY(quellory::EmptyStateView *emptyState READ emptyState CONSTANT)
    Q_PROPERTY(QString emptyStateActionIcon READ emptyStateActionIcon NOTIFY changed)
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY loadingSkeletonChanged)
    // Today's weather for the header.
    Q_PROPERTY(quellory::WeatherLabelModel *weather READ weather CONSTANT)
    // The place screens: no layouts; the completed lists' footer ("", "olderCompleted" or
    // "showOlder"), its loaded-of-total label and its loading flag; the Notes group's sort.
    Q_PROPERTY(bool offersLayouts READ offersLayouts NOTIFY changed)
    Q_PROPERTY(QString footerKind READ footerKind NOTIFY changed)
    Q_PROPERTY(QString footerLabel READ footerLabel NOTIFY changed)
    Q_PROPERTY(bool footerLoading READ footerLoading NOTIFY changed)
    Q_PROPERTY(QString noteSortName READ noteSortName NOTIFY changed)
    Q_PROPERTY(QString noteSortLabel READ noteSortLabel NOTIFY changed)
    Q_PROPERTY(QVariantList noteSortChoices READ noteSortChoices CONSTANT)
    // The Completed screen: its header scrolls with the list and holds the day jump instead of the
    // list actions; "Showing Tue, Dec 15" while a day is chosen, and that day as an ISO date.
    Q_PROPERTY(bool headerInList READ headerInList NOTIFY changed)
    Q_PROPERTY(bool offersDayJump READ offersDayJump CONSTANT)
    Q_PROPERTY(QString anchorChipText READ anchorChipText NOTIFY changed)
    Q_PROPERTY(QString anchorDate READ anchorDate NOTIFY changed)
    // Today's Overdue group's "Move to today"; none on the other screens.
    Q_PROPERTY(quellory::MoveToTodayAction *moveToToday READ moveToToday CONSTANT)
    Q_MOC_INCLUDE("features/tasks/today/move_to_today.h")
    Q_MOC_INCLUDE("features/tasks/public/weather_view_models.h")
    // The view's selection mode and its bar; the rows' drags and drop slots.
    Q_PROPERTY(quellory::MultiSelectScaffold *selection READ selection CONSTANT)
    Q_PROPERTY(quellory::TaskListDragController *drag READ drag CONSTANT)
    Q_MOC_INCLUDE("features/tasks/public/multi_select.h")
    Q_MOC_INCLUDE("features/tasks/public/task_list_drag.h")

public:
    enum Role {
        // "header", "dayHeader", "row", "gap", "status", "spacer", and the day sections "events",
        // "lookingBack", "dailyNote", "habits".
        KindRole = KeyedListModel::KeyRole + 1,
        TitleRole,
        CountRole,
        CollapsibleRole,
        CollapsedRole,
        DotRole,
        GroupRole,       // the group's collapse key
        RowRole,         // the TaskRowController, made when a view first asks for it
        IndexRole,       // screen-wide row index
        DateRole,        // a day header's short date
        WeatherRole,     // a day header's WeatherLabelModel
        ListKeyRole,     // a reorderable row's list (its drop slots'), empty for completed rows
        ListIndexRole,   // the row's place in that list
        StaggerRole,     // the row's entrance stagger index
        NoteIdRole,      // a note row's note
        EntryDelayRole,  // milliseconds before a row enters
        DayEventsRole,   // a Next 7 Days day's DayEventsSection
        PendingSyncRole, // a note row's note has writes waiting in the outbox ("Not synced yet")
        PinnedRole,      // a note row's note is pinned
    };

    explicit TodayScreenModel(ProviderContainer &container, QObject *parent = nullptr,
                              DayScreenKind kind = DayScreenKind::today);
    ~TodayScreenModel() override;

    ErrorStateViewModel *errorState() { return &m_errorState; }
    EmptyStateView *emptyState() { return m_emptyState; }
    QString emptyStateActionIcon() const;
    SkeletonLoader *loadingSkeleton() const { return m_loadingSkeleton.get(); }
    // The palette of the window's current theme, asked whenever an action starts (the theme can
    // switch while the screen is shown); the light palette until one is given.
    void setPaletteSource(std::function<const AppPalette *()> source);

    const TodayView &view() const { return m_view; }
    QString title() const { return m_view.title; }
    QString subtitle() const { return m_view.subtitle; }
    int progressDone() const { return m_view.progressDone.value_or(-1); }
    int progressTotal() const { return m_view.progressTotal.value_or(-1); }
    bool progressPending() const { return m_view.progressPending; }
    // "3 of 7", "0 of 0" while pending, empty when there is no progress.
    QString progressText() const;
    QString bodyState() const { return m_bodyState; }
    QString statusKind() const;
    QString statusTitle() const { return m_view.status.title; }
    QString statusMessage() const { return m_view.status.message; }
    bool statusAddTask() const { return m_view.status.addTaskButton && canAddTask(); }
    bool statusClearFilters() const { return m_view.status.clearFilters; }
    bool statusFillsScreen() const { return m_view.status.fillsScreen; }
    bool refreshing() const { return m_refreshing; }
    bool narrowWindow() const { return m_narrow; }
    void setNarrowWindow(bool narrow);
    QStringList selectionOrder() const { return m_view.selectionOrder; }
    KeyedListModel *items() { return &m_items; }
    QObject *itemModel() { return &m_items; }
    int statusBottomSpace() const { return m_view.status.bottomSpace; }
    // "task" and "organize", each with its title and description.
    static QVariantList startChoices();
    TodaySectionsModel *sections() { return m_sections.get(); }
    QObject *sectionsObject() { return m_sections.get(); }
    DayEventsSection *events() { return m_sections ? m_sections->events() : m_tomorrowEvents.get(); }
    QObject *eventsObject() { return events(); }
    DayScreenKind kind() const { return m_kind; }

    QString viewKey() const;
    // "Add task (Q)" shows on windows at least 600 points wide.
    bool headerAddTask() const { return !m_narrow && canAddTask() && m_kind != DayScreenKind::completed; }
    bool canAddTask() const;
    int rowHeight() const { return m_narrow ? 44 : 28; }
    // Tasks completed today; -1 while that list has no value.
    int completedCount() const { return m_completedCount; }
    static bool offersOptions() { return true; }
    QString sortLabel() const;
    QString priorityFilterText() const;
    bool showCompleted() const { return m_showCompleted; }
    static QVariantList sortChoices();
    static QVariantList priorityFilterChoices();
    QString sortName() const { return enumName(m_sort); }
    QString priorityFilterName() const { return enumName(m_filter); }
    // The options button's dot: a layout other than list, or (not calendar) a filter, a sort
    // other than the default, or completed tasks shown.
    bool optionsActive() const;
    QString layout() const;
    static QStringList layoutNames();
    static QStringList layoutLabels();
    int contentMaxWidth() const { return m_view.contentMaxWidth.value_or(-1); }
    QVariantList boardColumns() const;
    int boardSpaceAbove() const { return m_view.board.spaceAbove; }
    int boardSpaceBelow() const { return m_view.board.spaceBelow; }
    QString boardDensity() const
    {
        return m_view.board.comfortable ? QStringLiteral("comfortable") : QStringLiteral("fill");
    }
    QDate calendarStart() const { return m_view.calendar.startDay; }
    int calendarDayCount() const { return m_view.calendar.dayCount; }
    QVariantList calendarColumns() const { return m_calendarColumns; }

    // Further items other features give the list, placed in their order after the day sections and
    // before the status item.
    void setDaySectionItems(std::vector<KeyedItem> items);

    // The controller of the row showing the task, made on the first ask; nullptr when the task is
    // not listed.
    TaskRowController *rowFor(const QString &taskId);

    Q_INVOKABLE void toggleGroup(const QString &collapseKey);
    // Open rows (those with a list key) reorder, with drop slots between them, while not selecting.
    Q_INVOKABLE bool rowReorderable(const QString &listKey, bool selecting) const;
    Q_INVOKABLE void clearFilters();
    // "Add task (Q)" and the empty state's "Add task": the composer with today as default date.
    Q_INVOKABLE void addTask();
    // The calendar layout's new task on a day, at the time of the free slot tapped (minutes after
    // midnight).
    Q_INVOKABLE void addTaskOn(QDate day, int minutes);
    // The calendar layout's event: its meeting note, made first when it has none.
    Q_INVOKABLE void openCalendarEvent(const QString &eventId);
    Q_INVOKABLE void openTask(const QString &taskId);
    Q_INVOKABLE void chooseStart(const QString &start);
    Q_INVOKABLE void chooseLayout(const QString &name);
    Q_INVOKABLE void chooseSort(const QString &name);
    Q_INVOKABLE void choosePriorityFilter(const QString &name);
    Q_INVOKABLE void toggleShowCompleted();
    Q_INVOKABLE void retry();
    // Invalidates today's anchor, reloads today's memory, then awaits the application-wide refresh.
    Q_INVOKABLE void pullToRefresh();
    // Runs a row menu entry for the task (the menu itself is the window's choice menu).
    Q_INVOKABLE void runMenuEntry(const QString &taskId, const QString &key);
    // A board card's menu, anchored at a rectangle in window coordinates; `section` is the section
    // of the card's column, empty on a day board.
    Q_INVOKABLE void showCardMenu(const QString &taskId, const QString &section, QRectF anchor);
    // Shows the row's action menu at a window position and runs the chosen entry.
    void showMenu(const Task &task, QPointF windowPosition);
    // The action menu anchored at a rectangle in window coordinates (the "More actions" button).
    void showMenuAt(const Task &task, QRectF anchor);
    WeatherLabelModel *weather() const { return m_weather; }
    MultiSelectScaffold *selection() const { return m_selection; }
    TaskListDragController *drag() const { return m_drag; }

    MoveToTodayAction *moveToToday() const { return m_moveToToday; }
    bool offersLayouts() const { return m_view.offersLayouts; }
    QString footerKind() const;
    QString footerLabel() const { return m_view.footerLabel; }
    bool footerLoading() const { return m_footerLoading; }
    QString noteSortName() const { return enumName(m_noteSort); }
    QString noteSortLabel() const;
    static QVariantList noteSortChoices();
    bool headerInList() const { return m_view.headerInList; }
    bool offersDayJump() const { return m_kind == DayScreenKind::completed; }
    QString anchorChipText() const;
    QString anchorDate() const;

    // The footer's button: the next older page of the list's completed tasks (one load at a time).
    Q_INVOKABLE void showOlder();
    // The Completed screen's day: the history up to the end of that day (an ISO date), or the latest.
    Q_INVOKABLE void jumpToDay(const QString &isoDate);
    Q_INVOKABLE void clearAnchor();
    Q_INVOKABLE void chooseNoteSort(const QString &name);
    Q_INVOKABLE void openNote(const QString &noteId);
    // Whether note rows offer their menu (the window binds it).
    Q_INVOKABLE bool hasNoteMenu() const;
    // The note row's menu at `anchor` (window coordinates).
    Q_INVOKABLE void openNoteMenu(const QString &noteId, const QRectF &anchor);
    // Whether note rows swipe to "Pin"/"Unpin" and "Archive" (the window binds it).
    Q_INVOKABLE bool hasNoteSwipe() const;
    // A note row swiped far enough: "pin" or "archive".
    Q_INVOKABLE void swipeNote(const QString &noteId, const QString &action);
    // The note swipe's tick: `armed` when it crosses the action distance, else on an accepted release.
    Q_INVOKABLE void noteSwipeFeedback(bool armed);

signals:
    void changed();
    void refreshFinished();
    void loadingSkeletonChanged();

private:
    void rebuild();
    void showLoadingSkeleton(bool shown);
    // Lists the groups again when a rebuild made them stale, then publishes the list around them.
    void publishItems();
    // The rows of this pass (list, board) and the list layout's group items, kept for publishList.
    void listGroups();
    void listGroupRows(const std::vector<bool> &collapsed);
    void appendGroupItems(std::vector<DragListGroup> &dragGroups);
    // Per group of the view: whether it shows collapsed.
    std::vector<bool> collapsedGroups() const;
    static bool listsCompleted(const TodayGroup &group);
    TaskRowListContext groupRowContext(const TodayGroup &group) const;
    // Shows the view `build` makes of `inputs`, the memo's when it has one.
    template <class Inputs> void showView(const Inputs &inputs, TodayView (*build)(const Inputs &));
    // The list's items: the day sections, the status item and footer around the listed groups.
    void publishList();
    void updateEmptyState();
    // What a row of a list shows from the list itself; `listDay` is the list's day, if any.
    TaskRowListContext rowContext(bool completedList, QDate listDay) const;
    void rebuildNext7Days(TaskViewMode layout);
    // The calendar layout's columns over the screen's open tasks and the range's events.
    void rebuildCalendar();
    std::map<QDate, EventList> calendarEvents() const;
    WeatherLabelModel *dayWeather(QDate day);
    DayEventsSection *dayEvents(QDate day);
    TaskActionContext actionContext() const;
    TodayHabitsGroup::CollapseStore habitsCollapseStore();
    // Which sections above the groups the list holds. A section's own content shows in its own
    // view, so a section's change publishes the list again only when a section comes or goes: a
    // publish goes over every row, tens of thousands of them in a long overdue list.
    struct ListedDaySections {
        bool events = false;
        bool memory = false;
        bool dailyNote = false;
        bool operator==(const ListedDaySections &) const = default;
    };
    ListedDaySections daySectionsToList();
    void publishIfDaySectionsCameOrWent();
    void appendDaySections(std::vector<KeyedItem> &items);
    void watchTodayInputs();
    void rebuildToday(TaskViewMode layout, bool noOpenTasks);
    void rebuildTomorrow(TaskViewMode layout);
    std::map<QDate, std::vector<TaskRef>> completedByDayForBoard(TaskViewMode layout);
    // The day the lists show: today, or tomorrow on the Tomorrow screen.
    QDate listDay() const;
    static QCoro::Task<> awaitGlobalRefresh(QPointer<TodayScreenModel> self, GlobalRefresh refresh);
    // The place screens (today_screen_places.cpp).
    void watchPlaceInputs();
    void rebuildInbox();
    void rebuildSomeday();
    void rebuildCompleted();
    // The Completed screen's history follows its anchor: its subscription moves with it.
    void followCompletedHistory();
    void startOpenRefresh();
    AsyncValue<bool> completedHistoryState() const;

    ProviderContainer &m_container;
    // Owned as a child: the rows and their actions live as long as the screen.
    TaskRowHost *m_rowHost;
    WeatherLabelModel *m_weather; // a child
    MultiSelectScaffold *m_selection = nullptr; // a child
    TaskListDragController *m_drag = nullptr;   // a child
    MoveToTodayAction *m_moveToToday = nullptr; // a child, on the Today screen
    KeyedListModel m_items;
    TodayView m_view;
    QString m_bodyState = QStringLiteral("loading");
    ErrorStateViewModel m_errorState;
    // Not a child: deleted later than this model (see the destructor).
    EmptyStateView *m_emptyState;
    std::unique_ptr<SkeletonLoader> m_loadingSkeleton;
    bool m_refreshing = false;
    bool m_narrow = false;
    bool m_emptyShown = false;
    bool m_watchingCompleted = false;
    bool m_watchingCompletedByDay = false;
    int m_emptyIndex = 0;
    int m_completedCount = -1;
    bool m_showCompleted = false;
    TaskSortOption m_sort = TaskSortOption::priority;
    TaskPriorityFilter m_filter = TaskPriorityFilter::all;
    std::vector<KeyedItem> m_daySectionItems;
    // The group headers and rows as last listed; a rebuild makes them stale.
    std::vector<KeyedItem> m_groupItems;
    bool m_groupsStale = true;
    // Today's and the Inbox's memo (none on the other screens), and the memo's serial of m_view.
    std::shared_ptr<DayScreenMemo> m_memo;
    quint64 m_viewSerial = 0;
    ListedDaySections m_listedDaySections;
    DayScreenKind m_kind;
    std::unique_ptr<TodaySectionsModel> m_sections;
    std::unique_ptr<DayEventsSection> m_tomorrowEvents;
    std::map<QDate, WeatherLabelModel *> m_dayWeather; // children, one per day header shown
    std::map<QDate, DayEventsSection *> m_dayEvents;    // children, one per day header shown
    NoteSortOption m_noteSort = NoteSortOption::dateModified;
    bool m_footerLoading = false;
    std::optional<DateTime> m_anchor; // the Completed screen's history anchor
    std::vector<std::shared_ptr<void>> m_historyWatches;
    QVariantList m_boardColumns;
    QVariantList m_calendarColumns;
    bool m_watchingCalendar = false;
    // The watched inputs change together (a task edit reaches several lists): one rebuild for them.
    OnceAfterChanges m_rebuildOnce{m_container, [this] { rebuild(); }};
    // The sections change together too (a narrower window, the day's events arriving): one pass
    // over the list's items for them, or none when a rebuild in the same turn made the items.
    OnceAfterChanges m_publishOnce{m_container, [this] { publishItems(); }};
    // The provider subscriptions, type-erased; cleared first on destruction.
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
