// The habits Today shows and refreshes: which are due, the group's header and rows, and the habit
// refreshes on open and on a new day in virtual time.
#include "tests/features/tasks/daysections/day_sections_fixtures.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Flattens the decoded list to its ids in list order, so one comparison checks both which habits
// are in it and how they are sorted.
QStringList idsOf(const DecodedList<Habit> &habits)
{
    QStringList ids;
    for (const auto &habit : habits)
        ids << habit->id;
    return ids;
}

// Reads the keys in model order, so a row that is missing, extra or out of place fails the same
// comparison.
QStringList keysOf(const KeyedListModel &model)
{
    QStringList keys;
    for (const auto &item : model.items())
        keys << item.key;
    return keys;
}

TEST(HabitsDueTodayTest, ActiveHabitsExpectedTodayOrKeptVisibleInSortOrder)
{
    // Listed out of sort order on purpose: the numbers 3, 1, 2, 0, 4 are the sort positions. "old"
    // has the lowest, so it would come first if an archived habit slipped through, and "water" is
    // neither expected today nor kept in any case, so it must stay out of all three results.
    const auto habits =
        listOf({fixtureHabit("walk", "Walk", 3, true), fixtureHabit("read", "Read", 1, true),
                fixtureHabit("done", "Stretch", 2, false), fixtureHabit("old", "Old", 0, true, true),
                fixtureHabit("water", "Water", 4, false)});
    struct Case {
        const char *name;
        QSet<QString> kept;
        QStringList due;
    };
    // "done" has position 2 and must land between "read" (1) and "walk" (3): a kept habit holds
    // its sorted place and is not appended at the end.
    const Case cases[] = {
        {"expected only, archived left out", {}, {"read", "walk"}},
        {"a completing habit stays while kept", {"done"}, {"read", "done", "walk"}},
        {"kept archived habits stay out", {"old"}, {"read", "walk"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DaySectionsFixture fixture(
            {habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data(habits)),
             keptVisibleHabitIdsProvider.overrideWithValue(c.kept)});
        EXPECT_EQ(idsOf(fixture.container.read(habitsDueTodayProvider)), c.due);
    }
}

// What the rows asked of the habits feature, with the hooks of the last ring tap.
struct BindingProbe {
    QStringList calls;
    // Empty until the first ring tap. The tests call these hooks themselves, playing the part of
    // the completion sequence that would normally drive the row.
    std::optional<HabitRowHooks> lastRow;

    // The callbacks capture this probe by pointer, so it has to outlive the fixture that holds the
    // binding; the tests declare it first for that reason. They all log to the one list, which
    // therefore also shows the order of the calls.
    TodayHabitRowBinding binding()
    {
        TodayHabitRowBinding binding;
        binding.values = plainHabitRowValues;
        binding.ringTap = [this](const Habit &habit, HabitRowHooks row) {
            calls << QStringLiteral("tap ") + habit.id;
            lastRow = std::move(row);
        };
        binding.ringLongPress = [this](const Habit &habit) { calls << QStringLiteral("reset ") + habit.id; };
        binding.ringMenu = [this](const Habit &habit, QPointF) {
            calls << QStringLiteral("menu ") + habit.id;
        };
        binding.skip = [this](const Habit &habit) { calls << QStringLiteral("skip ") + habit.id; };
        binding.open = [this](const QString &id) { calls << QStringLiteral("open ") + id; };
        return binding;
    }
};

// Finds the row by key, not by number, and reads the role afresh on each call, so a check holds
// after rows were removed and added again.
QVariant roleOf(TodayHabitsGroup &group, const QString &key, int role)
{
    return group.rows()->data(group.rows()->index(group.rows()->rowOf(key)), role);
}

// Built like a plain habit expected today and changed only in its goal direction, so a difference
// in behaviour from the other fixtures comes from "at_most" alone.
Habit limitHabit(const char *id)
{
    Habit habit = fixtureHabit(id, "No sugar", 3, true);
    habit.goalDirection = QStringLiteral("at_most");
    return habit;
}

TEST(TodayHabitsGroupTest, ShownWithTheDueCountAndCollapsesUnderItsKey)
{
    DaySectionsFixture fixture({habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data(
        listOf({fixtureHabit("walk", "Walk", 2, true), fixtureHabit("read", "Read", 1, true)})))});
    // A missing key reads as false through the map's operator[], so the group starts expanded and
    // the first toggle stores true. The store's lambdas refer to this map, so it must be declared
    // before the group.
    std::map<QString, bool> collapsedKeys;
    TodayHabitsGroup::CollapseStore store{
        [&](const QString &key) { return collapsedKeys[key]; },
        [&](const QString &key) { collapsedKeys[key] = !collapsedKeys[key]; }};
    TodayHabitsGroup group(fixture.container, store);
    EXPECT_TRUE(group.shown());
    EXPECT_EQ(group.title(), "Habits");
    EXPECT_EQ(group.count(), 2);
    EXPECT_EQ(keysOf(*group.rows()), QStringList({"read", "walk"}));
    EXPECT_FALSE(group.actionable()) << "nothing bound the rows' actions";

    group.toggle();
    EXPECT_TRUE(collapsedKeys["today_habits_collapsed"]);
    EXPECT_TRUE(group.collapsed());
    // The count comes from the habits due, not from the rows: it stays at 2 while the collapsed
    // model has 0 rows.
    EXPECT_EQ(group.count(), 2) << "the header keeps its count";
    EXPECT_EQ(group.rows()->count(), 0);
    group.toggle();
    EXPECT_EQ(group.rows()->count(), 2);

    // The group is expanded again at this point, so the empty rows below are caused by the
    // tracking switch and not by the collapse.
    fixture.container.notifier(habitTrackingProvider).set(false);
    EXPECT_FALSE(group.shown()) << "habit tracking off";
    EXPECT_EQ(group.rows()->count(), 0);
}

