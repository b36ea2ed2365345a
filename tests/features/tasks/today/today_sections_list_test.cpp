// The Today list with its day sections: where each sits among the groups, the habits line of an
// empty day, the Habits group following its stored collapse, the refreshes on open and the order
// of a pull's steps.
#include "tests/features/tasks/today/today_sections_fixtures.h"

#include "core/store/collections/refresh_groups.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The two seconds pass on the scheduler handed in, so a test can check the state while the refresh
// is still running and then end it by advancing that scheduler.
QCoro::Task<> slowRefresh(Scheduler *scheduler)
{
    co_await scheduler->sleep(std::chrono::seconds(2));
}

// Walks the model by row, so the keys come out in list order with group headers, section rows,
// gaps and the spacer among the task ids.
QStringList keysOf(TodayScreenModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.items()->rowCount(); ++row)
        keys << model.items()->keyAt(row);
    return keys;
}

TEST(TodaySectionsList, EverySectionSitsInItsPlaceAmongTheGroups)
{
    // Declared before the fixture because the overrides keep its address: locals are destroyed in
    // reverse order, so the list outlives the fixture whose callbacks append to it.
    QStringList calls;
    TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday(), true, allSections(&calls));
    TodayScreenModel model(fixture.container);
    fixture.scheduler.runMicrotasks();
    // The three day sections stand above the first group, while the habits row follows the last
    // open task and precedes the gap before the completed group.
    EXPECT_EQ(keysOf(model),
              (QStringList{"events", "lookingBack", "dailyNote", "group:0", "o1", "o2", "group:1", "t2", "t3",
                           "t1", "habits", "gap:completed", "group:3", "c1", "spacer"}));

    // A section that has nothing to say leaves the list; the rows keep their keys.
    fixture.container.notifier(habitTrackingProvider).set(false);
    fixture.scheduler.runMicrotasks();
    const QStringList keys = keysOf(model);
    EXPECT_FALSE(keys.contains("habits"));
    // With habits gone, the gap must directly follow t1, which shows that no blank row stays
    // behind in its place.
    EXPECT_EQ(keys.indexOf("t1") + 1, keys.indexOf("gap:completed"));
}

// The first build answers one event; a reload fails a second later.
QCoro::Task<EventList> eventsThenFailure(Scheduler *scheduler, int *builds)
{
    // The counter rises before the test, so the first call sees 1 and answers at once, while the
    // second sees 2, sleeps and throws.
    if (++*builds > 1) {
        co_await scheduler->sleep(std::chrono::seconds(1));
        throw std::runtime_error("window fetch failed");
    }
    co_return EventList{fixtureEvent("e1", "Stand-up", QStringLiteral("2024-03-06T09:30:00"))};
}

TEST(TodaySectionsList, TheEventsSectionLeavesTheListWhenItStopsShowing)
{
    QStringList calls;
    int builds = 0;
    std::vector<Override> overrides = allSections(&calls);
    // Index 1 is the place of todayEventsProvider in the list allSections returns. Reordering that
    // list would make this line replace a different override and leave two for the events.
    overrides[1] = todayEventsProvider.overrideWith(
        [&builds](Ref &ref) { return eventsThenFailure(&ref.scheduler(), &builds); });
    TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday(), true, std::move(overrides));
    TodayScreenModel model(fixture.container);
    fixture.scheduler.runMicrotasks();
    const QStringList shown = keysOf(model);
    ASSERT_EQ(shown.front(), QStringLiteral("events"));

    fixture.container.invalidate(todayEventsProvider);
    // Asks for the value again after the invalidation, so the second build starts; the two-second
    // advance below then carries it past its one-second sleep to the throw.
    fixture.container.read(todayEventsProvider);
    fixture.scheduler.advance(std::chrono::seconds(2));
    ASSERT_EQ(builds, 2);
    // Dropping the first key of the earlier list must give the new one exactly, so the failed
    // reload may remove the events row but not move or remove any other.
    EXPECT_EQ(keysOf(model), shown.mid(1));
}

TEST(TodaySectionsList, TheHabitsGroupFollowsItsStoredCollapseFromAnywhere)
{
    QStringList calls;
    TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday(), true, allSections(&calls));
    TodayScreenModel model(fixture.container);
    fixture.scheduler.runMicrotasks();
    TodayHabitsGroup *habits = model.sections()->habits();
    // The fixture supplies two habits, h1 and h2, yet the group lists a single row.
    EXPECT_EQ(habits->rows()->rowCount(), 1);

    // Written elsewhere (another window, the service): the group re-reads it.
    QCoro::waitFor(fixture.container.notifier(listPreferencesProvider)
                       .set(QString::fromLatin1(kTodayHabitsCollapsedKey), true));
    fixture.scheduler.runMicrotasks();
    EXPECT_TRUE(habits->collapsed());
    EXPECT_EQ(habits->rows()->rowCount(), 0);

    // Its own header writes the same key.
    habits->toggle();
    fixture.scheduler.runMicrotasks();
    // The stored value was true from the write above, so one toggle must leave false in the
    // preferences, not just change the group's own state.
    EXPECT_EQ(
        fixture.container.read(listPreferencesProvider).at(QString::fromLatin1(kTodayHabitsCollapsedKey)),
        QVariant(false));
    EXPECT_EQ(habits->rows()->rowCount(), 1);
}

