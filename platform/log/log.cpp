/*
 * Carries each log line to stderr, the rotating file and the registered sinks. logLine reaches all
 * three, while Qt messages pass through qtMessageHandler and writeOutputs and so bypass the sinks.
 * The sink list and the file target are process-wide, each behind its own mutex; writers copy what
 * they need under the lock and do the slow work after releasing it. A thread-local flag marks a
 * thread that is inside writeOutputs.
 */
#include "platform/log/log.h"

#include "platform/log/rotating_log_file.h"

#include <QDateTime>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>

namespace quellory {

namespace {

// Ids count up from 1 and the map is ordered by id, so sinks run in the order they were added.
struct Sinks {
    std::mutex mutex;
    std::map<int, LogSink> sinks;
    int nextId = 1;
};

Sinks &sinks()
{
    static Sinks instance;
    return instance;
}

std::atomic<bool> g_toStderr{true};

// Writers take a reference under the lock and write outside it, so reconfiguring never waits for
// a slow write and never frees a file that another thread is still writing.
struct FileTarget {
    std::mutex mutex;
    std::shared_ptr<RotatingLogFile> file;
};

FileTarget &fileTarget()
{
    // Never destroyed: threads and static destructors may still log during shutdown.
    static auto *instance = new FileTarget;
    return *instance;
}

std::shared_ptr<RotatingLogFile> currentFile()
{
    auto &target = fileTarget();
    std::lock_guard lock(target.mutex);
    return target.file;
}

// Set while this thread writes to stderr or the file; see installQtMessageHandler.
thread_local bool t_writingLog = false;

// Restores the earlier value rather than false, so the end of a nested scope does not clear the
// flag while an outer one is still writing.
class WritingLogScope {
public:
    WritingLogScope() : m_outer(t_writingLog) { t_writingLog = true; }
    ~WritingLogScope() { t_writingLog = m_outer; }
    WritingLogScope(const WritingLogScope &) = delete;
    WritingLogScope &operator=(const WritingLogScope &) = delete;

private:
    bool m_outer;
};

void writeToStderr(const QByteArray &utf8)
{
    std::fprintf(stderr, "%s\n", utf8.constData());
}

void writeOutputs(const QString &line)
{
    WritingLogScope scope;
    const QByteArray utf8 = line.toUtf8();
    if (g_toStderr.load())
        writeToStderr(utf8);
    if (const auto file = currentFile()) {
        // The time is taken before append locks the file, so lines from different threads can land
        // slightly out of time order.
        const QByteArray time = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1();
        file->append(time + ' ' + utf8);
    }
}

void writeToSinks(const QString &line)
{
    auto &s = sinks();
    // Sinks run from a copy with the mutex released: it is not recursive, so a sink that calls
    // addLogSink or removeLogSink would otherwise deadlock.
    std::map<int, LogSink> copy;
    {
        std::lock_guard lock(s.mutex);
        copy = s.sinks;
    }
    for (auto &[id, sink] : copy)
        sink(line);
}

const char *messageTypeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    // Reached only for a value outside the listed types.
    return "message";
}

QString formatQtMessage(QtMsgType type, const char *category, const QString &message)
{
    const QLatin1String categoryName(category ? category : "default");
    // The three-argument arg() substitutes in a single pass, so a message that itself contains
    // "%1" is kept as it is.
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(messageTypeName(type)), categoryName, message);
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString line = formatQtMessage(type, context.category, message);
    // A Qt warning raised inside RotatingLogFile::append arrives here with that file's mutex held
    // by this same thread; going on to writeOutputs would lock it again.
    if (t_writingLog) {
        writeToStderr(line.toUtf8());
        return;
    }
    writeOutputs(line);
}

} // namespace

void logLine(const QString &line)
{
    writeOutputs(line);
    writeToSinks(line);
}

QString exceptionMessage(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined, so it is handled before the try.
    if (!error)
        return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

int addLogSink(LogSink sink)
{
    auto &s = sinks();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeLogSink(int id)
{
    auto &s = sinks();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void setLogToStderr(bool enabled)
{
    g_toStderr.store(enabled);
}

QString defaultLogDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
}

void configureLogFile(const QString &directory, qint64 maxBytes, int keepFiles)
{
    // Built before the lock is taken; the file itself is opened by the first append, not here.
    auto file =
        std::make_shared<RotatingLogFile>(directory, QStringLiteral("quellory.log"), maxBytes, keepFiles);
    auto &target = fileTarget();
    std::lock_guard lock(target.mutex);
    target.file.swap(file); // the previous file closes after the lock is released
}

void closeLogFile()
{
    // Declared before the lock so that it is destroyed after it. If another thread is still
    // writing, the file closes when that thread drops its reference.
    std::shared_ptr<RotatingLogFile> previous;
    auto &target = fileTarget();
    std::lock_guard lock(target.mutex);
    previous.swap(target.file);
}

QString logFilePath()
{
    const auto file = currentFile();
    return file ? file->path() : QString();
}

QtMessageHandler installQtMessageHandler()
{
    return qInstallMessageHandler(qtMessageHandler);
}

LogCapture::LogCapture()
    : m_sinkId(addLogSink([this](const QString &line) {
          std::lock_guard lock(m_mutex);
          m_lines.append(line);
      }))
{
}

LogCapture::~LogCapture()
{
    removeLogSink(m_sinkId);
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(const QString &fragment) const
{
    // Lines arrive on whichever thread logs, so reads take the same mutex as the sink.
    std::lock_guard lock(m_mutex);
    for (const auto &line : m_lines) {
        if (line.contains(fragment))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace quellory
