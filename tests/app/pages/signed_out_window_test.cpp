// A main window booted against the stand-in service on 127.0.0.1: signed out it shows the sign-in
// pages, signing in through the login page lands on Today inside the shell's frame, and there the
// palettes open from the keyboard; the stored theme mode colours the window from the start.
// The keys go to a QQuickWindow under a QGuiApplication: keep QtTest's widget paths out (they
// take the application for a QApplication).
#undef QT_WIDGETS_LIB
#include <QTest>

#include "app/window_context.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/key_store.h"
#include "core/sync/connectivity/connectivity_probe.h"
#include "core/types/named_port.h"
#include "platform/channels/window_bus.h"
#include "platform/log/log.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_stack.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

using namespace std::chrono_literals;

const QString kEmail = QStringLiteral("ada@example.com");
const QString kPassword = QStringLiteral("correct horse");

bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = 10s)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limit.count())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

class OnlineNetwork final : public ConnectivityProbe {
public:
    Stream<ConnectivityResults> changes() const override { return m_changes; }
    QCoro::Task<ConnectivityResults> check() override { co_return ConnectivityResults{ConnectivityResult::wifi}; }

private:
    Stream<ConnectivityResults> m_changes;
};

// Collects the root page's warnings while it lives.
class QmlWarnings {
public:
    QmlWarnings() { s_previous = qInstallMessageHandler(&QmlWarnings::handle); }
    ~QmlWarnings() { qInstallMessageHandler(s_previous); }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // The root page's own warnings (the pages it shows are tested with their modules).
        if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QStringLiteral("Quellory/App/Main.qml")))
            messages().append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

struct StandInWindow {
    StandInService service;
    QUrl serviceUrl = service.start();
    QTemporaryDir directory;
    SystemScheduler scheduler;
    NamedPortRegistry ports{scheduler};
    WindowBus bus;
    std::unique_ptr<WindowContext> context;

    // `preferences`: the stored preference file's JSON, none for a fresh device.
    bool boot(const char *preferences)
    {
        if (preferences) {
            QFile file(directory.filePath(QStringLiteral("preferences.json")));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(preferences);
        }
        context = std::make_unique<WindowContext>(serviceUrl, QStringLiteral("main"), &bus);
        MainWindowBoot::Window window;
        window.preferencesPath = directory.filePath(QStringLiteral("preferences.json"));
        window.storeRoot = directory.filePath(QStringLiteral("store"));
        window.keyStore = std::make_shared<InMemoryKeyStore>();
        window.network = std::make_shared<OnlineNetwork>();
        window.wakePorts = &ports;
        return QCoro::waitFor(context->bootMainWindow({}, std::move(window)));
    }

    bool boot(bool deviceHasSignedIn) { return boot(deviceHasSignedIn ? R"({"device_has_signed_in": true})" : nullptr); }

    OverlayStack &overlays() const { return *qobject_cast<OverlayStack *>(context->overlaysObject()); }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(context->window(), Qt::Key(key), modifiers);
    }

    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(context->window(), c.toLatin1());
    }

    QString location() const
    {
        Router *router = context->router();
        return router ? router->matchedLocation() : QString();
    }

    // The item of that name that is shown now, searched through the visual tree (a repeater's
    // delegates are not the window's QObject children).
    QQuickItem *shownPage(const QString &name) const { return shownItem(context->window()->contentItem(), name); }

    static QQuickItem *shownItem(QQuickItem *item, const QString &name)
    {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = shownItem(child, name))
                return found;
        }
        return nullptr;
    }

    // Lets the requests that follow a sign-in (sync's first pulls) finish before the window goes:
    // a request still in flight at the end would leave its coroutine suspended for good.
    void settleRequests()
    {
        qsizetype seen = -1;
        QElapsedTimer quiet;
        quiet.start();
        waitUntil([&] {
            const qsizetype now = service.requestLog().size();
            if (now != seen) {
                seen = now;
                quiet.restart();
            }
            return quiet.elapsed() > 300;
        });
    }

    ~StandInWindow()
    {
        settleRequests();
        context.reset();
        waitUntil([] { return false; }, 100ms); // the retired client's last turn
        service.stop();
    }
};

