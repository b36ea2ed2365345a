/*
 * Gives store tests a throw-away directory and two column listings in one text format, one read
 * from the file and one built from the schema, so that a test can compare them with plain
 * equality.
 */
#pragma once

#include "core/store/local_database.h"
#include "core/store/store_schema.h"
#include "platform/sqlite/connection.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace quellory::testing {

// A temporary directory for store files, and helpers to look into a file directly.
class StoreFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Opens the file through LocalDatabase (which prepares it), then closes it again.
    static void openAndClose(const QString &file, LocalDatabaseOptions options = {})
    {
        const auto database = openLocalDatabase(file, std::move(options));
        // Waiting for a query means that the database has answered once before it is closed.
        runToEnd(database->execute(QStringLiteral("SELECT 1")));
        runToEnd(database->close());
    }

    static qint64 userVersion(const QString &file)
    {
        Connection connection(file);
        // -1 stands for "no row", which keeps it apart from 0, the version of a new SQLite file.
        return connection.queryValue<qint64>("PRAGMA user_version").value_or(-1);
    }

    // "name TYPE notnull default" per column, in table order.
    static std::vector<std::string> columnsOf(const QString &file, std::string_view table)
    {
        Connection connection(file);
        // NOTNULL is an SQLite keyword, hence the quotes. An unknown table yields no rows, so the
        // result is empty.
        Statement statement =
            connection.prepare("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)");
        statement.bindAll(table);
        std::vector<std::string> columns;
        while (statement.step()) {
            columns.push_back(statement.column<std::string>(0) + " " + statement.column<std::string>(1) +
                              " " + std::to_string(statement.column<int>(2)) + " " +
                              statement.column<std::optional<std::string>>(3).value_or("-"));
        }
        return columns;
    }

    // Must format exactly like columnsOf(): a NOT NULL column "key" of type TEXT without a default
    // becomes "key TEXT 1 -" on both sides.
    static std::vector<std::string> expectedColumns(const StoreTable &table)
    {
        std::vector<std::string> columns;
        for (const auto &column : table.columns) {
            columns.push_back(std::string(column.name) + " " + std::string(column.sqlType) + " " +
                              (column.notNull ? "1" : "0") + " " +
                              (column.defaultValue.empty() ? "-" : std::string(column.defaultValue)));
        }
        return columns;
    }

    QTemporaryDir m_dir;
};

} // namespace quellory::testing
