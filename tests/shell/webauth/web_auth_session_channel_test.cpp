/*
 * Drives the sign-in channel through the method registry, as a caller would, with a fake browser
 * in place of the system's. Each call is started as a coroutine whose outcome lands in a shared
 * Answer, and a few turns of the event loop let it advance. An authenticate call stays pending
 * until the test delivers a matching callback link or cancels, so tests look at the Answer both
 * before and after that step. The fixture cancels whatever is still open when it is destroyed.
 */
#include "shell/webauth/web_auth_session_channel.h"

#include "platform/channels/method_channel.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

// Notes each address before answering, so an attempt it reports as failed is recorded too.
class FakeBrowser final : public SystemBrowser {
public:
    bool openUrl(const QUrl &url) override
    {
        opened.push_back(url);
        return opens;
    }
    std::vector<QUrl> opened;
    bool opens = true;
};

// Outcome of one call: an empty code means it returned a value, otherwise code and message come
// from the ChannelError. Neither says anything until done is set, as a pending call looks the same
// as one that returned nothing.
struct Answer {
    bool done = false;
    QCborValue value;
    QString code;
    QString message;
};

// Both parameters are taken by value, so the coroutine keeps the call and the Answer alive while
// it is suspended, even after the function that started it has returned. Only ChannelError is
// caught; any other exception leaves done false.
QCoro::Task<> record(QCoro::Task<QCborValue> call, std::shared_ptr<Answer> answer)
{
    try {
        answer->value = co_await call;
    } catch (const ChannelError &e) {
        answer->code = e.code();
        answer->message = e.message();
    }
    answer->done = true;
}

