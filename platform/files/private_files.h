#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace quellory {

// Creates `path` with every missing ancestor; each directory it creates is private to the user
// (mode 0700 from the start, never briefly wider). Directories that exist keep their mode.
// Returns whether the directory exists afterwards.
bool makePrivateDirectory(const QString &path);

// Writes `bytes` to `path` atomically (a crash leaves the old or the new content, never half) with
// mode 0600, creating the folder privately when missing. Throws std::runtime_error.
void writePrivateFile(const QString &path, const QByteArray &bytes);

// Moves a file that cannot be read any more out of the way without losing it: `path` becomes
// "unreadable-<UTC time>-<name>" in the same folder (with "-2", "-3" ... when taken), and each
// existing companion `path` + suffix moves with it under the new name + suffix. Returns the new
// path. Throws std::runtime_error when the file itself cannot be moved.
QString setFileAside(const QString &path, const QStringList &companionSuffixes, const QDateTime &now);

} // namespace quellory
