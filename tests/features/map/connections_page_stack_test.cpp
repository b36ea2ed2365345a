// The register of open connections-map pages: covered pages are told once, and the container's
// release leaves the register empty and marked disposed.
#include "features/map/connections_page_stack.h"

#include "platform/async/scheduler.h"

#include <QSet>

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(ConnectionsPageStackTest, PagesStackAndEachIsCoveredForTheFirstTimeOnce)
{
    ConnectionsPageStack stack;
    EXPECT_TRUE(stack.push(QStringLiteral("map")).isEmpty());
    EXPECT_EQ(stack.push(QStringLiteral("focus:a")), QStringList{QStringLiteral("map")});
    EXPECT_EQ(stack.push(QStringLiteral("focus:b")), QStringList{QStringLiteral("focus:a")})
        << "the map was covered before";
    EXPECT_EQ(stack.pages(), (QStringList{"map", "focus:a", "focus:b"}));
    EXPECT_TRUE(stack.isCovered(QStringLiteral("map")));
    EXPECT_FALSE(stack.isCovered(QStringLiteral("focus:b")));
    stack.remove(QStringLiteral("focus:b"));
    EXPECT_EQ(stack.pages(), (QStringList{"map", "focus:a"}));
}

// A page hears when it is first covered and when it is on top again, and stays covered until it
// takes itself back; a page that closes under the top one changes nothing for the others.
TEST(ConnectionsPageStackTest, APageIsToldWhenCoveredAndWhenOnTopAgain)
{
    ConnectionsPageStack stack;
    QStringList told;
    const auto push = [&](const char *page) {
        stack.push(QString::fromLatin1(page), [&told, page] { told << QString::fromLatin1(page); });
    };
    push("map");
    push("focus:a");
    push("focus:b");
    EXPECT_EQ(told, (QStringList{"map", "focus:a"}));

    told.clear();
    stack.remove(QStringLiteral("focus:b"));
    EXPECT_EQ(told, QStringList{"focus:a"});
    EXPECT_TRUE(stack.isCovered(QStringLiteral("focus:a"))) << "until it takes itself back";
    EXPECT_FALSE(stack.uncover(QStringLiteral("map"))) << "only the page on top";
    EXPECT_TRUE(stack.uncover(QStringLiteral("focus:a")));
    EXPECT_FALSE(stack.uncover(QStringLiteral("focus:a"))) << "once";
    EXPECT_FALSE(stack.isCovered(QStringLiteral("focus:a")));
    EXPECT_TRUE(stack.isCovered(QStringLiteral("map")));

    told.clear();
    push("focus:c");
    stack.remove(QStringLiteral("focus:a"));
    EXPECT_EQ(told, QStringList{"focus:a"}) << "covered again, then gone from under the top";
    EXPECT_EQ(stack.pages(), (QStringList{"map", "focus:c"}));
    told.clear();
    stack.remove(QStringLiteral("focus:c"));
    EXPECT_EQ(told, QStringList{"map"});
    EXPECT_TRUE(stack.uncover(QStringLiteral("map")));
    EXPECT_FALSE(stack.isCovered(QStringLiteral("map")));
}

// A move that replaced the window's history makes the next page before the old ones go: the pages
// no longer in the history leave then, and the caller hears whether the top one was among them.
TEST(ConnectionsPageStackTest, PagesGoneFromTheHistoryLeaveWhenAskedAndTellWhetherTheTopWent)
{
    ConnectionsPageStack stack;
    QSet<QString> history{QStringLiteral("map"), QStringLiteral("focus:a")};
    const auto push = [&](const char *page) {
        const QString name = QString::fromLatin1(page);
        stack.push(name, {}, [&history, name] { return history.contains(name); });
    };
    push("map");
    push("focus:a");
    EXPECT_FALSE(stack.dropClosed()) << "both still in the history";
    EXPECT_EQ(stack.pages(), (QStringList{"map", "focus:a"}));

    history.clear();
    EXPECT_TRUE(stack.dropClosed());
    EXPECT_TRUE(stack.pages().isEmpty());
    EXPECT_FALSE(stack.isCovered(QStringLiteral("map")));

    history = {QStringLiteral("focus:b")};
    push("map");
    push("focus:b");
    stack.push(QStringLiteral("unplaced"));
    EXPECT_FALSE(stack.dropClosed()) << "the top page, placed nowhere, stays";
    EXPECT_EQ(stack.pages(), (QStringList{"focus:b", "unplaced"}));
}

TEST(ConnectionsPageStackTest, ReleasingTheProviderEmptiesTheStackAndMarksItDisposed)
{
    VirtualScheduler scheduler;
    auto container = std::make_unique<ProviderContainer>(scheduler);
    const auto stack = container->read(connectionsPageStackProvider);
    ASSERT_TRUE(stack);
    EXPECT_FALSE(stack->disposed());
    EXPECT_EQ(container->read(connectionsPageStackProvider), stack) << "one stack per container";
    stack->push(QStringLiteral("map"));
    stack->push(QStringLiteral("focus:a"));
    container.reset();
    EXPECT_TRUE(stack->disposed());
    EXPECT_TRUE(stack->pages().isEmpty());
    EXPECT_FALSE(stack->isCovered(QStringLiteral("map")));
    EXPECT_TRUE(stack->push(QStringLiteral("late")).isEmpty());
    EXPECT_TRUE(stack->pages().isEmpty()) << "a disposed stack takes no pages";
}

} // namespace
} // namespace quellory
