#include "features/account/web/web_sign_in_flow.h"
#include "features/account/public/deep_link_service.h"

#include "features/account/web/oauth_random.h"

#include <QUrlQuery>

namespace quellory {

namespace {

// The state the provider will send back: the one the service put into the page's address (empty when
// it named none).
QString expectedState(const QUrl &page)
{
    return QUrlQuery(page).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
}

ProviderFlowState busyState(bool sheetOpen = false, bool waitingInBrowser = false)
{
    ProviderFlowState state;
    state.busy = true;
    state.sheetOpen = sheetOpen;
    state.waitingInBrowser = waitingInBrowser;
    return state;
}

ProviderFlowState idleState(std::optional<QString> error = std::nullopt)
{
    ProviderFlowState state;
    state.error = std::move(error);
    return state;
}

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

std::optional<QString> browserNoticeText(const ProviderFlowState &state)
{
    if (!state.waitingInBrowser)
        return std::nullopt;
    return QStringLiteral("Continue in your browser.");
}

WebSignInTexts googleSignInTexts()
{
    return {QStringLiteral("Could not open Google sign-in."),
            QStringLiteral("Could not start Google sign-in."),
            QStringLiteral("Google sign-in didn't finish. Try again."),
            QStringLiteral("That took too long. Try signing in with Google again."),
            QStringLiteral("Google did not finish signing you in. Try again."),
            QStringLiteral("access_denied"),
            AppLink::Kind::googleCallback,
            AppLink::Kind::googleCallbackError};
}

WebSignInTexts appleSignInTexts()
{
    const QString didNotFinish = QStringLiteral("Sign in with Apple did not finish. Try again.");
    return {didNotFinish,
            didNotFinish,
            didNotFinish,
            QStringLiteral("That took too long. Try signing in with Apple again."),
            didNotFinish,
            QStringLiteral("user_cancelled_authorize"),
            AppLink::Kind::appleCallback,
            AppLink::Kind::appleCallbackError};
}

WebSignInFlow::WebSignInFlow(WebSignInTexts texts, WebSignInSeams seams, Scheduler &scheduler,
                             QObject *parent)
    : QObject(parent), m_texts(std::move(texts)), m_seams(std::move(seams)), m_scheduler(scheduler)
{
}

WebSignInFlow::~WebSignInFlow()
{
    reset();
}

QCoro::Task<bool> WebSignInFlow::start()
{
    reset();
    const quint64 epoch = m_epoch;
    const auto alive = m_alive.token();
    setState(busyState());

    const OAuthRequest request{generateClientNonce()};
    std::optional<QUrl> page;
    std::exception_ptr failure;
    try {
        QCoro::Task<QUrl> asking = m_seams.authorizationUrl(request);
        page = co_await asking;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || m_epoch != epoch)
        co_return false;
    if (failure) {
        reset();
        failWith(failureText(failure, m_texts.startFailed));
        co_return false;
    }

    m_guard.expect({request.clientNonce, expectedState(*page), epoch});
    setState(m_seams.pageInBrowser ? busyState(false, true) : busyState(true));
    auto sheet = openSheet(m_seams.open, *page, m_seams.close, m_scheduler);
    m_sheet = sheet;
    std::optional<WebAuthResult> result;
    try {
        const SharedFuture<WebAuthResult> answer = sheet->result();
        result = co_await answer;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || m_epoch != epoch)
        co_return false;
    m_sheet.reset();
    if (failure) {
        reset();
        failWith(failureText(failure, m_texts.startFailed));
        co_return false;
    }

    switch (result->kind) {
    case WebAuthResult::Kind::failed:
        finish(sheet->timedOut() ? m_texts.tookTooLong : m_texts.openFailed);
        co_return false;
    case WebAuthResult::Kind::alreadyOpen:
        finish(text(alreadyOpenMessage));
        co_return false;
    case WebAuthResult::Kind::cancelled:
        finish(std::nullopt);
        co_return false;
    case WebAuthResult::Kind::openedInBrowser:
        openedInBrowser();
        co_return true;
    case WebAuthResult::Kind::completed:
        break;
    }
    const bool signedIn = co_await handleSheetCallback(result->callbackUrl);
    co_return signedIn;
}

void WebSignInFlow::openedInBrowser()
{
    setState(busyState(false, true));
    m_fallback = m_scheduler.singleShot(webAuthSheetLimit, [this] {
        if (m_guard.hasPending())
            finish(m_texts.tookTooLong);
    });
}

QCoro::Task<bool> WebSignInFlow::handleSheetCallback(QUrl url)
{
    const std::optional<AppLink> link = DeepLinkService::parse(url);
    if (link && link->kind == m_texts.callbackKind) {
        QCoro::Task<CallbackAnswer> completing = complete(link->code, link->state);
        const CallbackAnswer answer = co_await completing;
        co_return answer.success;
    }
    if (link && link->kind == m_texts.errorKind) {
        handleCallbackError(link->error);
        co_return false;
    }
    finish(m_texts.didNotFinish);
    co_return false;
}

void WebSignInFlow::cancel()
{
    finish(std::nullopt);
}

QCoro::Task<CallbackAnswer> WebSignInFlow::complete(QString code, QString state)
{
    if (!m_signedOut) {
        finish(std::nullopt);
        co_return CallbackAnswer{};
    }
    OAuthCallbackGuard::Check check = m_guard.take(state);
    if (check.verdict != OAuthCallbackGuard::Verdict::accepted) {
        // A link of no request of ours: a flow that is busy goes on untouched; an idle one shows why.
        const QString message = text(notFromThisAppMessage);
        if (m_state.busy)
            co_return CallbackAnswer{false, check.verdict == OAuthCallbackGuard::Verdict::stateMismatch
                                                ? std::optional<QString>(message)
                                                : std::nullopt};
        failWith(message);
        co_return CallbackAnswer{false, message};
    }
    OAuthCallback callback{code, state, check.request->clientNonce};
    QCoro::Task<CallbackAnswer> completing = completeTaken(callback);
    const CallbackAnswer answer = co_await completing;
    co_return answer;
}

QCoro::Task<CallbackAnswer> WebSignInFlow::completeTaken(OAuthCallback callback)
{
    ++m_epoch;
    m_fallback.cancel();
    const quint64 epoch = m_epoch;
    const auto alive = m_alive.token();
    setState(busyState());

    std::function<bool()> isCurrent = [this, alive, epoch] { return alive && m_epoch == epoch; };
    bool session = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> completing = m_seams.completeSignIn(callback, isCurrent);
        session = co_await completing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return CallbackAnswer{};
    const bool current = m_epoch == epoch;
    if (!failure) {
        if (current)
            setState(idleState());
        co_return CallbackAnswer{session, std::nullopt};
    }
    if (!current)
        co_return CallbackAnswer{};
    if (m_seams.startEmailStep && m_seams.startEmailStep(failure)) {
        setState(idleState());
        co_return CallbackAnswer{};
    }
    const QString message = failureText(failure, m_texts.completeFailed);
    failWith(message);
    co_return CallbackAnswer{false, message};
}

void WebSignInFlow::handleCallbackError(const QString &errorCode)
{
    if (!m_guard.hasPending())
        return;
    if (errorCode == m_texts.userCancelledCode)
        finish(std::nullopt);
    else
        finish(m_texts.didNotFinish);
}

void WebSignInFlow::setSignedOut(bool signedOut)
{
    m_signedOut = signedOut;
    if (!signedOut && m_state.busy)
        finish(std::nullopt);
}

void WebSignInFlow::clearError()
{
    ProviderFlowState state = m_state;
    state.error.reset();
    setState(std::move(state));
}

void WebSignInFlow::reset()
{
    ++m_epoch;
    m_guard.drop();
    m_fallback.cancel();
    if (auto sheet = std::exchange(m_sheet, nullptr))
        sheet->close();
}

void WebSignInFlow::finish(std::optional<QString> error)
{
    setState(idleState(std::move(error)));
    reset();
}

void WebSignInFlow::failWith(const QString &message)
{
    setState(idleState(message));
}

void WebSignInFlow::setState(ProviderFlowState state)
{
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

QString WebSignInFlow::failureText(std::exception_ptr error, const QString &fallback) const
{
    return m_seams.failureMessage ? m_seams.failureMessage(error, fallback) : fallback;
}

} // namespace quellory
