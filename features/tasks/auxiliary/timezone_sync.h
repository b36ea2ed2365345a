#pragma once

// Keeps the signed-in user's stored time zone equal to the device's.

#include "core/model/statistics_account.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

class HttpClient;

class TimezoneSync {
public:
    explicit TimezoneSync(std::shared_ptr<HttpClient> client);
    virtual ~TimezoneSync() = default;

    // PATCH "/users/me" {"timezone": zone}; answers the updated user. Failures are ApiError.
    virtual QCoro::Task<User> push(QString zone);

private:
    std::shared_ptr<HttpClient> m_client;
};

// Over apiClientProvider.
extern const Provider<std::shared_ptr<TimezoneSync>> timezoneSyncProvider;

// Puts a user the service answered into the authentication state (and the stored session).
using SignedInUserWriter = std::function<QCoro::Task<>(User)>;
// The auth state's own user save; tests and secondary windows may override it.
extern const Provider<SignedInUserWriter> signedInUserWriterProvider;

// When a signed-in user's stored zone differs from deviceTimezoneProvider, pushes the device zone and
// adopts the answered user; answers whether it did. A failure is logged ("TimezoneSync: sync to
// server failed: ") and goes no further.
extern const FutureProvider<bool> timezoneSyncEffectProvider;

} // namespace quellory
