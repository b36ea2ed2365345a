// The search run over a scripted transport: which endpoint a query reaches and with what parameters,
// the 300 ms pause, superseded runs and the kind filter.

#include "app/search/search_providers.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using Entries = std::vector<std::pair<QString, QString>>;

// Runs the search providers against a scripted transport and a virtual clock, from the typed query
// to the filtered results. Setting the query starts a pause, and after it the results provider
// sends one request to the keyword or the hybrid endpoint. Both kinds of answer arrive in one
// response shape, which the filter provider narrows by kind. Virtual time stands still until a
// test advances it, so a test types first, then advances past the pause and then reads the future.
// The fixture's watcher listens to the filtered results during the whole test.
Json resultEntry(const char *id, const char *kind, const char *nameKey)
{
    return Json{{"id", id}, {"entity_type", kind}, {nameKey, std::string("Item ") + id}};
}

// The query in the answer is fixed at "ab" whatever was typed. Kinds are mixed, two tasks around a
// note, so a filter has something to remove and an order to keep.
Json keywordAnswer()
{
    return Json{{"results", Json::array({resultEntry("t1", "task", "name"), resultEntry("n1", "note", "name"),
                                         resultEntry("t2", "task", "name")})},
                {"query", "ab"}};
}

// Entries carry their text under "title" where the keyword answer uses "name".
Json hybridAnswer()
{
    return Json{
        {"results", Json::array({resultEntry("n2", "note", "title"), resultEntry("t3", "task", "title")})},
        {"query", "abc"},
        {"strategy", "balanced"},
        {"total_keyword_matches", 2},
        {"total_semantic_matches", 0},
        {"degraded", true}};
}

// Wraps the provider's future in a task that runToEnd can drive. The future is taken by value, so
// it lives in the coroutine for as long as it is awaited.
template <class T> QCoro::Task<T> settled(ProviderFuture<T> future)
{
    T value = co_await future;
    co_return value;
}

// The title begins with "Ca", so the query "ca" finds this task when the search falls back to the
// store.
LocalSearchItems storedItems()
{
    Task call;
    call.id = QStringLiteral("t1");
    call.title = QStringLiteral("Call the plumber");
    LocalSearchItems items;
    items.tasks = {std::make_shared<const Task>(call)};
    return items;
}

// Keeps the order of the results, so comparing ids also checks their order.
QStringList idsOf(const RecordList<SearchResult> &results)
{
    QStringList ids;
    for (const auto &result : results)
        ids << result->id;
    return ids;
}

class SearchProvidersTest : public ::testing::Test {
protected:
    // These answers stand for every request to their path until a test sets another with on or
    // puts one ahead with once.
    SearchProvidersTest()
    {
        transport->on(HttpMethod::get, QStringLiteral("/search"),
                      FakeTransport::Answer::json(keywordAnswer()));
        transport->on(HttpMethod::get, QStringLiteral("/search/hybrid"),
                      FakeTransport::Answer::json(hybridAnswer()));
    }

    void type(const QString &query) { container.notifier(searchQueryProvider).set(query); }
    // Advances by the full pause before reading; otherwise the request would not have been sent. A
    // failed search is thrown from here to the caller.
    SearchResponse settledResponse()
    {
        scheduler.advance(kSearchDebounce);
        return testing::runToEnd(settled(container.readFuture(searchResultsProvider)));
    }
    // Runs microtasks only, so it does not wait out a pause. It relies on an answer that has
    // already settled.
    RecordList<SearchResult> settledFiltered()
    {
        scheduler.runMicrotasks();
        return testing::runToEnd(settled(container.readFuture(filteredSearchResultsProvider)));
    }
    // The entries are a list of pairs, so a comparison with it covers the order of the parameters
    // too.
    Entries lastQuery() const { return transport->lastRequest().query.entries(); }

