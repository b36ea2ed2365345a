/*
 * Sends work to a database that runs it on a worker thread and hands results back to the caller
 * through coroutine tasks. Tests start a task with run, batch, open or close, then drive it with
 * runToEnd or turn its failure into an error object. Requests form one queue, so much of the
 * checking is about order: which runs first, what a close still lets through and what it drops.
 * Atomic flags hold the worker inside a request wherever a test needs it busy at a known moment.
 */
#include "platform/sqlite/database.h"
#include "tests/platform/sqlite/sqlite_test_support.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;
using quellory::testing::runToEnd;
using quellory::testing::sqliteErrorOf;

namespace {

// Polls with short sleeps and has no time-out, so a flag that is never set hangs the test.
void waitUntil(const std::atomic<bool> &flag)
{
    while (!flag.load())
        std::this_thread::sleep_for(1ms);
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runToEnd(db.open(QStringLiteral(":memory:")));
        runToEnd(db.run([](Connection &c) { c.exec("CREATE TABLE t(ticket INTEGER NOT NULL)"); }));
    }
    int rows()
    {
        // count(*) yields exactly one row, so the optional can be dereferenced. Like every other
        // request it queues behind the ones already made.
        return runToEnd(db.run([](Connection &c) { return *c.queryValue<int>("SELECT count(*) FROM t"); }));
    }

    Database db;
};

struct Threads {
    QThread *worker = nullptr;
    QThread *resumedOn = nullptr;
};

QCoro::Task<Threads> threadsSeen(Database *db)
{
    Threads threads;
    // Runs on the worker and returns that thread; the line after the co_await then shows where the
    // coroutine continued.
    threads.worker = co_await db->run([](Connection &) { return QThread::currentThread(); });
    threads.resumedOn = QThread::currentThread();
    co_return threads;
}

TEST_F(DatabaseTest, RunsOnTheWorkerAndResumesOnTheCallersThread)
{
    const Threads threads = runToEnd(threadsSeen(&db));
    EXPECT_NE(threads.worker, QThread::currentThread());
    EXPECT_EQ(threads.resumedOn, QThread::currentThread());

    // A unique_ptr cannot be copied, so this works only if the result is moved all the way from
    // worker to caller.
    auto owned = runToEnd(db.run([](Connection &) { return std::make_unique<int>(5); }));
    ASSERT_TRUE(owned);
    EXPECT_EQ(*owned, 5);
}

QCoro::Task<> recordResumingThread(Database *db, std::atomic<QThread *> *resumedOn)
{
    co_await db->run([](Connection &) { return 0; });
    *resumedOn = QThread::currentThread();
}

TEST_F(DatabaseTest, ResultsGoBackToWhicheverThreadAsked)
{
    QThread other;
    other.start();
    QObject onOther;
    onOther.moveToThread(&other);
    std::atomic<QThread *> resumedOn{nullptr};
    // Queued to an object living on the other thread, so the coroutine starts there and that
    // thread counts as the caller.
    QMetaObject::invokeMethod(
        &onOther, [&] { recordResumingThread(&db, &resumedOn); }, Qt::QueuedConnection);
    // This loop sleeps without processing events here, so the result cannot have come back by way
    // of the main thread's event loop. The atomic carries the answer across.
    while (!resumedOn.load())
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(resumedOn.load(), &other);
    other.quit();
    other.wait();
}

// Shared by all submitters without a lock, because they start and resume on the same thread; only
// the insert itself runs on the worker.
struct Ledger {
    int nextTicket = 0;
    std::vector<int> completed;
    std::vector<std::int64_t> rowIds; // in completion order
};

// Each request takes the next ticket as it is made; the worker stores it and returns its rowid.
QCoro::Task<> submitInTurn(Database *db, Ledger *ledger, int count)
{
    for (int i = 0; i < count; ++i) {
        // Nothing suspends between taking the ticket and making the request, so ticket order is
        // submission order.
        const int ticket = ledger->nextTicket++;
        const std::int64_t rowId = co_await db->run([ticket](Connection &c) {
            c.execute("INSERT INTO t(ticket) VALUES(?)", ticket);
            return c.lastInsertRowId();
        });
        ledger->completed.push_back(ticket);
        ledger->rowIds.push_back(rowId);
    }
}

