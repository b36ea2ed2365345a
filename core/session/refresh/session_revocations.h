#pragma once

#include "core/types/enums.h"
#include "platform/async/alive_flag.h"
#include "platform/async/clock.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/json/json.h"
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
class KeyStore;

// A refresh token that must still be revoked on the server it was issued by.
struct PendingRevocation {
    static constexpr auto keyPrefix = "pending_session_revocation_v1:";

    // The normalised origin of the service at sign-out ("https://api.example.com").
    QString server;
    QString refreshToken;
    TimePoint signedOutAt;

    // The prefix and the lower-case hex SHA-256 of the refresh token: one entry per token.
    static QString keyFor(const QString &refreshToken);
    QString key() const { return keyFor(refreshToken); }
    // {"server", "refresh_token", "signed_out_at"} in that order.
    QString toJsonText() const;
    // None for anything but an object with both texts and a parseable "signed_out_at".
    static std::optional<PendingRevocation> fromJsonText(const QString &text);

    bool operator==(const PendingRevocation &) const = default;
};

// Ends signed-out sessions on the service ("/auth/logout") without making sign-out wait for the
// network: each token is recorded in the key store and sent in the background, now, when the device
// comes back online, after failures with a growing delay, and at the next start.
class SessionRevocations {
public:
    static constexpr auto logoutPath = "/auth/logout";
    static constexpr std::size_t kMaxKept = 10;
    static constexpr Duration kMaxAge = std::chrono::hours(24 * 180);
    static constexpr Duration kFirstRetry = std::chrono::seconds(30);
    static constexpr Duration kMaxRetry = std::chrono::minutes(30);

    struct Dependencies {
        std::shared_ptr<KeyStore> keyStore;
        // A refresh client: JSON headers, user agent, 6 s time-outs, the rate-limit gate.
        std::shared_ptr<HttpClient> client;
        // The service base URL now; its origin is recorded with each revocation.
        std::function<QString()> baseUrl;
        Scheduler *scheduler = nullptr;
    };

    explicit SessionRevocations(Dependencies dependencies);
    ~SessionRevocations();
    SessionRevocations(const SessionRevocations &) = delete;
    SessionRevocations &operator=(const SessionRevocations &) = delete;

    // The start-up instance: drains on every "online" event from now on, and drains once at once
    // for revocations left from earlier runs.
    void start(Stream<ConnectivityStatus> connectivity);

    // Stores a revocation for `refreshToken`; sends nothing. Never throws.
    QCoro::Task<> record(QString refreshToken);
    // Sends what is pending; gives when the drain finished. Never throws.
    QCoro::Task<> drain();
    // True when settled (revoked, or refused as invalid); false when it must stay pending. Throws
    // only for failures that are not HTTP failures.
    QCoro::Task<bool> revoke(PendingRevocation revocation);

    bool isClean() const { return m_isClean; }
    int failedDrains() const { return m_failedDrains; }
    bool isRetryScheduled() const { return m_retryTimer.isActive(); }
    const std::vector<PendingRevocation> &unrecorded() const { return m_unrecorded; }

private:
    QCoro::Task<> runDrain();
    QCoro::Task<bool> runPass();
    QCoro::Task<std::vector<PendingRevocation>> loadStored();
    void scheduleRetry();
    void onConnectivity(ConnectivityStatus status);

    Dependencies m_deps;
    std::vector<PendingRevocation> m_unrecorded;
    SharedFuture<> m_runningDrain;
    bool m_drainAgain = false;
    bool m_isClean = false;
    int m_failedDrains = 0;
    // Bumped by every record, so a drain that overlapped one does not report the store clean.
    std::uint64_t m_recordCount = 0;
    Timer m_retryTimer;
    StreamSubscription m_connectivity;
    AliveFlag m_alive;
};

} // namespace quellory
