/*
 * Shared helpers that let a test sign users in and out and send HTTP requests without a session or
 * a network. A container built with fakeAuthOverride gets a FakeAuth, and setAuth then replaces
 * its state.
 */
#pragma once

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state_notifier.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/providers/providers.h"

#include <memory>

namespace quellory::testing {

// The auth state without the session machinery: starts signed out, set by the test.
class FakeAuth final : public AuthStateNotifier {
public:
    AuthState build(Ref &) override { return AuthState::signedOut(); }
    void set(AuthState state) { setState(std::move(state)); }
};

inline Override fakeAuthOverride()
{
    return authStateProvider.overrideWith([] { return std::make_unique<FakeAuth>(); });
}

inline void setAuth(ProviderContainer &container, AuthState state)
{
    // The cast is unchecked: it is valid only for a container built with fakeAuthOverride, as
    // another notifier would make this undefined behaviour.
    static_cast<FakeAuth &>(container.notifier(authStateProvider)).set(std::move(state));
}

inline User testUser(QString id, QString timezone = QStringLiteral("Europe/Berlin"))
{
    User user;
    user.id = std::move(id);
    // Reads user.id, because the id parameter has been moved from by now.
    user.email = user.id + QStringLiteral("@example.com");
    user.displayName = user.id;
    user.timezone = std::move(timezone);
    return user;
}

inline AuthState signedInAs(const User &user)
{
    return AuthState::signedIn(std::make_shared<const User>(user), QStringLiteral("access"),
                               QStringLiteral("refresh"), 1);
}

// Member order matters: client is built from transport, so transport must be declared first.
struct ClientFixture {
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
};

} // namespace quellory::testing
