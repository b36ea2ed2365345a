// The link repository against the stand-in service over loopback HTTP.

#include "features/connections/public/link_repository.h"

#include "core/api/api_error.h"
#include "core/api/api_request.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_user.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QSet>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;
using nlohmann::ordered_json;

// Each test gets its own service, user and repository, with a note n1 filed in project p1 and a
// task t1 in no project. Many expected counts rest on that: n1 has one structural link before a
// test adds anything, t1 has none.
class LinkRepositoryServiceTest : public ::testing::Test {
protected:
    LinkRepositoryServiceTest()
    {
        // The service must be running before the user is registered, and the client that comes
        // back is the one the repository sends through.
        m_service.start();
        const testing::StandInUser ada = testing::registerStandInUser(m_service);
        m_userId = ada.id;
        m_client = ada.client;
        m_repository = std::make_shared<ServiceLinkRepository>(m_client, std::make_shared<MissingRouteTracker>(m_scheduler));
        add("projects", "p1", {{"name", "Launch"}});
        add("notes", "n1", {{"title", "Kick-off notes"}, {"project_id", "p1"}});
        add("tasks", "t1", {{"title", "Plan [@Ada](person:x1) launch"}});
    }

    // Writes straight into the service's store under the test user, so no request is made and none
    // shows up in the request log.
    void add(const char *kind, const char *id, ordered_json fields)
    {
        fields["id"] = id;
        m_service.entities().create(QString::fromLatin1(kind), m_userId, fields);
    }

    // A link as the service itself stores it.
    QString seedLink(const QString &sourceType, const QString &sourceId, const QString &targetType,
                     const QString &targetId, const char *sourceKind, const char *state)
    {
        // Stored directly because the tests need to choose the source kind and state themselves,
        // such as an inferred link found by the system. No weight is set, which the paging test
        // relies on.
        const ordered_json row = m_service.entities().create(
            QStringLiteral("links"), m_userId,
            {{"source_type", sourceType.toStdString()}, {"source_id", sourceId.toStdString()},
             {"target_type", targetType.toStdString()}, {"target_id", targetId.toStdString()},
             {"link_type", "related"}, {"relation_type", "references"}, {"source_kind", sourceKind},
             {"relationship_state", state}, {"explanation", nullptr}, {"context_snippet", "named here"}});
        return QString::fromStdString(row.at("id").get<std::string>());
    }

    // Goes through the public route instead of the store, so the service itself decides the state
    // and source kind of the link. Returns the id the service gave it.
    QString createLink(const char *sourceType, const char *sourceId, const char *targetType, const char *targetId)
    {
        const Json body = toJson(CreateLinkRequest{QString::fromLatin1(sourceType), QString::fromLatin1(sourceId),
                                                   QString::fromLatin1(targetType), QString::fromLatin1(targetId),
                                                   QStringLiteral("related"), std::nullopt});
        const Json answer =
            runToEnd(sendApiRequestForJson(m_client, apiRequest(HttpMethod::post, QStringLiteral("/links"), body)));
        return QString::fromStdString(answer.at("id").get<std::string>());
    }

    // Raw query strings in the order of the log. The prefix also catches longer paths:
    // /links/suggestions would include any route below it.
    QStringList queriesOf(const QString &pathPrefix) const
    {
        QStringList queries;
        for (const LoggedRequest &request : m_service.requestLog()) {
            if (request.path.startsWith(pathPrefix))
                queries << request.query;
        }
        return queries;
    }

    StandInService m_service;
    VirtualScheduler m_scheduler;
    QString m_userId;
    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<ServiceLinkRepository> m_repository;
};

