/*
 * Builds session refresh objects through a ProviderContainer whose client and stores are
 * overridden, and checks what comes out wired together. One test follows the coordinator's token
 * stream across the container's destruction. The other checks that reading the revocations
 * provider sends nothing, and that a later drain posts to the refresh client's server and empties
 * the key store.
 */
#include "core/session/refresh/refresh_providers.h"

#include "core/session/key_store.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "provider_test_support.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

const QString kBaseUrl = QStringLiteral("https://api.test/");

TEST(TokenRefreshCoordinatorProvider, buildsFromItsInputsAndClosesTheStreamOnDisposal)
{
    VirtualScheduler scheduler;
    auto client = std::make_shared<HttpClient>(std::make_shared<FakeTransport>(), BaseOptions{kBaseUrl});
    // Declared outside the block so that this pointer keeps the coordinator alive after the
    // container is gone; the last check needs a live object to ask about its stream.
    std::shared_ptr<TokenRefreshCoordinator> coordinator;
    {
        ProviderContainer container(scheduler, {sessionRefreshClientProvider.overrideWithValue(client),
                                                sessionSecureStorageProvider.overrideWithValue(
                                                    makeMemorySecureStorage(scheduler, kBaseUrl))});
        coordinator = container.read(tokenRefreshCoordinatorProvider);
        ASSERT_TRUE(coordinator);
        EXPECT_EQ(container.read(tokenRefreshCoordinatorProvider), coordinator);
        EXPECT_FALSE(isTokenStreamClosed(*coordinator));
    }
    EXPECT_TRUE(isTokenStreamClosed(*coordinator));
}

TEST(SessionRevocationsProvider, buildsOnTheRefreshClientsServerWithoutDrainingAtCreation)
{
    VirtualScheduler scheduler;
    auto transport = std::make_shared<FakeTransport>();
    transport->on(HttpMethod::post, QStringLiteral("https://api.test/v2/auth/logout"),
                  FakeTransport::Answer::empty(204));
    auto keyStore = std::make_shared<InMemoryKeyStore>();
    // Both the client and the key store are replaced, so the checks below see every request and
    // every entry.
    ProviderContainer container(scheduler,
                                {sessionRefreshClientProvider.overrideWithValue(std::make_shared<HttpClient>(
                                     transport, BaseOptions{QStringLiteral("https://api.test/v2/")})),
                                 sessionKeyStoreProvider.overrideWithValue(keyStore)});
    auto revocations = container.read(sessionRevocationsProvider);
    EXPECT_TRUE(transport->requests().empty());
    recordAndDrain(*revocations, QStringLiteral("r1"));
    // A hard assertion, because lastRequest() below has nothing to return when no request was
    // made.
    ASSERT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(transport->lastRequest().url().toString(), QStringLiteral("https://api.test/v2/auth/logout"));
    EXPECT_TRUE(keyStore->entries().empty());
}

} // namespace
