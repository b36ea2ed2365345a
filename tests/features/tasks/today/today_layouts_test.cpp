// The Today screen's layouts and header actions: the view key's layout choice, the board columns,
// the content width, the header's add button and counts, the empty state's texts and start choices;
// the days Next 7 Days lists for their events.
#include "features/tasks/public/today_screen_model.h"

#include "features/tasks/public/list_preferences.h"
#include "tests/features/tasks/today/today_fixtures.h"
#include "tests/features/tasks/today/today_sections_fixtures.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Checks the day screen's view building at two levels. Plain tests fill a TodayInputs and compare
// the TodayView that buildTodayView returns, while the fixture tests drive a TodayScreenModel over
// a provider container whose side effects are replaced by recording lambdas. Changes that go
// through stored preferences are followed by a run of the fixture's scheduler, since the model
// shows them only after that. Most expected orders are short strings of task ids, so a failure
// shows grouping and order at once. The last tests cover which days Next 7 Days lists for their
// events, including dismissal and restoring.
TaskRef made(const QString &id, std::optional<QDate> due, TaskPriority priority = TaskPriority::none,
             qint64 sortOrder = 0)
{
    Task task = fixtureTask(id, id, due, priority);
    // Set before the move below: once the task is held as shared const, its order can no longer be
    // changed.
    task.sortOrder = sortOrder;
    return std::make_shared<const Task>(std::move(task));
}

QString ids(const std::vector<TaskRef> &tasks)
{
    QStringList out;
    for (const auto &task : tasks)
        out << task->id;
    return out.join(u' ');
}

// Writes each column as title[open ids|completed ids], joined by spaces. Open tasks th and tl with
// completed done give "Today[th tl|done]", and a column with no tasks gives "Overdue[|]". The bar
// is written even when a side is empty, so a task that lands in the wrong list changes the text.
QString columnsText(const std::vector<TodayBoardColumn> &columns)
{
    QStringList out;
    for (const auto &column : columns)
        out << column.title + QLatin1Char('[') + ids(column.tasks) + QLatin1Char('|') +
                   ids(column.completed) + QLatin1Char(']');
    return out.join(u' ');
}

