#include "core/store/store_clearing.h"

#include "platform/sqlite/connection.h"

namespace quellory {

void discardUnsyncedChanges(Connection &connection)
{
    connection.execute("DELETE FROM entity_rows WHERE pending > 0 AND (local = 1 OR gone = 1)");
    connection.execute(
        "UPDATE entity_rows SET data = COALESCE(server, base, data), version = CASE WHEN server IS NULL THEN "
        "version ELSE COALESCE(server_version, version) END, pending = 0, hidden = 0, base = NULL, server = "
        "NULL, "
        "server_version = NULL WHERE pending > 0");
}

bool clearSyncedData(Connection &connection)
{
    // Unsaved editor text and uploads the service does not have yet stay, as the outbox does.
    connection.execute(
        "DELETE FROM entity_rows WHERE pending = 0 AND type NOT IN ('editor_draft', 'pending_upload')");
    connection.execute("DELETE FROM collection_meta");
    connection.execute("DELETE FROM sync_state");
    connection.execute("DELETE FROM calendar_windows");
    // Outbox entries and conflicts are unsynced work as much as pending rows: a store holding any
    // of them must survive sign-out.
    const auto left =
        connection.queryValue<qint64>("SELECT (SELECT COUNT(*) FROM entity_rows) + "
                                      "(SELECT COUNT(*) FROM outbox) + (SELECT COUNT(*) FROM conflicts)");
    return left.value_or(0) > 0;
}

} // namespace quellory
