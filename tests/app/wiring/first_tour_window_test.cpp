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

// The picture a logo item draws (LogoPicture's `picture`), or nothing for another kind of item.
QString logoPictureOf(StandInWindow &window, const QString &name)
{
    QQuickItem *logo = waitShown(window, name);
    return logo ? logo->property("picture").toUrl().toString() : QString();
}

TEST(FirstTourWindowTest, SignInRegistrationWelcomeAndTodayAtBothWidths)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(waitShown(window, QStringLiteral("loginPage")));
    // Every screen that shows the application's mark draws the one logo picture of the shared widgets.
    const QString logoPicture = QStringLiteral("qrc:/qt/qml/Quellory/Ui/Widgets/logo.png");
    EXPECT_EQ(logoPictureOf(window, QStringLiteral("logoPicture")), logoPicture) << "sign-in";
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("tour-sign-in"), width);

    window.context->router()->go(QStringLiteral("/register"));
    ASSERT_TRUE(waitShown(window, QStringLiteral("registerPage")));
    // One logo on every start screen: the application's picture, sharp at the 120 px of sign-in.
    QQuickItem *logo = waitShown(window, QStringLiteral("logo"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->property("picture").toUrl().toString(), logoPicture) << "registration";
    EXPECT_GE(QImage(QStringLiteral(":/qt/qml/Quellory/Ui/Widgets/logo.png")).width(), 240);
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("tour-register"), width);

    // A user who has not met the welcome yet is shown it after signing in.
    window.service.preferences().setDocument(window.adaId, nlohmann::ordered_json::object());
    window.context->router()->go(QStringLiteral("/login"));
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitShown(window, QStringLiteral("welcomeLogo")));
    EXPECT_EQ(logoPictureOf(window, QStringLiteral("welcomeLogo")), logoPicture) << "welcome";
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("tour-welcome"), width);

    window.context->window()->resize(1280, 800);
    window.click(waitShown(window, QStringLiteral("lookAroundButton")));
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }));
    EXPECT_EQ(logoPictureOf(window, QStringLiteral("sidebarLogo")), logoPicture) << "sidebar";
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("tour-today"), width);
}

} // namespace
} // namespace quellory::testing
