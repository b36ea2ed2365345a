/*
 * Shows a goal change in the list held by goalsProvider first, sends it through the goal
 * repository, then settles the list by the outcome. The answer replaces the local copy, a write
 * queued while offline keeps it, and any other failure puts the earlier state back and reaches the
 * caller. Creating and editing hand these steps to the shared optimistic runners; the other writes
 * use the coroutines here. The list may only be touched after a wait while the alive token holds.
 * Completing with a celebration adds a cooldown, the celebration state and the caller's feedback
 * around the plain completion.
 */
#include "features/goals/public/goal_mutations.h"

#include "core/api/api_error.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "features/goals/public/goal_words.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/log/log.h"

#include <QUuid>

namespace quellory {

namespace {

// The notifier is looked up on each use, so no reference to it has to live across a co_await.
GoalsNotifier &goalList(ProviderContainer &container)
{
    return container.notifier(goalsProvider);
}

std::optional<Goal> listedGoal(ProviderContainer &container, const QString &id)
{
    // Returns a copy: the list entries are shared and const, and callers change the copy before
    // handing it to replaceGoal. None means the goal is not in the list or the list holds no value
    // yet.
    for (const auto &goal : goalList(container).current()) {
        if (goal->id == id)
            return *goal;
    }
    return std::nullopt;
}

std::optional<DateTime> dayOf(const std::optional<DateTime> &value)
{
    // Local copies hold target and start dates as calendar days, in the form goalCalendarDay gives
    // them.
    return value ? std::optional<DateTime>(goalCalendarDay(*value)) : std::nullopt;
}

bool isQueued(const std::exception_ptr &failure)
{
    return ApiError::isOfflineQueued(failure);
}

QCoro::Task<> noStep()
{
    co_return;
}

QCoro::Task<std::optional<Goal>> nothing()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<Goal>> kept(Goal goal)
{
    co_return goal;
}

// Shows `local`, sends, and takes the answer; a queued write keeps `local`, any other failure puts
// `before` back.
QCoro::Task<std::optional<Goal>> replaceAndSend(ProviderContainer *container, ProviderAliveToken alive, Goal before,
                                                Goal local, std::function<QCoro::Task<Goal>()> send)
{
    // Runs before the caller gets its task back, because a QCoro task starts at once and only
    // pauses at a co_await that has to wait. That is why no alive check is needed here, while the
    // ones after the wait are.
    goalList(*container).replaceGoal(local);
    std::exception_ptr failure;
    try {
        Goal answer = co_await send();
        if (alive)
            goalList(*container).replaceGoal(answer);
        co_return answer;
    } catch (...) {
        failure = std::current_exception();
    }
    // Must be tested before the rollback: a queued write is still going to be sent, so the local
    // state stays and the caller gets it as if it were the answer.
    if (isQueued(failure))
        co_return local;
    if (alive)
        goalList(*container).replaceGoal(before);
    std::rethrow_exception(failure);
}

} // namespace

// Holds the celebration now on show, or none. celebrate sets it, adds the award and clears it on
// failure; KeepAlive keeps it between listeners.
const StateProvider<std::optional<GoalCelebration>> goalCelebrationProvider(
    QStringLiteral("goalCelebrationProvider"), [](Ref &) { return std::optional<GoalCelebration>(); },
    KeepAlive::yes);

std::monostate GoalMutations::build(Ref &)
{
    return {};
}

DateTime GoalMutations::now() const
{
    return DateTime::now(ref().scheduler().clock());
}

// Builds the goal as it should look once the request has gone through, without touching the list.
// Fields absent from the request keep their value.
Goal GoalMutations::applyUpdateLocally(const UpdateGoalRequest &request, const Goal &goal, const DateTime &now)
{
    Goal local = goal;
    local.title = request.title.value_or(goal.title);
    local.goalType = request.goalType.value_or(goal.goalType);
    if (request.targetValue)
        local.targetValue = request.targetValue;
    const auto replace = [](std::optional<QString> &field, const std::optional<QString> &value,
                            const std::optional<bool> &clear) {
        // The clear flag wins over a value: with clearUnit true and unit "km", the unit ends up
        // unset. An absent field and an absent flag leave the old value, which is why clearing
        // needs a flag of its own.
        if (clear.value_or(false))
            field.reset();
        else if (value)
            field = value;
    };
    replace(local.description, request.description, request.clearDescription);
    replace(local.unit, request.unit, request.clearUnit);
    replace(local.coverImageUrl, request.coverImageUrl, request.clearCoverImageUrl);
    if (request.clearTargetDate.value_or(false))
        local.targetDate.reset();
    else if (request.targetDate)
        local.targetDate = dayOf(request.targetDate);
    if (request.status) {
        local.status = *request.status;
        // Completing again keeps the first completion time. Any other status drops it, because
        // completedAt is what marks a goal as completed elsewhere. A request without a status
        // leaves both as they are.
        if (*request.status == QLatin1String("completed"))
            local.completedAt = goal.completedAt.value_or(now);
        else
            local.completedAt.reset();
    }
    local.updatedAt = now;
    return local;
}

QCoro::Task<Goal> GoalMutations::createGoal(CreateGoalRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(goalRepositoryProvider);
    const QString id = request.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower());
    // The identifier is fixed before sending, so the local goal, the request and the later commit
    // or rollback all name the same entry. A caller may bring its own.
    request.id = id;
    const DateTime at = now();
    Goal local;
    local.id = id;
    local.title = request.title;
    local.description = request.description;
    local.goalType = request.goalType;
    local.status = request.status;
    local.currentValue = request.currentValue;
    local.targetValue = request.targetValue;
    local.unit = request.unit;
    local.targetDate = dayOf(request.targetDate);
    local.startDate = dayOf(request.startDate);
    local.parentGoalId = request.parentGoalId;
    local.color = request.color;
    local.sortOrder = kLocalSortOrder;
    local.createdAt = at;
    local.updatedAt = at;
    const auto alive = aliveToken();
    OptimisticCreateSteps<Goal> steps;
    steps.apply = [container, local] { goalList(*container).prepend(local); };
    steps.send = [repository, request, local] { return repository->createGoal(request, local); };
    // The local entry is taken out before the created one goes in; prepending alone would list the
    // goal twice.
    steps.commit = [container, alive, id](Goal created) {
        if (alive) {
            goalList(*container).remove(id);
            goalList(*container).prepend(std::move(created));
        }
        return noStep();
    };
    // Offline, the local goal itself is the result and stays in the list under its identifier.
    steps.keepQueued = [local]() -> QCoro::Task<Goal> { co_return local; };
    steps.rollback = [container, alive, id] {
        if (alive)
            goalList(*container).remove(id);
    };
    return runOptimisticCreate<Goal>(std::move(steps));
}

