/*
 * Runs discardUnsyncedChanges and clearSyncedData against a real SQLite store file and compares
 * what is left in the tables afterwards. Rows go in through a positional insert and come back
 * through readEntityRow, so whole EntityRow values can be compared rather than single columns.
 * Both routines work on the connection of a transaction, and runToEnd finishes each asynchronous
 * call before the next one starts. The fixture opens the database before a test and closes it
 * after, so the tests share no rows.
 */
#include "core/store/store_clearing.h"
#include "core/store/store_row_readers.h"
#include "tests/core/store/store_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

class StoreClearingTest : public testing::StoreFileTest {
protected:
    void SetUp() override { m_db = openLocalDatabase(path(QStringLiteral("u_1.sqlite"))); }
    void TearDown() override { runToEnd(m_db->close()); }

    // The values are bound by position, so their order must be the column order of entity_rows. A
    // column added to the table needs a thirteenth placeholder here and a value in the matching
    // place.
    void insert(const EntityRow &row)
    {
        runToEnd(m_db->execute(
            QStringLiteral("INSERT INTO entity_rows VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {row.type, row.id, row.data, toVariant(row.version), row.pending, toVariant(row.base),
             toVariant(row.server), toVariant(row.serverVersion), row.hidden, row.local, row.gone,
             row.fill}));
    }
    // Sorting by id is what lets the result be compared as a sequence: the case ids below start
    // with the letters a to g in the order they are listed.
    std::vector<EntityRow> entityRows()
    {
        std::vector<EntityRow> rows;
        for (const auto &row :
             runToEnd(m_db->select(QStringLiteral("SELECT * FROM entity_rows ORDER BY id"))))
            rows.push_back(readEntityRow(row));
        return rows;
    }
    // An empty optional becomes an invalid QVariant, which keeps "no value" apart from a present
    // zero or a present empty string.
    template <typename T> static QVariant toVariant(const std::optional<T> &value)
    {
        return value ? QVariant::fromValue(*value) : QVariant();
    }

    std::shared_ptr<LocalDatabase> m_db;
};

TEST_F(StoreClearingTest, DiscardingRollsEachChangedRowBack)
{
    struct Case {
        EntityRow before;
        std::optional<EntityRow> after; // nothing: the row is deleted
    };
    const auto row = [](const char *id) {
        return EntityRow{.type = "task", .id = id, .data = "local", .version = 2};
    };
    // The row is marked as changed before the case adds its own fields, so a case has to name only
    // what makes it special.
    auto withChanges = [&row](const char *id, auto change) {
        EntityRow r = row(id);
        r.pending = 1;
        change(r);
        return r;
    };
    // The expected order of choice: a row marked local or gone is deleted; otherwise the server
    // copy wins over the base, and the base over the row's own data. Row d starts at version 2
    // with serverVersion 5 and ends as "server" at version 5 with its flags cleared. Row e has no
    // serverVersion, so it takes the server data but stays at version 2.
    const std::vector<Case> cases{
        {row("a-synced"), row("a-synced")},
        {withChanges("b-created-locally", [](EntityRow &r) { r.local = true; }), std::nullopt},
        {withChanges("c-deleted-on-service", [](EntityRow &r) { r.gone = true; }), std::nullopt},
        {withChanges("d-server-copy",
                     [](EntityRow &r) {
                         r.base = "base";
                         r.server = "server";
                         r.serverVersion = 5;
                         r.hidden = true;
                     }),
         EntityRow{.type = "task", .id = "d-server-copy", .data = "server", .version = 5}},
        {withChanges("e-server-copy-without-version", [](EntityRow &r) { r.server = "server"; }),
         EntityRow{.type = "task", .id = "e-server-copy-without-version", .data = "server", .version = 2}},
        {withChanges("f-base-only", [](EntityRow &r) { r.base = "base"; }),
         EntityRow{.type = "task", .id = "f-base-only", .data = "base", .version = 2}},
        {withChanges("g-neither", [](EntityRow &) {}),
         EntityRow{.type = "task", .id = "g-neither", .data = "local", .version = 2}},
    };
    std::vector<EntityRow> expected;
    for (const auto &c : cases) {
        insert(c.before);
        // The deleted rows b and c add nothing here, so the comparison fails if either one
        // survives.
        if (c.after)
            expected.push_back(*c.after);
    }
    runToEnd(m_db->transaction([](Connection &connection) { discardUnsyncedChanges(connection); }));
    EXPECT_EQ(entityRows(), expected);
}

