// The search calls against the stand-in service over loopback HTTP.

#include "app/search/search_providers.h"
#include "app/search/search_repository.h"

#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"

#include "platform/http/network_transport.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/stand_in_service.h"
#include "tests/support/stand_in_user.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

using testing::runToEnd;

// Gives each test its own service, one registered user and five rows owned by that user. Four
// titles contain "budget" and differ in what can hide them: completion, archiving or nothing. The
// fifth, "Holiday", matches none of the queries used here, so a search that returned everything
// would fail.
class SearchServiceTest : public ::testing::Test {
protected:
    SearchServiceTest()
    {
        m_service.start();
        // The order matters: registration supplies the id the rows are stored under and the client
        // the repository is built on.
        const testing::StandInUser ada = testing::registerStandInUser(m_service);
        m_userId = ada.id;
        m_client = ada.client;
        m_repository = std::make_unique<SearchRepository>(m_client);

        add("tasks", {{"id", "t-open"}, {"title", "Budget review"}, {"priority", "high"}});
        add("tasks", {{"id", "t-done"}, {"title", "Old budget"}, {"completed_at", "2026-02-01T08:00:00Z"}});
        add("notes", {{"id", "n-plan"}, {"title", "Budget plans"}});
        add("notes", {{"id", "n-archived"}, {"title", "Budget 2024"}, {"is_archived", true}});
        add("notes", {{"id", "n-other"}, {"title", "Holiday"}});
    }

    void add(const char *kind, const nlohmann::ordered_json &row)
    {
        // Writes straight into the service's entity store instead of sending a request, so these
        // rows do not depend on a create call working. The kind is plural here ("tasks"), while a
        // search result names its type in the singular ("task").
        m_service.entities().create(QString::fromLatin1(kind), m_userId, row);
    }

    // Keeps the order of the results, so a comparison with an expected list also fails when tasks
    // and notes come back in another order.
    static QStringList idsOf(const SearchResponse &response)
    {
        QStringList ids;
        for (const auto &result : response.results)
            ids << result->id;
        return ids;
    }

    // Declared first and therefore destroyed last, after the fixture's repository and client
    // handle.
    StandInService m_service;
    QString m_userId;
    std::shared_ptr<HttpClient> m_client;
    std::unique_ptr<SearchRepository> m_repository;
};