// Priority sorting reorders the open tasks, manual leaves them as given, and the priority filter
// drops open tasks without dropping the Overdue column or the completed tasks: done has no
// priority, yet it stays under the low filter.
TEST(TodayBoard, ColumnsFollowTheUnfilteredOverdueListAndSortUnlessManual)
{
    const QDate today = fixtureToday();
    // Stored order: low (sortOrder 0) before high (sortOrder 1); priority sort puts high first.
    const auto overdueHigh = made("oh", today.addDays(-1), TaskPriority::high, 1);
    // This task is also a day older than the high one, so ordering by date would put it first just
    // as stored order does. Only the priority sort gives "oh ol".
    const auto overdueLow = made("ol", today.addDays(-2), TaskPriority::low, 0);
    const auto todayHigh = made("th", today, TaskPriority::high, 1);
    const auto todayLow = made("tl", today, TaskPriority::low, 0);
    const auto done = made("done", today);
    struct Case {
        const char *name;
        std::vector<TaskRef> overdue;
        TaskSortOption sort;
        TaskPriorityFilter filter;
        bool completedEntry;
        const char *columns;
    };
    // The two middle cases expect the same text from opposite inputs. "overdue first" passes ol,
    // oh and must be sorted into oh, ol; "manual" passes oh, ol and must be left alone, although
    // sortOrder 0 before 1 would turn it round.
    const Case cases[] = {
        {"no overdue: one day column",
         {},
         TaskSortOption::priority,
         TaskPriorityFilter::all,
         true,
         "Today[th tl|done]"},
        {"overdue first",
         {overdueLow, overdueHigh},
         TaskSortOption::priority,
         TaskPriorityFilter::all,
         false,
         "Overdue[oh ol|] Today[th tl|]"},
        {"manual keeps the provider order",
         {overdueHigh, overdueLow},
         TaskSortOption::manual,
         TaskPriorityFilter::all,
         false,
         "Overdue[oh ol|] Today[th tl|]"},
        {"filtered overdue keeps its column",
         {overdueHigh},
         TaskSortOption::priority,
         TaskPriorityFilter::low,
         true,
         "Overdue[|] Today[tl|done]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a completed entry set by one case cannot carry over into
        // the next.
        TodayInputs in;
        in.today = today;
        in.layout = TaskViewMode::board;
        // Holds a default, empty value. The completed task the columns show comes from
        // completedByDay, which is filled separately below.
        in.completedToday.emplace();
        in.overdueTasks = c.overdue;
        in.todayTasks = {todayHigh, todayLow};
        in.sort = c.sort;
        in.priorityFilter = c.filter;
        // Without the entry the day has no key in the map at all, and the column must then show an
        // empty completed side instead of failing.
        if (c.completedEntry)
            in.completedByDay[today] = {done};
        // A completed task of the following day is present in every case and named in no expected
        // text: the board may take only its own day from the map.
        in.completedByDay[today.addDays(1)] = {made("other day", today.addDays(1))};
        const TodayView view = buildTodayView(in);
        EXPECT_EQ(columnsText(view.boardColumns), QString::fromUtf8(c.columns));
        EXPECT_EQ(view.board.spaceAbove, 8);
        EXPECT_EQ(view.board.spaceBelow, 80);
        EXPECT_TRUE(view.board.comfortable);
    }
}

TEST(TodayLayouts, ListSortsEveryGroupEvenManuallyAndOnlyTheListIsNarrowed)
{
    const QDate today = fixtureToday();
    TodayInputs in;
    in.today = today;
    in.completedToday.emplace();
    // Provider order is not the stored order: the list layout sorts even for "manual".
    in.todayTasks = {made("b", today, TaskPriority::low, 2), made("a", today, TaskPriority::high, 1)};
    // Manual expects "a b" because sortOrder 1 comes before 2, although b is handed over first;
    // priorityAsc expects low b before high a. The board and calendar cases show that the groups
    // are built, and sorted the same way, under every layout.
    const std::tuple<TaskViewMode, TaskSortOption, const char *, std::optional<int>> cases[] = {
        {TaskViewMode::list, TaskSortOption::manual, "a b", 720},
        {TaskViewMode::list, TaskSortOption::priorityAsc, "b a", 720},
        {TaskViewMode::board, TaskSortOption::manual, "a b", std::nullopt},
        {TaskViewMode::calendar, TaskSortOption::manual, "a b", std::nullopt},
    };
    for (const auto &[layout, sort, order, width] : cases) {
        SCOPED_TRACE(enumName(layout).toStdString() + " " + enumName(sort).toStdString());
        in.layout = layout;
        in.sort = sort;
        const TodayView view = buildTodayView(in);
        // Calling back() on an empty vector is undefined, so the test has to stop here if no group
        // was built.
        ASSERT_FALSE(view.groups.empty());
        EXPECT_EQ(ids(view.groups.back().tasks), QString::fromUtf8(order));
        // An empty optional means no maximum width. The model reports the same case to its readers
        // as -1.
        EXPECT_EQ(view.contentMaxWidth, width);
        EXPECT_EQ(view.boardColumns.empty(), layout != TaskViewMode::board);
    }
    in.layout = TaskViewMode::calendar;
    EXPECT_EQ(buildTodayView(in).calendar.startDay, today);
    EXPECT_EQ(buildTodayView(in).calendar.dayCount, 1);
}

TEST(TodayEmptyState, EveryIndexGivesItsExactPairAndNarrowWindowsKeepSpaceBelow)
{
    const char *const expected[8][2] = {
        {"All clear.", "Add a task or pull one from Someday."},
        {"No tasks for today yet.", "What would you like to accomplish?"},
        {"Nothing waiting.", "Add a task or enjoy the moment."},
        {"Today is yours.", "Plan something meaningful or recharge."},
        {"That is the last one.", "Nothing else is due today."},
        {"Today is done.", "Tasks for tomorrow are in the Tomorrow view."},
        {"All of it, finished.", "Nothing left on the list for today."},
        {"Nothing left for today.", "Take a break, or plan ahead for tomorrow."},
    };
    for (int completed = 0; completed < 2; ++completed) {
        // The large values are the top of the 16-bit range. They must wrap round the four
        // messages, not run past them: 65532 % 4 is 0 and 65535 % 4 is 3.
        for (int index : {0, 1, 2, 3, 65532, 65533, 65534, 65535}) {
            const auto [title, message] = todayEmptyMessage(index, completed == 1);
            // Rows 0 to 3 are for a day with nothing completed, rows 4 to 7 for one with something
            // completed. Index 65533 with a completed task gives 65533 % 4 + 4 = 5, the pair
            // "Today is done."
            const auto &pair = expected[index % 4 + completed * 4];
            EXPECT_EQ(title, QString::fromUtf8(pair[0])) << index;
            EXPECT_EQ(message, QString::fromUtf8(pair[1])) << index;
        }
    }
    struct Case {
        bool narrow;
        bool brandNew;
        bool addTask;
        int spaceBelow;
    };
    // The four combinations separate the two causes: the space below depends on the narrow window
    // alone, while the Add task button needs both a wide window and an account that is not brand
    // new.
    for (const auto &c : {Case{false, false, true, 0}, Case{true, false, false, 72},
                          Case{false, true, false, 0}, Case{true, true, false, 72}}) {
        TodayInputs in;
        in.today = fixtureToday();
        in.completedToday.emplace();
        in.narrowWindow = c.narrow;
        in.brandNewAccount = c.brandNew;
        const auto status = buildTodayView(in).status;
        EXPECT_EQ(status.addTaskButton, c.addTask) << c.narrow << c.brandNew;
        EXPECT_EQ(status.bottomSpace, c.spaceBelow) << c.narrow << c.brandNew;
        EXPECT_EQ(status.startChoice, c.brandNew);
    }
}

// The screen model over the fixture's lists, with the composer, start-choice, message-draw and
// completed-by-day seams recorded.
class TodayScreenActions : public ::testing::Test {
protected:
    // seams() runs while the fixture is being built, and its lambdas keep this and append to the
    // recorders, so those members have to exist already. The model comes last because it reads the
    // fixture's container.
    explicit TodayScreenActions(DecodedList<Task> open = fixtureOpenTasks())
        : fixture(std::move(open), fixtureCompletedToday(), false, seams()), model(fixture.container)
    {
        // Lets the queued provider work finish, so each test starts from a settled screen. With no
        // open tasks this start already records one "draw".
        fixture.scheduler.runMicrotasks();
    }

    std::vector<Override> seams()
    {
        return {openQuickAddComposerProvider.overrideWithValue(
                    OpenQuickAddComposer([this](std::optional<QDate> day, std::optional<QTime> at) {
                        composerDays.push_back(day);
                        composerTimes.push_back(at);
                    })),
                recordStartChosenProvider.overrideWithValue(
                    RecordStartChosen([this](StartingPoint start, StartSurface surface) {
                        // Start choices are logged as text in call order, such as
                        // "record:organize:today" followed by "run:organize", so one list
                        // comparison checks the arguments and the order of both seams.
                        calls << QStringLiteral("record:") + enumName(start) + QLatin1Char(':') +
                                     enumName(surface);
                    })),
                runStartChoiceProvider.overrideWithValue(RunStartChoice(
                    [this](StartingPoint start) { calls << QStringLiteral("run:") + enumName(start); })),
                emptyStateIndexDrawProvider.overrideWithValue(DrawMessageIndex([this] {
                    // Logging each draw lets a test count them, and the fixed result makes the
                    // chosen message predictable.
                    calls << QStringLiteral("draw");
                    return 5;
                })),
                dayScreenCompletedByDateProvider.overrideWith([](Ref &, QString) {
                    return std::map<QDate, TaskListSelection>{
                        {fixtureToday(), TaskListSelection{fixtureCompletedToday()}}};
                })};
    }

    QStringList columnTitles() const
    {
        QStringList titles;
        for (const auto &column : model.boardColumns())
            titles << column.toMap().value(QStringLiteral("title")).toString();
        return titles;
    }

    // The recorders stay declared ahead of the fixture and the model. Members are destroyed in
    // reverse order, so the lambdas held by the fixture go before the lists they write to.
    std::vector<std::optional<QDate>> composerDays;
    std::vector<std::optional<QTime>> composerTimes;
    QStringList calls;
    TodayFixture fixture;
    TodayScreenModel model;
};

TEST_F(TodayScreenActions, ChoosingBoardForTodayShowsColumnsAndLeavesTomorrowOnList)
{
    EXPECT_EQ(model.layout(), QStringLiteral("list"));
    EXPECT_EQ(model.contentMaxWidth(), 720);
    EXPECT_FALSE(model.optionsActive());
    model.chooseLayout(QStringLiteral("board"));
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(model.layout(), QStringLiteral("board"));
    EXPECT_EQ(model.contentMaxWidth(), -1);
    EXPECT_TRUE(model.optionsActive());
    EXPECT_EQ(columnTitles(), (QStringList{"Overdue", "Today"}));
    // Position 1 is Today only because overdue tasks exist; without them Today would be the first
    // column. The title check above settles this.
    const auto day = model.boardColumns().at(1).toMap();
    EXPECT_EQ(day.value(QStringLiteral("rows")).toList().size(), 3);
    ASSERT_EQ(day.value(QStringLiteral("completedRows")).toList().size(), 1);
    // Rows reach the view as QObject pointers inside variants. The cast gives null for any other
    // type, so it is asserted before the row is read.
    auto *doneRow = qobject_cast<TaskRowController *>(
        day.value(QStringLiteral("completedRows")).toList()[0].value<QObject *>());
    ASSERT_TRUE(doneRow);
    EXPECT_EQ(doneRow->task().id, QStringLiteral("c1"));
    EXPECT_EQ(model.items()->rowCount(), 0) << "the list items give way to the board";
    // The view mode is kept under each view's own key, so the change made for today must not show
    // under "tomorrow".
    EXPECT_EQ(fixture.container.read(taskViewModeProvider(QStringLiteral("tomorrow"))), TaskViewMode::list);

    model.chooseLayout(QStringLiteral("calendar"));
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(model.calendarStart(), fixtureToday());
    EXPECT_EQ(model.calendarDayCount(), 1);
    EXPECT_TRUE(model.boardColumns().isEmpty());
}

TEST_F(TodayScreenActions, HeaderActionsFollowTheWindowWidthAndTheViewOptions)
{
    EXPECT_TRUE(model.headerAddTask());
    EXPECT_EQ(model.completedCount(), 1);
    model.setNarrowWindow(true);
    EXPECT_FALSE(model.headerAddTask());
    model.addTask();
    // Asserted, not expected, because the next lines index the vectors.
    ASSERT_EQ(composerDays.size(), 1u);
    EXPECT_EQ(composerDays[0], fixtureToday());
    EXPECT_EQ(composerTimes[0], std::nullopt) << "the header's task has a day, no time";
    // The calendar's free slot: the slot's day and time, kept within the day.
    model.addTaskOn(fixtureToday().addDays(1), 14 * 60 + 30);
    // 24 * 60 = 1440 minutes is the end of the day, which QTime cannot hold. The time is kept at
    // the last minute, 23:59, while the ordinary slot 14 * 60 + 30 = 870 becomes 14:30.
    model.addTaskOn(fixtureToday(), 24 * 60);
    ASSERT_EQ(composerDays.size(), 3u);
    EXPECT_EQ(composerDays[1], fixtureToday().addDays(1));
    EXPECT_EQ(composerTimes[1], QTime(14, 30));
    EXPECT_EQ(composerTimes[2], QTime(23, 59));

    EXPECT_EQ(model.sortLabel(), QStringLiteral("Priority · High to low"));
    model.chooseSort(QStringLiteral("dueDate"));
    model.choosePriorityFilter(QStringLiteral("medium"));
    model.toggleShowCompleted();
    // One run settles all three choices made above; none of them may overwrite another.
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(model.sortLabel(), QStringLiteral("Due Date · Earliest first"));
    EXPECT_EQ(model.priorityFilterText(), QStringLiteral("Medium"));
    EXPECT_TRUE(model.showCompleted());
    // Of the five open tasks only t2 has medium priority. Clearing the filter below brings back
    // the other four.
    EXPECT_EQ(model.selectionOrder(), QStringList{"t2"});
    model.clearFilters();
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(model.selectionOrder(), (QStringList{"o1", "o2", "t1", "t2", "t3"}))
        << "due date, then stored order";
}

TEST_F(TodayScreenActions, GroupFoldingIsStoredInTheListPreferences)
{
    model.toggleGroup(QStringLiteral("today_overdue_collapsed"));
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(fixture.container.read(listPreferencesProvider).at(QStringLiteral("today_overdue_collapsed")),
              QVariant(true));
    // A folded group's tasks leave the list, so no row can be found for o1 until the second toggle
    // lists it again.
    EXPECT_EQ(model.rowFor(QStringLiteral("o1")), nullptr);
    model.toggleGroup(QStringLiteral("today_overdue_collapsed"));
    fixture.scheduler.runMicrotasks();
    EXPECT_NE(model.rowFor(QStringLiteral("o1")), nullptr);
}

TEST_F(TodayScreenActions, DaySectionsSitAboveTheGroupsInTheListOnly)
{
    // Each section is a key with just its kind, enough to check placement: the sections take
    // positions 0 and 1 in the order given, which moves the first group header to position 2.
    model.setDaySectionItems(
        {{QStringLiteral("events"), {{TodayScreenModel::KindRole, QStringLiteral("events")}}},
         {QStringLiteral("lookingBack"), {{TodayScreenModel::KindRole, QStringLiteral("lookingBack")}}}});
    EXPECT_EQ(model.items()->keyAt(0), QStringLiteral("events"));
    EXPECT_EQ(model.items()->keyAt(1), QStringLiteral("lookingBack"));
    EXPECT_EQ(model.items()->keyAt(2), QStringLiteral("group:0")) << "the Overdue header follows";
    model.chooseLayout(QStringLiteral("board"));
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(model.items()->count(), 0);
}

// Has no open task but keeps the fixture's one completed task, so the empty state shows for as
// long as completed tasks are hidden.
class TodayEmptyScreen : public TodayScreenActions {
protected:
    TodayEmptyScreen() : TodayScreenActions(DecodedList<Task>()) {}
};

TEST_F(TodayEmptyScreen, TheMessageIsDrawnOncePerAppearanceThroughTheSeam)
{
    // Something was completed today and nothing is open: index 5 gives the second pair of the four.
    EXPECT_EQ(model.statusTitle(), QStringLiteral("Today is done."));
    // This rebuilds the view at once, without a scheduler run. The space below changes while the
    // message must stay the one already drawn.
    model.setNarrowWindow(true);
    EXPECT_EQ(model.statusBottomSpace(), 72);
    EXPECT_EQ(calls, QStringList{"draw"}) << "a rebuild keeps the drawn message";
    model.toggleShowCompleted(); // the completed task now fills the screen: the empty state leaves
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(model.statusKind(), QString());
    // Hiding the completed task brings the empty state back. That counts as a new appearance,
    // hence the second draw.
    model.toggleShowCompleted();
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(calls, (QStringList{"draw", "draw"}));
}

TEST_F(TodayEmptyScreen, OnlyTaskAndOrganizeAreStartChoicesRecordedOnToday)
{
    QStringList names;
    for (const auto &choice : TodayScreenModel::startChoices())
        names << choice.toMap().value(QStringLiteral("name")).toString();
    EXPECT_EQ(names, (QStringList{"task", "organize"}));
    // Drops the "draw" recorded while the fixture started, leaving only what the choices below
    // cause.
    calls.clear();
    model.chooseStart(QStringLiteral("organize"));
    // This name is not among the offered choices, so it must be neither recorded nor run. The two
    // valid choices are each recorded before they run.
    model.chooseStart(QStringLiteral("note"));
    model.chooseStart(QStringLiteral("task"));
    EXPECT_EQ(calls, (QStringList{"record:organize:today", "run:organize", "record:task:today", "run:task"}));
}

TEST(Next7DaysEvents, ADayWithOnlyADismissedEventIsNotListedUntilItIsRestored)
{
    const QDate eventDay = fixtureToday().addDays(3);
    const std::map<QDate, EventList> upcoming{
        {eventDay, {fixtureEvent("e1", "Dentist", QStringLiteral("2024-03-09T15:00:00"))}}};
    TodayFixture fixture(DecodedList<Task>(), {}, false, {upcomingEventsProvider.overrideWithValue(upcoming)});
    TodayScreenModel model(fixture.container, nullptr, DayScreenKind::next7days);
    fixture.scheduler.runMicrotasks();
    const QString dayKey = QStringLiteral("day:") + eventDay.toString(Qt::ISODate);
    const QString eventsKey = QStringLiteral("events:") + eventDay.toString(Qt::ISODate);
    // Reads the keys afresh on each call, so the same lambda serves before the dismissal, after it
    // and after the restore.
    const auto listed = [&] {
        QStringList keys;
        for (int row = 0; row < model.items()->count(); ++row)
            keys << model.items()->keyAt(row);
        return keys;
    };
    ASSERT_EQ(listed(), (QStringList{dayKey, eventsKey, QStringLiteral("spacer")}))
        << listed().join(u' ').toStdString();
    // Row 1 holds the events only because the key order was asserted just above: day header,
    // events, spacer.
    auto *events = qobject_cast<DayEventsSection *>(
        model.items()->data(model.items()->index(1), TodayScreenModel::DayEventsRole).value<QObject *>());
    ASSERT_TRUE(events);
    EXPECT_EQ(events->events()->count(), 1);
    EXPECT_FALSE(events->offersRestore()) << "the week offers no restore";
    EXPECT_TRUE(events->emptyText().isEmpty());

    fixture.container.notifier(dismissedEventsProvider).dismiss(QStringLiteral("e1"));
    fixture.scheduler.runMicrotasks();
    // With its only event dismissed and no task due, the day loses its header too, and the whole
    // screen falls back to its status text.
    EXPECT_FALSE(listed().contains(dayKey)) << listed().join(u' ').toStdString();
    EXPECT_EQ(model.statusTitle(), QStringLiteral("No tasks in the next 7 days"));

    fixture.container.notifier(dismissedEventsProvider).restore(QStringLiteral("e1"));
    fixture.scheduler.runMicrotasks();
    EXPECT_TRUE(listed().contains(eventsKey)) << listed().join(u' ').toStdString();
}

TEST(Next7DaysEvents, OnlyDaysWithAnEventNotDismissedCount)
{
    const QDate first(2024, 3, 7);
    const auto event = [](const char *id) { return fixtureEvent(QString::fromLatin1(id), QStringLiteral("E"), std::nullopt); };
    // The third day is in the map with an empty list. It must be left out, so being a key is not
    // enough to count.
    const std::map<QDate, EventList> byDay{{first, {event("a"), event("b")}},
                                           {first.addDays(1), {event("c")}},
                                           {first.addDays(2), {}},
                                           {first.addDays(3), {event("d")}}};
    EXPECT_EQ(daysWithUndismissedEvents(byDay, {}), (std::vector<QDate>{first, first.addDays(1), first.addDays(3)}));
    // Dismissing a and c leaves b on the first day, which stays, and nothing on the second, which
    // goes.
    EXPECT_EQ(daysWithUndismissedEvents(byDay, {QStringLiteral("a"), QStringLiteral("c")}),
              (std::vector<QDate>{first, first.addDays(3)}))
        << "one of two dismissed keeps the day";
    EXPECT_TRUE(daysWithUndismissedEvents(byDay, {"a", "b", "c", "d"}).empty());
}

} // namespace
} // namespace quellory::testing
