// A window's session against the stand-in service over real HTTP on 127.0.0.1: sign-in, the bearer
// token on requests, the refresh after expiry, the restore at the next start, the sign-out, and a
// secondary window that takes its session from the main window over the window bus.
#include "core/session/wiring/session_overrides.h"

#include "core/session/bridge/secondary_window_session.h"
#include "core/session/refresh/refresh_providers.h"
#include "core/session/refresh/token_refresh_coordinator.h"
#include "core/session/secure_storage.h"
#include "core/session/wiring/main_window_auth_bridge.h"
#include "platform/channels/window_bus.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/session/auth/auth_seams.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/key_store.h"
#include "core/session/local_preferences.h"
#include "core/session/refresh/session_revocations.h"
#include "core/model/statistics_account.h"
#include "core/session/session_providers.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/tools/stand-in-service/http_test_client.h"
#include "tests/support/wait_until.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const QString kPassword = QStringLiteral("correct horse");
const QString kMePath = QStringLiteral("/users/me");
// Equal to 900 seconds. Tests move the service's clock by this plus 60, so 960 seconds, which puts
// a token issued just before one minute past its expiry.
constexpr std::chrono::seconds kAccessLifetime = 15min;

// Nothing here writes while offline; a queued write would be a fault of the test itself.
class UnusedOutbox final : public OutboxWriter {
public:
    QCoro::Task<QString> enqueueRequest(OutboxRequest) override
    {
        // ADD_FAILURE marks the test failed without returning, so the coroutine still has to give
        // its caller a value.
        ADD_FAILURE() << "a request was queued for offline sync";
        co_return QString();
    }
};

// The auth state's neighbours, recording what the sign-out asked of them.
struct Neighbours {
    // Reaches the hook through a pointer and reads it at each reload, so a test can set
    // duringReload after the window has been opened.
    struct Widgets final : DesktopWidgets {
        void reloadAllNow() override
        {
            calls->append(QStringLiteral("widgets reloaded"));
            // An empty hook is the normal case and is skipped; calling an empty std::function
            // would throw.
            if (*duringReload)
                (*duringReload)();
        }
        QStringList *calls;
        std::function<void()> *duringReload;
    };
    struct Notifications final : SessionNotifications {
        void clearForSignOut() override { calls->append(QStringLiteral("notifications cleared")); }
        QStringList *calls;
    };
    struct CacheScope final : EntityCacheScope {
        void clearScope() override { calls->append(QStringLiteral("cache scope cleared")); }
        QStringList *calls;
    };

    // The doubles keep raw pointers to this object's members. The object must therefore stay in
    // place and outlive the windows that take these overrides.
    std::vector<Override> overrides()
    {
        auto widgets = std::make_shared<Widgets>();
        widgets->calls = &calls;
        widgets->duringReload = &duringReload;
        auto notifications = std::make_shared<Notifications>();
        notifications->calls = &calls;
        auto scope = std::make_shared<CacheScope>();
        scope->calls = &calls;
        return {desktopWidgetsProvider.overrideWithValue(std::shared_ptr<DesktopWidgets>(widgets)),
                sessionNotificationsProvider.overrideWithValue(
                    std::shared_ptr<SessionNotifications>(notifications)),
                entityCacheScopeProvider.overrideWithValue(std::shared_ptr<EntityCacheScope>(scope))};
    }

    QStringList calls;
    std::function<void()> duringReload;
};

// A key store whose reads wait while it is held: the window's restore stays unfinished until then.
class HeldKeyStore final : public KeyStore {
public:
    // Writes and removals go straight to the inner store; only the two kinds of read wait for
    // release.
    explicit HeldKeyStore(std::shared_ptr<KeyStore> inner) : m_inner(std::move(inner)) {}

