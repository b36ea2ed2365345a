/*
 * Keeps the paged list of past memories and changes it ahead of the service's answer, undoing the
 * change when the service refuses. The public methods of MemoriesHistoryNotifier hand the
 * notifier, an alive token and the repository to static coroutines, which check the token after
 * waiting and before they touch the notifier again. Feedback takes a separate path: MemoryActions
 * starts the request and applyFeedback writes the result into the history and today's memory,
 * wherever those providers exist. A write queued while offline counts as done throughout.
 */
#include "features/knowledge/memory_history.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_descriptor.h"
#include "features/tasks/public/today_memory.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <QSet>

#include <algorithm>

namespace quellory {

namespace {

bool doneOrQueued(const std::exception_ptr &failure)
{
    // A queued write will still be sent, so rolling the list back for it would show the wrong
    // thing.
    return !failure || ApiError::isOfflineQueued(failure);
}

QCoro::Task<> nothingToDo()
{
    // Gives loadMore, which is not a coroutine itself, a finished task to return.
    co_return;
}

qsizetype indexOf(const RecordList<Memory> &items, const QString &id)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->id == id)
            return i;
    }
    return -1;
}

} // namespace

MemoriesHistoryNotifier::State MemoriesHistoryNotifier::build(Ref &ref)
{
    m_repository = ref.watch(memoryRepositoryProvider);
    // Each first-page load takes a new generation number. When a changed repository makes the
    // provider build again, the answer of the earlier load no longer matches and is dropped.
    detach(loadFirst(this, aliveToken(), m_repository, ++m_generation), QStringLiteral("MemoriesHistoryNotifier"));
    return State::loading();
}

const MemoriesHistoryState *MemoriesHistoryNotifier::data() const
{
    const State &current = state();
    // Null while loading or after a failure, even if the state still carries an older value, so
    // edits and paging act only on a list that is shown. The pointer leads into the current state;
    // callers copy what they need before calling setState, which replaces it.
    return current.isLoading() || current.hasError() ? nullptr : current.valueOrNull();
}

QCoro::Task<> MemoriesHistoryNotifier::refresh()
{
    // While this state stands data() is null, so loadMore, remove, clearAll and replaceItem do
    // nothing.
    setState(State::loading());
    return loadFirst(this, aliveToken(), m_repository, ++m_generation);
}

QCoro::Task<> MemoriesHistoryNotifier::loadFirst(MemoriesHistoryNotifier *self, ProviderAliveToken alive,
                                                 std::shared_ptr<MemoryRepository> repository, quint64 generation)
{
    State state;
    try {
        const MemoryHistoryResponse page = co_await repository->history();
        state = State::data(MemoriesHistoryState{page.memories, page.nextCursor, false});
    } catch (...) {
        state = State::fromError(std::current_exception());
    }
    // The token comes first because self may be gone, and reading m_generation would then touch a
    // dead object. With build as load 1 and refresh as load 2, a late answer to load 1 finds
    // m_generation at 2 and is ignored, whether it is a page or a failure.
    if (alive.isAlive() && self->m_generation == generation)
        self->setState(std::move(state));
}

QCoro::Task<> MemoriesHistoryNotifier::loadMore()
{
    const MemoriesHistoryState *current = data();
    // loadingMore keeps the same cursor from being fetched twice at once, and a missing cursor
    // means that there is no further page.
    if (!current || current->loadingMore || !current->nextCursor)
        return nothingToDo();
    return loadNext(this, aliveToken(), m_repository, *current);
}

QCoro::Task<> MemoriesHistoryNotifier::loadNext(MemoriesHistoryNotifier *self, ProviderAliveToken alive,
                                                std::shared_ptr<MemoryRepository> repository,
                                                MemoriesHistoryState start)
{
    MemoriesHistoryState loading = start;
    loading.loadingMore = true;
    // A QCoro task runs at once up to its first wait, so this state is set before loadMore returns
    // and a second call already sees it.
    self->setState(State::data(loading));
    MemoriesHistoryState next = start;
    next.loadingMore = false;
    try {
        const MemoryHistoryResponse page = co_await repository->history(start.nextCursor);
        QSet<QString> known;
        // Pages can overlap when the list on the service moves between requests. With [a, b] held
        // and a page of [b, c], only c is appended.
        for (const auto &memory : start.items)
            known.insert(memory->id);
        for (const auto &memory : page.memories) {
            if (!known.contains(memory->id))
                next.items.append(memory);
        }
        next.nextCursor = page.nextCursor;
    } catch (...) {
        logLine(QStringLiteral("[LookingBack] loadMore failed: ") + failureText(std::current_exception()));
        // The items already loaded stay in next; only the cursor goes, which makes later loadMore
        // calls return at once. refresh() brings a new cursor with the first page.
        next.nextCursor = std::nullopt;
    }
    if (alive.isAlive())
        self->setState(State::data(std::move(next)));
}

