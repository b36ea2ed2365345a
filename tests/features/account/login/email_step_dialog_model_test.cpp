/*
 * Checks the email step's dialog from the texts it shows to the actions it passes on. The model
 * reads the step's state through a port, hears of changes by signal and sends the user's actions
 * back through the same port. Most tests put a recording fake there, so they can set any state and
 * compare the calls made. The last one uses the real controller and store over a key store in
 * memory, to show that a step outlives the objects that began it.
 */
#include "features/account/login/email_step_dialog_model.h"

#include "features/account/auth/complete_sign_in.h"
#include "core/session/key_store.h"
#include "tests/support/run_task.h"

#include <QDateTime>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// A step whose state the test sets; actions are recorded.
class FakeEmailStep final : public EmailStepPort {
public:
    // What state() returns. A test may fill it before building the model, which then starts from
    // it without any signal.
    EmailStepState current;
    QStringList calls;

    // Stores the state before the signal goes out, because a listener reads it back through
    // state().
    void set(EmailStepState state)
    {
        current = std::move(state);
        emit stateChanged();
    }
    EmailStepState state() const override { return current; }
    QCoro::Task<bool> sendCode(QString address) override { return record(this, QStringLiteral("send ") + address); }
    QCoro::Task<bool> confirmCode(QString code) override { return record(this, QStringLiteral("confirm ") + code); }
    void changeEmail() override { calls.append(QStringLiteral("change email")); }
    void cancel() override { calls.append(QStringLiteral("cancel")); }

private:
    // A coroutine that takes its text by value, so the text lives in the coroutine's own frame.
    // The entry is in calls before the task finishes, and the answer is always success.
    static QCoro::Task<bool> record(FakeEmailStep *self, QString call)
    {
        self->calls.append(call);
        co_return true;
    }
};

// Builds a step at a chosen point. confirmEmail is the address an existing account already uses,
// and without it the user has to enter one. sentTo is set once a code has gone out, which moves
// the dialog from the address to the code.
EmailStepState pendingState(OAuthProvider provider, std::optional<QString> confirmEmail,
                            std::optional<QString> sentTo = std::nullopt)
{
    EmailStepState state;
    state.pending = std::make_shared<const PendingEmailStep>(provider, QStringLiteral("tok"), confirmEmail);
    state.sentTo = std::move(sentTo);
    return state;
}

TEST(EmailStepDialogTextTest, TitleMessageAndFieldsFollowTheStep)
{
    struct Case {
        const char *label;
        EmailStepState state;
        const char *title;
        const char *message;
        bool emailField, codeField, changeEmail;
        const char *primary;
    };
    const Case cases[] = {
        {"no step", EmailStepState{}, "Add your email", "", true, false, false, "Send code"},
        {"apple without address", pendingState(OAuthProvider::apple, std::nullopt), "Add your email",
         "Apple didn't share your email with us. Any address works, including one from Hide My Email. We'll send a "
         "code to confirm it.",
         true, false, false, "Send code"},
        {"google to confirm", pendingState(OAuthProvider::google, QStringLiteral("g@x.io")), "Confirm your email",
         "A Quellory account already uses g@x.io. We'll send a code there to confirm it's yours, then sign you in "
         "with Google.",
         false, false, false, "Send code"},
        {"code sent", pendingState(OAuthProvider::apple, std::nullopt, QStringLiteral("me@x.io")), "Check your email",
         "Enter the 6-digit code we sent to me@x.io.", false, true, true, "Confirm"},
        {"code sent to the address to confirm",
         pendingState(OAuthProvider::google, QStringLiteral("g@x.io"), QStringLiteral("g@x.io")), "Check your email",
         "Enter the 6-digit code we sent to g@x.io.", false, true, false, "Confirm"},
    };
    for (const Case &c : cases) {
        auto port = std::make_shared<FakeEmailStep>();
        // Set before the model is built, so the table checks what the model reads at its start and
        // not its reaction to a signal.
        port->current = c.state;
        EmailStepDialogModel model(port);
        EXPECT_EQ(model.title(), QString::fromUtf8(c.title)) << c.label;
        EXPECT_EQ(model.message(), QString::fromUtf8(c.message)) << c.label;
        EXPECT_EQ(model.showsEmailField(), c.emailField) << c.label;
        EXPECT_EQ(model.showsCodeField(), c.codeField) << c.label;
        EXPECT_EQ(model.showsChangeEmail(), c.changeEmail) << c.label;
        EXPECT_EQ(model.primaryLabel(), QString::fromUtf8(c.primary)) << c.label;
    }
}

TEST(EmailStepDialogModelTest, CodeFieldTakesSixDigitsAndConfirmNeedsAllSix)
{
    auto port = std::make_shared<FakeEmailStep>();
    port->current = pendingState(OAuthProvider::apple, std::nullopt, QStringLiteral("me@x.io"));
    EmailStepDialogModel model(port);

    // Letters and spaces are dropped, which leaves five digits, one short of a full code.
    // Confirming then must not reach the port.
    model.setCode(QStringLiteral("12a3 45"));
    EXPECT_EQ(model.code(), QStringLiteral("12345"));
    testing::runToEnd(model.confirmFlow());
    EXPECT_TRUE(port->calls.isEmpty());

    // The seventh digit is cut off, so a code pasted with too many digits keeps its first six.
    model.setCode(QStringLiteral("1234567"));
    EXPECT_EQ(model.code(), QStringLiteral("123456"));
    testing::runToEnd(model.confirmFlow());
    testing::runToEnd(model.sendNewCodeFlow());
    EXPECT_EQ(port->calls, (QStringList{QStringLiteral("confirm 123456"), QStringLiteral("send me@x.io")}));
    EXPECT_EQ(model.code(), QString());
}

