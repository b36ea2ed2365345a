/*
 * Turns the JSON answers of the authentication endpoints into records and maps providers to their
 * words and labels. Session answers are decoded through AuthBlob, and a wrong type there is an
 * error. Health and failure bodies are read leniently: what does not fit becomes false or none
 * instead of an exception. Sign-in methods lie between the two.
 */
#include "features/account/auth/auth_records.h"

#include "core/session/secure_storage.h"

#include <stdexcept>

namespace quellory {

QString oauthProviderWord(OAuthProvider provider)
{
    // Every value but google reads as apple, here and in the two functions below, so a further
    // enumerator needs its own branch in all three.
    return provider == OAuthProvider::google ? QStringLiteral("google") : QStringLiteral("apple");
}

QString oauthProviderLabel(OAuthProvider provider)
{
    return provider == OAuthProvider::google ? QStringLiteral("Google") : QStringLiteral("Apple");
}

QString oauthProviderAccountNoun(OAuthProvider provider)
{
    return provider == OAuthProvider::google ? QStringLiteral("Google account") : QStringLiteral("Apple ID");
}

std::optional<OAuthProvider> oauthProviderFromWord(const QString &word)
{
    // The match is exact and case-sensitive: "Google" gives none.
    if (word == QLatin1String("google"))
        return OAuthProvider::google;
    if (word == QLatin1String("apple"))
        return OAuthProvider::apple;
    return std::nullopt;
}

LoginResponse LoginResponse::fromJson(const Json &json)
{
    AuthBlob blob = AuthBlob::fromJson(json);
    return LoginResponse{std::move(blob.user), std::move(blob.accessToken), std::move(blob.refreshToken)};
}

FederatedSignInResult authResponseFromJson(const Json &json)
{
    AuthBlob blob = AuthBlob::fromJson(json);
    FederatedSignInResult response{std::move(blob.user), std::move(blob.accessToken), std::move(blob.refreshToken),
                                   QStringLiteral("signed_in")};
    // An absent or null outcome leaves "signed_in" in place; a number or an object throws, and an
    // unknown text is kept as it is.
    if (const auto found = json.find("outcome"); found != json.end() && !found->is_null()) {
        if (!found->is_string())
            throw std::runtime_error("auth response: \"outcome\" is not a text");
        response.outcome = QString::fromStdString(found->get<std::string>());
    }
    return response;
}

SignInMethods SignInMethods::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::runtime_error("sign-in methods: not a JSON object");
    SignInMethods methods;
    const auto password = json.find("password");
    // The type is checked before the value is taken, because taking a boolean from another type
    // throws; 1 or "true" therefore reads as false.
    methods.password = password != json.end() && password->is_boolean() && password->get<bool>();
    if (const auto providers = json.find("providers"); providers != json.end() && !providers->is_null()) {
        if (!providers->is_array())
            throw std::runtime_error("sign-in methods: \"providers\" is not a list");
        for (const Json &provider : *providers) {
            if (!provider.is_string())
                throw std::runtime_error("sign-in methods: a provider is not a text");
            // The set drops duplicates: ["google", "google"] ends as one entry. Unknown names are
            // kept.
            methods.providers.insert(QString::fromStdString(provider.get<std::string>()));
        }
    }
    return methods;
}

ProviderHealth ProviderHealth::fromJson(const Json &json)
{
    // A body that is a list, a text or null is no error here and gives false for both flags.
    if (!json.is_object())
        return {};
    const auto isTrue = [&json](const char *key) {
        const auto found = json.find(key);
        return found != json.end() && found->is_boolean() && found->get<bool>();
    };
    return ProviderHealth{isTrue("enabled"), isTrue("web_enabled")};
}

std::optional<PendingEmailStep> PendingEmailStep::fromFailureBody(OAuthProvider provider, const Json &body)
{
    if (!body.is_object())
        return std::nullopt;
    const auto token = body.find("pending_token");
    const auto reason = body.find("reason");
    if (token == body.end() || !token->is_string() || reason == body.end() || !reason->is_string() ||
        reason->get<std::string>() != "email_required")
        return std::nullopt;
    std::optional<QString> confirmEmail;
    if (const auto confirm = body.find("confirm_email");
        confirm != body.end() && confirm->is_string() && !confirm->get<std::string>().empty())
        confirmEmail = QString::fromStdString(confirm->get<std::string>());
    // An empty "confirm_email" has left confirmEmail unset by now: apple then gets a step without
    // an address, google gets no step.
    if (provider == OAuthProvider::google && !confirmEmail)
        return std::nullopt;
    return PendingEmailStep(provider, QString::fromStdString(token->get<std::string>()), std::move(confirmEmail));
}

} // namespace quellory
