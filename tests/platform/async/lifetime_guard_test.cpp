/*
 * Checks the guards that let a coroutine find out, after a wait, whether its result is still
 * wanted. An AliveFlag token turns false when its owner dies, and a Generation token also does so
 * when a newer request begins. The coroutines take a token before waiting and test it on resuming,
 * before touching their owner. The tests destroy or overtake the owner during the wait and read
 * the outcome from a report that outlives it.
 */
#include "platform/async/alive_flag.h"
#include "platform/async/generation.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// What the coroutines report, kept outside the objects they belong to.
struct Report {
    std::vector<std::string> events;
};

// An owner whose member coroutines wait and then write to their own members. Writing after the
// owner is gone is what ASan would catch if the guard let it through.
class Loader {
public:
    QCoro::Task<> loadAfterSleep(Scheduler *scheduler, Report *report)
    {
        // Must be taken before the first wait: afterwards `m_alive` may be gone along with the
        // rest of the object. The token sits in the coroutine frame, which outlives the owner.
        const auto alive = m_alive.token();
        co_await scheduler->sleep(1s);
        // On this path only locals and the report may be used, not members.
        if (!alive) {
            report->events.push_back("gone after sleep");
            co_return;
        }
        m_value = "slept";
        report->events.push_back("loaded " + m_value);
    }

    // The future is taken by value so that the frame keeps it during the wait.
    QCoro::Task<> loadFrom(SharedFuture<std::string> source, Report *report)
    {
        const auto alive = m_alive.token();
        const auto value = co_await source;
        if (!alive) {
            report->events.push_back("gone after " + value);
            co_return;
        }
        m_value = value;
        report->events.push_back("loaded " + m_value);
    }

    const std::string &value() const { return m_value; }

private:
    std::string m_value = std::string(64, 'x'); // heap-allocated, so a late write is a heap use
    // Declared last and so destroyed first: tokens turn false before the other members go.
    AliveFlag m_alive;
};

} // namespace

TEST(AliveFlag, TokenTurnsFalseWhenTheOwnerDies)
{
    // A token that belongs to no flag reads as false.
    AliveToken token;
    EXPECT_FALSE(token);
    {
        AliveFlag flag;
        token = flag.token();
        EXPECT_TRUE(token);
    }
    EXPECT_FALSE(token);
}

TEST(AliveFlag, CopiedOwnerHasItsOwnFlagAndInvalidateDropsOldTokens)
{
    auto original = std::make_unique<AliveFlag>();
    const auto originalToken = original->token();
    // Copying the owner must not share the flag, or the death of the original would also stop
    // coroutines of the copy.
    AliveFlag copy = *original;
    const auto copyToken = copy.token();
    original.reset();
    EXPECT_FALSE(originalToken);
    EXPECT_TRUE(copyToken);

    // Invalidating turns existing tokens false while the owner lives on; tokens taken afterwards
    // are good again.
    copy.invalidate();
    EXPECT_FALSE(copyToken);
    EXPECT_TRUE(copy.token());
}

TEST(Generation, OnlyTheLatestTokenStaysCurrent)
{
    auto generation = std::make_unique<Generation>();
    const auto first = generation->token();
    EXPECT_TRUE(first);
    const auto second = generation->bump();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // Counting starts at 0, and the single bump made it 1.
    EXPECT_EQ(generation->current(), 1u);
    generation.reset();
    EXPECT_FALSE(second) << "the owner is gone";
    EXPECT_FALSE(GenerationToken());
}

TEST(LifetimeGuard, MemberCoroutineSeesItsOwnerGoneAfterAVirtualSleep)
{
    VirtualScheduler scheduler;
    Report report;
    auto survivor = std::make_unique<Loader>();
    auto doomed = std::make_unique<Loader>();
    auto kept = survivor->loadAfterSleep(&scheduler, &report);
    auto dropped = doomed->loadAfterSleep(&scheduler, &report);
    // Only the owner goes. The task in `dropped` is still held, so its frame is resumed by the
    // timer and has to notice.
    doomed.reset();

    scheduler.advance(1s);

    EXPECT_EQ(report.events, (std::vector<std::string>{"loaded slept", "gone after sleep"}));
    EXPECT_EQ(survivor->value(), "slept");
}

TEST(LifetimeGuard, MemberCoroutineSeesItsOwnerGoneAfterACompleter)
{
    Completer<std::string> source;
    Report report;
    auto doomed = std::make_unique<Loader>();
    auto survivor = std::make_unique<Loader>();
    // The doomed loader waits first and so is resumed first, which is why its event leads the
    // expected list.
    auto dropped = doomed->loadFrom(source.future(), &report);
    auto kept = survivor->loadFrom(source.future(), &report);
    doomed.reset();

    source.complete("data");

    EXPECT_EQ(report.events, (std::vector<std::string>{"gone after data", "loaded data"}));
    EXPECT_EQ(survivor->value(), "data");
}

TEST(LifetimeGuard, StaleGenerationDropsAnOlderResult)
{
    // The "latest search wins" pattern: two overlapping requests, the older one answers last.
    struct Search {
        Generation generation;
        std::string shown;
        static QCoro::Task<> run(Search *self, SharedFuture<std::string> answer)
        {
            // Bumped before the wait, so a later run makes this token stale. Here the second run
            // overtakes the first: "new" is shown, and "old", arriving last, is dropped.
            const auto current = self->generation.bump();
            const auto text = co_await answer;
            if (current)
                self->shown = text;
        }
    };
    Search search;
    Completer<std::string> older;
    Completer<std::string> newer;
    auto a = Search::run(&search, older.future());
    auto b = Search::run(&search, newer.future());
    newer.complete("new");
    older.complete("old");
    EXPECT_EQ(search.shown, "new");
}
