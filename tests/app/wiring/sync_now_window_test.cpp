// "quellory --sync-now" as the running main window answers it over the stand-in service: one
// headless sync through the window's sync service, shared by requests that come meanwhile, and the
// reason when nothing was synced.

#include "tests/app/wiring/stand_in_window.h"

#include "platform/async/shared_future.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// The window's answer once it came; waits for it.
QString answerOf(SharedFuture<QString> answer)
{
    EXPECT_TRUE(waitUntil([&] { return answer.isReady(); }, std::chrono::seconds(30)));
    return answer.isReady() ? answer.value() : QStringLiteral("(no answer)");
}

TEST(SyncNowWindowTest, SignedInSyncsOnceForTwoRequestsAndSaysWhyWhenItCannot)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    EXPECT_EQ(answerOf(SharedFuture<QString>(window.context->syncNow())),
              QStringLiteral("nobody is signed in"));

    ASSERT_TRUE(window.signIn());
    window.settleRequests();
    const int before = window.requestsTo(QStringLiteral("GET"), QStringLiteral("/sync/changes"));
    SharedFuture<QString> first(window.context->syncNow());
    SharedFuture<QString> second(window.context->syncNow());
    EXPECT_EQ(answerOf(first), QString());
    EXPECT_EQ(answerOf(second), QString());
    EXPECT_EQ(window.requestsTo(QStringLiteral("GET"), QStringLiteral("/sync/changes")) - before, 1)
        << "one feed read for both requests";

    window.network->setOnline(false);
    QString offline;
    for (int attempt = 0; attempt < 20 && offline != QStringLiteral("offline"); ++attempt) {
        QTest::qWait(100); // the connectivity service takes the change in
        offline = answerOf(SharedFuture<QString>(window.context->syncNow()));
    }
    EXPECT_EQ(offline, QStringLiteral("offline"));
    window.network->setOnline(true);
}

} // namespace
} // namespace quellory
