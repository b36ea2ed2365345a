#pragma once

#include "core/session/bridge/bridge_protocol.h"
#include "core/session/refresh/token_refresh_coordinator.h"

namespace quellory {

// A secondary window's coordinator: it never exchanges tokens itself but asks the main window
// ("refresh_session"), and publishes the pairs it gets on its own token stream.
class BridgedTokenRefreshCoordinator final : public TokenRefreshCoordinator {
public:
    explicit BridgedTokenRefreshCoordinator(MainWindowLink link);

    // Never throws: a failed call, an unknown outcome or a `refreshed` without both tokens gives
    // `transient`. The arguments are the main window's business: it refreshes its own session.
    // Single flight here too: callers share one question, and the pair is published once. A reply
    // that arrives after endSession (or after the coordinator went) is dropped as `transient`.
    QCoro::Task<RefreshResult> refresh(std::optional<QString> refreshToken = std::nullopt,
                                       std::optional<User> user = std::nullopt) override;
    // The main window stores sessions; here nothing is stored.
    QCoro::Task<> startSession(QString accessToken, QString refreshToken, User user) override;
    QCoro::Task<std::optional<TokenPersistOutcome>> persistTokens(std::int64_t epoch,
                                                                  PersistRequest request) override;

    // The result a "refresh_session" reply stands for; throws when a token is neither text nor absent.
    static RefreshResult resultOfReply(const QCborValue &reply);

private:
    QCoro::Task<RefreshResult> askMainWindow();
    static QCoro::Task<RefreshResult> askOverBridge(MainWindowLink link);

    MainWindowLink m_link;
    SharedFuture<RefreshResult> m_asking;
    AliveFlag m_alive;
};

} // namespace quellory
