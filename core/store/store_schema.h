#pragma once

// The tables of a user's local store, the statements built from them, and how an open connection
// is configured and brought to the current schema.

#include <QString>

#include <functional>
#include <span>
#include <string_view>

namespace quellory {

class Connection;

// Bumped with every change of the tables; upgradeSchema knows every older version.
inline constexpr int kStoreSchemaVersion = 6;

enum class ColumnConstraint {
    None,
    AutoIncrementKey, // "PRIMARY KEY AUTOINCREMENT"
    Unique,
    Boolean, // CHECK ("<column>" IN (0, 1))
};

struct StoreColumn {
    std::string_view name;
    std::string_view sqlType; // "TEXT" or "INTEGER"
    bool notNull = false;
    std::string_view defaultValue; // empty: no default
    ColumnConstraint constraint = ColumnConstraint::None;
};

struct StoreTable {
    std::string_view name;
    std::span<const StoreColumn> columns;
    std::span<const std::string_view> primaryKey; // ignored when a column is an AUTOINCREMENT key

    const StoreColumn &column(std::string_view columnName) const;
};

const StoreTable &entityRowsTable();
const StoreTable &collectionMetaTable();
const StoreTable &outboxTable();
const StoreTable &conflictsTable();
const StoreTable &syncStateTable();
const StoreTable &calendarWindowsTable();
const StoreTable &shareInboxTable();
// The seven tables in the order a new file creates them.
std::span<const StoreTable *const> storeTables();

// "\"hidden\" INTEGER NOT NULL DEFAULT 0 CHECK (\"hidden\" IN (0, 1))"
QString columnDefinitionSql(const StoreColumn &column);
// "CREATE TABLE IF NOT EXISTS \"<table>\" (<columns>, PRIMARY KEY (...));"
QString createTableSql(const StoreTable &table);

// Runs before each schema step with the step's name ("create tables", "add column pending",
// "create table conflicts", "backfill server_version", ...). Throwing from it fails the open there;
// tests use it to interrupt an upgrade.
using SchemaStepHook = std::function<void(std::string_view step)>;

// The pragmas every connection gets, in this order: WAL journal, 5000 ms busy time-out,
// synchronous NORMAL, secure delete.
void configureConnection(Connection &connection);

// Reads "user_version", creates a new file's tables or upgrades an older file, and writes the
// declared version when it differs. The version is written last, so a failed step leaves the old
// number and the next open runs the (repeatable) steps again.
void ensureStoreSchema(Connection &connection, const SchemaStepHook &beforeStep = {});

// The upgrade steps from an older version; each is safe to repeat.
void upgradeSchema(Connection &connection, int from, int to, const SchemaStepHook &beforeStep = {});
// Adds one entity_rows column when the table lacks it.
void addMissingColumns(Connection &connection, const StoreColumn &column);
// Fills entity_rows.server_version from the "version" of each stored server copy.
void migrateServerVersion(Connection &connection);

} // namespace quellory
