/*
 * Wires one window's Apple and Google sign-in, Apple linking and the e-mail step around one shared
 * State, then feeds provider callbacks and session changes into it. The constructor builds the
 * controllers from the services. attachSection puts a provider section on a page and starts the
 * health request if no answer is known, and openLink turns a callback link into a controller call.
 * Work that can outlast the window's object watches State through a weak_ptr, or holds the
 * controller it needs by shared_ptr.
 */
#include "features/account/login/window_sign_in_providers.h"

#include "features/account/public/account_auth_repository.h"
#include "features/account/auth/complete_sign_in.h"
#include "features/account/auth/email_step.h"
#include "features/account/public/sign_in_notices.h"
#include "features/account/login/login_screen_model.h"
#include "features/account/login/provider_section_model.h"
#include "features/account/login/register_screen_model.h"
#include "features/account/web/app_link.h"
#include "features/account/web/app_link_dispatch.h"
#include "features/account/web/browser_web_auth.h"
#include "features/account/public/provider_sign_in_controllers.h"
#include "features/account/web/provider_sign_in_requests.h"
#include "features/account/web/web_auth_sheet.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <QList>
#include <QPointer>

namespace quellory {

// Held by shared_ptr so that coroutines can watch it through a weak_ptr. A coroutine that has
// locked it keeps the controllers alive until it ends, even after WindowSignInProviders itself is
// gone.
struct WindowSignInProviders::State {
    SignInProviderServices services;
    std::shared_ptr<SessionHandOff> handOff;
    std::shared_ptr<EmailStepControllerPort> emailPort;
    std::shared_ptr<EmailStepController> emailStep;
    std::shared_ptr<AppleSignInController> apple;
    std::shared_ptr<GoogleSignInController> google;
    std::unique_ptr<AppleLinkController> appleLink;
    std::shared_ptr<EmailStepDialogSlot> dialogSlot = std::make_shared<EmailStepDialogSlot>();
    // The screen models own these sections, so a closed page leaves a null QPointer behind until
    // tellSections prunes it.
    QList<QPointer<ProviderSectionModel>> sections;
    // Empty means that Apple is not offered, or that no answer has come yet.
    std::optional<AppleSignInMode> appleMode;
    bool googleAvailable = false;
    // True only when both health calls succeeded. Together with `asking` it decides whether
    // attachSection sends a new request.
    bool offeredKnown = false;
    bool asking = false;
    // Ends the health requests when the window's sign-in goes away.
    CancelSource cancelAsking;

