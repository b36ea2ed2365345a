/*
 * Keeps accounts, sessions and refresh tokens in the service's database and decides which requests
 * belong to a signed-in user. Registering and signing in both end in startSession, which writes
 * the session rows and returns an access token and a refresh token. Each refresh uses up one
 * refresh token and stores the next for the same session. Requests are matched to a user through
 * the access token and the session's revoked flag, so ending a session takes effect before its
 * tokens expire. User fields live as JSON in the profile column, which is read, changed and
 * written back whole.
 */
#include "tools/stand-in-service/account_store.h"

#include "tools/stand-in-service/service_store.h"
#include "tools/stand-in-service/raw_statement.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QRandomGenerator>
#include <QPasswordDigestor>
#include <QTimeZone>
#include <QUuid>

namespace quellory {

namespace {

using nlohmann::ordered_json;

// The count is not stored with the accounts, so changing it would make every password digest
// already in the database stop matching.
constexpr int passwordIterations = 10000;
// Counted in QString units, that is UTF-16 code units, not bytes.
constexpr int minimumPasswordLength = 8;

// Unsalted on purpose of lookup: the same token must always give the same digest, since the digest
// is the key of its row.
QString digestOf(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Gives 32 derived bytes as 64 hex characters. The same password with another salt gives another
// digest, so the stored salt is needed to check it.
QByteArray passwordDigest(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              passwordIterations, 32)
        .toHex();
}

QString normalizedEmail(const QString &email)
{
    return email.trimmed().toLower();
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Fields a user may change through PATCH "/users/me", and whether they may be null.
struct EditableField {
    const char *name;
    ordered_json::value_t type;
    // Allows null in addition to the type above, not instead of it.
    bool nullable;
};
// The complete list of names updateUser accepts. A profile field that is not here, such as "email"
// or "email_verified", is refused, so adding an entry opens that field to clients.
constexpr EditableField editableFields[] = {
    {"display_name", ordered_json::value_t::string, false},
    {"avatar_url", ordered_json::value_t::string, true},
    {"timezone", ordered_json::value_t::string, false},
    {"ai_include_tasks", ordered_json::value_t::boolean, false},
    {"ai_include_notes", ordered_json::value_t::boolean, false},
    {"ai_include_knowledge", ordered_json::value_t::boolean, false},
    {"ai_include_people", ordered_json::value_t::boolean, false},
    {"ai_include_calendar", ordered_json::value_t::boolean, false},
};

const EditableField *editableField(const std::string &name)
{
    for (const auto &field : editableFields) {
        if (name == field.name)
            return &field;
    }
    return nullptr;
}

// Throws 422 instead of returning a result, so callers can go on as if the name is known.
void requireValidTimezone(const std::string &name)
{
    if (!QTimeZone(QByteArray::fromStdString(name)).isValid())
        throw ServiceError(422, QStringLiteral("unknown time zone: %1").arg(QString::fromStdString(name)));
}

} // namespace

// IF NOT EXISTS lets the same database be opened again with its accounts intact. The store is held
// by reference and has to outlive this object.
AccountStore::AccountStore(ServiceStore &store) : m_store(store)
{
    m_store.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE,"
        " salt TEXT NOT NULL, password_digest TEXT NOT NULL, profile TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS auth_sessions (id TEXT PRIMARY KEY, user_id TEXT NOT NULL,"
        " revoked INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS refresh_tokens (digest TEXT PRIMARY KEY, session_id TEXT NOT NULL,"
        " used INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS session_details (session_id TEXT PRIMARY KEY, created_at TEXT NOT NULL,"
        " last_used_at TEXT, user_agent TEXT)"));
}

// Uses the token clock, so moving that clock moves stored times and token expiry together. One
// fixed UTC format also makes the text sort in time order, which the session listing relies on.
QString AccountStore::timestamp() const
{
    return m_tokens.now().toUTC().toString(Qt::ISODateWithMs);
}