TEST(TodayHabitsGroupTest, ARowIsBusyAndFoldedAsItsSequenceSaysAndIgnoresItsRingMeanwhile)
{
    BindingProbe probe;
    DaySectionsFixture fixture(
        {habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data(
             listOf({fixtureHabit("walk", "Walk", 2, true), fixtureHabit("read", "Read", 1, true)}))),
         todayHabitRowBindingProvider.overrideWithValue(probe.binding())});
    TodayHabitsGroup group(fixture.container);
    // Set before the tap, because the test reads the setting from the hooks that the tap hands
    // out.
    group.setReducedMotion(true);
    QStringList bursts;
    QObject::connect(&group, &TodayHabitsGroup::burst, [&](const QString &id) { bursts << id; });

    group.tapRing(QStringLiteral("walk"));
    ASSERT_TRUE(probe.lastRow);
    // A copy, since the second tap further down replaces the probe's hooks while the test goes on
    // using these.
    HabitRowHooks row = *probe.lastRow;
    EXPECT_TRUE(row.reducedMotion) << "the sequence knows the window's motion setting";
    EXPECT_TRUE(row.isShown());
    row.setBusy(true);
    row.playBurst();
    row.runExit(true);
    EXPECT_EQ(bursts, QStringList{"walk"});
    EXPECT_TRUE(roleOf(group, "walk", TodayHabitsGroup::BusyRole).toBool());
    EXPECT_TRUE(roleOf(group, "walk", TodayHabitsGroup::FoldedRole).toBool());
    // Busy belongs to one row: the neighbour stays free.
    EXPECT_FALSE(roleOf(group, "read", TodayHabitsGroup::BusyRole).toBool());

    // While busy its ring does nothing; its body still opens the habit.
    group.tapRing(QStringLiteral("walk"));
    // The tap, reset and menu on "walk" must leave no entry in the probe, while the reset on
    // "read" does, which shows that the block covers the busy row and not the whole group.
    group.resetRing(QStringLiteral("walk"));
    group.openRingMenu(QStringLiteral("walk"), 1, 1);
    group.open(QStringLiteral("walk"));
    group.resetRing(QStringLiteral("read"));
    EXPECT_EQ(probe.calls, QStringList({"tap walk", "open walk", "reset read"}));

    // Unfolded and free again, it takes taps.
    row.runExit(false);
    // Both states have to be cleared by the sequence: folding and busy are set through separate
    // hooks.
    row.setBusy(false);
    EXPECT_FALSE(roleOf(group, "walk", TodayHabitsGroup::FoldedRole).toBool());
    group.tapRing(QStringLiteral("walk"));
    EXPECT_EQ(probe.calls.last(), "tap walk");

    // Collapsed, the row is no longer shown; back, it starts afresh.
    row.setBusy(true);
    // Collapsing takes the row out of the model while the test still holds its hooks. isShown() is
    // how a running sequence learns that its row has gone, and the state set just before is
    // dropped with the row, so expanding brings it back free.
    group.toggle();
    EXPECT_FALSE(row.isShown());
    group.toggle();
    EXPECT_FALSE(roleOf(group, "walk", TodayHabitsGroup::BusyRole).toBool());
}

