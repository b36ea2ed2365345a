/*
 * Turns a root path, scope key and user identifier into the paths of one user's store and carries
 * out the file operations on them. The names come from pure string building, while the deleting
 * functions check the identifiers again before they touch the disk. Two inspections open a
 * database directly: one decides whether a damaged file is moved aside, the other whether another
 * user's file may be deleted. Deletion failures are logged and the work goes on, so one stuck file
 * doesn't block the rest.
 */
#include "core/store/store_location.h"

#include "platform/log/log.h"
#include "platform/sqlite/connection.h"
#include "platform/sqlite/sqlite_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <map>
#include <string>

namespace quellory {

namespace {

// Shared by path building, set-aside and grouping, so a suffix added here takes effect in all
// three. A write-ahead log can hold committed changes that are not yet in the main file, which is
// why companions travel with their database.
const QStringList kCompanionSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm"),
                                     QStringLiteral("-journal")};

bool isSafeName(const QString &value)
{
    // The \A and \z anchors cover the whole string, whereas $ would also accept a trailing
    // newline. Dots and slashes don't match, so a value such as "../x" can't climb out of the
    // directory, and the + rejects an empty one.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_-]+\\z"));
    return pattern.match(value).hasMatch();
}

// The database file a store file belongs to: the name itself, or without its companion suffix.
QString owningDatabaseName(const QString &fileName)
{
    // "u_7.sqlite-wal" loses four characters and gives "u_7.sqlite", the same key the main file
    // gets.
    for (const auto &suffix : kCompanionSuffixes) {
        if (fileName.endsWith(suffix))
            return fileName.chopped(suffix.size());
    }
    return fileName;
}

bool tableExists(Connection &connection, std::string_view table)
{
    return connection
        .queryValue<qint64>("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", table)
        .has_value();
}

bool hasColumn(Connection &connection, std::string_view table, const QString &column)
{
    return connection.queryValue<qint64>("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", table, column)
        .has_value();
}

bool hasAnyRow(Connection &connection, std::string_view sql)
{
    return connection.queryValue<qint64>(sql).has_value();
}

void deleteFiles(const QDir &directory, const QStringList &names)
{
    for (const auto &name : names) {
        QFile file(directory.filePath(name));
        // Closing the inspecting connection may already have folded a WAL away.
        if (!file.exists())
            continue;
        if (!file.remove())
            logLine(QStringLiteral("[StoreScope] discard failed: ") + name + QStringLiteral(": ") +
                    file.errorString());
    }
}

} // namespace

bool isValidUserId(const QString &userId)
{
    return isSafeName(userId);
}

std::optional<StoreLocation> makeStoreLocation(const QString &rootPath, const QString &serverScopeKey,
                                               const QString &userId)
{
    // The root only has to be non-empty; the two identifiers become parts of file names and so
    // must pass the stricter pattern.
    if (rootPath.isEmpty() || !isSafeName(serverScopeKey) || !isValidUserId(userId))
        return std::nullopt;
    return StoreLocation{rootPath, serverScopeKey, userId};
}

QString storeDirectory(const StoreLocation &location)
{
    return QDir(location.rootPath).filePath(QStringLiteral("store/s_") + location.serverScopeKey);
}

QString databaseFile(const StoreLocation &location)
{
    return QDir(storeDirectory(location))
        .filePath(QStringLiteral("u_") + location.userId + QStringLiteral(".sqlite"));
}

QString legacyCacheDirectory(const StoreLocation &location)
{
    return QDir(location.rootPath)
        .filePath(QStringLiteral("entity_cache/s_") + location.serverScopeKey + QStringLiteral("/u_") +
                  location.userId);
}

QStringList databaseFiles(const StoreLocation &location)
{
    const QString file = databaseFile(location);
    // The main file comes first, then one path per suffix: "u_7.sqlite", "u_7.sqlite-wal" and so
    // on. None of them has to exist, so callers check before deleting.
    QStringList files{file};
    for (const auto &suffix : kCompanionSuffixes)
        files << file + suffix;
    return files;
}

QString uploadCopiesDirectory(const StoreLocation &location)
{
    return QDir(storeDirectory(location))
        .filePath(QStringLiteral("u_") + location.userId + QStringLiteral(".uploads"));
}

void deleteUploadCopies(const StoreLocation &location)
{
    // A location can be filled in without makeStoreLocation, so the identifiers are checked again
    // before a recursive delete is built from them.
    if (!isValidUserId(location.userId) || !isSafeName(location.serverScopeKey))
        return;
    QDir copies(uploadCopiesDirectory(location));
    if (copies.exists() && !copies.removeRecursively())
        logLine(QStringLiteral("[StoreScope] could not delete ") + QFileInfo(copies.path()).fileName());
}

namespace {

bool failsQuickCheck(const QString &file)
{
    try {
        // Read-only: closing a writing connection would fold the write-ahead log into the damaged
        // file and delete it, and the log may hold the last unsynced changes.
        Connection probe(file, SQLITE_OPEN_READONLY);
        probe.setBusyTimeout(std::chrono::seconds(5));
        // One problem is enough to know; the check walks every page but skips index contents.
        Statement check = probe.prepareUncached("PRAGMA quick_check(1)");
        // A sound database yields the single row "ok"; any other text, or no row at all, counts as
        // a failure.
        return !check.step() || check.column<std::string>(0) != "ok";
    } catch (const SqliteError &error) {
        // Anything else (busy, a journal only a writer can roll back, I/O) is for the real open
        // to meet: it fails and is tried again, and the file stays where it is.
        return error.code() == SQLITE_NOTADB || error.code() == SQLITE_CORRUPT;
    }
}

} // namespace

