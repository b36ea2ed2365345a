#include "core/session/secure_storage.h"

#include "core/api/api_config.h"
#include "core/model/record_json.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

using Context = SecureStorage::Context;
using ContextPtr = std::shared_ptr<const Context>;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

const Json *member(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

QString requiredText(const Json &json, const char *key)
{
    const Json *value = member(json, key);
    if (!value || !value->is_string())
        throw std::runtime_error(std::string("auth blob: \"") + key + "\" is missing or not text");
    return QString::fromStdString(value->get<std::string>());
}

User userFromJsonText(const QString &text)
{
    return fromJson<User>(Json::parse(text.toStdString()));
}

// The result of a read pass; no value when the pass found something it may only change inside
// the lock.
using ReadPass = std::optional<AuthBlobRead>;

QCoro::Task<> deleteAuthEntries(ContextPtr context)
{
    const auto &store = context->keyStore;
    co_await store->remove(context->currentKey());
    co_await store->remove(latin(SecureStorage::legacyBlobKey));
    co_await store->remove(latin(SecureStorage::legacyAccessTokenKey));
    co_await store->remove(latin(SecureStorage::legacyRefreshTokenKey));
    co_await store->remove(latin(SecureStorage::legacyUserKey));
}

// Deletes every auth entry after undecodable content; a failure to delete is logged, the read
// still reports the content as gone from use.
QCoro::Task<AuthBlobRead> clearCorrupt(ContextPtr context)
{
    try {
        co_await deleteAuthEntries(context);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SecureStorage] clearing corrupt entries failed: ") + errorText(error));
    }
    co_return AuthBlobRead::corruptCleared();
}

QCoro::Task<> writeBlobTo(ContextPtr context, AuthBlob blob)
{
    co_await context->keyStore->write(context->currentKey(), blob.toJsonText());
}

// Moves a session found in an older layout to the current key, then removes the old entries.
// A failed move is logged; the session is still usable and the next read tries again.
QCoro::Task<AuthBlobRead> moveToCurrentKey(ContextPtr context, AuthBlob blob, QStringList oldKeys)
{
    try {
        co_await writeBlobTo(context, blob);
        for (const auto &key : oldKeys)
            co_await context->keyStore->remove(key);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SecureStorage] legacy move failed: ") + errorText(error));
    }
    co_return AuthBlobRead::present(std::move(blob));
}

QCoro::Task<ReadPass> readThreeEntryLayout(ContextPtr context, bool mayChange)
{
    const auto &store = context->keyStore;
    std::optional<QString> access, refresh, userJson;
    try {
        access = co_await store->read(latin(SecureStorage::legacyAccessTokenKey));
        refresh = co_await store->read(latin(SecureStorage::legacyRefreshTokenKey));
        userJson = co_await store->read(latin(SecureStorage::legacyUserKey));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SecureStorage] legacy read failed: ") + errorText(error));
        co_return AuthBlobRead::unreadable();
    }
    if (!access && !refresh && !userJson)
        co_return AuthBlobRead::none();
    if (!mayChange)
        co_return std::nullopt;
    if (!access || !refresh || !userJson)
        co_return co_await clearCorrupt(context);

    std::optional<User> user;
    try {
        user = userFromJsonText(*userJson);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SecureStorage] corrupt legacy user_json, clearing: ") + errorText(error));
    }
    if (!user)
        co_return co_await clearCorrupt(context);
    const QStringList oldKeys{latin(SecureStorage::legacyAccessTokenKey), latin(SecureStorage::legacyRefreshTokenKey),
                              latin(SecureStorage::legacyUserKey)};
    AuthBlob blob{*access, *refresh, *user};
    co_return co_await moveToCurrentKey(context, std::move(blob), oldKeys);
}

QCoro::Task<ReadPass> readLegacyLayouts(ContextPtr context, bool mayChange)
{
    std::optional<QString> value;
    try {
        value = co_await context->keyStore->read(latin(SecureStorage::legacyBlobKey));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SecureStorage] legacy blob read failed: ") + errorText(error));
        co_return AuthBlobRead::unreadable();
    }
    if (!value)
        co_return co_await readThreeEntryLayout(context, mayChange);
    if (!mayChange)
        co_return std::nullopt;

    std::optional<AuthBlob> blob;
    try {
        blob = AuthBlob::fromJsonText(*value);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SecureStorage] corrupt legacy blob, clearing: ") + errorText(error));
    }
    if (!blob) {
        try {
            co_await context->keyStore->remove(latin(SecureStorage::legacyBlobKey));
        } catch (const std::exception &error) {
            logLine(QStringLiteral("[SecureStorage] clearing corrupt entries failed: ") + errorText(error));
        }
        co_return AuthBlobRead::corruptCleared();
    }
    const QStringList oldKeys{latin(SecureStorage::legacyBlobKey)};
    co_return co_await moveToCurrentKey(context, *blob, oldKeys);
}

