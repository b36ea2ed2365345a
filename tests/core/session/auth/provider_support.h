#pragma once

// Declarations only, so the provider tests need none of the record headers, which clash with the
// provider container's.
#include <QString>

#include <memory>

namespace quellory {
class Scheduler;
class SecureStorage;
} // namespace quellory

namespace quellory::testing {

// A stored session of user "u1" whose access token is valid for an hour.
std::shared_ptr<SecureStorage> makeStorageWithSession(Scheduler &scheduler);
// How often the stored session was read.
int storageReads(const SecureStorage &storage);
int storageClears(const SecureStorage &storage);

} // namespace quellory::testing
