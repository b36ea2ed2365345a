// One item's connections on a service that lacks "/graph/connections": the map says they are not
// available yet instead of a server failure; other failures stay what they are.

#include "features/connections/link_repository.h"
#include "features/map/map_start_lists.h"
#include "features/map/graph_state.h"

#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

TEST(GraphConnectionsTest, AMissingRouteSaysItemConnectionsAreNotAvailableYet)
{
    struct Case {
        const char *name;
        GraphDensity density;
        FakeTransport::Answer answer;
        bool unavailable;
    };
    const std::vector<Case> cases = {
        {"405", GraphDensity::direct, FakeTransport::Answer::empty(405), true},
        {"404 without a body", GraphDensity::direct, FakeTransport::Answer::empty(404), true},
        {"404 of an unknown item", GraphDensity::direct, FakeTransport::Answer::json({{"error", "not found"}}, 404), false},
        {"the nearby graph", GraphDensity::nearby, FakeTransport::Answer::empty(405), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        const auto transport = std::make_shared<FakeTransport>();
        transport->on(HttpMethod::get, QStringLiteral("/graph/connections"), c.answer);
        transport->on(HttpMethod::get, QStringLiteral("/graph/edges"), c.answer);
        const auto client = std::make_shared<HttpClient>(transport, BaseOptions{.baseUrl = "https://service.test"});
        ProviderContainer container(scheduler, {apiClientProvider.overrideWithValue(client)});
        container.notifier(graphContextEntityProvider).set(QStringLiteral("note:n1"));
        container.notifier(graphDensityProvider).set(c.density);
        auto watched = container.listen(graphDataProvider, [](const auto &, const auto &) {});
        scheduler.runUntilIdle();
        const AsyncValue<GraphData> graph = watched.read();
        ASSERT_TRUE(graph.hasError());
        bool unavailable = false;
        try {
            std::rethrow_exception(graph.error());
        } catch (const ConnectionsUnavailableError &error) {
            unavailable = true;
            EXPECT_EQ(error.message,
                      QStringLiteral("Item connections are not available yet. You can still browse the overview."));
            EXPECT_TRUE(error.statusCode == 405 || error.statusCode == 404);
        } catch (...) {
        }
        EXPECT_EQ(unavailable, c.unavailable);
    }
}

} // namespace
} // namespace quellory::testing
