#pragma once

// The provider sign-in controllers the sign-in screens show: Google and Sign in with Apple through
// the browser (Linux has no native Apple sheet), each remembering the form it was started from, and
// the Apple link controller that connects Apple to the signed-in account.
#include "core/types/enums.h"
#include "features/account/auth/auth_records.h"
#include "features/account/web/web_sign_in_flow.h"

#include <QObject>

#include <exception>
#include <functional>
#include <optional>

namespace quellory {

// One provider's browser sign-in for the sign-in screens.
class ProviderSignInController : public QObject {
    Q_OBJECT

public:
    ProviderSignInController(OAuthProvider provider, WebSignInTexts texts, WebSignInSeams seams,
                             Scheduler &scheduler, QObject *parent = nullptr);

    OAuthProvider provider() const { return m_provider; }
    const ProviderFlowState &state() const { return m_flow.state(); }
    // The form the flow was started from (kept after the flow ends, so its error shows there only).
    std::optional<AuthForm> origin() const { return m_origin; }
    bool hasPendingRequest() const { return m_flow.hasPendingRequest(); }

    // True when the flow goes on in the browser or a session came back.
    QCoro::Task<bool> start(AuthForm origin);
    void cancel() { m_flow.cancel(); }
    // A callback link with code and state; the message is for an error toast.
    QCoro::Task<CallbackAnswer> complete(QString code, QString state);
    void handleCallbackError(const QString &errorCode) { m_flow.handleCallbackError(errorCode); }
    // Follows the auth state: a sign-in by any flow ends this one without a text.
    void setSignedOut(bool signedOut) { m_flow.setSignedOut(signedOut); }
    // A screen that shows the section first: an idle controller's old error goes; a busy one
    // started elsewhere moves to this form (its progress shows here), its error cleared.
    void adoptForScreen(AuthForm form);

Q_SIGNALS:
    void stateChanged();

private:
    OAuthProvider m_provider;
    WebSignInFlow m_flow;
    std::optional<AuthForm> m_origin;
};

// GoogleSignInController: Google's page, its callback "auth/google/callback".
class GoogleSignInController final : public ProviderSignInController {
    Q_OBJECT
public:
    GoogleSignInController(WebSignInSeams seams, Scheduler &scheduler, QObject *parent = nullptr)
        : ProviderSignInController(OAuthProvider::google, googleSignInTexts(), std::move(seams), scheduler, parent)
    {
    }
};

// AppleSignInController in the browser mode, its callback "auth/apple/callback".
class AppleSignInController final : public ProviderSignInController {
    Q_OBJECT
public:
    AppleSignInController(WebSignInSeams seams, Scheduler &scheduler, QObject *parent = nullptr)
        : ProviderSignInController(OAuthProvider::apple, appleSignInTexts(), std::move(seams), scheduler, parent)
    {
    }
    // Linux has no native Apple sheet (appleSignInMode() is always browser): both modes run the
    // browser flow.
    QCoro::Task<bool> start(AppleSignInMode mode, AuthForm origin);
    using ProviderSignInController::start;
};

inline constexpr auto appleConnectedMessage = "Apple connected.";
inline constexpr auto appleConnectFailedMessage = "Couldn't connect Apple. Try again.";
inline constexpr auto finishInBrowserMessage = "Finish in your browser. We'll bring you back.";
inline constexpr auto appleDisconnectedMessage = "Apple disconnected.";

// The question asked before Apple is disconnected.
struct ConfirmQuestion {
    QString title;
    QString message;
    QString confirmLabel;
    bool destructive = false;
};
ConfirmQuestion disconnectAppleQuestion();
// The error toast of a refused disconnect, by the failure's kind.
QString disconnectAppleFailureText(const std::exception_ptr &error);

// Connects Apple to the signed-in account through the browser. Its outcomes are toasts; its state
// returns to idle after each flow and whenever the signed-in user changes.
class AppleLinkController final : public QObject {
    Q_OBJECT

public:
    struct Seams {
        // AppleSignIn.startWeb for the flow's secrets.
        std::function<QCoro::Task<QUrl>(OAuthRequest)> authorizationUrl;
        // AppleSignIn.linkWeb: throws the service's refusal.
        std::function<QCoro::Task<>(OAuthCallback)> link;
        // oauthFailureMessage with the connecting wording.
        std::function<QString(std::exception_ptr, QString)> failureMessage;
        // Invalidates "signInMethodsProvider".
        std::function<void()> signInMethodsChanged;
        std::function<void(QString)> showInfoToast;
        std::function<void(QString)> showErrorToast;
        OpenWebAuthFunction open;
        CloseWebAuthFunction close;
        // showConfirmDialog: true only when the confirm button closed it.
        std::function<QCoro::Task<bool>(ConfirmQuestion)> confirm;
        // AppleSignIn.unlink: throws the service's refusal.
        std::function<QCoro::Task<>()> unlink;
    };

    AppleLinkController(Seams seams, Scheduler &scheduler, QObject *parent = nullptr);

    const ProviderFlowState &state() const { return m_flow.state(); }
    bool hasPendingRequest() const { return m_flow.hasPendingRequest(); }

    QCoro::Task<> connect();
    void cancel() { m_flow.cancel(); }
    // Asks first; true when Apple was disconnected. Its outcome is a toast either way.
    QCoro::Task<bool> disconnect();
    // True when the link was this controller's own (a request of it was pending).
    QCoro::Task<bool> handleCallbackLink(QString code, QString state);
    bool handleCallbackError(const QString &errorCode);
    // The signed-in user's id; a change resets the flow.
    void setSignedInUser(const QString &userId);

Q_SIGNALS:
    void stateChanged();

private:
    void onFlowState();

    Seams m_seams;
    WebSignInFlow m_flow;
    QString m_userId;
    bool m_wasWaiting = false;
};

} // namespace quellory
