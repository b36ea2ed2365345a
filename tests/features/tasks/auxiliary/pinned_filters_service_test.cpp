/*
 * Runs the pinned filters provider and the service repository together over a fake transport, from
 * the HTTP reply to the ids shown. Provider tests listen, then poll with settle until the expected
 * ids or requests appear; tests of a single call run its task to the end with finish. They cover
 * which replies count as a filter list, when defaults are requested, and that overlapping empty
 * lists share one request.
 */
#include "features/tasks/public/pinned_filters_notifier.h"
#include "tests/core/store/collections/collection_test_support.h"
#include "features/filters/public/filter_repository.h"
#include "core/api/api_error.h"

#include <stdexcept>

namespace quellory {
namespace {

using Answer = FakeTransport::Answer;

// One string serves as id and name, so a test can recognise a row by the word it passed in.
Json filterRow(const std::string &id)
{
    return Json{{"id", id},
                {"name", id},
                {"criteria", Json::object()},
                {"created_at", "2024-01-01T00:00:00Z"},
                {"updated_at", "2024-01-01T00:00:00Z"}};
}

// Turns the end of a task into plain variables that a polling loop can check. It writes through
// pointers, so they must stay valid until done is set. That happens last on both paths, after the
// value or the failure is stored.
template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> *value, std::exception_ptr *failure, bool *done)
{
    try {
        value->emplace(co_await std::move(task));
    } catch (...) {
        *failure = std::current_exception();
    }
    *done = true;
}

class PinnedFiltersServiceTest : public testing::CollectionTest {
protected:
    // Runs `task` on the fixture's loop to its end; its value, or its failure rethrown.
    template <typename T> T finish(QCoro::Task<T> task)
    {
        std::optional<T> value;
        std::exception_ptr failure;
        bool done = false;
        QCoro::Task<> running = capture(std::move(task), &value, &failure, &done);
        // A task that does not end in the time settle allows becomes an exception, and the test
        // fails instead of hanging.
        if (!settle([&] { return done; }))
            throw std::runtime_error("the task did not end");
        // Must come before the value is taken: after a failure the optional is empty.
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*value);
    }

    std::vector<QString> ids(ProviderContainer &container)
    {
        std::vector<QString> result;
        const auto state = container.read(pinnedFiltersProvider);
        // No value yet gives an empty list of ids, so settle can poll this from the start, while
        // the fetch still runs.
        if (const auto *filters = state.valueOrNull()) {
            for (const auto &f : *filters)
                result.push_back(f->id);
        }
        return result;
    }
};

// The empty GET reply makes the notifier post for the defaults; their two rows become the state in
// the order of the reply, from exactly one POST.
TEST_F(PinnedFiltersServiceTest, EmptyCollectionFromTheServiceSeedsTheDefaults)
{
    m_transport->on(HttpMethod::get, QStringLiteral("/filters"), Answer::json(Json::array()));
    m_transport->on(HttpMethod::post, QStringLiteral("/filters/defaults"),
                    Answer::json(Json::array({filterRow("today"), filterRow("overdue")})));
    ProviderContainer container(m_scheduler, {filterRepositoryProvider.overrideWithValue(
                                                 makeServiceFilterRepository(m_client, context()))});
    auto sub = container.listen(pinnedFiltersProvider, [](const auto &, const auto &) {});
    ASSERT_TRUE(settle([&] { return ids(container).size() == 2; }))
        << container.read(pinnedFiltersProvider).errorMessage().toStdString();
    EXPECT_EQ(ids(container), (std::vector<QString>{QStringLiteral("today"), QStringLiteral("overdue")}));
    EXPECT_EQ(m_transport->requestCount(HttpMethod::post, QStringLiteral("/filters/defaults")), 1u);
}