    // Opens the reads for good: the same completed future serves the later ones, and nothing holds
    // them again.
    void release() { m_released.complete(); }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The waiting is done in static coroutines that own copies of the future and of the inner
        // store, so a read still waiting does not depend on this object.
        return readAfterRelease(m_released.future(), m_inner, std::move(key));
    }
    QCoro::Task<> write(QString key, QString value) override { return m_inner->write(key, value); }
    QCoro::Task<> remove(QString key) override { return m_inner->remove(key); }
    QCoro::Task<std::map<QString, QString>> readAll(QString prefix) override
    {
        return readAllAfterRelease(m_released.future(), m_inner, std::move(prefix));
    }

private:
    static QCoro::Task<std::optional<QString>> readAfterRelease(SharedFuture<> released,
                                                                std::shared_ptr<KeyStore> inner, QString key)
    {
        co_await released;
        co_return co_await inner->read(std::move(key));
    }
    static QCoro::Task<std::map<QString, QString>>
    readAllAfterRelease(SharedFuture<> released, std::shared_ptr<KeyStore> inner, QString prefix)
    {
        co_await released;
        co_return co_await inner->readAll(std::move(prefix));
    }

    std::shared_ptr<KeyStore> m_inner;
    Completer<> m_released;
};

// Turns the shared future into a task, the form runToEnd takes.
QCoro::Task<> awaitReady(SharedFuture<> ready)
{
    co_await ready;
}

// One window: its session scope host and its root container with the session's overrides.
struct Window {
    // The host's callback resets the container in place when a new scope is due. It captures this,
    // so a Window must not be moved, which is why the fixture hands windows out by unique_ptr. The
    // callback must not run before the constructor is done, because the container is built after
    // the host.
    Window(Scheduler &scheduler, std::vector<Override> overrides)
        : host(scheduler, [this] { container->reset(); }),
          container(std::make_unique<ProviderContainer>(scheduler, withScope(std::move(overrides))))
    {
        // Keeps the auth state watched for as long as the window lives. The subscription is the
        // last member, so it is released before the container it belongs to.
        watched.emplace(container->watch(authStateProvider));
    }

    // Runs inside the constructor's initialiser list and uses the host, so the host must stay
    // declared before the container.
    std::vector<Override> withScope(std::vector<Override> overrides)
    {
        overrides.push_back(overrideSessionScope(host));
        return overrides;
    }

    // Looked up anew on every call, so after a reset the answer comes from the new scope. A
    // reference kept across a sign-out could belong to the old one.
    AuthStateNotifier &notifier() { return container->notifier(authStateProvider); }
    AuthState state() { return container->read(authStateProvider); }
    void waitReady() { runToEnd(awaitReady(notifier().ready())); }
    Response get(const QString &path) { return runToEnd(container->read(apiClientProvider)->get(path)); }

    SessionScopeHost host;
    std::unique_ptr<ProviderContainer> container;
    std::optional<ProviderSubscription<AuthState>> watched;
};

class SessionEndToEnd : public ::testing::Test {
protected:
    // The clock and the token lifetime are in place before the service starts, and its address is
    // read only afterwards. The clock reads serviceNow on every call, so a test moves time by
    // assigning to that member.
    void SetUp() override
    {
        service.setClock([this] { return serviceNow; });
        service.setAccessTokenLifetime(kAccessLifetime);
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
    }

    std::unique_ptr<Window> openWindow(SessionWiring wiring = {}, std::vector<Override> extra = {})
    {
        auto window = openUnreadyWindow(std::move(wiring), std::move(extra));
        // Runs until the restore is over, so callers see a settled signed-in or signed-out state
        // and not the unknown one.
        window->waitReady();
        return window;
    }

    // A window whose restore may still run; its key store is `keys` when given.
    std::unique_ptr<Window> openUnreadyWindow(SessionWiring wiring = {}, std::vector<Override> extra = {},
                                              std::shared_ptr<KeyStore> keys = nullptr)
    {
        auto overrides = sessionOverrides(std::move(wiring));
        for (auto &override : extra)
            overrides.push_back(std::move(override));
        overrides.push_back(apiConfigProvider.overrideWithValue(config));
        // Windows opened without keys of their own share the fixture's key store as it is at this
        // moment. Opening a second window on the same store plays a restart; replacing keyStore
        // first plays a new installation.
        overrides.push_back(
            secureStorageProvider.overrideWithValue(keys ? keys : std::shared_ptr<KeyStore>(keyStore)));
        overrides.push_back(outboxWriterProvider.overrideWithValue(std::make_shared<UnusedOutbox>()));
        // The sync service is not part of this window.
        overrides.push_back(requestSyncProvider.overrideWithValue(std::function<void()>([] {})));
        return std::make_unique<Window>(scheduler, std::move(overrides));
    }