TEST(TodaySectionsList, AnEmptyDayWithAHabitDueSaysSoAboveTheHabits)
{
    DecodedList<Task> later;
    // Due three days ahead, the only open task is neither overdue nor due today, so the day is
    // empty although the task list is not.
    later.push_back(
        std::make_shared<const Task>(fixtureTask("w1", "Plan the weekend", fixtureToday().addDays(3))));
    struct Case {
        const char *name;
        bool habitDue;
        bool completedSomething;
        QString statusKind;
        QString message;
    };
    const Case cases[] = {
        {"habit due, nothing completed", true, false, "habitsLine", "No tasks due today."},
        {"habit due, one completed", true, true, "habitsLine", "No tasks left for today."},
        {"no habit due", false, false, "emptyState", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList calls;
        auto habits = c.habitDue ? oneHabitDue() : DecodedList<Habit>();
        TodayFixture fixture(later, c.completedSomething ? fixtureCompletedToday() : std::vector<TaskRef>(),
                             false, allSections(&calls, habits));
        TodayScreenModel model(fixture.container);
        fixture.scheduler.runMicrotasks();
        EXPECT_EQ(model.statusKind(), c.statusKind);
        // The message is compared only when a habit is due; the empty text in the last case is a
        // filler that no check reads.
        if (c.habitDue) {
            EXPECT_EQ(model.statusMessage(), c.message);
            EXPECT_FALSE(model.statusFillsScreen());
            const QStringList keys = keysOf(model);
            // Compares from the status row on, since the other day sections may stand above it.
            // The spacer stays here because the status does not fill the screen.
            EXPECT_EQ(keys.mid(keys.indexOf("status")), (QStringList{"status", "habits", "spacer"}));
        } else {
            EXPECT_TRUE(model.statusFillsScreen());
        }
    }
}

// A QCoro task runs eagerly up to its first suspension, so the name is recorded at the moment of
// the call and the list shows the true call order.
QCoro::Task<bool> recordedHabitRefresh(QStringList *calls)
{
    calls->append(QStringLiteral("habits"));
    co_return true;
}

QCoro::Task<> recordedTaskRefresh(QStringList *calls)
{
    calls->append(QStringLiteral("tasks"));
    co_return;
}

TEST(TodaySectionsList, OpeningRefreshesTasksAndHabitsOnceAfterTheScreenStarts)
{
    struct Case {
        const char *name;
        bool habitTracking;
        QStringList expected;
    };
    for (const Case &c :
         {Case{"habits on", true, {"tasks", "habits"}}, Case{"habits off", false, {"tasks"}}}) {
        SCOPED_TRACE(c.name);
        QStringList calls;
        std::vector<Override> overrides = allSections(&calls);
        overrides.push_back(habitTrackingProvider.overrideWithValue(c.habitTracking));
        overrides.push_back(habitListRefresherProvider.overrideWithValue(
            HabitListRefresher{[] { return false; }, [&calls] { return recordedHabitRefresh(&calls); }}));
        overrides.push_back(todayOpenRefreshProvider.overrideWithValue(
            ScreenOpenRefresh([&calls] { return recordedTaskRefresh(&calls); })));
        TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday(), true, std::move(overrides));
        TodayScreenModel model(fixture.container);
        // The memory fetch writes to the same list. Its entries are removed before both checks, so
        // these do not depend on when that fetch runs.
        calls.removeAll(QStringLiteral("memory"));
        EXPECT_TRUE(calls.isEmpty()) << "a separate task, after the screen starts";
        fixture.scheduler.runMicrotasks();
        calls.removeAll(QStringLiteral("memory"));
        // The comparison covers order as well as count: tasks come before habits, and a repeated
        // refresh would add an entry and fail.
        EXPECT_EQ(calls, c.expected);
    }
}

TEST(TodaySectionsList, APullReadsTheDayAgainReloadsTheMemoryThenAwaitsTheWholeRefresh)
{
    QStringList calls;
    // No memory yet: only then does a forced reload fetch again.
    std::vector<Override> overrides = allSections(&calls, oneHabitDue(), false);
    // Records every build of the anchor, so an entry after the list is cleared means the day was
    // read again rather than taken from the earlier value.
    overrides.push_back(todayAnchorProvider.overrideWith([&calls](Ref &) {
        calls << QStringLiteral("anchor");
        return fixtureToday();
    }));
    overrides.push_back(globalRefreshProvider.overrideWith([&calls](Ref &ref) {
        // The returned callback runs after this builder has ended, so it captures the scheduler
        // pointer by value instead of the Ref parameter.
        Scheduler *scheduler = &ref.scheduler();
        return GlobalRefresh([&calls, scheduler] {
            calls << QStringLiteral("global");
            return slowRefresh(scheduler);
        });
    }));
    TodayFixture fixture(fixtureOpenTasks(), fixtureCompletedToday(), true, std::move(overrides));
    TodayScreenModel model(fixture.container);
    int finished = 0;
    QObject::connect(&model, &TodayScreenModel::refreshFinished, [&finished] { ++finished; });
    fixture.scheduler.runMicrotasks();
    // Drops what opening the screen recorded, so the entries checked below come from the pull
    // alone.
    calls.clear();

    model.pullToRefresh();
    // Runs the pull as far as the sleep in slowRefresh. Scheduler time has not moved, so all three
    // steps are recorded while the last is unfinished.
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(calls, (QStringList{"anchor", "memory", "global"}));
    EXPECT_TRUE(model.refreshing()) << "the whole refresh is still running";
    model.pullToRefresh();
    EXPECT_EQ(calls.count("global"), 1) << "one pull at a time";

    fixture.scheduler.advance(std::chrono::seconds(2));
    EXPECT_FALSE(model.refreshing());
    // Two pulls were requested but one refresh ran, so the finished signal arrives once.
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace quellory::testing
