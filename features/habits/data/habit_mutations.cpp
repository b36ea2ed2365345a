/*
 * Changes habits ahead of the service's answer. A HabitMutations method puts its local change into
 * the list, the history or the log, sends the write, then adopts the answer or takes the change
 * back. A write kept in the outbox counts as done and leaves the local change showing. Actions
 * such as checkInAction run these methods through runHabitAction, which turns a thrown failure
 * into a toast with a retry. The alive token is taken before a wait and checked after it, ahead of
 * further use of the container.
 */
#include "features/habits/public/habit_mutations.h"

#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "core/store/collections/collection_providers.h"
#include "features/habits/data/habit_page_rules.h"
#include "features/habits/public/habit_providers.h"
#include "features/habits/data/habit_repository.h"
#include "features/habits/public/habit_rules.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/gamification_notices.h"
#include "features/tasks/public/habits_today.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_reminders.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <QUuid>

namespace quellory {

namespace {

// Copies the habit out of the list, so the result keeps the state from before a change and can
// later be handed to restoreHabit. There is none while the list has no value or lacks the id. The
// callers take that as nothing to do, except deleteHabit, which sends its request all the same.
std::optional<Habit> listedHabit(ProviderContainer &container, const QString &id)
{
    const auto state = container.read(habitsProvider);
    if (const auto *habits = state.valueOrNull()) {
        for (const auto &habit : *habits) {
            if (habit->id == id)
                return *habit;
        }
    }
    return std::nullopt;
}

// Taken before an await: a window that closes meanwhile drops the answer instead of touching its
// providers.
ProviderAliveToken aliveOf(ProviderContainer *container)
{
    return container->notifier(habitMutationsProvider).aliveToken();
}

HabitsNotifier &habits(ProviderContainer *container)
{
    return container->notifier(habitsProvider);
}

// A write kept in the outbox, or a check-in the service applied without a readable answer.
bool keepsLocalChange(const std::exception_ptr &error)
{
    return ApiError::isOfflineQueued(error) || isUnreadableCheckinAnswer(error);
}

// An exception_ptr can only be looked into by throwing it again. A failure that is no ApiError has
// no status, and an empty optional never equals 409, so update skips its conflict branch for it.
std::optional<int> statusOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &failure) {
        return failure.statusCode;
    } catch (...) {
        return std::nullopt;
    }
}

// Works on a copy of the set and stores it back through the notifier; an id already in the wanted
// state returns early and sets nothing. habitRowRingTap keeps an id while its row folds, while
// clearToday and undoCheckin drop it.
void setKeptVisible(ProviderContainer *container, const QString &id, bool kept)
{
    QSet<QString> ids = container->read(keptVisibleHabitIdsProvider);
    if (ids.contains(id) == kept)
        return;
    if (kept)
        ids.insert(id);
    else
        ids.remove(id);
    container->notifier(keptVisibleHabitIdsProvider).set(std::move(ids));
}

void applyGamification(ProviderContainer *container, const CheckinResponse &answer)
{
    // Skips and clears don't get here, and a check-in's answer may come without a result, which
    // leaves both the notices and the progress untouched.
    if (!answer.gamification)
        return;
    container->notifier(gamificationNoticesProvider)
        .applyGamificationResult(*answer.gamification, answer.habit.id);
    container->invalidate(gamificationProgressProvider);
}

QDate todayOf(ProviderContainer *container)
{
    return container->read(todayAnchorProvider);
}

// The service's habit replaces the shown one and the check-in log is fetched again; a check-in also
// hands on its gamification result and announces a streak milestone it crossed.
void adoptAnswer(ProviderContainer *container, const Habit &before, const CheckinResponse &answer,
                 bool checkIn)
{
    habits(container).replaceHabit(answer.habit);
    container->invalidate(habitCheckinsProvider(answer.habit.id));
    if (!checkIn)
        return;
    applyGamification(container, answer);
    // Needs the habit as it stood ahead of the local change. With the local copy as before, the
    // check-in would already be counted on both sides.
    announceStreakMilestone(*container, before, answer.habit);
}

