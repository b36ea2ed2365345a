#pragma once
// The bookkeeping that orders a task's completion and a reopen or undo of it: one ticket per
// completion attempt, the registry of attempts in flight and of attempts that left nothing on the
// service, and the replayed outbox completions that settle attempts made while offline.

#include "core/sync/outbox/offline_queue_service.h"
#include "platform/async/shared_future.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quellory {

// One attempt to complete one task. Its result answers whether the service now holds a completion
// that an undo must reverse; it is given once, later answers are ignored.
class CompletionTicket {
public:
    // A ticket that already answered `value`.
    static std::shared_ptr<CompletionTicket> resolved(bool value);

    void resolve(bool held);
    // The answer given, empty until then.
    const std::optional<bool> &value() const { return m_value; }
    bool isCancelled() const { return m_cancelled; }
    // A reopen or undo of the task started while the attempt was in flight.
    void cancel() { m_cancelled = true; }
    // Completes with the answer; awaiters resume inside resolve().
    SharedFuture<bool> result() const { return m_completer.future(); }

private:
    Completer<bool> m_completer;
    std::optional<bool> m_value;
    bool m_cancelled = false;
};

using CompletionTicketPtr = std::shared_ptr<CompletionTicket>;

// The ticket's result in the form awaitPendingCompletion takes; none without a ticket.
std::optional<SharedFuture<bool>> pendingResultOf(const CompletionTicketPtr &ticket);

// The tickets of one TaskMutations instance, keyed by task id.
class CompletionTickets {
public:
    using ReplayStream = HeldStream<QueuedActionReplayed>;
    // Asked on watchReplays for the outbox's replayed-actions stream; null when there is no outbox.
    // The stream must outlive this registry or be closed before it goes.
    using ReplaySource = std::function<ReplayStream *()>;

    explicit CompletionTickets(ReplaySource replays = {});
    ~CompletionTickets();
    CompletionTickets(const CompletionTickets &) = delete;
    CompletionTickets &operator=(const CompletionTickets &) = delete;

    // The in-flight ticket of the task, or a new one registered as in flight.
    CompletionTicketPtr ticketFor(const QString &taskId);
    // Gives the attempt back: an unanswered ticket answers false; an uncancelled false is kept as
    // settled, any other outcome clears the settled entry. A ticket that is no longer the task's
    // in-flight one changes nothing.
    void finish(const QString &taskId, const CompletionTicketPtr &ticket);
    // The in-flight ticket, now cancelled, or none.
    CompletionTicketPtr cancelInFlight(const QString &taskId);
    // cancelInFlight, else the settled ticket taken out of the registry, else none.
    CompletionTicketPtr takeForUndo(const QString &taskId);

    // Listens once to replayed task completions: a transitioned one clears the task's settled entry,
    // one the service did not transition becomes a settled ticket answered false.
    void watchReplays();
    bool isWatchingReplays() const { return bool(m_subscription); }
    // Stops listening and forgets the subscription; the tickets stay.
    void dispose();

    CompletionTicketPtr inFlight(const QString &taskId) const;
    CompletionTicketPtr settled(const QString &taskId) const;

private:
    struct Registry {
        std::map<QString, CompletionTicketPtr> inFlight;
        std::map<QString, CompletionTicketPtr> settled;
        void onReplayed(const QueuedActionReplayed &event);
    };

    ReplaySource m_replays;
    // Shared with the stream's listener, which outlives this registry inside the stream.
    std::shared_ptr<Registry> m_registry = std::make_shared<Registry>();
    // The listener's switch; the stream keeps its listeners, so cancelling turns it off.
    std::shared_ptr<bool> m_subscription;
};

} // namespace quellory
