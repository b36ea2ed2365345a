#include "provider_test_support.h"

#include "core/session/key_store.h"
#include "core/session/refresh/session_revocations.h"
#include "core/session/refresh/token_refresh_coordinator.h"
#include "core/session/secure_storage.h"
#include "tests/support/run_task.h"

namespace quellory::testing {

std::shared_ptr<SecureStorage> makeMemorySecureStorage(Scheduler &scheduler, QString baseUrl)
{
    return std::make_shared<SecureStorage>(
        std::make_shared<InMemoryKeyStore>(), [baseUrl] { return baseUrl; }, scheduler);
}

bool isTokenStreamClosed(const TokenRefreshCoordinator &coordinator)
{
    return coordinator.tokenStream().isClosed();
}

void recordAndDrain(SessionRevocations &revocations, QString refreshToken)
{
    runToEnd(revocations.record(refreshToken));
    runToEnd(revocations.drain());
}

} // namespace quellory::testing
