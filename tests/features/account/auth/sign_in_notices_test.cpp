/*
 * Pins the texts that sign-in failures turn into and the behaviour of the sheet that resends a
 * verification email. Most tests wrap an error in an exception_ptr, pass it to a classifier or a
 * text function and compare the answer with a table. An ApiError can carry its meaning in flags,
 * in a reason inside the body or in a status code, and the first table fixes which of them wins.
 * The last two tests drive VerifyEmailSheet through recording hooks, with a short timer that keeps
 * the resend unfinished for a moment.
 */
#include "features/account/public/sign_in_notices.h"

#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

// Packs an ApiError the way the functions under test receive a failure. A null body leaves data as
// it was, so a row without a body has no reason to read.
std::exception_ptr apiError(std::optional<int> status, Json body = Json(), QString message = QStringLiteral("Refused."))
{
    ApiError error(std::move(message));
    error.statusCode = status;
    if (!body.is_null())
        error.data = std::move(body);
    return std::make_exception_ptr(error);
}

// The default status of 400 decides nothing by itself: with an unknown reason it is classified as
// other. A more telling result therefore comes from the reason.
std::exception_ptr withReason(const char *reason, int status = 400)
{
    return apiError(status, Json{{"reason", reason}});
}

// A 401 alone means flowExpired, but a 401 with the reason identity_taken means identityTaken. A
// reason that is not a text, here the number 3, counts as absent, so the 401 decides again.
TEST(SignInNotices, classifiesByFlagsThenReasonThenStatus)
{
    ApiError offline(QStringLiteral("Could not reach the server. Check your connection."));
    offline.isNetworkFailure = true;
    // Carries a known reason next to the flag, so the result shows which is read first:
    // identityTaken here would mean that the reason had won.
    offline.data = Json{{"reason", "identity_taken"}};
    // This error and the next have neither a status nor a reason, which leaves the flag alone to
    // decide.
    ApiError circuit(QStringLiteral("x"));
    circuit.isCircuitOpen = true;
    ApiError refresh(QStringLiteral("x"));
    refresh.isAuthRefreshTransient = true;
    const struct {
        const char *name;
        std::exception_ptr error;
        OAuthFailure kind;
    } cases[] = {
        {"not an ApiError", std::make_exception_ptr(std::runtime_error("boom")), OAuthFailure::other},
        {"network flag beats the reason", std::make_exception_ptr(offline), OAuthFailure::appWide},
        {"circuit open", std::make_exception_ptr(circuit), OAuthFailure::appWide},
        {"transient refresh failure", std::make_exception_ptr(refresh), OAuthFailure::appWide},
        {"401 without reason", apiError(401), OAuthFailure::flowExpired},
        {"reason wins over 401", withReason("identity_taken", 401), OAuthFailure::identityTaken},
        {"429", apiError(429), OAuthFailure::appWide},
        {"500 without reason", apiError(500), OAuthFailure::other},
        {"code_expired", withReason("code_expired"), OAuthFailure::flowExpired},
        {"state_invalid", withReason("state_invalid"), OAuthFailure::flowExpired},
        {"unknown reason, 400", withReason("what"), OAuthFailure::other},
        {"reason not a text", apiError(401, Json{{"reason", 3}}), OAuthFailure::flowExpired},
        {"server_misconfigured", withReason("server_misconfigured"), OAuthFailure::serverMisconfigured},
        {"only_sign_in_method", withReason("only_sign_in_method"), OAuthFailure::onlySignInMethod},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyOAuthFailure(c.error), c.kind);
    }
}

