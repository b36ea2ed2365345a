// Google and Apple browser sign-in end to end over real HTTP against the stand-in service: the
// service's page, the provider's redirect to the "quellory:" callback, and the completion.
#include "core/api/api_error.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/auth/complete_sign_in.h"
#include "features/account/auth/email_step.h"
#include "features/account/public/sign_in_notices.h"
#include "features/account/web/app_link.h"
#include "features/account/web/app_link_dispatch.h"
#include "features/account/web/browser_web_auth.h"
#include "features/account/public/deep_link_service.h"
#include "features/account/public/provider_sign_in_controllers.h"
#include "features/account/web/provider_sign_in_requests.h"

#include "core/session/key_store.h"
#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/provider_sign_ins.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

class RecordingHandOff final : public SessionHandOff {
public:
    AuthStatus status() const override { return currentStatus; }
    std::int64_t stateGeneration() const override { return generation; }
    QCoro::Task<bool> establishSession(QString, QString, User user) override
    {
        users.push_back(user);
        currentStatus = AuthStatus::authenticated;
        ++generation;
        co_return true;
    }
    QCoro::Task<> revokeIssued(QString) override { co_return; }

    AuthStatus currentStatus = AuthStatus::unauthenticated;
    std::int64_t generation = 0;
    std::vector<User> users;
};

// The default browser: it "opens" the page by remembering it.
class FakeBrowser final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;
};

class ProviderSignInServiceTest : public ::testing::Test {
protected:
    ProviderSignInServiceTest()
    {
        baseUrl = service.start().toString();
        service.providerSignIns().setEnabled(QStringLiteral("google"), true);
        service.providerSignIns().setEnabled(QStringLiteral("apple"), true);
        repository = std::make_shared<AccountAuthRepository>(
            std::make_shared<HttpClient>(std::make_shared<NetworkTransport>(), BaseOptions{baseUrl}), nullptr);
        emailStep = EmailStepController::create(
            {repository, handOff, EmailStepStore::create(keyStore, [this] { return baseUrl; }), {}, {}});
        runToEnd(emailStep->restoreFinished().task());
    }

    ProviderSignInDeps deps()
    {
        auto step = emailStep;
        return {repository, handOff, [step](PendingEmailStep pending) { step->start(std::move(pending)); },
                browserWebAuthOpener(browser), browserWebAuthCloser()};
    }

    // Follows the provider's page the way the browser would, stopping at the redirect into the app.
    QUrl followProviderPage(const QUrl &page)
    {
        QNetworkRequest request(page);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        EXPECT_TRUE(finished.wait(5000));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        return QUrl(QString::fromLatin1(reply->rawHeader("Location")));
    }

    // Start → the page the browser opened → the callback link the provider sends back.
    AppLink runToCallback(ProviderSignInController &controller, AuthForm form)
    {
        EXPECT_TRUE(runToEnd(controller.start(form))) << "the flow goes on in the browser";
        EXPECT_TRUE(controller.state().waitingInBrowser);
        const QUrl callback = followProviderPage(browser->opened.back());
        const std::optional<AppLink> link = DeepLinkService::parse(callback);
        EXPECT_TRUE(link.has_value()) << callback.toString().toStdString();
        return link.value_or(AppLink{});
    }

    CallbackAnswer deliver(ProviderSignInController &controller, const AppLink &link)
    {
        AppLinkTargets targets;
        CallbackAnswer answer;
        auto target = [&controller](QString code, QString state) -> QCoro::Task<CallbackAnswer> {
            return controller.complete(std::move(code), std::move(state));
        };
        targets.googleCallback = target;
        targets.appleCallback = target;
        targets.isRootMounted = [] { return true; };
        targets.showErrorToast = [&answer](QString message) { answer.message = message; };
        runToEnd(dispatchAppLink(link, targets));
        answer.success = !handOff->users.empty();
        return answer;
    }

    StandInService service;
    QString baseUrl;
    SystemScheduler scheduler;
    QNetworkAccessManager network;
    std::shared_ptr<AccountAuthRepository> repository;
    std::shared_ptr<RecordingHandOff> handOff = std::make_shared<RecordingHandOff>();
    std::shared_ptr<InMemoryKeyStore> keyStore = std::make_shared<InMemoryKeyStore>();
    std::shared_ptr<EmailStepController> emailStep;
    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
};