    // Whether a stored entry other than a pending revocation holds `text`.
    bool storedAnywhere(const QString &text) const
    {
        // A pending revocation rightly holds the token of a session that has already ended, so
        // those entries do not count. The match is by substring, since a token may sit inside a
        // larger stored value.
        for (const auto &[key, value] : keyStore->entries()) {
            if (!key.startsWith(QLatin1String(PendingRevocation::keyPrefix)) && value.contains(text))
                return true;
        }
        return false;
    }

    // Gives one line per request, such as "GET /users/me 401", so a test can compare a whole
    // exchange, its order and its outcome at once.
    QList<QString> requestLines() const
    {
        QList<QString> lines;
        for (const LoggedRequest &request : service.requestLog())
            lines.append(request.method + QLatin1Char(' ') + request.path + QLatin1Char(' ') +
                         QString::number(request.status));
        return lines;
    }

    // Asks the service directly, past the window's client, so no automatic refresh or retry can
    // alter the answer. A refresh that succeeds rotates the token, so this is for tokens expected
    // to be dead.
    int refreshStatusOf(const QString &refreshToken)
    {
        const QByteArray body = QByteArray("{\"refresh_token\":\"") + refreshToken.toUtf8() + "\"}";
        const QList<QPair<QByteArray, QByteArray>> headers = {{"Content-Type", "application/json"}};
        return QCoro::waitFor(fetch(&network, "POST", QUrl(service.baseUrl().toString() + "/auth/refresh"),
                                    body, headers))
            .status;
    }

    // Creates the account without any window, so that the window's own first step is the sign-in.
    // The assertion returns from this helper only.
    void registerDirectly(const QString &email)
    {
        const QByteArray body = QByteArray("{\"email\":\"") + email.toUtf8() + "\",\"password\":\"" +
                                kPassword.toUtf8() + "\",\"display_name\":\"Ada\"}";
        const QList<QPair<QByteArray, QByteArray>> headers = {{"Content-Type", "application/json"}};
        const auto result = QCoro::waitFor(
            fetch(&network, "POST", QUrl(service.baseUrl().toString() + "/auth/register"), body, headers));
        ASSERT_EQ(result.status, 201);
    }

    // A window whose user registered (or signed in) through the notifier.
    std::unique_ptr<Window> signedInWindow(bool throughRegistration, const QString &email,
                                           std::vector<Override> extra = {})
    {
        auto window = openWindow({}, std::move(extra));
        // The key store must hold no session when this is called, otherwise the window restores it
        // and this check fails. The checks here are EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(window->state().status, AuthStatus::unauthenticated);
        if (!throughRegistration)
            registerDirectly(email);
        // Both ways go through the notifier's core and return whether the session was adopted.
        const bool adopted =
            throughRegistration
                ? runToEnd(window->notifier().core().registerAccount(email, kPassword, QStringLiteral("Ada")))
                : runToEnd(window->notifier().core().signIn(email, kPassword));
        EXPECT_TRUE(adopted);
        EXPECT_TRUE(window->state().isSignedIn());
        return window;
    }

    // Starts at the real time and then stands still until a test moves it. The client's own clock
    // is not affected.
    QDateTime serviceNow = QDateTime::currentDateTimeUtc();
    StandInService service;
    QNetworkAccessManager network;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
    // Held by the fixture and not by a window, so the stored session survives when a window is
    // closed.
    std::shared_ptr<InMemoryKeyStore> keyStore = std::make_shared<InMemoryKeyStore>();
};