TEST(EmailStepDialogModelTest, SendUsesTheTrimmedAddressAndBusyBlocksCancelAndEscape)
{
    auto port = std::make_shared<FakeEmailStep>();
    port->current = pendingState(OAuthProvider::apple, std::nullopt);
    EmailStepDialogModel model(port);
    model.setEmail(QStringLiteral("  me@x.io "));
    testing::runToEnd(model.sendFlow());
    EXPECT_EQ(port->calls, QStringList{QStringLiteral("send me@x.io")});

    // The same step with a request under way. All three ways out are refused, so the port still
    // holds just the earlier send.
    EmailStepState busy = pendingState(OAuthProvider::apple, std::nullopt);
    busy.busy = true;
    port->set(busy);
    model.escape();
    model.cancel();
    model.changeEmail();
    EXPECT_EQ(port->calls.size(), 1);

    busy.busy = false;
    port->set(busy);
    // Once the request is over, Escape does the same as Cancel.
    model.escape();
    EXPECT_EQ(port->calls.last(), QStringLiteral("cancel"));
}

TEST(EmailStepDialogModelTest, StepEndingAsksToCloseAndKeepsTheLastContent)
{
    auto port = std::make_shared<FakeEmailStep>();
    port->current = pendingState(OAuthProvider::apple, std::nullopt, QStringLiteral("me@x.io"));
    EmailStepDialogModel model(port);
    QSignalSpy closes(&model, &EmailStepDialogModel::closeRequested);

    // An empty state means the step has ended. The second one brings no new end, so the dialog is
    // asked to close once.
    port->set(EmailStepState{});
    port->set(EmailStepState{});
    EXPECT_EQ(closes.count(), 1);
    // The text stays as it was, otherwise the closing dialog would switch to "Add your email" for
    // a moment.
    EXPECT_EQ(model.title(), QStringLiteral("Check your email"));
}

// The auth state as the restore reads it: signed out.
class SignedOutHandOff final : public SessionHandOff {
public:
    AuthStatus status() const override { return AuthStatus::unauthenticated; }
    // The generation stays the same, so to the restore the auth state never moves on while it
    // runs.
    std::int64_t stateGeneration() const override { return 0; }
    QCoro::Task<bool> establishSession(QString, QString, User) override { co_return false; }
    QCoro::Task<> revokeIssued(QString) override { co_return; }
};

TEST(EmailStepDialogModelTest, CodeEntrySurvivesARestart)
{
    // The one object both runs share, standing in for the storage that outlives the app.
    // Everything else is built anew.
    auto keys = std::make_shared<InMemoryKeyStore>();
    const auto baseUrl = [] { return QStringLiteral("https://api.example.test"); };
    // The time is read once and copied into the clock, so both runs see the same instant and the
    // record's time stays exactly 600 s ahead.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto clock = [now] { return now; };

    // The run before the restart: a code was sent for an Apple step.
    {
        auto store = EmailStepStore::create(keys, baseUrl, clock);
        const EmailStepState sent = pendingState(OAuthProvider::apple, std::nullopt, QStringLiteral("me@x.io"));
        const StoredEmailStep record{sent.sentTo, now.addSecs(600), *sent.pending};
        // Run to the end, so the record is in the key store before this run's store goes away.
        testing::runToEnd(store->save(record));
    }

    // The new run: the controller restores the step and the dialog opens on the code entry.
    auto port = std::make_shared<EmailStepControllerPort>();
    EmailStepController::Dependencies deps;
    deps.store = EmailStepStore::create(keys, baseUrl, clock);
    deps.handOff = std::make_shared<SignedOutHandOff>();
    deps.now = clock;
    // The controller keeps this callback and the port is given the controller below, so holding
    // the port strongly here could keep both alive for good.
    deps.publish = [weak = std::weak_ptr<EmailStepControllerPort>(port)](const EmailStepState &) {
        if (const auto p = weak.lock())
            p->publish();
    };
    auto controller = EmailStepController::create(std::move(deps));
    port->attach(controller);
    // The restore has to finish before the dialog model is built, as the checks below expect the
    // code entry from the start.
    testing::runToEnd(controller->restoreFinished().task());

    EmailStepDialogModel model(port);
    EXPECT_EQ(model.title(), QStringLiteral("Check your email"));
    EXPECT_EQ(model.message(), QStringLiteral("Enter the 6-digit code we sent to me@x.io."));
    EXPECT_TRUE(model.showsCodeField());
    EXPECT_TRUE(model.showsChangeEmail());

    // "Change email" goes back to the address entry; "Cancel" ends the step and asks to close.
    QSignalSpy closes(&model, &EmailStepDialogModel::closeRequested);
    model.changeEmail();
    EXPECT_TRUE(model.showsEmailField());
    EXPECT_EQ(model.title(), QStringLiteral("Add your email"));
    model.cancel();
    EXPECT_EQ(closes.count(), 1);
}

} // namespace
} // namespace quellory
