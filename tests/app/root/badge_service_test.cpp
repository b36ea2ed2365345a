// The dock badge over the shell's badge channel: what is sent, and what is not sent twice.
#include "app/root/badge_service.h"

#include "platform/async/shared_future.h"
#include "platform/channels/method_channel.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include <QCborMap>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace quellory {
namespace {

using testing::runToEnd;

// The shell's end of the badge channel: records each call and answers when the test says.
struct ShellBadge {
    MethodChannelRegistry registry;
    // Raw arguments in order of arrival, including those of calls that are later answered with an
    // error.
    std::vector<QCborValue> calls;
    std::deque<Completer<>> replies;
    bool holdReplies = false;
    bool failReplies = false;

    ShellBadge()
    {
        registry.setHandler(badgeChannelName, [this](QString method, QCborValue arguments) {
            return answer(this, std::move(method), std::move(arguments));
        });
    }

    // A static coroutine with the shell as a parameter: parameters are copied into the coroutine
    // frame, whereas the captures of a coroutine lambda live only as long as the lambda object.
    // The shell itself must outlive any held call.
    static QCoro::Task<QCborValue> answer(ShellBadge *shell, QString method, QCborValue arguments)
    {
        EXPECT_EQ(method, QStringLiteral("setBadge"));
        shell->calls.push_back(arguments);
        if (shell->holdReplies) {
            Completer<> reply;
            // The queued copy shares its state with the local one, so completing it from the test
            // resumes this coroutine.
            shell->replies.push_back(reply);
            co_await reply.future();
        }
        if (shell->failReplies)
            throw MethodChannelError(QStringLiteral("FAILED"), QStringLiteral("no launcher entry"));
        co_return QCborValue();
    }

    std::vector<qint64> counts() const
    {
        std::vector<qint64> out;
        // A missing or non-integer count becomes -1, which no clamped count can equal.
        for (const QCborValue &call : calls)
            out.push_back(call.toMap().value(QStringLiteral("count")).toInteger(-1));
        return out;
    }
};

TEST(BadgeService, SendsTheCountAsAMapClampedToWhatTheDockShows)
{
    const struct {
        int count;
        qint64 sent;
    } cases[] = {{-5, 0}, {0, 0}, {4, 4}, {9999, 9999}, {12000, 9999}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        // Each case needs a new service, since a repeated count is not sent: -5 and 0 both become
        // 0, and 12000 becomes the 9999 sent just before.
        ShellBadge shell;
        BadgeService badge(shell.registry);
        runToEnd(badge.setBadge(c.count));
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_TRUE(shell.calls.front().isMap());
        EXPECT_EQ(shell.counts(), std::vector<qint64>{c.sent});
    }
}

TEST(BadgeService, ACountShownOrUnderWayIsNotSentAgain)
{
    ShellBadge shell;
    BadgeService badge(shell.registry);
    shell.holdReplies = true;
    auto first = badge.setBadge(4);
    // Lets the event loop carry the call to the shell. The limit of 100 turns makes a call that
    // never arrives fail at the assertion instead of hanging.
    for (int turn = 0; turn < 100 && shell.replies.empty(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(shell.replies.size(), 1u);
    // This ends although the first reply is still held, so the duplicate does not wait for the
    // shell.
    runToEnd(badge.setBadge(4)); // while the first is under way
    EXPECT_EQ(shell.calls.size(), 1u);
    shell.replies.front().complete();
    runToEnd(std::move(first));

    shell.holdReplies = false;
    runToEnd(badge.setBadge(4));   // the dock shows it already
    runToEnd(badge.setBadge(12000));
    runToEnd(badge.setBadge(9999)); // the same, once clamped
    runToEnd(badge.setBadge(0));
    // Five calls after the first add only two entries: 9999 and 0.
    EXPECT_EQ(shell.counts(), (std::vector<qint64>{4, 9999, 0}));
}

TEST(BadgeService, AFailedCountIsLoggedAndSentAgainNextTime)
{
    ShellBadge shell;
    BadgeService badge(shell.registry);
    LogCapture log;
    shell.failReplies = true;
    runToEnd(badge.setBadge(4));
    EXPECT_TRUE(log.contains(QStringLiteral("[BadgeService] setBadge(4) failed: ")));
    shell.failReplies = false;
    // A failed count is not remembered as shown. If it were, this call would be skipped and the
    // dock would keep its old number.
    runToEnd(badge.setBadge(4));
    EXPECT_EQ(shell.counts(), (std::vector<qint64>{4, 4}));

    // Nobody answering the channel is a failure too, never an exception.
    shell.registry.removeHandler(badgeChannelName);
    EXPECT_NO_THROW(runToEnd(badge.setBadge(7)));
    EXPECT_TRUE(log.contains(QStringLiteral("[BadgeService] setBadge(7) failed: ")));
}

} // namespace
} // namespace quellory