TEST_F(SessionEndToEnd, bearerRequestsSurviveAnExpiredAccessTokenWithOneRefresh)
{
    for (const bool throughRegistration : {true, false}) {
        SCOPED_TRACE(throughRegistration ? "registered" : "signed in");
        // Without a fresh store the second pass would restore the first pass's session and not
        // start signed out.
        keyStore = std::make_shared<InMemoryKeyStore>();
        const QString email =
            throughRegistration ? QStringLiteral("reg@example.com") : QStringLiteral("in@example.com");
        auto window = signedInWindow(throughRegistration, email);
        const AuthState first = window->state();
        ASSERT_TRUE(first.refreshToken);
        EXPECT_TRUE(storedAnywhere(*first.refreshToken));

        // Drops the requests of the registration or sign-in, so the count below covers this one
        // call.
        service.clearRequestLog();
        EXPECT_EQ(window->get(kMePath).statusCode, 200);
        ASSERT_EQ(service.requestLog().size(), 1);
        // The service logs the header in redacted form, so the expected value goes through the
        // same redaction before the comparison.
        EXPECT_EQ(service.requestLog().first().header("Authorization"),
                  LoggedRequest::redacted("Bearer " + first.accessToken->toUtf8()));

        // Only the service's clock moves: the client still believes its token, the service does not.
        serviceNow = serviceNow.addSecs(kAccessLifetime.count() + 60);
        service.clearRequestLog();
        EXPECT_EQ(window->get(kMePath).statusCode, 200);
        // The full exchange: the refused request, exactly one refresh, and the replay. The caller
        // saw only the final 200.
        EXPECT_EQ(requestLines(), (QList<QString>{QStringLiteral("GET /users/me 401"),
                                                  QStringLiteral("POST /auth/refresh 200"),
                                                  QStringLiteral("GET /users/me 200")}));

        const AuthState rotated = window->state();
        ASSERT_TRUE(rotated.isSignedIn());
        EXPECT_NE(rotated.accessToken, first.accessToken);
        // Both halves of the pair must change; the old refresh token is looked for in the store
        // further down.
        ASSERT_NE(rotated.refreshToken, first.refreshToken);
        EXPECT_EQ(rotated.epoch, first.epoch) << "a refresh is the same session";
        EXPECT_EQ(service.requestLog().last().header("Authorization"),
                  LoggedRequest::redacted("Bearer " + rotated.accessToken->toUtf8()))
            << "the replay carries the new token";
        // The test does not count on the write being finished when the request returns, so it
        // waits for the new token to appear.
        EXPECT_TRUE(waitUntil([&] { return storedAnywhere(*rotated.refreshToken); }))
            << "the rotated refresh token is persisted";
        // The new session replaces the stored one; a second entry beside it would still hold the
        // old token.
        EXPECT_FALSE(storedAnywhere(*first.refreshToken));
    }
}

