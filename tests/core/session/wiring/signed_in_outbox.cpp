/*
 * Sets up a signed-in cache in a temporary folder with one task stored, and runs an offline queue
 * over it. Callers queue operations through the shared writer, then read back what reached the
 * database through a second connection. That connection finds the right file only because the
 * scope and user constants also set up the cache.
 */
#include "signed_in_outbox.h"

#include "core/store/entity_cache.h"
#include "core/store/store_location.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/outbox/outbox_table.h"
#include "platform/sqlite/connection.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

namespace quellory::testing {

namespace {
const QString kScope = QStringLiteral("scope");
const QString kUser = QStringLiteral("u1");
} // namespace

struct SignedInOutbox::State {
    // Members are destroyed in reverse order, so the folder is removed only after the service and
    // the cache are gone.
    QTemporaryDir dir;
    std::unique_ptr<EntityCache> cache;
    std::shared_ptr<OfflineQueueService> service;
};

SignedInOutbox::SignedInOutbox() : m_state(std::make_unique<State>())
{
    EntityCacheOptions options;
    options.rootDirectory = m_state->dir.path();
    options.serverScopeKey = [] { return kScope; };
    m_state->cache = std::make_unique<EntityCache>(options);
    m_state->cache->setUser(kUser);
    runToEnd(m_state->cache->replaceCollection(QStringLiteral("task"),
                                               {Json{{"id", "t1"}, {"title", "first"}, {"version", 1}}}));
    m_state->service = std::make_shared<OfflineQueueService>(OfflineQueueOptions{m_state->cache.get()});
    runToEnd(m_state->service->loadOutbox());
}

SignedInOutbox::~SignedInOutbox()
{
    // The service was given a bare pointer to the cache, so this reference to it is dropped before
    // the cache closes.
    m_state->service.reset();
    runToEnd(m_state->cache->close());
}

std::shared_ptr<OutboxWriter> SignedInOutbox::writer() const
{
    return m_state->service;
}

std::vector<SignedInOutbox::Entry> SignedInOutbox::storedEntries()
{
    // The rows are read past the cache, so its outstanding writes must finish first or the newest
    // operations could be absent.
    runToEnd(m_state->cache->pendingWrites());
    Connection connection(databaseFile(*makeStoreLocation(m_state->dir.path(), kScope, kUser)));
    std::vector<Entry> entries;
    for (const QueuedOperation &operation : readOutbox(connection))
        entries.push_back({operation.method, operation.endpoint, operation.idempotencyKey});
    return entries;
}

} // namespace quellory::testing
