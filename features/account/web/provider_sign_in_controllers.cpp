#include "features/account/public/provider_sign_in_controllers.h"

#include "core/api/error_presentation.h"
#include "features/account/public/sign_in_notices.h"
#include "platform/log/log.h"

namespace quellory {

ProviderSignInController::ProviderSignInController(OAuthProvider provider, WebSignInTexts texts, WebSignInSeams seams,
                                                   Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_provider(provider), m_flow(std::move(texts), std::move(seams), scheduler)
{
    QObject::connect(&m_flow, &WebSignInFlow::stateChanged, this, &ProviderSignInController::stateChanged);
}

QCoro::Task<bool> ProviderSignInController::start(AuthForm origin)
{
    m_origin = origin;
    return m_flow.start();
}

QCoro::Task<CallbackAnswer> ProviderSignInController::complete(QString code, QString state)
{
    return m_flow.complete(std::move(code), std::move(state));
}

void ProviderSignInController::adoptForScreen(AuthForm form)
{
    if (!state().busy) {
        m_flow.clearError();
        return;
    }
    if (m_origin != form) {
        m_origin = form;
        m_flow.clearError();
        Q_EMIT stateChanged();
    }
}

QCoro::Task<bool> AppleSignInController::start(AppleSignInMode, AuthForm origin)
{
    return ProviderSignInController::start(origin);
}

namespace {

WebSignInTexts appleLinkTexts()
{
    WebSignInTexts texts = appleSignInTexts();
    const QString failed = QString::fromLatin1(appleConnectFailedMessage);
    texts.openFailed = failed;
    texts.startFailed = failed;
    texts.completeFailed = failed;
    texts.tookTooLong = failed;
    texts.didNotFinish = failed;
    return texts;
}

QCoro::Task<bool> linkThen(std::function<QCoro::Task<>(OAuthCallback)> link, OAuthCallback callback,
                           std::function<void()> connected)
{
    co_await link(std::move(callback));
    connected();
    co_return true;
}

WebSignInSeams appleLinkSeams(const AppleLinkController::Seams &seams)
{
    WebSignInSeams flow;
    flow.authorizationUrl = seams.authorizationUrl;
    const auto link = seams.link;
    const auto changed = seams.signInMethodsChanged;
    const auto toast = seams.showInfoToast;
    flow.completeSignIn = [link, changed, toast](OAuthCallback callback, std::function<bool()>) {
        return linkThen(link, std::move(callback), [changed, toast] {
            if (changed)
                changed();
            if (toast)
                toast(QString::fromLatin1(appleConnectedMessage));
        });
    };
    flow.failureMessage = seams.failureMessage;
    flow.open = seams.open;
    flow.close = seams.close;
    return flow;
}

} // namespace

AppleLinkController::AppleLinkController(Seams seams, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_seams(std::move(seams)), m_flow(appleLinkTexts(), appleLinkSeams(m_seams), scheduler)
{
    QObject::connect(&m_flow, &WebSignInFlow::stateChanged, this, &AppleLinkController::onFlowState);
}

QCoro::Task<> AppleLinkController::connect()
{
    if (state().busy)
        co_return;
    co_await m_flow.start();
}

QCoro::Task<bool> AppleLinkController::handleCallbackLink(QString code, QString state)
{
    if (!m_flow.hasPendingRequest())
        co_return false;
    co_await m_flow.complete(std::move(code), std::move(state));
    co_return true;
}

bool AppleLinkController::handleCallbackError(const QString &errorCode)
{
    if (!m_flow.hasPendingRequest())
        return false;
    m_flow.handleCallbackError(errorCode);
    return true;
}

ConfirmQuestion disconnectAppleQuestion()
{
    return {QStringLiteral("Disconnect Apple?"),
            QStringLiteral("You won't be able to sign in with Apple until you connect it again. Your other ways of "
                           "signing in keep working."),
            QStringLiteral("Disconnect"), true};
}

QString disconnectAppleFailureText(const std::exception_ptr &error)
{
    switch (classifyOAuthFailure(error)) {
    case OAuthFailure::onlySignInMethod:
        return QStringLiteral("You only sign in with Apple, so it can't be disconnected.");
    case OAuthFailure::notConnected:
        return QStringLiteral("Apple isn't connected to this account.");
    case OAuthFailure::appWide:
        return toUserFacingError(error).message;
    default:
        return QStringLiteral("Couldn't disconnect Apple. Try again.");
    }
}

QCoro::Task<bool> AppleLinkController::disconnect()
{
    // Free of `this` after the first await: the seams are copied, the controller may be gone.
    const Seams seams = m_seams;
    if (!seams.confirm || !seams.unlink)
        co_return false;
    const bool confirmed = co_await seams.confirm(disconnectAppleQuestion());
    if (!confirmed)
        co_return false;
    std::exception_ptr failure;
    try {
        co_await seams.unlink();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(QStringLiteral("[AppleLink] disconnect refused"));
        if (seams.showErrorToast)
            seams.showErrorToast(disconnectAppleFailureText(failure));
        co_return false;
    }
    if (seams.signInMethodsChanged)
        seams.signInMethodsChanged();
    if (seams.showInfoToast)
        seams.showInfoToast(QString::fromLatin1(appleDisconnectedMessage));
    co_return true;
}

void AppleLinkController::setSignedInUser(const QString &userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    m_flow.cancel();
    m_flow.clearError();
}

void AppleLinkController::onFlowState()
{
    const ProviderFlowState &current = m_flow.state();
    if (current.waitingInBrowser && !m_wasWaiting && m_seams.showInfoToast)
        m_seams.showInfoToast(QString::fromLatin1(finishInBrowserMessage));
    m_wasWaiting = current.waitingInBrowser;
    if (!current.busy && current.error) {
        const QString message = *current.error;
        m_flow.clearError(); // the link controller's failures are toasts; its state goes back to idle
        if (m_seams.showErrorToast)
            m_seams.showErrorToast(message);
        return;
    }
    Q_EMIT stateChanged();
}

} // namespace quellory
