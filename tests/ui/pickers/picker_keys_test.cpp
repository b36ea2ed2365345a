// Driving a picker list from the keyboard: wrapping, a highlight left past the rows, type-ahead
// onto the best match, centring the highlighted row, and the project list's ranking wait.
#include "ui/pickers/picker_keys.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(PickerKeys, TheHighlightWrapsAtBothEnds)
{
    struct Case {
        int highlight, delta, rows, expected;
    };
    // The result is the remainder of highlight + delta by rows, brought up to zero or more: 6 + 1
    // over 3 rows is 7 mod 3 = 1, while -3 - 1 = -4 leaves -1 in C++ and has to become 2. A
    // highlight outside the rows is therefore a legal input.
    for (const Case &c : {Case{0, -1, 5, 4}, Case{4, 1, 5, 0}, Case{2, 1, 5, 3}, Case{6, 1, 3, 1}, Case{6, -1, 3, 2},
                          Case{0, -1, 1, 0}, Case{-3, -1, 3, 2}})
        EXPECT_EQ(wrappedHighlight(c.highlight, c.delta, c.rows), c.expected)
            << c.highlight << " + " << c.delta << " over " << c.rows;
}

TEST(PickerKeys, KeysReadTheRowsShownNow)
{
    QStringList rows{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                     QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")};
    std::vector<int> chosen, revealed;
    // The rows come through a callback that reads the local list by reference, so reassigning rows
    // below is what the navigation sees at the next key. The other two callbacks record the index
    // chosen and the index scrolled into view.
    PickerListNavigation list({[&] { return rows; }, [&](int i) { chosen.push_back(i); },
                               [&](int i) { revealed.push_back(i); }});
    PickerKeyHandlers keys;
    list.registerWith(keys);
    for (int i = 0; i < 6; ++i)
        keys.next();
    EXPECT_EQ(list.highlight(), 6);

    // The rows shrank to three under the highlight: choosing picks nothing, the next key wraps.
    rows = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Highlight 6 is still held but has no row among three, so it must not reach the choose
    // callback.
    keys.choose();
    EXPECT_TRUE(chosen.empty());
    // 6 + 1 = 7 and 7 mod 3 = 1. The step starts from the old highlight; clamping it to the last
    // row first would give 0.
    keys.next();
    EXPECT_EQ(list.highlight(), 1);
    keys.choose();
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(revealed.back(), 1);

    // No rows: nothing moves, nothing scrolls, nothing is chosen.
    rows.clear();
    // Taken before the keys, so that a scroll made with no rows would show as a larger count.
    const std::size_t reveals = revealed.size();
    keys.previous();
    keys.next();
    keys.choose();
    EXPECT_EQ(list.highlight(), 1);
    EXPECT_EQ(revealed.size(), reveals);
    EXPECT_EQ(chosen.size(), 1u);
}

TEST(PickerKeys, BestMatchScoresAndRanks)
{
    const QStringList labels{QStringLiteral("Design"), QStringLiteral("Code review"), QStringLiteral("Ideas")};
    // "ideas" holds "dea", not "des": only Design scores.
    EXPECT_EQ(matchScore(labels[0], QStringLiteral("des")), 2);
    EXPECT_EQ(matchScore(labels[1], QStringLiteral("des")), 0);
    EXPECT_EQ(matchScore(labels[2], QStringLiteral("des")), 0);
    // The scores seen here are 2 for a label that starts with the query, 1 for one that holds it
    // further in, and 0 for neither.
    EXPECT_EQ(matchScore(labels[2], QStringLiteral("dea")), 1);
    EXPECT_EQ(matchScore(QString(), QStringLiteral("x")), 0);

    struct Case {
        QStringList labels;
        const char *query;
        int best;
        const char *why;
    };
    const Case cases[] = {
        {labels, "des", 0, "a prefix"},
        {{QStringLiteral("Design review"), QStringLiteral("Design")}, "design", 1, "equal beats a prefix"},
        {{QStringLiteral("Errands"), QStringLiteral("Home"), QStringLiteral("Homework")}, "  HOME ", 1,
         "trimmed and lower-cased query"},
        {{QStringLiteral("Homework"), QStringLiteral("Homestead")}, "home", 0, "ties go to the first"},
        {{QStringLiteral("Work"), QStringLiteral("Homework")}, "ewo", 1, "contains"},
        {labels, "zzz", 0, "no match"},
        {labels, "   ", 0, "empty query"},
    };
    // Index 0 is returned for a match on the first row, for no match and for an empty query alike,
    // so the index alone does not say that anything matched.
    for (const Case &c : cases)
        EXPECT_EQ(bestMatchIndex(c.labels, QString::fromLatin1(c.query)), c.best) << c.why;
}

TEST(PickerKeys, ABuildMovesAPendingHighlightToTheBestMatch)
{
    QStringList rows;
    PickerListNavigation list({[&] { return rows; }, {}, {}});
    // queryChanged() raises the pending flag, and built() uses it up on the first list that has
    // rows. Without the flag a rebuild leaves the highlight where it was.
    list.queryChanged();
    list.built({}, QStringLiteral("ide"));
    EXPECT_TRUE(list.highlightPending()) << "an empty list keeps the flag";
    rows = {QStringLiteral("Design"), QStringLiteral("Ideas")};
    list.built(rows, QStringLiteral("ide"));
    EXPECT_FALSE(list.highlightPending());
    EXPECT_EQ(list.highlight(), 1);
    list.built(rows, QStringLiteral("des")); // not pending: the highlight stays
    EXPECT_EQ(list.highlight(), 1);
}

TEST(PickerKeys, PriorityTypeAhead)
{
    struct Case {
        const char *query;
        std::optional<int> row;
    };
    // Case is ignored but blanks are kept: "lo " matches nothing, unlike the trimmed query of
    // bestMatchIndex(). No match is nullopt, so row 0 stays free to mean a match.
    for (const Case &c : {Case{"M", 1}, Case{"l", 2}, Case{"hi", 0}, Case{"med", 1}, Case{"x", std::nullopt},
                          Case{"", std::nullopt}, Case{"lo ", std::nullopt}})
        EXPECT_EQ(priorityTypeAhead(QString::fromLatin1(c.query)), c.row) << c.query;
}

TEST(PickerKeys, TheHighlightedRowIsCentredWithinTheScrollRange)
{
    EXPECT_EQ(pickerRowHeight(true), 44);
    EXPECT_EQ(pickerRowHeight(false), 36);
    // The target is the row's centre less half the viewport: 10 * 44 + 22 - 100 = 362. A scroll
    // range of 300 cuts that to 300, and row 1 at height 36 gives 36 + 18 - 100 = -46, raised to
    // 0.
    EXPECT_DOUBLE_EQ(rowScrollTarget(10, 44, 200, 1000), 362);
    EXPECT_DOUBLE_EQ(rowScrollTarget(10, 44, 200, 300), 300);
    EXPECT_DOUBLE_EQ(rowScrollTarget(1, 36, 200, 300), 0);
}

TEST(PickerKeys, ARankingCountsOnlyWithinItsWait)
{
    VirtualScheduler scheduler;
    RankingWait early(scheduler);
    ASSERT_TRUE(early.start(true, true));
    // One millisecond inside the wait. The second wait below advances by exactly 300, which
    // already counts as too late.
    scheduler.advance(std::chrono::milliseconds(299));
    EXPECT_TRUE(early.deliver()) << "in time: the list is reordered";
    EXPECT_FALSE(early.waiting());
    EXPECT_FALSE(early.deliver()) << "one ranking per wait";

    RankingWait late(scheduler);
    ASSERT_TRUE(late.start(true, true));
    scheduler.advance(std::chrono::milliseconds(300));
    EXPECT_FALSE(late.deliver()) << "too late: the list keeps its order";

    RankingWait typed(scheduler);
    ASSERT_TRUE(typed.start(true, true));
    typed.stop(); // the user typed
    EXPECT_FALSE(typed.deliver());

    RankingWait refused(scheduler);
    EXPECT_FALSE(refused.start(false, true)) << "without permission to rank";
    EXPECT_FALSE(refused.start(true, false)) << "without a subject";
    // The refused starts must leave no timer behind. The count also shows that stop() cancelled
    // the timer of typed, since the clock has not moved after that wait began.
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

} // namespace
} // namespace quellory
