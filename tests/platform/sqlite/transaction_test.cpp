/*
 * Opens transactions, ends them by commit, rollback, scope exit or exception, and reads the table
 * to see which inserts stayed. A Transaction opened inside another on the same connection becomes
 * a savepoint, so its rows last only if the outer one commits too. The lock test needs two
 * connections to one file on disk.
 */
#include "platform/sqlite/transaction.h"
#include "tests/platform/sqlite/sqlite_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quellory;
using namespace std::chrono_literals;
using quellory::testing::sqliteErrorOf;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override { db.exec("CREATE TABLE t(v INTEGER)"); }
    // A count is never negative, so -1 can only mean that the query gave no value.
    int rows() { return db.queryValue<int>("SELECT count(*) FROM t").value_or(-1); }
    void insert(int v) { db.execute("INSERT INTO t VALUES(?)", v); }

    Connection db{QStringLiteral(":memory:")};
};

TEST_F(TransactionTest, CommitKeepsAndEverythingElseRollsBack)
{
    {
        Transaction transaction(db);
        insert(1);
        transaction.commit();
        EXPECT_FALSE(transaction.isActive());
    }
    {
        // Without a commit, the destructor rolls row 2 back.
        Transaction transaction(db);
        insert(2);
    }
    try {
        Transaction transaction(db);
        insert(3);
        // Unwinding destroys the transaction before the handler runs, which takes row 3 away.
        throw std::runtime_error("failed half-way");
    } catch (const std::runtime_error &) {
    }
    {
        Transaction transaction(db);
        insert(4);
        transaction.rollback();
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(TransactionTest, FinishingTwiceIsAnError)
{
    Transaction transaction(db);
    transaction.commit();
    // Once finished, a transaction accepts neither call, whichever way it ended.
    EXPECT_EQ(sqliteErrorOf([&] { transaction.commit(); }).code(), SQLITE_MISUSE);
    EXPECT_EQ(sqliteErrorOf([&] { transaction.rollback(); }).code(), SQLITE_MISUSE);
}

TEST_F(TransactionTest, NestedTransactionsAreSavepoints)
{
    {
        Transaction outer(db);
        insert(1);
        {
            Transaction inner(db);
            EXPECT_TRUE(inner.isSavepoint());
            insert(2);
        } // rolled back alone
        {
            Transaction inner(db);
            insert(3);
            inner.commit();
        }
        EXPECT_TRUE(db.inTransaction());
        outer.commit();
    }
    // Rows 1 and 3 stay and the inner rollback removed 2, so the sum is 4.
    EXPECT_EQ(db.queryValue<int>("SELECT sum(v) FROM t"), 4);

    {
        Transaction outer(db);
        Transaction inner(db);
        insert(10);
        inner.commit();
    } // the outer rollback takes the released savepoint with it
    // Had the inner commit been final, the sum would be 14.
    EXPECT_EQ(db.queryValue<int>("SELECT sum(v) FROM t"), 4);
}

TEST(TransactionKinds, ImmediateTakesTheWriteLockAtOnceDeferredWaits)
{
    // Declared first, so it is removed last, after both connections have closed the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.db"));
    Connection first(path);
    first.enableWal();
    first.exec("CREATE TABLE t(v INTEGER)");
    Connection second(path);
    // With no waiting time, a lock conflict is reported at once as SQLITE_BUSY.
    second.setBusyTimeout(0ms);

    struct Case {
        TransactionKind kind;
        bool otherWriterBlocked;
    };
    for (const auto &c : {Case{TransactionKind::Immediate, true}, Case{TransactionKind::Exclusive, true},
                          Case{TransactionKind::Deferred, false}}) {
        SCOPED_TRACE(int(c.kind));
        // Rolled back at the end of each round, which frees the lock for the next kind.
        Transaction transaction(first, c.kind);
        if (c.otherWriterBlocked) {
            EXPECT_EQ(sqliteErrorOf([&] { second.exec("BEGIN IMMEDIATE"); }).code(), SQLITE_BUSY);
        } else {
            // A deferred BEGIN takes no lock until its first read or write, so the other
            // connection can become the writer.
            EXPECT_NO_THROW(second.exec("BEGIN IMMEDIATE; ROLLBACK;"));
        }
    }
}

} // namespace
