#pragma once

// The only code that talks to the service's goal endpoints. Every goal a write returns is written
// through to the store's "goal" rows, as the service sent it; reads of one goal, its linked tasks
// and its progress log go to the service each time and are not stored.
//
// Transport failures become ApiError; a write sent while the service cannot be reached waits in the
// outbox and fails with the "OFFLINE_QUEUED" ApiError (nothing is stored then). An answer that cannot
// be read fails with ApiError::unreadableResponse naming the operation.

#include "core/model/habits_goals_calendar.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class EntityCache;
class HttpClient;

inline constexpr auto kGoalKind = "goal";

struct CompleteGoalResult {
    Goal goal;
    std::optional<XpAwardResult> gamification;
};

// "/goals/<id><suffix>", the identifier percent-encoded.
QString goalPath(const QString &id, const QString &suffix = {});
// The rows of a GET "/goals" answer: the array under "goals"; any other shape is unreadable.
std::vector<Json> goalListRows(const Json &answer);

class GoalRepository {
public:
    GoalRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context);

    // "GoalRepository.goals": every goal, archived and closed ones included, stored whole under "goal".
    const std::shared_ptr<const CollectionDescriptor<Goal>> &goals() const { return m_goals; }

    // POST "/goals"; stored under the identifier the service answers.
    // `queuedRow` is the goal as the list shows it while a queued create waits.
    QCoro::Task<Goal> createGoal(CreateGoalRequest request,
                                 std::optional<Goal> queuedRow = std::nullopt) const;
    QCoro::Task<Goal> getGoal(QString id) const;
    // PUT "/goals/<id>" with goalUpdateBody.
    QCoro::Task<Goal> updateGoal(QString id, UpdateGoalRequest request) const;
    // DELETE "/goals/<id>", then the stored row goes.
    QCoro::Task<> deleteGoal(QString id) const;
    // POST ".../complete"; the answer's "gamification" object, when it is one.
    QCoro::Task<CompleteGoalResult> completeGoal(QString id) const;
    QCoro::Task<Goal> uncompleteGoal(QString id) const;
    QCoro::Task<Goal> archiveGoal(QString id) const;
    QCoro::Task<Goal> unarchiveGoal(QString id) const;
    QCoro::Task<GoalTasksResponse> getGoalTasks(QString id) const;
    // GET ".../progress": the log in the service's order.
    QCoro::Task<std::vector<GoalProgressEntry>> getProgressHistory(QString id) const;
    // POST ".../progress" {"value", "note"}: the goal after the new value.
    QCoro::Task<Goal> updateProgress(QString id, GoalProgressRequest request) const;
    // POST "/goals/reorder" {"goal_ids": [...]}; the answer is not read.
    QCoro::Task<> reorderGoals(QStringList ids) const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
    std::shared_ptr<const CollectionDescriptor<Goal>> m_goals;
};

// Over apiClientProvider and the signed-in user's store; a new client or store gives a new one.
extern const Provider<std::shared_ptr<GoalRepository>> goalRepositoryProvider;
extern const CollectionDescriptorProvider<Goal> goalsCollection;

} // namespace quellory
