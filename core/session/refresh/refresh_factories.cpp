#include "core/session/refresh/refresh_factories.h"

#include "core/session/key_store.h"
#include "core/session/refresh/session_revocations.h"
#include "core/session/refresh/token_refresh_coordinator.h"
#include "platform/http/http_client.h"

namespace quellory::detail {

std::shared_ptr<TokenRefreshCoordinator>
buildTokenRefreshCoordinator(std::shared_ptr<HttpClient> client, std::shared_ptr<SecureStorage> storage,
                             Scheduler &scheduler, std::shared_ptr<ShellSessionMirror> shellMirror,
                             std::function<void()> reloadAllWidgetsNow)
{
    return std::make_shared<TokenRefreshCoordinator>(
        TokenRefreshCoordinator::Dependencies{std::move(client), std::move(storage), &scheduler,
                                              std::move(shellMirror), std::move(reloadAllWidgetsNow)});
}

void closeTokenStream(TokenRefreshCoordinator &coordinator)
{
    coordinator.closeTokenStream();
}

std::shared_ptr<SessionRevocations> buildSessionRevocations(std::shared_ptr<HttpClient> client,
                                                            std::shared_ptr<KeyStore> keyStore,
                                                            Scheduler &scheduler)
{
    const QString server = client->options().baseUrl;
    return std::make_shared<SessionRevocations>(SessionRevocations::Dependencies{
        std::move(keyStore), std::move(client), [server] { return server; }, &scheduler});
}

} // namespace quellory::detail