    // The members build on one another: the client needs the transport, the container needs client
    // and scheduler, and the watcher needs the container.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client =
        std::make_shared<HttpClient>(transport, BaseOptions{QStringLiteral("http://service.test")});
    VirtualScheduler scheduler;
    // What the device holds: one task.
    ProviderContainer container{scheduler,
                                {apiClientProvider.overrideWithValue(client),
                                 storedSearchItemsProvider.overrideWithValue(storedItems())}};
    ProviderSubscription<AsyncValue<RecordList<SearchResult>>> watcher =
        container.listen(filteredSearchResultsProvider, [](const auto &, const auto &) {});
};

// The trimmed length chooses the endpoint, but the text is sent as typed. " abc " trims to three
// characters and goes to the hybrid path with its spaces, while " a " is also three characters
// long or more as typed but trims to one and goes to the keyword path.
TEST_F(SearchProvidersTest, EachQueryReachesItsEndpointWithItsParametersInOrder)
{
    const struct {
        const char *name;
        QString query;
        bool includeCompleted;
        bool includeArchived;
        QString path;
        Entries parameters;
    } cases[] = {
        {"short query", "ab", false, false, "/search", {{"q", "ab"}, {"limit", "20"}, {"status", "active"}}},
        {"trimmed length three keeps its spaces",
         " abc ",
         false,
         false,
         "/search/hybrid",
         {{"q", " abc "},
          {"strategy", "balanced"},
          {"limit", "20"},
          {"debug", "false"},
          {"status", "active"}}},
        {"completed included",
         "ab",
         true,
         false,
         "/search",
         {{"q", "ab"}, {"limit", "20"}, {"status", "all"}}},
        {"archived included comes last",
         "abcd",
         true,
         true,
         "/search/hybrid",
         {{"q", "abcd"},
          {"strategy", "balanced"},
          {"limit", "20"},
          {"debug", "false"},
          {"status", "all"},
          {"include_archived", "true"}}},
        {"short query with archived",
         " a ",
         false,
         true,
         "/search",
         {{"q", " a "}, {"limit", "20"}, {"status", "active"}, {"include_archived", "true"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the requests of earlier cases, so the count of one below belongs to this case.
        transport->clearRequests();
        // Both switches and the query change before the clock moves, so together they lead to a
        // single request.
        container.notifier(includeCompletedTasksProvider).set(c.includeCompleted);
        container.notifier(includeArchivedProvider).set(c.includeArchived);
        type(c.query);
        settledResponse();
        ASSERT_EQ(transport->requests().size(), 1u);
        EXPECT_EQ(transport->lastRequest().path, c.path);
        EXPECT_EQ(lastQuery(), c.parameters);
    }
}

TEST_F(SearchProvidersTest, AQueryOfSpacesAnswersEmptyWithoutARequest)
{
    type(QStringLiteral("   "));
    const SearchResponse response = settledResponse();
    EXPECT_TRUE(response.results.isEmpty());
    EXPECT_EQ(response.query, QString());
    EXPECT_FALSE(response.degraded);
    EXPECT_TRUE(transport->requests().empty());
}

// The texts are typed at 0, 100 and 200 ms and each restarts the pause. At 499 ms nothing has been
// sent, and at 500 ms, 300 after the last text, the request for "abc" goes out.
TEST_F(SearchProvidersTest, TypingWithinThePauseSendsOneRequestForTheLastText)
{
    type(QStringLiteral("a"));
    scheduler.advance(100ms);
    type(QStringLiteral("ab"));
    scheduler.advance(100ms);
    type(QStringLiteral("abc"));
    scheduler.advance(299ms);
    EXPECT_TRUE(transport->requests().empty());
    scheduler.advance(1ms);
    testing::runToEnd(settled(container.readFuture(searchResultsProvider)));
    ASSERT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(transport->lastRequest().query.value(QStringLiteral("q")), QStringLiteral("abc"));
}

TEST_F(SearchProvidersTest, ANewRunCancelsTheRequestInFlight)
{
    // Held for one request only: the first run stays in flight, and the next gets the standing
    // answer.
    transport->once(HttpMethod::get, QStringLiteral("/search/hybrid"),
                    FakeTransport::Answer::json(hybridAnswer()).held());
    type(QStringLiteral("abc"));
    scheduler.advance(kSearchDebounce);
    ASSERT_EQ(transport->heldCount(), 1u);
    type(QStringLiteral("abcd"));
    // Microtasks alone are enough to drop the held request; the new query's own pause has not
    // passed yet.
    scheduler.runMicrotasks();
    EXPECT_EQ(transport->heldCount(), 0u);
    const SearchResponse response = settledResponse();
    EXPECT_EQ(idsOf(response.results), QStringList({"n2", "t3"}));
}

TEST_F(SearchProvidersTest, AHybridAnswerIsShownAsQuickFindResults)
{
    type(QStringLiteral("abc"));
    const SearchResponse response = settledResponse();
    EXPECT_EQ(idsOf(response.results), QStringList({"n2", "t3"}));
    EXPECT_EQ(response.results.front()->name, QStringLiteral("Item n2"));
    EXPECT_FALSE(response.results.front()->matchedAlias);
    EXPECT_EQ(response.query, QStringLiteral("abc"));
    EXPECT_TRUE(response.degraded);
}

TEST_F(SearchProvidersTest, TheKindFilterRefiltersTheLastAnswerWithoutARequest)
{
    type(QStringLiteral("ab"));
    settledResponse();
    // Going back to no kind at the end brings all three results back, which shows that the filter
    // works from the full answer and not from the previous selection. A kind without matches gives
    // an empty list.
    const struct {
        std::optional<QString> kind;
        QStringList ids;
    } steps[] = {{std::nullopt, {"t1", "n1", "t2"}},
                 {QStringLiteral("task"), {"t1", "t2"}},
                 {QStringLiteral("note"), {"n1"}},
                 {QStringLiteral("goal"), {}},
                 {std::nullopt, {"t1", "n1", "t2"}}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.kind.value_or(QStringLiteral("none")).toStdString());
        container.notifier(searchFilterProvider).set(step.kind);
        EXPECT_EQ(idsOf(settledFiltered()), step.ids);
    }
    // Counts over all the steps: the one request is the search made before them.
    EXPECT_EQ(transport->requests().size(), 1u);
}

// A service out of reach leaves the answer to the store, marked as one that may miss matches; a
// refusal or an unreadable answer reaches the caller as its own kind.
TEST_F(SearchProvidersTest, FailuresReachTheCallerAsTheirOwnKind)
{
    // Replaces the fixture's answer. Each query in this test has two characters, so all of them
    // reach this path, and each differs from the last so that a new run starts.
    transport->on(HttpMethod::get, QStringLiteral("/search"),
                  FakeTransport::Answer::fail(HttpErrorKind::connectionError, QStringLiteral("refused")));
    type(QStringLiteral("ca"));
    const SearchResponse stored = settledResponse();
    ASSERT_EQ(stored.results.size(), 1);
    EXPECT_EQ(stored.results[0]->id, QStringLiteral("t1"));
    EXPECT_TRUE(stored.degraded);
    EXPECT_EQ(stored.query, QStringLiteral("ca"));

    // A status of 500 is still an answer from the service, so the store is not asked and the error
    // comes through.
    transport->on(HttpMethod::get, QStringLiteral("/search"),
                  FakeTransport::Answer::json(Json{{"detail", "boom"}}, 500));
    type(QStringLiteral("cb"));
    // Caught by hand because the status code is checked as well; the line after the call reports a
    // search that did not throw.
    try {
        settledResponse();
        ADD_FAILURE() << "expected an ApiError";
    } catch (const ApiError &error) {
        EXPECT_EQ(error.statusCode, 500);
    }

    // The request succeeds, but its entry has a number as id and neither kind nor name.
    transport->on(
        HttpMethod::get, QStringLiteral("/search"),
        FakeTransport::Answer::json(Json{{"results", Json::array({{{"id", 1}}})}, {"query", "ab"}}));
    type(QStringLiteral("ac"));
    EXPECT_THROW(settledResponse(), RecordReadError);
}

} // namespace
} // namespace quellory
