#include "platform/log/rotating_log_file.h"

#include "platform/files/private_files.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellory {

namespace {

QString lastSystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Plain POSIX calls rather than QFile: they raise no Qt warnings while the log is locked, and
// O_APPEND keeps each line in one piece even if another process appends to the same file.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

RotatingLogFile::RotatingLogFile(const QString &directory, const QString &fileName, qint64 maxBytes,
                                 int keepFiles, FailureReporter reportFailure)
    : m_directory(directory), m_path(QDir(directory).filePath(fileName)), m_maxBytes(maxBytes),
      m_keepFiles(std::max(keepFiles, 1)), m_reportFailure(std::move(reportFailure))
{
}

RotatingLogFile::~RotatingLogFile()
{
    closeFile();
}

void RotatingLogFile::reportToStderr(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

void RotatingLogFile::append(const QByteArray &line)
{
    QByteArray record = line;
    record.append('\n');

    std::lock_guard lock(m_mutex);
    if (!ensureOpen())
        return;
    if (needsRotation(record.size())) {
        rotate();
        if (!ensureOpen())
            return;
    }
    if (!writeAll(m_fd, record)) {
        fail(QStringLiteral("cannot write"), lastSystemError());
        return; // the next line tries again: a full disk may have room by then
    }
    m_size += record.size();
}

bool RotatingLogFile::needsRotation(qint64 incomingBytes) const
{
    return m_maxBytes > 0 && m_size > 0 && m_size + incomingBytes > m_maxBytes;
}

bool RotatingLogFile::ensureOpen()
{
    if (m_fd >= 0)
        return true;
    // The folder (and the application's data folder above it) holds what the user wrote: theirs alone.
    if (!makePrivateDirectory(m_directory)) {
        fail(QStringLiteral("cannot create the directory for"), QStringLiteral("mkpath failed"));
        return false;
    }
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        fail(QStringLiteral("cannot open"), lastSystemError());
        return false;
    }
    struct stat info {};
    m_size = ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : 0;
    return true;
}

void RotatingLogFile::closeFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void RotatingLogFile::rotate()
{
    closeFile();
    // rename(2) replaces its target, so the oldest file falls off as the others move up.
    QString error;
    for (int index = m_keepFiles - 1; index >= 1; --index) {
        const QByteArray from = QFile::encodeName(rotatedPath(index - 1));
        if (::rename(from.constData(), QFile::encodeName(rotatedPath(index)).constData()) != 0 &&
            errno != ENOENT)
            error = lastSystemError();
    }
    if (m_keepFiles == 1 && ::unlink(QFile::encodeName(m_path).constData()) != 0)
        error = lastSystemError();
    if (!error.isEmpty())
        fail(QStringLiteral("cannot rotate"), error);
}

QString RotatingLogFile::rotatedPath(int index) const
{
    return index == 0 ? m_path : m_path + QLatin1Char('.') + QString::number(index);
}

void RotatingLogFile::fail(const QString &what, const QString &error)
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    if (m_reportFailure)
        m_reportFailure(QStringLiteral("[Log] %1 %2: %3").arg(what, m_path, error));
}

} // namespace quellory
