/*
 * Derives the goal lists a screen shows from one source, the cached list in goalsProvider. The
 * notifier changes that list by copying it, editing the copy and handing it to applyLocalChange.
 * loadedGoalsProvider turns it into plain goals, and the open, completed, archived, subgoal and
 * detail providers filter or sort that, so one local change reaches them all through their
 * watches. Sort order and view mode come from the list preferences. Tasks, progress history and
 * goals missing from the list are asked from the repository.
 */
#include "features/goals/public/goal_providers.h"

#include "core/api/api_error.h"
#include "core/store/collections/list_registration.h"
#include "core/time/app_clock.h"
#include "features/goals/public/goal_format.h"
#include "features/goals/public/goal_words.h"
#include "features/tasks/public/list_preferences.h"

#include <algorithm>

namespace quellory {

namespace {

// Direction is part of the option, so two entries can share a label and differ only in the option
// and the second text.
const std::vector<GoalSortEntry> kSortEntries{
    {GoalSortOption::manual, "Manual", "Custom order"},
    {GoalSortOption::progress, "Progress", "Most progress"},
    {GoalSortOption::progressAsc, "Progress", "Least progress"},
    {GoalSortOption::targetDate, "Target Date", "Earliest first"},
    {GoalSortOption::targetDateDesc, "Target Date", "Latest first"},
    {GoalSortOption::alphabetical, "Name", "A to Z"},
    {GoalSortOption::alphabeticalDesc, "Name", "Z to A"},
    {GoalSortOption::dateCreated, "Created", "Newest first"},
    {GoalSortOption::dateCreatedAsc, "Created", "Oldest first"},
};

// Goals without a target date come after all others, whichever way the dates run.
bool targetDateBefore(const Goal &a, const Goal &b, bool descending)
{
    // With both dates missing this is false either way round, so the two count as equal and the
    // stable sort keeps their order. With one missing, the dated goal comes first.
    if (!a.targetDate || !b.targetDate)
        return a.targetDate.has_value() && !b.targetDate.has_value();
    return descending ? a.targetDate->isAfter(*b.targetDate) : a.targetDate->isBefore(*b.targetDate);
}

DateTime finishedAt(const Goal &goal)
{
    // A goal without a completion time is placed by its last change.
    return goal.completedAt.value_or(goal.updatedAt);
}

DateTime archivedAt(const Goal &goal)
{
    return goal.archivedAt.value_or(goal.updatedAt);
}

std::vector<Goal> newestFirst(std::vector<Goal> goals, DateTime (*stamp)(const Goal &))
{
    // Stable, so goals with the same stamp keep the order of the loaded list.
    std::ranges::stable_sort(goals, [stamp](const Goal &a, const Goal &b) { return stamp(a).isAfter(stamp(b)); });
    return goals;
}

std::vector<Goal> where(const std::vector<Goal> &goals, const std::function<bool(const Goal &)> &keep)
{
    std::vector<Goal> kept;
    std::ranges::copy_if(goals, std::back_inserter(kept), keep);
    return kept;
}

DateTime nowOf(Ref &ref)
{
    return DateTime::now(ref.scheduler().clock());
}

} // namespace

GoalsNotifier::GoalsNotifier()
    : CacheBackedNotifier<Goal>({QStringLiteral("GoalsNotifier"), goalsCollection, std::chrono::seconds(300), true})
{
}

GoalsNotifier::List GoalsNotifier::current() const
{
    // Empty while nothing has loaded, so the edits below start from an empty list in that state.
    const State &now = state();
    return now.hasValue() ? now.value() : List{};
}

void GoalsNotifier::prepend(Goal goal)
{
    List goals = current();
    // Only pointers are copied with the list; the goals themselves are shared and const. Later
    // edits replace an entry and never change a goal that someone else still holds.
    goals.insert(goals.begin(), std::make_shared<const Goal>(std::move(goal)));
    applyLocalChange(std::move(goals));
}

void GoalsNotifier::remove(const QString &id)
{
    List goals = current();
    std::erase_if(goals, [&](const auto &goal) { return goal->id == id; });
    applyLocalChange(std::move(goals));
}

void GoalsNotifier::replaceGoal(Goal goal)
{
    List goals = current();
    // An identifier that is not in the list changes no entry; this never adds a goal.
    for (auto &entry : goals) {
        if (entry->id == goal.id)
            entry = std::make_shared<const Goal>(goal);
    }
    applyLocalChange(std::move(goals));
}

void GoalsNotifier::restore(List goals)
{
    // Puts back a list taken earlier with current(), order included.
    applyLocalChange(std::move(goals));
}

const NotifierProvider<GoalsNotifier> goalsProvider(QStringLiteral("goalsProvider"), KeepAlive::yes);

void registerGoals(RefreshRegistry &registry)
{
    registerCacheBackedList(registry, goalsProvider, InvalidationGroup::goals, QString::fromLatin1(kGoalKind));
}

const std::vector<GoalSortEntry> &goalSortEntries()
{
    return kSortEntries;
}

QString goalSortPreferenceKey(const QString &listKey)
{
    return QStringLiteral("goal_sort_") + listKey;
}

// Sorts a copy and returns it. Ties keep their incoming order, so two goals with equal progress
// stay as they were.
std::vector<Goal> sortedGoals(std::vector<Goal> goals, GoalSortOption option, const DateTime &now)
{
    const auto progress = [&now](const Goal &goal) { return goalProgressFraction(goal, now); };
    // Lower case on both sides puts "apple" before "Banana", where a plain comparison would put
    // capitals first.
    const auto title = [](const Goal &goal) { return goal.title.toLower(); };
    // Each option must set this: an empty std::function throws when the sort first calls it. The
    // comparators refer to the local helpers, so they must not outlive this call.
    std::function<bool(const Goal &, const Goal &)> before;
    switch (option) {
    case GoalSortOption::manual:
        before = [](const Goal &a, const Goal &b) { return a.sortOrder < b.sortOrder; };
        break;
    case GoalSortOption::progress:
        // Completed goals count as 1 and lead here, whatever their type. Deadline goals are
        // measured against the single time passed in, so the order cannot shift during the sort.
        before = [&](const Goal &a, const Goal &b) { return progress(a) > progress(b); };
        break;
    case GoalSortOption::progressAsc:
        before = [&](const Goal &a, const Goal &b) { return progress(a) < progress(b); };
        break;
    case GoalSortOption::targetDate:
    case GoalSortOption::targetDateDesc: {
        const bool descending = option == GoalSortOption::targetDateDesc;
        // The flag is captured by value because it lives only inside this case, while the
        // comparator runs after the switch.
        before = [descending](const Goal &a, const Goal &b) { return targetDateBefore(a, b, descending); };
        break;
    }
    case GoalSortOption::alphabetical:
        before = [&](const Goal &a, const Goal &b) { return title(a) < title(b); };
        break;
    case GoalSortOption::alphabeticalDesc:
        before = [&](const Goal &a, const Goal &b) { return title(a) > title(b); };
        break;
    case GoalSortOption::dateCreated:
        before = [](const Goal &a, const Goal &b) { return a.createdAt.isAfter(b.createdAt); };
        break;
    case GoalSortOption::dateCreatedAsc:
        before = [](const Goal &a, const Goal &b) { return a.createdAt.isBefore(b.createdAt); };
        break;
    }
    std::ranges::stable_sort(goals, before);
    return goals;
}

const Provider<std::vector<Goal>> loadedGoalsProvider(QStringLiteral("loadedGoalsProvider"), [](Ref &ref) {
    const auto &state = ref.watch(goalsProvider);
    std::vector<Goal> goals;
    // The result is empty both while nothing has loaded and when there are no goals; a reader that
    // must tell these apart has to watch goalsProvider itself.
    if (state.hasValue()) {
        for (const auto &goal : state.value())
            goals.push_back(*goal);
    }
    return goals;
});

const ProviderFamily<GoalSortOption, QString>
    goalSortOptionProvider(QStringLiteral("goalSortOptionProvider"), [](Ref &ref, QString key) {
        const ListPreferenceMap &preferences = ref.watch(listPreferencesProvider);
        const auto found = preferences.find(goalSortPreferenceKey(key));
        if (found == preferences.end())
            return GoalSortOption::manual;
        // A missing preference and a stored name that matches no option both fall back to the
        // manual order.
        return enumFromName<GoalSortOption>(found->second.toString()).value_or(GoalSortOption::manual);
    });

// Takes the caller's Ref, so its watches count for the provider that calls it and that one
// rebuilds when goals or sort option change. The clock is read, not watched.
std::vector<Goal> activeGoalsOf(Ref &ref)
{
    const std::vector<Goal> open = where(ref.watch(loadedGoalsProvider), [](const Goal &goal) {
        return !goal.archivedAt && !isGoalClosed(goal);
    });
    return sortedGoals(open, ref.watch(goalSortOptionProvider(kGoalsListKey)), nowOf(ref));
}

const Provider<std::vector<Goal>> topLevelActiveGoalsProvider(QStringLiteral("topLevelActiveGoalsProvider"),
                                                              [](Ref &ref) {
                                                                  // Filtering after the sort keeps the chosen order.
                                                                  // Open subgoals are dropped here.
                                                                  return where(activeGoalsOf(ref), [](const Goal &g) {
                                                                      return !g.parentGoalId;
                                                                  });
                                                              });

const Provider<std::vector<Goal>> completedGoalsProvider(QStringLiteral("completedGoalsProvider"), [](Ref &ref) {
    // Subgoals are included, unlike in the top-level list. An archived goal appears only among the
    // archived ones, even when it is closed.
    const auto closed = where(ref.watch(loadedGoalsProvider),
                              [](const Goal &goal) { return !goal.archivedAt && isGoalClosed(goal); });
    return newestFirst(closed, finishedAt);
});

const Provider<std::vector<Goal>> archivedGoalsProvider(QStringLiteral("archivedGoalsProvider"), [](Ref &ref) {
    const auto archived =
        where(ref.watch(loadedGoalsProvider), [](const Goal &goal) { return goal.archivedAt.has_value(); });
    return newestFirst(archived, archivedAt);
});

const ProviderFamily<std::optional<Goal>, QString>
    goalDetailProvider(QStringLiteral("goalDetailProvider"), [](Ref &ref, QString id) -> std::optional<Goal> {
        // Looks through the whole loaded list, so archived and completed goals are found too. None
        // can also mean that the list has not loaded.
        for (const Goal &goal : ref.watch(loadedGoalsProvider)) {
            if (goal.id == id)
                return goal;
        }
        return std::nullopt;
    });

namespace {

QCoro::Task<std::optional<Goal>> serviceGoalOrNone(std::shared_ptr<GoalRepository> repository, QString id)
{
    try {
        Goal goal = co_await repository->getGoal(id);
        co_return goal;
    } catch (const ApiError &error) {
        // Only "not found" becomes an empty result. Other failures go on to the watcher, so a lost
        // connection is not shown as a goal that does not exist.
        if (error.statusCode != 404)
            throw;
    }
    co_return std::nullopt;
}

// Wraps a goal already at hand in a task, so both branches of the provider below return the same
// type.
QCoro::Task<std::optional<Goal>> answerGoal(std::optional<Goal> goal)
{
    co_return goal;
}

} // namespace

const FutureProviderFamily<std::optional<Goal>, QString>
    goalDetailFallbackProvider(QStringLiteral("goalDetailFallbackProvider"), [](Ref &ref, QString id) {
        // The list is watched even when the goal is missing from it: once the goal turns up there,
        // this runs again and the listed copy replaces the fetched one.
        std::optional<Goal> listed = ref.watch(goalDetailProvider(id));
        if (listed)
            return answerGoal(std::move(listed));
        return serviceGoalOrNone(ref.read(goalRepositoryProvider), std::move(id));
    });

const ProviderFamily<std::vector<Goal>, QString>
    subgoalsProvider(QStringLiteral("subgoalsProvider"), [](Ref &ref, QString parent) {
        std::vector<Goal> children = where(ref.watch(loadedGoalsProvider), [&parent](const Goal &goal) {
            // A goal without a parent never equals an identifier, so top-level goals drop out.
            // Closed subgoals stay in; activeSubgoalsProvider removes them.
            return goal.parentGoalId == parent && !goal.archivedAt;
        });
        // The manual order ignores the time, which is passed only because sortedGoals requires it.
        return sortedGoals(std::move(children), GoalSortOption::manual, nowOf(ref));
    });

const ProviderFamily<std::vector<Goal>, QString>
    activeSubgoalsProvider(QStringLiteral("activeSubgoalsProvider"), [](Ref &ref, QString parent) {
        return where(ref.watch(subgoalsProvider(parent)), [](const Goal &goal) { return !isGoalClosed(goal); });
    });

const FutureProviderFamily<GoalTasksResponse, QString>
    goalTasksProvider(QStringLiteral("goalTasksProvider"), [](Ref &ref, QString id) {
        // Depends on the repository and not on the goal list, so a local change to a goal does not
        // by itself fetch its tasks again.
        return ref.watch(goalRepositoryProvider)->getGoalTasks(std::move(id));
    });

const FutureProviderFamily<std::vector<GoalProgressEntry>, QString>
    goalProgressHistoryProvider(QStringLiteral("goalProgressHistoryProvider"), [](Ref &ref, QString id) {
        return ref.watch(goalRepositoryProvider)->getProgressHistory(std::move(id));
    });

const Provider<QString> goalsViewModeProvider(QStringLiteral("goalsViewModeProvider"), [](Ref &ref) {
    const ListPreferenceMap &preferences = ref.watch(listPreferencesProvider);
    const auto found = preferences.find(QStringLiteral("goals_view_mode"));
    // Defaults to "list". A stored value is passed on as it is, without a check against known
    // modes.
    return found == preferences.end() ? QStringLiteral("list") : found->second.toString();
});

} // namespace quellory
