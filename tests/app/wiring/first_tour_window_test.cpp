// The screens a new user meets first, photographed at both widths and in both themes: the start
// (the welcome after registering), sign-in, registration and Today.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "platform/router/router.h"

#include <QImage>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

QQuickItem *waitShown(StandInWindow &window, const QString &name)
{
    QQuickItem *item = nullptr;
    waitUntil([&] { return (item = window.shownItem(name)) != nullptr; });
    return item;
}

TEST(FirstTourWindowTest, SignInRegistrationWelcomeAndTodayAtBothWidths)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(waitShown(window, QStringLiteral("loginPage")));
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("tour-sign-in"), width);

    window.context->router()->go(QStringLiteral("/register"));
    ASSERT_TRUE(waitShown(window, QStringLiteral("registerPage")));
    // One logo on every start screen: the application's picture, sharp at the 120 px of sign-in.
    QQuickItem *logo = waitShown(window, QStringLiteral("logo"));
    ASSERT_TRUE(logo);
    EXPECT_TRUE(logo->property("picture").toUrl().toString().endsWith(QStringLiteral("logo.png")))
        << "the registration page draws the logo picture";
    EXPECT_GE(QImage(QStringLiteral(":/qt/qml/Quellory/Ui/Widgets/logo.png")).width(), 240);
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("tour-register"), width);

    // A user who has not met the welcome yet is shown it after signing in.
    window.service.preferences().setDocument(window.adaId, nlohmann::ordered_json::object());
    window.context->router()->go(QStringLiteral("/login"));
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitShown(window, QStringLiteral("welcomeLogo")));
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("tour-welcome"), width);

    window.context->window()->resize(1280, 800);
    window.click(waitShown(window, QStringLiteral("lookAroundButton")));
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }));
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("tour-today"), width);
}

} // namespace
} // namespace quellory::testing