TEST_F(LinkRepositoryServiceTest, LinksOfAnItemWithItsStructure)
{
    const QString linkId = createLink("note", "n1", "task", "t1");
    const LinksPage page = runToEnd(m_repository->entityLinks(QStringLiteral("note"), QStringLiteral("n1"), {}));
    // One link was created; the second comes from the project_id of n1. The stored link is listed
    // first and the structural one after it, which the indexes below depend on.
    ASSERT_EQ(page.links.size(), 2);
    EXPECT_FALSE(page.hasMore);
    const LinkedEntity &manual = page.links[0];
    EXPECT_EQ(manual.id, linkId);
    EXPECT_EQ(manual.entityType, QStringLiteral("task"));
    EXPECT_EQ(manual.sourceKind, QStringLiteral("manual"));
    EXPECT_EQ(manual.relationshipState, QStringLiteral("established"));
    // The mention markup comes through untouched; turning it into plain text is not the
    // repository's part.
    EXPECT_EQ(manual.title, QStringLiteral("Plan [@Ada](person:x1) launch"));
    const LinkedEntity &structure = page.links[1];
    EXPECT_EQ(structure.sourceKind, QStringLiteral("structural"));
    EXPECT_EQ(structure.entityType, QStringLiteral("project"));
    EXPECT_EQ(structure.title, QStringLiteral("Launch"));

    // The other end sees it as an incoming link.
    const CursorPage<Backlink> incoming =
        runToEnd(m_repository->backlinks(QStringLiteral("task"), QStringLiteral("t1"), {}, 0));
    // Only the created link arrives at t1, seen from the other side: the title is now that of the
    // note.
    ASSERT_EQ(incoming.items.size(), 1u);
    EXPECT_EQ(incoming.items[0].linkId, linkId);
    EXPECT_EQ(incoming.items[0].title, QStringLiteral("Kick-off notes"));
    EXPECT_EQ(incoming.nextCursor, std::nullopt);
}

TEST_F(LinkRepositoryServiceTest, IncomingLinksComeTwentyAtATime)
{
    // 25 sources are one full page of 20 and a rest of 5.
    for (int i = 0; i < 25; ++i) {
        const QString id = QStringLiteral("s%1").arg(i);
        add("tasks", qPrintable(id), {{"title", qPrintable(QStringLiteral("Source %1").arg(i))}});
        seedLink(QStringLiteral("task"), id, QStringLiteral("note"), QStringLiteral("n1"), "system", "established");
    }
    const CursorPage<Backlink> first = runToEnd(m_repository->backlinks(QStringLiteral("note"), QStringLiteral("n1"), {}, 0));
    EXPECT_EQ(first.items.size(), 20u);
    // The cursor is the offset of the next page written as text. It is asserted because the next
    // call dereferences it.
    ASSERT_EQ(first.nextCursor, QStringLiteral("20"));
    const CursorPage<Backlink> second =
        runToEnd(m_repository->backlinks(QStringLiteral("note"), QStringLiteral("n1"), {}, first.nextCursor->toInt()));
    EXPECT_EQ(second.items.size(), 5u);
    EXPECT_EQ(second.nextCursor, std::nullopt);
    // Each request asks for 21 rows to show 20: the extra row only tells whether another page
    // exists. An offset of 0 is left out of the query.
    EXPECT_EQ(queriesOf(QStringLiteral("/links/backlinks/note/n1")),
              (QStringList{QStringLiteral("limit=21"), QStringLiteral("limit=21&offset=20")}));
}

TEST_F(LinkRepositoryServiceTest, SuggestionsAndTheirCount)
{
    seedLink(QStringLiteral("note"), QStringLiteral("n1"), QStringLiteral("task"), QStringLiteral("t1"), "system", "inferred");
    const std::vector<LinkedEntity> suggestions =
        runToEnd(m_repository->suggestions(QStringLiteral("note"), QStringLiteral("n1"), {}));
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0].relationshipState, QStringLiteral("inferred"));
    // The count goes to the service as a request of its own rather than being taken from the list
    // above.
    EXPECT_EQ(runToEnd(m_repository->suggestionCount(QStringLiteral("note"), QStringLiteral("n1"), {})), 1);
    // Both requests include finished items; the count also sends all=true, since the plain list is
    // cut short and could not be counted.
    EXPECT_EQ(queriesOf(QStringLiteral("/links/suggestions")),
              (QStringList{QStringLiteral("entity_type=note&entity_id=n1&include_finished=true"),
                           QStringLiteral("entity_type=note&entity_id=n1&all=true&include_finished=true")}));
    // A suggestion is no link in force yet.
    EXPECT_EQ(runToEnd(m_repository->entityLinks(QStringLiteral("note"), QStringLiteral("n1"), {})).links.size(), 1);
}

