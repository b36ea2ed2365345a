// Writing links: the requests the repository sends for them, and what the item lists show while
// a hand-made link is created, refused or kept in the outbox.

#include "features/connections/public/link_mutations.h"
#include "features/connections/public/link_providers.h"
#include "features/connections/public/link_repository.h"

#include "core/api/api_error.h"
#include "core/store/collections/refresh_groups.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/features/connections/scripted_links.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Tests link writing at two levels. The first fixture runs the real repository over a fake
// transport and inspects the request that went out: method, body, query and flags. The second runs
// LinkMutations over scripted links while a subscription keeps the source's list live, then
// compares the rows shown and the number of reloads. Answers are scripted before the call that
// uses them, and runToEnd() drives a task to its result or rethrows its failure.
std::optional<Json> bodyOf(const RequestOptions &request)
{
    // get_if gives null when the body is of another kind, so a request without JSON yields nullopt
    // and can't be mistaken for one that sent a JSON null.
    if (const auto *json = std::get_if<JsonBody>(&request.body))
        return json->value;
    return std::nullopt;
}

class LinkRequestsTest : public ::testing::Test {
protected:
    // Names the most recent request, so it has to be checked before the next call is made.
    const RequestOptions &sent() const { return m_transport->lastRequest(); }

    VirtualScheduler m_scheduler;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> m_client =
        std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
    // Built from the client and the scheduler, and the client from the transport, so this
    // declaration order matters.
    ServiceLinkRepository m_repository{m_client, std::make_shared<MissingRouteTracker>(m_scheduler)};
};

TEST_F(LinkRequestsTest, RemovingALinkIsNeverKeptInTheOutbox)
{
    // Queued, the delete would replay later while the panel already said it failed.
    m_transport->once(HttpMethod::del, QStringLiteral("/links/l1"), FakeTransport::Answer::empty(204));
    // The 204 carries no body, so the call has to finish without trying to parse one.
    runToEnd(m_repository.deleteLink(QStringLiteral("l1")));
    EXPECT_EQ(sent().method, HttpMethod::del);
    EXPECT_TRUE(sent().extras.flag(QStringLiteral("neverOfflineQueue")));
}

TEST_F(LinkRequestsTest, CreatingSendsAllSixKeysAndDeclinesTheAppliedAnswer)
{
    // The answer has no relation_type, even for the pass that sent one; reading it back must not
    // require that key.
    const Json created{{"id", "l9"},        {"source_type", "task"}, {"source_id", "t1"},
                       {"target_type", "note"}, {"target_id", "n1"}, {"link_type", "related"},
                       {"created_at", "2026-01-02T03:04:05.000Z"}};
    // Runs once without a relation and once with one. Each pass scripts its own answer, since
    // once() serves a single request.
    for (const std::optional<QString> &relation : {std::optional<QString>(), std::optional(QStringLiteral("references"))}) {
        m_transport->once(HttpMethod::post, QStringLiteral("/links"), FakeTransport::Answer::json(created, 201));
        const EntityLink link = runToEnd(m_repository.createLink(
            {QStringLiteral("task"), QStringLiteral("t1"), QStringLiteral("note"), QStringLiteral("n1"),
             QStringLiteral("related"), relation}));
        EXPECT_EQ(link.id, QStringLiteral("l9"));
        // Without a relation the key is still sent, as null. Leaving it out would make five keys
        // and fail the comparison.
        EXPECT_EQ(bodyOf(sent()), (Json{{"source_type", "task"}, {"source_id", "t1"}, {"target_type", "note"},
                                        {"target_id", "n1"}, {"link_type", "related"},
                                        {"relation_type", relation ? Json(relation->toStdString()) : Json()}}));
        EXPECT_TRUE(sent().extras.flag(QStringLiteral("declineAppliedAnswer")));
    }
}

TEST_F(LinkRequestsTest, PossibleMatchesPageTwentyAtATimeWithAWeightCursor)
{
    // The rows differ in id alone. Weight and entity are the same for all of them, so the id is
    // what tells two rows apart, both in the page and in the cursor.
    const auto matches = [](int count) {
        Json rows = Json::array();
        for (int i = 0; i < count; ++i)
            rows.push_back({{"id", "s" + std::to_string(i)}, {"entity_type", "note"}, {"entity_id", "n"},
                            {"title", "Match"}, {"link_type", "related"}, {"source_kind", "system"},
                            {"weight", 0.5}, {"relationship_state", "inferred"}, {"feedback_verdict", nullptr}});
        return rows;
    };
    struct Case {
        int answered;
        std::size_t items;
        std::optional<QString> cursor;
    };
    // The repository asks for one row more than a page holds. When 21 come back, the extra row
    // proves there is more: it is cut off, and the cursor is the weight and id of the 20th row,
    // "0.5:s19". Exactly 20 rows, or 3, mean the end, so there is no cursor.
    for (const Case &c : {Case{21, 20, QStringLiteral("0.5:s19")}, Case{20, 20, std::nullopt}, Case{3, 3, std::nullopt}}) {
        SCOPED_TRACE(c.answered);
        m_transport->once(HttpMethod::get, QStringLiteral("/links/suggestions"),
                          FakeTransport::Answer::json(matches(c.answered)));
        const CursorPage<LinkedEntity> page = runToEnd(
            m_repository.possibleMatches(QStringLiteral("task"), QStringLiteral("t1"), {}, QStringLiteral("0.7:s0")));
        EXPECT_EQ(page.items.size(), c.items);
        EXPECT_EQ(page.nextCursor, c.cursor);
        // The caller's cursor goes out unchanged, and the limit is 21 although a page shows 20.
        EXPECT_EQ(sent().query, (QueryParameters{{"entity_type", "task"}, {"entity_id", "t1"}, {"all", "true"},
                                                 {"limit", "21"}, {"cursor", "0.7:s0"}, {"include_finished", "true"}}));
    }
}