// The shared ending of check-in, skip and clear: the local copy is already shown.
QCoro::Task<std::optional<Habit>> settleDayChange(ProviderContainer *container, ProviderAliveToken alive,
                                                  Habit before, Habit local,
                                                  QCoro::Task<CheckinResponse> request, bool checkIn)
{
    // The parameters are taken by value, so the coroutine's frame holds them for as long as the
    // request takes. The failure is carried out of the catch block and sorted below: window gone,
    // change kept, or change undone.
    std::exception_ptr failure;
    try {
        const CheckinResponse answer = co_await std::move(request);
        if (!alive.isAlive())
            co_return std::nullopt;
        adoptAnswer(container, before, answer, checkIn);
        co_return answer.habit;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive.isAlive())
        co_return std::nullopt;
    // The write waits in the outbox or has already been applied, so the local copy stays shown and
    // is also the result. The caller sees no failure and shows no error toast.
    if (keepsLocalChange(failure))
        co_return local;
    // Put back before the throw, so that a retry starts from the old state. If the local check-in
    // stayed in the list, checkIn would find a once-a-day habit already done and send nothing.
    habits(container).restoreHabit(before);
    std::rethrow_exception(failure);
}

// A day's write whose answer is the habit: the answer replaces the shown habit, and the log and the
// history are fetched again. A failure comes back with no habit.
struct DayAnswer {
    std::optional<Habit> habit;
    std::exception_ptr failure;
};

QCoro::Task<DayAnswer> settleDayAnswer(ProviderContainer *container, ProviderAliveToken alive, QString id,
                                       QCoro::Task<Habit> request)
{
    // The failure is returned as a value so that undoCheckin and clearDay can each take back their
    // own change, a removed record or an emptied day, before they throw it on.
    DayAnswer answer;
    try {
        answer.habit = co_await std::move(request);
    } catch (...) {
        answer.failure = std::current_exception();
    }
    // Checked here as well as in the callers, because this function touches the providers itself.
    // With the window gone the answer is still returned but nothing is replaced or fetched.
    if (answer.habit && alive.isAlive()) {
        habits(container).replaceHabit(*answer.habit);
        container->invalidate(habitCheckinsProvider(id));
        container->invalidate(habitHistoryProvider(id));
    }
    co_return answer;
}

// Awaits a write and answers the failure that must undo its local change: none when it succeeded,
// waits in the outbox, or the window went away meanwhile.
struct Refusal {
    std::exception_ptr failure; // none: nothing to undo
};

QCoro::Task<Refusal> refusalOf(QCoro::Task<> write, ProviderAliveToken alive)
{
    std::exception_ptr failure;
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    // Both cases give an empty Refusal, so deleteHabit and reorder stop there and don't touch the
    // container of a closed window.
    if (!alive.isAlive() || ApiError::isOfflineQueued(failure))
        co_return Refusal{};
    co_return Refusal{failure};
}

// Wraps the cleared habit in a CheckinResponse so that clearToday can end in settleDayChange like
// a skip. The shared pointer is a parameter by value, which keeps the repository alive until its
// request has finished.
QCoro::Task<CheckinResponse> clearAsCheckinAnswer(std::shared_ptr<HabitRepository> repository, QString id,
                                                  Habit local)
{
    CheckinResponse answer;
    answer.habit = co_await repository->clearDay(std::move(id), std::move(local));
    co_return answer;
}

// Awaits an action that is already under way and swallows its failure; a caller that must know the
// outcome wraps the action in markDone. A QCoro::Task starts running when it is called, not when
// it is awaited, so the local change is in place before this function is entered.
QCoro::Task<> runHabitAction(ProviderContainer *container, QCoro::Task<> action, QString failureText,
                             ToastCallback retry)
{
    const ProviderAliveToken alive = aliveOf(container);
    std::exception_ptr failure;
    try {
        co_await std::move(action);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A closed window has nowhere to show a toast, and a queued write needs no retry: sending it
    // again would add a second one to the outbox.
    if (!alive.isAlive() || ApiError::isOfflineQueued(failure))
        co_return;
    showErrorToast(container->notifier(toastControllerProvider), failureText, std::move(retry));
}

// Drops the habit a mutation returns, since runHabitAction and an undo take a plain Task<>. A
// failure still passes through the await.
QCoro::Task<> discard(QCoro::Task<std::optional<Habit>> task)
{
    co_await std::move(task);
}

// Sets `done` once the task has finished without a failure (a queued write counts as finished).
QCoro::Task<> markDone(QCoro::Task<> task, bool *done)
{
    // A throw here skips the assignment, so the flag stays false. The pointer leads to a local of
    // the coroutine that awaits this task, which therefore must not end first; the actions below
    // await the task to its end.
    co_await std::move(task);
    *done = true;
}

QString quoted(const QString &title)
{
    return u'"' + title + u'"';
}

} // namespace

