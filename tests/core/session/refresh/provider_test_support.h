#pragma once

// Declarations only, so the provider tests need none of the record headers, which clash with the
// provider container's.
#include <QString>

#include <memory>

namespace quellory {
class Scheduler;
class SecureStorage;
class SessionRevocations;
class TokenRefreshCoordinator;
} // namespace quellory

namespace quellory::testing {

std::shared_ptr<SecureStorage> makeMemorySecureStorage(Scheduler &scheduler, QString baseUrl);
bool isTokenStreamClosed(const TokenRefreshCoordinator &coordinator);
void recordAndDrain(SessionRevocations &revocations, QString refreshToken);

} // namespace quellory::testing