QCoro::Task<bool> MemoriesHistoryNotifier::remove(QString id)
{
    return sendRemove(this, aliveToken(), m_repository, std::move(id));
}

QCoro::Task<bool> MemoriesHistoryNotifier::sendRemove(MemoriesHistoryNotifier *self, ProviderAliveToken alive,
                                                      std::shared_ptr<MemoryRepository> repository, QString id)
{
    const MemoriesHistoryState *current = self->data();
    const qsizetype index = current ? indexOf(current->items, id) : -1;
    if (index < 0)
        co_return false;
    // Copied out before setState, since current points into the state about to be replaced. The
    // item and its index are what a refusal needs to put it back.
    const auto removed = current->items[index];
    MemoriesHistoryState without = *current;
    without.items.removeAt(index);
    self->setState(State::data(without));
    std::exception_ptr failure;
    try {
        co_await repository->deleteMemory(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (doneOrQueued(failure))
        co_return true;
    if (alive.isAlive()) {
        // The list is read afresh, as it may have changed during the wait. A refresh may have
        // brought the memory back already, and inserting it again would list it twice.
        if (const MemoriesHistoryState *now = self->data(); now && indexOf(now->items, id) < 0) {
            MemoriesHistoryState back = *now;
            // The list may have become shorter: a memory removed from index 4 goes to index 2, the
            // end, when only two are left.
            back.items.insert(std::min(index, back.items.size()), removed);
            self->setState(State::data(std::move(back)));
        }
    }
    co_return false;
}

QCoro::Task<bool> MemoriesHistoryNotifier::clearAll()
{
    return sendClear(this, aliveToken(), m_repository);
}

QCoro::Task<bool> MemoriesHistoryNotifier::sendClear(MemoriesHistoryNotifier *self, ProviderAliveToken alive,
                                                     std::shared_ptr<MemoryRepository> repository)
{
    const MemoriesHistoryState *current = self->data();
    if (!current)
        co_return false;
    // A full copy with its cursor, so a restored list can also be paged on from where it was.
    const MemoriesHistoryState kept = *current;
    MemoriesHistoryState cleared = kept;
    cleared.items.clear();
    // Without this the next loadMore would fetch older memories into the cleared list.
    cleared.nextCursor = std::nullopt;
    self->setState(State::data(std::move(cleared)));
    std::exception_ptr failure;
    try {
        co_await repository->clearAll();
    } catch (...) {
        failure = std::current_exception();
    }
    if (doneOrQueued(failure))
        co_return true;
    if (alive.isAlive()) {
        // Memories that arrived in the meantime, through a refresh for example, are newer than
        // kept and are left alone.
        if (const MemoriesHistoryState *now = self->data(); now && now->items.isEmpty())
            self->setState(State::data(kept));
    }
    co_return false;
}

void MemoriesHistoryNotifier::replaceItem(const Memory &memory)
{
    const MemoriesHistoryState *current = data();
    const qsizetype index = current ? indexOf(current->items, memory.id) : -1;
    if (index < 0)
        return;
    MemoriesHistoryState next = *current;
    // The listed memories are const and shared with earlier copies of the state, so the entry gets
    // a new object rather than an edit in place.
    next.items[index] = std::make_shared<const Memory>(memory);
    setState(State::data(std::move(next)));
}

const NotifierProvider<MemoriesHistoryNotifier> memoriesHistoryProvider(QStringLiteral("memoriesHistoryProvider"));

namespace {

std::optional<Memory> historyItem(ProviderContainer &container, const QString &id)
{
    // Asked first so that looking for a copy does not build the history, which would start a load.
    if (!container.exists(memoriesHistoryProvider))
        return std::nullopt;
    const auto state = container.read(memoriesHistoryProvider);
    if (state.isLoading() || state.hasError() || !state.hasValue())
        return std::nullopt;
    const qsizetype index = indexOf(state.value().items, id);
    return index < 0 ? std::nullopt : std::optional<Memory>(*state.value().items[index]);
}

std::optional<Memory> todayItem(ProviderContainer &container, const QString &id)
{
    if (!container.exists(todayMemoryProvider))
        return std::nullopt;
    const auto state = container.read(todayMemoryProvider);
    // There are two ways to have nothing here: no value yet, or a value that says there is no
    // memory today.
    if (!state.hasValue() || !state.value() || state.value()->id != id)
        return std::nullopt;
    return *state.value();
}

// Writes `memory` to every live copy of it.
void applyEverywhere(ProviderContainer &container, const Memory &memory)
{
    if (container.exists(memoriesHistoryProvider))
        container.notifier(memoriesHistoryProvider).replaceItem(memory);
    if (container.exists(todayMemoryProvider))
        container.notifier(todayMemoryProvider).replaceIfSame(memory);
}

Memory withFeedback(Memory memory, std::optional<MemoryFeedback> feedback)
{
    memory.feedback = std::move(feedback);
    return memory;
}

// Shows the feedback at once, then waits for a call its caller has already started. A refusal
// restores only copies that still carry this feedback: if a second choice was written while the
// first was on its way, the refusal of the first leaves the second in place.
QCoro::Task<> applyFeedback(ProviderContainer *container, ProviderAliveToken alive, QCoro::Task<Memory> call,
                            std::optional<MemoryFeedback> feedback, QString id)
{
    // Both copies are kept separately because they may differ, and each is restored to what it
    // held itself.
    const std::optional<Memory> history = historyItem(*container, id);
    const std::optional<Memory> today = todayItem(*container, id);
    if (history)
        container->notifier(memoriesHistoryProvider).replaceItem(withFeedback(*history, feedback));
    if (today)
        container->notifier(todayMemoryProvider).replaceIfSame(withFeedback(*today, feedback));
    std::exception_ptr failure;
    try {
        const Memory updated = co_await std::move(call);
        // The service's memory replaces the whole copy, not just its feedback.
        if (alive.isAlive())
            applyEverywhere(*container, updated);
    } catch (...) {
        failure = std::current_exception();
    }
    if (doneOrQueued(failure))
        co_return;
    // The container may no longer be there to restore anything in, but the caller still learns of
    // the failure.
    if (!alive.isAlive())
        std::rethrow_exception(failure);
    // Put back only where the copy still carries exactly what was written here.
    if (const auto now = historyItem(*container, id); history && now && valueEquals(now->feedback, feedback))
        container->notifier(memoriesHistoryProvider).replaceItem(*history);
    if (const auto now = todayItem(*container, id); today && now && valueEquals(now->feedback, feedback))
        container->notifier(todayMemoryProvider).replaceIfSame(*today);
    std::rethrow_exception(failure);
}

} // namespace

std::monostate MemoryActions::build(Ref &)
{
    return {};
}

QCoro::Task<> MemoryActions::setFeedback(QString id, MemoryFeedbackValue value, std::optional<MemoryFeedbackReason> reason)
{
    // Dropped before both the request and the local copy are made, so the two agree.
    if (value == MemoryFeedbackValue::positive)
        reason = std::nullopt;
    ProviderContainer *container = &ref().container();
    // Made in a statement of its own because the id is moved away in the next one.
    auto call = container->read(memoryRepositoryProvider)->setFeedback(id, value, reason);
    return applyFeedback(container, aliveToken(), std::move(call), MemoryFeedback{value, reason}, std::move(id));
}

QCoro::Task<> MemoryActions::clearFeedback(QString id)
{
    ProviderContainer *container = &ref().container();
    auto call = container->read(memoryRepositoryProvider)->clearFeedback(id);
    // No feedback is the value written to the copies, and also the one a refusal compares them
    // with.
    return applyFeedback(container, aliveToken(), std::move(call), std::nullopt, std::move(id));
}

// Kept alive because an answer is applied only while this notifier's token is alive, and there is
// no state here that a screen would need to watch.
const NotifierProvider<MemoryActions> memoryActionsProvider(QStringLiteral("memoryActionsProvider"), KeepAlive::yes);

} // namespace quellory