QCoro::Task<std::optional<Goal>> GoalMutations::updateGoal(QString id, UpdateGoalRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(goalRepositoryProvider);
    // A goal that is not in the list is not sent at all: there would be nothing to show or to put
    // back, and the caller gets none.
    const std::optional<Goal> found = listedGoal(*container, id);
    if (!found)
        return nothing();
    const Goal before = *found;
    const Goal local = applyUpdateLocally(request, before, now());
    // Unless the caller names a version, the edit is sent against the one in the list, taken from
    // the goal before the local change.
    if (!request.expectedVersion)
        request.expectedVersion = before.version;
    const auto alive = aliveToken();
    OptimisticUpdateSteps<Goal, Goal> steps;
    steps.apply = [container, local] { goalList(*container).replaceGoal(local); };
    steps.send = [repository, id, request] { return repository->updateGoal(id, request); };
    steps.commit = [container, alive](Goal answer) {
        if (alive)
            goalList(*container).replaceGoal(std::move(answer));
        return noStep();
    };
    steps.keepQueued = [local] { return kept(local); };
    // These two belong together: refetch reads the goal as the service has it now, and adopt puts
    // that in the list in place of the local edit.
    steps.refetch = [repository, id] { return repository->getGoal(id); };
    steps.adopt = [container, alive](Goal current) {
        if (alive)
            goalList(*container).replaceGoal(std::move(current));
        return noStep();
    };
    steps.rollback = [container, alive, before] {
        if (alive)
            goalList(*container).replaceGoal(before);
    };
    return runOptimisticUpdate<Goal, Goal>(std::move(steps));
}