// One read of the stored session. With mayChange false nothing is written or deleted: where the
// read would have to (corrupt content, an older layout) it gives no result.
QCoro::Task<ReadPass> readPass(ContextPtr context, bool mayChange)
{
    std::optional<QString> value;
    try {
        value = co_await context->keyStore->read(context->currentKey());
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SecureStorage] blob read failed: ") + errorText(error));
        co_return AuthBlobRead::unreadable();
    }
    if (!value)
        co_return co_await readLegacyLayouts(context, mayChange);

    std::optional<AuthBlob> blob;
    QString problem;
    try {
        blob = AuthBlob::fromJsonText(*value);
    } catch (const std::exception &error) {
        problem = errorText(error);
    }
    if (blob)
        co_return AuthBlobRead::present(std::move(*blob));
    if (!mayChange)
        co_return std::nullopt;
    logLine(QStringLiteral("[SecureStorage] corrupt auth blob, clearing: ") + problem);
    co_return co_await clearCorrupt(context);
}

QCoro::Task<AuthBlobRead> readInsideLock(ContextPtr context)
{
    auto pass = co_await readPass(context, true);
    co_return *pass;
}

QCoro::Task<bool> updateUserLocked(ContextPtr context, User user)
{
    const auto stored = co_await readInsideLock(context);
    if (stored.status != AuthBlobRead::Status::present || stored.blob->user.id != user.id)
        co_return false;
    auto blob = *stored.blob;
    blob.user = std::move(user);
    co_await writeBlobTo(context, std::move(blob));
    co_return true;
}

struct TokenRequest {
    QString accessToken;
    QString refreshToken;
    bool allowWriteWhenMissing = false;
    std::optional<User> fallbackUser;
    SecureStorage::SessionCheck isSessionCurrent;
};

struct UserChoice {
    std::optional<User> user; // none: decline with `outcome`
    TokenPersistOutcome outcome;
};

UserChoice chooseUser(const AuthBlobRead &stored, const TokenRequest &request)
{
    const auto &fallback = request.fallbackUser;
    switch (stored.status) {
    case AuthBlobRead::Status::present:
        if (fallback && fallback->id != stored.blob->user.id)
            return {fallback, TokenPersistOutcome::replacedForeign};
        return {stored.blob->user, TokenPersistOutcome::patched};
    case AuthBlobRead::Status::unreadable:
        if (!fallback)
            throw SessionStoreError(QStringLiteral("auth blob unreadable after retry and no fallback user supplied"));
        return {fallback, TokenPersistOutcome::rewroteFromFallback};
    case AuthBlobRead::Status::corruptCleared:
        if (!fallback)
            throw SessionStoreError(QStringLiteral("auth blob corrupt and no fallback user supplied"));
        return {fallback, TokenPersistOutcome::rebuiltAfterCorruption};
    case AuthBlobRead::Status::none:
        break;
    }
    if (!request.allowWriteWhenMissing || !fallback) {
        logLine(QStringLiteral("[SecureStorage] updateTokens without a stored session"));
        return {std::nullopt, TokenPersistOutcome::declinedNoSession};
    }
    return {fallback, TokenPersistOutcome::savedWhenMissing};
}

QCoro::Task<TokenPersistOutcome> updateTokensLocked(ContextPtr context, TokenRequest request)
{
    auto stored = co_await readInsideLock(context);
    if (stored.status == AuthBlobRead::Status::unreadable) {
        co_await context->scheduler->sleep(SecureStorage::retryDelay);
        stored = co_await readInsideLock(context);
    }
    const auto choice = chooseUser(stored, request);
    if (!choice.user)
        co_return choice.outcome;
    if (request.isSessionCurrent && !request.isSessionCurrent()) {
        logLine(QStringLiteral("[SecureStorage] updateTokens declined: session ended"));
        co_return TokenPersistOutcome::declinedStaleSession;
    }
    std::exception_ptr writeFailure;
    try {
        AuthBlob blob{request.accessToken, request.refreshToken, *choice.user};
        co_await writeBlobTo(context, std::move(blob));
    } catch (...) {
        writeFailure = std::current_exception();
    }
    if (writeFailure)
        throw SessionStoreError(QStringLiteral("auth blob write failed"), writeFailure);
    co_return choice.outcome;
}

} // namespace

// ---- AuthBlob

Json AuthBlob::toJson() const
{
    Json json = Json::object();
    json["access_token"] = accessToken.toStdString();
    json["refresh_token"] = refreshToken.toStdString();
    json["user"] = quellory::toJson(user);
    return json;
}

QString AuthBlob::toJsonText() const
{
    return QString::fromStdString(toJson().dump());
}