TEST_F(LinkRepositoryServiceTest, SuggestionsFromEitherEndHeaviestFirstAndPagedByWeight)
{
    // 23 suggestions of n1: one found from the task's side, the rest from n1's own.
    const QString fromTask = seedLink(QStringLiteral("task"), QStringLiteral("t1"), QStringLiteral("note"),
                                      QStringLiteral("n1"), "system", "inferred");
    // Weighted above the others, which have no weight of their own and come back as 0.5, so this
    // one must lead the list.
    m_service.entities().update(QStringLiteral("links"), m_userId, fromTask, {{"weight", 0.9}});
    for (int i = 0; i < 22; ++i) {
        // Padded to two digits, x00 to x21, so that the ids sort as text in the order they were
        // made.
        const QString id = QStringLiteral("x%1").arg(i, 2, 10, QLatin1Char('0'));
        Json task{{"title", qPrintable(id)}};
        // One finished task among them: the total of 23 below is reached only if finished items
        // are included.
        if (i == 21)
            task["completed_at"] = "2026-03-01T10:00:00Z";
        add("tasks", qPrintable(id), task);
        seedLink(QStringLiteral("note"), QStringLiteral("n1"), QStringLiteral("task"), id, "system",
                 "inferred");
    }
    const std::vector<LinkedEntity> shortList =
        runToEnd(m_repository->suggestions(QStringLiteral("note"), QStringLiteral("n1"), {}));
    // The short list stops at 5 although 23 match, so its size can't stand in for the count.
    ASSERT_EQ(shortList.size(), 5u);
    EXPECT_EQ(shortList[0].id, fromTask);
    EXPECT_EQ(shortList[0].entityId, QStringLiteral("t1")); // the other end
    EXPECT_EQ(shortList[0].weight, 0.9);
    EXPECT_EQ(runToEnd(m_repository->suggestionCount(QStringLiteral("note"), QStringLiteral("n1"), {})), 23);

    const CursorPage<LinkedEntity> first = runToEnd(
        m_repository->possibleMatches(QStringLiteral("note"), QStringLiteral("n1"), {}, std::nullopt));
    ASSERT_EQ(first.items.size(), 20u);
    // The cursor is the weight and id of the last row. The weight alone would not do: 22 rows
    // share 0.5, and only the id tells where among them the page ended.
    ASSERT_EQ(first.nextCursor, QStringLiteral("0.5:") + first.items.back().id);
    const CursorPage<LinkedEntity> rest = runToEnd(
        m_repository->possibleMatches(QStringLiteral("note"), QStringLiteral("n1"), {}, first.nextCursor));
    // 23 less the 20 of the first page.
    EXPECT_EQ(rest.items.size(), 3u);
    EXPECT_EQ(rest.nextCursor, std::nullopt);
    // Page sizes alone would miss a row given twice in place of another; 23 different ids rule
    // that out.
    QSet<QString> seen;
    for (const auto *page : {&first, &rest}) {
        for (const LinkedEntity &match : page->items)
            seen.insert(match.id);
    }
    EXPECT_EQ(seen.size(), 23);
}