    void tellSections()
    {
        // The null entries go first, because the loop dereferences each pointer without a check.
        sections.removeAll(nullptr);
        for (const QPointer<ProviderSectionModel> &section : std::as_const(sections)) {
            section->setAppleMode(appleMode);
            section->setGoogleAvailable(googleAvailable);
        }
    }
};

namespace {

// Drops the result of the call to give the plain Task<> used for the link seam; an exception still
// passes through. The arguments are taken by value, so the coroutine owns them after the calling
// lambda has returned.
QCoro::Task<> linkIgnoringAnswer(std::shared_ptr<AccountAuthRepository> repository, OAuthCallback callback)
{
    co_await linkAppleWeb(std::move(repository), std::move(callback));
}

QCoro::Task<> unlinkIgnoringAnswer(std::shared_ptr<AccountAuthRepository> repository)
{
    co_await unlinkApple(std::move(repository));
}

// Without a confirm function the answer is no, so a missing dialog never counts as consent.
// `confirm` is a copy held by the coroutine, which keeps the function alive while the dialog is
// open.
QCoro::Task<bool> askConfirmation(
    std::function<QCoro::Task<bool>(QString, QString, QString, bool)> confirm, ConfirmQuestion question)
{
    if (!confirm)
        co_return false;
    const bool confirmed =
        co_await confirm(question.title, question.message, question.confirmLabel, question.destructive);
    co_return confirmed;
}

// "appleSignInModeProvider" and "googleSignInAvailableProvider": the health endpoints. A failure
// counts as not offered and is asked again by the next page.
QCoro::Task<> askOffered(std::weak_ptr<WindowSignInProviders::State> weak,
                         std::shared_ptr<AccountAuthRepository> repository, CancelToken cancel)
{
    // The answers are gathered in locals and stored together after the last await, so the sections
    // never see half of a running request.
    std::optional<AppleSignInMode> appleMode;
    bool google = false;
    // One failure marks the whole round as unanswered but keeps what came before it. If Apple
    // reports webEnabled and the Google call throws, the sections show Apple without Google, and
    // the next attachSection asks again.
    bool answered = true;
    try {
        const ProviderHealth apple = co_await repository->appleHealth(cancel);
        if (apple.webEnabled)
            appleMode = AppleSignInMode::browser;
        google = co_await repository->googleHealth(cancel);
    } catch (...) {
        answered = false;
        logLine(QStringLiteral("[SignIn] provider health unknown"));
    }
    // Locked only now, so a slow request does not keep the State of a closed window alive.
    const auto state = weak.lock();
    if (!state)
        co_return;
    // Cleared after a failure too; otherwise attachSection would see a request still running and
    // never ask again.
    state->asking = false;
    state->offeredKnown = answered;
    state->appleMode = appleMode;
    state->googleAvailable = google;
    state->tellSections();
}

// handleAppleCallbackLink: the link controller's own flow first, then the sign-in controller.
QCoro::Task<CallbackAnswer> completeAppleCallback(std::weak_ptr<WindowSignInProviders::State> weak, QString code,
                                                  QString state)
{
    auto current = weak.lock();
    // The window went away before the callback arrived, so no controller is left to take it.
    if (!current)
        co_return CallbackAnswer{};
    // `current` keeps the controllers alive while they answer.
    const bool claimed = co_await current->appleLink->handleCallbackLink(code, state);
    // A callback claimed by the link controller ends here, so the same code is not also spent on a
    // sign-in. `code` and `state` were not moved into that call because complete() below still
    // needs them.
    if (claimed)
        co_return CallbackAnswer{};
    // Checked after the await, since the root can go away during it. An unset isRootMounted counts
    // as mounted.
    if (current->services.isRootMounted && !current->services.isRootMounted())
        co_return CallbackAnswer{};
    // `state` is the callback's string parameter here; the State object is `current`.
    const CallbackAnswer answer = co_await current->apple->complete(std::move(code), std::move(state));
    co_return answer;
}

// The Google and Apple sign-in controllers are captured by shared_ptr, so their targets work for
// as long as the targets exist. The link controller belongs to State alone, so its raw pointer may
// be used only while `weak` has not expired.
AppLinkTargets providerTargets(const std::shared_ptr<WindowSignInProviders::State> &state)
{
    std::weak_ptr<WindowSignInProviders::State> weak = state;
    AppLinkTargets targets;
    const auto google = state->google;
    const auto apple = state->apple;
    AppleLinkController *appleLink = state->appleLink.get();
    targets.googleCallback = [google](QString code, QString callbackState) {
        return google->complete(std::move(code), std::move(callbackState));
    };
    targets.googleCallbackError = [google](QString errorCode) { google->handleCallbackError(errorCode); };
    targets.appleCallback = [weak](QString code, QString callbackState) {
        return completeAppleCallback(weak, std::move(code), std::move(callbackState));
    };
    // The expiry test has to come first: it guards the raw pointer. With State gone the answer is
    // false, as for an error the link controller did not take.
    targets.appleLinkCallbackError = [weak, appleLink](QString errorCode) {
        return !weak.expired() && appleLink->handleCallbackError(errorCode);
    };
    targets.appleSignInCallbackError = [apple](QString errorCode) { apple->handleCallbackError(errorCode); };
    targets.isRootMounted = state->services.isRootMounted;
    targets.showErrorToast = state->services.showErrorToast;
    return targets;
}

// Names the four kinds openLink takes; any other kind falls to the default and is left to the
// caller.
bool isProviderCallback(AppLink::Kind kind)
{
    switch (kind) {
    case AppLink::Kind::googleCallback:
    case AppLink::Kind::googleCallbackError:
    case AppLink::Kind::appleCallback:
    case AppLink::Kind::appleCallbackError:
        return true;
    default:
        return false;
    }
}

} // namespace

// The order matters: the port exists before the e-mail step that publishes through it, and the
// step and the open and close functions exist before the controllers that receive them.
WindowSignInProviders::WindowSignInProviders(SignInProviderServices services, Scheduler &scheduler)
    : m_state(std::make_shared<State>())
{
    State &state = *m_state;
    state.services = std::move(services);
    const auto repository = state.services.repository;
    state.handOff = makeSessionHandOff(state.services.authCore, state.services.revocations);

    state.emailPort = std::make_shared<EmailStepControllerPort>();
    // The listener holds the port weakly, so it neither prolongs the port's life nor calls it
    // after its deletion.
    QPointer<EmailStepControllerPort> port = state.emailPort.get();
    state.emailStep = EmailStepController::create({repository, state.handOff, state.services.emailStepStore, {},
                                                   [port](const EmailStepState &) {
                                                       if (port)
                                                           port->publish();
                                                   }});
    state.emailPort->attach(state.emailStep);

    OpenWebAuthFunction open;
    CloseWebAuthFunction close;
    // The shell's sign-in channel shows the page in the default browser: there is no sheet here.
    const bool pageInBrowser = state.services.channels != nullptr;
    if (state.services.channels) {
        open = webAuthSheetOpener(*state.services.channels);
        close = webAuthSheetCloser(*state.services.channels);
    } else {
        // Without a given opener the desktop's own is used, so `open` is set on both branches.
        std::shared_ptr<UrlOpener> browser = state.services.browser;
        if (!browser)
            browser = std::make_shared<DesktopUrlOpener>();
        open = browserWebAuthOpener(std::move(browser));
        close = browserWebAuthCloser();
    }

    // The sign-in controllers receive this callback, and the weak pointer keeps them from owning
    // the e-mail step. A pending step that arrives after its end is dropped.
    std::weak_ptr<EmailStepController> step = state.emailStep;
    const auto startEmailStep = [step](PendingEmailStep pending) {
        if (const auto current = step.lock())
            current->start(std::move(pending));
    };
    // Both controllers are built from the same constant deps, and `open` and `close` are copied
    // into it because the link controller below needs them as well.
    const ProviderSignInDeps deps{repository, state.handOff, startEmailStep, open, close, pageInBrowser};
    state.apple = std::make_shared<AppleSignInController>(providerSignInSeams(OAuthProvider::apple, deps), scheduler);
    state.google = std::make_shared<GoogleSignInController>(providerSignInSeams(OAuthProvider::google, deps), scheduler);

    AppleLinkController::Seams link;
    link.authorizationUrl = [repository](OAuthRequest request) {
        return requestProviderPage(repository, OAuthProvider::apple, std::move(request));
    };
    link.link = [repository](OAuthCallback callback) { return linkIgnoringAnswer(repository, std::move(callback)); };
    link.unlink = [repository] { return unlinkIgnoringAnswer(repository); };
    link.failureMessage = [](std::exception_ptr error, QString fallback) {
        return oauthFailureMessage(error, fallback, OAuthProvider::apple, true);
    };
    link.signInMethodsChanged = state.services.signInMethodsChanged;
    link.showInfoToast = state.services.showInfoToast;
    link.showErrorToast = state.services.showErrorToast;
    link.open = open;
    link.close = close;
    link.confirm = [confirm = state.services.confirm](ConfirmQuestion question) {
        return askConfirmation(confirm, std::move(question));
    };
    state.appleLink = std::make_unique<AppleLinkController>(std::move(link), scheduler);
}

WindowSignInProviders::~WindowSignInProviders()
{
    // State can outlive this object while an Apple callback is being completed, so the health
    // requests are cancelled here and not left to the destruction of State.
    m_state->cancelAsking.cancel();
}

// Does nothing for an object that is neither a login nor a registration model. The section gets
// the screen model as its parent and is deleted with it.
void WindowSignInProviders::attachSection(QObject *screenModel)
{
    auto *login = qobject_cast<LoginScreenModel *>(screenModel);
    auto *registration = qobject_cast<RegisterScreenModel *>(screenModel);
    if (!login && !registration)
        return;
    State &state = *m_state;
    ProviderSectionSeams seams{state.apple, state.google, state.emailPort, state.dialogSlot};
    auto *section = new ProviderSectionModel(login ? AuthForm::signIn : AuthForm::createAccount, std::move(seams),
                                             screenModel);
    state.sections.append(section);
    // A new section gets the known values at once, because tellSections runs only when an answer
    // arrives and that may already have happened.
    section->setAppleMode(state.appleMode);
    section->setGoogleAvailable(state.googleAvailable);
    if (login)
        login->setProviderSection(section);
    else
        registration->setProviderSection(section);
    if (!state.offeredKnown && !state.asking && state.services.repository) {
        // Set before the call, because the coroutine starts running at once: if it finished
        // without suspending, setting the flag afterwards would leave it true for good. A second
        // page opened meanwhile sends no request and is told through tellSections.
        state.asking = true;
        detach(askOffered(m_state, state.services.repository, state.cancelAsking.token()),
               QStringLiteral("SignInProviders"));
    }
}

void WindowSignInProviders::followAuth(AuthStatus status, const QString &userId)
{
    // Only `unauthenticated` counts as signed out; every other status ends up as false here.
    const bool signedOut = status == AuthStatus::unauthenticated;
    m_state->apple->setSignedOut(signedOut);
    m_state->google->setSignedOut(signedOut);
    m_state->emailStep->onAuthStatusChanged(status);
    m_state->appleLink->setSignedInUser(userId);
}

bool WindowSignInProviders::openLink(const AppLink &link)
{
    if (!isProviderCallback(link.kind))
        return false;
    // Runs detached, so true means that the link was taken, not that the sign-in has succeeded.
    detach(dispatchAppLink(link, providerTargets(m_state)), QStringLiteral("AppLink"));
    return true;
}

// The reference is valid only while State lives, so callers must not keep it beyond this object.
AppleLinkController &WindowSignInProviders::appleLink()
{
    return *m_state->appleLink;
}

bool WindowSignInProviders::offeredKnown() const
{
    // Stays false after a failed round, even though the sections were told its result.
    return m_state->offeredKnown;
}

} // namespace quellory