TEST_F(DatabaseTest, RequestsRunAndCompleteInSubmissionOrder)
{
    Ledger ledger;
    std::vector<QCoro::Task<>> submitters;
    // Five submitters each keep one request outstanding. They take tickets 0 to 4 first, and as
    // ticket 0 completes its submitter takes 5, so the requests interleave up to 100.
    for (int i = 0; i < 5; ++i)
        submitters.push_back(submitInTurn(&db, &ledger, 20));
    for (auto &submitter : submitters)
        runToEnd(std::move(submitter));

    ASSERT_EQ(ledger.completed.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ledger.completed[i], i) << "completion order";
        // Row ids start at 1, so ticket 0 must own row 1. A request run out of turn would shift
        // the pairs.
        EXPECT_EQ(ledger.rowIds[i], i + 1) << "execution order";
    }
}

TEST_F(DatabaseTest, ExceptionsReachTheCallerWithTheirType)
{
    auto logicError = db.run([](Connection &) -> int { throw std::logic_error("worker failed"); });
    EXPECT_THROW(runToEnd(std::move(logicError)), std::logic_error);

    const SqliteError error =
        sqliteErrorOf(db.run([](Connection &c) { c.execute("INSERT INTO t(ticket) VALUES(?)", nullptr); }));
    EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_NOTNULL);
    EXPECT_EQ(error.sql(), QStringLiteral("INSERT INTO t(ticket) VALUES(?)"));

    EXPECT_EQ(rows(), 0) << "the worker carries on after a failed request";
}

TEST_F(DatabaseTest, BatchCommitsOrRollsBackAsOne)
{
    // Asks from inside the batch, because the transaction is already over when the result arrives.
    const bool inTransaction = runToEnd(db.batch([](Connection &c) {
        c.execute("INSERT INTO t(ticket) VALUES(1), (2)");
        return c.inTransaction();
    }));
    EXPECT_TRUE(inTransaction);
    EXPECT_EQ(rows(), 2);

    auto failing = db.batch([](Connection &c) {
        c.execute("INSERT INTO t(ticket) VALUES(3), (4)");
        throw std::runtime_error("half-way");
    });
    EXPECT_THROW(runToEnd(std::move(failing)), std::runtime_error);
    EXPECT_EQ(rows(), 2);

    // The first insert is valid and the second breaks NOT NULL; the count staying at 2 shows that
    // the valid one was undone too.
    EXPECT_EQ(sqliteErrorOf(db.batch([](Connection &c) {
                  c.execute("INSERT INTO t(ticket) VALUES(5)");
                  c.execute("INSERT INTO t(ticket) VALUES(NULL)");
              })).extendedCode(),
              SQLITE_CONSTRAINT_NOTNULL);
    EXPECT_EQ(rows(), 2);
}

TEST_F(DatabaseTest, CloseFinishesOutstandingRequestsThenRefusesNewOnes)
{
    std::vector<QCoro::Task<std::int64_t>> outstanding;
    for (int i = 0; i < 20; ++i) {
        // Nothing is awaited here, so the requests can pile up before the close. The index is
        // captured by value since the loop moves on before the worker reads it.
        outstanding.push_back(db.run([i](Connection &c) {
            c.execute("INSERT INTO t(ticket) VALUES(?)", i);
            return c.lastInsertRowId();
        }));
    }
    auto closing = db.close();
    // The database counts as closed as soon as close is called, even while earlier requests are
    // still to finish.
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(runToEnd(std::move(closing)));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(runToEnd(std::move(outstanding[i])), i + 1);

    const SqliteError refused = sqliteErrorOf(db.run([](Connection &) { return 1; }));
    EXPECT_EQ(refused.code(), SQLITE_MISUSE);
    EXPECT_EQ(refused.message(), QStringLiteral("database is closed"));
    EXPECT_TRUE(runToEnd(db.close())) << "closing again is harmless";
}

