#pragma once

// Every change to a goal: the goals list changes at once, the change is sent, the service's answer
// replaces the local copy; a write kept in the outbox ("OFFLINE_QUEUED") keeps the local change, any
// other failure puts the list back as it was and is rethrown. Completing a top-level goal shows its
// celebration before the service answers.

#include "features/goals/public/goal_providers.h"

#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <variant>

namespace quellory {

// The celebration being shown, or none.
extern const StateProvider<std::optional<GoalCelebration>> goalCelebrationProvider;

// What the completion flow shows besides the celebration.
struct GoalCompletionFeedback {
    std::function<void()> haptic;
    std::function<void(QString message)> info;              // "Milestone achieved"
    std::function<void(std::exception_ptr)> showFailure;    // showFailureToast
};

class GoalMutations final : public Notifier<std::monostate> {
public:
    // A goal made on the device until the list is loaded again from the service.
    static constexpr qint64 kLocalSortOrder = 999;
    static constexpr Duration kCompletionCooldown = std::chrono::milliseconds(1500);

    std::monostate build(Ref &ref) override;

    QCoro::Task<Goal> createGoal(CreateGoalRequest request);
    // Nothing is sent for a goal that is not in the list. Without an expected version the listed
    // goal's version is sent.
    QCoro::Task<std::optional<Goal>> updateGoal(QString id, UpdateGoalRequest request);
    // Nothing while a completion of the same goal is in flight.
    QCoro::Task<std::optional<XpAwardResult>> completeGoal(QString id);
    QCoro::Task<std::optional<Goal>> uncompleteGoal(QString id);
    QCoro::Task<> deleteGoal(QString id);
    QCoro::Task<std::optional<Goal>> setArchived(QString id, bool archive);
    // Position i gives sort order i, also counting identifiers that are not listed.
    QCoro::Task<> saveOrder(QStringList ids);
    QCoro::Task<std::optional<Goal>> updateProgress(QString id, GoalProgressRequest request);

    // The card's and the page's completion control. A second call for the same goal within 1.5 s
    // does nothing.
    QCoro::Task<> completeWithCelebration(Goal goal, GoalCompletionFeedback feedback);

    // The goal an update shows before the service answers.
    static Goal applyUpdateLocally(const UpdateGoalRequest &request, const Goal &goal, const DateTime &now);

private:
    static QCoro::Task<> celebrate(GoalMutations *self, ProviderAliveToken alive, Goal goal,
                                   GoalCompletionFeedback feedback);
    bool tryStartCooldown(const QString &id);
    DateTime now() const;

    std::shared_ptr<QSet<QString>> m_inFlight = std::make_shared<QSet<QString>>();
    std::map<QString, DateTime> m_cooldown;
};

extern const NotifierProvider<GoalMutations> goalMutationsProvider;

} // namespace quellory
