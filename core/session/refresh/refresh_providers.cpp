#include "core/session/refresh/refresh_providers.h"

#include "core/session/refresh/refresh_factories.h"

#include <stdexcept>
#include <string>

namespace quellory {

namespace {

template <class T> std::shared_ptr<T> notWired(const char *what)
{
    throw std::logic_error(std::string(what) + " is not wired");
}

} // namespace

const Provider<std::shared_ptr<HttpClient>> sessionRefreshClientProvider(
    QStringLiteral("sessionRefreshClientProvider"),
    [](Ref &) { return notWired<HttpClient>("sessionRefreshClientProvider"); }, KeepAlive::yes);

const Provider<std::shared_ptr<SecureStorage>> sessionSecureStorageProvider(
    QStringLiteral("sessionSecureStorageProvider"),
    [](Ref &) { return notWired<SecureStorage>("sessionSecureStorageProvider"); }, KeepAlive::yes);

const Provider<std::shared_ptr<KeyStore>> sessionKeyStoreProvider(
    QStringLiteral("sessionKeyStoreProvider"),
    [](Ref &) { return notWired<KeyStore>("sessionKeyStoreProvider"); }, KeepAlive::yes);

const Provider<std::shared_ptr<ShellSessionMirror>> sessionShellMirrorProvider(
    QStringLiteral("sessionShellMirrorProvider"), [](Ref &) { return std::shared_ptr<ShellSessionMirror>(); },
    KeepAlive::yes);

const Provider<std::function<void()>> reloadAllWidgetsNowProvider(
    QStringLiteral("reloadAllWidgetsNowProvider"), [](Ref &) { return std::function<void()>([] {}); },
    KeepAlive::yes);

const Provider<std::shared_ptr<TokenRefreshCoordinator>> tokenRefreshCoordinatorProvider(
    QStringLiteral("tokenRefreshCoordinatorProvider"),
    [](Ref &ref) {
        auto coordinator = detail::buildTokenRefreshCoordinator(
            ref.read(sessionRefreshClientProvider), ref.read(sessionSecureStorageProvider), ref.scheduler(),
            ref.read(sessionShellMirrorProvider), ref.read(reloadAllWidgetsNowProvider));
        ref.onDispose([weak = std::weak_ptr(coordinator)] {
            if (auto alive = weak.lock())
                detail::closeTokenStream(*alive);
        });
        return coordinator;
    },
    KeepAlive::yes);

const Provider<std::shared_ptr<SessionRevocations>> sessionRevocationsProvider(
    QStringLiteral("sessionRevocationsProvider"),
    [](Ref &ref) {
        return detail::buildSessionRevocations(ref.read(sessionRefreshClientProvider),
                                               ref.read(sessionKeyStoreProvider), ref.scheduler());
    },
    KeepAlive::yes);

} // namespace quellory
