#pragma once

#include "core/model/statistics_account.h"
#include "core/session/refresh/jwt_claims.h"
#include "core/session/refresh/refresh_backoff_gate.h"
#include "core/session/refresh/rejected_tokens.h"
#include "core/session/secure_storage.h"
#include "core/types/enums.h"
#include "platform/async/alive_flag.h"
#include "platform/async/cancel_token.h"
#include "platform/async/scheduler.h"
#include "platform/async/serial_queue.h"
#include "platform/async/shared_future.h"
#include "platform/providers/stream.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;
class ShellSessionMirror;

struct RefreshResult {
    RefreshOutcome outcome = RefreshOutcome::transient;
    // Present only with `refreshed`.
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;

    static RefreshResult refreshed(TokenPair tokens)
    {
        return {RefreshOutcome::refreshed, tokens.accessToken, tokens.refreshToken};
    }
    static RefreshResult rejected() { return {RefreshOutcome::rejected, {}, {}}; }
    static RefreshResult transient() { return {RefreshOutcome::transient, {}, {}}; }

    bool operator==(const RefreshResult &) const = default;
};

// One exchange, tied to the epoch it started in.
struct RefreshRequest {
    std::int64_t epoch = 0;
    // The stored user, else the caller's.
    std::optional<User> fallbackUser;
    // The refresh token the caller passed.
    std::optional<QString> givenToken;
};

struct PersistRequest {
    TokenPair tokens;
    std::optional<User> fallbackUser;
    // Set when a whole new session is stored rather than tokens updated.
    std::optional<User> sessionUser;
};

// The one place that exchanges a refresh token at "/auth/refresh". Concurrent callers share one
// exchange; the new pair is persisted (a failing key store is retried in the background) and
// published on the token stream. Every step re-checks the session epoch after each wait, so results
// of a session that ended meanwhile are dropped.
class TokenRefreshCoordinator {
public:
    static constexpr auto refreshPath = "/auth/refresh";
    static constexpr auto lockName = "TokenRefreshCoordinator";
    static constexpr int kPersistRetries = 15;
    static constexpr Duration kFirstRetryDelay = std::chrono::milliseconds(250);
    static constexpr Duration kMaxRetryDelay = std::chrono::seconds(5);

    struct Dependencies {
        // The refresh client: base URL, JSON headers, 6 s time-outs, the rate-limit gate.
        std::shared_ptr<HttpClient> client;
        std::shared_ptr<SecureStorage> storage;
        // Timers (retry delays) and the current time.
        Scheduler *scheduler = nullptr;
        // The shell's copy of the tokens; none in processes without a shell.
        std::shared_ptr<ShellSessionMirror> shellMirror;
        // Reloads every desktop widget at once after a whole session was stored.
        std::function<void()> reloadAllWidgetsNow;
    };

    explicit TokenRefreshCoordinator(Dependencies dependencies);
    virtual ~TokenRefreshCoordinator();
    TokenRefreshCoordinator(const TokenRefreshCoordinator &) = delete;
    TokenRefreshCoordinator &operator=(const TokenRefreshCoordinator &) = delete;

    // Single flight: while an exchange runs, every call gets its result. Never throws.
    virtual QCoro::Task<RefreshResult> refresh(std::optional<QString> refreshToken = std::nullopt,
                                               std::optional<User> user = std::nullopt);
    // Sign-in or adoption of a session: a new epoch, reopened, the pair stored as a whole session.
    // Gives when the first persist attempt finished.
    virtual QCoro::Task<> startSession(QString accessToken, QString refreshToken, User user);
    // Sign-out: a new epoch, closed. Exchanges in flight end `transient`, unpersisted, unpublished.
    void endSession();

    // Persists at epoch `epoch`; gives the first attempt's outcome, or none when it failed (the
    // background retry then runs).
    virtual QCoro::Task<std::optional<TokenPersistOutcome>> persistTokens(std::int64_t epoch,
                                                                          PersistRequest request);

    // New pairs, in the order they were issued.
    const Stream<TokenPair> &tokenStream() const { return m_tokenStream; }
    // Ends the token stream (the provider's disposal).
    void closeTokenStream() { m_tokenStream.close(); }

    std::int64_t epoch() const { return m_epoch; }
    bool isClosed() const { return m_closed; }
    const RefreshBackoffGate &gate() const { return m_gate; }
    bool isRefreshing() const { return m_inFlight.isValid() && !m_inFlight.isReady(); }

protected:
    // For a coordinator that hands every exchange to someone else (a secondary window asks the main
    // window): no client and no storage, so it must override refresh, startSession and
    // persistTokens. It keeps the token stream, the epoch and endSession.
    struct DelegatedExchange {};
    explicit TokenRefreshCoordinator(DelegatedExchange) {}

private:
    struct StoredSession {
        TokenPair tokens;
        User user;
    };

    TimePoint now() const { return m_deps.scheduler->now(); }
    QCoro::Task<RefreshResult> runRefresh(std::optional<QString> givenToken, std::optional<User> user);
    QCoro::Task<RefreshResult> exchange(QString token, RefreshRequest request, bool fallbackAllowed);
    QCoro::Task<RefreshResult> tryOtherCandidates(QString rejectedToken, RefreshRequest request);
    QCoro::Task<std::optional<StoredSession>> readStoredSession();
    QCoro::Task<std::optional<TokenPair>> readShellPair();
    std::optional<QString> shellCandidate(const std::optional<TokenPair> &shell,
                                          const std::optional<User> &user) const;
    std::optional<QString> firstUsable(const std::vector<std::optional<QString>> &candidates) const;

    QCoro::Task<TokenPersistOutcome> attemptPersist(std::int64_t epoch, PersistRequest request);
    QCoro::Task<TokenPersistOutcome> attemptPersistLocked(std::int64_t epoch, PersistRequest request);
    QCoro::Task<> retryPersist(std::int64_t epoch, std::uint64_t sequence, PersistRequest request);
    QCoro::Task<> mirrorToShell(TokenPair tokens);

    Dependencies m_deps;
    Stream<TokenPair> m_tokenStream;
    SharedFuture<RefreshResult> m_inFlight;
    std::int64_t m_epoch = 0;
    std::uint64_t m_persistSequence = 0;
    std::optional<std::int64_t> m_pendingBlobEpoch;
    // The epoch whose refreshed tokens the key store has not taken yet: its stored refresh token is
    // stale, so the caller's (newer) one is presented first.
    std::optional<std::int64_t> m_storeBehindEpoch;
    SerialQueue m_lock{QString::fromLatin1(lockName)};
    bool m_closed = false;
    RejectedTokens m_rejected;
    RefreshBackoffGate m_gate;
    // Cancels background retry waits when the coordinator goes.
    CancelSource m_shutdown;
    AliveFlag m_alive;
};

} // namespace quellory
