#pragma once

// The sign-in records: what the authentication endpoints answer and the enumerations the sign-in
// screens are keyed by.
#include "core/model/statistics_account.h"
#include "core/types/enums.h"
#include "platform/json/json.h"

#include <QString>

#include <exception>
#include <optional>
#include <set>

namespace quellory {

// In this order. The lower-case member name is the word in paths and stored records.
enum class OAuthProvider { google, apple };

QString oauthProviderWord(OAuthProvider provider);   // "google", "apple"
QString oauthProviderLabel(OAuthProvider provider);  // "Google", "Apple"
QString oauthProviderAccountNoun(OAuthProvider provider); // "Google account", "Apple ID"
std::optional<OAuthProvider> oauthProviderFromWord(const QString &word);

// AppleSignInMode, AuthForm, RegistrationOutcome and OAuthFailure are in core/types/enums.h; the
// answer of the provider completions and the sign-up confirmation (with its "outcome") is
// FederatedSignInResult of core/model.

// The answer of "/auth/login": all three are required.
struct LoginResponse {
    User user;
    QString accessToken;
    QString refreshToken;

    // Throws (a decoding failure) when a field is missing or of the wrong type.
    static LoginResponse fromJson(const Json &json);
};

// The answer of the provider completions and the sign-up confirmation. The outcome is kept, not
// interpreted; an absent one reads as "signed_in". Throws (a decoding failure) like LoginResponse.
FederatedSignInResult authResponseFromJson(const Json &json);

struct SignInMethods {
    bool password = false;
    std::set<QString> providers;

    // "password" counts only as the boolean true; an absent "providers" is empty. Throws unless an object.
    static SignInMethods fromJson(const Json &json);
    bool operator==(const SignInMethods &) const = default;
};

// What a provider's health endpoint says; (false, false) when it cannot be told.
struct ProviderHealth {
    bool enabled = false;
    bool webEnabled = false;

    static ProviderHealth fromJson(const Json &json);
    bool operator==(const ProviderHealth &) const = default;
};

// The "e-mail required" answer of a provider sign-in, thrown by the provider completions.
class PendingEmailStep : public std::exception {
public:
    PendingEmailStep(OAuthProvider provider, QString pendingToken, std::optional<QString> confirmEmail)
        : provider(provider), pendingToken(std::move(pendingToken)), confirmEmail(std::move(confirmEmail))
    {
    }
    const char *what() const noexcept override { return "PendingEmailStep"; }

    // The step a failed completion's body asks for, or none: a text "pending_token" and "reason"
    // "email_required"; for google only with a non-empty "confirm_email".
    static std::optional<PendingEmailStep> fromFailureBody(OAuthProvider provider, const Json &body);

    // Field by field: a defaulted comparison would be deleted, std::exception has none.
    bool operator==(const PendingEmailStep &other) const
    {
        return provider == other.provider && pendingToken == other.pendingToken &&
               confirmEmail == other.confirmEmail;
    }

    OAuthProvider provider;
    QString pendingToken;
    std::optional<QString> confirmEmail;
};

} // namespace quellory
