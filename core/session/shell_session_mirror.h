#pragma once

#include "core/session/local_preferences.h"
#include "platform/async/alive_flag.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class MethodChannelRegistry;

// The token pair the shell keeps for the desktop widget.
struct ShellTokens {
    QString accessToken;
    QString refreshToken;

    friend bool operator==(const ShellTokens &, const ShellTokens &) = default;
};

// The "sid" claim of a JWT access token, when it is text.
std::optional<QString> sessionIdClaim(const QString &accessToken);

// Mirrors the session's tokens to the shell over "app.getquellory/shared_state" and remembers,
// in the preference "shared_mirror_session_v1", which session the shell's copy belongs to.
// Without a shell (no registry, or nobody answering the channel) every call is a quiet no-op.
class ShellSessionMirror {
public:
    static constexpr auto channelName = "app.getquellory/shared_state";
    static constexpr auto ownerKey = "shared_mirror_session_v1";

    using BaseUrlReader = std::function<QString()>;

    // `registry` may be null (no shell in this process).
    ShellSessionMirror(MethodChannelRegistry *registry, std::shared_ptr<LocalPreferences> preferences,
                       BaseUrlReader baseUrl);
    virtual ~ShellSessionMirror();
    ShellSessionMirror(const ShellSessionMirror &) = delete;
    ShellSessionMirror &operator=(const ShellSessionMirror &) = delete;

    // Hands the pair to the shell; on success records the owner of `accessToken`. Gives whether
    // the shell took it (false on a platform error or a missing handler; other failures pass
    // through).
    virtual QCoro::Task<bool> syncTokens(QString accessToken, QString refreshToken);
    // The shell's pair when both are non-empty texts; none otherwise, on a platform error or a
    // missing handler. Other failures pass through.
    virtual QCoro::Task<std::optional<ShellTokens>> readShellTokens();
    // Ends the shell's copy and forgets its owner record (only if it still holds what was read).
    // A missing handler ends quietly and leaves the record.
    virtual QCoro::Task<> clearTokens();
    // Records the owner of `accessToken`; a token without an owner value deletes the record.
    // Never throws.
    virtual QCoro::Task<> recordOwner(QString accessToken);
    // Whether the record names `accessToken`'s session (false without owner value or on failure).
    virtual QCoro::Task<bool> isOwner(QString accessToken);
    // Whether an owner record exists (false on failure).
    virtual QCoro::Task<bool> hasOwnerRecord();

    // "<server scope key>:<sid>", or none when the token has no text "sid" claim.
    std::optional<QString> ownerValue(const QString &accessToken) const;

private:
    QCoro::Task<std::optional<QString>> readOwnerRecord();

    MethodChannelRegistry *m_registry;
    std::shared_ptr<LocalPreferences> m_preferences;
    BaseUrlReader m_baseUrl;
    AliveFlag m_alive;
};

} // namespace quellory
