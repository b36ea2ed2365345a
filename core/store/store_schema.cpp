/*
 * Describes the tables of the local store as constant data and derives both the SQL for new files
 * and the upgrade steps from it. ensureStoreSchema is the entry: it reads the file's user_version,
 * creates the tables when that is 0, hands an older file to upgradeSchema, and writes the declared
 * number last. createTableSql and addMissingColumns share columnDefinitionSql, so a column is
 * spelled the same in a new file and in an upgraded one. Editing a declaration does not alter a
 * table that already exists; that takes an upgrade step and a higher version number.
 */
#include "core/store/store_schema.h"

#include "platform/sqlite/connection.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace quellory {

namespace {

using C = ColumnConstraint;

// The key is type and id together, so the same id may occur under two types. Upgrades add some of
// these columns to a table that may hold rows, which SQLite accepts only for columns that allow
// null or have a non-null default, and not for unique ones.
constexpr std::array<StoreColumn, 12> kEntityRowsColumns{{
    {"type", "TEXT", true},
    {"id", "TEXT", true},
    {"data", "TEXT", true},
    {"version", "INTEGER", false},
    {"pending", "INTEGER", true, "0"},
    {"base", "TEXT", false},
    {"server", "TEXT", false},
    {"server_version", "INTEGER", false},
    {"hidden", "INTEGER", true, "0", C::Boolean},
    {"local", "INTEGER", true, "0", C::Boolean},
    {"gone", "INTEGER", true, "0", C::Boolean},
    {"fill", "INTEGER", true, "0"},
}};
constexpr std::array<std::string_view, 2> kEntityRowsKey{"type", "id"};

constexpr std::array<StoreColumn, 6> kCollectionMetaColumns{{
    {"type", "TEXT", true},
    {"fetched_at", "INTEGER", false},
    {"cursor", "TEXT", false},
    {"complete", "INTEGER", true, "0", C::Boolean},
    {"horizon", "TEXT", false},
    {"fill", "INTEGER", true, "0"},
}};
constexpr std::array<std::string_view, 1> kCollectionMetaKey{"type"};

// AUTOINCREMENT keeps SQLite from handing out the seq of a deleted row again. op_id is unique,
// while idempotency_key carries no such constraint.
constexpr std::array<StoreColumn, 10> kOutboxColumns{{
    {"seq", "INTEGER", true, "", C::AutoIncrementKey},
    {"op_id", "TEXT", true, "", C::Unique},
    {"idempotency_key", "TEXT", true},
    {"kind", "TEXT", true},
    {"endpoint", "TEXT", true},
    {"method", "TEXT", true},
    {"body", "TEXT", false},
    {"created_at", "INTEGER", true},
    {"retry_count", "INTEGER", true, "0"},
    {"version_restamped", "INTEGER", true, "0", C::Boolean},
}};
constexpr std::array<std::string_view, 1> kOutboxKey{"seq"};

constexpr std::array<StoreColumn, 9> kConflictsColumns{{
    {"id", "INTEGER", true, "", C::AutoIncrementKey},
    {"entity_root", "TEXT", true},
    {"entity_id", "TEXT", true},
    {"endpoint", "TEXT", true},
    {"method", "TEXT", true},
    {"local", "TEXT", true},
    {"base", "TEXT", false},
    {"server", "TEXT", true},
    {"created_at", "INTEGER", true},
}};
constexpr std::array<std::string_view, 1> kConflictsKey{"id"};

constexpr std::array<StoreColumn, 2> kSyncStateColumns{{
    {"key", "TEXT", true},
    {"value", "TEXT", true},
}};
constexpr std::array<std::string_view, 1> kSyncStateKey{"key"};

constexpr std::array<StoreColumn, 3> kCalendarWindowsColumns{{
    {"window_key", "TEXT", true},
    {"events", "TEXT", true},
    {"seq", "INTEGER", true},
}};
constexpr std::array<std::string_view, 1> kCalendarWindowsKey{"window_key"};

// Captures shared to the application (text sent from the command line or the desktop) waiting to
// become notes, each for the account it was captured for.
constexpr std::array<StoreColumn, 6> kShareInboxColumns{{
    {"id", "TEXT", true},
    {"user_id", "TEXT", true},
    {"target", "TEXT", true},
    {"title", "TEXT", true},
    {"text", "TEXT", true},
    {"created_at", "INTEGER", true},
}};
constexpr std::array<std::string_view, 1> kShareInboxKey{"id"};

const StoreTable kEntityRows{"entity_rows", kEntityRowsColumns, kEntityRowsKey};
const StoreTable kCollectionMeta{"collection_meta", kCollectionMetaColumns, kCollectionMetaKey};
const StoreTable kOutbox{"outbox", kOutboxColumns, kOutboxKey};
const StoreTable kConflicts{"conflicts", kConflictsColumns, kConflictsKey};
const StoreTable kSyncState{"sync_state", kSyncStateColumns, kSyncStateKey};
const StoreTable kCalendarWindows{"calendar_windows", kCalendarWindowsColumns, kCalendarWindowsKey};
const StoreTable kShareInbox{"share_inbox", kShareInboxColumns, kShareInboxKey};

// New files get their tables through this list, while upgradeSchema names each table it creates. A
// new table therefore needs an entry here and a step there.
const std::array<const StoreTable *, 7> kTables{&kEntityRows, &kCollectionMeta,  &kOutbox,    &kConflicts,
                                                &kSyncState,  &kCalendarWindows, &kShareInbox};

QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// The name must hold no double quote itself, since none is doubled here.
QString quoted(std::string_view name)
{
    return QLatin1Char('"') + text(name) + QLatin1Char('"');
}

std::string utf8(const QString &value)
{
    return value.toStdString();
}

void runStep(const SchemaStepHook &beforeStep, std::string_view step)
{
    if (beforeStep)
        beforeStep(step);
}

void createTable(Connection &connection, const StoreTable &table, const SchemaStepHook &beforeStep)
{
    runStep(beforeStep, "create table " + std::string(table.name));
    connection.exec(utf8(createTableSql(table)));
}

// The integer "version" of a stored server copy; nothing when the text is not JSON, not an
// object, or its version is not a number an integer can hold.
std::optional<qint64> serverCopyVersion(const QString &server)
{
    // The false turns off parse exceptions: malformed text comes back as a discarded value, so one
    // unreadable row does not stop the backfill.
    const auto json = nlohmann::json::parse(server.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    const auto found = json.find("version");
    if (found == json.end() || !found->is_number())
        return std::nullopt;
    if (found->is_number_integer()) {
        // is_number_integer is also true for unsigned values. 9223372036854775808 is one above the
        // qint64 maximum and gives nothing instead of wrapping to a negative version.
        if (found->is_number_unsigned() &&
            found->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return found->get<qint64>();
    }
    // Reached for numbers with a fraction or an exponent: 7.9 gives 7, -2.5 gives -2 and 1e3 gives
    // 1000. The bounds lie just inside the qint64 range, and the negated test also turns away NaN.
    const double value = std::trunc(found->get<double>()); // a fraction is dropped
    // Out of the integer range the cast would be undefined.
    if (!(value >= -9.2e18 && value <= 9.2e18))
        return std::nullopt;
    return qint64(value);
}

} // namespace

// Returns a reference into the constant column array. An undeclared name throws, so an upgrade
// step that misspells its column fails before it changes the table.
const StoreColumn &StoreTable::column(std::string_view columnName) const
{
    for (const auto &candidate : columns) {
        if (candidate.name == columnName)
            return candidate;
    }
    throw std::out_of_range("no column " + std::string(columnName) + " in " + std::string(name));
}

const StoreTable &entityRowsTable()
{
    return kEntityRows;
}
const StoreTable &collectionMetaTable()
{
    return kCollectionMeta;
}
const StoreTable &outboxTable()
{
    return kOutbox;
}
const StoreTable &conflictsTable()
{
    return kConflicts;
}
const StoreTable &syncStateTable()
{
    return kSyncState;
}
const StoreTable &calendarWindowsTable()
{
    return kCalendarWindows;
}

const StoreTable &shareInboxTable()
{
    return kShareInbox;
}

std::span<const StoreTable *const> storeTables()
{
    return kTables;
}

// The default goes in as raw SQL, so a text default would have to carry its own quotes. The outbox
// key comes out as "seq" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT.
QString columnDefinitionSql(const StoreColumn &column)
{
    QString sql = quoted(column.name) + QLatin1Char(' ') + text(column.sqlType);
    sql += column.notNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL");
    if (!column.defaultValue.empty())
        sql += QStringLiteral(" DEFAULT ") + text(column.defaultValue);
    switch (column.constraint) {
    case C::None:
        break;
    case C::AutoIncrementKey:
        sql += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        break;
    case C::Unique:
        sql += QStringLiteral(" UNIQUE");
        break;
    case C::Boolean:
        sql += QStringLiteral(" CHECK (") + quoted(column.name) + QStringLiteral(" IN (0, 1))");
        break;
    }
    return sql;
}

QString createTableSql(const StoreTable &table)
{
    QStringList columns;
    bool autoIncrementKey = false;
    for (const auto &column : table.columns) {
        columns << columnDefinitionSql(column);
        autoIncrementKey = autoIncrementKey || column.constraint == C::AutoIncrementKey;
    }
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoted(table.name) + QStringLiteral(" (") +
                  columns.join(QStringLiteral(", "));
    // SQLite allows one primary key per table. In outbox the AUTOINCREMENT column has already
    // declared it; for entity_rows this adds PRIMARY KEY ("type", "id") after the columns.
    if (!autoIncrementKey) {
        QStringList key;
        for (const auto name : table.primaryKey)
            key << quoted(name);
        sql += QStringLiteral(", PRIMARY KEY (") + key.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return sql + QStringLiteral(");");
}

// Must run outside a transaction, since inside one SQLite can neither switch to WAL nor change the
// synchronous level. WAL mode stays with the file, but the time-out and the synchronous level hold
// for this connection alone and have to be set on each open.
void configureConnection(Connection &connection)
{
    connection.exec("PRAGMA journal_mode = WAL");
    connection.exec("PRAGMA busy_timeout = 5000");
    connection.exec("PRAGMA synchronous = NORMAL");
    connection.exec("PRAGMA secure_delete = ON");
}

void ensureStoreSchema(Connection &connection, const SchemaStepHook &beforeStep)
{
    // SQLite reports 0 for a file whose user_version was never set. That also covers a first
    // creation that broke off: IF NOT EXISTS skips the tables already made.
    const int stored = int(connection.queryValue<qint64>("PRAGMA user_version").value_or(0));
    if (stored == 0) {
        for (const StoreTable *table : storeTables())
            createTable(connection, *table, beforeStep);
    } else if (stored < kStoreSchemaVersion) {
        upgradeSchema(connection, stored, kStoreSchemaVersion, beforeStep);
    }
    // A file of a newer release keeps its tables and takes the declared number.
    if (stored != kStoreSchemaVersion)
        connection.exec("PRAGMA user_version = " + std::to_string(kStoreSchemaVersion));
}

// The tests are cumulative: from 3 creates calendar_windows, adds and fills server_version and
// creates share_inbox, while from 5 just creates share_inbox. `to` decides whether anything runs
// at all; it does not cut the steps short. Their order matters, as the backfill reads the server
// column that the first step adds.
void upgradeSchema(Connection &connection, int from, int to, const SchemaStepHook &beforeStep)
{
    if (from >= to)
        return;
    if (from < 2) {
        for (const auto name : {"pending", "base", "server", "hidden", "local", "gone"}) {
            runStep(beforeStep, "add column " + std::string(name));
            addMissingColumns(connection, kEntityRows.column(name));
        }
        createTable(connection, kConflicts, beforeStep);
    }
    if (from < 3)
        createTable(connection, kSyncState, beforeStep);
    if (from < 4)
        createTable(connection, kCalendarWindows, beforeStep);
    if (from < 5) {
        runStep(beforeStep, "add column server_version");
        addMissingColumns(connection, kEntityRows.column("server_version"));
        runStep(beforeStep, "backfill server_version");
        migrateServerVersion(connection);
    }
    if (from < 6)
        createTable(connection, kShareInbox, beforeStep);
}

// SQLite has no IF NOT EXISTS for ADD COLUMN, so the present names are looked up first; this lets
// an interrupted upgrade run again. The table is entity_rows whatever column is passed.
void addMissingColumns(Connection &connection, const StoreColumn &column)
{
    Statement names = connection.prepare("SELECT name FROM pragma_table_info(?)");
    names.bindAll(std::string_view(kEntityRows.name));
    const QString wanted = text(column.name);
    while (names.step()) {
        if (names.column<QString>(0) == wanted)
            return;
    }
    connection.exec(utf8(QStringLiteral("ALTER TABLE ") + quoted(kEntityRows.name) +
                         QStringLiteral(" ADD COLUMN ") + columnDefinitionSql(column) + QLatin1Char(';')));
}

// Gathers the new values first and writes them after the read is reset, so that the table is not
// updated under an open query on it. Rows whose server copy has no usable version are left as they
// are. A repeat derives the same numbers from the same text.
void migrateServerVersion(Connection &connection)
{
    struct Backfill {
        QString type;
        QString id;
        qint64 version;
    };
    std::vector<Backfill> backfills;
    Statement rows = connection.prepare("SELECT type, id, server FROM entity_rows WHERE server IS NOT NULL");
    while (rows.step()) {
        if (const auto version = serverCopyVersion(rows.column<QString>(2)))
            backfills.push_back({rows.column<QString>(0), rows.column<QString>(1), *version});
    }
    rows.reset();
    for (const auto &row : backfills)
        connection.execute("UPDATE entity_rows SET server_version = ? WHERE type = ? AND id = ?", row.version,
                           row.type, row.id);
}

} // namespace quellory
