#include "features/account/web/browser_web_auth.h"
#include "features/account/web/web_auth_sheet.h"

#include "platform/async/scheduler.h"
#include "platform/channels/method_channel.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

using Kind = WebAuthResult::Kind;

QCoro::Task<WebAuthResult> awaitResult(SharedFuture<WebAuthResult> pending)
{
    const WebAuthResult result = co_await pending;
    co_return result;
}

QCoro::Task<> countClose(int *closes)
{
    ++*closes;
    co_return;
}

TEST(OpenSheet, aPageLeftOpenForFifteenMinutesIsClosedAndFails)
{
    VirtualScheduler scheduler;
    Completer<WebAuthResult> page;
    int closes = 0;
    auto handle =
        openSheet([page](QUrl) { return awaitResult(page.future()); }, QUrl(QStringLiteral("https://p.test")),
                  [&closes] { return countClose(&closes); }, scheduler);
    EXPECT_TRUE(handle->isOpen());
    scheduler.advance(webAuthSheetLimit - std::chrono::seconds(1));
    EXPECT_FALSE(handle->result().isReady());
    scheduler.advance(std::chrono::seconds(1));
    ASSERT_TRUE(handle->result().isReady());
    EXPECT_EQ(handle->result().value().kind, Kind::failed);
    EXPECT_FALSE(handle->isOpen());
    EXPECT_EQ(closes, 1);
    // The shell's late "CANCELED" changes nothing.
    page.complete(WebAuthResult::of(Kind::cancelled));
    EXPECT_EQ(handle->result().value().kind, Kind::failed);
    handle->close();
    EXPECT_EQ(closes, 1);
}

TEST(OpenSheet, anAnswerEndsTheLimitAndClosingTwiceClosesOnce)
{
    VirtualScheduler scheduler;
    Completer<WebAuthResult> page;
    int closes = 0;
    auto handle =
        openSheet([page](QUrl) { return awaitResult(page.future()); }, QUrl(QStringLiteral("https://p.test")),
                  [&closes] { return countClose(&closes); }, scheduler);
    handle->close();
    handle->close();
    EXPECT_EQ(closes, 1);
    page.complete(
        WebAuthResult::completed(QUrl(QStringLiteral("quellory://auth/google/callback?code=c&state=s"))));
    ASSERT_TRUE(handle->result().isReady());
    EXPECT_EQ(handle->result().value().kind, Kind::completed);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

// Answers "app.getquellory/web_auth_session" the way a test sets.
struct FakeSheetChannel {
    QString errorCode;
    QString errorMessage;
    QCborValue reply;
    std::vector<QString> methods;

    void install(MethodChannelRegistry &registry)
    {
        registry.setHandler(QStringLiteral("app.getquellory/web_auth_session"),
                            [this](QString method, QCborValue) { return answer(method); });
    }

private:
    QCoro::Task<QCborValue> answer(QString method)
    {
        methods.push_back(method);
        if (!errorCode.isEmpty())
            return failWith(MethodChannelError(errorCode, errorMessage));
        return replyWith(reply);
    }
    static QCoro::Task<QCborValue> failWith(MethodChannelError error)
    {
        throw error;
        co_return QCborValue();
    }
    static QCoro::Task<QCborValue> replyWith(QCborValue value) { co_return value; }
};

TEST(WebAuthSheetChannel, mapsEveryAnswerOfTheShell)
{
    struct Case {
        const char *what;
        QString code;
        QCborValue reply;
        Kind expected;
        bool logs;
    };
    const QString callback = QStringLiteral("quellory://auth/google/callback?code=c&state=s");
    const std::vector<Case> cases = {
        {"the callback URL", {}, QCborValue(callback), Kind::completed, false},
        {"no reply", {}, QCborValue(), Kind::failed, false},
        {"closed by the user", QStringLiteral("CANCELED"), {}, Kind::cancelled, false},
        {"another sheet", QStringLiteral("IN_PROGRESS"), {}, Kind::alreadyOpen, false},
        {"a system failure", QStringLiteral("FAILED"), {}, Kind::failed, true},
        {"no native handler", QStringLiteral("notImplemented"), {}, Kind::failed, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MethodChannelRegistry registry;
        FakeSheetChannel shell;
        shell.errorCode = c.code;
        shell.errorMessage = QStringLiteral("boom");
        shell.reply = c.reply;
        shell.install(registry);
        LogCapture log;
        const WebAuthResult result =
            testing::runToEnd(openWebAuthSheet(&registry, QUrl(QStringLiteral("https://p.test"))));
        EXPECT_EQ(result.kind, c.expected);
        if (c.expected == Kind::completed) {
            EXPECT_EQ(result.callbackUrl, QUrl(callback));
        }
        EXPECT_EQ(log.contains(QStringLiteral("[OAuthSession] sign-in sheet failed: FAILED boom")), c.logs);
    }
}

TEST(WebAuthSheetChannel, closingWithoutANativeHandlerDoesNothingAndOtherErrorsAreLogged)
{
    MethodChannelRegistry registry;
    LogCapture log;
    testing::runToEnd(closeWebAuthSheet(&registry));
    EXPECT_TRUE(log.lines().isEmpty());

    FakeSheetChannel shell;
    shell.errorCode = QStringLiteral("FAILED");
    shell.install(registry);
    testing::runToEnd(closeWebAuthSheet(&registry));
    EXPECT_EQ(shell.methods, std::vector<QString>{QStringLiteral("cancel")});
    EXPECT_TRUE(log.contains(QStringLiteral("[OAuthSession] closing the sign-in sheet failed: FAILED")));
}

class FakeUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override
    {
        opened.push_back(url);
        return opens;
    }
    std::vector<QUrl> opened;
    bool opens = true;
};

TEST(BrowserWebAuth, opensTheDefaultBrowserAndWaitsForTheLink)
{
    auto browser = std::make_shared<FakeUrlOpener>();
    const auto open = browserWebAuthOpener(browser);
    EXPECT_EQ(testing::runToEnd(open(QUrl(QStringLiteral("https://p.test/a")))).kind, Kind::openedInBrowser);
    browser->opens = false;
    EXPECT_EQ(testing::runToEnd(open(QUrl(QStringLiteral("https://p.test/b")))).kind, Kind::failed);
    EXPECT_EQ(browser->opened.size(), 2u);
    testing::runToEnd(browserWebAuthCloser()());
}

} // namespace
} // namespace quellory
