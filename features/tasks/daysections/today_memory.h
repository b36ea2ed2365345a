#pragma once

// Today's Looking Back memory as the Today screen reads it: fetched once per build (the day or the
// Looking Back switch changing rebuilds it), reloaded when stale, and always on a forced reload.

#include "core/model/knowledge_chat.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QDate>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class HttpClient;

// The user's Looking Back switch. Seam: on until the preferences bind it.
extern const StateProvider<bool> memoryEnabledProvider;

// The memory service's "today" call (the memory of the user's current day, or none). Seam: answers
// none until the memory repository binds it.
using FetchTodayMemory = std::function<QCoro::Task<std::optional<Memory>>()>;
extern const Provider<FetchTodayMemory> fetchTodayMemoryProvider;

// GET "/memories/today": the reply's "memory" read as a Memory, none when it has none. A failure is
// raised; an ApiError with a status above 499 is first handed to `reportServerFailure`.
QCoro::Task<std::optional<Memory>> fetchTodayMemory(std::shared_ptr<HttpClient> client,
                                                    std::function<void(std::exception_ptr)> reportServerFailure);

class TodayMemoryNotifier final : public Notifier<AsyncValue<std::optional<Memory>>> {
public:
    static constexpr Duration kStaleAfter = std::chrono::seconds(600);

    State build(Ref &ref) override;

    // Runs the build again when nothing is loading, the memory was not hidden, and the state is an
    // error or holds no memory; unless forced, only when the last fetch is at least 10 minutes old
    // and (without an error) the day moved since the last check.
    void refreshIfStale(bool force = false);
    void reload(bool force) { refreshIfStale(force); }
    // The user hid the memory or its date: nothing is reloaded until the next build.
    void markHidden();
    // When the state holds a memory with the same id, it becomes `memory` (a change made elsewhere).
    void replaceIfSame(const Memory &memory);

    std::optional<TimePoint> lastFetchedAt() const { return m_lastFetchedAt; }

private:
    struct Outcome {
        std::optional<State> state;
        std::function<void(State)> deliver;
    };
    static QCoro::Task<> settle(FetchTodayMemory fetch, std::shared_ptr<Outcome> outcome);

    bool m_hidden = false;
    std::optional<TimePoint> m_lastFetchedAt;
    std::optional<QDate> m_lastAnchor;
};
extern const NotifierProvider<TodayMemoryNotifier> todayMemoryProvider;

} // namespace quellory
