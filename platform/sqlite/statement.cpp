/*
 * Takes one prepared statement through binding, stepping and column reads, and turns SQLite's
 * failure codes into SqliteError. The object owns its handle: a move passes it on, and release()
 * returns it to the cache it came from or finalizes it. Failed binds and steps go through fail(),
 * which adds the connection's message and the SQL text. Columns are read only while step() has
 * just returned true, and a statement that has been stepped needs reset() before it is bound
 * again.
 */
#include "platform/sqlite/statement.h"

#include "platform/sqlite/statement_cache.h"

#include <array>
#include <cstring>

namespace quellory {

Statement::Statement(sqlite3_stmt *stmt, std::weak_ptr<detail::StatementCache> cache, std::string cacheKey)
    : m_stmt(stmt), m_cache(std::move(cache)), m_cacheKey(std::move(cacheKey))
{
}

// Nulling the source's handle leaves its destructor nothing to release, so the statement is given
// back once.
Statement::Statement(Statement &&other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_cache(std::move(other.m_cache)),
      m_cacheKey(std::move(other.m_cacheKey))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    // On self-assignment, release() would give away the very handle that is about to be kept.
    if (this != &other) {
        release();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_cache = std::move(other.m_cache);
        m_cacheKey = std::move(other.m_cacheKey);
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    // Default-built and moved-from objects end here, as does a second call.
    if (!m_stmt)
        return;
    // The cache is gone once its connection closed; the statement is then simply finalized.
    if (auto cache = m_cache.lock())
        cache->give(std::move(m_cacheKey), m_stmt);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_cache.reset();
    m_cacheKey.clear();
}

std::string_view Statement::sql() const
{
    // The text belongs to the prepared statement, so the view is valid only until that is
    // finalized.
    const char *text = m_stmt ? sqlite3_sql(m_stmt) : nullptr;
    return text ? std::string_view(text) : std::string_view();
}

void Statement::fail(int resultCode) const
{
    // Without a handle there is no connection to ask, and the error carries the general wording
    // for the code.
    throw SqliteError::fromConnection(m_stmt ? sqlite3_db_handle(m_stmt) : nullptr, resultCode, sql());
}

void Statement::check(int resultCode) const
{
    if (resultCode != SQLITE_OK)
        fail(resultCode);
}

Statement &Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

Statement &Statement::bindInt64(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_stmt, index, sqlite3_int64(value)));
    return *this;
}

Statement &Statement::bindDouble(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

Statement &Statement::bindText(int index, std::string_view utf8)
{
    // A null data pointer would bind NULL; empty text must stay text.
    const char *data = utf8.data() ? utf8.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The QStringView overload
    // relies on this, as its UTF-8 buffer dies on return.
    check(sqlite3_bind_text64(m_stmt, index, data, utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement &Statement::bindText(int index, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return bindText(index, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

Statement &Statement::bindBlob(int index, const void *data, std::size_t size)
{
    // A null pointer given to the blob call would bind NULL; a zero-length zeroblob keeps an empty
    // value a BLOB.
    if (size == 0)
        check(sqlite3_bind_zeroblob(m_stmt, index, 0));
    else
        check(sqlite3_bind_blob64(m_stmt, index, data, size, SQLITE_TRANSIENT));
    return *this;
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

int Statement::parameterIndex(std::string_view name) const
{
    std::string key(name);
    int index = sqlite3_bind_parameter_index(m_stmt, key.c_str());
    // SQLite counts the prefix as part of the name, so a bare "id" is looked up as ":id", then
    // "@id", then "$id", and the first match wins.
    if (index == 0 && !name.empty() && std::strchr(":@$?", name.front()) == nullptr) {
        for (const char prefix : std::array{':', '@', '$'}) {
            key = prefix + std::string(name);
            index = sqlite3_bind_parameter_index(m_stmt, key.c_str());
            if (index != 0)
                break;
        }
    }
    // Indexes start at 1, so 0 can only mean no match.
    if (index == 0)
        throw SqliteError(SQLITE_RANGE,
                          QStringLiteral("no parameter named %1")
                              .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))),
                          QString::fromUtf8(sql().data(), qsizetype(sql().size())));
    return index;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Every other code throws, SQLITE_BUSY included; there is no retry here.
    fail(rc);
}

void Statement::run()
{
    // A failing step leaves the loop by its exception.
    while (step()) {
    }
}

void Statement::reset()
{
    // The code returned repeats the last step's failure, which that step already reported.
    sqlite3_reset(m_stmt);
}

void Statement::clearBindings()
{
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

int Statement::columnIndex(std::string_view name) const
{
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        const char *columnName = sqlite3_column_name(m_stmt, i);
        // The match is exact, case included; when two columns share a name, the leftmost is
        // returned.
        if (columnName && name == columnName)
            return i;
    }
    throw SqliteError(
        SQLITE_RANGE,
        QStringLiteral("no column named %1").arg(QString::fromUtf8(name.data(), qsizetype(name.size()))),
        QString::fromUtf8(sql().data(), qsizetype(sql().size())));
}

int Statement::columnType(int index) const
{
    return sqlite3_column_type(m_stmt, index);
}

std::int64_t Statement::columnInt64(int index) const
{
    return std::int64_t(sqlite3_column_int64(m_stmt, index));
}

double Statement::columnDouble(int index) const
{
    return sqlite3_column_double(m_stmt, index);
}

QString Statement::columnText(int index) const
{
    // Check the type before reading: the text call may convert the value, after which its type is
    // no longer defined.
    if (isNull(index))
        return QString();
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    // The size must come after the text call, so that it counts the converted UTF-8 bytes: an
    // integer 42 gives "42" and size 2.
    const int size = sqlite3_column_bytes(m_stmt, index);
    if (size == 0)
        return QString(QLatin1String("")); // present but empty: not null
    return QString::fromUtf8(data, size);
}

QByteArray Statement::columnBytes(int index) const
{
    if (isNull(index))
        return QByteArray();
    // Ask for the pointer first, then the size: that order is what SQLite documents as safe.
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    // SQLite returns a null pointer for an empty BLOB; building from "" keeps the result distinct
    // from NULL's null array.
    if (size == 0)
        return QByteArray("", 0);
    // Copies the bytes, since SQLite's buffer lasts only until the next step, reset or finalize.
    return QByteArray(data, size);
}

} // namespace quellory