TEST(SignedOutWindowTest, ShowsTheLoginPageOrTheRegistrationForAFirstSignIn)
{
    const struct {
        bool deviceHasSignedIn;
        const char *location;
        const char *page;
    } cases[] = {
        {true, "/login", "loginPage"},
        {false, "/register", "registerPage"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        QmlWarnings warnings;
        QmlWarnings::messages().clear();
        StandInWindow window;
        LogCapture log;
        ASSERT_TRUE(window.boot(c.deviceHasSignedIn)) << log.lines().join(u'\n').toStdString();
        ASSERT_TRUE(waitUntil([&] { return window.location() == QString::fromLatin1(c.location); }))
            << window.location().toStdString();
        ASSERT_TRUE(waitUntil([&] { return window.shownPage(QString::fromLatin1(c.page)) != nullptr; }));
        EXPECT_FALSE(window.context->shellShown());
        EXPECT_EQ(window.context->window()->title(), QStringLiteral("Quellory"));
        EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
    }
}

TEST(SignedOutWindowTest, SigningInOnTheLoginPageLandsOnTodayInTheShell)
{
    QmlWarnings warnings;
    QmlWarnings::messages().clear();
    StandInWindow window;
    window.service.accounts().registerUser(kEmail, kPassword, QStringLiteral("Ada"), QStringLiteral("UTC"));
    ASSERT_TRUE(window.boot(true));
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("loginPage")) != nullptr; }));

    QObject *model = window.shownPage(QStringLiteral("loginPage"))->property("screenModel").value<QObject *>();
    ASSERT_NE(model, nullptr);
    // A wrong password keeps the page and shows the banner.
    model->setProperty("email", kEmail);
    model->setProperty("password", QStringLiteral("wrong password"));
    QMetaObject::invokeMethod(model, "submit");
    ASSERT_TRUE(waitUntil([&] { return !model->property("bannerText").toString().isEmpty(); }));
    EXPECT_EQ(window.location(), QStringLiteral("/login"));

    model->setProperty("password", kPassword);
    QMetaObject::invokeMethod(model, "submit");
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }))
        << window.location().toStdString();
    EXPECT_EQ(window.context->providers().read(authStateProvider).status, AuthStatus::authenticated);
    EXPECT_TRUE(window.context->shellShown());
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("todayPage")) != nullptr; }));
    QObject *today = window.shownPage(QStringLiteral("todayPage"))->property("screenModel").value<QObject *>();
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->property("title").toString(), QStringLiteral("Today"));
    EXPECT_EQ(window.shownPage(QStringLiteral("loginPage")), nullptr);
    // A tap on a sidebar row goes there through the router.
    QMetaObject::invokeMethod(window.context->sidebarObject(), "openDestination", Q_ARG(QString, QStringLiteral("inbox")));
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/inbox"));
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("pageTitle")) != nullptr; }));
    EXPECT_EQ(window.shownPage(QStringLiteral("pageTitle"))->property("text").toString(), QStringLiteral("Inbox"));
    QMetaObject::invokeMethod(window.context->sidebarObject(), "openDestination", Q_ARG(QString, QStringLiteral("today")));

    // For a look at the signed-in shell: QUELLORY_SHOT_DIR names where the picture goes.
    if (const QString shots = qEnvironmentVariable("QUELLORY_SHOT_DIR"); !shots.isEmpty()) {
        waitUntil([] { return false; }, 300ms);
        window.context->window()->grabWindow().save(shots + QStringLiteral("/signed_in_shell.png"));
    }
    EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
}

TEST(SignedInWindowTest, PalettesOpenFromTheKeyboardAndEscapeClosesOnlyTheTopmost)
{
    QmlWarnings warnings;
    QmlWarnings::messages().clear();
    StandInWindow window;
    window.service.accounts().registerUser(kEmail, kPassword, QStringLiteral("Ada"), QStringLiteral("UTC"));
    ASSERT_TRUE(window.boot(true));
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("loginPage")) != nullptr; }));
    window.context->window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.context->window()));
    // Signed out, the keys open nothing.
    window.press(Qt::Key_K, Qt::ControlModifier);
    window.press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(window.overlays().count(), 0);

    QObject *login = window.shownPage(QStringLiteral("loginPage"))->property("screenModel").value<QObject *>();
    login->setProperty("email", kEmail);
    login->setProperty("password", kPassword);
    QMetaObject::invokeMethod(login, "submit");
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));

    // Both quick-find keys open it; a second press stacks no second palette; Escape closes it.
    for (const int key : {int(Qt::Key_K), int(Qt::Key_Slash)}) {
        window.press(key, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindField")) != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindField"))->hasActiveFocus(); }));
        window.press(Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(window.overlays().count(), 1);
        window.press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindPanel")) == nullptr; }));
        EXPECT_EQ(window.overlays().count(), 0);
    }

    // Over another overlay, Escape closes quick find and leaves the one below.
    window.overlays().push(OverlayRequest{QStringLiteral("dialog"), QStringLiteral("Below")});
    window.press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindField")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindField"))->hasActiveFocus(); }));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindPanel")) == nullptr; }));
    EXPECT_EQ(window.overlays().count(), 1);
    window.press(Qt::Key_Escape);
    EXPECT_EQ(window.overlays().count(), 0);

    // The dark-mode command switches the window's theme from the stored mode.
    const bool wasDark = window.context->themeMode() == ThemeMode::dark;
    window.press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindField")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindField"))->hasActiveFocus(); }));
    window.type(QStringLiteral(">dark mode"));
    window.press(Qt::Key_Return);
    EXPECT_EQ(window.context->themeMode(), wasDark ? ThemeMode::light : ThemeMode::dark);
    EXPECT_EQ(window.context->themeObject()->property("dark").toBool(), !wasDark);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    // A command typed in quick find goes through the router.
    window.press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindField")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("quickFindField"))->hasActiveFocus(); }));
    window.type(QStringLiteral(">calendar"));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/calendar"); }))
        << window.location().toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    // "Go to…" opens on the current view; Down and Return go to the next one.
    window.press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("goToPanel")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("goToPanel"))->parentItem()->hasActiveFocus(); }));
    window.press(Qt::Key_Down);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals"); }))
        << window.location().toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.shownPage(QStringLiteral("goToPanel")) == nullptr; }));
    EXPECT_EQ(window.overlays().count(), 0);
    EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
}

TEST(SignedOutWindowTest, StoredThemeModeColoursTheWindowFromTheStart)
{
    const struct {
        const char *preferences;
        bool dark;
    } cases[] = {
        {R"({"device_has_signed_in": true, "theme_mode": "dark"})", true},
        {R"({"device_has_signed_in": true, "theme_mode": "light"})", false},
        {R"({"device_has_signed_in": true})", themeModeIsDark(ThemeMode::system, systemPrefersDark())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preferences);
        StandInWindow window;
        ASSERT_TRUE(window.boot(c.preferences));
        EXPECT_EQ(window.context->themeObject()->property("dark").toBool(), c.dark);
    }
}

} // namespace
} // namespace quellory
