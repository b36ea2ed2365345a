/*
 * Checks the two orders in which collection rows are listed. Hand-written rows pin down the exact
 * sequence, including missing and mistyped fields. A parameterized test then checks both
 * comparison functions against the laws that std::sort demands, on random rows rich in ties.
 * Breaking one of those laws makes sorting undefined behavior, which a few fixed examples could
 * easily miss.
 */
#include "core/store/collection_row_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace quellory {
namespace {

using Less = std::function<bool(const Json &, const Json &)>;

std::vector<std::string> ids(const std::vector<Json> &rows)
{
    std::vector<std::string> result;
    // A row without an id would show up as an empty string instead of throwing.
    for (const Json &row : rows)
        result.push_back(row.value("id", std::string{}));
    return result;
}

TEST(CollectionRowOrder, PositionThenRecencyOrdersByOwnKeyOfEachRow)
{
    // b is pinned and recently edited: its key is its updated_at, whichever side of a comparison it
    // is on. c's updated_at is newest of all but it is not pinned, so only its created_at counts.
    std::vector<Json> rows = {
        {{"id", "a"}, {"sort_order", 1}, {"created_at", "2024-01-02"}},
        {{"id", "b"},
         {"sort_order", 1},
         {"is_pinned", true},
         {"created_at", "2023-01-01"},
         {"updated_at", "2024-01-03"}},
        {{"id", "c"}, {"sort_order", 1}, {"created_at", "2024-01-01"}, {"updated_at", "2025-01-01"}},
        {{"id", "d"}, {"sort_order", 0.5}, {"created_at", "2020-01-01"}},
        {{"id", "e"}, {"created_at", "2020-01-01"}},                      // missing sort_order = 0
        {{"id", "f"}, {"sort_order", "7"}, {"created_at", "2019-01-01"}}, // not a number = 0
        {{"id", "g"}, {"sort_order", 1}},                                 // missing date = oldest
        {{"id", "h"}, {"sort_order", 1}, {"created_at", "2024-01-01"}},   // tie with c: by id
    };
    orderByPositionThenRecency(rows);
    // Position comes first: e and f count as 0, and e is newer; d follows with 0.5. At position 1
    // the newest key leads: b with 2024-01-03, a with 2024-01-02, then c and h, both 2024-01-01
    // and split by id. Undated g comes last.
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"e", "f", "d", "b", "a", "c", "h", "g"}));
}

TEST(CollectionRowOrder, PositionThenCreatedOrdersOldestFirstThenById)
{
    std::vector<Json> rows = {
        {{"id", "b"}, {"sort_order", 2}, {"created_at", "2024-01-01"}},
        {{"id", "a"}, {"sort_order", 2}, {"created_at", "2024-01-01"}},
        {{"id", "c"}, {"sort_order", 2}, {"created_at", "2023-01-01"}},
        {{"id", "d"}, {"sort_order", 2}},
        {{"id", "e"}, {"created_at", "2030-01-01"}},
        {{"id", "f"}, {"sort_order", -1}, {"created_at", "2030-01-01"}},
    };
    orderByPositionThenCreated(rows);
    // Position -1 puts f first and a missing position counts as 0 for e, whatever their dates.
    // Within position 2 the undated d counts as oldest, c is from 2023, and a and b share a date,
    // so the id decides.
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"f", "e", "d", "c", "a", "b"}));
}

// Rows drawn from a small pool of values, so ties on every key happen often and pinned and
// unpinned rows meet with crossed dates.
std::vector<Json> randomRows(std::mt19937 &random, int count)
{
    // The empty entry means the date field is left out of the row, not that it is stored as empty
    // text.
    const std::vector<std::string> dates = {"", "2024-01-01", "2024-01-02", "2024-01-03"};
    // Both ends are included, so a pick is one of four values and can index dates directly.
    std::uniform_int_distribution<int> pick(0, 3);
    std::vector<Json> rows;
    for (int index = 0; index < count; ++index) {
        Json row = Json::object();
        // With 24 rows and seven ids, ids repeat, so the final tie-break by id can itself end in a
        // tie.
        row["id"] = "r" + std::to_string(index % 7);
        // About a quarter of the rows get no position; the others get 0 or 1. A missing position
        // thus often meets an explicit 0, which must compare as equal.
        if (pick(random) != 0)
            row["sort_order"] = pick(random) % 2;
        if (pick(random) % 2 == 0)
            row["is_pinned"] = true;
        if (const auto &date = dates[static_cast<std::size_t>(pick(random))]; !date.empty())
            row["created_at"] = date;
        if (const auto &date = dates[static_cast<std::size_t>(pick(random))]; !date.empty())
            row["updated_at"] = date;
        rows.push_back(std::move(row));
    }
    return rows;
}

struct OrderCase {
    const char *name;
    Less less;
    // GoogleTest finds this function by argument lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const OrderCase &order, std::ostream *out) { *out << order.name; }
};

class CollectionRowOrderLaws : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CollectionRowOrderLaws, IsStrictWeakOrderingOnRandomRows)
{
    const Less less = GetParam().less;
    // The fixed seed repeats the same rows on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20240517);
    // The triple loop visits 24 * 24 * 24 = 13,824 combinations a round, so raising the row count
    // costs far more than adding rounds.
    for (int round = 0; round < 10; ++round) {
        const std::vector<Json> rows = randomRows(random, 24);
        for (const Json &a : rows) {
            ASSERT_FALSE(less(a, a)) << a.dump();
            for (const Json &b : rows) {
                ASSERT_FALSE(less(a, b) && less(b, a)) << a.dump() << " " << b.dump();
                // Two rows are equivalent when neither goes before the other. That relation has to
                // be transitive too, and a comparison that picks its date key by looking at both
                // rows, not at each row alone, would typically fail here.
                const bool equivalentAB = !less(a, b) && !less(b, a);
                for (const Json &c : rows) {
                    if (less(a, b) && less(b, c)) {
                        ASSERT_TRUE(less(a, c)) << a.dump() << " " << b.dump() << " " << c.dump();
                    }
                    const bool equivalentBC = !less(b, c) && !less(c, b);
                    if (equivalentAB && equivalentBC) {
                        ASSERT_TRUE(!less(a, c) && !less(c, a)) << a.dump() << " " << c.dump();
                    }
                }
            }
        }
        std::vector<Json> sorted = rows;
        // Sorting comes after the laws have been asserted for these rows, because std::sort may
        // run out of bounds with a comparison that breaks them.
        std::sort(sorted.begin(), sorted.end(), less);
        ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less));
        // Any input order gives the same order up to equivalent rows.
        std::vector<Json> reversed(rows.rbegin(), rows.rend());
        std::sort(reversed.begin(), reversed.end(), less);
        // std::sort does not keep the order of equivalent rows, so the two results are compared
        // through the ordering and not row by row for equality.
        for (std::size_t index = 0; index < sorted.size(); ++index)
            ASSERT_FALSE(less(sorted[index], reversed[index]) || less(reversed[index], sorted[index]));
    }
}

// The last argument turns the case's name into part of the test name, so the names must be unique
// and made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Orders, CollectionRowOrderLaws,
                         ::testing::Values(OrderCase{"Recency", positionThenRecencyLess},
                                           OrderCase{"Created", positionThenCreatedLess}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace quellory
