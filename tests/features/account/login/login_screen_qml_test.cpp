/*
 * Drives the real login and register pages in a window with mouse and keys, and saves pictures of
 * them in both themes. The pages work on real models whose requests and seams are fakes, so a
 * click runs through QML, model and controller and ends in a recorded line. Two clocks are in
 * play: settle() lets the real event loop run for input and drawing, while request answers and the
 * logo's motion wait for the virtual scheduler. A test therefore settles after input and advances
 * the scheduler when it wants the answer.
 */
#include "features/account/login/login_screen_model.h"
#include "tests/support/qml_items.h"
#include "features/account/login/register_screen_model.h"

#include "sign_in_fakes.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Pulls the statically linked QML module into the test program, without which the import in the
// window's source may not be found. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Quellory_Account_LoginPlugin)

namespace quellory {
namespace {

using namespace std::chrono_literals;

// A window that loads one of the two pages. Its required properties have no defaults, so all four
// must be given when it is created.
const char *const windowQml = R"(
import QtQuick
import Quellory.Account.Login

Window {
    id: window
    required property QtObject loginModel
    required property QtObject registerModel
    required property QtObject appTheme
    required property bool showRegister
    width: 520
    height: 820

    Loader {
        anchors.fill: parent
        sourceComponent: window.showRegister ? registerPage : loginPage
    }
    Component {
        id: loginPage
        LoginScreen { screenModel: window.loginModel as LoginScreenModel; theme: window.appTheme }
    }
    Component {
        id: registerPage
        RegisterScreen { screenModel: window.registerModel as RegisterScreenModel; theme: window.appTheme }
    }
}
)";

using testing::findItem;

// The folder lies in the build directory, whose path comes in as a string macro. mkpath also
// succeeds when the folder is already there.
QString screenshotDir()
{
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// Members are destroyed in reverse order: first the window, then the engine, then the theme and
// models that the pages are bound to. Moving the window or engine up would leave live bindings to
// destroyed objects.
class LoginScreenQmlTest : public ::testing::Test {
protected:
    testing::ScriptedRequests requests;
    testing::RecordedSeams recorded;
    std::shared_ptr<AuthController> signInController =
        std::make_shared<AuthController>(AuthForm::signIn, requests.requests());
    std::shared_ptr<AuthController> registerController =
        std::make_shared<AuthController>(AuthForm::createAccount, requests.requests());
    LoginScreenModel loginModel{signInController, recorded.seams(requests)};
    RegisterScreenModel registerModel{registerController, recorded.seams(requests)};
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;


    // Can be called again within a test: the new window replaces the old one, while the models
    // keep their state. The fatal checks inside need a function that returns void.
    void open(bool showRegister, bool dark = false)
    {
        theme.setDark(dark);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/login_screen_test.qml")));
        // If the QML has an error or its root isn't a window, the cast gives null and the check
        // below prints the component's errors.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("loginModel"), QVariant::fromValue(&loginModel)},
             {QStringLiteral("registerModel"), QVariant::fromValue(&registerModel)},
             {QStringLiteral("appTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("showRegister"), showRegister}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // Input and grabbed pictures need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    // The text input inside a SignInField.
    QQuickItem *input(const QString &fieldName)
    {
        return qvariant_cast<QQuickItem *>(item(fieldName)->property("input"));
    }
    void typeInto(const QString &fieldName, const char *text)
    {
        QQuickItem *field = input(fieldName);
        // Key events go to the window and from there to whichever item has focus, so the field
        // must have it before the first key.
        field->forceActiveFocus();
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window.get(), *c);
    }
    // Pass `within` to search below one item only, for names that sit inside a field or may occur
    // more than once.
    void click(const QString &name, QQuickItem *within = nullptr)
    {
        QQuickItem *button = within ? findItem(within, name) : item(name);
        ASSERT_TRUE(button) << name.toStdString();
        // The click goes to the button's centre in window coordinates, so it passes through normal
        // hit testing and fails to act if something covers the button.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    // 50 ms of real time for events, bindings and drawing. It doesn't move the virtual clock, so a
    // waiting request stays unanswered however often this is called.
    void settle() { QTest::qWait(50); }
    void shoot(const QString &name)
    {
        settle();
        const QString path = screenshotDir() + u'/' + name;
        EXPECT_TRUE(window->grabWindow().save(path)) << path.toStdString();
    }
};

TEST_F(LoginScreenQmlTest, TypingAndSignInDriveTheModel)
{
    open(false);
    // Both fields are empty, so this attempt fails and switches on the messages, which then follow
    // the typing.
    click(QStringLiteral("signInButton"));
    settle();
    auto *emailMessage = findItem(item(QStringLiteral("emailField")), QStringLiteral("fieldMessage"));
    ASSERT_TRUE(emailMessage);
    EXPECT_TRUE(emailMessage->isVisible());
    EXPECT_EQ(emailMessage->property("text").toString(), QStringLiteral("Enter your email"));

    typeInto(QStringLiteral("emailField"), "ann@example.com");
    typeInto(QStringLiteral("passwordField"), "secret");
    EXPECT_EQ(loginModel.email(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(loginModel.password(), QStringLiteral("secret"));
    settle();
    EXPECT_FALSE(emailMessage->isVisible());

    // Wrong credentials: the banner shows the sentence; the button is disabled with its ring meanwhile.
    requests.signInFailure = testing::apiFailure(401, QStringLiteral("Unauthorized"));
    // Focus is still in the password field, so this checks that Return there submits the form.
    QTest::keyClick(window.get(), Qt::Key_Return);
    settle();
    auto *button = item(QStringLiteral("signInButton"));
    // The request waits for virtual time, so the loading state holds still for as long as the
    // checks need.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(findItem(button, QStringLiteral("progressRing"))->isVisible());
    requests.scheduler.advance(requests.delay);
    settle();
    EXPECT_TRUE(button->isEnabled());
    auto *banner = item(QStringLiteral("errorBanner"));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->property("message").toString(),
              QStringLiteral("That email and password don't match. Try again, or reset your password."));
    shoot(QStringLiteral("login_error_light.png"));

    // One more character in the password is enough to take the banner away.
    typeInto(QStringLiteral("passwordField"), "x");
    settle();
    EXPECT_FALSE(banner->isVisible());

    // Without a failure set, the next answer is a success.
    requests.signInFailure = nullptr;
    click(QStringLiteral("signInButton"));
    requests.scheduler.advance(requests.delay);
    settle();
    EXPECT_EQ(recorded.calls.last(), QStringLiteral("navigate /home"));
}

TEST_F(LoginScreenQmlTest, ShowHideAndCreateAccountLink)
{
    open(false);
    auto *password = input(QStringLiteral("passwordField"));
    EXPECT_EQ(password->property("echoMode").toInt(), 2); // TextInput.Password
    click(QStringLiteral("showHideButton"), item(QStringLiteral("passwordField")));
    settle();
    // 0 is TextInput.Normal, so the password is now readable.
    EXPECT_EQ(password->property("echoMode").toInt(), 0);

    typeInto(QStringLiteral("emailField"), "me@x.io");
    click(QStringLiteral("createAccountLink"));
    EXPECT_EQ(recorded.carried->value(), QStringLiteral("me@x.io"));
    EXPECT_EQ(recorded.calls.last(), QStringLiteral("navigate /register"));
}

TEST_F(LoginScreenQmlTest, Screenshots)
{
    const auto suffix = [](bool dark) { return dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png"); };
    // Opening the page anew for each picture applies the theme before anything is drawn.
    for (const bool dark : {false, true}) {
        open(false, dark);
        shoot(QStringLiteral("login") + suffix(dark));
        open(true, dark);
        shoot(QStringLiteral("register") + suffix(dark));
    }
    // The register model keeps its messages once a submit failed, so these come last.
    for (const bool dark : {false, true}) {
        open(true, dark);
        // The form is empty, so the click brings up its messages; shoot() settles by itself before
        // grabbing.
        click(QStringLiteral("createAccountButton"));
        shoot(QStringLiteral("register_errors") + suffix(dark));
    }
}

} // namespace
} // namespace quellory

namespace quellory {
namespace {

// The logo's picture and eyes, and the icons in front of the fields, in both themes.
TEST_F(LoginScreenQmlTest, LogoFollowsThePointerAndFieldsShowTheirIcons)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Runs on the same scheduler as the requests. The draw of 0 puts the first blink at 3000
        // ms, well after the 300 ms used here, so no picture catches closed eyes.
        AppLogoModel logo(requests.scheduler, false, [](int) { return 0; });
        loginModel.setLogo(&logo);
        open(false, dark);
        QQuickItem *picture = item(QStringLiteral("logoPicture"));
        ASSERT_TRUE(picture);
        // Images may load in the background, so this polls for up to two seconds instead of
        // relying on one settle().
        EXPECT_TRUE(QTest::qWaitFor([picture] { return picture->property("status").toInt() == 1; }, 2000))
            << "the logo picture loaded (Image.Ready)";
        for (const char *field : {"emailField", "passwordField"}) {
            QQuickItem *icon = findItem(item(QString::fromLatin1(field)), QStringLiteral("fieldIcon"));
            ASSERT_TRUE(icon) << field;
            EXPECT_TRUE(icon->isVisible()) << field;
            EXPECT_FALSE(icon->property("text").toString().isEmpty()) << field;
        }

        // The pointer at the page's right edge, level with the eyes: both look right.
        QQuickItem *logoItem = item(QStringLiteral("logo"));
        // A point at eye level in the logo's own coordinates, mapped to the window's because the
        // mouse functions expect those.
        const QPointF eyes = logoItem->mapToScene(QPointF(60, 62));
        // Five pixels inside the edge, so that the window still receives the move.
        QTest::mouseMove(window.get(), QPoint(window->width() - 5, int(eyes.y())));
        settle();
        // The move has to arrive first, hence the settle() above. 300 ms is then ample for the
        // pupils to reach their target, as each 16 ms frame covers about 73 % of what is left.
        requests.scheduler.advance(std::chrono::milliseconds(300));
        EXPECT_GT(logo.leftPupil().x(), 2.0);
        EXPECT_GT(logo.rightPupil().x(), 2.0);
        EXPECT_NEAR(logo.rightPupil().y(), 0.0, 0.5);
        shoot(dark ? QStringLiteral("login_logo_dark.png") : QStringLiteral("login_logo_light.png"));

        QTest::mouseClick(window.get(), Qt::LeftButton, {}, eyes.toPoint());
        settle();
        // The virtual clock stands still after the click, so the squash can't have ended before
        // this check, however slow the machine is.
        EXPECT_TRUE(logo.isSquashing()) << "a click on the logo squashes it";
        // The logo lives only for this round of the loop while the model and the window outlast
        // it, so both must let go of it before it is destroyed.
        loginModel.setLogo(nullptr);
        window.reset();
    }
}

} // namespace
} // namespace quellory
