// The settings home's "Sign in with Apple" row over this window's Apple link controller.
#include "app/window_context.h"

#include "core/session/auth/auth_state_notifier.h"
#include "features/account/auth/account_auth_repository.h"
#include "features/account/auth/auth_providers.h"
#include "features/account/login/apple_account_row.h"
#include "features/account/login/window_sign_in_providers.h"

#include <QPointer>

#include <stdexcept>

namespace quellory {

namespace {

// Null once the window is gone or its container disposed. The sources below turn that into an
// exception or a default state.
ProviderContainer *liveContainer(const QPointer<WindowContext> &self)
{
    if (!self)
        return nullptr;
    ProviderContainer &container = self->providers();
    return container.isDisposed() ? nullptr : &container;
}

// Holds the repository by shared pointer, so it outlives the health request even if the window
// closes meanwhile.
QCoro::Task<std::optional<AppleSignInMode>> appleModeOf(std::shared_ptr<AccountAuthRepository> repository)
{
    // Only the browser flow exists on this desktop: Apple is offered when its web flow is.
    const ProviderHealth health = co_await repository->appleHealth();
    co_return health.webEnabled ? std::optional<AppleSignInMode>(AppleSignInMode::browser) : std::nullopt;
}

} // namespace

QObject *WindowContext::createAppleAccountRow(QObject *page)
{
    // Both are needed: the sign-in providers supply the Apple link controller, and the container
    // is listened to for the signed-in user.
    if (!m_signInProviders || !m_providers)
        return nullptr;
    const QPointer<WindowContext> self(this);
    AppleAccountRowModel::Sources sources;
    // A plain function that returns a task, not a coroutine: with no container it throws at the
    // call itself, before any task exists. The methods source below behaves the same way.
    sources.mode = [self]() -> QCoro::Task<std::optional<AppleSignInMode>> {
        ProviderContainer *container = liveContainer(self);
        if (!container)
            throw std::runtime_error("the window is gone");
        return appleModeOf(container->read(accountAuthRepositoryProvider));
    };
    sources.methods = [self]() -> QCoro::Task<SignInMethods> {
        ProviderContainer *container = liveContainer(self);
        if (!container)
            throw std::runtime_error("the window is gone");
        return container->read(accountAuthRepositoryProvider)->signInMethods();
    };
    sources.emailVerified = [self] {
        ProviderContainer *container = liveContainer(self);
        // Without a container a default AuthState stands in; with no user in the state the answer
        // is false.
        const AuthState state = container ? container->read(authStateProvider) : AuthState();
        return state.user && state.user->emailVerified;
    };
    auto *row = new AppleAccountRowModel(std::move(sources), m_signInProviders->appleLink(), page);
    connect(this, &WindowContext::signInMethodsChanged, row, &AppleAccountRowModel::reload);
    // The row follows the signed-in user while it lives.
    const QPointer<AppleAccountRowModel> shown(row);
    auto watch = std::make_shared<ProviderSubscription<AuthState>>(m_providers->listen(
        authStateProvider, [shown](const std::optional<AuthState> &, const AuthState &) {
            if (shown)
                shown->refresh();
        }));
    // The empty lambda matters for its capture: it holds the last reference to the subscription,
    // which therefore ends when the row is destroyed. Without it the subscription would end as
    // this method returns.
    connect(row, &QObject::destroyed, row, [watch] {});
    return row;
}

} // namespace quellory
