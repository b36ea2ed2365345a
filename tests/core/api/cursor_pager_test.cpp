/*
 * Checks how a cursor-paged list is fetched, merged and reloaded, using a scripted service that
 * maps cursors to pages and records what was asked for. The first tests cover stepping over empty
 * pages and the merge by key; the later ones drive a CursorPager through loadFirst and loadMore.
 * The caller owns the shown page: loadMore reads it through one callback and hands back the merged
 * one through another. Actions queued to run during a fetch reproduce the races, such as a reload,
 * the pager's destruction or a second loadMore while the first is under way.
 */
#include "core/api/cursor_pager.h"

#include "tests/support/run_task.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace quellory {
namespace {

using Page = CursorPage<QString>;

// Without a second argument the page has no next cursor, which marks the end of the list.
Page page(std::vector<QString> items, std::optional<QString> next = std::nullopt)
{
    return Page{std::move(items), std::move(next)};
}

// A scripted service: pages by cursor ("" is the first), optional failures, optional holds that
// let a test act while a fetch is in flight.
struct FakeService {
    std::map<QString, Page> pages;
    // Failures still to be thrown per cursor. A cursor not listed gets a zero entry on first
    // look-up and so doesn't fail.
    std::map<QString, int> failuresLeft;
    std::vector<QString> fetched;
    // Each fetch takes at most one action from the front, so two queued actions act on two
    // successive fetches.
    std::deque<std::function<void()>> duringNextFetch;

    // The returned function keeps a pointer to this service, which must outlive the loads that use
    // it.
    PageFetch<QString> fetch()
    {
        return [this](std::optional<QString> cursor) { return serve(cursor.value_or(QString())); };
    }

    // The cursor is taken by value so that it lives in the coroutine frame; a reference could
    // dangle once the coroutine is suspended below.
    QCoro::Task<Page> serve(QString cursor)
    {
        // Recorded before any failure is thrown, so failed fetches count as well.
        fetched.push_back(cursor);
        if (!duringNextFetch.empty()) {
            auto action = std::move(duringNextFetch.front());
            // Removed before the suspension, so that another fetch started meanwhile can't pick up
            // the same action.
            duringNextFetch.pop_front();
            // The short sleep really suspends the coroutine, so the action runs from the event
            // loop while the load is waiting, not inside the call that started it.
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            action();
        }
        if (failuresLeft[cursor] > 0) {
            --failuresLeft[cursor];
            throw std::runtime_error("fetch failed");
        }
        // A copy: QCoro moves from an lvalue given to co_return.
        Page answer = pages.at(cursor);
        co_return answer;
    }
};

QCoro::Task<> nothingToWaitFor()
{
    co_return;
}

QString identity(const QString &item)
{
    return item;
}

TEST(FetchPagedWithCursor, StepsOverEmptyPages)
{
    struct Case {
        const char *name;
        std::map<QString, Page> pages;
        Page expected;
        std::size_t fetches;
    };
    // In the row with three empty pages, "" leads to c1, c1 to c2 and c2 to c3; the walk stops
    // after three fetches and returns c3, so the caller can go on from there. In the last row c1
    // points to itself, and following it would never end, so the cursor is dropped.
    const Case cases[] = {
        {"items at once", {{"", page({"a"}, "c1")}}, page({"a"}, "c1"), 1},
        {"empty last page", {{"", page({})}}, page({}), 1},
        {"one empty page skipped", {{"", page({}, "c1")}, {"c1", page({"a"})}}, page({"a"}), 2},
        {"three empty pages keep the third cursor",
         {{"", page({}, "c1")}, {"c1", page({}, "c2")}, {"c2", page({}, "c3")}},
         page({}, "c3"),
         3},
        {"a repeating cursor ends the list", {{"", page({}, "c1")}, {"c1", page({}, "c1")}}, page({}), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeService service{c.pages};
        EXPECT_EQ(testing::runToEnd(fetchPagedWithCursor<QString>(std::nullopt, service.fetch())),
                  c.expected);
        EXPECT_EQ(service.fetched.size(), c.fetches);
    }
}

TEST(FetchPagedWithCursor, FailuresAfterTheFirstFetch)
{
    FakeService service{{{"", page({}, "c1")}, {"c1", page({"a"})}}};
    // One failure for each of the next two calls. The first call has the flag set and returns the
    // empty page with c1, the cursor that failed, ready for another try; the second lets the
    // exception out.
    service.failuresLeft["c1"] = 2;
    EXPECT_EQ(testing::runToEnd(fetchPagedWithCursor<QString>(std::nullopt, service.fetch(), true)),
              page({}, "c1"));
    EXPECT_THROW(testing::runToEnd(fetchPagedWithCursor<QString>(std::nullopt, service.fetch(), false)),
                 std::runtime_error);
    // The flag covers later fetches only: when the very first one fails there is no page to give
    // back, so it throws even with true.
    service.failuresLeft[""] = 1;
    EXPECT_THROW(testing::runToEnd(fetchPagedWithCursor<QString>(std::nullopt, service.fetch(), true)),
                 std::runtime_error);
}

TEST(CursorPagerMerge, AppendsOnlyNewKeys)
{
    struct Case {
        const char *name;
        Page next;
        Page expected;
    };
    // The merged page takes the cursor of the new page, not n1. When a page that has items adds
    // none, the cursor is dropped, or the list could ask forever without growing; an empty page
    // proves no such repetition and keeps its cursor.
    const Case cases[] = {
        {"new items", page({"c", "d"}, "n2"), page({"a", "b", "c", "d"}, "n2")},
        {"shown items dropped", page({"b", "c"}, "n2"), page({"a", "b", "c"}, "n2")},
        {"only repeats end the list", page({"a", "b"}, "n2"), page({"a", "b"})},
        {"an empty page keeps its cursor", page({}, "n2"), page({"a", "b"}, "n2")},
        {"a key repeated within the page is kept once", page({"c", "c", "d"}), page({"a", "b", "c", "d"})},
    };
    const CursorPager<QString> pager(identity);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pager.merge(page({"a", "b"}, "n1"), c.next), c.expected);
    }
}

