/*
 * Deletes a database file and its companions one by one, logging a failure and moving on to the
 * next path.
 */
#include "core/session/teardown/store_scope_files.h"

#include "platform/log/log.h"

#include <filesystem>
#include <system_error>

namespace quellory {

QStringList storeScopeFiles(const QString &storeFile)
{
    return {storeFile, storeFile + QStringLiteral("-wal"), storeFile + QStringLiteral("-shm"),
            storeFile + QStringLiteral("-journal")};
}

void deleteScope(const QString &storeFile)
{
    namespace fs = std::filesystem;
    for (const auto &path : storeScopeFiles(storeFile)) {
        const fs::path file(path.toStdString());
        std::error_code error;
        // symlink_status looks at the link itself, so a dangling link still counts as present.
        if (!fs::exists(fs::symlink_status(file, error)))
            continue;
        // remove() also returns false, without an error, when the file has vanished since the
        // check.
        if (!fs::remove(file, error) && error)
            logLine(QStringLiteral("[StoreScope] could not delete ") + path + QStringLiteral(": ") +
                    QString::fromStdString(error.message()));
    }
}

} // namespace quellory