TEST_F(LinkRequestsTest, FeedbackCarriesAReasonOnlyWithARejection)
{
    const Json applied{{"relationship_state", "established"}, {"verdict", "confirmed"}, {"applied", true}};
    struct Case {
        const char *verdict;
        std::optional<QString> reason;
        std::optional<Json> body; // none: refused before sending
    };
    // A reason is accepted with "rejected". With "neutral" or "confirmed" it is an argument error,
    // raised before any request is made.
    const std::vector<Case> cases = {
        {"confirmed", std::nullopt, Json{{"verdict", "confirmed"}}},
        {"rejected", QStringLiteral("wrong_person"), Json{{"verdict", "rejected"}, {"reason", "wrong_person"}}},
        {"neutral", QStringLiteral("wrong_person"), std::nullopt},
        {"confirmed", QStringLiteral("wrong_person"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.verdict);
        // Forgets the previous cases' requests, so an empty list below proves that this case sent
        // nothing.
        m_transport->clearRequests();
        if (!c.body) {
            EXPECT_THROW(runToEnd(m_repository.sendFeedback(QStringLiteral("r1"), QString::fromLatin1(c.verdict),
                                                             c.reason)),
                         std::invalid_argument);
            EXPECT_TRUE(m_transport->requests().empty());
            continue;
        }
        m_transport->once(HttpMethod::post, QStringLiteral("/graph/relationships/r1/feedback"),
                          FakeTransport::Answer::json(applied));
        runToEnd(m_repository.sendFeedback(QStringLiteral("r1"), QString::fromLatin1(c.verdict), c.reason));
        EXPECT_EQ(bodyOf(sent()), c.body);
    }

    // An answer without a boolean "applied" counts as a failure.
    m_transport->once(HttpMethod::post, QStringLiteral("/graph/relationships/r1/feedback"),
                      FakeTransport::Answer::json(Json{{"applied", "yes"}}));
    // The verdict is valid here and has no reason, so the failure can only come from the answer,
    // where "applied" is a string. The type of the exception is left open.
    EXPECT_ANY_THROW(runToEnd(m_repository.sendFeedback(QStringLiteral("r1"), QStringLiteral("neutral"), std::nullopt)));
}

class LinkMutationsTest : public ::testing::Test {
protected:
    // Lets pending loads finish first, so the value read is the settled list and not one about to
    // be replaced.
    LinksPage sourceLinks()
    {
        m_scheduler.runUntilIdle();
        return m_sourceLinks.read().value();
    }

    VirtualScheduler m_scheduler;
    std::shared_ptr<ScriptedLinks> m_links = std::make_shared<ScriptedLinks>();
    ProviderContainer m_container{m_scheduler, {linkRepositoryProvider.overrideWithValue(
                                                   std::shared_ptr<LinkRepository>(m_links))}};
    const EntityReference m_source{QStringLiteral("task"), QStringLiteral("t1")};
    const EntityReference m_target{QStringLiteral("note"), QStringLiteral("n1")};
    // Being listened to is what makes an invalidated list load again, which the reload counts
    // below rely on. It is declared last because it needs the container and m_source, and so it is
    // also released first.
    ProviderSubscription<AsyncValue<LinksPage>> m_sourceLinks =
        m_container.listen(entityLinksProvider(m_source), [](const auto &, const auto &) {});
};

TEST_F(LinkMutationsTest, ACreatedLinkShowsAtOnceAndGoesOnlyWhenRefused)
{
    m_links->links.links = {link("old", "manual")};
    m_container.invalidate(entityLinksProvider(m_source));
    ASSERT_EQ(sourceLinks().links.size(), 1);
    // Write answers now wait for the scheduler. That leaves a gap between the call and its answer
    // in which the optimistic row can be observed.
    m_links->answerLater = &m_scheduler;
    struct Case {
        const char *name;
        std::exception_ptr failure;
        bool throws;
        bool rowStays; // the optimistic row, until the links next reload
        int reloads;
    };
    // Success reloads the list once, which replaces the optimistic row. A queued write has nothing
    // to reload yet, so the row stays as the sign of it. A refusal takes the row out again without
    // a reload and passes the error on.
    const std::vector<Case> cases = {
        {"accepted", nullptr, false, false, 1},
        {"kept in the outbox", std::make_exception_ptr(ApiError(QString::fromLatin1(ApiError::offlineQueuedCode))),
         false, true, 0},
        {"refused", std::make_exception_ptr(ApiError(QStringLiteral("Conflict"))), true, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the loaded list with its one link. Without this, the optimistic row left by
        // the queued case would still be there for the refused one.
        m_container.invalidate(entityLinksProvider(m_source));
        sourceLinks();
        // Read after that load, so the difference counts the reloads caused by the create.
        const int before = m_links->linkRequests;
        m_links->writeFailure = c.failure;
        const CreateLinkRequest request{m_source.entityType, m_source.entityId, m_target.entityType,
                                        m_target.entityId, QStringLiteral("related"), QStringLiteral("references")};
        // The task is kept and not run to its end yet; the list is read while the answer is still
        // outstanding.
        auto created = LinkMutations(m_container).create(request, QStringLiteral("Trip notes"));
        // Shown before the service answers.
        const LinksPage shown = m_sourceLinks.read().value();
        // The old link plus the optimistic one, which goes to the front and already carries the
        // title and relation the user chose.
        ASSERT_EQ(shown.links.size(), 2);
        EXPECT_TRUE(isOptimisticLinkId(shown.links.front().id));
        EXPECT_EQ(shown.links.front().title, QStringLiteral("Trip notes"));
        EXPECT_EQ(shown.links.front().relationType, QStringLiteral("references"));
        EXPECT_EQ(shown.links.front().sourceKind, QStringLiteral("manual"));
        m_scheduler.runUntilIdle();
        if (c.throws) {
            EXPECT_THROW(runToEnd(std::move(created)), ApiError);
        } else {
            const std::optional<EntityLink> answer = runToEnd(std::move(created));
            // A queued create ends normally but with no link, because the service hasn't made one
            // yet. Callers can't take a normal return as proof of a link.
            EXPECT_EQ(answer.has_value(), !c.failure);
        }
        const LinksPage after = sourceLinks();
        EXPECT_EQ(m_links->linkRequests - before, c.reloads);
        const bool optimisticShown = std::ranges::any_of(
            after.links, [](const LinkedEntity &row) { return isOptimisticLinkId(row.id); });
        EXPECT_EQ(optimisticShown, c.rowStays);
    }
}

TEST_F(LinkMutationsTest, AFailedRemovalOrVerdictReloadsNothing)
{
    // Finishes the first load, so that it isn't counted below.
    sourceLinks();
    const RelationshipFeedbackTarget target{QStringLiteral("r1"), m_source, m_target, QStringLiteral("Trip"), false};
    // The accepted pass runs first, which is why the first two recorded writes at the end are its
    // removal and its verdict.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "accepted");
        m_links->writeFailure = fails ? std::make_exception_ptr(ApiError(QStringLiteral("Down"))) : nullptr;
        const int before = m_links->linkRequests;
        if (fails) {
            // Both failures reach the caller as ApiError and aren't swallowed.
            EXPECT_THROW(runToEnd(LinkMutations(m_container).unlink(QStringLiteral("l1"), m_source, m_target)), ApiError);
            EXPECT_THROW(runToEnd(LinkMutations(m_container).sendFeedback(target, QStringLiteral("rejected"), {})),
                         ApiError);
        } else {
            runToEnd(LinkMutations(m_container).unlink(QStringLiteral("l1"), m_source, m_target));
            runToEnd(LinkMutations(m_container).sendFeedback(target, QStringLiteral("rejected"), {}));
        }
        sourceLinks();
        // Two accepted writes cause two loads of the source's links; two failed ones cause none.
        EXPECT_EQ(m_links->linkRequests - before, fails ? 0 : 2);
    }
    EXPECT_EQ(m_links->writes.mid(0, 2), (QStringList{"delete l1", "r1 rejected"}));
}

TEST_F(LinkMutationsTest, APairReloadsTheGraphOnce)
{
    // Declared before the registry and the container because the invalidator refers to it.
    int graphReloads = 0;
    auto registry = std::make_shared<RefreshRegistry>();
    registry->setInvalidator(QStringLiteral("graphDataProvider"), [&graphReloads](ProviderContainer &) { ++graphReloads; });
    // A container of its own, since the registry with the counting invalidator has to be given
    // when it is built.
    ProviderContainer container(m_scheduler, {linkRepositoryProvider.overrideWithValue(std::shared_ptr<LinkRepository>(m_links)),
                                              refreshRegistryProvider.overrideWithValue(registry)});
    // The pair has two ends, but the graph is shared by both. Refreshing it for the source and
    // again for the target would count 2.
    invalidateLinkPair(container, m_source, m_target);
    EXPECT_EQ(graphReloads, 1);
}

} // namespace
} // namespace quellory