TEST(TodayHabitsGroupTest, OnlyADailyToggleSkips)
{
    BindingProbe probe;
    DaySectionsFixture fixture({habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data(
                                    listOf({fixtureHabit("read", "Read", 1, true), limitHabit("sugar")}))),
                                todayHabitRowBindingProvider.overrideWithValue(probe.binding())});
    TodayHabitsGroup group(fixture.container);
    EXPECT_TRUE(group.actionable());
    EXPECT_TRUE(roleOf(group, "read", TodayHabitsGroup::DailyToggleRole).toBool());
    EXPECT_FALSE(roleOf(group, "sugar", TodayHabitsGroup::DailyToggleRole).toBool());
    // Only "read" reaches the binding. "sugar" is due but has an "at_most" goal, so it is no daily
    // toggle, and "missing" has no row, so both skip and open ignore it.
    group.skip(QStringLiteral("read"));
    group.skip(QStringLiteral("sugar"));
    group.skip(QStringLiteral("missing"));
    group.open(QStringLiteral("missing"));
    EXPECT_EQ(probe.calls, QStringList{"skip read"});
}

TEST(TodayHabitsGroupTest, HiddenWhenNoHabitIsDue)
{
    // The list holds a habit, just none expected today, so it is the due habits and not the loaded
    // list that decide whether the group shows.
    DaySectionsFixture fixture({habitsProvider.overrideWithValue(
        AsyncValue<DecodedList<Habit>>::data(listOf({fixtureHabit("done", "Stretch", 1, false)})))});
    TodayHabitsGroup group(fixture.container);
    EXPECT_FALSE(group.shown());
    EXPECT_EQ(group.count(), 0);
}

