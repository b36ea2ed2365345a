// The folding "Connections" section of an item's page: its header's count, when it opens by itself
// and when it stops listening.

#include "features/connections/item_connections_section_model.h"
#include "features/connections/public/link_providers.h"

#include "core/api/api_error.h"
#include "platform/async/scheduler.h"
#include "tests/features/connections/scripted_links.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Checks the header text of the "Connections" section from plain numbers, then the section's model
// over scripted links. The model waits on the virtual clock before it listens, reads the links and
// backlinks through the container, and from them sets its count and whether it unfolds. Folded, it
// doesn't listen; unfolded, it does.
TEST(ItemConnectionsSectionTest, HeaderCountsConnectionsWithAPlusWhileMoreExist)
{
    struct Case {
        int established;
        int matches;
        bool hasMore;
        const char *text;
    };
    // The count is established plus matches, so 2 and 1 give "3 connections" and 1000 and 234 give
    // "1,234". With more to load, even 1 takes the plural, "1+ connections". A total of 0 shows no
    // number, even when more exist.
    for (const Case &c : {Case{0, 0, false, "Connections"}, Case{1, 0, false, "1 connection"},
                          Case{1, 0, true, "1+ connections"}, Case{2, 1, false, "3 connections"},
                          Case{1000, 234, false, "1,234 connections"}, Case{0, 0, true, "Connections"}}) {
        ConnectionsSummary summary{true, c.established, c.matches, true, c.hasMore, false};
        EXPECT_EQ(connectionsHeaderText(summary), QString::fromLatin1(c.text));
    }
}

class ConnectionsSectionTest : public ::testing::Test {
protected:
    std::unique_ptr<ItemConnectionsSectionModel> section(bool autoExpand = true)
    {
        // Auto-expand is set before the clock moves, so the model knows it by the time the first
        // links arrive.
        auto model = std::make_unique<ItemConnectionsSectionModel>(m_container, m_item);
        model->setAutoExpand(autoExpand);
        return model;
    }
    // 300 ms takes the model past its 250 ms wait; running idle then lets the loads it started
    // finish.
    void settle() { m_scheduler.advance(std::chrono::milliseconds(300)); m_scheduler.runUntilIdle(); }

    VirtualScheduler m_scheduler;
    std::shared_ptr<ScriptedLinks> m_links = std::make_shared<ScriptedLinks>();
    ProviderContainer m_container{m_scheduler, {linkRepositoryProvider.overrideWithValue(
                                                   std::shared_ptr<LinkRepository>(m_links))}};
    const EntityReference m_item{QStringLiteral("note"), QStringLiteral("n1")};
};

TEST_F(ConnectionsSectionTest, OpensByItselfOnlyWhereAllowedAndOnlyWithConnections)
{
    struct Case {
        const char *name;
        bool withLinks;
        bool autoExpand;
        bool expanded;
    };
    for (const Case &c : {Case{"nothing yet", false, true, false}, Case{"linked", true, true, true},
                          Case{"an area, linked", true, false, false}}) {
        SCOPED_TRACE(c.name);
        m_links->links.links.clear();
        if (c.withLinks)
            m_links->links.links = {link("A", "manual")};
        // The container outlives each case's model, so the links loaded for the previous case have
        // to be discarded.
        m_container.invalidate(entityLinksProvider);
        const auto model = section(c.autoExpand);
        EXPECT_EQ(model->headerText(), QStringLiteral("Connections"));
        EXPECT_FALSE(model->listening()); // not before 250 ms
        settle();
        EXPECT_EQ(model->expanded(), c.expanded);
        // The linked area stays folded yet still shows its count, so counting doesn't depend on
        // unfolding.
        EXPECT_EQ(model->headerText(), c.withLinks ? QStringLiteral("1 connection") : QStringLiteral("Connections"));
        // Folded, the count was read once.
        EXPECT_EQ(model->listening(), c.expanded);
    }
}

TEST_F(ConnectionsSectionTest, TheUsersChoiceHoldsAndAFailureKeepsTheLastGoodCount)
{
    m_links->links.links = {link("A", "manual"), link("B", "manual")};
    const auto model = section();
    settle();
    ASSERT_TRUE(model->expanded());
    ASSERT_EQ(model->headerText(), QStringLiteral("2 connections"));

    // The backlinks fail: the header keeps its count.
    m_links->incoming.items = {backlink("C")};
    m_links->backlinkFailure = std::make_exception_ptr(ApiError(QStringLiteral("Down")));
    m_container.invalidate(entityBacklinksProvider(m_item));
    m_scheduler.runUntilIdle();
    EXPECT_EQ(model->headerText(), QStringLiteral("2 connections"));

    model->toggle();
    EXPECT_FALSE(model->expanded());
    EXPECT_FALSE(model->listening());
    m_links->backlinkFailure = nullptr;
    // The links change while the section is folded by hand. Connections exist and auto-expand is
    // on, yet it must not unfold again by itself.
    m_container.invalidate(entityLinksProvider(m_item));
    m_scheduler.runUntilIdle();
    EXPECT_FALSE(model->expanded());

    // Unfolding resumes listening, and with the failure cleared the backlink is counted at last: A
    // and B plus C make 3.
    model->toggle();
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(model->expanded());
    EXPECT_TRUE(model->listening());
    EXPECT_EQ(model->headerText(), QStringLiteral("3 connections"));
}

} // namespace
} // namespace quellory