TEST_F(StoreClearingTest, SignOutClearKeepsUnsyncedWorkAndSaysWhetherAnyIsLeft)
{
    const auto clear = [this] {
        return runToEnd(
            m_db->transaction([](Connection &connection) { return clearSyncedData(connection); }));
    };
    // The same keys are inserted again in each round, so a synced row left behind by the previous
    // clear would collide with the primary key here.
    const auto fillSyncedData = [this] {
        insert(EntityRow{.type = "task", .id = "synced", .data = "{}"});
        runToEnd(m_db->batch({{QStringLiteral("INSERT INTO collection_meta (type) VALUES ('task')"), {}},
                              {QStringLiteral("INSERT INTO sync_state VALUES ('feed_cursor', 'c')"), {}},
                              {QStringLiteral("INSERT INTO calendar_windows VALUES ('1_2', '[]', 1)"), {}}}));
    };
    // A table name cannot be a bound parameter, so it is joined into the statement; the callers
    // pass fixed names.
    const auto count = [this](const char *table) {
        return runToEnd(m_db->select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table))[0]
            .value("n")
            .toLongLong();
    };

    fillSyncedData();
    EXPECT_FALSE(clear()) << "only synced data: the file may go";
    for (const char *table : {"entity_rows", "collection_meta", "sync_state", "calendar_windows"})
        EXPECT_EQ(count(table), 0) << table;

    // Each entry leaves one kind of unsynced work. The draft and the upload set no pending mark,
    // so their type alone has to make the clear report them.
    const std::vector<std::pair<const char *, QString>> unsynced{
        {"pending row", "INSERT INTO entity_rows (type, id, data, pending) VALUES ('task', 'p', '{}', 1)"},
        {"editor draft", "INSERT INTO entity_rows (type, id, data) VALUES ('editor_draft', 'n', '{}')"},
        {"kept upload", "INSERT INTO entity_rows (type, id, data) VALUES ('pending_upload', 'u', '{}')"},
        {"outbox entry", "INSERT INTO outbox (op_id, idempotency_key, kind, endpoint, method, created_at) "
                         "VALUES ('op', 'k', 'x', '/x', 'POST', 1)"},
        {"conflict",
         "INSERT INTO conflicts (entity_root, entity_id, endpoint, method, local, server, created_at) "
         "VALUES ('tasks', 't', '/tasks/t', 'PUT', '{}', '{}', 1)"},
    };
    for (const auto &[what, sql] : unsynced) {
        SCOPED_TRACE(what);
        fillSyncedData();
        runToEnd(m_db->execute(sql));
        EXPECT_TRUE(clear());
        EXPECT_EQ(count("sync_state") + count("collection_meta") + count("calendar_windows"), 0);
        // Only the synced row is looked for, because in the first three cases entity_rows still
        // rightly holds the unsynced one.
        EXPECT_EQ(
            runToEnd(m_db->select(QStringLiteral("SELECT id FROM entity_rows WHERE id = 'synced'"))).size(),
            0u);
        // Work that was kept would make the next round's clear return true whatever that round had
        // inserted, so it is removed by hand.
        runToEnd(m_db->batch({{QStringLiteral("DELETE FROM entity_rows"), {}},
                              {QStringLiteral("DELETE FROM outbox"), {}},
                              {QStringLiteral("DELETE FROM conflicts"), {}}}));
    }
}

} // namespace
} // namespace quellory
