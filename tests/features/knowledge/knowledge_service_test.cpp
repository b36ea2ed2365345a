// The knowledge repository, providers and mutations over the stand-in service (real HTTP): what is
// sent, how the loaded lists follow the answers, and what a refusal or an offline write leaves.

#include "features/knowledge/public/knowledge_providers.h"
#include "platform/providers/held_subscription.h"
#include "tests/features/organisation/organisation_service_fixture.h"

namespace quellory::testing {
namespace {

class KnowledgeServiceTest : public OrganisationServiceTest {
protected:
    KnowledgeServiceTest() { m_client->addInterceptor(m_outbox); }

    Json addItem(const char *id, const char *subject, Json extra = Json::object())
    {
        Json row{{"id", id},           {"user_id", m_userId.toStdString()}, {"category", "work"},
                 {"entity_type", "fact"}, {"subject", subject},             {"content", "About " + std::string(subject)},
                 {"confidence", 0.9},  {"mention_count", 2},               {"is_active", true},
                 {"last_accessed_at", "2026-01-01T00:00:00Z"}};
        row.update(extra);
        return add("knowledge_entities", row);
    }
    Json addPatch(const char *id, const char *operation, Json proposed, Json extra = Json::object())
    {
        Json row{{"id", id},
                 {"user_id", m_userId.toStdString()},
                 {"entity_id", nullptr},
                 {"operation", operation},
                 {"proposed_content", std::move(proposed)},
                 {"description", "A proposal"},
                 {"confidence", 0.6},
                 {"status", "pending"}};
        row.update(extra);
        return add("knowledge_patches", row);
    }

    std::shared_ptr<KnowledgeRepository> repository() { return container().read(knowledgeRepositoryProvider); }
    KnowledgeMutations &mutations() { return container().notifier(knowledgeMutationsProvider); }

    template <typename P> void watch(const P &provider)
    {
        m_watches.push_back(holdSubscription(container().listen(provider, [](const auto &, const auto &) {})));
    }
    template <typename P> bool loaded(const P &provider)
    {
        return settle([&] {
            const auto state = container().read(provider);
            return state.hasValue() && !state.isLoading();
        });
    }
    QStringList entityIds()
    {
        QStringList ids;
        for (const auto &entity : container().notifier(knowledgeEntitiesProvider).current())
            ids << entity->id;
        return ids;
    }
    QStringList patchIds()
    {
        QStringList ids;
        for (const auto &patch : container().notifier(pendingPatchesProvider).current())
            ids << patch->id;
        return ids;
    }

    std::shared_ptr<OutboxNextWrite> m_outbox = std::make_shared<OutboxNextWrite>();
    std::vector<std::shared_ptr<void>> m_watches;
};

TEST_F(KnowledgeServiceTest, ReadsItemsSummaryAndProposals)
{
    addItem("k1", "Acme", {{"is_pinned", true}, {"pinned_at", "2026-01-02T00:00:00Z"}});
    add("knowledge_entities", Json{{"id", "k2"}, {"user_id", m_userId.toStdString()}, {"category", "people"},
                                   {"entity_type", "person"}, {"subject", "Sam"}, {"content", "Colleague"},
                                   {"confidence", 1}, {"mention_count", 2.0}, {"is_active", true},
                                   {"last_accessed_at", "2026-01-01T00:00:00Z"}});
    addPatch("p1", "Update", Json{{"subject", "Acme"}});

    const auto items = runToEnd(repository()->entities());
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isPinned);
    const KnowledgeEntity &plain = *items[1];
    EXPECT_EQ(plain.confidence, 1.0);
    EXPECT_EQ(plain.mentionCount, 2);
    EXPECT_EQ(plain.schemaVersion, 1);
    EXPECT_TRUE(plain.attributes.empty());
    EXPECT_FALSE(plain.isPinned);
    EXPECT_FALSE(plain.pinnedAt);

    const ProfileSummaryResponse summary = runToEnd(repository()->profileSummary());
    ASSERT_EQ(summary.coreFacts.size(), 1);
    EXPECT_EQ(summary.coreFacts[0]->entityId, QStringLiteral("k1"));

