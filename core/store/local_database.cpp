#include "core/store/local_database.h"

#include "core/store/store_location.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace quellory {

namespace {

void bindParam(Statement &statement, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        statement.bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        statement.bindInt64(index, value.toLongLong());
        return;
    case QMetaType::ULongLong:
        statement.bind(index, value.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        statement.bindDouble(index, value.toDouble());
        return;
    case QMetaType::QString:
        statement.bindText(index, QStringView(value.toString()));
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        statement.bindText(index, std::string_view(bytes.constData(), std::size_t(bytes.size())));
        return;
    }
    default:
        throw SqliteError(SQLITE_MISMATCH, QStringLiteral("no SQLite binding for a parameter of type ") +
                                               QString::fromLatin1(value.typeName()));
    }
}

QVariant columnValue(const Statement &statement, int index)
{
    switch (statement.columnType(index)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(statement.columnInt64(index));
    case SQLITE_FLOAT:
        return statement.columnDouble(index);
    case SQLITE_TEXT:
        return statement.columnText(index);
    case SQLITE_BLOB:
        return statement.columnBytes(index);
    default:
        return {};
    }
}

QString quotedName(std::string_view name)
{
    return QLatin1Char('"') + QString::fromUtf8(name.data(), qsizetype(name.size())) + QLatin1Char('"');
}

// The column's quoted name; throws when the table has no such column, so no outside text
// reaches the SQL.
QString checkedColumn(const StoreTable &table, const QString &name)
{
    return quotedName(table.column(name.toStdString()).name);
}

bool isRequired(const StoreColumn &column)
{
    return column.notNull && column.defaultValue.empty() &&
           column.constraint != ColumnConstraint::AutoIncrementKey;
}

void checkRequiredColumns(const StoreTable &table, const PartialRow &row)
{
    for (const auto &column : table.columns) {
        if (!isRequired(column))
            continue;
        const QString name = QString::fromUtf8(column.name.data(), qsizetype(column.name.size()));
        const bool present =
            std::any_of(row.begin(), row.end(), [&name](const auto &entry) { return entry.first == name; });
        if (!present)
            throw MissingColumnError();
    }
}

QStringList keyColumns(const StoreTable &table)
{
    QStringList key;
    for (const auto &column : table.columns) {
        if (column.constraint == ColumnConstraint::AutoIncrementKey)
            return {quotedName(column.name)};
    }
    for (const auto name : table.primaryKey)
        key << quotedName(name);
    return key;
}

QString insertSql(const StoreTable &table, const PartialRow &row, InsertMode mode)
{
    QStringList columns;
    QStringList placeholders;
    for (const auto &entry : row) {
        columns << checkedColumn(table, entry.first);
        placeholders << QStringLiteral("?");
    }
    const QString verb = mode == InsertMode::InsertOrReplace ? QStringLiteral("INSERT OR REPLACE INTO ")
                                                             : QStringLiteral("INSERT INTO ");
    QString sql = verb + quotedName(table.name) + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (") + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (mode == InsertMode::InsertOrUpdate) {
        QStringList updates;
        for (const auto &column : std::as_const(columns))
            updates << column + QStringLiteral(" = excluded.") + column;
        sql += QStringLiteral(" ON CONFLICT(") + keyColumns(table).join(QStringLiteral(", ")) +
               QStringLiteral(") DO UPDATE SET ") + updates.join(QStringLiteral(", "));
    }
    return sql;
}

} // namespace

