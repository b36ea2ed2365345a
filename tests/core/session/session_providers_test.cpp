/*
 * Resolves session storage through a ProviderContainer, then exercises the lazily opened system
 * key store. The first test injects an in-memory store and a server address, so the saved login
 * can be checked both through the service and in the raw entries. The second changes the D-Bus
 * session address around a single store object.
 */
#include "core/session/session_providers.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "tests/core/session/session_test_support.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {

namespace {

using testing::runToEnd;

TEST(SessionProviders, storageIsBuiltOnTheKeyStoreAndScopedByTheWindowsServer)
{
    VirtualScheduler scheduler;
    auto keyStore = std::make_shared<InMemoryKeyStore>();
    const QString server = QStringLiteral("https://eu.quellory.app");
    ProviderContainer container(scheduler,
                                {secureStorageProvider.overrideWithValue(std::static_pointer_cast<KeyStore>(keyStore)),
                                 apiConfigProvider.overrideWithValue(
                                     std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, server))});

    const auto storage = container.read(secureStorageServiceProvider);
    EXPECT_EQ(container.read(secureStorageServiceProvider), storage); // one per window
    runToEnd(storage->saveAuthData("a", "r", testing::sampleUser("u1")));
    EXPECT_EQ(runToEnd(storage->readAuthBlob()).blob->user.id, "u1");
    // The raw key ends in the server's scope key, which keeps logins for different servers apart
    // in one store.
    EXPECT_TRUE(keyStore->entries().contains(QStringLiteral("auth_data_v1@") + ApiConfig::serverScopeKey(server)));
}

TEST(SessionProviders, lazySystemStoreOpensOnFirstUse)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quellory-test-bus");
    auto store = makeLazySystemKeyStore();
    runToEnd(store->write("k", "v"));
    // Put back before the reads, so the same store object must still return the value written
    // under the unreachable address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    EXPECT_EQ(runToEnd(store->read("k")), std::optional<QString>("v"));
    EXPECT_EQ(runToEnd(store->readAll("k")).size(), 1u);
}

} // namespace
} // namespace quellory
