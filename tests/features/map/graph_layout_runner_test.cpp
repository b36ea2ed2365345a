// The layout runner: inline runs for small maps, a worker thread for large ones, stale results dropped,
// held items kept under the pointer, and the signature and seed that decide when a run starts.

#include "features/map/graph_layout_runner.h"
#include "tests/features/map/graph_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

GraphData ring(int count, const char *kind = "note")
{
    GraphData data;
    for (int i = 0; i < count; ++i)
        data.nodes.push_back(graphNode(QStringLiteral("%1:%2").arg(QLatin1String(kind)).arg(i)));
    for (int i = 0; i < count; ++i)
        data.links.push_back(graphLink(data.nodes[std::size_t(i)].key(),
                                       data.nodes[std::size_t((i + 1) % count)].key()));
    return data;
}

// Runs the event loop until `done` or 60 s.
template <typename F> bool waitFor(F done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}

TEST(GraphLayoutRunnerTest, SmallMapRunsInlineAndPublishesOnlyItsFinalPositions)
{
    VirtualScheduler scheduler;
    GraphLayoutRunner runner(scheduler);
    int published = 0;
    QObject::connect(&runner, &GraphLayoutRunner::snapshotChanged, [&] { ++published; });
    runner.start(ring(99), true, std::nullopt);
    EXPECT_FALSE(runner.usesWorker());
    EXPECT_EQ(published, 1); // the empty start
    scheduler.runUntilIdle();
    EXPECT_EQ(published, 2);
    EXPECT_TRUE(runner.snapshot().converged);
    EXPECT_EQ(runner.snapshot().positions.size(), 99);

    // After a drag the cooling restarts and every slice is shown.
    runner.reheat();
    EXPECT_FALSE(runner.snapshot().converged);
    scheduler.runUntilIdle();
    EXPECT_GT(published, 5);
    EXPECT_TRUE(runner.snapshot().converged);

    runner.start(GraphData{}, true, std::nullopt);
    EXPECT_EQ(runner.snapshot(), (GraphLayoutSnapshot{{}, true, 0}));
}

TEST(GraphLayoutRunnerTest, LargeMapRunsOnTheWorkerAndMatchesTheInlineLayout)
{
    VirtualScheduler scheduler;
    GraphLayoutRunner runner(scheduler);
    const GraphData data = ring(100);
    runner.start(data, false, std::nullopt);
    EXPECT_TRUE(runner.usesWorker());
    ASSERT_TRUE(waitFor([&] { return runner.snapshot().converged; }));

    ForceGraphLayout same;
    same.init(data);
    GraphLayoutSnapshot expected;
    do
        expected = same.step();
    while (!expected.converged);
    EXPECT_EQ(runner.snapshot().positions, expected.positions);
}

TEST(GraphLayoutRunnerTest, AStoppedWorkersPositionsAreNotPublished)
{
    VirtualScheduler scheduler;
    GraphLayoutRunner runner(scheduler);
    runner.start(ring(400), false, std::nullopt);
    runner.start(ring(20, "task"), false, std::nullopt); // inline, supersedes the worker run
    scheduler.runUntilIdle();
    ASSERT_TRUE(runner.snapshot().converged);
    const GraphLayoutSnapshot inlineResult = runner.snapshot();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(runner.snapshot(), inlineResult);
}

TEST(GraphLayoutRunnerTest, AHeldItemFollowsThePointerBeforeAndAfterTheWorkerAnswers)
{
    VirtualScheduler scheduler;
    GraphLayoutRunner runner(scheduler);
    runner.start(ring(120), true, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !runner.snapshot().positions.isEmpty(); }));
    runner.pin("note:3", -50, -60);
    EXPECT_EQ(runner.snapshot().positions.value("note:3"), QPointF(-50, -60));
    const int before = runner.generation();
    ASSERT_TRUE(waitFor([&] { return runner.snapshot().converged; }));
    EXPECT_EQ(runner.generation(), before);
    EXPECT_EQ(runner.snapshot().positions.value("note:3"), QPointF(-50, -60));
}

// An item held once the run has settled (a tap on a calm map) is answered again, inline and on the
// worker: the run steps once more with the item where it is held, rather than staying "not settled".
TEST(GraphLayoutRunnerTest, HoldingAnItemAfterTheRunConvergedIsAnsweredAgain)
{
    for (const int count : {99, 120}) { // inline, worker
        SCOPED_TRACE(count);
        VirtualScheduler scheduler;
        GraphLayoutRunner runner(scheduler);
        const auto settled = [&] {
            scheduler.runUntilIdle();
            return runner.snapshot().converged;
        };
        runner.start(ring(count), true, std::nullopt);
        ASSERT_TRUE(waitFor(settled));
        runner.pin("note:3", -50, -60);
        ASSERT_TRUE(waitFor(settled));
        EXPECT_EQ(runner.snapshot().positions.value("note:3"), QPointF(-50, -60));
        runner.unpin("note:3"); // let go without a move: no reheat, then held again
        runner.pin("note:3", 10, 20);
        ASSERT_TRUE(waitFor(settled));
        EXPECT_EQ(runner.snapshot().positions.value("note:3"), QPointF(10, 20));
    }
}

TEST(GraphLayoutSignatureTest, SameItemsDegreesAndLinksSameSignature)
{
    const GraphData data = ring(5);
    GraphData retitled = data;
    retitled.nodes[0].title = QStringLiteral("Another title");
    std::swap(retitled.links[0].sourceId, retitled.links[0].targetId); // same pair, other direction
    EXPECT_EQ(graphLayoutSignature(data), graphLayoutSignature(retitled));
    GraphData moreDegree = data;
    moreDegree.nodes[1].degree = 7;
    EXPECT_NE(graphLayoutSignature(data), graphLayoutSignature(moreDegree));
    EXPECT_NE(graphLayoutSignature(data), graphLayoutSignature(ring(6)));
}

TEST(GraphLayoutSignatureTest, SeedIsReusedOnlyWithEnoughOverlap)
{
    GraphPositions previous;
    for (int i = 0; i < 10; ++i)
        previous.insert(QStringLiteral("note:%1").arg(i), QPointF(i, i));
    const struct {
        int nodes;
        int shared; // how many of the new nodes were laid out before
        bool reused;
    } cases[] = {{10, 10, true}, {10, 5, true}, {10, 4, false}, {5, 5, true}, {4, 4, false}};
    for (const auto &c : cases) {
        GraphData data;
        for (int i = 0; i < c.nodes; ++i)
            data.nodes.push_back(graphNode(i < c.shared ? QStringLiteral("note:%1").arg(i) : QStringLiteral("task:%1").arg(i)));
        EXPECT_EQ(reusableLayoutSeed(data, previous).has_value(), c.reused) << c.nodes << " " << c.shared;
    }
    EXPECT_FALSE(reusableLayoutSeed(ring(3), {}).has_value());
}

} // namespace
} // namespace quellory::testing
