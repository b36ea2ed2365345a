/*
 * Turns sign-in failures into user-facing text, labels a non-default server, and runs the resend
 * and close logic of the verify-email sheet. The error functions first unwrap the exception to an
 * ApiError; the provider messages then sort it by reason word and status code into an OAuthFailure
 * and pick the wording from that. The e-mail step tries its own wordings before handing over to
 * the provider ones. The sheet shares one "shown" flag with its running resend, so that a late
 * answer can tell whether the sheet is still there.
 */
#include "features/account/public/sign_in_notices.h"

#include "core/api/api_config.h"
#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "platform/log/log.h"

#include <QUrl>

#include <array>
#include <utility>

namespace quellory {

namespace {

// Rethrowing is the way to inspect an exception_ptr. The error is copied into holder and the
// result points into that copy, so it stays valid after the catch block, but only as long as the
// caller keeps holder alive and unchanged. Null for no error or for another exception type.
const ApiError *asApiError(const std::exception_ptr &error, std::optional<ApiError> &holder)
{
    if (!error)
        return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        holder = apiError;
        return &*holder;
    } catch (...) {
        return nullptr;
    }
}

// The element count is written out, so a new row needs a higher number here too. Words are
// compared exactly, including case.
constexpr std::array<std::pair<const char *, OAuthFailure>, 15> reasonKinds{{
    {"state_invalid", OAuthFailure::flowExpired},
    {"code_expired", OAuthFailure::flowExpired},
    {"provider_rejected", OAuthFailure::providerRejected},
    {"provider_unavailable", OAuthFailure::providerUnavailable},
    {"account_mismatch", OAuthFailure::accountMismatch},
    {"scope_missing", OAuthFailure::scopeMissing},
    {"email_missing", OAuthFailure::emailMissing},
    {"email_unverified", OAuthFailure::emailUnverified},
    {"email_changed_hands", OAuthFailure::emailChangedHands},
    {"identity_taken", OAuthFailure::identityTaken},
    {"account_has_other_identity", OAuthFailure::accountHasOtherIdentity},
    {"account_unverified", OAuthFailure::accountUnverified},
    {"only_sign_in_method", OAuthFailure::onlySignInMethod},
    {"not_connected", OAuthFailure::notConnected},
    {"server_misconfigured", OAuthFailure::serverMisconfigured},
}};

// The order decides: connection-level flags first, then a known reason word, then the bare status.
// A 401 with reason "provider_rejected" is therefore providerRejected, while a 401 with no reason
// or an unlisted one falls through to flowExpired.
OAuthFailure classify(const ApiError &error)
{
    if (error.isNetworkFailure || error.isCircuitOpen || error.isAuthRefreshTransient)
        return OAuthFailure::appWide;
    if (const auto reason = apiErrorReason(error)) {
        for (const auto &[word, kind] : reasonKinds)
            if (*reason == QLatin1String(word))
                return kind;
    }
    if (error.statusCode == 401)
        return OAuthFailure::flowExpired;
    if (error.statusCode == 429)
        return OAuthFailure::appWide;
    return OAuthFailure::other;
}

} // namespace

