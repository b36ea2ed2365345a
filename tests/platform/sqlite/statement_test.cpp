/*
 * Sends C++ values through prepared SQLite statements and reads them back, checking storage class,
 * value, range limits and the difference between NULL and empty. A value is bound by index or
 * name, step() moves to a row, and column() converts what the row holds. gtest builds a new
 * fixture for each test, so no table, cached statement or cache capacity carries over from one to
 * the next. Refusals are caught with sqliteErrorOf and compared by SQLite result code. The later
 * tests cover the connection's cache of idle statements, what prepare accepts, and statements that
 * outlive their connection.
 */
#include "platform/sqlite/connection.h"
#include "tests/platform/sqlite/sqlite_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace quellory;
using quellory::testing::sqliteErrorOf;

namespace {

class StatementTest : public ::testing::Test {
protected:
    // SQLite gives each ":memory:" connection a database of its own, which is gone when the
    // connection closes.
    Connection db{QStringLiteral(":memory:")};
};

// One value to bind and what SQLite must report for it. The call is wrapped in a function so that
// each case picks its bind overload from the value's real type.
struct BindCase {
    const char *name;
    std::function<void(Statement &)> bind;
    const char *storageClass;
    const char *literal; // quote() of the stored value
};

TEST_F(StatementTest, EachTypeBindsWithItsStorageClassAndValue)
{
    // A default QString is null in Qt's sense, yet must arrive as empty text and not as SQL NULL.
    // The uint32 maximum, 4294967295, would show up as -1 if it went through a 32-bit signed int.
    // The blob states its length of 2 because its first byte is zero, where QByteArray would
    // otherwise stop reading.
    const std::vector<BindCase> cases = {
        {"nullptr", [](Statement &s) { s.bind(1, nullptr); }, "null", "NULL"},
        {"nullopt", [](Statement &s) { s.bind(1, std::nullopt); }, "null", "NULL"},
        {"empty optional", [](Statement &s) { s.bind(1, std::optional<QString>()); }, "null", "NULL"},
        {"filled optional", [](Statement &s) { s.bind(1, std::optional<int>(5)); }, "integer", "5"},
        {"bool", [](Statement &s) { s.bind(1, true); }, "integer", "1"},
        {"int", [](Statement &s) { s.bind(1, 42); }, "integer", "42"},
        {"int64 min", [](Statement &s) { s.bind(1, std::numeric_limits<std::int64_t>::min()); }, "integer",
         "-9223372036854775808"},
        {"uint32 max", [](Statement &s) { s.bind(1, std::numeric_limits<std::uint32_t>::max()); }, "integer",
         "4294967295"},
        {"double", [](Statement &s) { s.bind(1, 1.5); }, "real", "1.5"},
        {"QString", [](Statement &s) { s.bind(1, QStringLiteral("it's")); }, "text", "'it''s'"},
        {"empty QString", [](Statement &s) { s.bind(1, QString()); }, "text", "''"},
        {"QStringView", [](Statement &s) { s.bind(1, QStringView(u"view")); }, "text", "'view'"},
        {"QByteArray", [](Statement &s) { s.bind(1, QByteArray("bytes")); }, "text", "'bytes'"},
        {"std::string", [](Statement &s) { s.bind(1, std::string("std")); }, "text", "'std'"},
        {"literal", [](Statement &s) { s.bind(1, "literal"); }, "text", "'literal'"},
        {"blob", [](Statement &s) { s.bind(1, Blob{QByteArray("\x00\xff", 2)}); }, "blob", "X'00FF'"},
        {"empty blob", [](Statement &s) { s.bind(1, Blob{}); }, "blob", "X''"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both functions read ?1, so a single bind feeds them. SQLite itself names the stored type
        // and value, which keeps the result apart from how column() converts numbers or blobs.
        Statement statement = db.prepare("SELECT typeof(?1), quote(?1)");
        c.bind(statement);
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.column<std::string>(0), c.storageClass);
        EXPECT_EQ(statement.column<std::string>(1), c.literal);
    }
}

TEST_F(StatementTest, TextIsStoredVerbatimNeverAsSql)
{
    db.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)");
    // The first text would end the string literal and drop the table if it were pasted into the
    // statement. The fourth looks like parameters of each style. The last has a zero character
    // inside, so a bind that measured the text up to the first zero would store just "nul".
    const std::vector<QString> hostile = {
        QStringLiteral("'); DROP TABLE notes; --"),
        QStringLiteral("a; b; c;"),
        QStringLiteral("\"double\" and 'single' quotes"),
        QStringLiteral("?1 :body @body $body ?"),
        QStringLiteral("line\nbreak\ttab \\ backslash"),
        QString::fromUtf8("emoji \xF0\x9F\x98\x80 and accents \xC3\xA9"),
        QString(QStringLiteral("nul") + QChar(0) + QStringLiteral("inside")),
    };
    for (const auto &text : hostile)
        db.execute("INSERT INTO notes(body) VALUES(?)", text);