// Resuming a call may queue further events, so one turn might not be enough. The number of turns
// is fixed because a call meant to stay pending would make waiting for completion endless.
void settleEvents()
{
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

QCborMap authenticateArgs(const QString &url, const QString &scheme = QStringLiteral("quellory"))
{
    QCborMap map;
    map.insert(QStringLiteral("url"), url);
    map.insert(QStringLiteral("callbackScheme"), scheme);
    return map;
}

// The two addresses belong together: both carry the state s-1, which is how a callback is matched
// to the open session.
const QString pageUrl = QStringLiteral("https://service.test/auth/google/start?state=s-1");
const QString callbackUrl = QStringLiteral("quellory://auth/google/callback?code=c-1&state=s-1");

class WebAuthSessionChannelTest : public ::testing::Test {
protected:
    // The body runs once all members exist, including the registry declared further down.
    WebAuthSessionChannelTest() { registerWebAuthSessionChannel(registry, channel); }
    // Ends a session a test left open so that no call stays suspended.
    ~WebAuthSessionChannelTest() override
    {
        // Members are still alive in the destructor's body, so the resumed call can finish before
        // the registry and the channel go away.
        channel->cancel();
        settleEvents();
    }

    std::shared_ptr<Answer> call(const QString &method, const QCborValue &arguments = {})
    {
        auto answer = std::make_shared<Answer>();
        auto task = record(
            registry.invokeMethod(QString::fromLatin1(WebAuthSessionChannel::channelName), method, arguments),
            answer);
        // Kept in the fixture because the call may still be suspended when this function returns.
        m_calls.push_back(std::move(task));
        settleEvents();
        return answer;
    }

    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
    // Built from browser, so it has to be declared after it.
    std::shared_ptr<WebAuthSessionChannel> channel = std::make_shared<WebAuthSessionChannel>(browser);
    MethodChannelRegistry registry;

private:
    // Declared last and therefore destroyed first, before the registry and the channel that the
    // calls use.
    std::vector<QCoro::Task<>> m_calls;
};

TEST_F(WebAuthSessionChannelTest, badArgumentsAreRefusedWithoutOpeningAnything)
{
    QCborMap noScheme;
    noScheme.insert(QStringLiteral("url"), pageUrl);
    QCborMap numberUrl;
    numberUrl.insert(QStringLiteral("url"), 7);
    numberUrl.insert(QStringLiteral("callbackScheme"), QStringLiteral("quellory"));
    // No arguments, a value that is not a map, a map without the scheme, an address of the wrong
    // type, and text that is not a valid address. All five give the same code and message.
    const std::vector<QCborValue> cases = {QCborValue(), QCborValue(QStringLiteral("x")), noScheme, numberUrl,
                                           authenticateArgs(QStringLiteral("not a url"))};
    for (const auto &arguments : cases) {
        const auto answer = call(QStringLiteral("authenticate"), arguments);
        ASSERT_TRUE(answer->done);
        EXPECT_EQ(answer->code, QStringLiteral("INVALID_ARGS"));
        EXPECT_EQ(answer->message, QStringLiteral("authenticate needs url and callbackScheme"));
    }
    EXPECT_TRUE(browser->opened.empty());
    EXPECT_FALSE(channel->isOpen());
}

TEST_F(WebAuthSessionChannelTest, theCallbackLinkAnswersWithItsFullText)
{
    const auto answer = call(QStringLiteral("authenticate"), authenticateArgs(pageUrl));
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(browser->opened.front(), QUrl(pageUrl));
    EXPECT_FALSE(answer->done);

    // Neither a foreign scheme nor the right path with another state is taken. The session
    // survives both, as the matching link is still accepted afterwards.
    EXPECT_FALSE(channel->deliverLink(QUrl(QStringLiteral("https://elsewhere.test/?state=s-1"))));
    EXPECT_FALSE(
        channel->deliverLink(QUrl(QStringLiteral("quellory://auth/google/callback?code=x&state=other"))));
    EXPECT_TRUE(channel->deliverLink(QUrl(callbackUrl)));
    settleEvents();
    ASSERT_TRUE(answer->done);
    EXPECT_TRUE(answer->code.isEmpty());
    EXPECT_EQ(answer->value.toString(), callbackUrl);
    EXPECT_FALSE(channel->isOpen());
    // A second delivery of the same link belongs to no session.
    EXPECT_FALSE(channel->deliverLink(QUrl(callbackUrl)));
}

TEST_F(WebAuthSessionChannelTest, aSecondSessionIsRefusedAndTheFirstKeepsItsAnswer)
{
    const auto first = call(QStringLiteral("authenticate"), authenticateArgs(pageUrl));
    // Refused at once and without touching the browser, whose count stays at one; the first call
    // remains pending.
    const auto second = call(QStringLiteral("authenticate"), authenticateArgs(pageUrl));
    ASSERT_TRUE(second->done);
    EXPECT_EQ(second->code, QStringLiteral("IN_PROGRESS"));
    EXPECT_EQ(second->message, QStringLiteral("A sign-in sheet is already open"));
    EXPECT_EQ(browser->opened.size(), 1u);
    EXPECT_FALSE(first->done);

    channel->deliverLink(QUrl(callbackUrl));
    settleEvents();
    EXPECT_EQ(first->value.toString(), callbackUrl);
}

TEST_F(WebAuthSessionChannelTest, cancelAnswersThePendingCallOnceAndLeavesANewSessionAlone)
{
    const auto first = call(QStringLiteral("authenticate"), authenticateArgs(pageUrl));
    const auto cancelled = call(QStringLiteral("cancel"));
    // Two calls end here. The cancel itself succeeds without a value, while the pending
    // authenticate call fails with CANCELED and an empty message.
    ASSERT_TRUE(cancelled->done);
    EXPECT_TRUE(cancelled->code.isEmpty());
    EXPECT_TRUE(cancelled->value.isUndefined() || cancelled->value.isNull());
    ASSERT_TRUE(first->done);
    EXPECT_EQ(first->code, QStringLiteral("CANCELED"));
    EXPECT_TRUE(first->message.isEmpty());

    const auto second = call(QStringLiteral("authenticate"), authenticateArgs(pageUrl));
    EXPECT_TRUE(channel->isOpen());
    // The old session's link now ends the new one, which answers normally; the old call stays cancelled.
    EXPECT_TRUE(channel->deliverLink(QUrl(callbackUrl)));
    settleEvents();
    EXPECT_EQ(second->value.toString(), callbackUrl);
    EXPECT_EQ(first->code, QStringLiteral("CANCELED"));

    // With no session open, cancel still succeeds, so callers need not check first.
    const auto idleCancel = call(QStringLiteral("cancel"));
    EXPECT_TRUE(idleCancel->done);
    EXPECT_TRUE(idleCancel->code.isEmpty());
}

TEST_F(WebAuthSessionChannelTest, aBrowserThatDoesNotOpenLeavesTheChannelIdle)
{
    browser->opens = false;
    const qint64 before = channel->generation();
    const auto answer = call(QStringLiteral("authenticate"), authenticateArgs(pageUrl));
    ASSERT_TRUE(answer->done);
    EXPECT_EQ(answer->code, QStringLiteral("FAILED"));
    EXPECT_EQ(answer->message, QStringLiteral("The sign-in sheet could not start"));
    EXPECT_FALSE(channel->isOpen());
    // A failed start moves the counter twice: from 0, say, it must read 2, though the channel is
    // idle again.
    EXPECT_EQ(channel->generation(), before + 2);

    browser->opens = true;
    // A session left over from the failed start would make this call end with IN_PROGRESS instead
    // of staying pending.
    const auto retry = call(QStringLiteral("authenticate"), authenticateArgs(pageUrl));
    EXPECT_FALSE(retry->done);
    EXPECT_TRUE(channel->isOpen());
}

TEST_F(WebAuthSessionChannelTest, otherMethodsAreNotImplemented)
{
    const auto answer = call(QStringLiteral("present"));
    ASSERT_TRUE(answer->done);
    EXPECT_EQ(answer->code, QStringLiteral("notImplemented"));
}

} // namespace
} // namespace quellory
