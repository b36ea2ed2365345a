#include "platform/sqlite/transaction.h"

#include <QLoggingCategory>

namespace quellory {

namespace {

Q_LOGGING_CATEGORY(sqliteLog, "quellory.sqlite")

const char *beginStatement(TransactionKind kind)
{
    switch (kind) {
    case TransactionKind::Deferred:
        return "BEGIN DEFERRED";
    case TransactionKind::Immediate:
        return "BEGIN IMMEDIATE";
    case TransactionKind::Exclusive:
        return "BEGIN EXCLUSIVE";
    }
    return "BEGIN";
}

} // namespace

Transaction::Transaction(Connection &connection, TransactionKind kind) : m_connection(connection)
{
    if (!connection.inTransaction()) {
        connection.exec(beginStatement(kind));
        return;
    }
    // The name is generated here, never taken from a caller.
    m_savepoint = "quellory_savepoint_" + std::to_string(connection.m_savepointDepth + 1);
    connection.exec("SAVEPOINT " + m_savepoint);
    ++connection.m_savepointDepth;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        finish(false);
    } catch (const SqliteError &error) {
        qCWarning(sqliteLog) << "rollback failed:" << error.what();
    }
}

void Transaction::commit()
{
    finish(true);
}

void Transaction::rollback()
{
    finish(false);
}

void Transaction::finish(bool commit)
{
    if (!m_active)
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("transaction already finished"));
    if (isSavepoint()) {
        if (commit) {
            m_connection.exec("RELEASE " + m_savepoint);
        } else if (m_connection.inTransaction()) {
            m_connection.exec("ROLLBACK TO " + m_savepoint);
            m_connection.exec("RELEASE " + m_savepoint);
        }
        --m_connection.m_savepointDepth;
    } else if (commit) {
        // A failed COMMIT leaves the transaction open, so the destructor still rolls it back.
        m_connection.exec("COMMIT");
    } else if (m_connection.inTransaction()) {
        // SQLite may already have rolled back on its own (after SQLITE_FULL, SQLITE_IOERR, ...).
        m_connection.exec("ROLLBACK");
    }
    m_active = false;
}

} // namespace quellory
