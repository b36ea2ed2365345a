/*
 * Makes JWT-shaped strings with a fixed signature part and plays a session whose token refresh is
 * scripted by the test. Public fields set how long an exchange takes and how it ends, while
 * counters and a token list record what was asked. refresh() logs its argument, then joins or
 * starts one exchange, which waits on the scheduler and writes the new access token into the same
 * snapshot that current() returns.
 */
#pragma once

#include "core/api/auth_session.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <optional>

namespace quellory::testing {

// "header.payload.signature" with the given claims as payload.
inline QString jwtWithClaims(const nlohmann::json &claims)
{
    const auto encode = [](const std::string &text) {
        return QString::fromLatin1(QByteArray::fromStdString(text).toBase64(QByteArray::Base64UrlEncoding |
                                                                            QByteArray::OmitTrailingEquals));
    };
    return encode(R"({"alg":"HS256"})") + QLatin1Char('.') + encode(claims.dump()) + QStringLiteral(".sig");
}

inline QString jwtExpiringAt(TimePoint expiry)
{
    // The cast to whole seconds drops any fraction, so an expiry 10.9 s after the epoch is written
    // as exp 10.
    return jwtWithClaims(
        {{"sub", "u1"},
         {"exp", std::chrono::duration_cast<std::chrono::seconds>(expiry.time_since_epoch()).count()}});
}

// A session whose refresh behaves like the coordinator's: callers that arrive while an exchange runs
// share it. The exchange takes `exchangeTime` of the scheduler's time and ends with `verdict`; a
// refreshed verdict publishes `nextAccessToken`.
class FakeAuthSession final : public AuthSession {
public:
    explicit FakeAuthSession(Scheduler &scheduler) : m_scheduler(scheduler) {}

    AuthSnapshot current() const override
    {
        if (failReads)
            throw std::runtime_error("session unreadable");
        return snapshot;
    }

    QCoro::Task<SessionRefresh> refresh(QString refreshToken, std::optional<User>) override
    {
        refreshTokensSeen.append(refreshToken);
        // A finished flight is not reused, so a call made after the exchange ended starts a second
        // one.
        if (!m_flight.isValid() || m_flight.isReady())
            m_flight = SharedFuture<SessionRefresh>(exchange(this));
        // The local copy ties this caller to its own exchange even if a later call replaces
        // m_flight before it resumes.
        auto flight = m_flight;
        SessionRefresh result = co_await flight;
        co_return result;
    }

    void signOutAfterRejection() override { ++signOuts; }

    void signIn(QString accessToken, QString refreshToken = QStringLiteral("r1"))
    {
        snapshot.accessToken = std::move(accessToken);
        snapshot.refreshToken = std::move(refreshToken);
        snapshot.epoch = 1;
        snapshot.signedIn = true;
    }

    AuthSnapshot snapshot;
    bool failReads = false;
    RefreshOutcome verdict = RefreshOutcome::refreshed;
    QString nextAccessToken = QStringLiteral("B");
    Duration exchangeTime{0};
    int exchanges = 0;
    int signOuts = 0;
    QStringList refreshTokensSeen;

private:
    static QCoro::Task<SessionRefresh> exchange(FakeAuthSession *self)
    {
        ++self->exchanges;
        // With the default of zero there is no timer to wait for, so a test need not advance the
        // scheduler.
        if (self->exchangeTime > Duration::zero())
            co_await self->m_scheduler.sleep(self->exchangeTime);
        // The verdict is read after the wait, so a test may still change it while the exchange
        // runs. Any verdict but refreshed leaves the snapshot as it was.
        SessionRefresh result{self->verdict, std::nullopt};
        if (self->verdict == RefreshOutcome::refreshed) {
            result.accessToken = self->nextAccessToken;
            self->snapshot.accessToken = self->nextAccessToken;
        }
        co_return result;
    }

    Scheduler &m_scheduler;
    SharedFuture<SessionRefresh> m_flight;
};

} // namespace quellory::testing
