#pragma once

// Deleting one entity store from disk by its database file (the entity store's own helper works
// from a store location; sign-out and account deletion know only the file).

#include <QString>
#include <QStringList>

namespace quellory {

// The database file, then its "-wal", "-shm" and "-journal" companions.
QStringList storeScopeFiles(const QString &storeFile);

// Deletes each of storeScopeFiles that exists. A file that cannot be deleted is logged
// ("[StoreScope] could not delete <path>: <error>") and the next one is still tried. Never throws.
void deleteScope(const QString &storeFile);

} // namespace quellory
