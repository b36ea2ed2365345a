#include "features/import/core/import_file_read.h"

#include "features/import/core/import_source.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace quellory {

namespace {

constexpr qint64 kPieceBytes = 1024 * 1024;
constexpr int kFractionSteps = 1000;

} // namespace

qint64 regularFileSize(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw ImportFileSystemError("cannot open " + path.toStdString() + ": it does not exist");
    if (!info.isFile())
        throw ImportFileSystemError("cannot open " + path.toStdString() + ": not a regular file");
    return info.size();
}

ImportFileRead readFileBounded(const QString &path, qint64 maxBytes,
                               const std::function<bool(qint64 read, qint64 size)> &goOn)
{
    ImportFileRead read;
    if (!QFileInfo(path).isFile()) {
        read.error = QStringLiteral("not a regular file");
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        read.tooLarge = true;
        read.error = QStringLiteral("larger than the limit");
        return read;
    }
    read.bytes.reserve(size);
    while (!file.atEnd()) {
        const QByteArray piece = file.read(kPieceBytes);
        if (file.error() != QFileDevice::NoError) {
            read.error = file.errorString();
            read.bytes.clear();
            return read;
        }
        if (piece.isEmpty())
            break;
        read.bytes += piece;
        // A file that grew while it was read is held to the same limit.
        if (read.bytes.size() > maxBytes) {
            read.tooLarge = true;
            read.error = QStringLiteral("larger than the limit");
            read.bytes.clear();
            return read;
        }
        if (goOn && !goOn(read.bytes.size(), std::max<qint64>(size, 1))) {
            read.bytes.clear();
            return read;
        }
    }
    return read;
}

QCoro::Task<std::optional<ImportFileRead>> readFileInBackground(QString path, qint64 maxBytes,
                                                                std::function<void(double)> onFraction,
                                                                std::shared_ptr<std::atomic_bool> cancelled)
{
    QFuture<ImportFileRead> future =
        QtConcurrent::run([path, maxBytes, cancelled](QPromise<ImportFileRead> &promise) {
            promise.setProgressRange(0, kFractionSteps);
            promise.addResult(readFileBounded(path, maxBytes, [&](qint64 read, qint64 size) {
                promise.setProgressValue(int(read * kFractionSteps / size));
                return !cancelled->load();
            }));
        });
    QFutureWatcher<ImportFileRead> watcher;
    if (onFraction)
        QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, &watcher,
                         [onFraction](int value) { onFraction(double(value) / kFractionSteps); });
    watcher.setFuture(future);
    ImportFileRead read = co_await future;
    if (cancelled->load())
        co_return std::nullopt;
    // The watcher may drop the reports of a read that ended quickly: the end is always told.
    if (onFraction && read.error.isEmpty())
        onFraction(1.0);
    co_return read;
}

} // namespace quellory
