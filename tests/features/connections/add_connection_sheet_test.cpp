// "Add connection": how the search scores and merges what this device has with what the service
// finds, and the sheet's pause before searching, its relation choice and what a chosen match does.

#include "features/connections/public/link_mutations.h"
#include "features/connections/public/link_providers.h"
#include "features/connections/sheet/add_connection_sheet_model.h"
#include "features/connections/sheet/mention_search_service.h"

#include "core/api/api_error.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/features/connections/scripted_links.h"
#include "tests/support/run_task.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Checks the search behind the "Add connection" sheet, then the sheet itself. The first tests
// score, filter and merge lists built by match() and compare them as short strings from keysOf().
// The fixture's tests replace the search with a coroutine that records its query and answers from
// a fixed list, and the link repository with a ScriptedLinks. Time runs on a virtual scheduler
// there, so a test decides how long a pause lasts and lets pending work finish before it looks.
SearchResult match(const char *kind, const char *id, const char *name, bool archived = false)
{
    SearchResult result;
    result.entityType = QString::fromLatin1(kind);
    result.id = QString::fromLatin1(id);
    result.name = QString::fromLatin1(name);
    result.archived = archived;
    return result;
}

// Joins kind and id as "task:t1", in the given order, so one comparison covers both which results
// came and how they are ranked. The kind has to be part of the key because two kinds may share an
// id.
QStringList keysOf(const std::vector<SearchResult> &results)
{
    QStringList keys;
    for (const SearchResult &result : results)
        keys << result.entityType + QLatin1Char(':') + result.id;
    return keys;
}

TEST(MentionSearchTest, ScoresWholeNamesOverPrefixesOverInnerText)
{
    struct Case {
        const char *name;
        const char *query;
        int score;
    };
    // A whole name scores 3, a prefix 2, inner text 1 and no match 0. Case and outer spaces don't
    // count: " AN " scores as "an" does. A blank query scores 0 instead of being a prefix of every
    // name.
    for (const Case &c : {Case{"Anna", "anna", 3}, Case{"Anna", "an", 2}, Case{"Anna", "nn", 1}, Case{"Anna", " AN ", 2},
                          Case{"Anna", "bob", 0}, Case{"Anna", "   ", 0}, Case{"", "a", 0}}) {
        EXPECT_EQ(mentionMatchScore(QString::fromLatin1(c.name), QString::fromLatin1(c.query)), c.score)
            << c.name << " / '" << c.query << "'";
    }
}

TEST(MentionSearchTest, LocalMatchesBestFirstNeverArchivedAtMostEight)
{
    // For "anna" the project is a whole-name match (3) and "Hanna" an inner one (1). The note
    // would score 3 too but is archived, and "Annual review" doesn't contain the query.
    std::vector<SearchResult> candidates = {match("person", "p1", "Hanna"), match("note", "n1", "Anna", true),
                                            match("task", "t1", "Annual review"), match("project", "j1", "Anna")};
    // Ten more inner matches make twelve in all, enough to reach the limit of eight. They tie with
    // "Hanna", so the expected order also shows that equal scores keep the candidates' order. The
    // qPrintable pointer lasts until the end of the statement, which is enough because match()
    // copies the text.
    for (int i = 0; i < 10; ++i)
        candidates.push_back(match("task", qPrintable(QStringLiteral("x%1").arg(i)), "Plan with anna"));
    // Local matching needs no client, hence the null one.
    const MentionSearchService search(nullptr, candidates, {QStringLiteral("habit")});
    const std::vector<SearchResult> found = search.localMatches(QStringLiteral("anna"));
    EXPECT_EQ(keysOf(found).mid(0, 4), (QStringList{"project:j1", "person:p1", "task:x0", "task:x1"}));
    EXPECT_EQ(found.size(), 8u);
    EXPECT_TRUE(search.localMatches(QStringLiteral("  ")).empty());
    // "ann" opens "Annual review" (2) but sits inside "Plan with anna" (1), so t1 leads the tasks
    // although it scored 0 for "anna".
    EXPECT_EQ(keysOf(search.localMatches(QStringLiteral("ann"), {QStringLiteral("task")})).first(), QStringLiteral("task:t1"));
}