// Checks everything before it writes, so a refused registration leaves no rows. Input errors give
// 422, a taken address 409.
IssuedTokens AccountStore::registerUser(const QString &email, const QString &password,
                                        const QString &displayName, const QString &timezone)
{
    const QString address = normalizedEmail(email);
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Needs text on both sides of the first '@': "a@b" passes, while "@b" and "a@" are refused.
    if (at <= 0 || at == address.size() - 1)
        throw ServiceError(422, QStringLiteral("a valid email is required"));
    if (password.size() < minimumPasswordLength)
        throw ServiceError(
            422, QStringLiteral("the password needs at least %1 characters").arg(minimumPasswordLength));
    const QString zone = timezone.isEmpty() ? QStringLiteral("UTC") : timezone;
    requireValidTimezone(utf8(zone));
    // Finding a duplicate here gives the caller a clear 409 before the insert can meet the UNIQUE
    // constraint on the column.
    RawStatement taken(m_store.handle(), "SELECT 1 FROM users WHERE email = ?1");
    if (taken.bind(1, address).next())
        throw ServiceError(409, QStringLiteral("an account with this email already exists"));

    const QString id = newId();
    const QString now = timestamp();
    // The address is kept here and in the email column. Sign-in searches the column, while clients
    // see this copy, so the two have to agree. Without a display name the part before the '@' is
    // used, so "user@host" gives "user".
    const ordered_json user = {
        {"id", utf8(id)},
        {"email", utf8(address)},
        {"display_name", utf8(displayName.isEmpty() ? address.left(at) : displayName)},
        {"avatar_url", nullptr},
        {"timezone", utf8(zone)},
        {"email_verified", false},
        {"pending_email", nullptr},
        {"has_password", true},
        {"ai_include_tasks", true},
        {"ai_include_notes", true},
        {"ai_include_knowledge", true},
        {"ai_include_people", false},
        {"ai_include_calendar", true},
        {"created_at", utf8(now)},
        {"updated_at", utf8(now)},
        {"last_login_at", utf8(now)},
    };
    // The 22-character text itself is the salt, not the 16 bytes behind it, so later checks pass
    // the stored text on without decoding it.
    const QByteArray salt = randomToken(16).toLatin1();
    RawStatement(m_store.handle(),
                 "INSERT INTO users (id, email, salt, password_digest, profile) VALUES (?1, ?2, ?3, ?4, ?5)")
        .bind(1, id)
        .bind(2, address)
        .bind(3, QString::fromLatin1(salt))
        .bind(4, QString::fromLatin1(passwordDigest(password, salt)))
        .bind(5, QString::fromStdString(user.dump()))
        .run();
    // Has to follow the insert, because starting a session reads the new profile back.
    return startSession(id);
}

IssuedTokens AccountStore::signIn(const QString &email, const QString &password)
{
    RawStatement account(m_store.handle(), "SELECT id, salt, password_digest FROM users WHERE email = ?1");
    account.bind(1, normalizedEmail(email));
    // The digest is computed for unknown addresses too, so the answer time does not tell which exist.
    const bool known = account.next();
    const QByteArray salt = known ? account.text(1).toLatin1() : QByteArray("unknown-account");
    const QByteArray digest = passwordDigest(password, salt);
    // The known test comes first, so the stored digest is read only when there is a row. Both
    // failures give the same answer.
    if (!known || digest != account.text(2).toLatin1())
        throw ServiceError(401, QStringLiteral("invalid email or password"));
    const QString id = account.text(0);
    ordered_json profile = user(id);
    profile["last_login_at"] = utf8(timestamp());
    // Saved before the session starts, so the user returned with the tokens already carries the
    // new login time.
    saveUser(id, profile);
    return startSession(id);
}

bool AccountStore::hasAccount(const QString &email) const
{
    RawStatement account(m_store.handle(), "SELECT 1 FROM users WHERE email = ?1");
    return account.bind(1, normalizedEmail(email)).next();
}

// Asks for no password, so the caller must already have proof that the address belongs to the
// user; the sign-up route calls it only after a confirmed code. A new account gets a random
// password that is not returned, the zone UTC and a name taken from the address.
IssuedTokens AccountStore::signInOrCreate(const QString &email)
{
    RawStatement account(m_store.handle(), "SELECT id FROM users WHERE email = ?1");
    if (account.bind(1, normalizedEmail(email)).next())
        return startSession(account.text(0));
    return registerUser(email, randomToken(), QString(), QString());
}

// Every call makes a separate session, so one user can hold several. The user must exist, or
// reading the profile for the result throws 401.
IssuedTokens AccountStore::startSession(const QString &userId)
{
    const QString sessionId = newId();
    RawStatement(m_store.handle(), "INSERT INTO auth_sessions (id, user_id) VALUES (?1, ?2)")
        .bind(1, sessionId)
        .bind(2, userId)
        .run();
    // The session listing joins both tables, so a session without this row would work but not be
    // listed.
    RawStatement(m_store.handle(), "INSERT INTO session_details (session_id, created_at) VALUES (?1, ?2)")
        .bind(1, sessionId)
        .bind(2, timestamp())
        .run();
    return IssuedTokens{m_tokens.issue(userId, sessionId), storeRefreshToken(sessionId), user(userId)};
}