std::monostate HabitMutations::build(Ref &)
{
    return {};
}

// Today's check-in changes the listed habit at once, while any other date goes to checkInForDay,
// which changes the history. Giving today's date takes the same path as giving none, though the
// date still travels with the request.
QCoro::Task<std::optional<Habit>> HabitMutations::checkIn(QString id, std::optional<QDate> date,
                                                          std::optional<double> amount)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    if (date && *date != todayOf(container))
        co_return co_await checkInForDay(std::move(id), *date, amount);
    const std::optional<Habit> before = listedHabit(*container, id);
    // An unlisted habit, or a once-a-day habit that already has a value today, ends without a
    // request. A quick second tap reads the copy the first one put into the list, because that
    // happens before any wait.
    if (!before || (habitIsOncePerDay(*before) && before->todayValue.value_or(0) > 0))
        co_return std::nullopt;
    // With no amount given, 1 is counted locally while the request's value stays unset.
    const Habit local = habitWithCheckin(*before, amount.value_or(1));
    habits(container).replaceHabit(local);
    const auto repository = container->read(habitRepositoryProvider);
    CheckinRequest request;
    request.value = amount;
    auto sent = repository->checkIn(id, request, date, local);
    co_return co_await settleDayChange(container, alive, *before, local, std::move(sent), true);
}

QCoro::Task<std::optional<Habit>> HabitMutations::checkInForDay(QString id, QDate date,
                                                                std::optional<double> amount)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    const std::optional<Habit> habit = listedHabit(*container, id);
    if (!habit)
        co_return std::nullopt;
    // The check-in shows in the history only; the listed habit stays as it is until the answer
    // replaces it. That is also why the request below goes out without a local copy.
    applyHistoryCheckin(*container, *habit, date, amount.value_or(1));
    const auto repository = container->read(habitRepositoryProvider);
    CheckinRequest request;
    request.value = amount;
    std::exception_ptr failure;
    try {
        const CheckinResponse answer = co_await repository->checkIn(id, request, date);
        if (!alive.isAlive())
            co_return std::nullopt;
        adoptAnswer(container, *habit, answer, true);
        container->invalidate(habitHistoryProvider(id));
        co_return answer.habit;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive.isAlive())
        co_return std::nullopt;
    // The history already shows the check-in. The result is the habit as listed at the start,
    // which doesn't count the new check-in, unlike the local copy checkIn returns in the same
    // case.
    if (keepsLocalChange(failure))
        co_return habit;
    // No copy of the old history was kept, so the local entry is undone by having the history
    // built again.
    container->invalidate(habitHistoryProvider(id));
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Habit>> HabitMutations::skipToday(QString id)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    const std::optional<Habit> before = listedHabit(*container, id);
    if (!before)
        co_return std::nullopt;
    const Habit local = habitWithSkipToday(*before);
    habits(container).replaceHabit(local);
    auto sent = container->read(habitRepositoryProvider)->skipDay(id, local);
    // The last argument is false, so the answer's gamification and streak are not looked at; a
    // skip is no check-in.
    co_return co_await settleDayChange(container, alive, *before, local, std::move(sent), false);
}

QCoro::Task<std::optional<Habit>> HabitMutations::clearToday(QString id)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    const std::optional<Habit> before = listedHabit(*container, id);
    if (!before)
        co_return std::nullopt;
    const Habit local = habitWithTodayReset(*before, todayOf(container));
    habits(container).replaceHabit(local);
    // Ends the hold a ring tap may have put on the row, so that the list again decides by the
    // habit itself whether to show it. This isn't taken back when the clear fails.
    setKeptVisible(container, id, false);
    auto sent = clearAsCheckinAnswer(container->read(habitRepositoryProvider), id, local);
    co_return co_await settleDayChange(container, alive, *before, local, std::move(sent), false);
}

