#include "features/tasks/daysections/today_memory.h"

#include "features/tasks/daysections/memory_reader.h"
#include "features/tasks/lists/task_list_providers.h"
#include "core/api/api_error.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "platform/async/detach.h"
#include "platform/providers/seams.h"

namespace quellory {

namespace {

QCoro::Task<std::optional<Memory>> noMemory()
{
    co_return std::nullopt;
}

} // namespace

const StateProvider<bool> memoryEnabledProvider(QStringLiteral("memoryEnabledProvider"),
                                                [](Ref &) { return true; });
const Provider<FetchTodayMemory> fetchTodayMemoryProvider(QStringLiteral("fetchTodayMemoryProvider"),
                                                          [](Ref &) { return FetchTodayMemory(noMemory); });
const SeamRegistration fetchTodayMemorySeam(fetchTodayMemoryProvider, "s32");

QCoro::Task<std::optional<Memory>> fetchTodayMemory(std::shared_ptr<HttpClient> client,
                                                    std::function<void(std::exception_ptr)> reportServerFailure)
{
    RequestOptions options;
    options.method = HttpMethod::get;
    options.path = QStringLiteral("/memories/today");
    Json reply;
    std::exception_ptr failure;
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
    const auto memory = reply.is_object() ? reply.find("memory") : reply.end();
    if (!reply.is_object() || memory == reply.end() || memory->is_null())
        co_return std::nullopt;
    co_return readMemory(*memory);
}

TodayMemoryNotifier::State TodayMemoryNotifier::build(Ref &ref)
{
    ref.watch(todayAnchorProvider);
    const bool enabled = ref.watch(memoryEnabledProvider);
    m_hidden = false;
    if (!enabled)
        return State::data(std::nullopt);
    m_lastFetchedAt = ref.scheduler().now();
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

void TodayMemoryNotifier::replaceIfSame(const Memory &memory)
{
    const State &current = state();
    if (current.hasValue() && current.value() && current.value()->id == memory.id)
        setState(State::data(memory));
}

const NotifierProvider<TodayMemoryNotifier> todayMemoryProvider(QStringLiteral("todayMemoryProvider"),
                                                                KeepAlive::yes);

} // namespace quellory
