// Disconnecting Apple from the signed-in account: the question, the request against the stand-in
// service, and the toast for each answer.
#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/web/app_link.h"
#include "features/account/web/browser_web_auth.h"
#include "features/account/public/deep_link_service.h"
#include "features/account/public/provider_sign_in_controllers.h"
#include "features/account/web/provider_sign_in_requests.h"

#include "platform/http/http_client.h"
#include "platform/http/network_transport.h"
#include "tests/support/run_task.h"
#include "tools/stand-in-service/apple_link_routes.h"
#include "tools/stand-in-service/provider_sign_ins.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

class FakeBrowser final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;
};

QCoro::Task<> linkIgnoringAnswer(std::shared_ptr<AccountAuthRepository> repository, OAuthCallback callback)
{
    co_await linkAppleWeb(std::move(repository), std::move(callback));
}

QCoro::Task<> unlinkIgnoringAnswer(std::shared_ptr<AccountAuthRepository> repository)
{
    co_await unlinkApple(std::move(repository));
}

QCoro::Task<bool> answerWith(bool confirmed)
{
    co_return confirmed;
}

// A signed-in account with a password on a fresh stand-in service.
struct AppleAccountWorld {
    AppleAccountWorld()
    {
        appleLinks = &service.appleLinks();
        const QString baseUrl = service.start().toString();
        service.providerSignIns().setEnabled(QStringLiteral("apple"), true);
        service.providerSignIns().setIdentity(QStringLiteral("apple"),
                                              {QStringLiteral("a-7"), QStringLiteral("relay@apple.example"), true});
        const IssuedTokens tokens = service.accounts().registerUser(QStringLiteral("dee@example.com"),
                                                                    QStringLiteral("correct horse battery"), {}, {});
        userId = QString::fromStdString(tokens.user.at("id").get<std::string>());
        BaseOptions signedIn{baseUrl};
        signedIn.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + tokens.accessToken);
        account = std::make_shared<AccountAuthRepository>(
            std::make_shared<HttpClient>(std::make_shared<NetworkTransport>(), signedIn), nullptr);
    }

    AppleLinkController::Seams seams(bool confirmed)
    {
        AppleLinkController::Seams made;
        auto repository = account;
        made.authorizationUrl = [repository](OAuthRequest request) {
            return requestProviderPage(repository, OAuthProvider::apple, std::move(request));
        };
        made.link = [repository](OAuthCallback callback) { return linkIgnoringAnswer(repository, std::move(callback)); };
        made.unlink = [repository] { return unlinkIgnoringAnswer(repository); };
        made.confirm = [this, confirmed](ConfirmQuestion question) {
            questions.push_back(question.title);
            return answerWith(confirmed);
        };
        made.signInMethodsChanged = [this] { ++methodsChanged; };
        made.showInfoToast = [this](QString text) { toasts.append(QStringLiteral("info: ") + text); };
        made.showErrorToast = [this](QString text) { toasts.append(QStringLiteral("error: ") + text); };
        made.open = browserWebAuthOpener(browser);
        made.close = browserWebAuthCloser();
        return made;
    }

    // Connects Apple through the provider's page, as the user would.
    void connectApple(AppleLinkController &controller)
    {
        runToEnd(controller.connect());
        QNetworkRequest request(browser->opened.back());
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        ASSERT_TRUE(finished.wait(5000));
        const auto link = DeepLinkService::parse(QUrl(QString::fromLatin1(reply->rawHeader("Location"))));
        ASSERT_TRUE(link.has_value());
        ASSERT_TRUE(runToEnd(controller.handleCallbackLink(link->code, link->state)));
        ASSERT_EQ(service.providerSignIns().linkedProviders(userId), QStringList{QStringLiteral("apple")});
        toasts.clear();
        methodsChanged = 0;
    }

    int disconnectRequests() const
    {
        int count = 0;
        for (const LoggedRequest &request : service.requestLog())
            count += request.method == QLatin1String("DELETE") && request.path == QLatin1String("/auth/apple/link");
        return count;
    }

    StandInService service;
    AppleLinkRoutes *appleLinks = nullptr;
    QString userId;
    std::shared_ptr<AccountAuthRepository> account;
    SystemScheduler scheduler;
    QNetworkAccessManager network;
    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
    QStringList questions;
    QStringList toasts;
    int methodsChanged = 0;
};