// With the window's run-long revocations the sign-out's revocation reaches the service at once;
// without them the scope's rebuild aborts it, and the next start's revocations send it.
TEST_F(SessionEndToEnd, restartRestoresOfflineAndSignOutRevokesIntoASignedOutScope)
{
    for (const bool runLongRevocations : {true, false}) {
        SCOPED_TRACE(runLongRevocations ? "run-long revocations" : "revocations per scope");
        keyStore = std::make_shared<InMemoryKeyStore>();
        SessionWiring wiring;
        // These revocations are made outside any window and shared through the wiring, so
        // rebuilding a window's scope does not end them.
        if (runLongRevocations)
            wiring.revocations = startWindowRevocations(config, keyStore, scheduler);
        const QString email =
            runLongRevocations ? QStringLiteral("long@example.com") : QStringLiteral("scope@example.com");
        AuthState before;
        {
            // Closing the window at the end of this block, without a sign-out, plays the end of
            // the program. What remains is in the key store.
            auto first = signedInWindow(true, email);
            before = first->state();
        }
        service.clearRequestLog();
        auto window = openWindow(wiring);
        const AuthState restored = window->state();
        ASSERT_TRUE(restored.isSignedIn());
        EXPECT_EQ(restored.accessToken, before.accessToken);
        EXPECT_EQ(restored.refreshToken, before.refreshToken);
        // The restore needs the stored session alone. Not a single request went out, so it works
        // without a network.
        EXPECT_TRUE(service.requestLog().isEmpty())
            << requestLines().join(QStringLiteral(", ")).toStdString();

        // Taken before the sign-out, because the rebuild is recognised by the number going up.
        const int generation = window->host.generation();
        runToEnd(window->notifier().signOut(QStringLiteral("Signed out")));
        // The rebuild may come after the sign-out task has ended, so the state is read only once
        // the new scope is there.
        EXPECT_TRUE(waitUntil([&] { return window->host.generation() > generation; })) << "a new scope";
        EXPECT_EQ(window->state().status, AuthStatus::unauthenticated);
        EXPECT_FALSE(storedAnywhere(*before.refreshToken)) << "the stored session is gone";

        std::shared_ptr<SessionRevocations> nextStart;
        // Plays the next start in the case without run-long revocations: it finds the pending
        // revocation in the same key store and sends it. The pointer is declared outside the if so
        // that the sender lives while the test waits for the request.
        if (!runLongRevocations)
            nextStart = startWindowRevocations(config, keyStore, scheduler);
        EXPECT_TRUE(waitUntil([&] {
            return requestLines().contains(QStringLiteral("POST /auth/logout 204"));
        })) << requestLines().join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(refreshStatusOf(*before.refreshToken), 401) << "the service no longer knows the session";

        // The sign-out is whole: a window opened now starts signed out without asking the service.
        service.clearRequestLog();
        // Opened on the same key store, so a leftover of the session would be restored here and
        // show up as signed in.
        auto next = openWindow(wiring);
        EXPECT_EQ(next->state().status, AuthStatus::unauthenticated);
        EXPECT_TRUE(service.requestLog().isEmpty())
            << requestLines().join(QStringLiteral(", ")).toStdString();
    }
}

// The sign-out is the full sequence: the window's neighbours take part, and a sign-out that joins
// the running one gives the new scope its notice.
TEST_F(SessionEndToEnd, signOutRunsEveryLocalStepAndKeepsTheJoiningReason)
{
    // Declared before the window, so it is destroyed after it; the window's doubles point into
    // this object.
    Neighbours neighbours;
    // The user's own preferences go with the session: the recent searches (and the history older
    // releases kept for every user) and the overdue alerts already shown.
    const auto preferences = std::make_shared<InMemoryLocalPreferences>();
    auto overrides = neighbours.overrides();
    overrides.push_back(sessionPreferencesProvider.overrideWithValue(std::shared_ptr<LocalPreferences>(preferences)));
    auto window = signedInWindow(true, QStringLiteral("joined@example.com"), std::move(overrides));
    // Whatever opening the window and registering asked of the neighbours does not count.
    neighbours.calls.clear();
    const QString userId = window->state().user->id;
    const QStringList perUserKeys = {"search_recent_queries_" + userId, "search_recent_queries",
                                     "notif_alerted_overdue_" + userId};
    for (const QString &key : perUserKeys)
        runToEnd(preferences->set(key, QStringLiteral("x")));
    // Another user's history shares the prefix and must survive, so removal has to go by the exact
    // key.
    runToEnd(preferences->set(QStringLiteral("search_recent_queries_someone-else"), QStringLiteral("kept")));

    // A second sign-out arrives while the first one runs its local steps.
    std::optional<QCoro::Task<>> joining;
    // The second sign-out is started from within the reload and its task is only kept, not run to
    // its end. It joins the sign-out that is waiting for this very reload, so waiting for it here
    // would never finish.
    neighbours.duringReload = [&] {
        joining.emplace(window->notifier().signOut(QStringLiteral("Your session expired")));
    };
    // Given without a reason, so the notice checked below can only come from the joining call.
    runToEnd(window->notifier().signOut());
    // The hook must have run, otherwise there is no task to move from on the next line.
    ASSERT_TRUE(joining);
    runToEnd(std::move(*joining));
    ASSERT_TRUE(waitUntil([&] { return window->host.generation() == 1; }));

    // Two sign-outs were asked for, yet each step appears once and in this order.
    EXPECT_EQ(neighbours.calls,
              (QStringList{QStringLiteral("widgets reloaded"), QStringLiteral("notifications cleared"),
                           QStringLiteral("cache scope cleared")}));
    // The notice is kept by the host, outside the container, which is how it gets from the old
    // scope to the new one.
    EXPECT_EQ(window->host.takeNotice(), QStringLiteral("Your session expired"));
    EXPECT_EQ(window->state().status, AuthStatus::unauthenticated);
    for (const QString &key : perUserKeys)
        EXPECT_FALSE(runToEnd(preferences->get(key))) << key.toStdString();
    EXPECT_TRUE(runToEnd(preferences->get(QStringLiteral("search_recent_queries_someone-else"))));
}