TEST(MentionSearchTest, ServiceMatchesLeadAndNoneShowsTwice)
{
    // The service's two results keep their order at the front. The local task:t1 is dropped as a
    // repeat, while note:t1 stays because a result is identified by kind and id together.
    std::vector<SearchResult> service = {match("note", "n1", "Trip"), match("task", "t1", "Trip plan")};
    std::vector<SearchResult> local = {match("task", "t1", "Trip plan"), match("person", "p1", "Trip"),
                                       match("note", "t1", "Same id, other kind")};
    // With eight goals there are twelve distinct results (2 from the service, 10 local), so the
    // merged list has to be cut to eight.
    for (int i = 0; i < 8; ++i)
        local.push_back(match("goal", qPrintable(QStringLiteral("g%1").arg(i)), "Trip"));
    const std::vector<SearchResult> merged = mergeMentionResults(service, local);
    EXPECT_EQ(keysOf(merged).mid(0, 4), (QStringList{"note:n1", "task:t1", "person:p1", "note:t1"}));
    EXPECT_EQ(merged.size(), 8u);
}

TEST(MentionSearchTest, WithTheServiceDownOnlyTheLocalMatchesShow)
{
    const auto transport = std::make_shared<FakeTransport>();
    const auto client = std::make_shared<HttpClient>(transport, BaseOptions{.baseUrl = "https://service.test"});
    // The kinds in the last argument are left out of both sources: neither the local h1 nor the
    // service's h2 may show, though both are named exactly "Trip".
    const MentionSearchService search(client, {match("note", "n1", "Trip notes"), match("habit", "h1", "Trip")},
                                      {QStringLiteral("habit")});
    transport->once(HttpMethod::get, QStringLiteral("/search/mentions"),
                    FakeTransport::Answer::json({{"results", Json::array({{{"id", "h2"}, {"entity_type", "habit"}, {"name", "Trip"}},
                                                                          {{"id", "p1"}, {"entity_type", "person"}, {"name", "Trip"}}})},
                                                 {"query", "trip"}}));
    EXPECT_EQ(keysOf(runToEnd(search.search(QStringLiteral("trip"), {}))), (QStringList{"person:p1", "note:n1"}));
    // A 503 must not surface as an exception from the search. The local note is still returned.
    transport->once(HttpMethod::get, QStringLiteral("/search/mentions"), FakeTransport::Answer::json({{"error", "down"}}, 503));
    EXPECT_EQ(keysOf(runToEnd(search.search(QStringLiteral("trip"), {}))), (QStringList{"note:n1"}));
}

class AddConnectionSheetTest : public ::testing::Test {
protected:
    std::unique_ptr<AddConnectionSheetModel> openSheet()
    {
        auto sheet = std::make_unique<AddConnectionSheetModel>(
            m_container, m_source, [this] { ++m_closes; },
            [this](QString query, CancelToken cancel) { return answer(this, std::move(query), std::move(cancel)); });
        m_scheduler.runUntilIdle();
        return sheet;
    }
    // Static, with the fixture passed as a pointer, so what the coroutine uses is copied into its
    // own frame and doesn't hang on a lambda's captures. The cancel token is ignored.
    static QCoro::Task<std::vector<SearchResult>> answer(AddConnectionSheetTest *test, QString query, CancelToken)
    {
        test->m_searches << query;
        std::vector<SearchResult> found = test->m_found;
        co_return found;
    }
    QString toast() const
    {
        const std::optional<Toast> current = m_container.read(toastControllerProvider);
        return current ? current->message : QString();
    }

