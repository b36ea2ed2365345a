/*
 * Checks the decision whether a cached collection must be fetched again, made from its metadata, a
 * synced flag, the current time and a maximum age.
 */
#include "core/store/collection_staleness.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// Times in the table are offsets in milliseconds from this fixed value, so the system clock plays
// no part.
constexpr qint64 kNow = 1'700'000'000'000;

CollectionMetaData meta(std::optional<qint64> fetchedAt, bool complete = true,
                        std::optional<QString> cursor = std::nullopt)
{
    CollectionMetaData data;
    data.type = QStringLiteral("task");
    data.fetchedAt = fetchedAt;
    data.complete = complete;
    data.cursor = std::move(cursor);
    return data;
}

TEST(CollectionStaleness, DecidesFromMetadataSyncAndAge)
{
    struct Case {
        const char *name;
        std::optional<CollectionMetaData> meta;
        bool synced;
        bool stale;
    };
    // Missing metadata, a missing fetch time, and an incomplete collection with a cursor are stale
    // even when synced; otherwise synced overrides age. Incompleteness or a cursor alone does not
    // matter. The limit is inclusive: 300 s is 300,000 ms, still fresh, and 300,001 is stale. A
    // future fetch time gives a negative age, hence fresh.
    const Case cases[] = {
        {"no metadata", std::nullopt, false, true},
        {"no metadata though synced", std::nullopt, true, true},
        {"unfinished catch-up though synced", meta(kNow, false, QStringLiteral("c1")), true, true},
        {"incomplete without cursor, fresh", meta(kNow, false), false, false},
        {"complete with cursor, fresh", meta(kNow, true, QStringLiteral("c1")), false, false},
        {"never fetched though synced", meta(std::nullopt), true, true},
        {"synced and old", meta(kNow - 3'600'000), true, false},
        {"exactly max age", meta(kNow - 300'000), false, false},
        {"one millisecond past max age", meta(kNow - 300'001), false, true},
        {"fetched in the future", meta(kNow + 1'000), false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isCollectionStale(c.meta, c.synced, kNow, 300s), c.stale) << c.name;
}

} // namespace
} // namespace quellory