// Notes the auth state at the moment the hook runs, which is what shows that it comes before the
// session is dropped. The list and the window are passed by pointer and must outlive the task.
QCoro::Task<> notePushTeardown(QStringList *seen, Window *window, bool fails)
{
    *seen << (window->state().isSignedIn() ? QStringLiteral("signed in") : QStringLiteral("signed out"));
    if (fails)
        throw std::runtime_error("no network");
    // Makes this function a coroutine, so the exception above travels in the task and does not
    // leave the call itself.
    co_return;
}

// The push registration's unregistration runs first, while the session is still signed in; its
// failure is only logged, and a registration that let go of the slot is not asked.
TEST_F(SessionEndToEnd, signOutAsksThePushRegistrationFirstWhileStillSignedIn)
{
    const struct {
        const char *email;
        bool fails;
        bool released;
        QStringList seen;
    } cases[] = {
        {"push-first@example.com", false, false, {QStringLiteral("signed in")}},
        {"push-fails@example.com", true, false, {QStringLiteral("signed in")}},
        {"push-gone@example.com", false, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.email);
        LogCapture log;
        auto window = signedInWindow(true, QString::fromLatin1(c.email));
        // Filled by the hook: one entry if it was asked, empty if not, so a second call would show
        // up as well.
        QStringList seen;
        Window *shown = window.get();
        // The registration lasts as long as the returned handle, so it is kept in a variable
        // through the sign-out. It is declared after the window and is therefore let go before the
        // window closes.
        std::shared_ptr<void> held = window->container->read(pushTeardownHookProvider)->hold(
            [&seen, shown, fails = c.fails] { return notePushTeardown(&seen, shown, fails); });
        // Dropping the handle frees the slot, and the sign-out must then go ahead without calling
        // the hook.
        if (c.released)
            held.reset();
        runToEnd(window->notifier().signOut());
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(window->state().status, AuthStatus::unauthenticated);
        // Compared with the flag both ways: the line must be there when the hook fails and absent
        // in the other two cases.
        EXPECT_EQ(log.contains(QStringLiteral("[PushMessaging] logout teardown failed: no network")), c.fails)
            << log.lines().join(u'\n').toStdString();
    }
}