TEST(IconGlyphForValueTest, DecimalCodePointsDrawInTheIconFontAndUnknownNamesDrawNothing)
{
    struct Case {
        std::optional<QString> value;
        bool glyph;
    };
    // No value, an empty one and an unknown name all give no glyph at all, so a caller has to test
    // the result before drawing it.
    const Case cases[] = {
        {std::nullopt, false},
        {QString(), false},
        {QStringLiteral("no-such-icon"), false},
        {QStringLiteral("58837"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.value_or(QStringLiteral("<none>")).toStdString());
        const auto glyph = iconGlyphForValue(c.value);
        ASSERT_EQ(glyph.has_value(), c.glyph);
        if (glyph) {
            EXPECT_EQ(glyph->fontFamily, kMaterialIconsFamily);
            EXPECT_FALSE(glyph->text().isEmpty());
        }
    }
}

// Counts silent refreshes; each runs for `duration` of virtual time.
struct RefreshProbe {
    // Raised when the refresher is called, before its coroutine starts, so it counts requests and
    // not finished refreshes.
    int started = 0;
    bool running = false;
    // Filled in after the fixture is built, because the fixture owns the scheduler. A refresh
    // started before that would sleep on a null pointer.
    Scheduler *scheduler = nullptr;
    Duration duration = std::chrono::seconds(2);

    // Takes the probe as a parameter, so the coroutine frame keeps its own pointer and does not
    // depend on the lambda that started it.
    static QCoro::Task<bool> run(RefreshProbe *probe)
    {
        probe->running = true;
        // Ends only when the test advances the scheduler far enough; until then the probe reports
        // itself as running.
        co_await probe->scheduler->sleep(probe->duration);
        probe->running = false;
        co_return true;
    }

    Override binding()
    {
        return habitListRefresherProvider.overrideWithValue(HabitListRefresher{[this] { return running; },
                                                                               [this] {
                                                                                   ++started;
                                                                                   return run(this);
                                                                               }});
    }
};

TEST(TodayHabitsRefreshTest, OpeningRefreshesUnlessOneRunsOrTheLastIsUnderThirtySecondsOld)
{
    RefreshProbe probe;
    DaySectionsFixture fixture({probe.binding()});
    probe.scheduler = &fixture.scheduler;
    TodayHabitsRefresh first(fixture.container);

    struct Step {
        const char *name;
        Duration wait;
        int startedAfter;
    };
    // The waits add up: 0, 1, 10, 29 and 30 seconds after the first open. At 1 s the 2 s refresh
    // is still running; at 10 s and 29 s it has ended but is too recent. At exactly 30 s a new one
    // starts, though the first ended only 28 s earlier, so the age counts from the start of a
    // refresh.
    const Step steps[] = {
        {"first open", Duration::zero(), 1},
        {"while it runs", std::chrono::seconds(1), 1},
        {"10 s later", std::chrono::seconds(9), 1},
        {"29 s after the first", std::chrono::seconds(19), 1},
        {"30 s after the first", std::chrono::seconds(1), 2},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        fixture.scheduler.advance(step.wait);
        // A second screen of the same window shares the throttle.
        TodayHabitsRefresh other(fixture.container);
        // This object lives for one step only, so the time of the last refresh cannot be kept in
        // it and has to come from the container.
        other.refreshOnOpen();
        EXPECT_EQ(probe.started, step.startedAfter);
    }
    // Long enough for the second refresh to end and to grow old, which leaves the tracking switch
    // as the only reason for the refusal below.
    fixture.scheduler.advance(std::chrono::minutes(1));

    fixture.container.notifier(habitTrackingProvider).set(false);
    EXPECT_FALSE(first.refreshOnOpen()) << "habits not available";
    EXPECT_EQ(probe.started, 2);
}

TEST(TodayHabitsRefreshTest, ADayChangeRefreshesOnceWhileHabitsAreAvailable)
{
    RefreshProbe probe;
    DaySectionsFixture fixture({probe.binding()});
    probe.scheduler = &fixture.scheduler;
    // Has to exist before the day changes: nothing calls it for the new day, it reacts to the
    // change by itself.
    TodayHabitsRefresh refresh(fixture.container);

    fixture.setDay(QDate(2024, 3, 6));
    EXPECT_EQ(probe.started, 0) << "the same day";
    fixture.setDay(QDate(2024, 3, 7));
    EXPECT_EQ(probe.started, 1);
    // Past the 2 s the refresh takes, so the refusal comes from its age of 5 s and not from one
    // still running.
    fixture.scheduler.advance(std::chrono::seconds(5));
    EXPECT_FALSE(refresh.refreshOnOpen()) << "the day change counts as the last refresh";

    fixture.container.notifier(habitTrackingProvider).set(false);
    fixture.setDay(QDate(2024, 3, 8));
    EXPECT_EQ(probe.started, 1) << "habits not available";
}

} // namespace
} // namespace quellory::testing
