/*
 * Checks the login screen's logic without any UI: field messages, the sign-in and reset requests,
 * the banner and what follows success. The model sends its work through a shared controller to
 * scripted requests, which answer only when virtual time passes their delay. Its effects outside
 * the screen, such as navigation and toasts, go through recorded seams and end up as lines of text
 * in call order. A test can therefore stop between request and answer and look at both sides.
 */
#include "features/account/login/login_screen_model.h"

#include "sign_in_fakes.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::apiFailure;

// Members are built in the order they are declared, and makeModel() uses the controller, the seams
// and the requests, so the model has to come last.
class LoginScreenModelTest : public ::testing::Test {
protected:
    testing::ScriptedRequests requests;
    testing::RecordedSeams recorded;
    std::shared_ptr<AuthController> controller =
        std::make_shared<AuthController>(AuthForm::signIn, requests.requests());
    std::unique_ptr<LoginScreenModel> model = makeModel();

    // A fresh model over the same controller and seams, as when the screen is opened again.
    std::unique_ptr<LoginScreenModel> makeModel()
    {
        return std::make_unique<LoginScreenModel>(controller, recorded.seams(requests));
    }

    // Runs the flow to its end, moving virtual time past the request.
    void finish(QCoro::Task<> task)
    {
        // The flow is already running and waiting for its answer. Time has to move first, or
        // running the task to its end would wait for an answer that isn't due.
        requests.scheduler.advance(requests.delay);
        testing::runToEnd(std::move(task));
    }
};

TEST_F(LoginScreenModelTest, FieldMessagesShowOnlyAfterAFailedSignInAndFollowTyping)
{
    struct Case {
        const char *email;
        const char *password;
        const char *emailError;
        const char *passwordError;
    };
    const Case cases[] = {
        {"", "", "Enter your email", "Enter your password"},
        {"   ", "x", "Enter your email", ""},
        {"ann@example", "secret", "Enter a valid email address", ""},
        {"a@b@c.de", "secret", "Enter a valid email address", ""},
        {"ann@example.com", "", "", "Enter your password"},
    };
    for (const Case &c : cases) {
        // A failed attempt switches the messages on for good, so each case needs a new model to
        // show that they start hidden.
        model = makeModel();
        model->setEmail(QString::fromUtf8(c.email));
        model->setPassword(QString::fromUtf8(c.password));
        EXPECT_EQ(model->emailError(), QString()) << c.email;
        EXPECT_EQ(model->passwordError(), QString()) << c.email;

        // No virtual time is needed here: a form with a field error ends the flow before any
        // request goes out.
        testing::runToEnd(model->submitFlow());
        EXPECT_EQ(model->emailError(), QString::fromUtf8(c.emailError)) << c.email;
        EXPECT_EQ(model->passwordError(), QString::fromUtf8(c.passwordError)) << c.email;
    }
    EXPECT_TRUE(requests.sent.isEmpty());

    // After the failed attempt the messages update as the user types.
    model->setPassword(QStringLiteral("p"));
    EXPECT_EQ(model->passwordError(), QString());
    // The message changes with no second submit, from none to the one for an invalid address.
    model->setEmail(QStringLiteral("ann"));
    EXPECT_EQ(model->emailError(), QStringLiteral("Enter a valid email address"));
}

TEST_F(LoginScreenModelTest, SignInSendsTrimmedEmailAndRawPasswordWhileButtonShowsProgress)
{
    model->setEmail(QStringLiteral("  a@b.co "));
    model->setPassword(QStringLiteral(" p "));
    // The task is held unfinished, so the checks below see the moment between request and answer:
    // the call is out and nothing has been navigated yet.
    auto task = model->submitFlow();
    EXPECT_TRUE(model->loading());
    // Only the email is trimmed. Spaces can be part of a password, so " p " goes out as typed.
    EXPECT_EQ(requests.sent, QStringList{QStringLiteral("login a@b.co| p ")});
    EXPECT_TRUE(recorded.calls.isEmpty());

    finish(std::move(task));
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(model->bannerText(), QString());
    // The order counts: autofill is told of the success before the screen is left.
    EXPECT_EQ(recorded.calls, (QStringList{QStringLiteral("autofill done"), QStringLiteral("navigate /home")}));
}