TEST(CursorPagerLoad, ReloadKeepsTheLoadedPageRuns)
{
    FakeService service{{{"", page({"a"}, "c1")}, {"c1", page({"b"}, "c2")}, {"c2", page({"c"})}}};
    CursorPager<QString> pager(identity);
    std::optional<Page> shown = testing::runToEnd(pager.loadFirst(service.fetch()));
    EXPECT_EQ(*shown, page({"a"}, "c1"));
    EXPECT_EQ(pager.generation(), 1);

    const auto current = [&] { return shown; };
    const auto publish = [&](Page merged) { shown = std::move(merged); };
    testing::runToEnd(pager.loadMore(current, publish, service.fetch(), nothingToWaitFor));
    EXPECT_EQ(*shown, page({"a", "b"}, "c2"));
    EXPECT_EQ(pager.pagesLoaded(), 2);
    EXPECT_FALSE(pager.isLoadingMore());

    // Forget the earlier fetches, so the check below sees the reload alone.
    service.fetched.clear();
    // Two pages were loaded, so the reload fetches two, "" and then c1, and ends with c2. Item "c"
    // stays unfetched, and the user keeps the length of list that was there before.
    EXPECT_EQ(testing::runToEnd(pager.loadFirst(service.fetch())), page({"a", "b"}, "c2"));
    EXPECT_EQ(service.fetched, (std::vector<QString>{"", "c1"}));
    EXPECT_EQ(pager.generation(), 2);
}

TEST(CursorPagerLoad, AFirstPageShowsEachKeyOnce)
{
    FakeService service{{{"", page({"a", "b", "a"}, "c1")}}};
    CursorPager<QString> pager(identity);
    EXPECT_EQ(testing::runToEnd(pager.loadFirst(service.fetch())), page({"a", "b"}, "c1"));
}

TEST(CursorPagerLoadMore, NothingToDoAtTheEndOrWithoutAPage)
{
    FakeService service;
    CursorPager<QString> pager(identity);
    int published = 0;
    const auto publish = [&](Page) { ++published; };
    // The first value has no page yet, the second has a page without a cursor; both must return
    // before fetching or publishing.
    for (const auto &current : {std::optional<Page>(), std::optional<Page>(page({"a"}))}) {
        testing::runToEnd(
            pager.loadMore([&] { return current; }, publish, service.fetch(), nothingToWaitFor));
    }
    EXPECT_EQ(published, 0);
    EXPECT_TRUE(service.fetched.empty());
}