    const auto patches = runToEnd(repository()->patches());
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(patches[0]->operation, QStringLiteral("Update")) << "held as written";
    EXPECT_FALSE(patches[0]->entityId);
    EXPECT_EQ(runToEnd(repository()->patchStats()).pendingCount, 1);
}

TEST_F(KnowledgeServiceTest, ABadItemFailsTheWholeList)
{
    addItem("k1", "Acme");
    addItem("k2", "Broken", {{"category", "hobbies"}});
    const ApiError unreadable = apiFailureOf(repository()->entities());
    EXPECT_EQ(unreadable.message, QStringLiteral("The server response could not be read."));
    m_service.entities().update(QStringLiteral("knowledge_entities"), m_userId, QStringLiteral("k2"),
                                Json{{"category", nullptr}});
    apiFailureOf(repository()->entities());
}

TEST_F(KnowledgeServiceTest, PinRepliesWithTheItemAndReloadsTheSummary)
{
    addItem("k1", "Acme");
    watch(knowledgeEntitiesProvider);
    watch(profileSummaryProvider);
    ASSERT_TRUE(loaded(knowledgeEntitiesProvider));
    ASSERT_TRUE(loaded(profileSummaryProvider));
    EXPECT_TRUE(container().read(profileSummaryProvider).value().coreFacts.isEmpty());

    const KnowledgeEntity pinned =
        runToEnd(mutations().togglePin(*container().notifier(knowledgeEntitiesProvider).current()[0]));
    EXPECT_TRUE(pinned.isPinned);
    EXPECT_TRUE(container().notifier(knowledgeEntitiesProvider).current()[0]->isPinned);
    EXPECT_EQ(container().read(profileSummaryProvider).value().coreFacts.size(), 1)
        << "the summary was fetched again before the pin returned";
    EXPECT_TRUE(writesSent().contains(QStringLiteral("POST /knowledge/entities/k1/pin ")));

    const KnowledgeEntity unpinned = runToEnd(mutations().togglePin(pinned));
    EXPECT_FALSE(unpinned.isPinned);
    EXPECT_TRUE(writesSent().contains(QStringLiteral("DELETE /knowledge/entities/k1/pin ")));

    // A refused pin changes nothing and is logged.
    LogCapture log;
    failNext("POST", "/knowledge/entities/k1/pin");
    apiFailureOf(mutations().togglePin(unpinned));
    EXPECT_FALSE(container().notifier(knowledgeEntitiesProvider).current()[0]->isPinned);
    EXPECT_TRUE(log.contains(QStringLiteral("[KnowledgeMutations] Failed to toggle pin: ")));
}

TEST_F(KnowledgeServiceTest, DeleteVanishesAtOnceAndComesBackWhenRefused)
{
    addItem("k1", "Acme");
    addItem("k2", "Home");
    watch(knowledgeEntitiesProvider);
    ASSERT_TRUE(loaded(knowledgeEntitiesProvider));

    failNext("DELETE", "/knowledge/entities/k1");
    auto refused = mutations().deleteEntity(QStringLiteral("k1"));
    EXPECT_EQ(entityIds(), QStringList{QStringLiteral("k2")}) << "gone before the service answered";
    apiFailureOf(std::move(refused));
    EXPECT_TRUE(settle([&] { return entityIds() == QStringList({"k1", "k2"}); })) << "reloaded from the service";

    runToEnd(mutations().deleteEntity(QStringLiteral("k1")));
    EXPECT_EQ(entityIds(), QStringList{QStringLiteral("k2")});
    EXPECT_FALSE(m_service.entities().current(QStringLiteral("knowledge_entities"), m_userId, QStringLiteral("k1")));
}

TEST_F(KnowledgeServiceTest, ReviewRemovesTheProposalAndAddsOnlyAnApprovedItem)
{
    addItem("k1", "Acme");
    addPatch("p1", "create", Json{{"category", "people"}, {"subject", "Sam"}, {"content", "Colleague"}});
    addPatch("p2", "create", Json{{"category", "work"}, {"subject", "Beta"}});
    addPatch("p3", "delete", Json::object(), {{"entity_id", "k1"}});
    watch(knowledgeEntitiesProvider);
    watch(pendingPatchesProvider);
    ASSERT_TRUE(loaded(knowledgeEntitiesProvider));
    ASSERT_TRUE(loaded(pendingPatchesProvider));

    const auto approved = runToEnd(mutations().reviewPatch(QStringLiteral("p1"), ReviewAction::approve));
    ASSERT_TRUE(approved);
    EXPECT_EQ(approved->subject, QStringLiteral("Sam"));
    EXPECT_EQ(patchIds(), (QStringList{"p2", "p3"}));
    EXPECT_EQ(entityIds(), (QStringList{"k1", approved->id}));
    EXPECT_TRUE(writesSent().contains(QStringLiteral("POST /knowledge/patches/p1 {\"action\":\"approve\"}")));

    EXPECT_FALSE(runToEnd(mutations().reviewPatch(QStringLiteral("p2"), ReviewAction::reject)));
    EXPECT_EQ(patchIds(), QStringList{QStringLiteral("p3")});
    EXPECT_EQ(entityIds().size(), 2) << "a rejection adds nothing";

    // An approval answered with null removes the proposal and adds nothing.
    EXPECT_FALSE(runToEnd(mutations().reviewPatch(QStringLiteral("p3"), ReviewAction::approve)));
    EXPECT_TRUE(patchIds().isEmpty());
    EXPECT_EQ(entityIds().size(), 2);
}

TEST_F(KnowledgeServiceTest, RefusedAndOfflineReviewsKeepTheProposal)
{
    addPatch("p1", "create", Json{{"subject", "Sam"}});
    watch(pendingPatchesProvider);
    ASSERT_TRUE(loaded(pendingPatchesProvider));

    LogCapture log;
    failNext("POST", "/knowledge/patches/p1");
    const ApiError refused = apiFailureOf(mutations().reviewPatch(QStringLiteral("p1"), ReviewAction::approve));
    EXPECT_EQ(refused.statusCode, 503);
    EXPECT_EQ(patchIds(), QStringList{QStringLiteral("p1")});
    EXPECT_TRUE(log.contains(QStringLiteral("[KnowledgeMutations] Failed to review patch: ")));

    m_outbox->armed = true;
    const ApiError queued = apiFailureOf(mutations().reviewPatch(QStringLiteral("p1"), ReviewAction::approve));
    EXPECT_EQ(queued.message, QStringLiteral("OFFLINE_QUEUED"));
    EXPECT_EQ(patchIds(), QStringList{QStringLiteral("p1")});

    // Sent again, the same request goes through.
    runToEnd(mutations().reviewPatch(QStringLiteral("p1"), ReviewAction::approve));
    EXPECT_TRUE(patchIds().isEmpty());
}

TEST_F(KnowledgeServiceTest, ClearAllReloadsEveryListBeforeAnsweringTheCount)
{
    addItem("k1", "Acme", {{"is_pinned", true}});
    addPatch("p1", "create", Json{{"subject", "Sam"}});
    watch(knowledgeEntitiesProvider);
    watch(pendingPatchesProvider);
    watch(profileSummaryProvider);
    ASSERT_TRUE(loaded(knowledgeEntitiesProvider));
    ASSERT_TRUE(loaded(pendingPatchesProvider));
    ASSERT_TRUE(loaded(profileSummaryProvider));

    LogCapture log;
    failNext("DELETE", "/knowledge/entities/all");
    apiFailureOf(mutations().clearAll());
    EXPECT_EQ(entityIds(), QStringList{QStringLiteral("k1")}) << "nothing reloaded after a refusal";
    EXPECT_TRUE(log.contains(QStringLiteral("[KnowledgeMutations] Failed to clear knowledge: ")));

    EXPECT_EQ(runToEnd(mutations().clearAll()), 1);
    EXPECT_TRUE(entityIds().isEmpty());
    EXPECT_TRUE(patchIds().isEmpty());
    const ProfileSummaryResponse summary = container().read(profileSummaryProvider).value();
    EXPECT_TRUE(summary.summary.isEmpty());
    EXPECT_TRUE(summary.coreFacts.isEmpty());
}

TEST_F(KnowledgeServiceTest, SilentRefreshLeavesAnEqualListAloneAndReplacesAnError)
{
    addItem("k1", "Acme");
    int changes = 0;
    const auto watching = container().listen(knowledgeEntitiesProvider, [&](const auto &, const auto &) { ++changes; });
    ASSERT_TRUE(loaded(knowledgeEntitiesProvider));
    const int afterLoad = changes;
    runToEnd(container().notifier(knowledgeEntitiesProvider).silentRefresh());
    EXPECT_EQ(changes, afterLoad) << "an equal answer tells nobody";

    failNext("GET", "/knowledge/entities");
    runToEnd(container().notifier(knowledgeEntitiesProvider).refresh());
    EXPECT_TRUE(container().read(knowledgeEntitiesProvider).hasError());
    runToEnd(container().notifier(knowledgeEntitiesProvider).silentRefresh());
    const auto state = container().read(knowledgeEntitiesProvider);
    EXPECT_FALSE(state.hasError());
    EXPECT_EQ(entityIds(), QStringList{QStringLiteral("k1")});

    LogCapture log;
    failNext("GET", "/knowledge/entities");
    runToEnd(container().notifier(knowledgeEntitiesProvider).silentRefresh());
    EXPECT_EQ(entityIds(), QStringList{QStringLiteral("k1")});
    EXPECT_TRUE(log.contains(QStringLiteral("[KnowledgeEntitiesNotifier] Silent refresh failed: ")));
}

} // namespace
} // namespace quellory::testing
