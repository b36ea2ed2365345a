#pragma once

// What the sign-in screens tell the user: provider failures, e-mail step failures, the custom-server
// notice and the verification e-mail sheet.
#include "core/types/server_address.h"
#include "features/account/auth/auth_records.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class ApiError;

// The text under "reason" of the error's body when that is an object holding a text there.
std::optional<QString> apiErrorReason(const ApiError &error);
// First match wins: not an ApiError → other; a network, circuit or refresh failure → appWide; the
// reason; else 401 → flowExpired, 429 → appWide, anything else → other.
OAuthFailure classifyOAuthFailure(const std::exception_ptr &error);
// The user text of the failure's kind; the kinds without their own words give `fallback`.
QString oauthFailureMessage(const std::exception_ptr &error, const QString &fallback, OAuthProvider provider,
                            bool connecting = false);
// The e-mail step's words for its own reasons, else the sign-in wording with "That didn't go through. Try again.".
QString emailStepErrorMessage(const std::exception_ptr &error, OAuthProvider provider);

// The product's own service, which needs no notice.
inline constexpr auto defaultServiceBaseUrl = "https://api.quellory.app";

bool isCustomServer(); // the build's base URL against defaultServiceBaseUrl
// The server part of the normalised base URL (host, and a port that is not the scheme's default);
// the URL unchanged when it does not parse with a host.
QString customServerLabel(const QString &baseUrl);

// The texts of the custom-server warning chip; none with the built-in server.
struct CustomServerNoticeText {
    QString visibleText; // "Custom server, " + label
    QString spokenLabel; // "Warning: connected to non-default server " + label
};
std::optional<CustomServerNoticeText> customServerNotice(const QString &baseUrl, const QString &builtInBaseUrl);

// The message an InlineErrorBanner shows for a failed request: the ApiError's message, any other
// failure "An unexpected error occurred"; none when there is nothing to show.
std::optional<QString> inlineErrorBannerText(const std::exception_ptr &error);
// The sign-in form's error for a failed "/auth/login": 401 → "That email and password don't match.
// Try again, or reset your password.", another ApiError → its message, anything else "An unexpected
// error occurred".
QString signInErrorText(const std::exception_ptr &error);
inline constexpr auto passwordMismatchText = "That email and password don't match. Try again, or reset your password.";
inline constexpr auto unexpectedErrorText = "An unexpected error occurred";

// Empty or blank messages show no banner.
bool showsInlineErrorBanner(const std::optional<QString> &message);

// The logic of the sheet that asks for a verified e-mail address before an action. The view binds
// to it and closes when `closeRequested` is called.
class VerifyEmailSheet {
public:
    struct Hooks {
        // The resend request (AccountActions.resendVerification).
        std::function<QCoro::Task<>()> resendVerification;
        std::function<void()> close;
        std::function<void(QString)> showSuccessToast;
        std::function<void(QString)> showErrorToast;
    };

    static constexpr auto title = "Verify your email";
    static constexpr auto resendLabel = "Resend verification email";
    static constexpr auto closeLabel = "Close";
    static constexpr auto sentToast = "Verification email sent. Check your inbox, then try again.";
    static constexpr auto failedToast = "Couldn't send the verification email. Please try again.";

    VerifyEmailSheet(QString actionPhrase, Hooks hooks);
    ~VerifyEmailSheet();

    QString body() const;
    bool isSending() const { return m_sending; }
    // "Close" and "Resend" are both disabled while sending.
    bool canPress() const { return !m_sending; }
    // The view is gone: a result arriving later changes nothing and shows no toast.
    void dismiss();
    bool isShown() const { return *m_shown; }

    // Does nothing while a resend runs.
    QCoro::Task<> resend();
    void pressClose();

private:
    QString m_actionPhrase;
    Hooks m_hooks;
    bool m_sending = false;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};

} // namespace quellory
