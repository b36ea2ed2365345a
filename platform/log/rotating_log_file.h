#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>

namespace quellory {

// An append-only text file that rotates by size: when a line would take the file past maxBytes,
// name → name.1 → name.2 … and the oldest beyond keepFiles (the current file included) is dropped.
// A single line longer than maxBytes is still written whole. Thread-safe.
//
// Writing never throws: the first failure (directory not creatable, file not writable, rename
// refused, disk full) is passed to the failure reporter once; later lines keep retrying silently.
class RotatingLogFile {
public:
    using FailureReporter = std::function<void(const QString &message)>;

    RotatingLogFile(const QString &directory, const QString &fileName, qint64 maxBytes, int keepFiles,
                    FailureReporter reportFailure = reportToStderr);
    ~RotatingLogFile();
    RotatingLogFile(const RotatingLogFile &) = delete;
    RotatingLogFile &operator=(const RotatingLogFile &) = delete;

    QString path() const { return m_path; }

    // Appends `line` and a line break in one write.
    void append(const QByteArray &line);

    static void reportToStderr(const QString &message);

private:
    bool ensureOpen();
    void closeFile();
    bool needsRotation(qint64 incomingBytes) const;
    void rotate();
    QString rotatedPath(int index) const;
    void fail(const QString &what, const QString &error);

    const QString m_directory;
    const QString m_path;
    const qint64 m_maxBytes;
    const int m_keepFiles;
    const FailureReporter m_reportFailure;

    std::mutex m_mutex;
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_failureReported = false;
};

} // namespace quellory