QCoro::Task<> HabitMutations::setArchived(QString id, bool archived)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    const std::optional<Habit> before = listedHabit(*container, id);
    if (!before)
        co_return;
    // Archived is nothing but a set archivedAt, so the local copy takes the scheduler's time in
    // UTC, or none when the habit is restored. The answer later replaces the whole habit, this
    // time included.
    Habit local = *before;
    local.archivedAt = archived
                           ? std::optional<DateTime>(DateTime::now(container->scheduler().clock()).toUtc())
                           : std::nullopt;
    habits(container).replaceHabit(local);
    const auto repository = container->read(habitRepositoryProvider);
    std::optional<Habit> answered;
    std::exception_ptr failure;
    try {
        answered =
            co_await (archived ? repository->archiveHabit(id, local) : repository->unarchiveHabit(id, local));
    } catch (...) {
        failure = std::current_exception();
    }
    // When queued, the local copy stays and the method ends normally, which archiveHabitAction
    // counts as archived.
    if (!alive.isAlive() || ApiError::isOfflineQueued(failure))
        co_return;
    if (!failure) {
        // The service's copy carries the version the next edit must name.
        if (answered)
            habits(container).replaceHabit(*answered);
        co_return;
    }
    habits(container).restoreHabit(*before);
    std::rethrow_exception(failure);
}

QCoro::Task<> HabitMutations::deleteHabit(QString id)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    const std::optional<Habit> before = listedHabit(*container, id);
    // Removed from the list before the request goes out and without asking whether it was listed,
    // so an id missing from the list is still deleted at the service.
    habits(container).removeHabit(id);
    const std::exception_ptr refused =
        (co_await refusalOf(container->read(habitRepositoryProvider)->deleteHabit(id), alive)).failure;
    if (!refused)
        co_return;
    if (before)
        habits(container).addHabit(*before);
    // The habit just added back is the copy from before the delete. The refresh brings the list in
    // line with the service and runs detached, so the failure reaches the caller without waiting
    // for it.
    detach(habits(container).silentRefresh(), QStringLiteral("HabitsNotifier"));
    std::rethrow_exception(refused);
}

QCoro::Task<Habit> HabitMutations::create(CreateHabitRequest request)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    // The id is made here so that the list entry, the request and a queued write share it from the
    // start. Any id the caller put into the request is overwritten.
    request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Habit local = localHabitOfCreate(request, DateTime::now(container->scheduler().clock()).toUtc());
    habits(container).addHabit(local);
    std::exception_ptr failure;
    try {
        const Habit created = co_await container->read(habitRepositoryProvider)->createHabit(request, local);
        if (!alive.isAlive())
            co_return created;
        // Taken out by the local id before the answer is added, so the habit doesn't stand in the
        // list twice even if the answer carries a different id.
        habits(container).removeHabit(local.id);
        habits(container).addHabit(created);
        // Asks whether the answer says anything about today, not whether it says yes: an answer of
        // false doesn't refresh. Only when the field is absent is the list fetched to learn it.
        if (!created.isExpectedToday)
            detach(habits(container).silentRefresh(), QStringLiteral("HabitsNotifier"));
        co_return created;
    } catch (...) {
        failure = std::current_exception();
    }
    // A queued habit stays in the list under the id its request carries, so later changes can
    // already name it.
    if (!alive.isAlive() || ApiError::isOfflineQueued(failure))
        co_return local;
    habits(container).removeHabit(local.id);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Habit>> HabitMutations::update(QString id, UpdateHabitRequest request)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    const std::optional<Habit> before = listedHabit(*container, id);
    if (!before)
        co_return std::nullopt;
    // The same request yields both the local copy and the write, so what shows during the wait
    // follows the rules of habitWithUpdate. The caller builds the request beforehand, as
    // habitUpdateRequest does with the version it expects.
    const Habit local =
        habitWithUpdate(*before, request, DateTime::now(container->scheduler().clock()).toUtc());
    habits(container).replaceHabit(local);
    const auto repository = container->read(habitRepositoryProvider);
    std::exception_ptr failure;
    try {
        const Habit updated = co_await repository->updateHabit(id, request, local);
        if (!alive.isAlive())
            co_return updated;
        habits(container).replaceHabit(updated);
        co_return updated;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive.isAlive())
        co_return std::nullopt;
    if (keepsLocalChange(failure))
        co_return local;
    // On a conflict the copy from before is itself out of date, so restoring it would show old
    // values and the next edit would name an old version. The service's current habit is fetched
    // and shown instead, and the conflict is still thrown so that the user learns the edit wasn't
    // saved.
    if (statusOf(failure) == 409) {
        // A co_await can't stand inside a catch block, which is why the first failure was carried
        // out of its handler before this request. The second one gets its own variable so that the
        // conflict stays the failure that is thrown.
        std::exception_ptr refetchFailure;
        try {
            const Habit current = co_await repository->getHabit(id);
            if (!alive.isAlive())
                co_return std::nullopt;
            habits(container).replaceHabit(current);
        } catch (...) {
            refetchFailure = std::current_exception();
        }
        if (!alive.isAlive())
            co_return std::nullopt;
        if (!refetchFailure)
            std::rethrow_exception(failure);
        logLine(QStringLiteral("[runOptimisticUpdate] Conflict refetch failed: ") +
                toUserFacingError(refetchFailure).message);
    }
    // Reached by any other refusal, and by a conflict whose refetch failed; then the old copy is
    // the best one at hand.
    habits(container).restoreHabit(*before);
    std::rethrow_exception(failure);
}