std::optional<QString> setAsideUnreadableStore(const QString &file, const QDateTime &now)
{
    // The existence test comes first, so an absent file returns without a connection being opened.
    if (!QFileInfo::exists(file) || !failsQuickCheck(file))
        return std::nullopt;
    return setFileAside(file, kCompanionSuffixes, now);
}

void deleteDatabaseFiles(const StoreLocation &location)
{
    if (!isValidUserId(location.userId) || !isSafeName(location.serverScopeKey))
        return;
    for (const auto &path : databaseFiles(location)) {
        QFile file(path);
        if (!file.exists())
            continue;
        if (!file.remove())
            logLine(QStringLiteral("[StoreScope] could not delete ") + QFileInfo(path).fileName() +
                    QStringLiteral(": ") + file.errorString());
    }
    deleteUploadCopies(location);
}

bool holdsUnsyncedWork(const QString &file)
{
    // Without the create flag a missing file is an error instead of becoming a new empty database.
    // A lock held longer than the one-second timeout surfaces as an exception, which discardOthers
    // takes as a reason to keep the file.
    Connection connection(file, SQLITE_OPEN_READWRITE);
    connection.setBusyTimeout(std::chrono::milliseconds(1000));
    // Each table is looked up before it is queried, because selecting from a missing one would
    // throw and the store would count as uninspectable rather than empty.
    if (tableExists(connection, "outbox") && hasAnyRow(connection, "SELECT 1 FROM outbox LIMIT 1"))
        return true;
    if (tableExists(connection, "conflicts") && hasAnyRow(connection, "SELECT 1 FROM conflicts LIMIT 1"))
        return true;
    if (!tableExists(connection, "entity_rows"))
        return false;
    // Naming a missing column would fail the statement, so a table without "pending" is judged by
    // row type alone. Drafts and pending uploads count whatever their pending value.
    if (hasColumn(connection, "entity_rows", QStringLiteral("pending")))
        return hasAnyRow(connection, "SELECT 1 FROM entity_rows WHERE pending > 0 OR type IN "
                                     "('editor_draft', 'pending_upload') LIMIT 1");
    return hasAnyRow(connection,
                     "SELECT 1 FROM entity_rows WHERE type IN ('editor_draft', 'pending_upload') LIMIT 1");
}

namespace {

// Each other user's database in the location's directory with its companions, so that a kept
// database keeps its WAL too.
std::map<QString, QStringList> otherStoreFiles(const StoreLocation &location)
{
    std::map<QString, QStringList> groups;
    if (!isValidUserId(location.userId) || !isSafeName(location.serverScopeKey))
        return groups;
    const QDir directory(storeDirectory(location));
    // The closing dot matters: for user "ann" the prefix "u_ann." leaves "u_anna.sqlite" among the
    // others, while "u_ann" would wrongly claim it. Identifiers can't contain a dot, so the prefix
    // is unambiguous.
    const QString ownPrefix = QStringLiteral("u_") + location.userId + QLatin1Char('.');
    // Only files are listed, so upload folders don't form groups; discardOthers derives their
    // names from the database name.
    for (const auto &name : directory.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(QStringLiteral("u_")) && !name.startsWith(ownPrefix))
            groups[owningDatabaseName(name)] << name;
    }
    return groups;
}

} // namespace

bool hasOtherStores(const StoreLocation &location)
{
    // A database that discardOthers kept still counts here, so the answer can stay true after a
    // clean-up.
    return !otherStoreFiles(location).empty();
}

void discardOthers(const StoreLocation &location)
{
    const std::map<QString, QStringList> groups = otherStoreFiles(location);
    const QDir directory(storeDirectory(location));
    for (const auto &[database, names] : groups) {
        const QString path = directory.filePath(database);
        // Only an existing main database can be inspected. A group made up of leftover companions
        // goes straight to deletion.
        if (database.endsWith(QStringLiteral(".sqlite")) && QFileInfo::exists(path)) {
            try {
                // The inspecting connection is local to the call and is closed by the time it
                // returns, before any file of the group is deleted.
                if (holdsUnsyncedWork(path)) {
                    logLine(QStringLiteral("[StoreScope] kept ") + database +
                            QStringLiteral(": unsynced changes"));
                    continue;
                }
            } catch (const std::exception &error) {
                logLine(QStringLiteral("[StoreScope] discard failed: ") + database + QStringLiteral(": ") +
                        QString::fromUtf8(error.what()));
                // A failed inspection proves nothing about the contents, so the whole group stays,
                // upload copies included.
                continue;
            }
        }
        // The names listed earlier may be gone by now, which deleteFiles tolerates. Dropping the
        // seven characters of ".sqlite" then turns "u_bob.sqlite" into the folder name
        // "u_bob.uploads".
        deleteFiles(directory, names);
        // The copies of its uploads go with it.
        if (database.endsWith(QStringLiteral(".sqlite")))
            QDir(directory.filePath(database.chopped(7) + QStringLiteral(".uploads"))).removeRecursively();
    }
}

} // namespace quellory
