/*
 * Checks how the choices made for task lists (layout, sorting, priority filter, completed tasks
 * shown) are kept and read back. Choices are written under string keys such as "task_view_today"
 * and read through typed providers that take the view's name, so a stored value has to survive
 * translation or give way to a default. Windows built over one shared in-memory store play the
 * part of later starts and of other users. Loading the cache is asynchronous: values kept in the
 * store are visible only after the scheduler's microtasks have run.
 */
#include "features/tasks/public/list_preferences.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "platform/async/scheduler.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

// One window's container over a shared local store, signed in as `user` (none: signed out).
struct Window {
    Window(std::shared_ptr<LocalPreferences> store, std::optional<QString> user)
        // Signed out as far as the account's document goes: nothing is sent to the service.
        : container(scheduler, {testing::fakeAuthOverride(), sessionPreferencesProvider.overrideWithValue(std::move(store)),
                                listPreferenceUserProvider.overrideWithValue(std::move(user))})
    {
        // The first read creates the notifier and starts its loading; without the microtasks after
        // it a test would still see the defaults.
        container.read(listPreferencesProvider);
        scheduler.runMicrotasks(); // the local cache is read
    }
    void set(const QString &key, QVariant value)
    {
        runToEnd(container.notifier(listPreferencesProvider).set(key, std::move(value)));
    }

    // Declared before the container, which is built with it and so is also destroyed first.
    VirtualScheduler scheduler;
    ProviderContainer container;
};

TEST(ListPreferences, ViewsSkipEntriesThatNameNoMemberAndFallBackToTheirDefaults)
{
    // Mixes good entries with two kinds of bad ones: names that stand for no choice ("grid",
    // "byColour", "urgent") and values of the wrong type (true for a layout, the text "true" for a
    // switch).
    Window window(std::make_shared<InMemoryLocalPreferences>(), std::nullopt);
    runToEnd(window.container.notifier(listPreferencesProvider)
                 .setAll({{"task_view_today", "board"},
                          {"task_view_tomorrow", "grid"},
                          {"task_view_next7days", true},
                          {"task_sort_inbox", "dueDate"},
                          {"task_sort_someday", "byColour"},
                          {"task_priority_filter_today", "high"},
                          {"task_priority_filter_inbox", "urgent"},
                          {"show_completed_today", true},
                          {"show_completed_inbox", "true"}}));
    auto &c = window.container;
    struct Case {
        QString view;
        TaskViewMode mode;
        TaskSortOption sort;
        TaskPriorityFilter filter;
        bool showCompleted;
    };
    // "tomorrow" holds "grid" and so reads as list, and "inbox" holds the text "true" and so reads
    // as false. "project_p1" has no entries at all and shows that its default sorting is manual,
    // where the other views fall back to priority.
    const Case cases[] = {
        {"today", TaskViewMode::board, TaskSortOption::priority, TaskPriorityFilter::high, true},
        {"tomorrow", TaskViewMode::list, TaskSortOption::priority, TaskPriorityFilter::all, false},
        {"next7days", TaskViewMode::list, TaskSortOption::priority, TaskPriorityFilter::all, false},
        {"inbox", TaskViewMode::list, TaskSortOption::dueDate, TaskPriorityFilter::all, false},
        {"someday", TaskViewMode::list, TaskSortOption::priority, TaskPriorityFilter::all, false},
        {"project_p1", TaskViewMode::list, TaskSortOption::manual, TaskPriorityFilter::all, false},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.view.toStdString());
        EXPECT_EQ(c.read(taskViewModeProvider(expected.view)), expected.mode);
        EXPECT_EQ(c.read(taskSortOptionProvider(expected.view)), expected.sort);
        EXPECT_EQ(c.read(taskPriorityFilterProvider(expected.view)), expected.filter);
        EXPECT_EQ(c.read(showCompletedProvider(expected.view)), expected.showCompleted);
    }
    // Bad entries are left out of the maps, not stored as defaults: of three layouts only "today"
    // counts, and of two switches only "today" again.
    EXPECT_EQ(c.read(taskViewModesProvider).size(), 1u);
    EXPECT_EQ(c.read(showCompletedListsProvider).size(), 1u);
}