    // The table would be missing from sqlite_master, and the count 0, if the first text had run as
    // SQL.
    EXPECT_EQ(db.queryValue<int>("SELECT count(*) FROM sqlite_master WHERE name = 'notes'"), 1);
    // The ids grow with each insert, so this order matches the order of the list.
    Statement rows = db.prepare("SELECT body FROM notes ORDER BY id");
    for (const auto &text : hostile) {
        ASSERT_TRUE(rows.step());
        EXPECT_EQ(rows.column<QString>(0), text);
        // The raw bytes are compared too, with their length, so text cut at the zero character
        // fails here.
        EXPECT_EQ(rows.column<QByteArray>(0), text.toUtf8());
    }
    // A further row would mean that one of the texts was stored as more than one value.
    EXPECT_FALSE(rows.step());
}

TEST_F(StatementTest, NullAndEmptyReadDifferently)
{
    // The first row is NULL throughout; the second holds the empty or zero value of each type,
    // which must not be mistaken for NULL.
    db.exec("CREATE TABLE t(text TEXT, number INTEGER, real REAL, data BLOB);"
            "INSERT INTO t VALUES(NULL, NULL, NULL, NULL);"
            "INSERT INTO t VALUES('', 0, 0.0, X'');");
    Statement rows = db.prepare("SELECT text, number, real, data FROM t ORDER BY rowid");

    ASSERT_TRUE(rows.step());
    EXPECT_TRUE(rows.isNull(0));
    EXPECT_EQ(rows.column<std::optional<QString>>(0), std::nullopt);
    EXPECT_TRUE(rows.column<QString>(0).isNull());
    EXPECT_EQ(rows.column<std::optional<std::int64_t>>(1), std::nullopt);
    // A plain type has no way to say NULL: the integer reads as 0, the same as in the second row.
    // A caller who must tell them apart needs std::optional or isNull().
    EXPECT_EQ(rows.column<std::int64_t>(1), 0);
    EXPECT_EQ(rows.column<std::optional<double>>(2), std::nullopt);
    EXPECT_EQ(rows.column<std::optional<Blob>>(3), std::nullopt);
    EXPECT_TRUE(rows.column<QByteArray>(3).isNull());

    ASSERT_TRUE(rows.step());
    EXPECT_FALSE(rows.isNull(0));
    // Qt compares a null and an empty QString as equal, so isNull() has to be checked on its own;
    // EXPECT_EQ would accept either.
    const QString empty = rows.column<QString>(0);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(rows.column<std::optional<QString>>(0), QString());
    EXPECT_EQ(rows.column<std::optional<std::int64_t>>(1), 0);
    EXPECT_EQ(rows.column<std::optional<double>>(2), 0.0);
    const QByteArray emptyBlob = rows.column<QByteArray>(3);
    EXPECT_FALSE(emptyBlob.isNull());
    EXPECT_TRUE(emptyBlob.isEmpty());
}

TEST_F(StatementTest, ColumnsReadByName)
{
    Statement statement = db.prepare("SELECT 7 AS id, 'Inbox' AS title, NULL AS color, 2.5 AS weight");
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.column<int>("id"), 7);
    EXPECT_EQ(statement.column<QString>("title"), QStringLiteral("Inbox"));
    EXPECT_TRUE(statement.isNull("color"));
    EXPECT_EQ(statement.column<std::optional<QString>>("color"), std::nullopt);
    EXPECT_DOUBLE_EQ(statement.column<double>("weight"), 2.5);
    EXPECT_EQ(statement.columnName(1), QStringLiteral("title"));

    // An unknown name throws instead of reading as NULL, and the message carries the name that was
    // asked for.
    const SqliteError error = sqliteErrorOf([&] { statement.column<int>("missing"); });
    EXPECT_EQ(error.code(), SQLITE_RANGE);
    EXPECT_TRUE(error.message().contains(QStringLiteral("missing")));
}

TEST_F(StatementTest, ParametersBindByNameInEveryPrefixStyle)
{
    for (const char *sql : {"SELECT :id", "SELECT @id", "SELECT $id"}) {
        SCOPED_TRACE(sql);
        // "SELECT " is 7 characters long, so sql + 7 is the parameter with its prefix, such as
        // ":id". Both that form and the bare "id" must find it.
        for (const char *name : {"id", sql + 7}) {
            Statement statement = db.prepare(sql);
            statement.bind(std::string_view(name), 7);
            ASSERT_TRUE(statement.step());
            EXPECT_EQ(statement.column<int>(0), 7);
        }
    }
    Statement statement = db.prepare("SELECT :id");
    // "idd" begins with the real name, so a lookup that compared only the first characters would
    // accept it.
    EXPECT_EQ(sqliteErrorOf([&] { statement.bind("idd", 1); }).code(), SQLITE_RANGE);
}

TEST_F(StatementTest, BindAllNeedsEveryParameter)
{
    Statement statement = db.prepare("SELECT ?1 + ?2");
    EXPECT_EQ(sqliteErrorOf([&] { statement.bindAll(1); }).code(), SQLITE_RANGE);
    EXPECT_EQ(sqliteErrorOf([&] { statement.bindAll(1, 2, 3); }).code(), SQLITE_RANGE);
    // The two refused calls, one value short and one too many, leave the statement usable: it
    // still takes 1 and 2 and yields 3.
    statement.bindAll(1, 2);
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.column<int>(0), 3);
}