TEST_F(LoginScreenModelTest, FailedSignInShowsTheBannerTextAndKeepsTheValues)
{
    struct Case {
        std::exception_ptr failure;
        const char *banner;
    };
    // A 401 gets the screen's own sentence, a 429 passes on the text it came with, and an
    // exception that isn't an API failure gets a general message without its "boom".
    const Case cases[] = {
        {apiFailure(401, QStringLiteral("Unauthorized")),
         "That email and password don't match. Try again, or reset your password."},
        {apiFailure(429, QStringLiteral("Too many attempts. Wait a minute.")), "Too many attempts. Wait a minute."},
        {std::make_exception_ptr(std::runtime_error("boom")), "An unexpected error occurred"},
    };
    for (const Case &c : cases) {
        requests.signInFailure = c.failure;
        model->setEmail(QStringLiteral("a@b.co"));
        model->setPassword(QStringLiteral("x"));
        finish(model->submitFlow());
        EXPECT_EQ(model->bannerText(), QString::fromUtf8(c.banner));
        EXPECT_FALSE(model->loading());
        EXPECT_EQ(model->email(), QStringLiteral("a@b.co"));
        EXPECT_EQ(model->password(), QStringLiteral("x"));
        // Typing in either field removes the banner at once.
        model->setPassword(QStringLiteral("xy"));
        EXPECT_EQ(model->bannerText(), QString());
        EXPECT_EQ(model->passwordError(), QString());
    }
    EXPECT_TRUE(recorded.calls.isEmpty());

    // The loop typed only in the password field, so the email field gets its own failure. A
    // trailing space is enough of a change to remove the banner.
    requests.signInFailure = apiFailure(401, QStringLiteral("Unauthorized"));
    finish(model->submitFlow());
    model->setEmail(QStringLiteral("a@b.co "));
    EXPECT_EQ(model->bannerText(), QString());
}

TEST_F(LoginScreenModelTest, AnswerAfterTheScreenClosedChangesNothingOnScreen)
{
    model->setEmail(QStringLiteral("a@b.co"));
    model->setPassword(QStringLiteral("x"));
    auto task = model->submitFlow();
    // The screen goes while its request is under way. When the answer comes, the flow resumes
    // without its model and must neither touch it nor navigate.
    model.reset();
    finish(std::move(task));
    EXPECT_TRUE(recorded.calls.isEmpty());
    // The controller was kept alive for the call and ends not loading.
    EXPECT_FALSE(controller->state().loading);
}

TEST_F(LoginScreenModelTest, ForgotPasswordChecksOnlyTheEmailAndReportsTheResult)
{
    // The password is empty too, yet only the email is checked, since a reset doesn't need the
    // password.
    finish(model->forgotPasswordFlow());
    EXPECT_EQ(model->emailError(), QStringLiteral("Enter your email"));
    EXPECT_EQ(model->passwordError(), QString());
    EXPECT_TRUE(requests.sent.isEmpty());

    model->setEmail(QStringLiteral(" ann@example.com "));
    EXPECT_EQ(model->emailError(), QString());
    finish(model->forgotPasswordFlow());
    EXPECT_EQ(requests.sent, QStringList{QStringLiteral("reset ann@example.com")});
    EXPECT_EQ(recorded.calls, QStringList{QStringLiteral("reset sent ann@example.com")});

    // The server's "down" isn't shown in the banner; the failure goes out through the seams as a
    // toast.
    requests.resetFailure = apiFailure(500, QStringLiteral("down"));
    finish(model->forgotPasswordFlow());
    EXPECT_EQ(recorded.calls.last(), QStringLiteral("error toast"));

    EXPECT_EQ(passwordResetSentMessage(QStringLiteral("a@b.co")),
              QStringLiteral("If an account exists for a@b.co, we've sent a password reset link. Open it to choose a "
                             "new password."));
}

TEST_F(LoginScreenModelTest, CreateAccountLinkCarriesTheEmailAsTyped)
{
    // The model reads the carried address when it is built, so it has to be set before
    // makeModel().
    recorded.carried->set(QStringLiteral("kept@b.co"));
    model = makeModel();
    EXPECT_EQ(model->email(), QStringLiteral("kept@b.co"));
    model->setEmail(QStringLiteral(" typed@b.co"));
    model->openRegister();
    // Carried with its leading space, unlike a sign-in, which trims: the other form should show
    // just what was typed.
    EXPECT_EQ(recorded.carried->value(), QStringLiteral(" typed@b.co"));
    EXPECT_EQ(recorded.calls, QStringList{QStringLiteral("navigate /register")});
}

TEST_F(LoginScreenModelTest, PasswordVisibilityFlips)
{
    EXPECT_TRUE(model->passwordHidden());
    model->togglePasswordHidden();
    EXPECT_FALSE(model->passwordHidden());
}

} // namespace
} // namespace quellory
