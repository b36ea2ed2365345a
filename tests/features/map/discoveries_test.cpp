// What the Found view makes of the service's discoveries: which item each found connection is
// listed under, and the period's texts.

#include "features/map/discoveries.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Splits "type:id" at the first colon; everything after it is the id, further colons included. The
// canonical id equals the id, so two ends are the same item when their keys are equal.
DiscoveryEndpoint end(const char *key, bool completed = false)
{
    DiscoveryEndpoint endpoint;
    endpoint.entityType = QString::fromLatin1(key).section(u':', 0, 0);
    endpoint.entityId = QString::fromLatin1(key).section(u':', 1);
    endpoint.canonicalId = endpoint.entityId;
    endpoint.isCompleted = completed;
    return endpoint;
}

// The weight is the same for each connection, so it cannot decide a grouping.
FoundConnection found(const char *id, DiscoveryEndpoint source, DiscoveryEndpoint target)
{
    return {QString::fromLatin1(id), std::move(source), std::move(target), 0.5};
}

TEST(DiscoveriesTest, FoundConnectionsGoUnderTheItemTheyShare)
{
    struct Case {
        const char *name;
        std::vector<FoundConnection> page;
        // The groups known before this page, by connection id.
        QHash<QString, QString> previous;
        QHash<QString, QString> groups;
    };
    // In the first case project:p is in A and B and heads both, while C shares nothing and falls
    // to its source. In the last, D could go under project:p, shared with A, or task:t5, shared
    // with E. The earlier grouping of A decides for project:p, and E, which has no such end, goes
    // under task:t5.
    const std::vector<Case> cases = {
        {"the shared end first, then the first named",
         {found("A", end("project:p"), end("task:t1")), found("B", end("project:p"), end("task:t2")),
          found("C", end("task:t3"), end("task:t4"))},
         {},
         {{"A", "project:p"}, {"B", "project:p"}, {"C", "task:t3"}}},
        {"open before completed", {found("A", end("task:t1", true), end("task:t2"))}, {}, {{"A", "task:t2"}}},
        {"a person before a note", {found("A", end("note:n1"), end("person:ada"))}, {}, {{"A", "person:ada"}}},
        {"joins the end grouped before",
         {found("A", end("project:p"), end("task:t1")), found("D", end("task:t5"), end("project:p")),
          found("E", end("task:t5"), end("task:t6"))},
         {{"A", "project:p"}},
         {{"A", "project:p"}, {"D", "project:p"}, {"E", "task:t5"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(groupFoundConnections(c.page, c.previous), c.groups) << c.name;
}

TEST(DiscoveriesTest, ThePeriodInDaysAndTheCount)
{
    // A fixed moment instead of the clock keeps the day counts the same on each run.
    const DateTime now = DateTime::fromMillisecondsSinceEpoch(1'800'000'000'000, true);
    const auto hoursAgo = [&](std::int64_t hours) {
        return std::optional(DateTime::fromMillisecondsSinceEpoch(now.millisecondsSinceEpoch() - hours * 3'600'000, true));
    };
    // Without a start the period is 7 days. 36 hours are a day and a half and count as 2, 3 hours
    // still count as 1, and 548 days are cut to 365.
    EXPECT_EQ(foundWindowDays(std::nullopt, now), 7);
    EXPECT_EQ(foundWindowDays(hoursAgo(36), now), 2);
    EXPECT_EQ(foundWindowDays(hoursAgo(3), now), 1);
    EXPECT_EQ(foundWindowDays(hoursAgo(24 * 548), now), 365);
    EXPECT_EQ(foundCountLabel(1234, true), QStringLiteral("1,234+"));
    EXPECT_EQ(foundCountLabel(12, false), QStringLiteral("12"));
}

} // namespace
} // namespace quellory::testing
