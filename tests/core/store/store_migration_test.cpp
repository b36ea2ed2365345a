/*
 * Builds store files as earlier schema versions left them, opens them with the current code and
 * checks the tables and values that come out. oldFile starts from the first entity_rows table,
 * adds what later versions brought and sets user_version last; openAndClose then runs the upgrade.
 * Broken upgrades are produced with the beforeSchemaStep hook, which throws ahead of a named step.
 * The results are read over separate connections once the upgrading database is closed.
 */
#include "core/store/store_schema.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using testing::StoreFileTest;

// entity_rows as the first release wrote it.
constexpr const char *kEntityRowsV1 =
    R"(CREATE TABLE "entity_rows" ("type" TEXT NOT NULL, "id" TEXT NOT NULL, "data" TEXT NOT NULL, )"
    R"("version" INTEGER NULL, "fill" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("type", "id"));)";

class StoreMigrationTest : public StoreFileTest {
protected:
    // A file of `version`: entity_rows of version 1 plus what versions 2 to 4 added.
    QString oldFile(int version, const std::vector<std::string> &extraSql = {})
    {
        // The name is the same on each call, so a test that builds several files must remove the
        // earlier one first, or creating the tables fails.
        const QString file = path(QStringLiteral("u_old.sqlite"));
        Connection connection(file);
        connection.exec(kEntityRowsV1);
        // These tables come from the current definitions, unlike entity_rows, which is spelled out
        // above. A column added to one of them later would appear in the old files as well.
        connection.exec(createTableSql(collectionMetaTable()).toStdString());
        connection.exec(createTableSql(outboxTable()).toStdString());
        if (version >= 2) {
            // server_version is left out, because adding it is the upgrade's work even for a file
            // of version 4.
            for (const auto name : {"pending", "base", "server", "hidden", "local", "gone"})
                connection.exec("ALTER TABLE entity_rows ADD COLUMN " +
                                columnDefinitionSql(entityRowsTable().column(name)).toStdString());
            connection.exec(createTableSql(conflictsTable()).toStdString());
        }
        if (version >= 3)
            connection.exec(createTableSql(syncStateTable()).toStdString());
        if (version >= 4)
            connection.exec(createTableSql(calendarWindowsTable()).toStdString());
        // The extra statements run once the tables of that version exist, so they may insert into
        // them or alter them.
        for (const auto &sql : extraSql)
            connection.exec(sql);
        connection.exec("PRAGMA user_version = " + std::to_string(version));
        return file;
    }

    // The filter hides SQLite's own objects, such as the automatic indexes behind primary keys.
    // There is no filter on the kind of object, so an index with a name of its own would appear in
    // the list too.
    static std::vector<std::string> tableNames(const QString &file)
    {
        Connection connection(file);
        Statement statement =
            connection.prepare("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
        std::vector<std::string> names;
        while (statement.step())
            names.push_back(statement.column<std::string>(0));
        return names;
    }

    // The current schema, compared column by column (added columns go to the end of a table, so
    // entity_rows is compared as a set).
    void expectCurrentSchema(const QString &file)
    {
        EXPECT_EQ(userVersion(file), kStoreSchemaVersion);
        EXPECT_EQ(tableNames(file),
                  (std::vector<std::string>{"calendar_windows", "collection_meta", "conflicts", "entity_rows",
                                            "outbox", "share_inbox", "sync_state"}));
        for (const StoreTable *table : storeTables()) {
            auto actual = columnsOf(file, table->name);
            auto expected = expectedColumns(*table);
            std::sort(actual.begin(), actual.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(actual, expected) << table->name;
        }
    }

    // The outer optional is empty when no row matched and the inner one when the column is NULL.
    // Both become nullopt here, so a caller cannot tell a missing row from a NULL.
    template <typename T> static std::optional<T> value(const QString &file, const char *sql)
    {
        Connection connection(file);
        return connection.queryValue<std::optional<T>>(sql).value_or(std::nullopt);
    }
};

TEST_F(StoreMigrationTest, VersionFourGainsServerVersionFilledFromTheServerCopies)
{
    struct Case {
        const char *id;
        const char *server; // nullptr: no server copy
        std::optional<qint64> expected;
    };
    // Only a JSON number in an object's "version" counts, so the string "7" gives nothing.
    // Fractions are cut towards zero: 7.9 becomes 7 and -2.5 becomes -2, where rounding down would
    // give -3. 1e300 does not fit a 64-bit integer and is left empty instead of being clamped.
    const std::vector<Case> cases{
        {"int", R"({"version": 7})", 7},
        {"fraction", R"({"version": 7.9})", 7},
        {"negative fraction", R"({"version": -2.5})", -2},
        {"string", R"({"version": "7"})", std::nullopt},
        {"invalid json", R"({"version": 7)", std::nullopt},
        {"array", R"([7])", std::nullopt},
        {"no version", R"({"title": "x"})", std::nullopt},
        {"huge", R"({"version": 1e300})", std::nullopt},
        {"no server copy", nullptr, std::nullopt},
    };
    std::vector<std::string> inserts;
    for (const auto &c : cases) {
        // The JSON samples contain no single quote, so they can be placed between SQL quotes as
        // they are.
        const std::string server = c.server ? "'" + std::string(c.server) + "'" : "NULL";
        inserts.push_back("INSERT INTO entity_rows (type, id, data, version, server) VALUES ('task', '" +
                          std::string(c.id) + "', '{}', 3, " + server + ")");
    }
    const QString file = oldFile(4, inserts);
    const auto before = columnsOf(file, "entity_rows");

    openAndClose(file);

    auto after = columnsOf(file, "entity_rows");
    ASSERT_EQ(after.size(), before.size() + 1);
    // SQLite appends an added column, so the new one must be last.
    EXPECT_EQ(after.back(), "server_version INTEGER 0 -");
    expectCurrentSchema(file);
    Connection connection(file);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        Statement statement =
            connection.prepare("SELECT server_version, version FROM entity_rows WHERE id = ?");
        statement.bindAll(c.id);
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.column<std::optional<qint64>>(0), c.expected);
        EXPECT_EQ(statement.column<qint64>(1), 3) << "the row's own version is kept";
    }
}

