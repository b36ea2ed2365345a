/*
 * Exercises a connection against real SQLite databases, in memory where possible and in temporary
 * files where locking or journaling needs them. Failures are captured as error objects, whose
 * codes, SQL text and message are then compared. The later tests open two connections on one file:
 * one holds a write transaction while the other reads or waits. Timing checks use lower bounds
 * only, so a slow machine does not fail them.
 */
#include "platform/sqlite/connection.h"
#include "tests/platform/sqlite/sqlite_test_support.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;
using quellory::testing::sqliteErrorOf;

namespace {

TEST(ConnectionErrors, ConstraintViolationsCarryExtendedCodesAndNoBoundValues)
{
    Connection db(QStringLiteral(":memory:"));
    // SQLite enforces foreign keys per connection and only when asked, so without this the last
    // case below would insert its row.
    db.setForeignKeys(true);
    db.exec("CREATE TABLE parent(id INTEGER PRIMARY KEY);"
            "CREATE TABLE items(id TEXT PRIMARY KEY, code TEXT UNIQUE, name TEXT NOT NULL,"
            "                   qty INTEGER CHECK(qty >= 0), parent INTEGER REFERENCES parent(id));"
            "INSERT INTO parent VALUES(1);"
            "INSERT INTO items VALUES('a', 'c1', 'first', 1, 1);");
    const char *insert = "INSERT INTO items VALUES(?, ?, ?, ?, ?)";
    const QString secret = QStringLiteral("secret-token-123");

    struct Case {
        const char *name;
        std::function<void()> insert;
        int extendedCode;
    };
    // Each row breaks exactly one constraint and keeps the other columns valid, so the extended
    // code is unambiguous. The secret is bound in every row, as the code in the first and as the
    // id in the rest, which gives the search in what() something to find if values leaked.
    const std::vector<Case> cases = {
        {"primary key", [&] { db.execute(insert, "a", secret, "n", 1, 1); }, SQLITE_CONSTRAINT_PRIMARYKEY},
        {"unique", [&] { db.execute(insert, secret, "c1", "n", 1, 1); }, SQLITE_CONSTRAINT_UNIQUE},
        {"not null", [&] { db.execute(insert, secret, "c2", nullptr, 1, 1); }, SQLITE_CONSTRAINT_NOTNULL},
        {"check", [&] { db.execute(insert, secret, "c2", "n", -1, 1); }, SQLITE_CONSTRAINT_CHECK},
        {"foreign key", [&] { db.execute(insert, secret, "c2", "n", 1, 99); }, SQLITE_CONSTRAINT_FOREIGNKEY},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SqliteError error = sqliteErrorOf(c.insert);
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT);
        EXPECT_EQ(error.extendedCode(), c.extendedCode);
        EXPECT_EQ(error.sql(), QString::fromLatin1(insert));
        EXPECT_FALSE(error.message().isEmpty());
        EXPECT_EQ(std::string(error.what()).find(secret.toStdString()), std::string::npos);
    }
    // Just the seeded row is left, so no failed insert stored anything.
    EXPECT_EQ(db.queryValue<int>("SELECT count(*) FROM items"), 1);
}

TEST(ConnectionErrors, SyntaxScriptAndOpenFailuresAreReported)
{
    Connection db(QStringLiteral(":memory:"));
    const SqliteError syntax = sqliteErrorOf([&] { db.prepare("SELEC 1"); });
    EXPECT_EQ(syntax.code(), SQLITE_ERROR);
    EXPECT_EQ(syntax.sql(), QStringLiteral("SELEC 1"));
    EXPECT_TRUE(syntax.message().contains(QStringLiteral("syntax error")));
    EXPECT_TRUE(std::string(syntax.what()).find("SELEC 1") != std::string::npos);

    // The first statement succeeds and the second fails on the table it created, so the error
    // comes from the middle of a script.
    const SqliteError script = sqliteErrorOf([&] { db.exec("CREATE TABLE t(x); CREATE TABLE t(x);"); });
    EXPECT_EQ(script.code(), SQLITE_ERROR);
    EXPECT_TRUE(script.message().contains(QStringLiteral("already exists")));

    QTemporaryDir dir;
    // SQLite can create a database file but not its directories, so opening this path fails.
    const QString missing = dir.filePath(QStringLiteral("no/such/dir/db.sqlite"));
    EXPECT_EQ(sqliteErrorOf([&] { Connection bad(missing); }).code(), SQLITE_CANTOPEN);
    EXPECT_EQ(sqliteErrorOf([&] {
                  // Read-only mode does not create files, so an absent one is an error even though
                  // its directory exists.
                  Connection readOnly(dir.filePath(QStringLiteral("absent.db")), SQLITE_OPEN_READONLY);
              }).code(),
              SQLITE_CANTOPEN);
}

