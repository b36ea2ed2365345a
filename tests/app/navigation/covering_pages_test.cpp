#include "app/router/covering_pages.h"

#include "test_router.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The counter follows the router's current page through pushes, pops and goes, and never drops
// below 0 however often a page stops being current.
TEST(CoveringPageCounterTest, CountsTheCurrentSettingsPageOnly)
{
    auto router = testing::makeAppRouter(QStringLiteral("/tasks/today"));
    CoveringPageCounter counter;
    const auto follow = [&] {
        counter.follow(router->current().page);
        return counter.count();
    };
    EXPECT_EQ(follow(), 0);
    router->push(QStringLiteral("/settings"));
    EXPECT_EQ(follow(), 1);
    router->push(QStringLiteral("/settings/sidebar"));
    EXPECT_EQ(follow(), 1) << "the covered settings page stopped counting";
    router->push(QStringLiteral("/tasks/abc"));
    EXPECT_EQ(follow(), 0);
    router->pop();
    EXPECT_EQ(follow(), 1);
    router->go(QStringLiteral("/tasks/inbox"));
    EXPECT_EQ(follow(), 0);
    EXPECT_FALSE(counter.follow(router->current().page));
    EXPECT_EQ(counter.count(), 0);
}

} // namespace
} // namespace quellory