TEST_F(StoreMigrationTest, VersionOneWithAPendingColumnKeepsItsValues)
{
    // SQLite refuses to add a column that exists already, so the upgrade has to notice "pending"
    // and add only the others. Row a must still hold 3 afterwards.
    const QString file =
        oldFile(1, {"ALTER TABLE entity_rows ADD COLUMN \"pending\" INTEGER NOT NULL DEFAULT 0",
                    "INSERT INTO entity_rows (type, id, data, pending) VALUES ('task', 'a', '{}', 3)",
                    "INSERT INTO entity_rows (type, id, data) VALUES ('note', 'b', '{}')",
                    "INSERT INTO outbox (op_id, idempotency_key, kind, endpoint, method, "
                    "created_at) VALUES ('op', 'k', 'x', '/x', 'POST', 5)"});
    openAndClose(file);

    expectCurrentSchema(file);
    EXPECT_EQ(value<qint64>(file, "SELECT pending FROM entity_rows WHERE id = 'a'"), 3);
    // A NULL in any of the four columns would make the whole sum NULL, so a result of 0 also shows
    // that each of them received its default.
    EXPECT_EQ(value<qint64>(file, "SELECT pending + hidden + local + gone FROM entity_rows WHERE id = 'b'"),
              0);
    EXPECT_EQ(value<qint64>(file, "SELECT COUNT(*) FROM outbox"), 1);
}

TEST_F(StoreMigrationTest, InterruptedUpgradeCompletesOnTheNextOpen)
{
    // These names must match the text the upgrade passes to the hook. A name that matched no step
    // would let the upgrade finish, and the expected exception would not come.
    const std::vector<std::string> failingSteps{"add column pending",
                                                "add column hidden",
                                                "create table conflicts",
                                                "create table sync_state",
                                                "create table calendar_windows",
                                                "add column server_version",
                                                "backfill server_version",
                                                "create table share_inbox"};
    for (const auto &failingStep : failingSteps) {
        SCOPED_TRACE(failingStep);
        const QString file = oldFile(1, {"INSERT INTO entity_rows (type, id, data, version) VALUES "
                                         "('task', 't', '{\"version\": 4}', 4)"});
        {
            LocalDatabaseOptions options;
            // The name is captured by value because the hook is kept in the options and called
            // later, while statements run.
            options.beforeSchemaStep = [failingStep](std::string_view step) {
                if (step == failingStep)
                    throw std::runtime_error("injected failure");
            };
            // Opening does not report the failure itself; it surfaces at the statements that
            // follow.
            const auto database = openLocalDatabase(file, options);
            // Every statement fails while the upgrade does, and the upgrade is tried again each time.
            for (int attempt = 0; attempt < 2; ++attempt)
                EXPECT_THROW(testing::runToEnd(database->execute(QStringLiteral("SELECT 1"))),
                             std::runtime_error);
            testing::runToEnd(database->close());
        }
        EXPECT_EQ(userVersion(file), 1) << "the old number stays after a failed step";

        // A server copy that arrived before the retry is picked up by the repeated backfill.
        const bool backfillFailed = failingStep == "backfill server_version";
        // This update is possible only here: after an earlier failure the server column may not
        // exist yet. It gives the row a server version of 5 to pick up. In the other rounds server
        // stays NULL, so server_version must stay empty although the row's own version is 4.
        if (backfillFailed)
            Connection(file).exec("UPDATE entity_rows SET server = '{\"version\": 5}'");
        openAndClose(file);
        expectCurrentSchema(file);
        EXPECT_EQ(value<qint64>(file, "SELECT version FROM entity_rows WHERE id = 't'"), 4);
        EXPECT_EQ(value<qint64>(file, "SELECT server_version FROM entity_rows WHERE id = 't'"),
                  backfillFailed ? std::optional<qint64>(5) : std::nullopt);
        QFile::remove(file);
        // A leftover log must not lie beside the next round's database, which is created under the
        // same name.
        QFile::remove(file + "-wal");
        QFile::remove(file + "-shm");
    }
}

} // namespace
} // namespace quellory
