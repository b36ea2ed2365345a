/*
 * Checks how an undo learns the outcome of a completion that may still be running. A ticket
 * carries one answer that can be awaited; the registry holds, per task id, the attempt in flight
 * and the settled one, and finish either moves a ticket from the first place to the second or
 * drops it. Replayed queue actions reach the registry through a stream and change the settled
 * entry as well.
 */
#include "features/tasks/completion/completion_tickets.h"
#include "features/tasks/repository/task_mutation_helpers.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Both parameters are taken by value because the coroutine frame must own them while it is
// suspended, after the caller's references are gone.
QCoro::Task<> recordPendingAnswer(CompletionTicketPtr ticket, std::shared_ptr<std::optional<bool>> answer)
{
    *answer = co_await awaitPendingCompletion(pendingResultOf(ticket));
}

std::shared_ptr<std::optional<bool>> startAwaiting(const CompletionTicketPtr &ticket)
{
    auto answer = std::make_shared<std::optional<bool>>();
    // A QCoro task starts running at once and goes on after its handle is dropped, so the answer
    // is written either before this call returns or when the ticket resolves.
    recordPendingAnswer(ticket, answer);
    return answer;
}

TEST(CompletionTicket, AnswersOnceAndWakesTheWaitingUndo)
{
    EXPECT_EQ(*startAwaiting(nullptr), true) << "no ticket: nothing to wait for";

    const auto ticket = std::make_shared<CompletionTicket>();
    const auto answer = startAwaiting(ticket);
    EXPECT_FALSE(answer->has_value()) << "the undo waits for the completion's answer";
    ticket->resolve(true);
    EXPECT_EQ(*answer, true);
    ticket->resolve(false);
    EXPECT_EQ(ticket->value(), true) << "a later answer is ignored";
    EXPECT_EQ(*startAwaiting(ticket), true);
}

