#include "platform/async/next_turn.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTest>
#include <QTimer>

#include <algorithm>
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

// Waits begun in one turn go on in turns of their own, one after another in the order they began:
// a timer that falls due again and again gets in between each two.
TEST(NextEventLoopTurn, WaitsBegunInOneTurnGoOnOneATurnInOrder)
{
    std::vector<std::string> steps;
    const auto step = [&steps](std::string name) -> QCoro::Task<> {
        co_await NextEventLoopTurn{};
        steps.push_back(std::move(name));
    };
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!steps.empty() && steps.back() != "tick")
            steps.push_back("tick");
    });
    std::vector<QCoro::Task<>> waits;
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            ticker.start();
            for (const char *name : {"first", "second", "third"})
                waits.push_back(step(name));
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::ranges::count(steps, std::string("third")) == 1; }, 5000));
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "tick", "second", "tick", "third"}));
}
