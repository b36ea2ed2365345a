/*
 * Keeps the shell's copy of the token pair in step with the session, along with a preference
 * record of which session that copy belongs to. The record joins the server scope key and the
 * token's sid claim, so it stays valid when a refresh keeps the sid. syncTokens updates the shell
 * first and the record second, while clearTokens reads the record before it clears the shell.
 * Preference failures never reach the caller; they count as no record or are logged.
 */
#include "core/session/shell_session_mirror.h"

#include "core/api/api_config.h"
#include "core/api/token_expiry.h"
#include "platform/channels/method_channel.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

#include <QByteArray>
#include <QCborMap>

namespace quellory {

namespace {

// Separates a channel nobody answers from a handler that failed: clearTokens ends quietly on the
// first and rethrows the second.
bool isMissingHandler(const MethodChannelError &error)
{
    return error.code() == QLatin1String(channel_error_codes::notImplemented);
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

std::optional<QString> sessionIdClaim(const QString &accessToken)
{
    const auto claims = jwtClaims(accessToken);
    if (!claims)
        return std::nullopt;
    const auto sid = claims->find("sid");
    // A sid of another type, such as a number, counts as absent, so the text conversion below
    // cannot throw on it.
    if (sid == claims->end() || !sid->is_string())
        return std::nullopt;
    // An empty identifier names no session: every such token would share one owner record.
    QString id = QString::fromStdString(sid->template get<std::string>());
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

ShellSessionMirror::ShellSessionMirror(MethodChannelRegistry *registry, std::shared_ptr<LocalPreferences> preferences,
                                       BaseUrlReader baseUrl)
    : m_registry(registry), m_preferences(std::move(preferences)), m_baseUrl(std::move(baseUrl))
{
}

ShellSessionMirror::~ShellSessionMirror() = default;

std::optional<QString> ShellSessionMirror::ownerValue(const QString &accessToken) const
{
    const auto sid = sessionIdClaim(accessToken);
    if (!sid)
        return std::nullopt;
    // With scope key K and sid abc the value is K:abc, so the same sid under another scope key
    // names a different owner.
    return ApiConfig::serverScopeKey(m_baseUrl()) + QLatin1Char(':') + *sid;
}

QCoro::Task<bool> ShellSessionMirror::syncTokens(QString accessToken, QString refreshToken)
{
    if (!m_registry)
        co_return false;
    // Taken before the first wait, because the mirror may be destroyed while the shell answers.
    const auto alive = m_alive.token();
    QCborMap arguments;
    arguments.insert(QStringLiteral("accessToken"), accessToken);
    arguments.insert(QStringLiteral("refreshToken"), refreshToken);
    try {
        co_await m_registry->invokeMethod(QString::fromLatin1(channelName), QStringLiteral("syncTokens"),
                                          QCborValue(arguments));
    } catch (const MethodChannelError &) {
        co_return false;
    }
    // The shell has already taken the pair, so the result stays true; recording the owner would
    // need the destroyed object's members.
    if (!alive)
        co_return true;
    co_await recordOwner(accessToken);
    co_return true;
}

QCoro::Task<std::optional<ShellTokens>> ShellSessionMirror::readShellTokens()
{
    std::optional<ShellTokens> tokens;
    if (!m_registry)
        co_return tokens;
    QCborValue reply;
    try {
        reply = co_await m_registry->invokeMethod(QString::fromLatin1(channelName), QStringLiteral("getTokens"));
    } catch (const MethodChannelError &) {
        co_return tokens;
    }
    // A reply that is not a map becomes an empty one here, and its missing values fail the string
    // checks below.
    const auto map = reply.toMap();
    const auto access = map.value(QStringLiteral("accessToken"));
    const auto refresh = map.value(QStringLiteral("refreshToken"));
    if (access.isString() && refresh.isString() && !access.toString().isEmpty() && !refresh.toString().isEmpty())
        tokens = ShellTokens{access.toString(), refresh.toString()};
    co_return tokens;
}

QCoro::Task<std::optional<QString>> ShellSessionMirror::readOwnerRecord()
{
    // The local copy keeps the preferences alive across the wait even if the mirror is destroyed.
    auto preferences = m_preferences;
    std::optional<QString> owner;
    try {
        const auto value = co_await preferences->get(QString::fromLatin1(ownerKey));
        if (value && value->typeId() == QMetaType::QString)
            owner = value->toString();
    } catch (const std::exception &) {
        // Counts as no record.
    }
    co_return owner;
}

QCoro::Task<> ShellSessionMirror::clearTokens()
{
    const auto alive = m_alive.token();
    auto preferences = m_preferences;
    auto registry = m_registry;
    // Read before the shell is asked to clear, so that a record written during that wait can be
    // recognised as newer.
    const auto owner = co_await readOwnerRecord();
    if (!alive || !registry)
        co_return;
    try {
        co_await registry->invokeMethod(QString::fromLatin1(channelName), QStringLiteral("clearTokens"));
    } catch (const MethodChannelError &error) {
        if (isMissingHandler(error))
            co_return;
        throw;
    }
    // Without a value to compare, a record found now could belong to a newer session, so it stays.
    if (!owner)
        co_return;
    // Forget the record only if nobody recorded a newer owner meanwhile.
    try {
        const auto current = co_await preferences->get(QString::fromLatin1(ownerKey));
        // If A was read at the start and B is stored now, B is kept.
        if (current && current->toString() == *owner)
            co_await preferences->remove(QString::fromLatin1(ownerKey));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SharedMirrorOwnership] not forgotten: ") + errorText(error));
    }
}

QCoro::Task<> ShellSessionMirror::recordOwner(QString accessToken)
{
    auto preferences = m_preferences;
    // Worked out before the first wait because it uses the base URL reader, a member; the rest of
    // the coroutine uses only locals.
    const auto owner = ownerValue(accessToken);
    const auto key = QString::fromLatin1(ownerKey);
    try {
        if (!owner) {
            // Otherwise the record of an earlier session would claim a copy that now holds this
            // token.
            co_await preferences->remove(key);
            co_return;
        }
        const auto current = co_await preferences->get(key);
        if (!current || current->toString() != *owner)
            co_await preferences->set(key, *owner);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SharedMirrorOwnership] not recorded: ") + errorText(error));
    }
}

QCoro::Task<bool> ShellSessionMirror::isOwner(QString accessToken)
{
    const auto owner = ownerValue(accessToken);
    if (!owner)
        co_return false;
    const auto record = co_await readOwnerRecord();
    // The owner is set at this point, so a missing or unreadable record compares unequal and gives
    // false.
    co_return record == owner;
}

QCoro::Task<bool> ShellSessionMirror::hasOwnerRecord()
{
    auto preferences = m_preferences;
    bool exists = false;
    try {
        // A stored value of any type counts here, whereas readOwnerRecord accepts only text.
        exists = (co_await preferences->get(QString::fromLatin1(ownerKey))).has_value();
    } catch (const std::exception &) {
    }
    co_return exists;
}

} // namespace quellory
