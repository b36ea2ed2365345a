#pragma once

// Where one user's store of one service lives on disk, and the file housekeeping around it.

#include "core/model/store_rows.h"
#include "platform/files/private_files.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

// Root directory, server scope key and user identifier of one store.
using StoreLocation = StoreScope;

// A user identifier names a file only when it is non-empty and matches ^[A-Za-z0-9_-]+$.
bool isValidUserId(const QString &userId);

// A location, or nothing when the user identifier or the scope key could leave the store directory.
std::optional<StoreLocation> makeStoreLocation(const QString &rootPath, const QString &serverScopeKey,
                                               const QString &userId);

// root/store/s_<scope key>
QString storeDirectory(const StoreLocation &location);
// root/store/s_<scope key>/u_<user>.sqlite
QString databaseFile(const StoreLocation &location);
// root/entity_cache/s_<scope key>/u_<user>
QString legacyCacheDirectory(const StoreLocation &location);
// The database file and its "-wal", "-shm" and "-journal" companions, in that order.
QStringList databaseFiles(const StoreLocation &location);
// root/store/s_<scope key>/u_<user>.uploads: copies of the files the user is uploading, kept until
// the service has them.
QString uploadCopiesDirectory(const StoreLocation &location);
// Deletes that folder; logged when it cannot be.
void deleteUploadCopies(const StoreLocation &location);

// Deletes the location's database file, its companions and its upload copies. A file that cannot be
// deleted is logged ("[StoreScope] could not delete <name>: <error>") and the others are still tried.
void deleteDatabaseFiles(const StoreLocation &location);

// Keeps only `location`'s user in its store directory: deletes the files of every other user
// ("u_" but not "u_<user>."). A database still holding outbox entries, conflicts, pending rows or
// editor drafts is kept with its companions, so no unsynced work of another user is lost; a file
// that cannot be inspected is kept as well. Failures are logged and otherwise ignored.
// Blocking file and SQLite work: run it off the event loop.
void discardOthers(const StoreLocation &location);
// Whether discardOthers has any other user's files to look at: a listing of the directory only,
// quick enough for the event loop.
bool hasOtherStores(const StoreLocation &location);

// When `file` is not a database or fails SQLite's quick check, moves it aside with its companions
// (setFileAside: never deleted, it may hold unsynced changes) and answers where it went, so a fresh
// store can take its place; nothing when the file is sound or absent, or when the check cannot
// tell (busy, I/O: the open itself then fails and is tried again). Throws when the file cannot be
// moved. Blocking: run it on the store's worker.
std::optional<QString> setAsideUnreadableStore(const QString &file, const QDateTime &now);

// Whether the database at `file` holds anything not yet settled with the service. Throws when the
// file cannot be opened or read.
bool holdsUnsyncedWork(const QString &file);

} // namespace quellory