TEST_F(ProviderSignInServiceTest, googleSignsInThroughTheBrowserAndARepeatedLinkIsRefused)
{
    service.providerSignIns().setIdentity(QStringLiteral("google"),
                                          {QStringLiteral("g-1"), QStringLiteral("ada@example.com"), true});
    GoogleSignInController google(providerSignInSeams(OAuthProvider::google, deps()), scheduler);

    const AppLink link = runToCallback(google, AuthForm::signIn);
    ASSERT_EQ(browser->opened.size(), 1u);
    const QUrl page = browser->opened[0];
    EXPECT_EQ(page.path(), QStringLiteral("/auth/google/authorize"));
    const QUrlQuery pageQuery(page);
    EXPECT_EQ(pageQuery.queryItemValue(QStringLiteral("client_nonce")).size(), 44);
    EXPECT_FALSE(pageQuery.queryItemValue(QStringLiteral("state")).isEmpty()) << "the service makes the state";
    EXPECT_EQ(link.kind, AppLink::Kind::googleCallback);
    EXPECT_EQ(link.state, pageQuery.queryItemValue(QStringLiteral("state"))) << "the state comes back unchanged";

    const CallbackAnswer answer = deliver(google, link);
    ASSERT_TRUE(answer.success);
    EXPECT_EQ(handOff->users[0].email, QStringLiteral("ada@example.com"));
    EXPECT_FALSE(google.state().busy);
    EXPECT_EQ(google.origin(), AuthForm::signIn);

    // The same link again (the page and the deep link both delivered it): refused by the app, and
    // the service would refuse the spent code too.
    handOff->currentStatus = AuthStatus::unauthenticated;
    const CallbackAnswer replay = runToEnd(google.complete(link.code, link.state));
    EXPECT_FALSE(replay.success);
    EXPECT_EQ(replay.message, QStringLiteral("That sign-in link did not come from this app. Try again."));
    EXPECT_EQ(google.state().error, replay.message);
    EXPECT_EQ(handOff->users.size(), 1u);
}

TEST_F(ProviderSignInServiceTest, theServiceRefusesASpentCodeOrForeignSecrets)
{
    GoogleSignInController google(providerSignInSeams(OAuthProvider::google, deps()), scheduler);
    const AppLink link = runToCallback(google, AuthForm::signIn);
    const QUrlQuery pageQuery(browser->opened.back());
    const OAuthCallback callback{link.code, link.state, pageQuery.queryItemValue(QStringLiteral("client_nonce"))};
    OAuthCallback foreignNonce = callback;
    foreignNonce.clientNonce = QStringLiteral("not-the-nonce");
    const struct {
        const char *name;
        OAuthCallback callback;
        const char *reason;
    } cases[] = {
        {"a nonce of another request spends the code", foreignNonce, "state_invalid"},
        {"the spent code", callback, "code_expired"},
    };
    for (const auto &row : cases) {
        try {
            runToEnd(completeProviderPage(repository, OAuthProvider::google, row.callback));
            ADD_FAILURE() << row.name;
        } catch (const ApiError &error) {
            EXPECT_EQ(error.statusCode, 401) << row.name;
            EXPECT_EQ(apiErrorReason(error), QString::fromLatin1(row.reason)) << row.name;
        }
    }
    EXPECT_TRUE(handOff->users.empty());
}

TEST_F(ProviderSignInServiceTest, aNewGoogleUserWithoutAConfirmedAddressGoesThroughTheCodeStep)
{
    service.providerSignIns().setIdentity(QStringLiteral("google"),
                                          {QStringLiteral("g-2"), QStringLiteral("new@example.com"), false});
    GoogleSignInController google(providerSignInSeams(OAuthProvider::google, deps()), scheduler);

    const AppLink link = runToCallback(google, AuthForm::createAccount);
    const CallbackAnswer answer = deliver(google, link);
    EXPECT_FALSE(answer.success);
    EXPECT_FALSE(answer.message.has_value()) << "the e-mail step is not an error";
    EXPECT_FALSE(google.state().error.has_value());
    ASSERT_TRUE(emailStep->state().pending);
    EXPECT_EQ(emailStep->state().pending->confirmEmail, QStringLiteral("new@example.com"));

    EXPECT_TRUE(runToEnd(emailStep->sendCode(QString())));
    const std::optional<QString> code = service.signUpSteps().lastCode(emailStep->state().pending->pendingToken);
    ASSERT_TRUE(code.has_value());
    EXPECT_TRUE(runToEnd(emailStep->confirmCode(*code)));
    ASSERT_EQ(handOff->users.size(), 1u);
    EXPECT_EQ(handOff->users[0].email, QStringLiteral("new@example.com"));
}

