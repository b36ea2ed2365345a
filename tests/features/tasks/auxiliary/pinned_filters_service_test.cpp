#include "features/tasks/auxiliary/pinned_filters_notifier.h"
#include "tests/core/store/collections/collection_test_support.h"
#include "features/filters/filter_repository.h"

namespace quellory {
namespace {

using Answer = FakeTransport::Answer;

Json filterRow(const std::string &id)
{
    return Json{{"id", id},
                {"name", id},
                {"criteria", Json::object()},
                {"created_at", "2024-01-01T00:00:00Z"},
                {"updated_at", "2024-01-01T00:00:00Z"}};
}

class PinnedFiltersServiceTest : public testing::CollectionTest {
protected:
    std::vector<QString> ids(ProviderContainer &container)
    {
        std::vector<QString> result;
        const auto state = container.read(pinnedFiltersProvider);
        if (const auto *filters = state.valueOrNull()) {
            for (const auto &f : *filters)
                result.push_back(f->id);
        }
        return result;
    }
};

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
    settle([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(ids(container), std::vector<QString>{QStringLiteral("mine")});
    EXPECT_EQ(m_transport->requestCount(HttpMethod::post, QStringLiteral("/filters/defaults")), 0u);
}

} // namespace
} // namespace quellory
