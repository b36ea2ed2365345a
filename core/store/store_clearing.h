#pragma once

// Whole-store clean-ups run at sign-out. Both run on the database worker inside the caller's
// transaction (LocalDatabase::transaction).

namespace quellory {

class Connection;

// Throws away unsynced local changes: rows that exist only locally or that the service deleted
// disappear; every other changed row goes back to the newest service copy, else to its copy from
// before the local changes.
void discardUnsyncedChanges(Connection &connection);

// Deletes what the service can give back (synced rows other than editor drafts, collection
// metadata, sync state, calendar windows) and answers whether anything unsynced is left: pending
// rows, editor drafts, outbox entries or conflicts. Only a store with nothing left may be deleted.
bool clearSyncedData(Connection &connection);

} // namespace quellory
