#include "platform/sqlite/connection.h"

#include "platform/sqlite/statement_cache.h"

#include <string>

namespace quellory {

namespace {

constexpr std::size_t defaultCacheCapacity = 64;

// Whether `text` holds no further statement (only spaces, semicolons or comments).
bool holdsNoStatement(sqlite3 *db, std::string_view text)
{
    if (text.find_first_not_of(" \t\r\n;") == std::string_view::npos)
        return true;
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.data(), int(text.size()), &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK && stmt == nullptr;
}

} // namespace

Connection::Connection(const QString &path, int openFlags) : m_path(path)
{
    const QByteArray utf8Path = path.toUtf8();
    // Extended result codes let callers tell a UNIQUE from a NOT NULL violation.
    const int rc = sqlite3_open_v2(utf8Path.constData(), &m_db, openFlags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        SqliteError error = SqliteError::fromConnection(m_db, rc);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqliteError(error.extendedCode(),
                          QStringLiteral("cannot open %1: %2").arg(path, error.message()));
    }
    m_cache = std::make_shared<detail::StatementCache>(defaultCacheCapacity);
}

Connection::~Connection()
{
    m_cache.reset();
    // close_v2 waits for statements still held elsewhere to be finalized.
    sqlite3_close_v2(m_db);
}

void Connection::configure(const ConnectionSettings &settings)
{
    setBusyTimeout(settings.busyTimeout);
    if (settings.walJournal)
        enableWal();
    if (settings.synchronous)
        setSynchronous(*settings.synchronous);
    setSecureDelete(settings.secureDelete);
    setForeignKeys(settings.foreignKeys);
}

void Connection::exec(std::string_view sql)
{
    const std::string text(sql);
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message); // the connection's errmsg says the same
    if (rc != SQLITE_OK)
        throw SqliteError::fromConnection(m_db, rc, sql);
}

Statement Connection::prepare(std::string_view sql)
{
    return prepareStatement(sql, true);
}

Statement Connection::prepareUncached(std::string_view sql)
{
    return prepareStatement(sql, false);
}

Statement Connection::prepareStatement(std::string_view sql, bool cached)
{
    if (cached) {
        if (sqlite3_stmt *stmt = m_cache->take(sql))
            return Statement(stmt, m_cache, std::string(sql));
    }
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.data(), int(sql.size()),
                                      cached ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    if (rc != SQLITE_OK)
        throw SqliteError::fromConnection(m_db, rc, sql);
    if (!stmt)
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("no statement in the SQL text"),
                          QString::fromUtf8(sql.data(), qsizetype(sql.size())));
    const std::string_view rest(tail, std::size_t(sql.data() + sql.size() - tail));
    if (!holdsNoStatement(m_db, rest)) {
        sqlite3_finalize(stmt);
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("more than one statement; use exec() for scripts"),
                          QString::fromUtf8(sql.data(), qsizetype(sql.size())));
    }
    if (!cached)
        return Statement(stmt, {}, {});
    return Statement(stmt, m_cache, std::string(sql));
}

std::int64_t Connection::lastInsertRowId() const
{
    return std::int64_t(sqlite3_last_insert_rowid(m_db));
}

std::int64_t Connection::changes() const
{
    return std::int64_t(sqlite3_changes64(m_db));
}

std::int64_t Connection::totalChanges() const
{
    return std::int64_t(sqlite3_total_changes64(m_db));
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

void Connection::interrupt()
{
    sqlite3_interrupt(m_db);
}

void Connection::setBusyTimeout(std::chrono::milliseconds timeout)
{
    const int rc = sqlite3_busy_timeout(m_db, int(timeout.count()));
    if (rc != SQLITE_OK)
        throw SqliteError::fromConnection(m_db, rc);
}

bool Connection::enableWal()
{
    Statement statement = prepareUncached("PRAGMA journal_mode=WAL");
    return statement.step() && statement.column<QString>(0) == QLatin1String("wal");
}

QString Connection::journalMode()
{
    Statement statement = prepareUncached("PRAGMA journal_mode");
    return statement.step() ? statement.column<QString>(0) : QString();
}

void Connection::setSynchronous(Synchronous mode)
{
    switch (mode) {
    case Synchronous::Off:
        exec("PRAGMA synchronous=OFF");
        break;
    case Synchronous::Normal:
        exec("PRAGMA synchronous=NORMAL");
        break;
    case Synchronous::Full:
        exec("PRAGMA synchronous=FULL");
        break;
    case Synchronous::Extra:
        exec("PRAGMA synchronous=EXTRA");
        break;
    }
}

Synchronous Connection::synchronous()
{
    return Synchronous(pragmaNumber("synchronous"));
}

void Connection::setSecureDelete(bool enabled)
{
    exec(enabled ? "PRAGMA secure_delete=ON" : "PRAGMA secure_delete=OFF");
}

bool Connection::secureDelete()
{
    return pragmaNumber("secure_delete") != 0;
}

void Connection::setForeignKeys(bool enabled)
{
    exec(enabled ? "PRAGMA foreign_keys=ON" : "PRAGMA foreign_keys=OFF");
}

bool Connection::foreignKeys()
{
    return pragmaNumber("foreign_keys") != 0;
}

std::int64_t Connection::pragmaNumber(std::string_view name)
{
    Statement statement = prepareUncached("PRAGMA " + std::string(name));
    return statement.step() ? statement.columnInt64(0) : 0;
}

std::size_t Connection::statementCacheSize() const
{
    return m_cache->size();
}

void Connection::setStatementCacheCapacity(std::size_t capacity)
{
    m_cache->setCapacity(capacity);
}

} // namespace quellory
