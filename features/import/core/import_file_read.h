#pragma once

// Reading a chosen export file away from the window's thread: regular files only, bounded in size,
// in pieces, with the fraction read told on the caller's thread and a cancel that stops it between
// pieces.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

struct ImportFileRead {
    QByteArray bytes;
    // Why the file could not be read ("not a regular file", "larger than the limit", the system's
    // reason); empty when it was.
    QString error;
    bool tooLarge = false;
};

// Throws ImportFileSystemError when `path` is not a regular file; returns its size.
qint64 regularFileSize(const QString &path);

// Reads the whole file on the thread pool, at most `maxBytes`; none once `cancelled` is set.
// `onFraction` (0 to 1) runs on the calling thread.
QCoro::Task<std::optional<ImportFileRead>> readFileInBackground(QString path, qint64 maxBytes,
                                                                std::function<void(double)> onFraction,
                                                                std::shared_ptr<std::atomic_bool> cancelled);

// The bytes of a file read in place, at most `maxBytes` (more: `tooLarge`); for a worker thread.
ImportFileRead readFileBounded(const QString &path, qint64 maxBytes,
                               const std::function<bool(qint64 read, qint64 size)> &goOn = {});

} // namespace quellory
