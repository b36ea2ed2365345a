#pragma once

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_seams.h"
#include "core/session/key_store.h"
#include "core/session/secure_storage.h"
#include "core/session/shell_session_mirror.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/json/json.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace quellory::testing {

const QString kBaseUrl = QStringLiteral("https://api.test");

// A token whose payload carries `sub`, and `exp` and `sid` when given.
inline QString makeToken(const QString &subject, std::optional<TimePoint> expiry = std::nullopt,
                         std::optional<QString> sid = std::nullopt)
{
    Json claims = Json::object();
    claims["sub"] = subject.toStdString();
    // The value is in whole seconds since the epoch; the cast drops a fraction, so 10.9 s becomes
    // 10.
    if (expiry)
        claims["exp"] = std::chrono::duration_cast<std::chrono::seconds>(expiry->time_since_epoch()).count();
    // An empty session id still counts as given and is written as an empty claim, which differs
    // from having no claim.
    if (sid)
        claims["sid"] = sid->toStdString();
    const QByteArray payload = QByteArray::fromStdString(claims.dump())
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // The first and last parts are fixed text and only the middle one depends on the arguments, so
    // the token suits code that reads claims without verifying a signature.
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + QString::fromLatin1(payload) + QStringLiteral(".c2ln");
}

inline User testUser(const QString &id, const QString &name = QStringLiteral("Ada"))
{
    User user;
    user.id = id;
    user.email = id + QStringLiteral("@example.com");
    user.displayName = name;
    return user;
}

// A stored session scripted per read; counts what reached it.
class ScriptedStorage final : public SecureStorage {
public:
    // The base class still gets an in-memory key store, but the three overrides below bypass it,
    // so data saved through other methods does not show up in `reads`.
    explicit ScriptedStorage(Scheduler &scheduler)
        : SecureStorage(
              std::make_shared<InMemoryKeyStore>(), [] { return kBaseUrl; }, scheduler)
    {
    }

    // Answers in turn; the last one repeats.
    std::deque<AuthBlobRead> reads{AuthBlobRead::none()};
    int readCount = 0;
    int clearCount = 0;
    std::vector<User> userWrites;
    bool refuseUserWrites = false;
    bool failUserWrites = false;

    QCoro::Task<AuthBlobRead> readAuthBlob() override
    {
        ++readCount;
        // The script must hold at least one entry, since front() on an empty deque is undefined.
        // With A and B scripted, reads give A, B, B and so on.
        AuthBlobRead answer = reads.front();
        if (reads.size() > 1)
            reads.pop_front();
        co_return answer;
    }
    QCoro::Task<bool> updateUser(User user) override
    {
        // Recorded before the outcome is chosen, so refused and failed attempts are listed too. If
        // both flags are set, the failure wins.
        userWrites.push_back(user);
        if (failUserWrites)
            throw KeyStoreError(QStringLiteral("keychain locked"));
        co_return !refuseUserWrites;
    }
    QCoro::Task<> clearAuthData() override
    {
        ++clearCount;
        // Drops the answers still queued, so that later reads find no session.
        reads = {AuthBlobRead::none()};
        co_return;
    }
};

// The shell's copy of the tokens, with an answer that may come late.
class FakeShell final : public ShellSessionMirror {
public:
    explicit FakeShell(Scheduler &scheduler)
        : ShellSessionMirror(nullptr, nullptr, [] { return kBaseUrl; }), m_scheduler(scheduler)
    {
    }

    std::optional<ShellTokens> pair;
    Duration readDelay{0};
    Duration clearDelay{0};
    bool ownerRecord = false;
    std::optional<QString> ownerSid;
    std::vector<ShellTokens> synced;
    std::vector<QString> ownersRecorded;
    int reads = 0;
    int clears = 0;

    QCoro::Task<std::optional<ShellTokens>> readShellTokens() override
    {
        ++reads;
        // Taken before the delay, so a pair that is replaced or cleared during the sleep does not
        // change this read's answer.
        const auto answer = pair;
        if (readDelay > Duration(0))
            co_await m_scheduler.sleep(readDelay);
        co_return answer;
    }
    QCoro::Task<bool> syncTokens(QString accessToken, QString refreshToken) override
    {
        synced.push_back(ShellTokens{accessToken, refreshToken});
        co_return true;
    }
    QCoro::Task<> clearTokens() override
    {
        ++clears;
        if (clearDelay > Duration(0))
            co_await m_scheduler.sleep(clearDelay);
        // Cleared only after the delay, so a read that starts meanwhile still gets the old tokens.
        pair.reset();
        co_return;
    }
    QCoro::Task<> recordOwner(QString accessToken) override
    {
        // Only noted here; ownerRecord and ownerSid stay as the test set them.
        ownersRecorded.push_back(accessToken);
        co_return;
    }
    QCoro::Task<bool> isOwner(QString accessToken) override
    {
        // Both ids must be present and equal, so two missing ids do not count as a match.
        const auto sid = sessionIdClaim(accessToken);
        co_return sid &&ownerSid &&*sid == *ownerSid;
    }
    QCoro::Task<bool> hasOwnerRecord() override { co_return ownerRecord; }

private:
    // Held by reference, so the scheduler must outlive this fake.
    Scheduler &m_scheduler;
};

// Records what the auth state asks of the entity cache, notifications and widgets.
class RecordingHooks final : public EntityCacheScope, public SessionNotifications, public DesktopWidgets {
public:
    std::optional<QString> cacheUser;
    // One list for all three interfaces, so the order of calls between them can be checked as
    // well.
    std::vector<QString> events;

    std::optional<QString> scopeUser() const override { return cacheUser; }
    void setScopeUser(QString userId) override
    {
        cacheUser = userId;
        events.push_back(QStringLiteral("cache scope ") + userId);
    }
    void clearScope() override
    {
        cacheUser.reset();
        events.push_back(QStringLiteral("cache cleared"));
    }
    // A warm-up that never ends while held, as a large store's first read is slow.
    bool holdWarmUp = false;
    QCoro::Task<> bootWarmUp() override
    {
        events.push_back(QStringLiteral("boot warm-up"));
        if (!holdWarmUp)
            co_return;
        const SharedFuture<> never = m_warmUpEnd.future();
        co_await never;
    }
    void endWarmUp()
    {
        // The check lets a test call this repeatedly, since a completer can be completed once.
        if (!m_warmUpEnd.isCompleted())
            m_warmUpEnd.complete();
    }
    void startDeferredWarmUp() override { events.push_back(QStringLiteral("deferred warm-up")); }
    void adoptUser(const User &user, bool forceReset) override
    {
        // The flag is formatted as a number, so a forced reset for u1 reads "notifications adopt
        // u1 1".
        events.push_back(QStringLiteral("notifications adopt %1 %2").arg(user.id).arg(forceReset));
    }
    void clearForSignOut() override { events.push_back(QStringLiteral("notifications cleared")); }
    void reloadAllNow() override { events.push_back(QStringLiteral("widgets reloaded")); }

    bool saw(const QString &event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

private:
    Completer<> m_warmUpEnd;
};

} // namespace quellory::testing
