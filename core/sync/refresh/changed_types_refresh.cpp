/*
 * Brings the providers up to date after a pull. run() sorts the work into lists that re-read the
 * cache, groups to refetch and failing groups due for a retry, waits for all of it, and then
 * followUp() informs the reminders and widgets. The coroutines that do this share the state
 * through a shared_ptr, so a run can outlast the object that started it; the container is only a
 * raw pointer and must stay valid throughout.
 */
#include "core/sync/refresh/changed_types_refresh.h"

#include "core/store/collections/refresh_groups.h"
#include "core/sync/feed/change_pull.h"
#include "core/sync/refresh/change_groups.h"
#include "core/sync/refresh/failing_groups.h"
#include "platform/async/shared_future.h"

namespace quellory {

namespace {

std::vector<InvalidationGroup> asList(const std::set<InvalidationGroup> &groups)
{
    return {groups.begin(), groups.end()};
}

TimePoint nowOf(const Clock *clock)
{
    static const SystemClock systemClock;
    return (clock ? clock : &systemClock)->now();
}

} // namespace

PullExtras pullExtrasOf(const FeedPull &pull)
{
    // The pointer form of any_cast gives null on another type instead of throwing, so the types
    // can be tried in turn.
    if (const auto *result = std::any_cast<PullResult>(&pull.details))
        return {result->accumulator.extraGroups, result->accumulator.dailyNoteChanges};
    if (const auto *extras = std::any_cast<PullExtras>(&pull.details))
        return *extras;
    return {};
}

ChangedTypesRefresh::ChangedTypesRefresh(ChangedTypesRefreshContext context)
    : m_state(std::make_shared<State>(State{std::move(context), {}}))
{
}

QCoro::Task<bool> ChangedTypesRefresh::refreshChangedTypes(FeedPull pull, std::set<QString> names)
{
    // run() is static and receives the state itself, so its frame holds no pointer to this object.
    return run(m_state, std::move(pull), std::move(names));
}

QCoro::Task<> ChangedTypesRefresh::refreshFromCache(QString kind)
{
    ProviderContainer *container = m_state->context.container;
    if (!container || container->isDisposed())
        co_return;
    QStringList kinds;
    kinds << kind;
    // The qualified name is needed because the member function hides the free one. The result is
    // not reported to the caller.
    co_await allSucceeded(quellory::refreshFromCache(*container, kinds));
}

void ChangedTypesRefresh::clearRetryBackoff()
{
    m_state->backoff.clear();
}

RetrylessRun retrylessRunIn(std::shared_ptr<NoRetryZones> zones)
{
    return [zones](std::function<QCoro::Task<bool>(RequestContext)> body) {
        return runWithoutRetry<bool>(zones, std::move(body));
    };
}

QCoro::Task<bool> ChangedTypesRefresh::retryGroups(ProviderContainer *container,
                                                   std::vector<InvalidationGroup> groups,
                                                   RequestContext context)
{
    // With the container gone there is nothing left to retry, which counts as success.
    if (container->isDisposed())
        co_return true;
    co_return co_await allSucceeded(refreshGroups(*container, groups, context));
}

QCoro::Task<bool> ChangedTypesRefresh::run(std::shared_ptr<State> state, FeedPull pull,
                                           std::set<QString> names)
{
    // The reference stays valid across the waits because the `state` parameter lives in the
    // coroutine frame.
    const ChangedTypesRefreshContext &context = state->context;
    ProviderContainer *container = context.container;
    if (!container || container->isDisposed())
        co_return true;

    std::set<QString> changed = pull.changedNames;
    changed.insert(names.begin(), names.end());
    const PullExtras extras = pullExtrasOf(pull);
    // Only `names` and the extra groups are fetched again; names the pull itself changed are just
    // invalidated further down. With "tasks" changed by the pull and "habits" in `names`, habits
    // and gamification are refetched, while the task groups are only invalidated.
    std::set<InvalidationGroup> refetch = changeGroupsOf(names);
    refetch.insert(extras.extraGroups.begin(), extras.extraGroups.end());

    // Failing lists are retried alongside, unless a change refetches their group anyway.
    std::set<InvalidationGroup> candidates = failingInvalidationGroups(*container);
    for (InvalidationGroup group : refetch)
        candidates.erase(group);
    const std::vector<InvalidationGroup> due =
        asList(state->backoff.takeDue(candidates, nowOf(context.clock)));
    // Already finished, so both waits below work without asking whether a retry was started.
    SharedFuture<bool> retry = SharedFuture<bool>::ready(true);
    if (!due.empty()) {
        // The lambda is not a coroutine: it passes `due` by value to retryGroups(), whose frame
        // owns the copy, so the retry does not depend on `body`, which ends with this block.
        std::function<QCoro::Task<bool>(RequestContext)> body = [container,
                                                                 due](RequestContext retryContext) {
            return retryGroups(container, due, std::move(retryContext));
        };
        retry = SharedFuture<bool>(context.runWithoutRetries ? context.runWithoutRetries(body) : body({}));
    }

    // Nothing landed, so only the retries are awaited, and their outcome does not alter the
    // answer.
    if (changed.empty() && pull.typesLanded.isEmpty()) {
        co_await retry;
        co_return true;
    }

    invalidateListsForChangedCollections(*container, asList(changeGroupsOf(changed)));
    std::vector<QCoro::Task<bool>> steps = quellory::refreshFromCache(*container, pull.typesLanded);
    for (auto &step : refreshGroups(*container, asList(refetch)))
        steps.push_back(std::move(step));
    // A refetch of the journal group already covers the daily notes. "notes" among `names` brings
    // that group in, so the patch is then skipped.
    if (!refetch.contains(InvalidationGroup::journal) && context.patchJournalFromFeed) {
        for (auto &step : context.patchJournalFromFeed(*container, extras.dailyNoteChanges))
            steps.push_back(std::move(step));
    }
    const bool ok = co_await allSucceeded(std::move(steps));
    co_await retry;
    // Comes after the refreshes so that reminders and widgets are told last, and it runs even when
    // one of the refreshes failed.
    co_await followUp(state, std::move(changed));
    co_return ok;
}

QCoro::Task<> ChangedTypesRefresh::followUp(std::shared_ptr<State> state, std::set<QString> changed)
{
    const ChangedTypesRefreshContext &context = state->context;
    // Looks at every changed name, whether the pull filled it or it was refetched.
    if (changed.contains(QString::fromLatin1("tasks"))) {
        if (context.reminders) {
            co_await context.reminders->rescheduleTaskReminders();
            co_await context.reminders->showOverdueAlerts();
        }
        if (context.reloadTodayWidget)
            context.reloadTodayWidget();
    }
    if (changed.contains(QString::fromLatin1("notes")) && context.reloadTodayNoteWidget)
        context.reloadTodayNoteWidget();
    // Either name is enough, and both together still cause a single reminder refresh.
    const bool habitsChanged = changed.contains(QString::fromLatin1("habits")) ||
                               changed.contains(QString::fromLatin1("habit_checkins"));
    if (habitsChanged && context.refreshReminders)
        co_await context.refreshReminders(ReminderRefreshCause::loaded);
}

} // namespace quellory
