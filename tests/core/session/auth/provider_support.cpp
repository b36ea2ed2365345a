/*
 * Builds the scripted store and reads its counters behind functions that name only its base class.
 */
#include "provider_support.h"

#include "auth_test_fakes.h"

namespace quellory::testing {

std::shared_ptr<SecureStorage> makeStorageWithSession(Scheduler &scheduler)
{
    auto storage = std::make_shared<ScriptedStorage>(scheduler);
    storage->reads = {AuthBlobRead::present(AuthBlob{makeToken("u1", scheduler.now() + std::chrono::hours(1)),
                                                     QStringLiteral("r0"), testUser("u1")})};
    return storage;
}

int storageReads(const SecureStorage &storage)
{
    // The reference cast throws std::bad_cast for another class of storage, so pass what
    // makeStorageWithSession returned.
    return dynamic_cast<const ScriptedStorage &>(storage).readCount;
}
int storageClears(const SecureStorage &storage)
{
    return dynamic_cast<const ScriptedStorage &>(storage).clearCount;
}

} // namespace quellory::testing
