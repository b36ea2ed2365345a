// A main window booted against the stand-in service on 127.0.0.1: signed out it shows the sign-in
// pages, signing in through the login page lands on Today inside the shell's frame, and there the
// palettes open from the keyboard; the stored theme mode colours the window from the start.
// The keys go to a QQuickWindow under a QGuiApplication: keep QtTest's widget paths out (they
// take the application for a QApplication).
#undef QT_WIDGETS_LIB
#include <QTest>

#include "tests/app/wiring/stand_in_window.h"
#include "tests/support/qml_warnings.h"

#include "app/host/window_theme_mode.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/window_context.h"

#include "core/session/auth/auth_state_notifier.h"
#include "platform/log/log.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// The root page's own warnings (the pages it shows are tested with their modules).
constexpr auto kMainPage = "Quellory/App/Main.qml";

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
        QmlWarnings warnings(QString::fromLatin1(kMainPage));
        QmlWarnings::messages().clear();
        StandInWindow window;
        LogCapture log;
        ASSERT_TRUE((c.deviceHasSignedIn ? window.boot() : window.bootFresh()))
            << log.lines().join(u'\n').toStdString();
        ASSERT_TRUE(waitUntil([&] { return window.location() == QString::fromLatin1(c.location); }))
            << window.location().toStdString();
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QString::fromLatin1(c.page)) != nullptr; }));
        EXPECT_FALSE(window.context->shellShown());
        EXPECT_EQ(window.context->window()->title(), QStringLiteral("Quellory"));
        EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
    }
}

TEST(SignedOutWindowTest, SigningInOnTheLoginPageLandsOnTodayInTheShell)
{
    QmlWarnings warnings(QString::fromLatin1(kMainPage));
    QmlWarnings::messages().clear();
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("loginPage")) != nullptr; }));

    QObject *model =
        window.shownItem(QStringLiteral("loginPage"))->property("screenModel").value<QObject *>();
    ASSERT_NE(model, nullptr);
    // A wrong password keeps the page and shows the banner.
    model->setProperty("email", kAdaEmail);
    model->setProperty("password", QStringLiteral("wrong password"));
    QMetaObject::invokeMethod(model, "submit");
    ASSERT_TRUE(waitUntil([&] { return !model->property("bannerText").toString().isEmpty(); }));
    EXPECT_EQ(window.location(), QStringLiteral("/login"));

    model->setProperty("password", kAdaPassword);
    QMetaObject::invokeMethod(model, "submit");
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }))
        << window.location().toStdString();
    EXPECT_EQ(window.context->providers().read(authStateProvider).status, AuthStatus::authenticated);
    EXPECT_TRUE(window.context->shellShown());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("todayPage")) != nullptr; }));
    QObject *today =
        window.shownItem(QStringLiteral("todayPage"))->property("screenModel").value<QObject *>();
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->property("title").toString(), QStringLiteral("Today"));
    EXPECT_EQ(window.shownItem(QStringLiteral("loginPage")), nullptr);
    // A tap on a sidebar row goes there through the router.
    QMetaObject::invokeMethod(window.context->shell()->sidebar(), "openDestination",
                              Q_ARG(QString, QStringLiteral("inbox")));
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/inbox"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("inboxPage")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("pageHeaderTitle")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("pageHeaderTitle"))->property("text").toString(),
              QStringLiteral("Inbox"));
    QMetaObject::invokeMethod(window.context->shell()->sidebar(), "openDestination",
                              Q_ARG(QString, QStringLiteral("today")));

    // For a look at the signed-in shell: QUELLORY_SHOT_DIR names where the picture goes.
    if (const QString shots = qEnvironmentVariable("QUELLORY_SHOT_DIR"); !shots.isEmpty()) {
        waitUntil([] { return false; }, 300ms);
        window.context->window()->grabWindow().save(shots + QStringLiteral("/signed_in_shell.png"));
    }
    EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
}

TEST(SignedInWindowTest, PalettesOpenFromTheKeyboardAndEscapeClosesOnlyTheTopmost)
{
    QmlWarnings warnings(QString::fromLatin1(kMainPage));
    QmlWarnings::messages().clear();
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("loginPage")) != nullptr; }));
    window.context->window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.context->window()));
    // Signed out, the keys open nothing.
    window.press(Qt::Key_K, Qt::ControlModifier);
    window.press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(window.overlays().count(), 0);

    QObject *login =
        window.shownItem(QStringLiteral("loginPage"))->property("screenModel").value<QObject *>();
    login->setProperty("email", kAdaEmail);
    login->setProperty("password", kAdaPassword);
    QMetaObject::invokeMethod(login, "submit");
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));

    // Both quick-find keys open it; a second press stacks no second palette; Escape closes it.
    for (const int key : {int(Qt::Key_K), int(Qt::Key_Slash)}) {
        window.press(key, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindField")) != nullptr; }));
        ASSERT_TRUE(
            waitUntil([&] { return window.shownItem(QStringLiteral("quickFindField"))->hasActiveFocus(); }));
        window.press(Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(window.overlays().count(), 1);
        window.press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindPanel")) == nullptr; }));
        EXPECT_EQ(window.overlays().count(), 0);
    }

    // Over another overlay, Escape closes quick find and leaves the one below.
    window.overlays().push(OverlayRequest{QStringLiteral("dialog"), QStringLiteral("Below")});
    window.press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindField")) != nullptr; }));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("quickFindField"))->hasActiveFocus(); }));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindPanel")) == nullptr; }));
    EXPECT_EQ(window.overlays().count(), 1);
    window.press(Qt::Key_Escape);
    EXPECT_EQ(window.overlays().count(), 0);

    // The dark-mode command switches the window's theme from the stored mode.
    const bool wasDark = window.context->themeMode().mode() == ThemeMode::dark;
    window.press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindField")) != nullptr; }));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("quickFindField"))->hasActiveFocus(); }));
    window.type(QStringLiteral(">dark mode"));
    window.press(Qt::Key_Return);
    EXPECT_EQ(window.context->themeMode().mode(), wasDark ? ThemeMode::light : ThemeMode::dark);
    EXPECT_EQ(window.context->themeObject()->property("dark").toBool(), !wasDark);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    // A command typed in quick find goes through the router.
    window.press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("quickFindField")) != nullptr; }));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("quickFindField"))->hasActiveFocus(); }));
    window.type(QStringLiteral(">calendar"));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/calendar"); }))
        << window.location().toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));

    // "Go to…" opens on the current view; Down and Return go to the next one.
    window.press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goToPanel")) != nullptr; }));
    ASSERT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("goToPanel"))->parentItem()->hasActiveFocus(); }));
    window.press(Qt::Key_Down);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals"); }))
        << window.location().toStdString();
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goToPanel")) == nullptr; }));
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
        ASSERT_TRUE(window.bootWith(QByteArray(c.preferences)));
        EXPECT_EQ(window.context->themeObject()->property("dark").toBool(), c.dark);
    }
}

} // namespace
} // namespace quellory
