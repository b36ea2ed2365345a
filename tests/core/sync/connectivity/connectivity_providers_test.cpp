/*
 * Checks through a provider container that the client's view and the service provider resolve to
 * one object, with an overridden service and with the default one. Sharing matters because a
 * failure marked on the view has to show in the status read from the service.
 */
#include "core/sync/connectivity/connectivity_providers.h"

#include "core/api/api_providers.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

class SilentProbe final : public ConnectivityProbe {
public:
    // An empty stream, so after setup the status moves only through direct calls.
    Stream<ConnectivityResults> changes() const override { return {}; }
    QCoro::Task<ConnectivityResults> check() override
    {
        co_return ConnectivityResults{ConnectivityResult::wifi};
    }
};

TEST(ConnectivityProvidersTest, theClientsConnectivitySeamIsTheWindowsService)
{
    VirtualScheduler scheduler;
    auto service = std::make_shared<ConnectivityService>(std::make_shared<SilentProbe>(), scheduler);
    auto overrides = connectivityOverrides();
    overrides.push_back(connectivityServiceProvider.overrideWithValue(service));
    ProviderContainer container(scheduler, std::move(overrides));

    const auto view = container.read(connectivityViewProvider);
    EXPECT_EQ(view.get(), service.get());
    // A failure reported through the seam reaches the service the rest of the window reads.
    service->handleChange({ConnectivityResult::wifi});
    // The wifi report has already made the status online, so the offline read below comes from
    // this call.
    view->markUnreachable();
    EXPECT_EQ(container.read(connectivityServiceProvider)->effectiveStatus(), ConnectivityStatus::offline);
}

TEST(ConnectivityProvidersTest, theDefaultServiceIsMadeOncePerWindow)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, connectivityOverrides());
    const auto service = container.read(connectivityServiceProvider);
    ASSERT_TRUE(service);
    EXPECT_EQ(container.read(connectivityServiceProvider), service);
    EXPECT_EQ(container.read(connectivityViewProvider).get(), service.get());
}

} // namespace
} // namespace quellory
