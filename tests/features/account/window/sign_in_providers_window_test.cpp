// The main window's login page over the stand-in service: the provider buttons the service offers,
// and a Google sign-in through the shell's sign-in session channel that ends signed in.
#include "app/window_context.h"

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/key_store.h"
#include "core/sync/connectivity/connectivity_probe.h"
#include "core/types/named_port.h"
#include "platform/channels/method_channel.h"
#include "platform/router/router.h"
#include "shell/webauth/web_auth_session_channel.h"
#include "tools/stand-in-service/provider_sign_ins.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Depth-first search that tests the item before its children and returns the first match, or null.
// It follows visual children, not QObject children, so it reaches items by where they are shown.
// The starting item must not be null.
QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    return nullptr;
}

class OnlineNetwork final : public ConnectivityProbe {
public:
    Stream<ConnectivityResults> changes() const override { return m_changes; }
    // Answers at once with wifi, so booting does not depend on the network state of the machine
    // running the test.
    QCoro::Task<ConnectivityResults> check() override { co_return ConnectivityResults{ConnectivityResult::wifi}; }

private:
    Stream<ConnectivityResults> m_changes;
};

// The user's browser as the shell's channel sees it: it remembers the pages it was given.
class RecordingBrowser final : public SystemBrowser {
public:
    // Reports success without opening anything. The test later plays the browser's part with the
    // recorded address.
    bool openUrl(const QUrl &url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;
};

// A main window booted against a stand-in service that offers the given providers, with the shell's
// sign-in session channel.
struct ServedWindow {
    // Member order matters. The ports are built on the scheduler declared before them, and the
    // context comes last so that it is destroyed first, while the channels, ports and service it
    // uses still exist.
    StandInService service;
    QTemporaryDir directory;
    SystemScheduler scheduler;
    NamedPortRegistry ports{scheduler};
    MethodChannelRegistry channels;
    std::shared_ptr<RecordingBrowser> browser = std::make_shared<RecordingBrowser>();
    std::shared_ptr<WebAuthSessionChannel> webAuth = std::make_shared<WebAuthSessionChannel>(browser);
    std::unique_ptr<WindowContext> context;

    // The service starts first because the context needs its address. The providers are set and
    // the channel is registered before the window boots, so the login page meets the final
    // configuration.
    ServedWindow(bool apple, bool google)
    {
        const QUrl baseUrl = service.start();
        service.providerSignIns().setEnabled(QStringLiteral("apple"), apple);
        service.providerSignIns().setEnabled(QStringLiteral("google"), google);
        registerWebAuthSessionChannel(channels, webAuth);
        context = std::make_unique<WindowContext>(baseUrl, QStringLiteral("main"));
        WindowShellServices shell;
        // Only a pointer is handed over. The registry stays owned by this struct.
        shell.channels = &channels;
        context->setShellServices(std::move(shell));
    }

    // Boots the window on a fresh temporary directory and an in-memory key store, so there is no
    // earlier session to restore, then moves to the login page. Returns false if booting fails or
    // the sign-in button does not appear within five seconds. Call it before looking up items.
    bool bootOnLogin()
    {
        MainWindowBoot::Window window;
        window.preferencesPath = directory.filePath(QStringLiteral("preferences.json"));
        window.storeRoot = directory.filePath(QStringLiteral("store"));
        window.keyStore = std::make_shared<InMemoryKeyStore>();
        window.network = std::make_shared<OnlineNetwork>();
        window.wakePorts = &ports;
        if (!QCoro::waitFor(context->bootMainWindow({}, std::move(window))) || !context->router())
            return false;
        // The router settles on the start page first; the login page is one link away.
        const bool found = QTest::qWaitFor(
            [this] {
                // The condition is polled, so it also does the navigating: each time it finds the
                // router on "/register" it asks for "/login" again. A redirect back to the start
                // page during startup is therefore corrected on the next poll.
                if (Router *router = context->router(); router && router->matchedLocation() == "/register")
                    router->go(QStringLiteral("/login"));
                return item("signInButton") != nullptr;
            },
            5000);
        if (!found)
            qWarning() << "at" << context->router()->matchedLocation() << "window" << context->window();
        return found;
    }