// The database gets only the digest, so the returned token is the single chance to hand it to the
// client.
QString AccountStore::storeRefreshToken(const QString &sessionId)
{
    const QString token = randomToken();
    RawStatement(m_store.handle(), "INSERT INTO refresh_tokens (digest, session_id) VALUES (?1, ?2)")
        .bind(1, digestOf(token))
        .bind(2, sessionId)
        .run();
    return token;
}

// Exchanges a refresh token for a new pair in the same session. The returned user is left empty,
// unlike after a sign-in.
IssuedTokens AccountStore::refresh(const QString &refreshToken)
{
    RawStatement lookup(m_store.handle(), "SELECT t.session_id, t.used, s.user_id FROM refresh_tokens t"
                                          " JOIN auth_sessions s ON s.id = t.session_id WHERE t.digest = ?1");
    if (!lookup.bind(1, digestOf(refreshToken)).next())
        throw ServiceError(401, QStringLiteral("invalid refresh token"));
    const QString sessionId = lookup.text(0);
    const QString userId = lookup.text(2);
    // A second use means two holders have the same token, so the whole session ends. If A was
    // exchanged for B and A arrives again, B is refused from then on too, because its session is
    // revoked.
    if (lookup.number(1) != 0) {
        endSession(sessionId);
        throw ServiceError(401, QStringLiteral("refresh token already used"));
    }
    if (!sessionIsLive(sessionId))
        throw ServiceError(401, QStringLiteral("session has ended"));
    // Marked, not deleted: the row has to remain for a repeated use to be recognised.
    RawStatement(m_store.handle(), "UPDATE refresh_tokens SET used = 1 WHERE digest = ?1")
        .bind(1, digestOf(refreshToken))
        .run();
    return IssuedTokens{m_tokens.issue(userId, sessionId), storeRefreshToken(sessionId), {}};
}

// Ends the whole session, not just this token. An unknown token and one whose session is already
// over both give 422.
void AccountStore::signOut(const QString &refreshToken)
{
    RawStatement lookup(m_store.handle(), "SELECT session_id FROM refresh_tokens WHERE digest = ?1");
    if (!lookup.bind(1, digestOf(refreshToken)).next() || !sessionIsLive(lookup.text(0)))
        throw ServiceError(422, QStringLiteral("invalid refresh token"));
    endSession(lookup.text(0));
}

// Only sets a flag. The rows stay, so the session's tokens can still be found and refused.
void AccountStore::endSession(const QString &sessionId)
{
    RawStatement(m_store.handle(), "UPDATE auth_sessions SET revoked = 1 WHERE id = ?1")
        .bind(1, sessionId)
        .run();
}

// A session id with no row counts as ended.
bool AccountStore::sessionIsLive(const QString &sessionId) const
{
    RawStatement session(m_store.handle(), "SELECT revoked FROM auth_sessions WHERE id = ?1");
    return session.bind(1, sessionId).next() && session.number(0) == 0;
}

// A signature check alone cannot see a logout, so the session row is read as well. A missing
// header, another scheme, a bad token and an ended session all give nothing.
std::optional<QString> AccountStore::userOf(const ServiceRequest &request) const
{
    const QByteArray authorization = request.header("Authorization");
    const QByteArray scheme = "Bearer ";
    if (!authorization.startsWith(scheme))
        return std::nullopt;
    const auto claims = m_tokens.verify(QString::fromLatin1(authorization.mid(scheme.size()).trimmed()));
    if (!claims || !sessionIsLive(claims->sessionId))
        return std::nullopt;
    return claims->subject;
}

// The variant for endpoints that need a user: it turns every failure of userOf into one 401.
QString AccountStore::requireUser(const ServiceRequest &request) const
{
    auto userId = userOf(request);
    if (!userId)
        throw ServiceError(401, QStringLiteral("authentication required"));
    return *userId;
}