TEST(Connection, ReportsRowIdsAndChanges)
{
    Connection db(QStringLiteral(":memory:"));
    db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, v INTEGER)");
    EXPECT_EQ(db.execute("INSERT INTO t(v) VALUES(?), (?), (?)", 1, 2, 3), 3);
    EXPECT_EQ(db.lastInsertRowId(), 3);
    // The values are 1, 2 and 3, so two rows match and become 3 and 4.
    EXPECT_EQ(db.execute("UPDATE t SET v = v + 1 WHERE v >= ?", 2), 2);
    EXPECT_EQ(db.execute("DELETE FROM t WHERE v > ?", 100), 0);
    // Three inserted, two updated and none deleted add up to 5.
    EXPECT_EQ(db.totalChanges(), 5);
    EXPECT_EQ(db.queryValue<int>("SELECT v FROM t WHERE id = ?", 99), std::nullopt);
}

TEST(Connection, ConfigureAppliesEverySetting)
{
    QTemporaryDir dir;
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        // Each pass has its own file, settings-1.db and settings-0.db. WAL mode is stored in the
        // file, so a shared one would start the second pass already in it.
        Connection db(dir.filePath(QStringLiteral("settings-%1.db").arg(flag)));
        ConnectionSettings settings;
        settings.walJournal = flag;
        settings.synchronous = flag ? Synchronous::Normal : Synchronous::Full;
        settings.secureDelete = flag;
        settings.foreignKeys = flag;
        db.configure(settings);
        EXPECT_EQ(db.journalMode(), flag ? QStringLiteral("wal") : QStringLiteral("delete"));
        EXPECT_EQ(db.synchronous(), flag ? Synchronous::Normal : Synchronous::Full);
        EXPECT_EQ(db.secureDelete(), flag);
        EXPECT_EQ(db.foreignKeys(), flag);
    }
    Connection memory(QStringLiteral(":memory:"));
    EXPECT_FALSE(memory.enableWal()) << "an in-memory database cannot use write-ahead logging";
}

TEST(Connection, WalLetsReadersSeeTheLastCommitWhileAWriterIsOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wal.db"));
    Connection writer(path);
    ASSERT_TRUE(writer.enableWal());
    writer.exec("CREATE TABLE t(v INTEGER); INSERT INTO t VALUES(1);");
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));

    Connection reader(path);
    // With no waiting allowed, a reader blocked by the writer would fail at once instead of hiding
    // the block behind a delay.
    reader.setBusyTimeout(0ms);
    EXPECT_EQ(reader.journalMode(), QStringLiteral("wal")) << "WAL mode is stored in the file";

    // IMMEDIATE takes the write lock straight away, and the script leaves the transaction open so
    // that the reader can be checked against an uncommitted row.
    writer.exec("BEGIN IMMEDIATE; INSERT INTO t VALUES(2);");
    EXPECT_EQ(reader.queryValue<int>("SELECT count(*) FROM t"), 1);
    writer.exec("COMMIT");
    EXPECT_EQ(reader.queryValue<int>("SELECT count(*) FROM t"), 2);
}

TEST(Connection, BusyTimeoutWaitsForTheOtherWriter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.db"));
    Connection first(path);
    first.enableWal();
    first.exec("CREATE TABLE t(v INTEGER)");
    Connection second(path);

    first.exec("BEGIN IMMEDIATE");

    // Gives up after the time-out while the lock is held...
    second.setBusyTimeout(150ms);
    QElapsedTimer waited;
    waited.start();
    const SqliteError busy = sqliteErrorOf([&] { second.exec("BEGIN IMMEDIATE"); });
    EXPECT_EQ(busy.code(), SQLITE_BUSY);
    // The bound sits 10 ms under the time-out to allow for timer rounding.
    EXPECT_GE(waited.elapsed(), 140);

    // ...and gets the lock once the other writer commits within it.
    second.setBusyTimeout(10s);
    // The lock holder commits from another thread because this one is blocked inside the second
    // connection. Until the join, nothing else uses the first connection.
    std::thread committer([&] {
        std::this_thread::sleep_for(100ms);
        first.exec("COMMIT");
    });
    waited.restart();
    EXPECT_NO_THROW(second.exec("BEGIN IMMEDIATE; INSERT INTO t VALUES(1); COMMIT;"));
    committer.join();
    // The clock restarts after the thread was created, so part of its 100 ms may already be gone;
    // hence 90.
    EXPECT_GE(waited.elapsed(), 90);
    EXPECT_EQ(first.queryValue<int>("SELECT count(*) FROM t"), 1);
}

} // namespace