void bindParams(Statement &statement, const SqlParams &params)
{
    if (statement.parameterCount() != params.size())
        throw SqliteError(SQLITE_RANGE, QStringLiteral("statement takes %1 parameters, %2 given")
                                            .arg(statement.parameterCount())
                                            .arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bindParam(statement, i + 1, params[i]);
}

std::vector<SqlRow> readRows(Statement &statement)
{
    std::vector<SqlRow> rows;
    while (statement.step()) {
        SqlRow row;
        for (int i = 0; i < statement.columnCount(); ++i)
            row.insert(statement.columnName(i), columnValue(statement, i));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<SqlRow> queryRows(Connection &connection, std::string_view sql, const SqlParams &params)
{
    Statement statement = connection.prepare(sql);
    bindParams(statement, params);
    return readRows(statement);
}

qint64 runSql(Connection &connection, std::string_view sql, const SqlParams &params)
{
    Statement statement = connection.prepare(sql);
    bindParams(statement, params);
    statement.run();
    return connection.changes();
}

LocalDatabase::LocalDatabase(QString file, LocalDatabaseOptions options)
    : m_file(std::move(file)), m_database(std::make_unique<Database>()),
      m_gate(std::make_shared<detail::SchemaGate>(detail::SchemaGate{std::move(options.beforeSchemaStep)})),
      m_openFailure(std::make_shared<std::exception_ptr>()),
      m_setAside(std::make_shared<detail::SetAsideRecord>())
{
}

void detail::SetAsideRecord::set(QString path)
{
    std::lock_guard lock(m_mutex);
    m_path = std::move(path);
}

std::optional<QString> detail::SetAsideRecord::take()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_path, std::nullopt);
}

LocalDatabase::~LocalDatabase() = default;

namespace {

QCoro::Task<> rememberOpenFailure(QCoro::Task<> opening, std::shared_ptr<std::exception_ptr> failure)
{
    try {
        co_await opening;
    } catch (...) {
        *failure = std::current_exception();
    }
}

} // namespace

void LocalDatabase::startOpening()
{
    if (m_openingStarted)
        return;
    m_openingStarted = true;
    // The pragmas are applied by configureConnection, in their own order, before the schema work.
    ConnectionSettings settings;
    settings.walJournal = false;
    settings.synchronous = std::nullopt;
    settings.foreignKeys = false;
    // Runs on its own; the failure it records is what every statement then reports.
    // An unreadable file would fail every open and every offline edit for good: it is moved
    // aside before the connection opens, so the store starts fresh and the old bytes stay on disk.
    auto vet = [record = m_setAside](const QString &path) {
        if (auto aside = setAsideUnreadableStore(path, QDateTime::currentDateTimeUtc()))
            record->set(std::move(*aside));
    };
    rememberOpenFailure(m_database->open(m_file, settings, Connection::defaultOpenFlags, std::move(vet)),
                        m_openFailure);
}

QCoro::Task<qint64> LocalDatabase::execute(QString sql, SqlParams params)
{
    return run([sql = std::move(sql), params = std::move(params)](Connection &connection) {
        Statement statement = connection.prepare(sql.toStdString());
        bindParams(statement, params);
        statement.run();
        return qint64(connection.changes());
    });
}

QCoro::Task<std::vector<SqlRow>> LocalDatabase::select(QString sql, SqlParams params)
{
    return run([sql = std::move(sql), params = std::move(params)](Connection &connection) {
        Statement statement = connection.prepare(sql.toStdString());
        bindParams(statement, params);
        return readRows(statement);
    });
}

QCoro::Task<> LocalDatabase::batch(std::vector<SqlStatement> statements)
{
    return transaction([statements = std::move(statements)](Connection &connection) {
        for (const auto &entry : statements) {
            Statement statement = connection.prepare(entry.sql.toStdString());
            bindParams(statement, entry.params);
            statement.run();
        }
    });
}

QCoro::Task<qint64> LocalDatabase::insertPartial(const StoreTable &table, PartialRow row, InsertMode mode)
{
    return run([table = &table, row = std::move(row), mode](Connection &connection) {
        checkRequiredColumns(*table, row);
        SqlParams params;
        for (const auto &entry : row)
            params << entry.second;
        Statement statement = connection.prepare(insertSql(*table, row, mode).toStdString());
        bindParams(statement, params);
        statement.run();
        return qint64(connection.lastInsertRowId());
    });
}

QCoro::Task<qint64> LocalDatabase::deleteWhere(const StoreTable &table, QString condition, SqlParams params)
{
    return execute(QStringLiteral("DELETE FROM ") + quotedName(table.name) + QStringLiteral(" WHERE ") +
                       condition,
                   std::move(params));
}

QCoro::Task<std::vector<SqlRow>> LocalDatabase::selectOrdered(const StoreTable &table,
                                                              std::vector<OrderTerm> order)
{
    return run([table = &table, order = std::move(order)](Connection &connection) {
        QStringList terms;
        for (const auto &term : order)
            terms << checkedColumn(*table, term.column) +
                         (term.descending ? QStringLiteral(" DESC") : QString());
        QString sql = QStringLiteral("SELECT * FROM ") + quotedName(table->name);
        if (!terms.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
        Statement statement = connection.prepare(sql.toStdString());
        return readRows(statement);
    });
}

QCoro::Task<std::optional<QString>> LocalDatabase::readCalendarWindow(QString windowKey)
{
    return run([windowKey = std::move(windowKey)](Connection &connection) {
        return connection.queryValue<QString>("SELECT events FROM calendar_windows WHERE window_key = ?",
                                              windowKey);
    });
}

QCoro::Task<> LocalDatabase::writeCalendarWindow(QString windowKey, QString eventsJson)
{
    std::vector<SqlStatement> statements{
        {QStringLiteral(
             "INSERT INTO calendar_windows (window_key, events, seq) VALUES (?1, ?2, "
             "COALESCE((SELECT MAX(seq) FROM calendar_windows), 0) + 1) ON CONFLICT(window_key) DO "
             "UPDATE SET events = excluded.events, seq = excluded.seq"),
         {windowKey, eventsJson}},
        {QStringLiteral("DELETE FROM calendar_windows WHERE window_key NOT IN (SELECT window_key FROM "
                        "calendar_windows ORDER BY seq DESC LIMIT ?1)"),
         {kMaxCalendarWindows}},
    };
    return batch(std::move(statements));
}

QCoro::Task<> LocalDatabase::clearCalendarWindows()
{
    return run([](Connection &connection) { connection.execute("DELETE FROM calendar_windows"); });
}

QCoro::Task<bool> LocalDatabase::close(std::chrono::milliseconds timeout)
{
    return m_database->close(timeout);
}

std::shared_ptr<LocalDatabase> openLocalDatabase(QString file, LocalDatabaseOptions options)
{
    makePrivateDirectory(QFileInfo(file).absolutePath());
    return std::make_shared<LocalDatabase>(std::move(file), std::move(options));
}

} // namespace quellory
