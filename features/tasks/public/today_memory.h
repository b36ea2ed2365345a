#pragma once

// Today's Looking Back memory as the Today screen reads it: fetched once per build (the day or the
// Looking Back switch changing rebuilds it), reloaded when stale, and always on a forced reload.

#include "core/model/knowledge_chat.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QDate>
#include <QSet>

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

// The memory service's writes on today's memory. Seam: each fails until the memory repository
// binds them.
struct TodayMemoryCalls {
    std::function<QCoro::Task<>(QString id)> markSeen;
    std::function<QCoro::Task<>(QString id)> dismiss;
    std::function<QCoro::Task<>(QString localDate)> hideDate;
    std::function<QCoro::Task<Memory>(QString id, MemoryFeedbackValue value,
                                      std::optional<MemoryFeedbackReason> reason)>
        setFeedback;
    std::function<QCoro::Task<Memory>(QString id)> clearFeedback;
};
extern const Provider<TodayMemoryCalls> todayMemoryCallsProvider;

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

    // Tells the service the memory was seen, once per memory id (a failure is logged, not retried).
    void markSeen();
    // "Hide this": the memory leaves at once; a refusal brings it back (a write kept in the outbox
    // counts as done). Failures are only logged.
    QCoro::Task<> hideMemory();
    // "Hide this date": as hideMemory, answering whether it went through (or waits in the outbox).
    QCoro::Task<bool> hideThisDate();
    // Feedback shown at once; the service's copy replaces it, a refusal puts the old one back. A
    // positive value never carries a reason.
    QCoro::Task<> setFeedback(MemoryFeedbackValue value, std::optional<MemoryFeedbackReason> reason);
    QCoro::Task<> clearFeedback();

    std::optional<TimePoint> lastFetchedAt() const { return m_lastFetchedAt; }

private:
    struct Outcome {
        std::optional<State> state;
        std::function<void(State)> deliver;
    };
    static QCoro::Task<> settle(FetchTodayMemory fetch, std::shared_ptr<Outcome> outcome);

    // The memory held now, and that it leaves the state (hidden) for a hide.
    std::optional<Memory> heldMemory() const;
    std::optional<Memory> takeMemory();
    void revertTo(const Memory &memory);
    static QCoro::Task<bool> sendHide(ProviderAliveToken alive, TodayMemoryNotifier *self, QCoro::Task<> call,
                                      Memory memory, QString what);
    static QCoro::Task<> sendFeedback(ProviderAliveToken alive, TodayMemoryNotifier *self,
                                      QCoro::Task<Memory> call, Memory previous, QString what);

    bool m_hidden = false;
    QSet<QString> m_seenIds;
    std::optional<TimePoint> m_lastFetchedAt;
    std::optional<QDate> m_lastAnchor;
};
extern const NotifierProvider<TodayMemoryNotifier> todayMemoryProvider;

} // namespace quellory
