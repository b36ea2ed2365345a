#pragma once

// How every screen gets at goals: goalsProvider holds all of the user's goals (archived and closed
// ones included), read cache-first and kept current by revalidation, silent refreshes of the group
// goals and re-reads of the store's "goal" rows; every other list is derived from it.

#include "core/store/collections/cache_backed_notifier.h"
#include "core/store/collections/refresh_groups.h"
#include "core/types/enums.h"
#include "features/goals/goal_repository.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

class GoalsNotifier final : public CacheBackedNotifier<Goal> {
public:
    GoalsNotifier();

    // The four edits the goal mutations make; a state without a list counts as an empty one.
    void prepend(Goal goal);
    void remove(const QString &id);
    // Every goal of the same identifier, in place; nothing when none matches.
    void replaceGoal(Goal goal);
    void restore(List goals);

    List current() const;
};

// Kept alive while the application runs.
extern const NotifierProvider<GoalsNotifier> goalsProvider;

// The silent refresh of the group goals and the re-read of the kind "goal".
void registerGoals(RefreshRegistry &registry);

struct GoalSortEntry {
    GoalSortOption option;
    const char *label;
    const char *line;
};
// In the sort menu's order; the stored value is the member's enumName.
const std::vector<GoalSortEntry> &goalSortEntries();
// The list preferences' key of a list's sort ("goal_sort_" + list key).
QString goalSortPreferenceKey(const QString &listKey);
inline const QString kGoalsListKey = QStringLiteral("goals_list");

// Stable sort by the option; deadline and progress orders read `now`.
std::vector<Goal> sortedGoals(std::vector<Goal> goals, GoalSortOption option, const DateTime &now);

// The loaded goals: the current list, the last one while reloading or failed, else none.
extern const Provider<std::vector<Goal>> loadedGoalsProvider;
// By list key; manual when none is stored.
extern const ProviderFamily<GoalSortOption, QString> goalSortOptionProvider;
// Not archived and not closed, sub-goals included, in the goals list's sort.
std::vector<Goal> activeGoalsOf(Ref &ref);
extern const Provider<std::vector<Goal>> topLevelActiveGoalsProvider;
// Closed and not archived, most recently finished first.
extern const Provider<std::vector<Goal>> completedGoalsProvider;
// Archived, most recently archived first.
extern const Provider<std::vector<Goal>> archivedGoalsProvider;
extern const ProviderFamily<std::optional<Goal>, QString> goalDetailProvider;
// The listed goal, else the service's (none for 404).
extern const FutureProviderFamily<std::optional<Goal>, QString> goalDetailFallbackProvider;
// Not archived, closed ones included, by sort order.
extern const ProviderFamily<std::vector<Goal>, QString> subgoalsProvider;
extern const ProviderFamily<std::vector<Goal>, QString> activeSubgoalsProvider;
extern const FutureProviderFamily<GoalTasksResponse, QString> goalTasksProvider;
extern const FutureProviderFamily<std::vector<GoalProgressEntry>, QString> goalProgressHistoryProvider;
// "list" or "grid" ("goals_view_mode"); "list" when none is stored.
extern const Provider<QString> goalsViewModeProvider;

} // namespace quellory