    QQuickItem *item(const char *objectName) const
    {
        QQuickWindow *window = context->window();
        return window ? findItem(window->contentItem(), QString::fromLatin1(objectName)) : nullptr;
    }

    // An item can exist and still be hidden. This is false both when it is missing and when it or
    // a parent is invisible, which lets the table compare it directly with a provider's flag.
    bool shown(const char *objectName) const
    {
        QQuickItem *found = item(objectName);
        return found && found->isVisible();
    }
};

TEST(SignInProvidersWindowTest, theLoginPageListsTheProvidersTheServiceOffers)
{
    const struct {
        const char *name;
        bool apple;
        bool google;
    } cases[] = {
        {"both", true, true},
        {"Google only", false, true},
        {"Apple only", true, false},
        {"none", false, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Each row gets its own service and window, so no request log or provider setting carries
        // over.
        ServedWindow served(row.apple, row.google);
        ASSERT_TRUE(served.bootOnLogin());
        // Both health answers have arrived once the service has seen both requests.
        ASSERT_TRUE(QTest::qWaitFor(
            [&served] {
                int asked = 0;
                // The bool counts as 0 or 1, so the sum is the number of health requests that have
                // a status. Two are needed before the buttons are judged.
                for (const LoggedRequest &request : served.service.requestLog())
                    asked += request.path.endsWith(QLatin1String("/health")) && request.status != 0;
                return asked >= 2;
            },
            5000));
        // The service has answered, but the window still has to handle the replies. Without this
        // pause a button expected to be absent could pass only because it had not appeared yet.
        QTest::qWait(50);
        EXPECT_EQ(served.shown("appleButton"), row.apple);
        EXPECT_EQ(served.shown("googleButton"), row.google);
    }
}

TEST(SignInProvidersWindowTest, googleSignsInThroughTheShellsSessionChannel)
{
    ServedWindow served(false, true);
    // The identity is set before the sign-in begins. Its address is the one expected on the
    // signed-in user at the end.
    served.service.providerSignIns().setIdentity(QStringLiteral("google"),
                                                 {QStringLiteral("g-5"), QStringLiteral("eve@example.com"), true});
    ASSERT_TRUE(served.bootOnLogin());
    ASSERT_TRUE(QTest::qWaitFor([&served] { return served.shown("googleButton"); }, 5000));

    // Emits the button's signal by name, so the test needs no mouse position. The wait above has
    // made sure that the item exists.
    QMetaObject::invokeMethod(served.item("googleButton"), "clicked");
    ASSERT_TRUE(QTest::qWaitFor([&served] { return !served.browser->opened.empty(); }, 5000));
    EXPECT_EQ(served.browser->opened.front().path(), QStringLiteral("/auth/google/authorize"));

    // The provider's page redirects to the app's callback link, which the shell hands to its channel.
    QNetworkAccessManager network;
    QNetworkRequest request(served.browser->opened.front());
    // With manual redirects the reply finishes on the redirect itself and its Location header can
    // be read. Following it would lead to the app's callback link, which is not a page to fetch.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    ASSERT_TRUE(finished.wait(5000));
    const QUrl callback(QString::fromLatin1(reply->rawHeader("Location")));
    // The channel must recognise the link as the answer to the session it has open. On failure the
    // message shows the link it was given.
    ASSERT_TRUE(served.webAuth->deliverLink(callback)) << callback.toString().toStdString();

    ProviderContainer &providers = served.context->providers();
    // Delivering the link only continues the sign-in. The authenticated state comes later through
    // the event loop, so it is polled, and the user is read only after that.
    ASSERT_TRUE(QTest::qWaitFor(
        [&providers] { return providers.read(authStateProvider).status == AuthStatus::authenticated; }, 5000));
    EXPECT_EQ(providers.read(authStateProvider).user->email, QStringLiteral("eve@example.com"));
    // The client of the signed-out session is retired once its last request has settled.
    QTest::qWait(500);
}

} // namespace
} // namespace quellory