TEST_F(PinnedFiltersServiceTest, NonEmptyCollectionIsShownWithoutSeeding)
{
    m_transport->on(HttpMethod::get, QStringLiteral("/filters"),
                    Answer::json(Json::array({filterRow("mine")})));
    ProviderContainer container(m_scheduler, {filterRepositoryProvider.overrideWithValue(
                                                 makeServiceFilterRepository(m_client, context()))});
    auto sub = container.listen(pinnedFiltersProvider, [](const auto &, const auto &) {});
    ASSERT_TRUE(settle([&] { return !ids(container).empty(); }));
    // The condition is never true, so this simply runs the loop for 50 ms. A wrongly started
    // seeding would have time to show up in the request count.
    settle([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(ids(container), std::vector<QString>{QStringLiteral("mine")});
    EXPECT_EQ(m_transport->requestCount(HttpMethod::post, QStringLiteral("/filters/defaults")), 0u);
}

// One reply and how it must be read: either the ids it gives or, with unreadable set, an ApiError.
struct ListAnswer {
    const char *name;
    std::optional<Json> body; // none: no data
    std::vector<std::string> ids;
    bool unreadable;
};

// A reply is read as a list only when it is one, or holds one under "filters"; no data is no filters.
TEST_F(PinnedFiltersServiceTest, OnlyAListOrAListUnderFiltersReadsAsTheFilterList)
{
    const std::vector<ListAnswer> cases{
        {"no data", std::nullopt, {}, false},
        {"a list", Json::array({filterRow("a"), filterRow("b")}), {"a", "b"}, false},
        {"a list under filters", Json{{"filters", Json::array({filterRow("c")})}}, {"c"}, false},
        {"filters null", Json{{"filters", nullptr}}, {}, true},
        {"another envelope", Json{{"items", Json::array({filterRow("d")})}}, {}, true},
        {"a text", Json("filters"), {}, true},
    };
    for (const ListAnswer &c : cases) {
        SCOPED_TRACE(c.name);
        // Answers one request only, so each case gets its own reply. A case without a body is sent
        // as an empty 204.
        m_transport->once(HttpMethod::get, QStringLiteral("/filters"),
                          c.body ? Answer::json(*c.body) : Answer::empty(204));
        try {
            std::vector<std::string> ids;
            for (const Json &row : finish(fetchFilters(m_client, {})))
                ids.push_back(row.at("id").get<std::string>());
            // Reached only if the fetch did not throw, so a case marked unreadable fails here.
            EXPECT_FALSE(c.unreadable);
            EXPECT_EQ(ids, c.ids);
        } catch (const ApiError &error) {
            EXPECT_TRUE(c.unreadable) << error.message.toStdString();
            EXPECT_EQ(error.message, QStringLiteral("Invalid response format: expected list of filters"));
            // The error carries the body as it was received, so the caller can still see what the
            // service sent.
            EXPECT_EQ(error.data, c.body);
        }
    }
    // Being a list is not enough: an entry that is a number and not an object is refused as well.
    m_transport->once(HttpMethod::get, QStringLiteral("/filters"), Answer::json(Json::array({1})));
    EXPECT_THROW(finish(fetchFilters(m_client, {})), ApiError);
}

// Seeding is stricter than fetching. Both accept a list and read a 204 as empty, but a list under
// "filters", which fetchFilters accepts, is an error here.
TEST_F(PinnedFiltersServiceTest, SeedingAsksWithoutTheAppliedAnswerAndReadsOnlyAList)
{
    auto repository = makeServiceFilterRepository(m_client, context());
    m_transport->once(HttpMethod::post, QStringLiteral("/filters/defaults"),
                      Answer::json(Json::array({filterRow("today")})));
    const PinnedFilterList seeded = finish(repository->seedDefaultFilters());
    ASSERT_EQ(seeded.size(), 1u);
    EXPECT_EQ(seeded.front()->id, QStringLiteral("today"));
    const RequestOptions &sent = m_transport->lastRequest();
    // The request has to carry this flag and no body.
    EXPECT_TRUE(sent.extras.flag(QStringLiteral("declineAppliedAnswer")));
    EXPECT_TRUE(std::holds_alternative<NoBody>(sent.body));

    m_transport->once(HttpMethod::post, QStringLiteral("/filters/defaults"), Answer::empty(204));
    EXPECT_TRUE(finish(repository->seedDefaultFilters()).empty());

    m_transport->once(HttpMethod::post, QStringLiteral("/filters/defaults"),
                      Answer::json(Json{{"filters", Json::array({filterRow("today")})}}));
    try {
        finish(repository->seedDefaultFilters());
        // Without this the test would pass silently if the call returned instead of throwing.
        ADD_FAILURE() << "an envelope was read as the list";
    } catch (const ApiError &error) {
        EXPECT_EQ(error.message, QStringLiteral("Invalid response format: expected list of filters"));
    }
}

// The notifier must remember that a seeding is running. The held POST keeps the first one open
// while a second empty list arrives.
TEST_F(PinnedFiltersServiceTest, EmptyListsArrivingWhileSeedingRunsStartOneSeeding)
{
    m_transport->on(HttpMethod::get, QStringLiteral("/filters"), Answer::json(Json::array({filterRow("mine")})));
    m_transport->on(HttpMethod::post, QStringLiteral("/filters/defaults"),
                    Answer::json(Json::array({filterRow("today")})).held());
    ProviderContainer container(m_scheduler, {filterRepositoryProvider.overrideWithValue(
                                                 makeServiceFilterRepository(m_client, context()))});
    auto sub = container.listen(pinnedFiltersProvider, [](const auto &, const auto &) {});
    // Waits for the first fetch to be shown, so the empty lists below are the only reason for a
    // seeding.
    ASSERT_TRUE(settle([&] { return ids(container).size() == 1; }));
    const auto seedings = [&] {
        return m_transport->requestCount(HttpMethod::post, QStringLiteral("/filters/defaults"));
    };

    auto &notifier = container.notifier(pinnedFiltersProvider);
    // Both calls are made before the loop runs again, so the second finds the first seeding
    // unfinished.
    notifier.adoptFetched({});
    notifier.adoptFetched({});
    ASSERT_TRUE(settle([&] { return m_transport->heldCount() == 1; }));
    // Once the first POST is held, 20 ms more give a second one the chance to appear before the
    // count is checked.
    settle([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(seedings(), 1u);
    m_transport->releaseAll();
    // The defaults take the place of "mine", which also shows that the seeding has delivered its
    // answer.
    ASSERT_TRUE(settle([&] { return ids(container) == std::vector<QString>{QStringLiteral("today")}; }));

    // Once it has ended, the next empty list seeds again.
    notifier.adoptFetched({});
    // The count covers the whole test: one POST from before and one new one make 2.
    EXPECT_TRUE(settle([&] { return seedings() == 2u; }));
    // This answer is held too; releasing it leaves no request waiting when the test ends.
    m_transport->releaseAll();
}

} // namespace
} // namespace quellory
