/*
 * Keeps one ticket per attempt to complete a task, in two maps keyed by task id: attempts in
 * flight, and attempts that ended with the answer false. ticketFor opens or joins an attempt,
 * resolve answers it, and finish takes it out of flight and decides whether it stays as settled.
 * An undo calls takeForUndo, which looks in flight first and only then among the settled. Replayed
 * outbox completions change the settled map directly, through a listener that reaches the maps by
 * a weak pointer.
 */
#include "features/tasks/completion/completion_tickets.h"

namespace quellory {

namespace {
const QString kTasksRoot = QStringLiteral("tasks");
const QString kCompleteAction = QStringLiteral("complete");

CompletionTicketPtr findIn(const std::map<QString, CompletionTicketPtr> &map, const QString &taskId)
{
    const auto it = map.find(taskId);
    return it == map.end() ? nullptr : it->second;
}
} // namespace

std::shared_ptr<CompletionTicket> CompletionTicket::resolved(bool value)
{
    auto ticket = std::make_shared<CompletionTicket>();
    ticket->resolve(value);
    return ticket;
}

void CompletionTicket::resolve(bool held)
{
    if (m_value)
        return;
    // Set before completing: awaiters resume inside complete() and may look at the value.
    m_value = held;
    m_completer.complete(held);
}

std::optional<SharedFuture<bool>> pendingResultOf(const CompletionTicketPtr &ticket)
{
    if (!ticket)
        return std::nullopt;
    return ticket->result();
}

CompletionTickets::CompletionTickets(ReplaySource replays) : m_replays(std::move(replays)) {}

CompletionTickets::~CompletionTickets()
{
    dispose();
}

CompletionTicketPtr CompletionTickets::ticketFor(const QString &taskId)
{
    // An unknown id gets an empty slot here, filled at once, so callers that ask during the same
    // attempt share one ticket.
    auto &slot = m_registry->inFlight[taskId];
    if (!slot)
        slot = std::make_shared<CompletionTicket>();
    return slot;
}

void CompletionTickets::finish(const QString &taskId, const CompletionTicketPtr &ticket)
{
    // Awaiters resume inside this call and may change the maps, so the lookup comes after it.
    ticket->resolve(false);
    auto &registry = *m_registry;
    const auto it = registry.inFlight.find(taskId);
    if (it == registry.inFlight.end() || it->second != ticket)
        return;
    registry.inFlight.erase(it);
    if (ticket->value() == false && !ticket->isCancelled())
        registry.settled[taskId] = ticket;
    else
        registry.settled.erase(taskId);
}

CompletionTicketPtr CompletionTickets::cancelInFlight(const QString &taskId)
{
    auto ticket = findIn(m_registry->inFlight, taskId);
    if (ticket)
        ticket->cancel();
    return ticket;
}

CompletionTicketPtr CompletionTickets::takeForUndo(const QString &taskId)
{
    if (auto ticket = cancelInFlight(taskId))
        return ticket;
    auto &settled = m_registry->settled;
    const auto it = settled.find(taskId);
    if (it == settled.end())
        return nullptr;
    // Taken out, so a second undo does not find the same attempt again.
    auto ticket = std::move(it->second);
    settled.erase(it);
    return ticket;
}

void CompletionTickets::watchReplays()
{
    if (m_subscription || !m_replays)
        return;
    auto *stream = m_replays();
    if (!stream)
        return;
    // Set only once a stream is there; a call that found none can be repeated later.
    m_subscription = std::make_shared<bool>(true);
    stream->listen([active = m_subscription,
                    registry = std::weak_ptr<Registry>(m_registry)](const QueuedActionReplayed &event) {
        if (!*active)
            return;
        if (const auto target = registry.lock())
            target->onReplayed(event);
    });
}

void CompletionTickets::dispose()
{
    // Each subscription has its own flag, so a later watchReplays adds a fresh listener while the
    // old one stays silent.
    if (m_subscription)
        *std::exchange(m_subscription, nullptr) = false;
}

void CompletionTickets::Registry::onReplayed(const QueuedActionReplayed &event)
{
    if (event.entityRoot != kTasksRoot || event.action != kCompleteAction)
        return;
    if (event.transitioned)
        settled.erase(event.entityId);
    else
        settled[event.entityId] = CompletionTicket::resolved(false);
}

CompletionTicketPtr CompletionTickets::inFlight(const QString &taskId) const
{
    return findIn(m_registry->inFlight, taskId);
}

CompletionTicketPtr CompletionTickets::settled(const QString &taskId) const
{
    return findIn(m_registry->settled, taskId);
}

} // namespace quellory