TEST(CursorPagerLoadMore, AFailureClearsTheFlagAndPropagates)
{
    FakeService service{{{"c1", page({"b"})}}};
    service.failuresLeft["c1"] = 1;
    CursorPager<QString> pager(identity);
    std::optional<Page> shown = page({"a"}, "c1");
    const auto current = [&] { return shown; };
    const auto publish = [&](Page merged) { shown = std::move(merged); };
    EXPECT_THROW(testing::runToEnd(pager.loadMore(current, publish, service.fetch(), nothingToWaitFor)),
                 std::runtime_error);
    // A flag left set would make the retry below return at once, as a load already under way does.
    EXPECT_FALSE(pager.isLoadingMore());
    EXPECT_EQ(pager.pagesLoaded(), 1);
    testing::runToEnd(pager.loadMore(current, publish, service.fetch(), nothingToWaitFor));
    EXPECT_EQ(*shown, page({"a", "b"}));
}

TEST(CursorPagerLoadMore, AReloadDuringTheFetchMakesItTryOnceMoreFromTheNewState)
{
    FakeService service{{{"c1", page({"old-b"}, "c2")}, {"r1", page({"new-b"})}}};
    CursorPager<QString> pager(identity);
    std::optional<Page> shown = page({"a"}, "c1");
    int reloadsAwaited = 0;
    // The list reloads while the first load-more is on its way; the reload shows a new cursor.
    service.duringNextFetch.push_back([&] {
        pager.reset();
        shown = page({"new-a"}, "r1");
    });
    const auto current = [&] { return shown; };
    const auto publish = [&](Page merged) { shown = std::move(merged); };
    const auto waitForReload = [&] {
        ++reloadsAwaited;
        return nothingToWaitFor();
    };
    testing::runToEnd(pager.loadMore(current, publish, service.fetch(), waitForReload));
    EXPECT_EQ(reloadsAwaited, 1);
    EXPECT_EQ(*shown, page({"new-a", "new-b"}));
    EXPECT_EQ(service.fetched, (std::vector<QString>{"c1", "r1"}));
    // The reset puts the count back to one page and the successful attempt adds one.
    EXPECT_EQ(pager.pagesLoaded(), 2);
}

TEST(CursorPagerLoadMore, GivesUpAfterTwoSupersededAttempts)
{
    FakeService service{{{"c1", page({"b"}, "c2")}}};
    CursorPager<QString> pager(identity);
    const std::optional<Page> shown = page({"a"}, "c1");
    // One reset for each of the two attempts, so neither result is still valid when it arrives and
    // loadMore ends with PagerSupersededError.
    for (int i = 0; i < 2; ++i)
        service.duringNextFetch.push_back([&] { pager.reset(); });
    int published = 0;
    EXPECT_THROW(testing::runToEnd(pager.loadMore([&] { return shown; }, [&](Page) { ++published; },
                                                  service.fetch(), nothingToWaitFor)),
                 PagerSupersededError);
    EXPECT_EQ(published, 0);
    EXPECT_EQ(pager.pagesLoaded(), 1);
}

TEST(CursorPagerLoadMore, StopsQuietlyWhenThePagerGoesAway)
{
    FakeService service{{{"c1", page({"b"})}}};
    auto pager = std::make_unique<CursorPager<QString>>(identity);
    const std::optional<Page> shown = page({"a"}, "c1");
    // This reset belongs to the unique_ptr and destroys the pager, unlike the reset() of the pager
    // in the tests above. The suspended loadMore then resumes without its object and must finish
    // with neither a publish nor an exception.
    service.duringNextFetch.push_back([&] { pager.reset(); });
    int published = 0;
    testing::runToEnd(pager->loadMore([&] { return shown; }, [&](Page) { ++published; }, service.fetch(),
                                      nothingToWaitFor));
    EXPECT_EQ(published, 0);
}

TEST(CursorPagerLoadMore, IsSingleFlight)
{
    FakeService service{{{"c1", page({"b"})}}};
    CursorPager<QString> pager(identity);
    std::optional<Page> shown = page({"a"}, "c1");
    bool secondFinishedEarly = false;
    service.duringNextFetch.push_back([&] {
        EXPECT_TRUE(pager.isLoadingMore());
        auto second =
            pager.loadMore([&] { return shown; }, [](Page) { ADD_FAILURE() << "second load-more published"; },
                           service.fetch(), nothingToWaitFor);
        // A second load has to finish without suspending, so its task is ready as soon as the call
        // returns; had it waited for the first, this would be false.
        secondFinishedEarly = second.isReady();
    });
    testing::runToEnd(pager.loadMore([&] { return shown; }, [&](Page merged) { shown = std::move(merged); },
                                     service.fetch(), nothingToWaitFor));
    EXPECT_TRUE(secondFinishedEarly);
    EXPECT_EQ(service.fetched.size(), 1u);
    EXPECT_EQ(*shown, page({"a", "b"}));
}

} // namespace
} // namespace quellory
