/*
 * Fetches the memory for the current day into a notifier's state and applies the user's actions on
 * it. build starts the fetch and settle brings its outcome back, into the build's return value or
 * later through setState. Hiding and feedback change the state first and wait for the call after;
 * a failure puts the earlier value back if the state still allows it. After a wait the alive token
 * is checked before the notifier is touched. m_hidden keeps refreshIfStale from refetching a
 * memory the user just hid, until build clears it.
 */
#include "features/tasks/public/today_memory.h"

#include "core/api/api_error.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "features/tasks/public/memory_reader.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/seams.h"

namespace quellory {

namespace {

QCoro::Task<std::optional<Memory>> noMemory()
{
    co_return std::nullopt;
}

[[noreturn]] void noMemoryService()
{
    throw std::runtime_error("the memory service is not bound");
}

TodayMemoryCalls unboundCalls()
{
    TodayMemoryCalls calls;
    // The co_return is not reached, yet it makes the lambda a coroutine: the exception is kept in
    // the task and rises where the task is awaited, not at the call itself. Callers rely on that,
    // since their error handling sits around the await.
    calls.markSeen = [](QString) -> QCoro::Task<> {
        noMemoryService();
        co_return;
    };
    calls.dismiss = calls.markSeen;
    calls.hideDate = calls.markSeen;
    calls.setFeedback = [](QString, MemoryFeedbackValue,
                           std::optional<MemoryFeedbackReason>) -> QCoro::Task<Memory> {
        noMemoryService();
        co_return Memory{};
    };
    calls.clearFeedback = [](QString) -> QCoro::Task<Memory> {
        noMemoryService();
        co_return Memory{};
    };
    return calls;
}

} // namespace

const StateProvider<bool> memoryEnabledProvider(QStringLiteral("memoryEnabledProvider"),
                                                [](Ref &) { return true; });
const Provider<FetchTodayMemory> fetchTodayMemoryProvider(QStringLiteral("fetchTodayMemoryProvider"),
                                                          [](Ref &) { return FetchTodayMemory(noMemory); });
const SeamRegistration fetchTodayMemorySeam(fetchTodayMemoryProvider, "s32");
const Provider<TodayMemoryCalls> todayMemoryCallsProvider(QStringLiteral("todayMemoryCallsProvider"),
                                                          [](Ref &) { return unboundCalls(); });
const SeamRegistration todayMemoryCallsSeam(todayMemoryCallsProvider, "s32");

QCoro::Task<std::optional<Memory>> fetchTodayMemory(std::shared_ptr<HttpClient> client,
                                                    std::function<void(std::exception_ptr)> reportServerFailure)
{
    RequestOptions options;
    options.method = HttpMethod::get;
    options.path = QStringLiteral("/memories/today");
    Json reply;
    std::exception_ptr failure;
    // Only an ApiError is looked at here; other exceptions leave directly. A status of 500 or 503
    // is reported and then raised, while a 404, or an error without a status, is raised
    // unreported.
    try {
        const Response response = co_await sendApiRequest(std::move(client), std::move(options));
        reply = response.json();
    } catch (const ApiError &error) {
        failure = std::current_exception();
        if (error.statusCode && *error.statusCode > 499 && reportServerFailure)
            reportServerFailure(failure);
    }
    if (failure)
        std::rethrow_exception(failure);
    // find needs an object, so another kind of reply gets end() instead. A reply that is not an
    // object, lacks the key or holds null there means no memory, not an error.
    const auto memory = reply.is_object() ? reply.find("memory") : reply.end();
    if (!reply.is_object() || memory == reply.end() || memory->is_null())
        co_return std::nullopt;
    co_return readMemory(*memory);
}

TodayMemoryNotifier::State TodayMemoryNotifier::build(Ref &ref)
{
    // Watched for its effect, not its value: a new day runs build again.
    ref.watch(todayAnchorProvider);
    const bool enabled = ref.watch(memoryEnabledProvider);
    m_hidden = false;
    if (!enabled)
        return State::data(std::nullopt);
    // Stamped when the fetch starts, so a failed one also counts towards the ten-minute wait. With
    // the switch off this is not reached and the old time stays.
    m_lastFetchedAt = ref.scheduler().now();
    // The fetch may finish before detach returns, as a task runs at once up to its first real
    // wait. deliver is still empty then, so settle leaves the state in outcome and build returns
    // it. Otherwise deliver is set here and settle calls it later. Both sides share the outcome,
    // which therefore outlives this call.
    auto outcome = std::make_shared<Outcome>();
    detach(settle(ref.read(fetchTodayMemoryProvider), outcome), QStringLiteral("LookingBack"));
    if (outcome->state)
        return *outcome->state;
    outcome->deliver = [this, alive = ref.aliveToken()](State state) {
        if (alive)
            setState(std::move(state));
    };
    return State::loading();
}

QCoro::Task<> TodayMemoryNotifier::settle(FetchTodayMemory fetch, std::shared_ptr<Outcome> outcome)
{
    State state = State::loading();
    try {
        auto memory = co_await fetch();
        state = State::data(std::move(memory));
    } catch (...) {
        state = State::fromError(std::current_exception());
    }
    // Handed over outside the try block, so an exception thrown during delivery is not taken for a
    // failed fetch.
    if (outcome->deliver)
        outcome->deliver(std::move(state));
    else
        outcome->state = std::move(state);
}

void TodayMemoryNotifier::refreshIfStale(bool force)
{
    const State &current = state();
    if (current.isLoading() || m_hidden)
        return;
    const bool failed = current.hasError();
    if (!failed && current.hasValue() && current.value().has_value())
        return;
    // Example: after a fetch at 09:00 that found no memory, a check at 09:09 stops on age, while
    // one at 09:10 goes on, records the day and rebuilds. A check at 09:25 the same day then
    // passes the age test but stops at the recorded day. A failed state skips the day test and can
    // retry once ten minutes have passed.
    if (!force) {
        const TimePoint now = ref().scheduler().now();
        if (m_lastFetchedAt && now - *m_lastFetchedAt < kStaleAfter)
            return;
        if (!failed) {
            const QDate anchor = ref().read(todayAnchorProvider);
            if (m_lastAnchor == anchor)
                return;
            m_lastAnchor = anchor;
        }
    }
    ref().invalidateSelf();
}

void TodayMemoryNotifier::markHidden()
{
    m_hidden = true;
}

// The id test also covers late answers: after a hide the state is empty, and after a refetch it
// may hold another memory, so an old answer changes neither.
void TodayMemoryNotifier::replaceIfSame(const Memory &memory)
{
    const State &current = state();
    if (current.hasValue() && current.value() && current.value()->id == memory.id)
        setState(State::data(memory));
}

std::optional<Memory> TodayMemoryNotifier::heldMemory() const
{
    const State &current = state();
    if (current.hasValue() && current.value())
        return *current.value();
    return std::nullopt;
}

std::optional<Memory> TodayMemoryNotifier::takeMemory()
{
    std::optional<Memory> memory = heldMemory();
    if (!memory)
        return std::nullopt;
    // Set before the state empties, because an empty state is what refreshIfStale reloads and
    // setState may run listeners that call it.
    m_hidden = true;
    setState(State::data(std::nullopt));
    return memory;
}

void TodayMemoryNotifier::revertTo(const Memory &memory)
{
    setState(State::data(memory));
}

void TodayMemoryNotifier::markSeen()
{
    const std::optional<Memory> memory = heldMemory();
    if (!memory || m_seenIds.contains(memory->id))
        return;
    // Recorded before the call goes out, so repeated calls for one memory send one request. A
    // failure is logged and the id stays recorded.
    m_seenIds.insert(memory->id);
    // Captures nothing: the coroutine can outlive this lambda object, while its parameters live in
    // the coroutine's own frame.
    auto send = [](TodayMemoryCalls calls, QString id) -> QCoro::Task<> {
        try {
            co_await calls.markSeen(std::move(id));
        } catch (...) {
            logLine(QStringLiteral("[LookingBack] markSeen failed: ") +
                    failureText(std::current_exception()));
        }
    };
    detach(send(ref().read(todayMemoryCallsProvider), memory->id), QStringLiteral("LookingBack.markSeen"));
}

QCoro::Task<bool> TodayMemoryNotifier::sendHide(ProviderAliveToken alive, TodayMemoryNotifier *self,
                                                QCoro::Task<> call, Memory memory, QString what)
{
    const std::exception_ptr failure = (co_await failureUnlessQueued(std::move(call))).failure;
    if (!failure)
        co_return true;
    logLine(QStringLiteral("[LookingBack] ") + what + QStringLiteral(" failed, reverting: ") +
            failureText(failure));
    // Back only where nothing newer took its place (the state is empty while hidden).
    if (alive.isAlive() && !self->heldMemory())
        self->revertTo(memory);
    co_return false;
}

QCoro::Task<> TodayMemoryNotifier::hideMemory()
{
    const std::optional<Memory> memory = takeMemory();
    if (!memory)
        co_return;
    co_await sendHide(aliveToken(), this, ref().read(todayMemoryCallsProvider).dismiss(memory->id), *memory,
                      QStringLiteral("hideMemory"));
}

QCoro::Task<bool> TodayMemoryNotifier::hideThisDate()
{
    const std::optional<Memory> memory = takeMemory();
    if (!memory)
        co_return false;
    co_return co_await sendHide(aliveToken(), this,
                                ref().read(todayMemoryCallsProvider).hideDate(memory->localDate), *memory,
                                QStringLiteral("hideThisDate"));
}

QCoro::Task<> TodayMemoryNotifier::sendFeedback(ProviderAliveToken alive, TodayMemoryNotifier *self,
                                                QCoro::Task<Memory> call, Memory previous, QString what)
{
    try {
        Memory answered = co_await std::move(call);
        if (alive.isAlive())
            self->replaceIfSame(answered);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A queued change is still to be sent, so what the screen shows stays.
        if (ApiError::isOfflineQueued(failure))
            co_return;
        logLine(QStringLiteral("[LookingBack] ") + what + QStringLiteral(" failed, reverting: ") +
                failureText(failure));
        if (alive.isAlive())
            self->replaceIfSame(previous);
    }
}

QCoro::Task<> TodayMemoryNotifier::setFeedback(MemoryFeedbackValue value,
                                               std::optional<MemoryFeedbackReason> reason)
{
    const std::optional<Memory> memory = heldMemory();
    if (!memory)
        co_return;
    if (value == MemoryFeedbackValue::positive)
        reason.reset();
    Memory shown = *memory;
    shown.feedback = MemoryFeedback{value, reason};
    setState(State::data(shown));
    co_await sendFeedback(aliveToken(), this,
                          ref().read(todayMemoryCallsProvider).setFeedback(memory->id, value, reason),
                          *memory, QStringLiteral("setFeedback"));
}

QCoro::Task<> TodayMemoryNotifier::clearFeedback()
{
    const std::optional<Memory> memory = heldMemory();
    if (!memory || !memory->feedback)
        co_return;
    Memory shown = *memory;
    shown.feedback.reset();
    setState(State::data(shown));
    co_await sendFeedback(aliveToken(), this, ref().read(todayMemoryCallsProvider).clearFeedback(memory->id),
                          *memory, QStringLiteral("clearFeedback"));
}

const NotifierProvider<TodayMemoryNotifier> todayMemoryProvider(QStringLiteral("todayMemoryProvider"),
                                                                KeepAlive::yes);

} // namespace quellory
