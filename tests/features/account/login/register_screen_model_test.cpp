#include "features/account/login/register_screen_model.h"

#include "sign_in_fakes.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using testing::apiFailure;

class RegisterScreenModelTest : public ::testing::Test {
protected:
    testing::ScriptedRequests requests;
    testing::RecordedSeams recorded;
    std::shared_ptr<AuthController> controller =
        std::make_shared<AuthController>(AuthForm::createAccount, requests.requests());
    std::unique_ptr<RegisterScreenModel> model = makeModel();

    std::unique_ptr<RegisterScreenModel> makeModel()
    {
        return std::make_unique<RegisterScreenModel>(controller, recorded.seams(requests));
    }

    void fill(const QString &name, const QString &email, const QString &password, const QString &confirmation)
    {
        model->setName(name);
        model->setEmail(email);
        model->setPassword(password);
        model->setConfirmation(confirmation);
    }

    // Moves virtual time until the flow (registration, then sign-in) has ended.
    void finish(QCoro::Task<> task)
    {
        requests.scheduler.runUntilIdle();
        testing::runToEnd(std::move(task));
    }
};

TEST_F(RegisterScreenModelTest, FailedCreateAccountShowsEachFieldsMessage)
{
    struct Case {
        QString name, email, password, confirmation;
        const char *nameError, *emailError, *passwordError, *confirmationError;
    };
    const QString ok = QStringLiteral("abcdefgh");
    const Case cases[] = {
        {QString(), QString(), QString(), QString(), "", "Enter your email", "Enter a password",
         "Confirm your password"},
        {QString(81, u'n'), QStringLiteral("a@b"), QStringLiteral("abcdefg"), QStringLiteral("abcdefg"),
         "Use 80 characters or fewer", "Enter a valid email address", "Use at least 8 characters", ""},
        {QStringLiteral("   "), QStringLiteral("a@b..co"), QString(73, u'a'), QString(73, u'a'), "",
         "Enter a valid email address", "Use 72 characters or fewer", ""},
        {QStringLiteral("Ann"), QStringLiteral("a@.co"), ok, ok + u' ', "", "Enter a valid email address", "",
         "Passwords do not match"},
    };
    for (const Case &c : cases) {
        model = makeModel();
        fill(c.name, c.email, c.password, c.confirmation);
        EXPECT_EQ(model->emailError(), QString());
        testing::runToEnd(model->submitFlow());
        EXPECT_EQ(model->nameError(), QString::fromUtf8(c.nameError)) << c.email.toStdString();
        EXPECT_EQ(model->emailError(), QString::fromUtf8(c.emailError)) << c.email.toStdString();
        EXPECT_EQ(model->passwordError(), QString::fromUtf8(c.passwordError)) << c.email.toStdString();
        EXPECT_EQ(model->confirmationError(), QString::fromUtf8(c.confirmationError)) << c.email.toStdString();
    }
    EXPECT_TRUE(requests.sent.isEmpty());
}

TEST_F(RegisterScreenModelTest, OutcomesOfCreateAccount)
{
    struct Case {
        const char *label;
        std::exception_ptr registerFailure;
        std::exception_ptr signInFailure;
        bool emailVerified;
        QStringList calls;
        const char *banner;
    };
    const Case cases[] = {
        {"signed in, verified", nullptr, nullptr, true,
         {QStringLiteral("autofill done"), QStringLiteral("toast You are signed in.")}, ""},
        {"signed in, unverified", nullptr, nullptr, false, {QStringLiteral("autofill done")}, ""},
        {"needs sign-in", nullptr, apiFailure(401, QStringLiteral("no")), true,
         {QStringLiteral("toast If you already have an account, sign in or reset your password."),
          QStringLiteral("navigate /login")},
         ""},
        {"refused", apiFailure(422, QStringLiteral("That password is too common.")), nullptr, true, {},
         "That password is too common."},
        {"other failure", std::make_exception_ptr(std::runtime_error("x")), nullptr, true, {},
         "An unexpected error occurred"},
    };
    for (const Case &c : cases) {
        recorded.calls.clear();
        requests.sent.clear();
        requests.registerFailure = c.registerFailure;
        requests.signInFailure = c.signInFailure;
        recorded.emailVerified = c.emailVerified;
        model = makeModel();
        fill(QStringLiteral("  Ann  "), QStringLiteral(" ann@example.com "), QStringLiteral("pass word "),
             QStringLiteral("pass word "));
        auto task = model->submitFlow();
        EXPECT_TRUE(model->loading()) << c.label;
        finish(std::move(task));
        EXPECT_FALSE(model->loading()) << c.label;
        EXPECT_EQ(recorded.calls, c.calls) << c.label;
        EXPECT_EQ(model->bannerText(), QString::fromUtf8(c.banner)) << c.label;
        EXPECT_EQ(requests.sent.first(), QStringLiteral("register Ann|ann@example.com|pass word ")) << c.label;
    }
    // needsSignIn carried the e-mail as typed to the login page.
    EXPECT_EQ(recorded.carried->value(), QStringLiteral(" ann@example.com "));
}

TEST_F(RegisterScreenModelTest, TypingInAnyFieldRemovesTheBanner)
{
    requests.registerFailure = apiFailure(422, QStringLiteral("Refused"));
    for (int field = 0; field < 4; ++field) {
        fill(QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QStringLiteral("abcdefgh"),
             QStringLiteral("abcdefgh"));
        finish(model->submitFlow());
        ASSERT_EQ(model->bannerText(), QStringLiteral("Refused"));
        const QString edit = QStringLiteral("edited");
        switch (field) {
        case 0: model->setName(edit); break;
        case 1: model->setEmail(edit); break;
        case 2: model->setPassword(edit); break;
        default: model->setConfirmation(edit); break;
        }
        EXPECT_EQ(model->bannerText(), QString()) << field;
    }
}

TEST_F(RegisterScreenModelTest, CompactBelow760AndSignInLinkCarriesTheEmail)
{
    model->setAvailableHeight(759);
    EXPECT_TRUE(model->compact());
    model->setAvailableHeight(760);
    EXPECT_FALSE(model->compact());

    recorded.carried->set(QStringLiteral("from@login.co"));
    model = makeModel();
    EXPECT_EQ(model->email(), QStringLiteral("from@login.co"));
    model->setEmail(QStringLiteral("x@y.z "));
    model->openLogin();
    EXPECT_EQ(recorded.carried->value(), QStringLiteral("x@y.z "));
    EXPECT_EQ(recorded.calls, QStringList{QStringLiteral("navigate /login")});
}

} // namespace
} // namespace quellory