TEST_F(ProviderSignInServiceTest, appleSignsInOnTheWebAndAnAppleUserWithoutAnAddressGivesOne)
{
    service.providerSignIns().setIdentity(QStringLiteral("apple"), {QStringLiteral("a-1"), QString(), false});
    AppleSignInController apple(providerSignInSeams(OAuthProvider::apple, deps()), scheduler);

    EXPECT_TRUE(runToEnd(apple.start(AppleSignInMode::browser, AuthForm::signIn)));
    EXPECT_EQ(browser->opened.back().path(), QStringLiteral("/auth/apple/authorize"));
    const std::optional<AppLink> link = DeepLinkService::parse(followProviderPage(browser->opened.back()));
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->kind, AppLink::Kind::appleCallback);
    deliver(apple, *link);
    ASSERT_TRUE(emailStep->state().pending);
    EXPECT_FALSE(emailStep->state().pending->confirmEmail.has_value());
    EXPECT_TRUE(runToEnd(emailStep->sendCode(QStringLiteral("apple.person@example.com"))));
    EXPECT_TRUE(runToEnd(emailStep->confirmCode(*service.signUpSteps().lastCode(emailStep->state().pending->pendingToken))));
    ASSERT_EQ(handOff->users.size(), 1u);
    EXPECT_EQ(handOff->users[0].email, QStringLiteral("apple.person@example.com"));

    // A known Apple identity with an address signs straight in; the replayed link is refused.
    handOff->currentStatus = AuthStatus::unauthenticated;
    service.providerSignIns().setIdentity(QStringLiteral("apple"),
                                          {QStringLiteral("a-2"), QStringLiteral("bo@example.com"), true});
    const AppLink second = runToCallback(apple, AuthForm::signIn);
    EXPECT_TRUE(runToEnd(apple.complete(second.code, second.state)).success);
    EXPECT_EQ(handOff->users.back().email, QStringLiteral("bo@example.com"));
    handOff->currentStatus = AuthStatus::unauthenticated;
    EXPECT_EQ(runToEnd(apple.complete(second.code, second.state)).message,
              QStringLiteral("That sign-in link did not come from this app. Try again."));
}

QCoro::Task<> linkIgnoringAnswer(std::shared_ptr<AccountAuthRepository> repository, OAuthCallback callback)
{
    co_await linkAppleWeb(std::move(repository), std::move(callback));
}

TEST_F(ProviderSignInServiceTest, appleConnectsToTheSignedInAccountOnceAndNotifies)
{
    const IssuedTokens tokens = service.accounts().registerUser(QStringLiteral("cy@example.com"),
                                                                QStringLiteral("correct horse battery"), {}, {});
    BaseOptions signedIn{baseUrl};
    signedIn.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + tokens.accessToken);
    auto account = std::make_shared<AccountAuthRepository>(
        std::make_shared<HttpClient>(std::make_shared<NetworkTransport>(), signedIn), nullptr);
    service.providerSignIns().setIdentity(QStringLiteral("apple"),
                                          {QStringLiteral("a-9"), QStringLiteral("relay@apple.example"), true});

    QStringList toasts;
    int methodsChanged = 0;
    AppleLinkController::Seams seams;
    seams.authorizationUrl = [account](OAuthRequest request) {
        return requestProviderPage(account, OAuthProvider::apple, std::move(request));
    };
    seams.link = [account](OAuthCallback callback) { return linkIgnoringAnswer(account, std::move(callback)); };
    seams.signInMethodsChanged = [&methodsChanged] { ++methodsChanged; };
    seams.showInfoToast = [&toasts](QString text) { toasts.append(QStringLiteral("info: ") + text); };
    seams.showErrorToast = [&toasts](QString text) { toasts.append(QStringLiteral("error: ") + text); };
    seams.open = browserWebAuthOpener(browser);
    seams.close = browserWebAuthCloser();
    AppleLinkController link(seams, scheduler);
    link.setSignedInUser(QString::fromStdString(tokens.user.at("id").get<std::string>()));

    runToEnd(link.connect());
    EXPECT_TRUE(link.state().waitingInBrowser);
    const std::optional<AppLink> callback = DeepLinkService::parse(followProviderPage(browser->opened.back()));
    ASSERT_TRUE(callback.has_value());
    EXPECT_TRUE(runToEnd(link.handleCallbackLink(callback->code, callback->state)));
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("info: Finish in your browser. We'll bring you back."),
                                   QStringLiteral("info: Apple connected.")}));
    EXPECT_EQ(methodsChanged, 1);
    EXPECT_FALSE(link.state().busy);
    EXPECT_EQ(service.providerSignIns().linkedProviders(QString::fromStdString(tokens.user.at("id").get<std::string>())),
              QStringList{QStringLiteral("apple")});
    EXPECT_FALSE(runToEnd(link.handleCallbackLink(callback->code, callback->state)))
        << "a spent link is left to the sign-in controller";

    // A flow ended by a new signed-in user leaves no trace.
    runToEnd(link.connect());
    link.setSignedInUser(QStringLiteral("someone-else"));
    EXPECT_FALSE(link.state().busy);
    EXPECT_FALSE(link.hasPendingRequest());
}

} // namespace