// A secondary window reads the main window's session over the bus only once the main window's
// restore is over, refreshes through the main window's coordinator, and after the main window's
// sign-out (its root scope rebuilt) hears the new, signed-out session.
TEST_F(SessionEndToEnd, secondaryWindowTakesItsSessionFromTheMainWindow)
{
    const QString kEmail = QStringLiteral("bridge@example.com");
    // Leaves a stored session behind and closes its window at once, so the next window has
    // something to restore.
    signedInWindow(true, kEmail).reset();
    // Wraps the same key store, so the restore of the main window stops at its first read until
    // the test releases it.
    auto held = std::make_shared<HeldKeyStore>(keyStore);
    auto main = openUnreadyWindow({}, {}, held);

    // Declared before the endpoints, the bridge and the secondary container, so that it outlives
    // them.
    WindowBus bus;
    WindowBusEndpoint mainEndpoint(bus, QStringLiteral("main"));
    WindowBusEndpoint popOutEndpoint(bus, QStringLiteral("pop-out"));
    MainWindowAuthBridge bridge(*main->container, mainEndpoint);
    // This container gets no key store and no service address from the fixture, only its endpoint
    // and the name of the main window's. The name must match the one the main endpoint was created
    // with.
    ProviderContainer secondary(scheduler,
                                secondaryWindowSessionOverrides({&popOutEndpoint, QStringLiteral("main")}));
    const auto storage = secondary.read(secureStorageServiceProvider);

    // The task starts working as soon as it is made, so the question is already on its way while
    // the test waits.
    auto pending = storage->readAuthBlob();
    // The wait is meant to run out. An answer within these 200 ms would come from a main window
    // that does not yet know its own state, and could pass for signed out.
    EXPECT_FALSE(waitUntil([&] { return pending.isReady(); }, 200ms)) << "answered before the restore";
    // Confirms that the restore really was still held during that wait.
    EXPECT_EQ(main->state().status, AuthStatus::unknown);
    held->release();
    ASSERT_TRUE(waitUntil([&] { return pending.isReady(); }));
    const AuthBlobRead read = runToEnd(std::move(pending));
    // Read after the answer has arrived, so the comparison is with the state the main window
    // restored.
    const AuthState restored = main->state();
    ASSERT_TRUE(restored.isSignedIn());
    // The blob is dereferenced on the following lines, so the test must stop here when none came.
    ASSERT_EQ(read.status, AuthBlobRead::Status::present);
    EXPECT_EQ(read.blob->accessToken, *restored.accessToken);
    EXPECT_EQ(read.blob->refreshToken, *restored.refreshToken);
    EXPECT_EQ(read.blob->user.id, restored.user->id);

    serviceNow = serviceNow.addSecs(kAccessLifetime.count() + 60);
    service.clearRequestLog();
    // Asked for in the secondary window but carried out by the main window's coordinator, which is
    // why the log must show one refresh and nothing else.
    const RefreshResult refreshed = runToEnd(secondary.read(tokenRefreshCoordinatorProvider)->refresh());
    ASSERT_EQ(refreshed.outcome, RefreshOutcome::refreshed);
    EXPECT_EQ(requestLines(), QList<QString>{QStringLiteral("POST /auth/refresh 200")});
    // The main window may take over the new pair a little after the answer reaches the secondary
    // one, so this waits.
    EXPECT_TRUE(waitUntil([&] { return main->state().accessToken == refreshed.accessToken; }))
        << "the main window adopted the pair its own coordinator rotated";
    EXPECT_EQ(main->state().refreshToken, refreshed.refreshToken);

    // Signed out and in again: the answers come from the rebuilt scope's state and coordinator.
    runToEnd(main->notifier().signOut());
    // The host resets the container in place. The bridge was built with that same container
    // object, so it goes on answering, now from the new contents.
    ASSERT_TRUE(waitUntil([&] { return main->host.generation() == 1; }));
    // The old session must not be answered from anything remembered; after the sign-out the answer
    // is that there is none.
    EXPECT_EQ(runToEnd(storage->readAuthBlob()).status, AuthBlobRead::Status::none);
    // The rebuilt scope runs a restore of its own, which must be over before the next sign-in
    // starts.
    main->waitReady();
    ASSERT_TRUE(runToEnd(main->notifier().core().signIn(kEmail, kPassword)));
    const AuthBlobRead again = runToEnd(storage->readAuthBlob());
    ASSERT_EQ(again.status, AuthBlobRead::Status::present);
    // Compared with the main window's present state, so tokens left over from before the sign-out
    // would fail here.
    EXPECT_EQ(again.blob->accessToken, *main->state().accessToken);
    serviceNow = serviceNow.addSecs(kAccessLifetime.count() + 60);
    EXPECT_EQ(runToEnd(secondary.read(tokenRefreshCoordinatorProvider)->refresh()).outcome,
              RefreshOutcome::refreshed);
}

} // namespace