// The text depends on the reason, on the provider and on whether the user is signing in or
// connecting a provider. For state_invalid, signing in ends with "Start again." and connecting
// with "Try again."
TEST(SignInNotices, providerFailureTextsForSignInAndConnecting)
{
    // Comes back unchanged for a reason without a text of its own, such as account_mismatch, and
    // for an exception that is not an ApiError.
    const QString fallback = QStringLiteral("Sign in with Apple did not finish. Try again.");
    const struct {
        const char *reason;
        OAuthProvider provider;
        bool connecting;
        QString text;
    } cases[] = {
        {"state_invalid", OAuthProvider::apple, false, QStringLiteral("That sign-in didn't go through. Start again.")},
        {"state_invalid", OAuthProvider::apple, true, QStringLiteral("That request didn't go through. Try again.")},
        {"provider_rejected", OAuthProvider::google, false,
         QStringLiteral("Google turned down this sign-in. Try again later.")},
        {"provider_rejected", OAuthProvider::apple, true,
         QStringLiteral("Apple turned down the connection. Try again later.")},
        {"provider_unavailable", OAuthProvider::google, true, QStringLiteral("Couldn't reach Google. Try again in a minute.")},
        {"identity_taken", OAuthProvider::apple, false,
         QStringLiteral("This Apple ID is already connected to another Quellory account.")},
        {"account_has_other_identity", OAuthProvider::google, false,
         QStringLiteral("Your Quellory account uses a different Google account. Sign in with that one.")},
        {"account_has_other_identity", OAuthProvider::google, true,
         QStringLiteral("This account is already connected to a different Google account. Disconnect it first.")},
        {"account_unverified", OAuthProvider::apple, false,
         QStringLiteral("Verify your email address first, then connect Apple.")},
        {"server_misconfigured", OAuthProvider::apple, false,
         QStringLiteral("Sign in with Apple isn't working on our side. Try again later.")},
        {"server_misconfigured", OAuthProvider::apple, true,
         QStringLiteral("Connecting Apple isn't working on our side. Try again later.")},
        {"email_changed_hands", OAuthProvider::apple, false,
         QStringLiteral("That email address just moved to another account. Try again.")},
        {"email_missing", OAuthProvider::apple, false,
         QStringLiteral("Apple didn't share an email address, so Quellory can't set up an account. Try again, or "
                        "create an account with your email.")},
        {"email_unverified", OAuthProvider::google, false,
         QStringLiteral("Google hasn't confirmed this account's email address. Use an account with a confirmed "
                        "address, or sign in with your password.")},
        {"account_mismatch", OAuthProvider::apple, false, fallback},
        {"not_connected", OAuthProvider::apple, true, fallback},
    };
    for (const auto &c : cases) {
        // The same reason appears in both modes, so the reason alone would not tell which row
        // failed.
        SCOPED_TRACE(std::string(c.reason) + (c.connecting ? " connecting" : " sign-in"));
        EXPECT_EQ(oauthFailureMessage(withReason(c.reason), fallback, c.provider, c.connecting), c.text);
    }
    EXPECT_EQ(oauthFailureMessage(std::make_exception_ptr(std::runtime_error("x")), fallback, OAuthProvider::apple),
              fallback);
    // App-wide failures use the words of the error mapper, as everywhere else.
    ApiError tooMany(QStringLiteral("x"));
    // A 429 is classified as app-wide, so the fallback is passed but not used. The expected text
    // is taken from the mapper, which lets its wording change without breaking this test.
    tooMany.statusCode = 429;
    EXPECT_EQ(oauthFailureMessage(std::make_exception_ptr(tooMany), fallback, OAuthProvider::apple),
              ErrorPresentation::fromApiError(tooMany).message);
}

