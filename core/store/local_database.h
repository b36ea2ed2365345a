#pragma once

#include "core/store/store_schema.h"
#include "platform/sqlite/database.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quellory {

// Positional parameters ("?" or "?1", "?2"): null (an invalid QVariant), integers and booleans,
// doubles, strings.
using SqlParams = QVariantList;
// One result row keyed by column name; NULL reads as an invalid QVariant, integers as qint64.
using SqlRow = QVariantMap;

struct SqlStatement {
    QString sql;
    SqlParams params;
};

// A partial row for the query builder: only the columns present are written (a present column
// with a null QVariant writes NULL); the others take their defaults.
using PartialRow = std::vector<std::pair<QString, QVariant>>;

enum class InsertMode {
    Insert,
    InsertOrReplace,
    InsertOrUpdate, // on a primary-key conflict, sets the present columns from "excluded"
};

struct OrderTerm {
    QString column;
    bool descending = false;
};

// Raised when a partial row lacks a NOT NULL column that has neither a default nor AUTOINCREMENT.
class MissingColumnError : public std::runtime_error {
public:
    MissingColumnError() : std::runtime_error("This value was required, but isn't present") {}
};

struct LocalDatabaseOptions {
    SchemaStepHook beforeSchemaStep; // test seam: interrupts the schema work at a named step
};

// Binds `params` in order; the count must match the statement's parameters.
void bindParams(Statement &statement, const SqlParams &params);
// Steps `statement` to its end, collecting every row.
std::vector<SqlRow> readRows(Statement &statement);
// Prepares `sql` on `connection` (cached), binds `params` and collects every row.
std::vector<SqlRow> queryRows(Connection &connection, std::string_view sql, const SqlParams &params = {});
// Prepares `sql`, binds `params` and runs it; the number of rows it changed.
qint64 runSql(Connection &connection, std::string_view sql, const SqlParams &params = {});

namespace detail {

// Worker side: the connection is configured and brought to the current schema before the first
// statement. A failure leaves it unprepared, so the next statement tries again.
struct SchemaGate {
    SchemaStepHook beforeStep;
    bool ready = false; // worker thread only

    void prepare(Connection &connection)
    {
        if (ready)
            return;
        configureConnection(connection);
        ensureStoreSchema(connection, beforeStep);
        ready = true;
    }
};

template <typename F> struct WithSchema {
    std::shared_ptr<SchemaGate> gate;
    F function;

    auto operator()(Connection &connection)
    {
        gate->prepare(connection);
        return function(connection);
    }
};

// A statement that failed because the connection never opened reports why it did not open.
template <typename T>
QCoro::Task<T> reportingOpenFailure(QCoro::Task<T> task, std::shared_ptr<std::exception_ptr> openFailure)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            co_return co_await task;
    } catch (...) {
        if (*openFailure)
            std::rethrow_exception(*openFailure);
        throw;
    }
}

// Where the open moved an unreadable file; written on the worker, read on the caller's thread.
class SetAsideRecord {
public:
    void set(QString path);
    std::optional<QString> take();

private:
    std::mutex m_mutex;
    std::optional<QString> m_path;
};

} // namespace detail

// One user's store file, with its connection owned by a worker thread. The file is opened,
// configured and brought to the current schema when the first statement arrives; statements run
// one at a time in the order they were made and answer as tasks on the caller's thread. A file
// that is not a database or fails the quick check is moved aside before the open
// (setAsideUnreadableStore) and a fresh store is made in its place.
class LocalDatabase {
public:
    explicit LocalDatabase(QString file, LocalDatabaseOptions options = {});
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase &) = delete;
    LocalDatabase &operator=(const LocalDatabase &) = delete;

    const QString &file() const { return m_file; }
    // Where the open moved an unreadable file, once; nothing when it did not (or not yet: ask after
    // a statement has answered).
    std::optional<QString> takeSetAsideFile() { return m_setAside->take(); }

    // Runs one statement; resolves to the number of rows it changed.
    QCoro::Task<qint64> execute(QString sql, SqlParams params = {});
    QCoro::Task<std::vector<SqlRow>> select(QString sql, SqlParams params = {});
    // Runs the statements in order in one transaction: all or nothing.
    QCoro::Task<> batch(std::vector<SqlStatement> statements);

    // Runs `function(Connection &)` on the worker. It must not touch objects of the caller's thread.
    template <typename F> auto run(F function)
    {
        using Result = std::invoke_result_t<F &, Connection &>;
        startOpening();
        return detail::reportingOpenFailure<Result>(
            m_database->run(detail::WithSchema<F>{m_gate, std::move(function)}), m_openFailure);
    }
    // Like run(), inside one BEGIN IMMEDIATE transaction that a throw rolls back.
    template <typename F> auto transaction(F function)
    {
        return run(detail::InWriteTransaction<F>{std::move(function)});
    }

    // Query builder over the store's tables. Column names are checked against the table; values
    // are always bound.
    // Inserts a partial row; resolves to its rowid.
    QCoro::Task<qint64> insertPartial(const StoreTable &table, PartialRow row,
                                      InsertMode mode = InsertMode::Insert);
    // Deletes the rows matching `condition` (SQL with positional parameters); resolves to the count.
    QCoro::Task<qint64> deleteWhere(const StoreTable &table, QString condition, SqlParams params = {});
    QCoro::Task<std::vector<SqlRow>> selectOrdered(const StoreTable &table, std::vector<OrderTerm> order);

    // The events text of a calendar window, or nothing.
    QCoro::Task<std::optional<QString>> readCalendarWindow(QString windowKey);
    // Writes a window as the newest and keeps only the most recent kMaxCalendarWindows.
    QCoro::Task<> writeCalendarWindow(QString windowKey, QString eventsJson);
    QCoro::Task<> clearCalendarWindows();
    static constexpr int kMaxCalendarWindows = 32;

    // Lets queued statements finish and closes the connection (see Database::close).
    QCoro::Task<bool> close(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    void startOpening();

    QString m_file;
    std::unique_ptr<Database> m_database;
    std::shared_ptr<detail::SchemaGate> m_gate;
    std::shared_ptr<std::exception_ptr> m_openFailure;
    std::shared_ptr<detail::SetAsideRecord> m_setAside;
    bool m_openingStarted = false;
};

// Creates the file's directory (private to the user, with missing ancestors) at once and returns
// the database; the file itself opens on the first statement.
std::shared_ptr<LocalDatabase> openLocalDatabase(QString file, LocalDatabaseOptions options = {});

} // namespace quellory