TEST_F(StatementTest, ValuesThatDoNotFitAreRefused)
{
    // SQLite integers are signed 64-bit, so the largest uint64 has no place there and would turn
    // into -1 if it were simply cast.
    EXPECT_EQ(sqliteErrorOf([&] {
                  db.prepare("SELECT ?").bind(1, std::numeric_limits<std::uint64_t>::max());
              }).code(),
              SQLITE_RANGE);

    // 3000000000 is above the int maximum of 2147483647, and -5 is below zero, the least an
    // unsigned can hold.
    Statement statement = db.prepare("SELECT 3000000000, -5");
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(sqliteErrorOf([&] { statement.column<int>(0); }).code(), SQLITE_RANGE);
    EXPECT_EQ(sqliteErrorOf([&] { statement.column<unsigned>(1); }).code(), SQLITE_RANGE);
    // A refused read leaves the row in place, so the same column can be read again as a wider
    // type.
    EXPECT_EQ(statement.column<std::int64_t>(0), 3000000000);
    EXPECT_EQ(statement.column<int>(1), -5);
}

TEST_F(StatementTest, ResetRunsAgainWithNewBindings)
{
    Statement statement = db.prepare("SELECT ?1 * 2");
    for (int value : {1, 2, 3}) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
        // must come before the bind. On the first round there is nothing to undo.
        statement.reset();
        statement.bind(1, value);
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.column<int>(0), value * 2);
    }
}

TEST_F(StatementTest, CacheReusesIdleStatementsAndForgetsTheirValues)
{
    // Kept only to compare addresses later, which shows whether the same prepared statement came
    // back.
    sqlite3_stmt *first = nullptr;
    {
        Statement statement = db.prepare("SELECT ?1");
        first = statement.handle();
        statement.bind(1, QStringLiteral("secret"));
        ASSERT_TRUE(statement.step());
    }
    // Leaving the block gave the statement back to the cache, though it had been stepped to a row
    // and not run to its end.
    EXPECT_EQ(db.statementCacheSize(), 1u);

    Statement again = db.prepare("SELECT ?1");
    EXPECT_EQ(again.handle(), first);
    // Nothing is bound here on purpose: an unbound parameter reads as NULL, so any other value
    // would be left from the first use.
    ASSERT_TRUE(again.step());
    EXPECT_TRUE(again.isNull(0)) << "a reused statement must not keep the last user's values";

    // While one is in use, the same SQL gets its own statement.
    Statement concurrent = db.prepare("SELECT ?1");
    EXPECT_NE(concurrent.handle(), again.handle());

    Statement uncached = db.prepareUncached("SELECT 1");
    uncached = Statement();
    // The cache counts idle statements only. Two are still in use, and the uncached one is not
    // added when the assignment lets go of it.
    EXPECT_EQ(db.statementCacheSize(), 0u);
}

TEST_F(StatementTest, CacheKeepsOnlyItsCapacity)
{
    db.setStatementCacheCapacity(2);
    // Each temporary goes back to the cache as soon as its line ends, so the third one makes the
    // cache give up an entry.
    for (const char *sql : {"SELECT 1", "SELECT 2", "SELECT 3"})
        db.prepare(sql);
    EXPECT_EQ(db.statementCacheSize(), 2u);
    // A lower capacity takes effect at once, without waiting for the next statement to be
    // returned.
    db.setStatementCacheCapacity(1);
    EXPECT_EQ(db.statementCacheSize(), 1u);
}

TEST_F(StatementTest, PrepareTakesExactlyOneStatement)
{
    // Text after the first semicolon that holds another statement is refused, and the error
    // carries the whole SQL. A trailing comment is no statement and passes, while blank text is
    // refused because there is nothing to run.
    const SqliteError error = sqliteErrorOf([&] { db.prepare("SELECT 1; DROP TABLE x"); });
    EXPECT_EQ(error.code(), SQLITE_MISUSE);
    EXPECT_EQ(error.sql(), QStringLiteral("SELECT 1; DROP TABLE x"));
    EXPECT_NO_THROW(db.prepare("SELECT 1;  -- trailing comment\n"));
    EXPECT_EQ(sqliteErrorOf([&] { db.prepare("  "); }).code(), SQLITE_MISUSE);
}

TEST(StatementLifetime, StatementMayOutliveItsConnection)
{
    // Held by pointer so that it can be destroyed while both statements are alive. One is of the
    // cached kind, which normally goes back to the cache, and one is not.
    auto connection = std::make_unique<Connection>(QStringLiteral(":memory:"));
    Statement cached = connection->prepare("SELECT 1");
    Statement uncached = connection->prepareUncached("SELECT 2");
    connection.reset();
    // Destroying them now must neither touch the freed cache nor leak (checked under ASan).
}

} // namespace
