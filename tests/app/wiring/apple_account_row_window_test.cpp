// The settings home's "Sign in with Apple" row in a real main window over the stand-in: an account
// with Apple connected beside its password disconnects it after the question and then offers to
// connect it again; an account that signs in only with Apple just says it is connected; an
// unverified address is told to verify first.

#include "tests/app/wiring/stand_in_window.h"

#include "core/session/auth/auth_state_notifier.h"
#include "tools/stand-in-service/apple_link_routes.h"
#include "tools/stand-in-service/provider_sign_ins.h"
#include "ui/toast/toast_controller.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Each test starts from a booted, signed-in window whose service has Apple sign-in enabled, then
// sets the account's state on the service before going to /settings, so the row is built from what
// the service already holds. The row is read through its QML properties and changed by clicks or
// by calls on the service. `window` carries both the app and the service, and gtest builds a fresh
// one for each test.
class AppleAccountRowWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before boot, so whatever the app asks about sign-in providers while it starts
        // already finds Apple enabled.
        window.service.providerSignIns().setEnabled(QStringLiteral("apple"), true);
        ASSERT_TRUE(window.boot());
        window.context->window()->resize(1280, 800);
        ASSERT_TRUE(window.signIn());
    }

    // Changes the service alone and tells the running window nothing, which is why the tests call
    // it before openSettings.
    void linkApple() { window.service.providerSignIns().link(QStringLiteral("apple"), QStringLiteral("a-1"), kAdaEmail); }

    QQuickItem *row() { return window.shownItem(QStringLiteral("appleAccountRow")); }
    // An empty string stands for "no row shown", so a wait can keep polling this while the row is
    // missing.
    QString title() { return row() ? row()->property("label").toString() : QString(); }
    QString value()
    {
        // Searched inside the row, not across the window. A row without a shown value text reads
        // as empty, which is the state expected after disconnecting.
        QQuickItem *text = row() ? StandInWindow::shownItem(row(), QStringLiteral("appleAccountRowValue")) : nullptr;
        return text ? text->property("text").toString() : QString();
    }

    void openSettings()
    {
        window.context->router()->go(QStringLiteral("/settings"));
        ASSERT_TRUE(waitUntil([&] { return row() != nullptr; })) << "the row shows once both answers are in";
    }

    StandInWindow window;
};

TEST_F(AppleAccountRowWindowTest, DisconnectingAppleAsksFirstAndThenOffersToConnectItAgain)
{
    linkApple();
    openSettings();
    EXPECT_EQ(title(), QStringLiteral("Disconnect Apple"));
    EXPECT_EQ(value(), QStringLiteral("Connected"));
    const QString shots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(shots);
    window.photograph(shots, QStringLiteral("settings_apple_row"));

    window.click(row());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("dialogButton_confirm")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("dialogTitle"))->property("text").toString(),
              QStringLiteral("Disconnect Apple?"));
    window.click(window.shownItem(QStringLiteral("dialogButton_confirm")));

    // The toast is read from its controller, not from the screen. current() is tested first
    // because there may be no toast yet.
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    EXPECT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->message == u"Apple disconnected."; }));
    EXPECT_TRUE(waitUntil([&] { return title() == QStringLiteral("Connect Apple"); })) << title().toStdString();
    EXPECT_TRUE(value().isEmpty());
    // The row's new title could be a local change; the empty provider list shows that the
    // disconnect reached the service.
    EXPECT_EQ(window.service.appleLinks().connectedProviders(window.adaId), QStringList{});
}

TEST_F(AppleAccountRowWindowTest, AppleAsTheOnlyWayInIsOnlySaidToBeConnected)
{
    linkApple();
    // With the password gone, Apple is the one way left to sign in, so the row gets the neutral
    // title and is disabled instead of offering to disconnect.
    window.service.appleLinks().markPasswordless(window.adaId);
    openSettings();
    EXPECT_EQ(title(), QStringLiteral("Sign in with Apple"));
    EXPECT_EQ(value(), QStringLiteral("Connected"));
    EXPECT_FALSE(row()->isEnabled());
}

TEST_F(AppleAccountRowWindowTest, AnUnverifiedAddressIsToldToVerifyBeforeConnecting)
{
    openSettings();
    EXPECT_EQ(title(), QStringLiteral("Connect Apple"));
    EXPECT_EQ(row()->property("subtitle").toString(), QStringLiteral("Verify your email first."));
    EXPECT_FALSE(row()->isEnabled());

    // Once the address is confirmed the row offers the connection.
    window.service.accounts().confirmEmail(window.adaId);
    // The address was confirmed on the service, so the app has to fetch the user again to learn of
    // it. waitFor runs the event loop until the refresh finishes, and its result must be true.
    EXPECT_TRUE(QCoro::waitFor(window.context->providers().notifier(authStateProvider).refreshCurrentUser()));
    EXPECT_TRUE(waitUntil([&] { return row()->isEnabled(); }));
    EXPECT_TRUE(row()->property("subtitle").toString().isEmpty());
}

} // namespace
} // namespace quellory
