#pragma once

#include <QString>

#include <optional>

struct sqlite3;

namespace quellory {

// The stand-in service's storage: one SQLite database, a file or in memory. Holds a meta table with
// the schema version; endpoint families add their own tables through execute(). A file is written in
// WAL mode with full syncs, so a write that returned survives a kill of the process or the machine,
// and only one service at a time may hold it.
class ServiceStore {
public:
    // 2: the documents table of StoredDocuments.
    static constexpr int schemaVersion = 2;

    // An empty path means an in-memory database. Throws std::runtime_error when the database cannot
    // be opened, is held by another process (through "<path>.lock") or was written by a newer schema.
    explicit ServiceStore(const QString &path = {});
    ~ServiceStore();
    ServiceStore(const ServiceStore &) = delete;
    ServiceStore &operator=(const ServiceStore &) = delete;

    const QString &path() const { return m_path; }
    int storedSchemaVersion() const;

    std::optional<QString> metaValue(const QString &key) const;
    void setMetaValue(const QString &key, const QString &value);

    // Runs statements that return no rows (schema, fixtures). Throws std::runtime_error on failure.
    void execute(const QString &sql);

    // Whether a transaction is open on the connection: what it wrote may still be undone.
    bool inTransaction() const;

    // The raw connection, for families until the store moves onto the project's SQLite layer.
    sqlite3 *handle() const { return m_db; }

private:
    [[noreturn]] void fail(const char *what) const;

    void lockFile();

    QString m_path;
    int m_lockFd = -1;
    sqlite3 *m_db = nullptr;
};

// Makes several writes one unit: everything since construction is undone unless commit() ran. Built on
// a savepoint, so it nests inside an enclosing transaction.
class StoreTransaction {
public:
    explicit StoreTransaction(ServiceStore &store);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction &) = delete;
    StoreTransaction &operator=(const StoreTransaction &) = delete;

    void commit();

private:
    ServiceStore &m_store;
    bool m_open = true;
};

} // namespace quellory