std::optional<QString> apiErrorReason(const ApiError &error)
{
    // The checks narrow step by step: data present, an object, "reason" found, and a string. Only
    // then is the value read as text, so a body of another shape counts as having no reason.
    if (!error.data || !error.data->is_object())
        return std::nullopt;
    const auto found = error.data->find("reason");
    if (found == error.data->end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

OAuthFailure classifyOAuthFailure(const std::exception_ptr &error)
{
    std::optional<ApiError> holder;
    const ApiError *apiError = asApiError(error, holder);
    return apiError ? classify(*apiError) : OAuthFailure::other;
}

// An error that is not an ApiError, or none at all, gets the caller's fallback. With connecting
// set, some cases change their wording or advice, because the user is then linking a provider to
// an account and not signing in.
QString oauthFailureMessage(const std::exception_ptr &error, const QString &fallback, OAuthProvider provider,
                            bool connecting)
{
    std::optional<ApiError> holder;
    const ApiError *apiError = asApiError(error, holder);
    if (!apiError)
        return fallback;
    const QString p = oauthProviderLabel(provider);
    const QString n = oauthProviderAccountNoun(provider);
    switch (classify(*apiError)) {
    case OAuthFailure::flowExpired:
        return connecting ? QStringLiteral("That request didn't go through. Try again.")
                          : QStringLiteral("That sign-in didn't go through. Start again.");
    case OAuthFailure::providerRejected:
        return connecting ? p + QStringLiteral(" turned down the connection. Try again later.")
                          : p + QStringLiteral(" turned down this sign-in. Try again later.");
    case OAuthFailure::providerUnavailable:
        return QStringLiteral("Couldn't reach ") + p + QStringLiteral(". Try again in a minute.");
    case OAuthFailure::emailMissing:
        return p + QStringLiteral(" didn't share an email address, so Quellory can't set up an account. "
                                  "Try again, or create an account with your email.");
    case OAuthFailure::emailUnverified:
        return p + QStringLiteral(" hasn't confirmed this account's email address. Use an account with a "
                                  "confirmed address, or sign in with your password.");
    case OAuthFailure::emailChangedHands:
        return QStringLiteral("That email address just moved to another account. Try again.");
    case OAuthFailure::identityTaken:
        return QStringLiteral("This ") + n + QStringLiteral(" is already connected to another Quellory account.");
    case OAuthFailure::accountHasOtherIdentity:
        // The advice differs by flow: someone connecting can disconnect the other identity first,
        // while someone signing in has to use the identity the account already has.
        return connecting
                   ? QStringLiteral("This account is already connected to a different ") + n +
                         QStringLiteral(". Disconnect it first.")
                   : QStringLiteral("Your Quellory account uses a different ") + n +
                         QStringLiteral(". Sign in with that one.");
    case OAuthFailure::accountUnverified:
        return QStringLiteral("Verify your email address first, then connect ") + p + QStringLiteral(".");
    case OAuthFailure::serverMisconfigured:
        return connecting ? QStringLiteral("Connecting ") + p + QStringLiteral(" isn't working on our side. Try again later.")
                          : QStringLiteral("Sign in with ") + p +
                                QStringLiteral(" isn't working on our side. Try again later.");
    case OAuthFailure::appWide:
        return ErrorPresentation::fromApiError(*apiError).message;
    // These kinds have no wording here and end in the fallback. Listing them in place of a default
    // label lets the compiler warn when a new enumerator is not handled.
    case OAuthFailure::accountMismatch:
    case OAuthFailure::scopeMissing:
    case OAuthFailure::onlySignInMethod:
    case OAuthFailure::notConnected:
    case OAuthFailure::other:
        break;
    }
    return fallback;
}

// Reason words of the e-mail step are tried first, and everything else goes through
// oauthFailureMessage() with a general fallback. An error without a reason, such as a network
// failure, thus still gets the app-wide text.
QString emailStepErrorMessage(const std::exception_ptr &error, OAuthProvider provider)
{
    std::optional<ApiError> holder;
    const ApiError *apiError = asApiError(error, holder);
    const std::optional<QString> reason = apiError ? apiErrorReason(*apiError) : std::nullopt;
    const QString cancelHint =
        QStringLiteral("Cancel and choose Continue with ") + oauthProviderLabel(provider) + QStringLiteral(" again.");
    static const std::array<std::pair<const char *, const char *>, 6> ownTexts{{
        {"email_invalid", "That email address doesn't look right."},
        {"email_code_incorrect", "That code isn't right. Check the email we sent and try again."},
        {"email_code_expired", "That code has expired. Send a new one."},
        {"email_code_attempts_exhausted", "Too many wrong codes. Send a new one."},
        {"email_code_missing", "That code no longer works. Send a new one."},
        {"email_unavailable", "We can't send email right now. Try again later."},
    }};
    if (reason) {
        for (const auto &[word, text] : ownTexts)
            if (*reason == QLatin1String(word))
                return QString::fromUtf8(text);
        // These two reasons end the whole step, so the text sends the user back to the provider
        // button. "state_invalid" has to be matched here, since oauthFailureMessage() would treat
        // it as flowExpired and leave out the cancel hint.
        if (*reason == QLatin1String("email_code_sends_exhausted"))
            return QStringLiteral("That's all the codes we can send for this sign-in. ") + cancelHint;
        if (*reason == QLatin1String("state_invalid"))
            return QStringLiteral("This sign-in timed out. ") + cancelHint;
    }
    return oauthFailureMessage(error, QStringLiteral("That didn't go through. Try again."), provider);
}

bool isCustomServer()
{
    // The build's base URL setting is the override when it is not the product's own service.
    return isCustomServer(ApiConfig::builtInBaseUrl(), QString::fromLatin1(defaultServiceBaseUrl));
}

QString customServerLabel(const QString &baseUrl)
{
    const QUrl url(ApiConfig::normalizeServerOrigin(baseUrl), QUrl::StrictMode);
    // Text that does not parse, or has no host, is shown as it was given, so the label does not go
    // blank because parsing failed. Otherwise the label is host plus any remaining port, without
    // user name or password: host "box" with port 8443 reads "box:8443".
    if (!url.isValid() || url.host().isEmpty())
        return baseUrl;
    // Normalisation has already dropped the scheme's default port; another one is part of the server.
    return url.authority(QUrl::FullyDecoded | QUrl::RemoveUserInfo);
}

std::optional<CustomServerNoticeText> customServerNotice(const QString &baseUrl, const QString &builtInBaseUrl)
{
    if (!isCustomServer(baseUrl, builtInBaseUrl))
        return std::nullopt;
    const QString label = customServerLabel(baseUrl);
    return CustomServerNoticeText{QStringLiteral("Custom server, ") + label,
                                  QStringLiteral("Warning: connected to non-default server ") + label};
}

// No error means no banner. An ApiError shows its own message unchanged, which may be blank;
// showsInlineErrorBanner() is the test that filters out such text.
std::optional<QString> inlineErrorBannerText(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    std::optional<ApiError> holder;
    if (const ApiError *apiError = asApiError(error, holder))
        return apiError->message;
    return QString::fromLatin1(unexpectedErrorText);
}

// Unlike inlineErrorBannerText(), a null error also yields text here. A 401 is read as a wrong
// password, whatever message came with it.
QString signInErrorText(const std::exception_ptr &error)
{
    std::optional<ApiError> holder;
    const ApiError *apiError = asApiError(error, holder);
    if (!apiError)
        return QString::fromLatin1(unexpectedErrorText);
    if (apiError->statusCode == 401)
        return QString::fromUtf8(passwordMismatchText);
    return apiError->message;
}

bool showsInlineErrorBanner(const std::optional<QString> &message)
{
    return message && !message->trimmed().isEmpty();
}

VerifyEmailSheet::VerifyEmailSheet(QString actionPhrase, Hooks hooks)
    : m_actionPhrase(std::move(actionPhrase)), m_hooks(std::move(hooks))
{
}

// A resend() still waiting holds its own reference to this flag, and finds it false when it
// resumes after the sheet is gone.
VerifyEmailSheet::~VerifyEmailSheet()
{
    *m_shown = false;
}

QString VerifyEmailSheet::body() const
{
    return QStringLiteral("Please verify your email address before ") + m_actionPhrase +
           QStringLiteral(". We sent you a link: open it, tap Confirm email, then try again.");
}

// Works during a resend too and does not call the close hook; the pending resend then ends without
// a toast.
void VerifyEmailSheet::dismiss()
{
    *m_shown = false;
}

void VerifyEmailSheet::pressClose()
{
    // While a resend is running the press is ignored, so the sheet stays up to receive the
    // outcome. A second press after closing does nothing, so the hook runs once.
    if (m_sending || !*m_shown)
        return;
    *m_shown = false;
    if (m_hooks.close)
        m_hooks.close();
}

QCoro::Task<> VerifyEmailSheet::resend()
{
    if (m_sending || !*m_shown)
        co_return;
    // Both copies live in the coroutine frame. After the await, members may no longer exist, so
    // the flag must be checked through the copy, and the hooks are called through theirs.
    const std::shared_ptr<bool> shown = m_shown;
    const Hooks hooks = m_hooks;
    m_sending = true;
    bool sent = false;
    try {
        co_await hooks.resendVerification();
        sent = true;
    } catch (const std::exception &error) {
        logLine(QString::fromLatin1("[VerifyEmailSheet] resend verification failed: ") + QString::fromUtf8(error.what()));
    }
    // The sheet may be gone (and this object with it): only the shared flag is read first.
    if (!*shown)
        co_return;
    // Reached only while the sheet is shown. After a failure this lets the user press resend or
    // close again.
    m_sending = false;
    if (sent) {
        *m_shown = false;
        // The close hook may destroy the sheet. The flag is therefore cleared before it, and
        // nothing after it touches a member.
        if (hooks.close)
            hooks.close();
        if (hooks.showSuccessToast)
            hooks.showSuccessToast(QString::fromUtf8(sentToast));
    } else if (hooks.showErrorToast) {
        hooks.showErrorToast(QString::fromUtf8(failedToast));
    }
}

} // namespace quellory