ordered_json AccountStore::sessions(const QString &userId, const QString &currentRefreshToken) const
{
    QString current;
    // With a missing or unknown refresh token current stays empty, which equals no session id, so
    // no entry is marked.
    if (!currentRefreshToken.isEmpty()) {
        RawStatement lookup(m_store.handle(), "SELECT session_id FROM refresh_tokens WHERE digest = ?1");
        if (lookup.bind(1, digestOf(currentRefreshToken)).next())
            current = lookup.text(0);
    }
    RawStatement rows(m_store.handle(),
                      "SELECT s.id, d.created_at, d.last_used_at, d.user_agent FROM auth_sessions s"
                      " JOIN session_details d ON d.session_id = s.id WHERE s.user_id = ?1 AND s.revoked = 0"
                      " ORDER BY d.created_at, s.id");
    rows.bind(1, userId);
    ordered_json list = ordered_json::array();
    while (rows.next()) {
        const QString created = rows.text(1);
        // Computed for display as 30 days after creation and not stored. Parsing must use the same
        // format that timestamp() writes.
        const QDateTime expires = QDateTime::fromString(created, Qt::ISODateWithMs).addDays(30);
        ordered_json session = {{"id", utf8(rows.text(0))},
                                {"user_agent", rows.text(3).isEmpty() ? ordered_json() : ordered_json(utf8(rows.text(3)))},
                                {"ip_address", "127.0.0.1"},
                                {"created_at", utf8(created)},
                                {"last_used_at", rows.text(2).isEmpty() ? ordered_json() : ordered_json(utf8(rows.text(2)))},
                                {"expires_at", utf8(expires.toUTC().toString(Qt::ISODateWithMs))}};
        // The key is added only for the current session; the others lack it instead of holding
        // false.
        if (rows.text(0) == current)
            session["is_current"] = true;
        list.push_back(std::move(session));
    }
    return list;
}

// Returns quietly when there is no valid token, so it does not replace requireUser, which the
// sessions route calls first.
void AccountStore::noteSessionUse(const ServiceRequest &request)
{
    const QByteArray authorization = request.header("Authorization");
    const QByteArray scheme = "Bearer ";
    if (!authorization.startsWith(scheme))
        return;
    const auto claims = m_tokens.verify(QString::fromLatin1(authorization.mid(scheme.size()).trimmed()));
    if (!claims)
        return;
    RawStatement(m_store.handle(), "UPDATE session_details SET user_agent = ?2, last_used_at = ?3 WHERE session_id = ?1")
        .bind(1, claims->sessionId)
        .bind(2, QString::fromUtf8(request.header("User-Agent")))
        .bind(3, timestamp())
        .run();
}

void AccountStore::revokeSession(const QString &userId, const QString &sessionId)
{
    // The owner is part of the query, so another user's session, an unknown id and one already
    // ended all give the same 404. Revoking the same session twice therefore fails the second
    // time.
    RawStatement owner(m_store.handle(), "SELECT 1 FROM auth_sessions WHERE id = ?1 AND user_id = ?2 AND revoked = 0");
    if (!owner.bind(1, sessionId).bind(2, userId).next())
        throw ServiceError(404, QStringLiteral("session not found"));
    endSession(sessionId);
}

// Covers the session of the calling request too. Access tokens stop working at once, since userOf
// reads the flag.
void AccountStore::revokeAllSessions(const QString &userId)
{
    RawStatement(m_store.handle(), "UPDATE auth_sessions SET revoked = 1 WHERE user_id = ?1").bind(1, userId).run();
}

// Hashes the given password with the stored salt and compares the digests. An unknown user gives
// false, not an error.
bool AccountStore::passwordMatches(const QString &userId, const QString &password) const
{
    RawStatement account(m_store.handle(), "SELECT salt, password_digest FROM users WHERE id = ?1");
    if (!account.bind(1, userId).next())
        return false;
    return passwordDigest(password, account.text(0).toLatin1()) == account.text(1).toLatin1();
}

IssuedTokens AccountStore::changePassword(const QString &userId, const QString &currentPassword,
                                          const QString &newPassword)
{
    if (!passwordMatches(userId, currentPassword))
        throw ServiceError(400, QStringLiteral("Current password is incorrect"));
    if (newPassword.size() < minimumPasswordLength)
        throw ServiceError(
            422, QStringLiteral("the password needs at least %1 characters").arg(minimumPasswordLength));
    // A fresh salt goes with each new password, and both columns change in one statement, as a
    // digest is useless with any other salt.
    const QByteArray salt = randomToken(16).toLatin1();
    RawStatement(m_store.handle(), "UPDATE users SET salt = ?2, password_digest = ?3 WHERE id = ?1")
        .bind(1, userId)
        .bind(2, QString::fromLatin1(salt))
        .bind(3, QString::fromLatin1(passwordDigest(newPassword, salt)))
        .run();
    // The order matters: revoking after the new session started would end that one as well.
    revokeAllSessions(userId);
    return startSession(userId);
}