TEST(DatabaseClose, TimeOutDropsQueuedRequestsAndInterruptsTheRunningOne)
{
    // Time for the close comes from this scheduler, so the two seconds pass only when the test
    // advances it.
    VirtualScheduler scheduler;
    Database db(scheduler);
    runToEnd(db.open(QStringLiteral(":memory:")));

    std::atomic<bool> started{false};
    // The recursive query has no end condition, so nothing but an interrupt can finish it.
    auto endless = db.run([&started](Connection &c) {
        started = true;
        return c.queryValue<std::int64_t>(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n");
    });
    auto queued = db.run([](Connection &) { return 1; });
    // Makes sure the endless query is the one running and the other still queued; otherwise the
    // two error checks below could get each other's outcome.
    waitUntil(started);

    auto closing = db.close(2s);
    scheduler.advance(1s);
    EXPECT_FALSE(queued.isReady()) << "nothing is dropped before the time-out";
    scheduler.advance(1s);

    // False reports that the close ran into its time-out, in contrast to the true of an orderly
    // one.
    EXPECT_FALSE(runToEnd(std::move(closing)));
    EXPECT_EQ(sqliteErrorOf(std::move(endless)).code(), SQLITE_INTERRUPT);
    EXPECT_EQ(sqliteErrorOf(std::move(queued)).message(), QStringLiteral("database is closed"));
}

TEST(DatabaseLifetime, DestroyingLetsTheRunningRequestFinishAndFailsTheRest)
{
    auto db = std::make_unique<Database>();
    runToEnd(db->open(QStringLiteral(":memory:")));
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    auto running = db->run([&](Connection &c) {
        started = true;
        waitUntil(release);
        return *c.queryValue<int>("SELECT 7");
    });
    auto queued = db->run([](Connection &) { return 1; });
    auto queuedBatch = db->batch([](Connection &) {});
    waitUntil(started);

    // The release comes from another thread because destroying the database may block this one
    // until the running request is done.
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        release = true;
    });
    db.reset();
    releaser.join();

    // The tasks outlive the database: the finished one still yields its value and the queued ones
    // carry an error.
    EXPECT_EQ(runToEnd(std::move(running)), 7);
    EXPECT_EQ(sqliteErrorOf(std::move(queued)).message(), QStringLiteral("database is closed"));
    EXPECT_EQ(sqliteErrorOf(std::move(queuedBatch)).message(), QStringLiteral("database is closed"));
}

TEST(DatabaseOpen, OpensOnTheWorkerWithTheGivenSettings)
{
    QTemporaryDir dir;
    Database db;
    ConnectionSettings settings;
    // Only this setting is changed; WAL and foreign keys are expected to be on by default.
    settings.secureDelete = false;
    runToEnd(db.open(dir.filePath(QStringLiteral("user.db")), settings));
    EXPECT_TRUE(db.isOpen());
    const auto applied = runToEnd(db.run([](Connection &c) {
        return c.journalMode() == QStringLiteral("wal") && !c.secureDelete() && c.foreignKeys();
    }));
    EXPECT_TRUE(applied);
    // A database opens once, and a second open is refused even for a different file.
    EXPECT_EQ(sqliteErrorOf(db.open(dir.filePath(QStringLiteral("other.db")))).code(), SQLITE_MISUSE);
}

TEST(DatabaseOpen, FailuresReachTheOpenerAndLaterRequests)
{
    Database neverOpened;
    EXPECT_EQ(sqliteErrorOf(neverOpened.run([](Connection &) { return 1; })).message(),
              QStringLiteral("database is not open"));

    QTemporaryDir dir;
    Database db;
    auto opening = db.open(dir.filePath(QStringLiteral("missing/dir/user.db")));
    // Made before the open has reported back. It fails with its own "not open" message, while the
    // SQLite code goes to the opener alone.
    auto queued = db.run([](Connection &) { return 1; });
    EXPECT_EQ(sqliteErrorOf(std::move(opening)).code(), SQLITE_CANTOPEN);
    EXPECT_EQ(sqliteErrorOf(std::move(queued)).message(), QStringLiteral("database is not open"));
    // After a failed open there is nothing to wait for, and the close still reports success.
    EXPECT_TRUE(runToEnd(db.close()));
}

} // namespace