QCoro::Task<> HabitMutations::reorder(QStringList ids)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    const auto state = container->read(habitsProvider);
    // Holds the whole list as it was, for undoing the order in one step. With no list loaded it is
    // empty, no habit is changed locally, and the request is still sent.
    const DecodedList<Habit> snapshot = state.hasValue() ? state.value() : DecodedList<Habit>{};
    for (qsizetype position = 0; position < ids.size(); ++position) {
        const auto found =
            std::ranges::find_if(snapshot, [&](const auto &habit) { return habit->id == ids[position]; });
        // An id that isn't listed is passed over but still uses up its position: with an unlisted
        // first id, the second habit gets 1, not 0. This keeps the local numbers in step with the
        // list of ids sent.
        if (found == snapshot.end())
            continue;
        Habit moved = **found;
        moved.sortOrder = position;
        habits(container).replaceHabit(std::move(moved));
    }
    const std::exception_ptr refused =
        (co_await refusalOf(container->read(habitRepositoryProvider)->reorderHabits(ids), alive)).failure;
    if (!refused)
        co_return;
    // Puts back the full list at once, which also drops other changes made to it during the wait;
    // the refresh then fetches the service's state.
    habits(container).applyLocalChange(snapshot);
    detach(habits(container).silentRefresh(), QStringLiteral("HabitsNotifier"));
    std::rethrow_exception(refused);
}

QCoro::Task<std::optional<Habit>> HabitMutations::undoCheckin(QString id, QString checkinId)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    std::optional<HabitCheckinsNotifier::Removed> removed;
    // The log is touched only if something already uses it, since asking for its notifier would
    // otherwise create it just to remove one record. The listed habit isn't changed until the
    // answer comes.
    if (container->exists(habitCheckinsProvider(id)))
        removed = container->notifier(habitCheckinsProvider(id)).removeRecord(checkinId);
    const DayAnswer answer = co_await settleDayAnswer(
        container, alive, id, container->read(habitRepositoryProvider)->deleteCheckin(id, checkinId));
    if (!alive.isAlive())
        co_return std::nullopt;
    if (!answer.failure) {
        setKeptVisible(container, id, false);
        co_return answer.habit;
    }
    // The record stays out of the log, and no habit is returned because there is no answer and no
    // local copy was made.
    if (ApiError::isOfflineQueued(answer.failure))
        co_return std::nullopt;
    // The log may have gone away during the wait, so its existence is asked again. The remembered
    // index puts the record back in its old place.
    if (removed && container->exists(habitCheckinsProvider(id)))
        container->notifier(habitCheckinsProvider(id)).reinsertRecord(removed->record, removed->index);
    std::rethrow_exception(answer.failure);
}

QCoro::Task<std::optional<Habit>> HabitMutations::clearDay(QString id, QDate date)
{
    ProviderContainer *container = &ref().container();
    const ProviderAliveToken alive = aliveToken();
    if (!listedHabit(*container, id))
        co_return std::nullopt;
    // Shows the day in the history with a value of 0 and not skipped before the service answers.
    // The listed habit stays as it is, so the repository gets no local copy.
    container->notifier(habitHistoryProvider(id)).upsertDay(date, 0, false);
    const DayAnswer answer = co_await settleDayAnswer(
        container, alive, id, container->read(habitRepositoryProvider)->clearDay(id, std::nullopt, date));
    if (!alive.isAlive() || ApiError::isOfflineQueued(answer.failure))
        co_return std::nullopt;
    if (!answer.failure)
        co_return answer.habit;
    // As in checkInForDay, the day's old value wasn't kept, so the history is built again to undo
    // the change.
    container->invalidate(habitHistoryProvider(id));
    std::rethrow_exception(answer.failure);
}

