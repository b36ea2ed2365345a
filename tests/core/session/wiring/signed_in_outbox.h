#pragma once

// The real outbox over a signed-in store in a temporary folder. Free of the record headers, so that
// tests using the provider container can hold it.
#include <QString>

#include <memory>
#include <vector>

namespace quellory {
class OutboxWriter;
}

namespace quellory::testing {

class SignedInOutbox {
public:
    struct Entry {
        QString method;
        QString endpoint;
        QString idempotencyKey;
    };

    // User "u1", with task "t1" cached.
    SignedInOutbox();
    ~SignedInOutbox();

    std::shared_ptr<OutboxWriter> writer() const;
    // What the store's outbox table holds, in order.
    std::vector<Entry> storedEntries();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace quellory::testing