// The email step words some shared reasons in its own way: state_invalid speaks of a timeout here
// and names the button that starts over. It takes no fallback, so an unknown reason and an
// exception of another type both end in the same general text.
TEST(SignInNotices, emailStepTexts)
{
    const struct {
        const char *reason;
        OAuthProvider provider;
        QString text;
    } cases[] = {
        {"email_invalid", OAuthProvider::apple, QStringLiteral("That email address doesn't look right.")},
        {"email_code_incorrect", OAuthProvider::apple,
         QStringLiteral("That code isn't right. Check the email we sent and try again.")},
        {"email_code_expired", OAuthProvider::google, QStringLiteral("That code has expired. Send a new one.")},
        {"email_code_attempts_exhausted", OAuthProvider::apple, QStringLiteral("Too many wrong codes. Send a new one.")},
        {"email_code_missing", OAuthProvider::apple, QStringLiteral("That code no longer works. Send a new one.")},
        {"email_unavailable", OAuthProvider::apple, QStringLiteral("We can't send email right now. Try again later.")},
        {"email_code_sends_exhausted", OAuthProvider::apple,
         QStringLiteral("That's all the codes we can send for this sign-in. Cancel and choose Continue with Apple again.")},
        {"state_invalid", OAuthProvider::google,
         QStringLiteral("This sign-in timed out. Cancel and choose Continue with Google again.")},
        {"identity_taken", OAuthProvider::google,
         QStringLiteral("This Google account is already connected to another Quellory account.")},
        {"something_else", OAuthProvider::apple, QStringLiteral("That didn't go through. Try again.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(emailStepErrorMessage(withReason(c.reason), c.provider), c.text);
    }
    EXPECT_EQ(emailStepErrorMessage(std::make_exception_ptr(std::runtime_error("x")), OAuthProvider::apple),
              QStringLiteral("That didn't go through. Try again."));
}

// The label is the host in lower case, with the port unless it is the default of the scheme: 443
// is dropped for https, while 8080 stays for http. An IPv6 address keeps its brackets, which
// separate its own colons from the one before the port. Text that is not a URL is shown as it
// stands.
TEST(SignInNotices, customServerNoticeAndLabel)
{
    const QString builtIn = QString::fromLatin1(defaultServiceBaseUrl);
    // No notice appears when the address in use is the built-in one.
    EXPECT_FALSE(customServerNotice(builtIn, builtIn).has_value());
    const struct {
        QString baseUrl;
        QString label;
    } cases[] = {
        {QStringLiteral("https://Example.COM/api/v1/"), QStringLiteral("example.com")},
        {QStringLiteral("https://example.com:443/api"), QStringLiteral("example.com")},
        {QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("127.0.0.1:8080")},
        {QStringLiteral("http://[::1]:9000/x"), QStringLiteral("[::1]:9000")},
        {QStringLiteral("not a url"), QStringLiteral("not a url")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.baseUrl.toStdString());
        EXPECT_EQ(customServerLabel(c.baseUrl), c.label);
        const auto notice = customServerNotice(c.baseUrl, builtIn);
        // Stops the test here, because the next lines dereference the notice.
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->visibleText, QStringLiteral("Custom server, ") + c.label);
        EXPECT_EQ(notice->spokenLabel, QStringLiteral("Warning: connected to non-default server ") + c.label);
    }
}

TEST(SignInNotices, bannerAndSignInErrorTexts)
{
    // The message of an ApiError is shown as it came, while an exception of another type gets a
    // general text.
    EXPECT_EQ(inlineErrorBannerText(apiError(422, Json(), QStringLiteral("Email taken."))), QStringLiteral("Email taken."));
    EXPECT_EQ(inlineErrorBannerText(std::make_exception_ptr(std::runtime_error("x"))),
              QStringLiteral("An unexpected error occurred"));
    // A null pointer means that there is no error, so there is no text at all instead of the
    // general one.
    EXPECT_FALSE(inlineErrorBannerText(nullptr).has_value());
    // Blank text counts as no text.
    EXPECT_FALSE(showsInlineErrorBanner(QStringLiteral("  ")));
    EXPECT_FALSE(showsInlineErrorBanner(std::nullopt));
    EXPECT_TRUE(showsInlineErrorBanner(QStringLiteral("x")));

    // On sign-in a 401 replaces the words of the server with advice on what to do next; the 429
    // below keeps them.
    EXPECT_EQ(signInErrorText(apiError(401, Json(), QStringLiteral("invalid email or password"))),
              QStringLiteral("That email and password don't match. Try again, or reset your password."));
    EXPECT_EQ(signInErrorText(apiError(429, Json(), QStringLiteral("Slow down."))), QStringLiteral("Slow down."));
    EXPECT_EQ(signInErrorText(std::make_exception_ptr(std::runtime_error("x"))),
              QStringLiteral("An unexpected error occurred"));
}

// A resend that completes when the test says so.
struct ResendScript {
    bool fail = false;
    int calls = 0;
};

// The call is counted before the first suspension, so calls already includes a resend that is
// still waiting. The script is used again after the wait and must outlive the task.
QCoro::Task<> scriptedResend(ResendScript *script)
{
    ++script->calls;
    QTimer timer;
    timer.setSingleShot(true);
    // The wait hands control back to the test while the resend is unfinished. Without it the first
    // resend would be over before the second press, and there would be nothing to ignore.
    timer.start(5);
    co_await timer;
    // Thrown after the wait, so the failure arrives late, as an answer from a server would.
    if (script->fail)
        throw ApiError(QStringLiteral("Refused."));
}

// Records what the sheet asks of its surroundings. The hooks capture this, so a probe has to
// outlive the sheet and a running resend, and must stay where it is once hooks() was called.
struct SheetProbe {
    ResendScript script;
    int closes = 0;
    std::vector<QString> successToasts;
    std::vector<QString> errorToasts;

    VerifyEmailSheet::Hooks hooks()
    {
        // Filled by position: resend, close, success toast, error toast. The last two have the
        // same signature, so swapping them would still compile.
        return {[this] { return scriptedResend(&script); }, [this] { ++closes; },
                [this](QString text) { successToasts.push_back(text); },
                [this](QString text) { errorToasts.push_back(text); }};
    }
};

TEST(VerifyEmailSheetTest, resendClosesWithToastOrStaysWithErrorAndCannotRunTwice)
{
    SheetProbe ok;
    VerifyEmailSheet sheet(QStringLiteral("connecting Apple"), ok.hooks());
    EXPECT_EQ(sheet.body(), QStringLiteral("Please verify your email address before connecting Apple. We sent you a "
                                           "link: open it, tap Confirm email, then try again."));
    // Runs as far as the timer and returns, which leaves the sheet in its sending state for the
    // checks that follow.
    auto first = sheet.resend();
    EXPECT_TRUE(sheet.isSending());
    EXPECT_FALSE(sheet.canPress());
    runToEnd(sheet.resend()); // ignored while the first runs
    sheet.pressClose();       // ignored too
    runToEnd(std::move(first));
    EXPECT_EQ(ok.script.calls, 1);
    // This one close comes from the finished resend; a second would mean that pressClose got
    // through while sending.
    EXPECT_EQ(ok.closes, 1);
    EXPECT_EQ(ok.successToasts, std::vector<QString>{QString::fromLatin1(VerifyEmailSheet::sentToast)});
    EXPECT_FALSE(sheet.isShown());

    SheetProbe failing;
    failing.script.fail = true;
    // Created before the resend so that the line logged on failure is caught.
    LogCapture log;
    VerifyEmailSheet failingSheet(QStringLiteral("x"), failing.hooks());
    runToEnd(failingSheet.resend());
    EXPECT_EQ(failing.errorToasts, std::vector<QString>{QString::fromLatin1(VerifyEmailSheet::failedToast)});
    // A failure leaves the sheet open and no longer sending, so the user can press again.
    EXPECT_EQ(failing.closes, 0);
    EXPECT_FALSE(failingSheet.isSending());
    EXPECT_TRUE(log.contains(QStringLiteral("[VerifyEmailSheet] resend verification failed: ApiError: Refused.")));
}

// After the sheet is gone, its resend may neither close anything nor show a toast, but the failure
// still has to reach the log.
TEST(VerifyEmailSheetTest, aResultAfterTheSheetClosedShowsNothing)
{
    SheetProbe probe;
    probe.script.fail = true;
    LogCapture log;
    auto sheet = std::make_unique<VerifyEmailSheet>(QStringLiteral("x"), probe.hooks());
    auto running = sheet->resend();
    // The task is held in running, apart from the sheet, so the resend goes on after the sheet is
    // destroyed and comes back to find it gone.
    sheet.reset();
    runToEnd(std::move(running));
    EXPECT_TRUE(probe.errorToasts.empty());
    EXPECT_EQ(probe.closes, 0);
    EXPECT_TRUE(log.contains(QStringLiteral("[VerifyEmailSheet] resend verification failed")));
}

} // namespace