TEST_F(LinkRepositoryServiceTest, AVerdictEstablishesHidesOrRestoresTheRelationship)
{
    const QString id = seedLink(QStringLiteral("note"), QStringLiteral("n1"), QStringLiteral("task"),
                                QStringLiteral("t1"), "system", "inferred");
    // Asks the service anew at each call, so every verdict below is judged by what the service
    // then lists.
    const auto suggested = [this] {
        return runToEnd(m_repository->suggestions(QStringLiteral("note"), QStringLiteral("n1"), {})).size();
    };
    const auto linked = [this] {
        return runToEnd(m_repository->entityLinks(QStringLiteral("note"), QStringLiteral("n1"), {}))
            .links.size();
    };
    ASSERT_EQ(suggested(), 1u);
    ASSERT_EQ(linked(), 1u); // the project n1 is filed in

    // A rejection takes the suggestion off the list but keeps the record, as the neutral verdict
    // after it brings it back.
    runToEnd(m_repository->sendFeedback(id, QStringLiteral("rejected"), QStringLiteral("wrong_person")));
    EXPECT_EQ(suggested(), 0u);
    runToEnd(m_repository->sendFeedback(id, QStringLiteral("neutral"), std::nullopt));
    EXPECT_EQ(suggested(), 1u);
    runToEnd(m_repository->sendFeedback(id, QStringLiteral("confirmed"), std::nullopt));
    EXPECT_EQ(suggested(), 0u);
    // Confirming moves it from one list to the other: the project plus this link make 2.
    EXPECT_EQ(linked(), 2u);
    // Rejecting also works on an established link, and the list falls back to the project alone.
    runToEnd(m_repository->sendFeedback(id, QStringLiteral("rejected"), std::nullopt));
    EXPECT_EQ(linked(), 1u);
    runToEnd(m_repository->sendFeedback(id, QStringLiteral("neutral"), std::nullopt));
    EXPECT_EQ(suggested(), 1u); // found as a suggestion, back to one

    // Sent without the repository so the refusal's status can be read. Gives 200 for any success
    // and 0 for a failure that carries no status.
    const auto statusOf = [this](const QString &path, const Json &body) {
        try {
            runToEnd(sendApiRequestForJson(m_client, apiRequest(HttpMethod::post, path, body)));
        } catch (const ApiError &error) {
            return error.statusCode.value_or(0);
        }
        return 200;
    };
    const QString path = QStringLiteral("/graph/relationships/") + id + QStringLiteral("/feedback");
    // A reason belongs to a rejection: the same reason was accepted with one above, but with a
    // neutral verdict the request is refused.
    EXPECT_EQ(statusOf(path, {{"verdict", "neutral"}, {"reason", "wrong_person"}}), 400);
    EXPECT_EQ(statusOf(QStringLiteral("/graph/relationships/nope/feedback"), {{"verdict", "neutral"}}), 404);
}

