#include "tools/stand-in-service/service_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace quellory {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

ServiceStore::ServiceStore(const QString &path) : m_path(path)
{
    if (!path.isEmpty())
        lockFile();
    const QByteArray name = path.isEmpty() ? QByteArray(":memory:") : path.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        ::close(m_lockFd);
        throw std::runtime_error("cannot open database " + name.toStdString() + ": " + message);
    }
    try {
        execute(
            QStringLiteral("PRAGMA journal_mode = WAL;"
                           "PRAGMA synchronous = FULL;"
                           "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
        const int stored = storedSchemaVersion();
        if (stored > schemaVersion) {
            throw std::runtime_error("database " + name.toStdString() + " has schema version " +
                                     std::to_string(stored) + ", newer than this service's " +
                                     std::to_string(schemaVersion));
        }
        if (stored < schemaVersion)
            setMetaValue(QStringLiteral("schema_version"), QString::number(schemaVersion));
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        ::close(m_lockFd);
        throw;
    }
}

ServiceStore::~ServiceStore()
{
    sqlite3_close(m_db);
    if (m_lockFd >= 0)
        ::close(m_lockFd); // releases the lock
}

// Two services on one file would hand out the same change sequences and overwrite each other's
// documents: the second one is refused while the first runs. The lock goes with the process, so a
// killed service never leaves the file locked.
void ServiceStore::lockFile()
{
    const QByteArray lockPath = (m_path + QStringLiteral(".lock")).toUtf8();
    m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0)
        throw std::runtime_error("cannot open " + lockPath.toStdString());
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
        throw std::runtime_error("database " + m_path.toStdString() +
                                 " is in use by another stand-in service");
    }
}

void ServiceStore::fail(const char *what) const
{
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(m_db));
}

int ServiceStore::storedSchemaVersion() const
{
    return metaValue(QStringLiteral("schema_version")).value_or(QStringLiteral("0")).toInt();
}

std::optional<QString> ServiceStore::metaValue(const QString &key) const
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT value FROM meta WHERE key = ?1", -1, &raw, nullptr) != SQLITE_OK)
        fail("cannot read meta");
    const Statement statement(raw);
    bindText(raw, 1, key);
    const int step = sqlite3_step(raw);
    if (step == SQLITE_DONE)
        return std::nullopt;
    if (step != SQLITE_ROW)
        fail("cannot read meta");
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(raw, 0));
    return QString::fromUtf8(text, sqlite3_column_bytes(raw, 0));
}

void ServiceStore::setMetaValue(const QString &key, const QString &value)
{
    sqlite3_stmt *raw = nullptr;
    const char *sql = "INSERT INTO meta (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
    if (sqlite3_prepare_v2(m_db, sql, -1, &raw, nullptr) != SQLITE_OK)
        fail("cannot write meta");
    const Statement statement(raw);
    bindText(raw, 1, key);
    bindText(raw, 2, value);
    if (sqlite3_step(raw) != SQLITE_DONE)
        fail("cannot write meta");
}

void ServiceStore::execute(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQL failed: " + message);
    }
}

bool ServiceStore::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

StoreTransaction::StoreTransaction(ServiceStore &store) : m_store(store)
{
    m_store.execute(QStringLiteral("SAVEPOINT store_transaction"));
}

StoreTransaction::~StoreTransaction()
{
    if (!m_open)
        return;
    // Unwinding after a failed write: undo it all and end the savepoint; nothing here may throw.
    sqlite3_exec(m_store.handle(), "ROLLBACK TO store_transaction; RELEASE store_transaction", nullptr,
                 nullptr, nullptr);
}

void StoreTransaction::commit()
{
    m_store.execute(QStringLiteral("RELEASE store_transaction"));
    m_open = false;
}

} // namespace quellory