class AppleDisconnectServiceTest : public ::testing::Test, public AppleAccountWorld {};

TEST_F(AppleDisconnectServiceTest, eachAnswerOfTheServiceEndsInItsOwnToast)
{
    const struct {
        const char *name;
        bool linked;
        bool passwordless;
        bool confirmed;
        bool disconnected;
        QStringList toasts;
        int requests;
    } cases[] = {
        {"confirmed with a password left", true, false, true, true, {QStringLiteral("info: Apple disconnected.")}, 1},
        {"declined: nothing is sent", true, false, false, false, {}, 0},
        {"Apple was never connected",
         false,
         false,
         true,
         false,
         {QStringLiteral("error: Apple isn't connected to this account.")},
         1},
        {"Apple is the only way in",
         true,
         true,
         true,
         false,
         {QStringLiteral("error: You only sign in with Apple, so it can't be disconnected.")},
         1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        AppleAccountWorld fixture;
        AppleLinkController controller(fixture.seams(row.confirmed), fixture.scheduler);
        controller.setSignedInUser(fixture.userId);
        if (row.linked)
            fixture.connectApple(controller);
        if (row.passwordless)
            fixture.appleLinks->markPasswordless(fixture.userId);

        EXPECT_EQ(runToEnd(controller.disconnect()), row.disconnected);
        EXPECT_EQ(fixture.questions, QStringList{QStringLiteral("Disconnect Apple?")});
        EXPECT_EQ(fixture.toasts, row.toasts);
        EXPECT_EQ(fixture.methodsChanged, row.disconnected ? 1 : 0);
        EXPECT_EQ(fixture.disconnectRequests(), row.requests);
        EXPECT_EQ(fixture.appleLinks->connectedProviders(fixture.userId).contains(QStringLiteral("apple")),
                  row.linked && !row.disconnected);
    }
}

TEST_F(AppleDisconnectServiceTest, aSecondDisconnectIsToldAppleIsGone)
{
    AppleLinkController controller(seams(true), scheduler);
    controller.setSignedInUser(userId);
    connectApple(controller);
    ASSERT_TRUE(runToEnd(controller.disconnect()));
    EXPECT_FALSE(runToEnd(controller.disconnect()));
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("info: Apple disconnected."),
                                   QStringLiteral("error: Apple isn't connected to this account.")}));
}

ApiError refusedWith(int status, const char *reason)
{
    ApiError error(QStringLiteral("refused"));
    error.statusCode = status;
    error.data = Json{{"reason", reason}};
    return error;
}

TEST(AppleDisconnectTextTest, theFailureKindChoosesTheWords)
{
    ApiError offline(QStringLiteral("offline"));
    offline.isNetworkFailure = true;
    const QString appWide = toUserFacingError(std::make_exception_ptr(offline)).message;
    ASSERT_FALSE(appWide.isEmpty());
    const struct {
        const char *name;
        std::exception_ptr failure;
        QString text;
    } cases[] = {
        {"only sign-in method", std::make_exception_ptr(refusedWith(409, "only_sign_in_method")),
         QStringLiteral("You only sign in with Apple, so it can't be disconnected.")},
        {"not connected", std::make_exception_ptr(refusedWith(404, "not_connected")),
         QStringLiteral("Apple isn't connected to this account.")},
        {"no network", std::make_exception_ptr(offline), appWide},
        {"another refusal", std::make_exception_ptr(refusedWith(500, "boom")),
         QStringLiteral("Couldn't disconnect Apple. Try again.")},
        {"not a service error", std::make_exception_ptr(std::runtime_error("decode")),
         QStringLiteral("Couldn't disconnect Apple. Try again.")},
    };
    for (const auto &row : cases)
        EXPECT_EQ(disconnectAppleFailureText(row.failure), row.text) << row.name;
}

} // namespace