namespace {

// Works like replaceAndSend, but the caller needs the award from the answer and not the goal, so
// the steps are written out here.
QCoro::Task<std::optional<XpAwardResult>> completeListed(ProviderContainer *container, ProviderAliveToken alive,
                                                         std::shared_ptr<GoalRepository> repository, Goal before,
                                                         DateTime at)
{
    Goal local = before;
    local.status = QStringLiteral("completed");
    local.completedAt = at;
    local.updatedAt = at;
    goalList(*container).replaceGoal(local);
    std::exception_ptr failure;
    try {
        const CompleteGoalResult answer = co_await repository->completeGoal(before.id);
        if (alive) {
            goalList(*container).replaceGoal(answer.goal);
            // Progress is only reloaded when the answer carries an award; without one it has not
            // changed through this completion.
            if (answer.gamification)
                container->invalidate(gamificationProgressProvider);
        }
        co_return answer.gamification;
    } catch (...) {
        failure = std::current_exception();
    }
    // No award is known for a queued completion, so the goal stays completed and the result is
    // empty.
    if (isQueued(failure))
        co_return std::nullopt;
    if (alive)
        goalList(*container).replaceGoal(before);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<XpAwardResult>> noAward()
{
    co_return std::nullopt;
}

// Frees the identifier whether the completion succeeds or fails. Without that, a goal whose
// completion failed once could not be completed again. The set is shared, so it is still there if
// the notifier goes away during the wait.
QCoro::Task<std::optional<XpAwardResult>> leavingFlight(QCoro::Task<std::optional<XpAwardResult>> running,
                                                        std::shared_ptr<QSet<QString>> flight, QString id)
{
    std::exception_ptr failure;
    std::optional<XpAwardResult> award;
    try {
        award = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    flight->remove(id);
    if (failure)
        std::rethrow_exception(failure);
    co_return award;
}

QCoro::Task<> removeAndSend(ProviderContainer *container, ProviderAliveToken alive,
                            std::shared_ptr<GoalRepository> repository, QString id, std::optional<Goal> found)
{
    goalList(*container).remove(id);
    std::exception_ptr failure;
    try {
        co_await repository->deleteGoal(id);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (isQueued(failure))
        co_return;
    // The goal returns at the front of the list, not at its old index; the sorted providers place
    // it by its own fields. A goal that was never listed has nothing to put back, though its
    // delete is still sent.
    if (alive && found)
        goalList(*container).prepend(*found);
    std::rethrow_exception(failure);
}

QCoro::Task<> orderAndSend(ProviderContainer *container, ProviderAliveToken alive,
                           std::shared_ptr<GoalRepository> repository, QStringList ids)
{
    // The old list stays intact as a snapshot, since replaceGoal swaps in new entries and leaves
    // the shared ones unchanged.
    const GoalsNotifier::List before = goalList(*container).current();
    // Positions become the sort order: for ids b, a, c the goals get 0, 1 and 2. An identifier
    // missing from the list is skipped here but still uses up its number and is still sent.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (std::optional<Goal> goal = listedGoal(*container, ids.at(i))) {
            goal->sortOrder = i;
            goalList(*container).replaceGoal(*goal);
        }
    }
    std::exception_ptr failure;
    try {
        co_await repository->reorderGoals(ids);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (isQueued(failure))
        co_return;
    if (alive)
        goalList(*container).restore(before);
    std::rethrow_exception(failure);
}

} // namespace

QCoro::Task<std::optional<XpAwardResult>> GoalMutations::completeGoal(QString id)
{
    // A second call while the first is running gets an empty result and sends nothing, so one goal
    // cannot be completed twice at the same time.
    if (m_inFlight->contains(id))
        return noAward();
    ProviderContainer *container = &ref().container();
    const std::optional<Goal> found = listedGoal(*container, id);
    if (!found)
        return noAward();
    // Must come before the calls below: completeListed starts running as soon as it is called, and
    // leavingFlight removes the mark when it ends.
    m_inFlight->insert(id);
    return leavingFlight(
        completeListed(container, aliveToken(), container->read(goalRepositoryProvider), *found, now()), m_inFlight,
        id);
}

QCoro::Task<std::optional<Goal>> GoalMutations::uncompleteGoal(QString id)
{
    ProviderContainer *container = &ref().container();
    const std::optional<Goal> found = listedGoal(*container, id);
    if (!found)
        return nothing();
    Goal local = *found;
    local.status = QStringLiteral("active");
    local.completedAt.reset();
    local.updatedAt = now();
    auto repository = container->read(goalRepositoryProvider);
    return replaceAndSend(container, aliveToken(), *found, local, [repository, id] {
        return repository->uncompleteGoal(id);
    });
}

QCoro::Task<> GoalMutations::deleteGoal(QString id)
{
    ProviderContainer *container = &ref().container();
    return removeAndSend(container, aliveToken(), container->read(goalRepositoryProvider), id,
                         listedGoal(*container, id));
}

QCoro::Task<std::optional<Goal>> GoalMutations::setArchived(QString id, bool archive)
{
    ProviderContainer *container = &ref().container();
    const std::optional<Goal> found = listedGoal(*container, id);
    if (!found)
        return nothing();
    Goal local = *found;
    // The status is left alone, so an unarchived goal returns to the open or the completed list it
    // came from.
    local.archivedAt = archive ? std::optional<DateTime>(now()) : std::nullopt;
    local.updatedAt = now();
    auto repository = container->read(goalRepositoryProvider);
    return replaceAndSend(container, aliveToken(), *found, local, [repository, id, archive] {
        return archive ? repository->archiveGoal(id) : repository->unarchiveGoal(id);
    });
}

QCoro::Task<> GoalMutations::saveOrder(QStringList ids)
{
    ProviderContainer *container = &ref().container();
    return orderAndSend(container, aliveToken(), container->read(goalRepositoryProvider), std::move(ids));
}

QCoro::Task<std::optional<Goal>> GoalMutations::updateProgress(QString id, GoalProgressRequest request)
{
    ProviderContainer *container = &ref().container();
    const std::optional<Goal> found = listedGoal(*container, id);
    if (!found)
        return nothing();
    Goal local = *found;
    local.currentValue = request.value;
    local.updatedAt = now();
    auto repository = container->read(goalRepositoryProvider);
    return replaceAndSend(container, aliveToken(), *found, local, [repository, id, request] {
        return repository->updateProgress(id, request);
    });
}

bool GoalMutations::tryStartCooldown(const QString &id)
{
    const DateTime at = now();
    const auto found = m_cooldown.find(id);
    // The window runs from the last accepted attempt. A refused one does not move the stamp, so
    // repeated taps cannot extend it, and a completion that fails later does not reset it.
    if (found != m_cooldown.end() && at.difference(found->second) < kCompletionCooldown)
        return false;
    m_cooldown[id] = at;
    return true;
}

QCoro::Task<> GoalMutations::completeWithCelebration(Goal goal, GoalCompletionFeedback feedback)
{
    // Checked before the haptic, so a repeated tap inside the cooldown gives no feedback and sends
    // nothing.
    if (!tryStartCooldown(goal.id))
        return noStep();
    if (feedback.haptic)
        feedback.haptic();
    return celebrate(this, aliveToken(), std::move(goal), std::move(feedback));
}

QCoro::Task<> GoalMutations::celebrate(GoalMutations *self, ProviderAliveToken alive, Goal goal,
                                       GoalCompletionFeedback feedback)
{
    ProviderContainer *container = &self->ref().container();
    auto &celebration = container->notifier(goalCelebrationProvider);
    const bool milestone = goal.parentGoalId.has_value();
    // The celebration opens before the answer arrives. Goals with a parent are milestones and get
    // a short message afterwards instead.
    if (!milestone)
        celebration.set(GoalCelebration::fromGoal(goal, self->ref().scheduler().clock()));
    // During the wait the celebration may have been closed or replaced by another goal's. The
    // award and the removal below must only touch this goal's own.
    const auto showsThisGoal = [&] {
        const auto &shown = container->read(goalCelebrationProvider);
        return shown && shown->goalId == goal.id;
    };
    std::exception_ptr failure;
    try {
        const std::optional<XpAwardResult> award = co_await self->completeGoal(goal.id);
        // After the wait the notifier may be gone, and the container and feedback are then left
        // alone.
        if (!alive)
            co_return;
        if (milestone) {
            if (feedback.info)
                feedback.info(QStringLiteral("Milestone achieved"));
        } else if (award && showsThisGoal()) {
            celebration.set(container->read(goalCelebrationProvider)->withAward(*award));
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure ends here: it is logged and handed to showFailure, and is not thrown on to
    // whoever awaits the task.
    logLine((milestone ? QStringLiteral("[GoalCelebration] complete subgoal failed: ")
                       : QStringLiteral("[GoalCelebration] complete goal failed: ")) +
            failureText(failure));
    if (!alive)
        co_return;
    if (!milestone && showsThisGoal())
        celebration.set(std::nullopt);
    if (feedback.showFailure)
        feedback.showFailure(failure);
}

const NotifierProvider<GoalMutations> goalMutationsProvider(QStringLiteral("goalMutationsProvider"), KeepAlive::yes);

} // namespace quellory