TEST_F(LinkRepositoryServiceTest, DiscoveriesPageWhatWasFoundAndListWhatNeedsAHome)
{
    add("people", "ada", {{"name", "Ada"}});
    // 22 tasks tied to one person, the last of them finished, so totals differ by one depending on
    // whether finished items are asked for.
    for (int i = 0; i < 22; ++i) {
        const QString id = QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0'));
        Json task{{"title", qPrintable(id)}};
        if (i == 21)
            task["completed_at"] = "2026-03-01T10:00:00Z";
        add("tasks", qPrintable(id), task);
        seedLink(QStringLiteral("task"), id, QStringLiteral("person"), QStringLiteral("ada"), "system",
                 "inferred");
    }
    // Reads the route's raw JSON, so the checks below see the service's own keys and not records
    // built from them.
    const auto get = [this](QueryParameters query) {
        RequestOptions options = apiRequest(HttpMethod::get, QStringLiteral("/graph/discoveries"));
        options.query = std::move(query);
        return runToEnd(sendApiRequestForJson(m_client, std::move(options)));
    };
    // Connections of finished items are found only when asked for.
    EXPECT_EQ(get({}).at("found_recently").at("total"), 21);
    const QueryParameters withFinished{{"include_finished", "true"}};
    const Json first = get(withFinished);
    // A reference into first, which must therefore stay alive and unchanged while it is used.
    const Json &found = first.at("found_recently");
    EXPECT_EQ(found.at("total"), 22);
    ASSERT_EQ(found.at("items").size(), 20u);
    EXPECT_EQ(found.at("items")[0].at("target").at("title"), "Ada");
    ASSERT_EQ(found.at("next_cursor"), "20");
    QueryParameters next = withFinished;
    // Passes back the start time the first page reported, so both pages cover the same span and
    // the offset of 20 still points at the right row.
    next.add("since", QString::fromStdString(found.at("since").get<std::string>()));
    next.add("cursor", "20");
    const Json rest = get(next);
    EXPECT_EQ(rest.at("found_recently").at("items").size(), 2u);
    // The last page leaves the key out instead of sending null.
    EXPECT_FALSE(rest.at("found_recently").contains("next_cursor"));
    // t1 and the 21 open new tasks are in no project; the note n1 is filed.
    EXPECT_EQ(first.at("needs_a_home").at("total"), 22);
    // The total counts everything, while the items are a sample of at most 5 here; the same holds
    // for the person's recent items below.
    EXPECT_EQ(first.at("needs_a_home").at("items").size(), 5u);
    ASSERT_EQ(first.at("people").at("items").size(), 1u);
    EXPECT_EQ(first.at("people").at("items")[0].at("item_count"), 22);
    EXPECT_EQ(first.at("people").at("items")[0].at("recent_items").size(), 5u);
}

TEST_F(LinkRepositoryServiceTest, DeleteRemovesTheLinkAndRefusesAnUnknownOne)
{
    const QString linkId = createLink("task", "t1", "note", "n1");
    runToEnd(m_repository->deleteLink(linkId));
    // Empty and not one, as it would be for n1: t1 is in no project and so has no structural link.
    EXPECT_TRUE(runToEnd(m_repository->entityLinks(QStringLiteral("task"), QStringLiteral("t1"), {})).links.isEmpty());
    // Caught by hand because the status matters, not just that it throws. FAIL ends the test if
    // the call gets through.
    try {
        runToEnd(m_repository->deleteLink(linkId));
        FAIL() << "a second delete succeeded";
    } catch (const ApiError &error) {
        EXPECT_EQ(error.statusCode, 404);
    }
}

TEST_F(LinkRepositoryServiceTest, ServiceFailuresBecomeApiErrors)
{
    // Bound to one path, so other routes of the service keep answering.
    FaultRule unavailable;
    unavailable.kind = FaultKind::Unavailable;
    unavailable.path = QStringLiteral("/links/entity/note/n1");
    m_service.faults().arm(unavailable);
    try {
        runToEnd(m_repository->entityLinks(QStringLiteral("note"), QStringLiteral("n1"), {}));
        FAIL() << "the links loaded";
    } catch (const ApiError &error) {
        EXPECT_EQ(error.statusCode, 503);
    }
    FaultRule dropped;
    dropped.kind = FaultKind::DropBeforeApply;
    dropped.count = 0; // the network layer resends a read once on a dropped connection
    dropped.path = QStringLiteral("/links/suggestions");
    m_service.faults().arm(dropped);
    try {
        runToEnd(m_repository->suggestions(QStringLiteral("note"), QStringLiteral("n1"), {}));
        FAIL() << "the suggestions loaded";
    } catch (const ApiError &error) {
        // No answer arrived, so the error is told apart by this flag and not by a status.
        EXPECT_TRUE(error.isNetworkFailure);
    }
    // A dropped connection says nothing of the route: once the service answers, it is asked again.
    m_service.faults().clear();
    EXPECT_TRUE(runToEnd(m_repository->suggestions(QStringLiteral("note"), QStringLiteral("n1"), {})).empty());
    // The repository did not turn to this other route either: a dropped connection is not taken as
    // a sign that the first one is missing.
    EXPECT_EQ(queriesOf(QStringLiteral("/graph/suggestions")), QStringList());
}

} // namespace
} // namespace quellory