const NotifierProvider<HabitMutations> habitMutationsProvider(QStringLiteral("habitMutationsProvider"),
                                                              KeepAlive::yes);

// Stands in for the new habit until the service's answer, or for longer while the write is queued.
// The progress starts at nothing done.
Habit localHabitOfCreate(const CreateHabitRequest &request, const DateTime &now)
{
    Habit habit;
    habit.id = request.id.value_or(QString());
    habit.title = request.title;
    habit.habitKind = request.habitKind;
    habit.scheduleType = request.scheduleType;
    habit.scheduleInterval = request.scheduleInterval;
    habit.scheduledWeekdays = request.scheduledWeekdays;
    habit.period = request.period;
    habit.periodTarget = request.periodTarget;
    habit.goalDirection = request.goalDirection;
    habit.allowMultiplePerDay = request.allowMultiplePerDay;
    habit.unit = request.unit;
    habit.color = request.color;
    habit.icon = request.icon;
    habit.sortOrder = 999;
    habit.createdAt = now;
    habit.updatedAt = now;
    habit.todayValue = 0;
    habit.todaySkipped = false;
    habit.periodValue = 0;
    habit.periodComplete = false;
    // Set whatever the schedule says, so a habit for Mondays created on a Tuesday counts as
    // expected today until the service's copy takes its place.
    habit.isExpectedToday = true;
    return habit;
}

// Applies an update the way the optional fields are meant: a clear flag wins over a value, a value
// wins over what the habit had, and neither keeps it. With the unit "glasses", clearUnit gives
// none, a unit of "cups" gives "cups", and no flag and no unit leaves "glasses".
Habit habitWithUpdate(const Habit &habit, const UpdateHabitRequest &request, const DateTime &now)
{
    const auto pick = [](bool clear, const auto &value, const auto &kept) {
        using Value = std::decay_t<decltype(kept)>;
        if (clear)
            return Value();
        return value ? Value(value) : kept;
    };
    Habit copy = habit;
    // Title and period have no clear flag, so an empty text means unchanged. The kind, type,
    // target, direction and same-day setting are copied as they are and so must be filled in every
    // request.
    if (!request.title.isEmpty())
        copy.title = request.title;
    copy.habitKind = request.habitKind;
    copy.scheduleType = request.scheduleType;
    copy.periodTarget = request.periodTarget;
    copy.goalDirection = request.goalDirection;
    copy.allowMultiplePerDay = request.allowMultiplePerDay;
    if (!request.period.isEmpty())
        copy.period = request.period;
    copy.scheduleInterval =
        pick(request.clearScheduleInterval, request.scheduleInterval, habit.scheduleInterval);
    copy.scheduledWeekdays =
        pick(request.clearScheduledWeekdays, request.scheduledWeekdays, habit.scheduledWeekdays);
    copy.unit = pick(request.clearUnit, request.unit, habit.unit);
    copy.color = pick(request.clearColor, request.color, habit.color);
    copy.icon = pick(request.clearIcon, request.icon, habit.icon);
    copy.updatedAt = now;
    return copy;
}

QCoro::Task<> checkInAction(ProviderContainer *container, Habit habit, std::optional<double> amount,
                            std::optional<QDate> date)
{
    // This call already shows the check-in and sends it; only the waiting is left to
    // runHabitAction.
    auto action = discard(container->notifier(habitMutationsProvider).checkIn(habit.id, date, amount));
    // Holds copies, since the toast can call it long after this coroutine's frame is gone. The
    // retry is a full new action, with its own local change and its own toast if it fails again.
    ToastCallback retry = [container, habit, amount, date] {
        detach(checkInAction(container, habit, amount, date), QStringLiteral("checkInAction"));
    };
    co_await runHabitAction(container, std::move(action), QStringLiteral("Couldn't check in ") + habit.title,
                            std::move(retry));
}

QCoro::Task<> resetTodayAction(ProviderContainer *container, Habit habit)
{
    auto action = discard(container->notifier(habitMutationsProvider).clearToday(habit.id));
    ToastCallback retry = [container, habit] {
        detach(resetTodayAction(container, habit), QStringLiteral("resetTodayAction"));
    };
    co_await runHabitAction(container, std::move(action), QStringLiteral("Couldn't update ") + habit.title,
                            std::move(retry));
}

