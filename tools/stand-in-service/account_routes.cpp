/*
 * Holds the sign-up code steps and registers the account endpoints. A sign-up runs in order: a
 * pending token is issued for a provider, a code is sent for it, and confirming the code yields an
 * address that the account store signs in or registers. The route handlers read the request,
 * establish the user where one is needed and leave the work to the store or the steps. Refusals
 * are thrown as ServiceError, so a handler that returns has succeeded.
 */
#include "tools/stand-in-service/account_routes.h"

#include "tools/stand-in-service/account_store.h"

#include <QDebug>
#include <QRandomGenerator>

namespace quellory {

namespace {

using nlohmann::ordered_json;

// Puts a fixed reason beside the message in the body, so a client can tell apart refusals that
// share a status, such as the two 429 answers below.
ServiceError refusal(int status, const char *reason, const QString &message)
{
    return ServiceError(status, message, ordered_json{{"reason", reason}, {"message", message.toStdString()}});
}

// Reads a required string field. A body that is not an object, a missing field and a value of
// another type all give 422, but an empty string passes.
QString text(const ordered_json &body, const char *name)
{
    if (!body.is_object() || !body.contains(name) || !body[name].is_string())
        throw ServiceError(422, QStringLiteral("%1 is required").arg(QLatin1String(name)));
    return QString::fromStdString(body[name].get<std::string>());
}

bool isProvider(const QString &provider)
{
    return provider == QLatin1String("apple") || provider == QLatin1String("google");
}

ServiceResponse accepted()
{
    return ServiceResponse::json(ordered_json{{"status", "accepted"}}, 202);
}

} // namespace

// The token is the key of a new step with no code yet and both counters at zero. The number is
// written in hex without padding, so 255 would give "pending-ff".
QString SignUpSteps::issuePendingToken(const QString &provider, const QString &confirmEmail)
{
    const QString token = QStringLiteral("pending-%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    m_steps.insert(token, Step{provider, confirmEmail, {}, {}, 0, 0});
    return token;
}

// Gives nothing both for an unknown token and for a step that has not had a code sent.
std::optional<QString> SignUpSteps::lastCode(const QString &pendingToken) const
{
    const auto found = m_steps.constFind(pendingToken);
    if (found == m_steps.constEnd() || found->code.isEmpty())
        return std::nullopt;
    return found->code;
}

// An unknown token and a token issued for another provider get the same 401. The reference points
// into m_steps, so it must not be used after the entry is removed.
SignUpSteps::Step &SignUpSteps::requireStep(const QString &provider, const QString &pendingToken)
{
    const auto found = m_steps.find(pendingToken);
    if (found == m_steps.end() || found->provider != provider)
        throw refusal(401, "state_invalid", QStringLiteral("This sign-in has expired."));
    return *found;
}

// Sends a first code or replaces the previous one, which stops working at once.
QString SignUpSteps::sendCode(const QString &provider, const QString &pendingToken, const QString &email)
{
    Step &step = requireStep(provider, pendingToken);
    // An address fixed when the token was issued wins, and the one in the request is then ignored.
    const QString address = step.confirmEmail.isEmpty() ? email.trimmed() : step.confirmEmail;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || !address.mid(at + 1).contains(QLatin1Char('.')))
        throw refusal(422, "email_invalid", QStringLiteral("That email address is not valid."));
    // Tested after the address, so an address that is refused does not use up a send.
    if (step.sends >= maximumSends)
        throw refusal(429, "email_code_sends_exhausted", QStringLiteral("No more codes for this sign-in."));
    ++step.sends;
    // The wrong guesses counted so far belonged to the old code; the new one starts with the full
    // number of attempts.
    step.attempts = 0;
    step.email = address;
    // Draws 0 to 999999 and pads to six digits, so 42 becomes "000042". It must stay text, as a
    // number would lose the zeros.
    step.code = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0'));
    qInfo().noquote() << QStringLiteral("[StandIn] sign-up code for %1: %2").arg(address, step.code);
    return step.code;
}

QString SignUpSteps::confirmCode(const QString &provider, const QString &pendingToken, const QString &code)
{
    Step &step = requireStep(provider, pendingToken);
    if (step.code.isEmpty())
        throw refusal(400, "email_code_missing", QStringLiteral("No code was sent for this sign-in."));
    // Tested before the comparison, so once the limit is reached even the right code is refused.
    // Sending another code resets the count, as long as sends remain.
    if (step.attempts >= maximumAttempts)
        throw refusal(429, "email_code_attempts_exhausted", QStringLiteral("Too many wrong codes."));
    if (code != step.code) {
        ++step.attempts;
        throw refusal(400, "email_code_incorrect", QStringLiteral("That code is not right."));
    }
    // Copied before the removal, because step refers to the entry being removed. Removing it makes
    // the token and its code usable once only.
    const QString email = step.email;
    m_steps.remove(pendingToken);
    return email;
}

// The handlers capture this, so the object has to outlive the router's use of them.
void AccountRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/auth/forgot-password"),
               [](const ServiceRequest &request) {
                   // Called only for its check: a request without an email gets 422, and the value
                   // is not used.
                   text(request.json(), "email");
                   return accepted();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/users/me/resend-verification"),
               [this](const ServiceRequest &request) {
                   m_accounts.requireUser(request);
                   return accepted();
               });
    router.add(QStringLiteral("GET"), QStringLiteral("/users/me/sessions"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        // Comes before the listing, so the answer already shows this request as the latest use of
        // the session.
        m_accounts.noteSessionUse(request);
        return ServiceResponse::json(
            m_accounts.sessions(userId, QString::fromUtf8(request.header("X-Refresh-Token"))));
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/users/me/sessions/:id"),
               [this](const ServiceRequest &request) {
                   m_accounts.revokeSession(m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
                   return ServiceResponse::json(ordered_json{{"status", "revoked"}});
               });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/users/me/sessions"), [this](const ServiceRequest &request) {
        m_accounts.revokeAllSessions(m_accounts.requireUser(request));
        return ServiceResponse::json(ordered_json{{"status", "revoked"}});
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/users/me/password"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const ordered_json body = request.json();
        const IssuedTokens tokens = m_accounts.changePassword(userId, text(body, "old_password"), text(body, "new_password"));
        // The calls to text() have already refused a body that is not an object, on which value()
        // would throw. Without the flag the new tokens are left out of the answer.
        if (!body.value("issue_session", false))
            return ServiceResponse::json(ordered_json{{"status", "changed"}});
        return ServiceResponse::json(ordered_json{{"access_token", tokens.accessToken.toStdString()},
                                                  {"refresh_token", tokens.refreshToken.toStdString()}});
    });
    // The archive: the ZIP signature and the account's profile, padded so that it arrives in pieces.
    router.add(QStringLiteral("GET"), QStringLiteral("/users/me/export"), [this](const ServiceRequest &request) {
        const ordered_json user = m_accounts.user(m_accounts.requireUser(request));
        ServiceResponse response;
        response.contentType = m_accounts.exportContentType();
        // The explicit length 4 takes exactly the signature bytes. The padding adds 262144 zero
        // bytes after the profile.
        response.body = QByteArray("PK\x03\x04", 4) + QByteArray::fromStdString(user.dump()) + QByteArray(256 * 1024, '\0');
        return response;
    });
    // Counts what a JSON export holds; a zip archive is taken as one task.
    router.add(QStringLiteral("POST"), QStringLiteral("/users/me/import"), [this](const ServiceRequest &request) {
        m_accounts.requireUser(request);
        ordered_json counts = ordered_json::object();
        // A prefix test, so parameters after the media type do not matter. The ZIP body must not
        // reach json(), as it is not JSON.
        if (request.header("Content-Type").startsWith("application/zip")) {
            counts["tasks"] = 1;
        } else {
            const ordered_json body = request.json();
            // A kind that is missing or not an array counts as 0: two tasks and a "notes" object
            // give tasks 2, notes 0 and projects 0.
            for (const char *kind : {"tasks", "notes", "projects"})
                counts[kind] = body.contains(kind) && body[kind].is_array() ? body[kind].size() : 0;
        }
        return ServiceResponse::json(ordered_json{{"imported_counts", counts}, {"warnings", ordered_json::array()}});
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/users/me/email"), [this](const ServiceRequest &request) {
        const ordered_json body = request.json();
        m_accounts.requestEmailChange(m_accounts.requireUser(request), text(body, "password"), text(body, "new_email"));
        return accepted();
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/users/me/delete/code"), [this](const ServiceRequest &request) {
        return ServiceResponse::json(ordered_json{{"sent", m_accounts.sendDeletionCode(m_accounts.requireUser(request))}});
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/users/me"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const ordered_json body = request.json();
        // Both proofs are optional here, and a value that is not a string counts as absent. The
        // store decides whether what is left is enough.
        const auto optionalText = [&](const char *name) -> std::optional<QString> {
            if (body.is_object() && body.contains(name) && body[name].is_string())
                return QString::fromStdString(body[name].get<std::string>());
            return std::nullopt;
        };
        m_accounts.deleteAccount(userId, optionalText("password"), optionalText("code"));
        return ServiceResponse::json(ordered_json{{"status", "deleted"}});
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/auth/:provider/signup/code"),
               [this](const ServiceRequest &request) {
                   const QString provider = request.params.value(QStringLiteral("provider"));
                   if (!isProvider(provider))
                       throw ServiceError(404, QStringLiteral("unknown provider"));
                   const ordered_json body = request.json();
                   m_steps.sendCode(provider, text(body, "pending_token"), text(body, "email"));
                   return accepted();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/auth/:provider/signup/confirm"),
               [this](const ServiceRequest &request) {
                   const QString provider = request.params.value(QStringLiteral("provider"));
                   if (!isProvider(provider))
                       throw ServiceError(404, QStringLiteral("unknown provider"));
                   const ordered_json body = request.json();
                   const QString email = m_steps.confirmCode(provider, text(body, "pending_token"), text(body, "code"));
                   // Must be asked before the next line, which creates a missing account;
                   // afterwards the outcome would be "signed_in" for everyone.
                   const bool existed = m_accounts.hasAccount(email);
                   const IssuedTokens tokens = m_accounts.signInOrCreate(email);
                   return ServiceResponse::json(ordered_json{{"access_token", tokens.accessToken.toStdString()},
                                                             {"refresh_token", tokens.refreshToken.toStdString()},
                                                             {"user", tokens.user},
                                                             {"outcome", existed ? "signed_in" : "signed_up"}});
               });
}

} // namespace quellory
