#include "core/store/local_database.h"
#include "core/store/store_row_readers.h"
#include "core/store/store_schema.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;
using testing::StoreFileTest;

TEST(StoreSchemaSql, CreateStatementsSpellEveryColumnKeyAndConstraint)
{
    const std::vector<std::pair<const StoreTable *, QString>> cases{
        {&entityRowsTable(),
         R"(CREATE TABLE IF NOT EXISTS "entity_rows" ("type" TEXT NOT NULL, "id" TEXT NOT NULL, "data" TEXT NOT NULL, )"
         R"("version" INTEGER NULL, "pending" INTEGER NOT NULL DEFAULT 0, "base" TEXT NULL, "server" TEXT NULL, )"
         R"("server_version" INTEGER NULL, "hidden" INTEGER NOT NULL DEFAULT 0 CHECK ("hidden" IN (0, 1)), )"
         R"("local" INTEGER NOT NULL DEFAULT 0 CHECK ("local" IN (0, 1)), )"
         R"("gone" INTEGER NOT NULL DEFAULT 0 CHECK ("gone" IN (0, 1)), "fill" INTEGER NOT NULL DEFAULT 0, )"
         R"(PRIMARY KEY ("type", "id"));)"},
        {&collectionMetaTable(),
         R"(CREATE TABLE IF NOT EXISTS "collection_meta" ("type" TEXT NOT NULL, "fetched_at" INTEGER NULL, )"
         R"("cursor" TEXT NULL, "complete" INTEGER NOT NULL DEFAULT 0 CHECK ("complete" IN (0, 1)), )"
         R"("horizon" TEXT NULL, "fill" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("type"));)"},
        {&outboxTable(),
         R"(CREATE TABLE IF NOT EXISTS "outbox" ("seq" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
         R"("op_id" TEXT NOT NULL UNIQUE, "idempotency_key" TEXT NOT NULL, "kind" TEXT NOT NULL, )"
         R"("endpoint" TEXT NOT NULL, "method" TEXT NOT NULL, "body" TEXT NULL, "created_at" INTEGER NOT NULL, )"
         R"("retry_count" INTEGER NOT NULL DEFAULT 0, )"
         R"("version_restamped" INTEGER NOT NULL DEFAULT 0 CHECK ("version_restamped" IN (0, 1)));)"},
        {&conflictsTable(),
         R"(CREATE TABLE IF NOT EXISTS "conflicts" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
         R"("entity_root" TEXT NOT NULL, "entity_id" TEXT NOT NULL, "endpoint" TEXT NOT NULL, )"
         R"("method" TEXT NOT NULL, "local" TEXT NOT NULL, "base" TEXT NULL, "server" TEXT NOT NULL, )"
         R"("created_at" INTEGER NOT NULL);)"},
        {&syncStateTable(),
         R"(CREATE TABLE IF NOT EXISTS "sync_state" ("key" TEXT NOT NULL, "value" TEXT NOT NULL, PRIMARY KEY ("key"));)"},
        {&calendarWindowsTable(),
         R"(CREATE TABLE IF NOT EXISTS "calendar_windows" ("window_key" TEXT NOT NULL, "events" TEXT NOT NULL, )"
         R"("seq" INTEGER NOT NULL, PRIMARY KEY ("window_key"));)"},
        {&shareInboxTable(),
         R"(CREATE TABLE IF NOT EXISTS "share_inbox" ("id" TEXT NOT NULL, "user_id" TEXT NOT NULL, )"
         R"("target" TEXT NOT NULL, "title" TEXT NOT NULL, "text" TEXT NOT NULL, "created_at" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("id"));)"},
    };
    ASSERT_EQ(storeTables().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].first->name));
        EXPECT_EQ(storeTables()[i], cases[i].first) << "creation order";
        EXPECT_EQ(createTableSql(*cases[i].first), cases[i].second);
    }
}

class LocalDatabaseTest : public StoreFileTest {
protected:
    void SetUp() override { m_db = openLocalDatabase(path(QStringLiteral("store/s_k/u_1.sqlite"))); }
    void TearDown() override { runToEnd(m_db->close()); }

    qint64 execute(const QString &sql, SqlParams params = {}) { return runToEnd(m_db->execute(sql, params)); }
    std::vector<SqlRow> select(const QString &sql, SqlParams params = {})
    {
        return runToEnd(m_db->select(sql, params));
    }