void skipTodayWithUndo(ProviderContainer *container, Habit habit)
{
    // Its failure puts the habit back; nothing waits for it.
    detach(container->notifier(habitMutationsProvider).skipToday(habit.id), QStringLiteral("skipToday"));
    // Undo is a clear of today, so it works from the habit listed at that moment rather than from
    // the copy held by the toast. It also removes a value the day had before the skip.
    UndoAction undo = [container, id = habit.id]() {
        return discard(container->notifier(habitMutationsProvider).clearToday(id));
    };
    container->notifier(toastControllerProvider)
        .showUndo(QStringLiteral("Skipped ") + habit.title, std::move(undo), ToastTone::info);
}

QCoro::Task<> undoCheckinAction(ProviderContainer *container, Habit habit, QString checkinId)
{
    auto action = discard(container->notifier(habitMutationsProvider).undoCheckin(habit.id, checkinId));
    ToastCallback retry = [container, habit, checkinId] {
        detach(undoCheckinAction(container, habit, checkinId), QStringLiteral("undoCheckinAction"));
    };
    co_await runHabitAction(container, std::move(action), QStringLiteral("Couldn't undo that check-in"),
                            std::move(retry));
}

QCoro::Task<> addHabitReminderAction(ProviderContainer *container, QString habitId, HabitTimePicker pick)
{
    const ProviderAliveToken alive = aliveOf(container);
    // No picker, or a picker closed without a time, ends here with nothing added. Since the picker
    // may stay open for long, the token is taken before it and checked after it.
    const std::optional<QTime> time = pick ? co_await pick(QTime(9, 0)) : std::nullopt;
    if (!time || !alive.isAlive())
        co_return;
    bool added = false;
    // Asks for the time again, because it starts from the picker and doesn't remember the time
    // that failed.
    ToastCallback retry = [container, habitId, pick] {
        detach(addHabitReminderAction(container, habitId, pick), QStringLiteral("addHabitReminderAction"));
    };
    co_await runHabitAction(
        container,
        markDone(container->notifier(habitRemindersProvider(habitId)).add(habitRemindAtText(*time)), &added),
        QStringLiteral("Couldn't add that reminder"), std::move(retry));
    // Permission is asked for only once a reminder exists, so a cancelled picker or a failed add
    // doesn't bring up the request.
    if (!added || !alive.isAlive())
        co_return;
    // Whatever the answer, the reminder stays.
    if (const auto permissions = container->read(notificationPermissionsProvider))
        co_await permissions->request();
}

QCoro::Task<> removeHabitReminderAction(ProviderContainer *container, QString habitId, QString reminderId,
                                        QString timeText)
{
    ToastCallback retry = [container, habitId, reminderId, timeText] {
        detach(removeHabitReminderAction(container, habitId, reminderId, timeText),
               QStringLiteral("removeHabitReminderAction"));
    };
    // The time text serves only the failure message; the reminder is found by its id.
    co_await runHabitAction(
        container, container->notifier(habitRemindersProvider(habitId)).remove(reminderId),
        QStringLiteral("Couldn't remove the ") + timeText + QStringLiteral(" reminder"), std::move(retry));
}

QCoro::Task<bool> archiveHabitAction(ProviderContainer *container, Habit habit)
{
    const ProviderAliveToken alive = aliveOf(container);
    bool archived = false;
    ToastCallback retry = [container, habit] {
        detach(archiveHabitAction(container, habit), QStringLiteral("archiveHabitAction"));
    };
    co_await runHabitAction(
        container, markDone(container->notifier(habitMutationsProvider).archive(habit.id), &archived),
        QStringLiteral("Couldn't archive ") + habit.title, std::move(retry));
    // The undo toast comes only after the archive went through or was queued, so it isn't offered
    // for a change that has been taken back. It stays for six seconds and then restores by id.
    if (archived && alive.isAlive()) {
        UndoAction undo = [container, id = habit.id]() {
            return container->notifier(habitMutationsProvider).restore(id);
        };
        container->notifier(toastControllerProvider)
            .showUndo(QStringLiteral("Archived ") + quoted(habit.title), std::move(undo), ToastTone::success,
                      std::chrono::seconds(6));
    }
    // False after a failure, even if the user then retries with success: the retry is a separate,
    // detached action whose result doesn't come back to this caller.
    co_return archived;
}

