#pragma once

#include "platform/sqlite/connection.h"

#include <string>

namespace quellory {

enum class TransactionKind {
    Deferred,  // takes locks as statements need them: for reads
    Immediate, // takes the write lock at once, so a batch never fails half-way on a busy database
    Exclusive,
};

// A transaction that rolls back unless committed. Opened while another transaction is active on
// the connection, it becomes a savepoint inside it (the kind is then the outer transaction's).
class Transaction {
public:
    explicit Transaction(Connection &connection, TransactionKind kind = TransactionKind::Immediate);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }
    bool isSavepoint() const { return !m_savepoint.empty(); }

private:
    void finish(bool commit);

    Connection &m_connection;
    std::string m_savepoint;
    bool m_active = true;
};

} // namespace quellory
