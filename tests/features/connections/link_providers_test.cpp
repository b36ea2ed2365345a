#include "features/connections/connections_panel_model.h"
#include "features/connections/link_providers.h"

#include "core/store/collections/refresh_groups.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

LinkedEntity link(const char *id, const char *sourceKind, const char *state = "established")
{
    LinkedEntity value;
    value.id = QString::fromLatin1(id);
    value.entityType = QStringLiteral("task");
    value.entityId = value.id + QStringLiteral("-item");
    value.title = value.id;
    value.sourceKind = QString::fromLatin1(sourceKind);
    value.relationshipState = QString::fromLatin1(state);
    return value;
}

Backlink backlink(const char *id)
{
    Backlink value;
    value.linkId = QString::fromLatin1(id);
    value.sourceType = QStringLiteral("note");
    value.sourceId = QStringLiteral("n9");
    value.canonicalId = value.sourceId;
    value.relationshipState = QStringLiteral("established");
    return value;
}

// Answers what the test sets, counting the requests of each kind.
class ScriptedLinks final : public LinkRepository {
public:
    QCoro::Task<int> suggestionCount(QString, QString, CancelToken) override
    {
        ++countRequests;
        co_return serviceCount;
    }
    QCoro::Task<LinksPage> entityLinks(QString, QString, CancelToken) override
    {
        ++linkRequests;
        co_return links;
    }
    QCoro::Task<CursorPage<Backlink>> backlinks(QString, QString, CancelToken, int) override
    {
        ++backlinkRequests;
        co_return incoming;
    }
    QCoro::Task<std::vector<LinkedEntity>> suggestions(QString, QString, CancelToken) override
    {
        co_return suggested;
    }
    QCoro::Task<> deleteLink(QString) override { co_return; }

    LinksPage links;
    CursorPage<Backlink> incoming;
    std::vector<LinkedEntity> suggested;
    int serviceCount = 0;
    int linkRequests = 0;
    int backlinkRequests = 0;
    int countRequests = 0;
};

class LinkProvidersTest : public ::testing::Test {
protected:
    ConnectionsSummary summary()
    {
        auto watched = m_container.listen(connectionsSummaryProvider(m_item), [](const auto &, const auto &) {});
        m_scheduler.runUntilIdle();
        return watched.read();
    }

    VirtualScheduler m_scheduler;
    std::shared_ptr<ScriptedLinks> m_links = std::make_shared<ScriptedLinks>();
    ProviderContainer m_container{m_scheduler, {linkRepositoryProvider.overrideWithValue(
                                                   std::shared_ptr<LinkRepository>(m_links))}};
    const EntityReference m_item{QStringLiteral("note"), QStringLiteral("n1")};
};

TEST_F(LinkProvidersTest, SummaryCountsEstablishedLinksOnce)
{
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
    for (const Case &c : {Case{2, 12, 2, 0}, Case{5, 12, 12, 1}, Case{5, 4, 5, 1}}) {
        m_links->suggested.clear();
        for (int i = 0; i < c.inferred; ++i)
            m_links->suggested.push_back(link("m", "system", "inferred"));
        m_links->suggested.push_back(link("e", "system"));
        m_links->serviceCount = c.service;
        m_links->countRequests = 0;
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