TEST(ListPreferences, ChoicesArePerViewAndSurviveANewWindowOfTheSameUserOnly)
{
    auto store = std::make_shared<InMemoryLocalPreferences>();
    {
        // The block ends this window before the next one opens, so the later values can come only
        // from the store.
        Window first(store, QStringLiteral("u1"));
        LayoutOptions today(first.container, QStringLiteral("today"));
        today.choose(TaskViewMode::board);
        setTaskSort(first.container, QStringLiteral("today"), TaskSortOption::dueDate);
        toggleShowCompleted(first.container, QStringLiteral("today"));
        // The choices above are not waited for, so the microtasks let them finish before anything
        // is read.
        first.scheduler.runMicrotasks();
        EXPECT_EQ(today.current(), TaskViewMode::board);
        EXPECT_EQ(LayoutOptions(first.container, QStringLiteral("tomorrow")).current(), TaskViewMode::list);
    }
    // The key carries the user: "list_pref_u_", then "u1", then "_" and the preference's own name.
    // That is what keeps one user's choices from another's.
    EXPECT_EQ(store->values().at(QStringLiteral("list_pref_u_u1_task_view_today")),
              QVariant(QStringLiteral("board")));

    Window again(store, QStringLiteral("u1"));
    EXPECT_EQ(again.container.read(taskViewModeProvider(QStringLiteral("today"))), TaskViewMode::board);
    EXPECT_EQ(again.container.read(taskViewModeProvider(QStringLiteral("tomorrow"))), TaskViewMode::list);
    EXPECT_EQ(again.container.read(taskSortOptionProvider(QStringLiteral("today"))), TaskSortOption::dueDate);
    EXPECT_TRUE(again.container.read(showCompletedProvider(QStringLiteral("today"))));
    // Toggling reads the stored value and writes its negation.
    toggleShowCompleted(again.container, QStringLiteral("today"));
    again.scheduler.runMicrotasks();
    EXPECT_FALSE(again.container.read(showCompletedProvider(QStringLiteral("today"))));

    // The board layout of "u1" is still in the store, but under a key "u2" does not read, so the
    // default applies.
    Window otherUser(store, QStringLiteral("u2"));
    EXPECT_EQ(otherUser.container.read(taskViewModeProvider(QStringLiteral("today"))), TaskViewMode::list);
}

TEST(ListPreferences, SignedOutChoicesStayInMemoryAndAnUnchangedValueWritesNothing)
{
    auto store = std::make_shared<InMemoryLocalPreferences>();
    Window signedOut(store, std::nullopt);
    signedOut.set(QStringLiteral("task_view_today"), QStringLiteral("calendar"));
    EXPECT_EQ(signedOut.container.read(taskViewModeProvider(QStringLiteral("today"))),
              TaskViewMode::calendar);
    // Without a user the choice is visible in the window, as just checked, yet leaves no entry
    // behind.
    EXPECT_TRUE(store->values().empty());

    Window signedIn(store, QStringLiteral("u1"));
    signedIn.set(QStringLiteral("task_view_today"), QStringLiteral("list"));
    // Removed behind the window's back, so a second write would show up as a new entry. That none
    // appears means the value is compared with what the window holds in memory, not with the
    // store.
    runToEnd(store->remove(QStringLiteral("list_pref_u_u1_task_view_today")));
    signedIn.set(QStringLiteral("task_view_today"), QStringLiteral("list"));
    EXPECT_TRUE(store->values().empty()) << "the same value again is not written";
}

TEST(ListPreferences, CachedValuesOfOtherTypesAreIgnoredAndAnEarlyChoiceIsKept)
{
    auto store = std::make_shared<InMemoryLocalPreferences>();
    runToEnd(store->set(QStringLiteral("list_pref_u_u1_task_view_today"), QStringLiteral("board")));
    runToEnd(store->set(QStringLiteral("list_pref_u_u1_task_sort_today"), 3));
    // Built by hand because Window's constructor runs the microtasks and would load the cache
    // before the early choice could be made.
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler,
                                {testing::fakeAuthOverride(), sessionPreferencesProvider.overrideWithValue(store),
                                 listPreferenceUserProvider.overrideWithValue(QStringLiteral("u1"))});
    container.read(listPreferencesProvider);
    // A choice made before the cache arrived.
    runToEnd(container.notifier(listPreferencesProvider)
                 .set(QStringLiteral("task_view_today"), QStringLiteral("calendar")));
    // Now the cache with "board" has arrived; it must fill in around the choice already made, not
    // replace it.
    scheduler.runMicrotasks();
    EXPECT_EQ(container.read(taskViewModeProvider(QStringLiteral("today"))), TaskViewMode::calendar);
    // The number stored as a sorting is dropped on loading, so the key is absent from the
    // preferences and not just hidden behind a default.
    EXPECT_EQ(container.read(listPreferencesProvider).count(QStringLiteral("task_sort_today")), 0u);
}

TEST(ListPreferences, SortLabelsJoinLabelAndDirection)
{
    // Manual sorting has no direction, so its label stands alone; the others join name and
    // direction with a middle dot, which is why the expected text is read as UTF-8.
    const std::pair<TaskSortOption, const char *> cases[] = {
        {TaskSortOption::manual, "Manual"},
        {TaskSortOption::dueDate, "Due Date · Earliest first"},
        {TaskSortOption::priorityAsc, "Priority · Low to high"},
        {TaskSortOption::alphabeticalDesc, "Name · Z to A"},
    };
    for (const auto &[option, text] : cases)
        EXPECT_EQ(sortOptionLabel(option), QString::fromUtf8(text));
}

} // namespace
} // namespace quellory
