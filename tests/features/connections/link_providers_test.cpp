/*
 * Reads the connection providers through a real container whose link repository is replaced by a
 * scripted one, so answers and request counts are set by hand. Nothing loads until the virtual
 * scheduler runs, so each check follows a drain of it. The tests cover how the summary counts
 * links and possible matches, and which refreshes send the requests again.
 */
#include "features/connections/connections_panel_model.h"
#include "features/connections/public/link_providers.h"

#include "core/store/collections/refresh_groups.h"
#include "platform/async/scheduler.h"
#include "tests/features/connections/scripted_links.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

class LinkProvidersTest : public ::testing::Test {
protected:
    ConnectionsSummary summary()
    {
        // The handle has to stay in scope across the drain: it is the listener for the load and
        // the thing read afterwards.
        auto watched = m_container.listen(connectionsSummaryProvider(m_item), [](const auto &, const auto &) {});
        m_scheduler.runUntilIdle();
        return watched.read();
    }

    VirtualScheduler m_scheduler;
    std::shared_ptr<ScriptedLinks> m_links = std::make_shared<ScriptedLinks>();
    // Built from the two members above it, so it must stay declared after them.
    ProviderContainer m_container{m_scheduler, {linkRepositoryProvider.overrideWithValue(
                                                   std::shared_ptr<LinkRepository>(m_links))}};
    const EntityReference m_item{QStringLiteral("note"), QStringLiteral("n1")};
};

TEST_F(LinkProvidersTest, SummaryCountsEstablishedLinksOnce)
{
    // Four outgoing links less the structural one give 3; the incoming A repeats an outgoing A and
    // adds nothing.
    m_links->links.links = {link("A", "manual"), link("B", "system"), link("C", "manual"), link("S", "structural")};
    m_links->incoming.items = {backlink("A")};
    const ConnectionsSummary counted = summary();
    EXPECT_TRUE(counted.loaded);
    EXPECT_EQ(counted.establishedCount, 3);
    EXPECT_TRUE(counted.possibleMatchesListed);
    EXPECT_FALSE(counted.hasMore);
    EXPECT_FALSE(counted.hasError);
}

TEST_F(LinkProvidersTest, PossibleMatchesAskTheServiceOnlyPastThree)
{
    struct Case {
        int inferred;
        int service;
        int expected;
        int countRequests;
    };
    // With 2 inferred the list answers alone. With 5 the service is asked once and the larger
    // number wins: 12 over 5, but 5 over 4.
    for (const Case &c : {Case{2, 12, 2, 0}, Case{5, 12, 12, 1}, Case{5, 4, 5, 1}}) {
        m_links->suggested.clear();
        for (int i = 0; i < c.inferred; ++i)
            m_links->suggested.push_back(link("m", "system", "inferred"));
        // An established entry among the suggestions must not count: the first case expects 2, not
        // 3.
        m_links->suggested.push_back(link("e", "system"));
        m_links->serviceCount = c.service;
        m_links->countRequests = 0;
        // The container outlives each case, so both providers are dropped or the previous case's
        // answers would be read.
        m_container.invalidate(entitySuggestionsProvider);
        m_container.invalidate(suggestionsCountProvider);
        EXPECT_EQ(summary().possibleMatchCount, c.expected) << c.inferred << " inferred";
        EXPECT_EQ(m_links->countRequests, c.countRequests) << c.inferred << " inferred";
    }
}

TEST_F(LinkProvidersTest, RefreshingAnItemAndTheSyncReloadItsLinks)
{
    auto links = m_container.listen(entityLinksProvider(m_item), [](const auto &, const auto &) {});
    auto incoming = m_container.listen(entityBacklinksProvider(m_item), [](const auto &, const auto &) {});
    m_scheduler.runUntilIdle();
    ASSERT_EQ(m_links->linkRequests, 1);

    m_links->links.links = {link("A", "manual")};
    refreshEntityConnections(m_container, m_item.entityType, m_item.entityId);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(m_links->linkRequests, 2);
    EXPECT_EQ(m_links->backlinkRequests, 2);
    // The handle taken before the refresh shows the new list without listening again.
    EXPECT_EQ(links.read().value().links.size(), 1);

    // Another item's refresh leaves this one alone.
    refreshEntityConnections(m_container, QStringLiteral("task"), QStringLiteral("t1"));
    m_scheduler.runUntilIdle();
    EXPECT_EQ(m_links->linkRequests, 2);

    // After a sync that touched links, by name.
    RefreshRegistry registry;
    registerLinkProviders(registry);
    (*registry.invalidator(QStringLiteral("entityLinksProvider")))(m_container);
    (*registry.invalidator(QStringLiteral("entityBacklinksProvider")))(m_container);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(m_links->linkRequests, 3);
    EXPECT_EQ(m_links->backlinkRequests, 3);
}

} // namespace
} // namespace quellory
