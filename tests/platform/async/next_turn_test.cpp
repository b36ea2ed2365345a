#include "platform/async/next_turn.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

using namespace quellory;

namespace {

QCoro::Task<> stepAfterATurn(std::vector<std::string> *steps)
{
    steps->push_back("before");
    co_await NextEventLoopTurn{};
    steps->push_back("after");
}

} // namespace

// Resumed from a turn of its own: a timer already due (the one that draws the next frame) runs
// first, also when the wait starts while the loop hands out posted events.
TEST(NextEventLoopTurn, ATimerAlreadyDueRunsBeforeTheCoroutineGoesOn)
{
    std::vector<std::string> steps;
    std::optional<QCoro::Task<>> task;
    QTimer due;
    due.setSingleShot(true);
    QObject::connect(&due, &QTimer::timeout, [&] { steps.push_back("timer"); });
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            due.start(0);
            task.emplace(stepAfterATurn(&steps));
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.size() == 3; }, 5000));
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "timer", "after"}));
}