AuthBlob AuthBlob::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::runtime_error("auth blob: not a JSON object");
    const Json *user = member(json, "user");
    if (!user || !user->is_object())
        throw std::runtime_error("auth blob: \"user\" is missing or not an object");
    return AuthBlob{requiredText(json, "access_token"), requiredText(json, "refresh_token"), quellory::fromJson<User>(*user)};
}

AuthBlob AuthBlob::fromJsonText(const QString &text)
{
    return fromJson(Json::parse(text.toStdString()));
}

QString toString(AuthBlobRead::Status status)
{
    switch (status) {
    case AuthBlobRead::Status::present:
        return QStringLiteral("present");
    case AuthBlobRead::Status::none:
        return QStringLiteral("none");
    case AuthBlobRead::Status::corruptCleared:
        return QStringLiteral("corruptCleared");
    case AuthBlobRead::Status::unreadable:
        return QStringLiteral("unreadable");
    }
    return {};
}

bool isSuccess(TokenPersistOutcome outcome)
{
    return outcome != TokenPersistOutcome::declinedNoSession && outcome != TokenPersistOutcome::declinedStaleSession;
}

SessionStoreError::SessionStoreError(const QString &message, std::exception_ptr cause)
    : TokenPersistException(message), m_cause(std::move(cause))
{
}

// ---- SecureStorage

QString SecureStorage::Context::currentKey() const
{
    return latin(keyPrefix) + ApiConfig::serverScopeKey(baseUrl());
}

SecureStorage::SecureStorage(std::shared_ptr<KeyStore> keyStore, BaseUrlReader baseUrl, Scheduler &scheduler)
    : m_context(std::make_shared<const Context>(Context{std::move(keyStore), std::move(baseUrl), &scheduler}))
{
}

SecureStorage::~SecureStorage() = default;

QString SecureStorage::currentKey() const
{
    return m_context->currentKey();
}

QCoro::Task<AuthBlobRead> SecureStorage::readAuthBlob()
{
    auto context = m_context;
    const std::weak_ptr<const bool> alive = m_lifetime;
    auto pass = co_await readPass(context, false);
    if (pass)
        co_return *pass;
    if (alive.expired())
        co_return AuthBlobRead::unreadable();
    // Corrupt content or an older layout: decide again inside the lock, so a session saved
    // meanwhile is read instead of cleared or overwritten.
    try {
        auto locked = m_queue.enqueue([context] { return readInsideLock(context); });
        co_return co_await std::move(locked);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[SecureStorage] blob read failed: ") + errorText(error));
    }
    co_return AuthBlobRead::unreadable();
}

void SecureStorage::beginFirstRead()
{
    if (!m_firstRead)
        m_firstRead.emplace(readAuthBlob());
}

QCoro::Task<AuthBlobRead> SecureStorage::takeFirstRead()
{
    if (std::optional<SharedFuture<AuthBlobRead>> begun = std::exchange(m_firstRead, std::nullopt)) {
        const AuthBlobRead read = co_await *begun;
        co_return read;
    }
    const AuthBlobRead read = co_await readAuthBlob();
    co_return read;
}

QCoro::Task<> SecureStorage::saveAuthData(QString accessToken, QString refreshToken, User user)
{
    m_firstRead.reset();
    AuthBlob blob{std::move(accessToken), std::move(refreshToken), std::move(user)};
    auto locked = m_queue.enqueue([context = m_context, blob] { return writeBlobTo(context, blob); });
    co_await std::move(locked);
}

QCoro::Task<bool> SecureStorage::updateUser(User user)
{
    m_firstRead.reset();
    auto locked = m_queue.enqueue([context = m_context, user] { return updateUserLocked(context, user); });
    co_return co_await std::move(locked);
}

QCoro::Task<TokenPersistOutcome> SecureStorage::updateTokens(QString accessToken, bool allowWriteWhenMissing,
                                                             std::optional<User> fallbackUser,
                                                             SessionCheck isSessionCurrent, QString refreshToken)
{
    m_firstRead.reset();
    TokenRequest request{std::move(accessToken), std::move(refreshToken), allowWriteWhenMissing,
                         std::move(fallbackUser), std::move(isSessionCurrent)};
    auto locked = m_queue.enqueue([context = m_context, request] { return updateTokensLocked(context, request); });
    co_return co_await std::move(locked);
}

QCoro::Task<> SecureStorage::clearAuthData()
{
    m_firstRead.reset();
    auto locked = m_queue.enqueue([context = m_context] { return deleteAuthEntries(context); });
    co_await std::move(locked);
}

QCoro::Task<> SecureStorage::writeBlob(AuthBlob blob)
{
    m_firstRead.reset();
    co_await writeBlobTo(m_context, std::move(blob));
}

QCoro::Task<std::map<QString, QString>> readPendingSessionRevocations(std::shared_ptr<KeyStore> keyStore)
{
    co_return co_await keyStore->readAll(latin(pendingSessionRevocationPrefix));
}

} // namespace quellory