    // The scheduler and the links come before the container that is built from them; members are
    // constructed in this order and destroyed in reverse.
    VirtualScheduler m_scheduler;
    std::shared_ptr<ScriptedLinks> m_links = std::make_shared<ScriptedLinks>();
    // Mutable so that the const toast() can read a provider.
    mutable ProviderContainer m_container{m_scheduler, {linkRepositoryProvider.overrideWithValue(
                                                           std::shared_ptr<LinkRepository>(m_links))}};
    const EntityReference m_source{QStringLiteral("task"), QStringLiteral("t1")};
    // The first result is m_source itself. The sheet has to drop it, which makes the note row 0.
    std::vector<SearchResult> m_found = {match("task", "t1", "This task"), match("note", "n1", "Trip notes")};
    QStringList m_searches;
    int m_closes = 0;
};

TEST_F(AddConnectionSheetTest, SearchesOncePerPauseAndNeverOffersTheItemItself)
{
    const auto sheet = openSheet();
    EXPECT_EQ(m_searches, QStringList{QString()}); // at once on opening
    ASSERT_EQ(sheet->rows().size(), 1);
    EXPECT_EQ(sheet->rows().first().toMap().value(QStringLiteral("name")), QStringLiteral("Trip notes"));

    // Every keystroke restarts the pause. By the end 300 ms have passed since "T" but 100 ms since
    // "Tri", so a pause that didn't restart would already have searched.
    for (const char *typed : {"T", "Tr", "Tri"}) {
        sheet->setQuery(QString::fromLatin1(typed));
        m_scheduler.advance(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(m_searches.size(), 1);
    // 100 + 149 = 249 ms after the last keystroke, one short of the 250 ms pause. The next
    // millisecond starts a single search, for "Tri".
    m_scheduler.advance(std::chrono::milliseconds(149));
    EXPECT_EQ(m_searches.size(), 1);
    m_scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(m_searches, (QStringList{QString(), QStringLiteral("Tri")}));
}

TEST_F(AddConnectionSheetTest, AChosenMatchIsLinkedWithTheChosenRelation)
{
    struct Case {
        const char *name;
        int relation;
        std::optional<QString> relationType;
        std::exception_ptr failure;
        QString toast;
        bool closes;
    };
    // Relation 0 sends no relation type; 1 and 2 send their own. A write queued while offline
    // arrives as an ApiError but counts as success for the user, while another error keeps the
    // sheet open.
    const std::vector<Case> cases = {
        {"related", 0, std::nullopt, nullptr, QStringLiteral("Connected to Trip notes"), true},
        {"references", 1, QStringLiteral("references"), nullptr, QStringLiteral("Connected to Trip notes"), true},
        {"kept in the outbox", 2, QStringLiteral("similar_to"),
         std::make_exception_ptr(ApiError(QString::fromLatin1(ApiError::offlineQueuedCode))),
         QStringLiteral("Connected to Trip notes"), true},
        {"refused", 1, QStringLiteral("references"), std::make_exception_ptr(ApiError(QStringLiteral("Conflict"))),
         QStringLiteral("Couldn't create the connection"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_closes = 0;
        m_links->writeFailure = c.failure;
        // A new sheet for each case, since a successful link leaves the old one busy.
        const auto sheet = openSheet();
        sheet->chooseRelation(c.relation);
        EXPECT_TRUE(sheet->relations()[c.relation].toMap().value(QStringLiteral("selected")).toBool());
        sheet->connectTo(0);
        m_scheduler.runUntilIdle();
        // Stops here if no create arrived, because the next lines dereference it.
        ASSERT_TRUE(m_links->lastCreate);
        EXPECT_EQ(m_links->lastCreate->targetId, QStringLiteral("n1"));
        EXPECT_EQ(m_links->lastCreate->relationType, c.relationType);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(m_closes, c.closes ? 1 : 0);
        EXPECT_EQ(sheet->busy(), c.closes); // a refused link lets another match be tried
    }
}

} // namespace
} // namespace quellory
