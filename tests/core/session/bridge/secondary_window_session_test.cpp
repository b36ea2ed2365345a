#include "bridge_test_support.h"
#include "core/session/bridge/bridged_secure_storage.h"
#include "core/session/bridge/bridged_token_refresh_coordinator.h"
#include "core/session/bridge/secondary_window_session.h"
#include "core/session/refresh/refresh_providers.h"
#include "core/session/session_providers.h"
#include "platform/async/scheduler.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

TEST(SecondaryWindowSession, replacesTheStoreAndTheCoordinatorWithBridgedOnes)
{
    TwoWindows windows;
    int asked = 0;
    windows.answerWith(window_channels::authBridge, [&asked] {
        ++asked;
        return QCborValue(nullptr);
    });
    VirtualScheduler scheduler;
    std::shared_ptr<TokenRefreshCoordinator> coordinator;
    {
        ProviderContainer container(scheduler, secondaryWindowSessionOverrides(windows.linkToMain()));
        const auto storage = container.read(secureStorageServiceProvider);
        coordinator = container.read(tokenRefreshCoordinatorProvider);
        ASSERT_TRUE(dynamic_cast<BridgedSecureStorage *>(storage.get()));
        ASSERT_TRUE(dynamic_cast<BridgedTokenRefreshCoordinator *>(coordinator.get()));

        // Both ask this window's main window.
        EXPECT_EQ(runToEnd(storage->readAuthBlob()).status, AuthBlobRead::Status::none);
        EXPECT_EQ(runToEnd(coordinator->refresh()), RefreshResult::transient());
        EXPECT_EQ(asked, 2);
        EXPECT_FALSE(coordinator->tokenStream().isClosed());
    }
    EXPECT_TRUE(coordinator->tokenStream().isClosed());
}

} // namespace