TEST_F(SearchServiceTest, BothSearchesAnswerWhatTheirParsersRead)
{
    // Rows differ by the two switches. With "bu", no archived rows and status "active", t-done
    // drops out for its completed_at and n-archived for its flag, leaving t-open and n-plan.
    // Status "all" brings back t-done alone; includeArchived brings back n-archived alone.
    const struct {
        const char *name;
        QString query;
        bool hybrid;
        bool includeArchived;
        QString status;
        QStringList ids;
    } cases[] = {
        {"keyword, active only", "bu", false, false, "active", {"t-open", "n-plan"}},
        {"keyword with completed", "bu", false, false, "all", {"t-open", "t-done", "n-plan"}},
        {"hybrid with archived, query kept as typed",
         " budget ",
         true,
         true,
         "active",
         {"t-open", "n-plan", "n-archived"}},
        {"hybrid with everything", "BUDGET", true, true, "all", {"t-open", "t-done", "n-plan", "n-archived"}},
        {"nothing matches", "zzz", true, false, "all", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SearchResponse response;
        if (c.hybrid) {
            const HybridSearchResponse hybrid =
                runToEnd(m_repository->search(c.query, CancelToken(), c.includeArchived, c.status));
            EXPECT_EQ(hybrid.strategy, QStringLiteral("balanced"));
            EXPECT_EQ(hybrid.totalKeywordMatches, c.ids.size());
            // Converting the hybrid answer to the plain response lets both kinds of search share
            // the checks below.
            response = toSearchResponse(hybrid);
        } else {
            response =
                runToEnd(m_repository->keywordSearch(c.query, CancelToken(), c.includeArchived, c.status));
        }
        // The query comes back exactly as sent: " budget " keeps its spaces and "BUDGET" its
        // capitals, although both still match the titles.
        EXPECT_EQ(response.query, c.query);
        EXPECT_FALSE(response.degraded);
        EXPECT_EQ(idsOf(response), c.ids);
    }
    const SearchResponse one =
        runToEnd(m_repository->keywordSearch("review", CancelToken(), false, "active"));
    // Stops the test here if the count is wrong, because front() on an empty list is undefined.
    ASSERT_EQ(one.results.size(), 1);
    EXPECT_EQ(one.results.front()->entityType, QStringLiteral("task"));
    EXPECT_EQ(one.results.front()->name, QStringLiteral("Budget review"));
    EXPECT_EQ(one.results.front()->priority, QStringLiteral("high"));
}

// The search state against the stand-in: the include switches reach the service and change what it
// finds; the kind filter narrows what it found, and holds across a new search.
class SearchStateServiceTest : public SearchServiceTest {
protected:
    SearchStateServiceTest()
    {
        // Listened to, as the quick find keeps them, so the debounce runs from each change.
        m_filtered = m_container.listen(filteredSearchResultsProvider, [](const auto &, const auto &) {});
    }

    // Lets the debounce pass and the service answer; answers the ids of the filtered results.
    QStringList settledIds()
    {
        // Virtual time must pass the debounce first, as the search for the latest change starts
        // only after it. Only then is the future read and driven to its end.
        m_scheduler.advance(kSearchDebounce);
        const RecordList<SearchResult> results =
            runToEnd(awaited(m_container.readFuture(filteredSearchResultsProvider)));
        QStringList ids;
        for (const auto &result : results)
            ids << result->id;
        return ids;
    }
    // Wraps the provider's future in a coroutine task that runToEnd can drive. The future is taken
    // by value, so the coroutine frame holds its own copy while it is suspended.
    static QCoro::Task<RecordList<SearchResult>> awaited(ProviderFuture<RecordList<SearchResult>> future)
    {
        RecordList<SearchResult> value = co_await future;
        co_return value;
    }
    // Flips between two values: whatever is not equal to `on` becomes `on`. The same helper thus
    // serves a bool switch and the optional kind filter, which goes from empty to "note" and back.
    template <typename Value>
    void toggle(const StateProvider<Value> &provider, const Value &on, const Value &off)
    {
        m_container.notifier(provider).update([&](const Value &current) { return current == on ? off : on; });
    }

    VirtualScheduler m_scheduler;
    // The base constructor has already run, so m_client is the registered user's client when it is
    // handed to the override. The scheduler precedes the container built on it, and the
    // subscription follows, so it is released first.
    ProviderContainer m_container{m_scheduler, {apiClientProvider.overrideWithValue(m_client)}};
    ProviderSubscription<AsyncValue<RecordList<SearchResult>>> m_filtered;
};

TEST_F(SearchStateServiceTest, SwitchesChangeWhatTheServiceFindsAndTheKindFilterWhatIsKept)
{
    m_container.notifier(searchQueryProvider).set(QStringLiteral("bu"));
    EXPECT_EQ(settledIds(), (QStringList{"t-open", "n-plan"}));

    enum class Change { completed, archived, noteKind };
    // The steps build on each other, so their order is part of the test. After the third,
    // completed and archived are both on and only notes pass the filter. The fourth turns
    // completed off, which shows only once the fifth lifts the filter: t-done is gone, n-archived
    // is still there. The sixth returns to the first result.
    const struct {
        Change change;
        QStringList ids;
    } steps[] = {
        {Change::completed, {"t-open", "t-done", "n-plan"}},
        {Change::archived, {"t-open", "t-done", "n-plan", "n-archived"}},
        {Change::noteKind, {"n-plan", "n-archived"}},
        {Change::completed, {"n-plan", "n-archived"}}, // the filter holds across a new search
        {Change::noteKind, {"t-open", "n-plan", "n-archived"}},
        {Change::archived, {"t-open", "n-plan"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(static_cast<int>(step.change));
        switch (step.change) {
        case Change::completed:
            toggle(includeCompletedTasksProvider, true, false);
            break;
        case Change::archived:
            toggle(includeArchivedProvider, true, false);
            break;
        case Change::noteKind:
            toggle(searchFilterProvider, std::optional<QString>(QStringLiteral("note")),
                   std::optional<QString>());
            break;
        }
        EXPECT_EQ(settledIds(), step.ids);
    }
}

} // namespace
} // namespace quellory