// What finish leaves behind, for each way an attempt can end. Each case starts with a settled
// ticket from an earlier attempt, so clearing it shows as well as storing.
TEST(CompletionTickets, FinishKeepsOnlyAnUncancelledFalseAsSettled)
{
    struct Case {
        const char *name;
        std::optional<bool> answer; // given before finish
        bool cancelled;
        bool keptAsSettled;
    };
    const Case cases[] = {
        {"unanswered", std::nullopt, false, true},
        {"answered false", false, false, true},
        {"answered true", true, false, false},
        {"unanswered, cancelled", std::nullopt, true, false},
        {"answered false, cancelled", false, true, false},
        {"answered true, cancelled", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CompletionTickets tickets;
        tickets.finish("a", tickets.ticketFor("a"));
        ASSERT_NE(tickets.settled("a"), nullptr);

        const auto ticket = tickets.ticketFor("a");
        EXPECT_EQ(tickets.ticketFor("a"), ticket) << "a running attempt is reused";
        if (c.answer)
            ticket->resolve(*c.answer);
        // Cancelling leaves the ticket in flight, so the finish below still acts on the registry
        // and clears the earlier settled ticket.
        if (c.cancelled) {
            EXPECT_EQ(tickets.cancelInFlight("a"), ticket);
        }
        tickets.finish("a", ticket);

        EXPECT_EQ(ticket->value(), c.answer.value_or(false)) << "an unanswered ticket answers false";
        EXPECT_EQ(tickets.inFlight("a"), nullptr);
        EXPECT_EQ(tickets.settled("a"), c.keptAsSettled ? ticket : nullptr);
    }
}

// finish answers the ticket it is given in either case, but changes the registry only when that
// ticket is the one in flight for the id.
TEST(CompletionTickets, FinishOfAStaleTicketLeavesTheRegistryAlone)
{
    CompletionTickets tickets;
    const auto stale = std::make_shared<CompletionTicket>();
    const auto running = tickets.ticketFor("a");
    tickets.finish("a", stale);
    EXPECT_EQ(stale->value(), false);
    EXPECT_EQ(tickets.inFlight("a"), running);
    EXPECT_EQ(tickets.settled("a"), nullptr);
}

TEST(CompletionTickets, TakeForUndoPrefersTheAttemptInFlightThenTheSettledOne)
{
    CompletionTickets tickets;
    const auto earlier = tickets.ticketFor("a");
    tickets.finish("a", earlier);
    const auto running = tickets.ticketFor("a");

    EXPECT_EQ(tickets.takeForUndo("a"), running);
    EXPECT_TRUE(running->isCancelled());
    EXPECT_EQ(tickets.settled("a"), earlier) << "taking the running attempt leaves the settled one";

    // The undo took this ticket without removing it from flight, so finish still recognises it
    // and, as it is cancelled, removes the earlier one too.
    tickets.finish("a", running);
    EXPECT_EQ(tickets.settled("a"), nullptr) << "a cancelled attempt clears what was settled";

    const auto failed = tickets.ticketFor("a");
    tickets.finish("a", failed);
    EXPECT_EQ(tickets.takeForUndo("a"), failed);
    // This attempt had ended before the undo came, so it is handed over and removed from the
    // settled entries, not cancelled.
    EXPECT_FALSE(failed->isCancelled());
    EXPECT_EQ(tickets.takeForUndo("a"), nullptr) << "a settled ticket is taken once";
    EXPECT_EQ(tickets.cancelInFlight("b"), nullptr);
}

class ReplayedCompletions : public ::testing::Test {
protected:
    // Gives the registry a way to look the stream up when it starts watching, not the stream
    // itself, so a test can make it appear later through m_available. Null means there is no
    // stream yet.
    CompletionTickets::ReplaySource source()
    {
        return [this] {
            ++m_sourceCalls;
            return m_available ? &m_stream : nullptr;
        };
    }
    void replay(const char *root, const char *id, const char *action, bool transitioned)
    {
        m_stream.emit_(QueuedActionReplayed{root, id, action, transitioned});
    }

    HeldStream<QueuedActionReplayed> m_stream{false};
    bool m_available = true;
    int m_sourceCalls = 0;
};

TEST_F(ReplayedCompletions, SettleOnlyTaskCompletions)
{
    CompletionTickets tickets(source());
    tickets.watchReplays();
    // The second call does not ask the source again, because a subscription is already held.
    tickets.watchReplays();
    EXPECT_EQ(m_sourceCalls, 1) << "one subscription for the registry's life";

    replay("tasks", "a", "complete", false);
    const auto settled = tickets.takeForUndo("a");
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->value(), false) << "the undo sees at once that nothing reached the service";
    EXPECT_TRUE(settled->result().isReady());

    replay("tasks", "b", "complete", false);
    replay("tasks", "b", "complete", true);
    EXPECT_EQ(tickets.settled("b"), nullptr) << "a transitioned replay clears the settled entry";

    // c gets a settled ticket and d gets none, so a replay wrongly taken as a completion would
    // show either way: false would settle d, true would clear c.
    tickets.finish("c", tickets.ticketFor("c"));
    const auto ignored = {std::pair{"notes", "complete"}, std::pair{"tasks", "reopen"}};
    for (const auto &[root, action] : ignored) {
        replay(root, "d", action, false);
        replay(root, "c", action, true);
    }
    EXPECT_EQ(tickets.settled("d"), nullptr);
    EXPECT_NE(tickets.settled("c"), nullptr) << "other roots and actions are not task completions";
}

TEST_F(ReplayedCompletions, DisposeCancelsAndForgetsTheSubscription)
{
    m_available = false;
    auto tickets = std::make_unique<CompletionTickets>(source());
    tickets->watchReplays();
    EXPECT_FALSE(tickets->isWatchingReplays()) << "no outbox yet";
    m_available = true;
    tickets->watchReplays();
    ASSERT_TRUE(tickets->isWatchingReplays());

    tickets->dispose();
    EXPECT_FALSE(tickets->isWatchingReplays());
    replay("tasks", "a", "complete", false);
    EXPECT_EQ(tickets->settled("a"), nullptr) << "a cancelled subscription hears nothing";

    tickets->watchReplays();
    replay("tasks", "a", "complete", false);
    EXPECT_NE(tickets->settled("a"), nullptr) << "a forgotten subscription can be taken again";

    // Destroyed while subscribed, the registry must end its subscription itself, or the next event
    // would call into freed memory.
    tickets.reset();
    replay("tasks", "a", "complete", false); // the stream outlives the registry
}

} // namespace
} // namespace quellory::testing