QCoro::Task<> restoreHabitAction(ProviderContainer *container, Habit habit)
{
    const ProviderAliveToken alive = aliveOf(container);
    bool restored = false;
    ToastCallback retry = [container, habit] {
        detach(restoreHabitAction(container, habit), QStringLiteral("restoreHabitAction"));
    };
    co_await runHabitAction(
        container, markDone(container->notifier(habitMutationsProvider).restore(habit.id), &restored),
        QStringLiteral("Couldn't restore ") + habit.title, std::move(retry));
    // runHabitAction returns normally on failure too, so without the flag a failed restore would
    // show both its error and this message.
    if (restored && alive.isAlive())
        showToast(container->notifier(toastControllerProvider),
                  QStringLiteral("Restored ") + quoted(habit.title));
}

QCoro::Task<bool> deleteHabitAction(ProviderContainer *container, Habit habit)
{
    bool deleted = false;
    ToastCallback retry = [container, habit] {
        detach(deleteHabitAction(container, habit), QStringLiteral("deleteHabitAction"));
    };
    co_await runHabitAction(
        container, markDone(container->notifier(habitMutationsProvider).deleteHabit(habit.id), &deleted),
        QStringLiteral("Couldn't delete ") + habit.title, std::move(retry));
    // Tells the caller whether the habit is gone, with a queued delete counting as gone. As with
    // archiving, a later retry doesn't change the result.
    co_return deleted;
}

QCoro::Task<> reorderHabitsAction(ProviderContainer *container, QStringList ids)
{
    // The ids are copied, not moved, because the retry needs the same order again.
    auto action = container->notifier(habitMutationsProvider).reorder(ids);
    ToastCallback retry = [container, ids] {
        detach(reorderHabitsAction(container, ids), QStringLiteral("reorderHabitsAction"));
    };
    co_await runHabitAction(container, std::move(action), QStringLiteral("Couldn't save the new order"),
                            std::move(retry));
}

QCoro::Task<> clearDayAction(ProviderContainer *container, Habit habit, QDate date)
{
    // Today's clear has to change the listed habit at once, which clearToday does; for other days
    // only the history shows it. The action used for today brings its own toast and retry.
    if (date == todayOf(container)) {
        co_await resetTodayAction(container, std::move(habit));
        co_return;
    }
    auto action = discard(container->notifier(habitMutationsProvider).clearDay(habit.id, date));
    ToastCallback retry = [container, habit, date] {
        detach(clearDayAction(container, habit, date), QStringLiteral("clearDayAction"));
    };
    co_await runHabitAction(container, std::move(action), QStringLiteral("Couldn't update ") + habit.title,
                            std::move(retry));
}

// Plays the completion of a row while the check-in runs beside it. When the tap wouldn't complete
// the habit, or motion is reduced, it is a plain check-in with no fold.
QCoro::Task<> habitRowRingTap(ProviderContainer *container, Habit habit, HabitRowHooks row)
{
    if (!habitWouldCompleteToday(habit) || row.reducedMotion) {
        co_await checkInAction(container, std::move(habit));
        co_return;
    }
    const ProviderAliveToken alive = aliveOf(container);
    // Copied now, because the habit is moved into the check-in below while the id is needed to the
    // end.
    const QString id = habit.id;
    row.setBusy(true);
    // Must come before the check-in: that call changes the listed habit straight away, and a
    // completed habit not marked as kept could leave the list before its row has folded.
    setKeptVisible(container, id, true);
    // Started but not awaited yet, so the burst doesn't wait for the network. The fold takes its
    // own time, and the task is awaited only after it.
    QCoro::Task<> checkIn = checkInAction(container, std::move(habit));
    row.playBurst();
    co_await container->scheduler().sleep(kHabitRowFoldDelay);
    // Both are asked again after the delay, since the window or just this row may have gone.
    // Without a row the second sleep is skipped as well.
    if (alive.isAlive() && row.isShown()) {
        row.runExit(true);
        co_await container->scheduler().sleep(kHabitRowFoldDuration);
    }
    co_await std::move(checkIn);
    if (!alive.isAlive())
        co_return;
    // Also when the row is gone: a habit kept listed for a row nobody sees would stay due all day.
    setKeptVisible(container, id, false);
    if (!row.isShown())
        co_return;
    // Read afresh after the check-in has settled. If the habit is still expected today, for
    // example because the service refused and the old copy was put back, the row unfolds and takes
    // taps again. Otherwise it stays folded and busy, as its habit is done.
    const std::optional<Habit> now = container->read(habitDetailProvider(id));
    if (now && now->isExpectedToday.value_or(false)) {
        row.runExit(false);
        row.setBusy(false);
    }
}

} // namespace quellory