    std::shared_ptr<LocalDatabase> m_db;
};

TEST_F(LocalDatabaseTest, NewFileHasItsTablesTheDeclaredVersionAndTheConnectionSettings)
{
    const auto tables = select(
        QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    QStringList names;
    for (const auto &row : tables) {
        EXPECT_EQ(row.value("type").toString(), QStringLiteral("table")) << "no indexes";
        names << row.value("name").toString();
    }
    EXPECT_EQ(names, (QStringList{"entity_rows", "collection_meta", "outbox", "conflicts", "sync_state",
                                  "calendar_windows", "share_inbox"}));

    const auto settings = runToEnd(m_db->run([](Connection &connection) {
        return std::vector<QString>{
            connection.journalMode(),
            QString::number(*connection.queryValue<qint64>("PRAGMA user_version")),
            QString::number(*connection.queryValue<qint64>("PRAGMA busy_timeout")),
            QString::number(*connection.queryValue<qint64>("PRAGMA synchronous")),
            QString::number(*connection.queryValue<qint64>("PRAGMA secure_delete")),
        };
    }));
    EXPECT_EQ(settings,
              (std::vector<QString>{"wal", QString::number(kStoreSchemaVersion), "5000", "1", "1"}));
    for (const StoreTable *table : storeTables())
        EXPECT_EQ(columnsOf(m_db->file(), table->name), expectedColumns(*table)) << table->name;
}

TEST_F(LocalDatabaseTest, PartialEntityRowTakesTheDefaults)
{
    execute(QStringLiteral("INSERT INTO entity_rows (type, id, data) VALUES (?, ?, ?)"),
            {"task", "t1", "{}"});
    const auto rows = select(QStringLiteral("SELECT * FROM entity_rows"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(readEntityRow(rows[0]), (EntityRow{.type = "task", .id = "t1", .data = "{}"}));
}

TEST_F(LocalDatabaseTest, ConstraintsRefuseBadRowsAndChangeNothing)
{
    execute(QStringLiteral("INSERT INTO outbox (op_id, idempotency_key, kind, endpoint, method, created_at) "
                           "VALUES ('op1', 'k', 'createTask', '/tasks', 'POST', 1)"));
    const std::vector<QString> refused{
        "INSERT INTO entity_rows (type, id, data, hidden) VALUES ('task', 'a', '{}', 2)",
        "INSERT INTO entity_rows (type, id, data, local) VALUES ('task', 'b', '{}', 2)",
        "INSERT INTO entity_rows (type, id, data, gone) VALUES ('task', 'c', '{}', -1)",
        "INSERT INTO collection_meta (type, complete) VALUES ('task', 2)",
        "INSERT INTO outbox (op_id, idempotency_key, kind, endpoint, method, created_at, version_restamped) "
        "VALUES ('op2', 'k', 'x', '/x', 'PUT', 1, 2)",
        "INSERT INTO outbox (op_id, idempotency_key, kind, endpoint, method, created_at) "
        "VALUES ('op1', 'k', 'x', '/x', 'PUT', 1)",
        "INSERT INTO entity_rows (type, id, data) VALUES ('task', 'd', NULL)",
        "INSERT INTO sync_state (key, value) VALUES ('feed_cursor', NULL)",
    };
    for (const auto &sql : refused) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(execute(sql), SqliteError);
    }
    EXPECT_EQ(select(QStringLiteral("SELECT * FROM entity_rows")).size(), 0u);
    EXPECT_EQ(select(QStringLiteral("SELECT * FROM outbox")).size(), 1u);

    // A failing batch leaves nothing of its earlier statements.
    EXPECT_THROW(runToEnd(m_db->batch({
                     {QStringLiteral("INSERT INTO sync_state (key, value) VALUES (?, ?)"), {"a", "1"}},
                     {QStringLiteral("INSERT INTO sync_state (key, value) VALUES (?, ?)"), {"a", "2"}},
                 })),
                 SqliteError);
    EXPECT_EQ(select(QStringLiteral("SELECT * FROM sync_state")).size(), 0u);
}

TEST_F(LocalDatabaseTest, OutboxSequenceIsNeverReused)
{
    const QString insert =
        QStringLiteral("INSERT INTO outbox (op_id, idempotency_key, kind, endpoint, method, "
                       "created_at) VALUES (?, 'k', 'x', '/x', 'POST', 1)");
    execute(insert, {"op1"});
    execute(insert, {"op2"});
    execute(QStringLiteral("DELETE FROM outbox WHERE op_id = 'op2'"));
    execute(insert, {"op3"});
    const auto rows = select(QStringLiteral("SELECT * FROM outbox ORDER BY seq"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(readOutbox(rows[0]).seq, 1);
    EXPECT_EQ(readOutbox(rows[1]), (OutboxData{.seq = 3,
                                               .opId = "op3",
                                               .idempotencyKey = "k",
                                               .kind = "x",
                                               .endpoint = "/x",
                                               .method = "POST",
                                               .createdAt = 1}));
}

TEST_F(LocalDatabaseTest, CalendarKeepsTheThirtyTwoMostRecentlyWrittenWindows)
{
    for (int i = 1; i <= 32; ++i)
        runToEnd(m_db->writeCalendarWindow(QStringLiteral("w%1").arg(i), QStringLiteral("[%1]").arg(i)));
    runToEnd(
        m_db->writeCalendarWindow(QStringLiteral("w1"), QStringLiteral("[\"again\"]"))); // w1 is newest now
    runToEnd(m_db->writeCalendarWindow(QStringLiteral("w33"), QStringLiteral("[33]")));

    EXPECT_EQ(runToEnd(m_db->readCalendarWindow(QStringLiteral("w1"))), QStringLiteral("[\"again\"]"));
    EXPECT_EQ(runToEnd(m_db->readCalendarWindow(QStringLiteral("w2"))), std::nullopt) << "oldest evicted";
    EXPECT_EQ(runToEnd(m_db->readCalendarWindow(QStringLiteral("w3"))), QStringLiteral("[3]"));
    const auto rows = select(QStringLiteral("SELECT * FROM calendar_windows ORDER BY seq DESC"));
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(readCalendarWindow(rows[0]), (CalendarWindow{"w33", "[33]", 34}));

    runToEnd(m_db->clearCalendarWindows());
    EXPECT_TRUE(select(QStringLiteral("SELECT * FROM calendar_windows")).empty());
}

TEST_F(LocalDatabaseTest, PartialInsertNeedsEveryRequiredColumn)
{
    const PartialRow outboxRow{{"op_id", "op"},    {"idempotency_key", "k"}, {"kind", "x"},
                               {"endpoint", "/x"}, {"method", "POST"},       {"created_at", 5}};
    struct Case {
        const StoreTable *table;
        PartialRow row;
        bool accepted;
    };
    const std::vector<Case> cases{
        {&outboxTable(), outboxRow, true},
        {&outboxTable(), PartialRow(outboxRow.begin() + 1, outboxRow.end()), false},
        {&collectionMetaTable(), {{"type", "task"}}, true},
        {&collectionMetaTable(), {{"fill", 2}}, false},
        {&conflictsTable(),
         {{"entity_root", "tasks"},
          {"entity_id", "t"},
          {"endpoint", "/tasks/t"},
          {"method", "PUT"},
          {"local", "{}"},
          {"created_at", 1}},
         false}, // no server copy
        {&syncStateTable(), {{"key", "feed_cursor"}}, false},
        {&syncStateTable(), {{"key", "feed_cursor"}, {"value", "c1"}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table->name) + " with " + std::to_string(c.row.size()) + " columns");
        if (c.accepted) {
            EXPECT_NO_THROW(runToEnd(m_db->insertPartial(*c.table, c.row)));
            continue;
        }
        try {
            runToEnd(m_db->insertPartial(*c.table, c.row));
            ADD_FAILURE() << "accepted";
        } catch (const MissingColumnError &error) {
            EXPECT_STREQ(error.what(), "This value was required, but isn't present");
        }
    }
    EXPECT_THROW(
        runToEnd(m_db->insertPartial(syncStateTable(), {{"key", "a"}, {"value", "b"}, {"evil\"", 1}})),
        std::out_of_range);
}

TEST_F(LocalDatabaseTest, InsertModesOnAnExistingKey)
{
    runToEnd(m_db->insertPartial(collectionMetaTable(), {{"type", "task"}, {"fill", 3}, {"cursor", "c"}}));
    EXPECT_THROW(runToEnd(m_db->insertPartial(collectionMetaTable(), {{"type", "task"}})), SqliteError);

    // Insert-or-update sets only the present columns, a present null included.
    runToEnd(m_db->insertPartial(collectionMetaTable(),
                                 {{"type", "task"}, {"complete", true}, {"cursor", QVariant()}},
                                 InsertMode::InsertOrUpdate));
    auto rows = runToEnd(m_db->selectOrdered(collectionMetaTable(), {}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(readCollectionMeta(rows[0]), (CollectionMetaData{.type = "task", .complete = true, .fill = 3}));

    // Insert-or-replace starts the row over with defaults.
    runToEnd(m_db->insertPartial(collectionMetaTable(), {{"type", "task"}}, InsertMode::InsertOrReplace));
    rows = runToEnd(m_db->selectOrdered(collectionMetaTable(), {}));
    EXPECT_EQ(readCollectionMeta(rows.at(0)), (CollectionMetaData{.type = "task"}));
}

TEST_F(LocalDatabaseTest, OrderedSelectAndConditionalDelete)
{
    for (const auto &[key, seq] : std::vector<std::pair<QString, int>>{{"a", 2}, {"b", 3}, {"c", 1}})
        runToEnd(m_db->insertPartial(calendarWindowsTable(),
                                     {{"window_key", key}, {"events", "[]"}, {"seq", seq}}));
    auto keys = [this] {
        QStringList result;
        for (const auto &row : runToEnd(m_db->selectOrdered(calendarWindowsTable(), {{"seq", true}})))
            result << readCalendarWindow(row).windowKey;
        return result;
    };
    EXPECT_EQ(keys(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(runToEnd(m_db->deleteWhere(calendarWindowsTable(), QStringLiteral("seq < ?"), {3})), 2);
    EXPECT_EQ(keys(), QStringList{"b"});
    EXPECT_THROW(runToEnd(m_db->selectOrdered(calendarWindowsTable(), {{"seq; DROP TABLE outbox"}})),
                 std::out_of_range);
}

TEST(StoreRowReaders, ReadPrefixedColumnsAndRefuseNullInRequiredOnes)
{
    const SqlRow joined{{"c.id", qint64(4)},         {"c.entity_root", "tasks"}, {"c.entity_id", "t1"},
                        {"c.endpoint", "/tasks/t1"}, {"c.method", "PUT"},        {"c.local", "{}"},
                        {"c.base", QVariant()},      {"c.server", "{}"},         {"c.created_at", qint64(9)}};
    EXPECT_EQ(readConflict(joined, QStringLiteral("c")),
              (Conflict{4, "tasks", "t1", "/tasks/t1", "PUT", "{}", std::nullopt, "{}", 9}));

    SqlRow missingServer = joined;
    missingServer.insert(QStringLiteral("c.server"), QVariant());
    EXPECT_THROW(readConflict(missingServer, QStringLiteral("c")), StoreRowError);
    EXPECT_THROW(readSyncState(SqlRow{{"key", "feed_cursor"}}), StoreRowError);
}

class NewerFileTest : public StoreFileTest {};

TEST_F(NewerFileTest, FileOfANewerReleaseKeepsItsTablesAndTakesTheDeclaredVersion)
{
    const QString file = path(QStringLiteral("u_1.sqlite"));
    {
        Connection connection(file);
        connection.exec("CREATE TABLE future (x INTEGER); PRAGMA user_version = 42;");
    }
    openAndClose(file);
    EXPECT_EQ(userVersion(file), kStoreSchemaVersion);
    Connection connection(file);
    EXPECT_EQ(
        connection.queryValue<qint64>("SELECT COUNT(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"),
        1);
}

TEST_F(NewerFileTest, OpenFailureReachesEveryStatement)
{
    // A directory where the file should be: SQLite cannot open it.
    QDir(m_dir.path()).mkpath(QStringLiteral("taken.sqlite"));
    const auto database = openLocalDatabase(path(QStringLiteral("taken.sqlite")));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            runToEnd(database->execute(QStringLiteral("SELECT 1")));
            ADD_FAILURE() << "opened";
        } catch (const SqliteError &error) {
            EXPECT_EQ(error.code(), SQLITE_CANTOPEN) << "the open's own failure, not a bare \"not open\"";
        }
    }
    runToEnd(database->close());
}

} // namespace
} // namespace quellory