// Records a wish only. The email column and the profile's "email" stay as they are, so the user
// goes on signing in with the old address.
ordered_json AccountStore::requestEmailChange(const QString &userId, const QString &password, const QString &newEmail)
{
    if (!passwordMatches(userId, password))
        throw ServiceError(400, QStringLiteral("Current password is incorrect"));
    ordered_json updated = user(userId);
    const QString address = normalizedEmail(newEmail);
    // Asking for the address already in use withdraws a waiting change. It is tested first,
    // because hasAccount would find the user's own account and answer 409.
    if (address == QString::fromStdString(updated.value("email", std::string()))) {
        updated["pending_email"] = nullptr;
    } else {
        if (hasAccount(address))
            throw ServiceError(409, QStringLiteral("an account with this email already exists"));
        updated["pending_email"] = utf8(address);
    }
    updated["updated_at"] = utf8(timestamp());
    saveUser(userId, updated);
    return updated;
}

// Returns false and sends nothing when the account has a password, which is the proof expected
// then. A profile without the field counts as having one.
bool AccountStore::sendDeletionCode(const QString &userId)
{
    if (user(userId).value("has_password", true))
        return false;
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0'));
    // Replaces any earlier code for this user. Codes are kept in this object and not in the
    // database, so they are gone after a restart.
    m_deletionCodes[userId] = code;
    qInfo().noquote() << QStringLiteral("[StandIn] deletion code: %1").arg(code);
    return true;
}

// Either proof is enough, the password or the last code sent to this user. With neither right
// nothing changes, and the message follows whether a password was given.
void AccountStore::deleteAccount(const QString &userId, const std::optional<QString> &password,
                                 const std::optional<QString> &code)
{
    const auto sent = m_deletionCodes.find(userId);
    const bool proven = (password && passwordMatches(userId, *password)) ||
                        (code && sent != m_deletionCodes.end() && sent->second == *code);
    if (!proven)
        throw ServiceError(400, password ? QStringLiteral("Current password is incorrect")
                                         : QStringLiteral("That code is not right."));
    // From here on the deletion is granted, and the code is dropped with the account.
    m_deletionCodes.erase(userId);
    // Needed besides deleting the user: userOf looks only at the token and the session, so tokens
    // already issued would otherwise still be accepted.
    revokeAllSessions(userId);
    RawStatement(m_store.handle(), "DELETE FROM users WHERE id = ?1").bind(1, userId).run();
}

// Returns a parsed copy, so changes to it last only if saveUser writes them back. A missing
// account gives 401, not 404, as the id normally comes from a token.
ordered_json AccountStore::user(const QString &userId) const
{
    RawStatement profile(m_store.handle(), "SELECT profile FROM users WHERE id = ?1");
    if (!profile.bind(1, userId).next())
        throw ServiceError(401, QStringLiteral("account no longer exists"));
    return ordered_json::parse(profile.text(0).toStdString());
}

// Replaces the whole profile, so the caller must start from a full one read through user(). The
// email column is not touched.
void AccountStore::saveUser(const QString &userId, const ordered_json &user)
{
    RawStatement(m_store.handle(), "UPDATE users SET profile = ?2 WHERE id = ?1")
        .bind(1, userId)
        .bind(2, QString::fromStdString(user.dump()))
        .run();
}

// Applies the changes to a copy and saves once at the end, so one bad field rejects them all: a
// good "display_name" sent with an unknown "timezone" leaves both as they were.
ordered_json AccountStore::updateUser(const QString &userId, const ordered_json &changes)
{
    if (!changes.is_object())
        throw ServiceError(422, QStringLiteral("expected a JSON object"));
    ordered_json updated = user(userId);
    for (const auto &[name, value] : changes.items()) {
        const EditableField *field = editableField(name);
        if (!field)
            throw ServiceError(
                422, QStringLiteral("field cannot be changed: %1").arg(QString::fromStdString(name)));
        // The JSON type must match exactly; null passes only for nullable fields, so "avatar_url"
        // can be cleared. The conversions to string below depend on this check.
        if (value.type() != field->type && !(field->nullable && value.is_null()))
            throw ServiceError(422, QStringLiteral("wrong type for %1").arg(QString::fromStdString(name)));
        if (name == "timezone")
            requireValidTimezone(value.get<std::string>());
        // Trimming is for the test only: "   " is refused, while " Name " is stored with its
        // spaces.
        if (name == "display_name" && QString::fromStdString(value.get<std::string>()).trimmed().isEmpty())
            throw ServiceError(422, QStringLiteral("display_name cannot be empty"));
        updated[name] = value;
    }
    updated["updated_at"] = utf8(timestamp());
    saveUser(userId, updated);
    return updated;
}

void AccountStore::confirmEmail(const QString &userId)
{
    ordered_json confirmed = user(userId);
    confirmed["email_verified"] = true;
    saveUser(userId, confirmed);
}

} // namespace quellory
