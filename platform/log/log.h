#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <mutex>

namespace quellory {

// Writes one line to the application log: stderr and, once configured, the rotating log file.
// The line is written as given ("[Sync] cycle started"); callers never log secrets.
void logLine(const QString &line);

// The message of a caught exception for a log line: what() of a std::exception, otherwise (and for
// no exception at all) "unknown error".
QString exceptionMessage(const std::exception_ptr &error);

// A receiver of log lines. Sinks are called on the thread that logs.
using LogSink = std::function<void(const QString &line)>;

// Registers a sink until the returned id is passed to removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Whether lines also go to stderr (on by default).
void setLogToStderr(bool enabled);

constexpr qint64 kDefaultLogFileMaxBytes = 5 * 1024 * 1024;
constexpr int kDefaultLogFileCount = 3;

// <AppDataLocation>/logs; needs the application name set first.
QString defaultLogDirectory();

// Sends the log also to <directory>/quellory.log, each line prefixed there with its ISO-8601 UTC
// time ("2024-05-01T09:30:00.123Z [Sync] cycle started"). The file rotates past maxBytes to
// quellory.log.1, .2 …, keeping keepFiles files in all. Called once by the app at start; calling
// again switches to the new settings. Sinks and stderr still get each line exactly as given.
void configureLogFile(const QString &directory = defaultLogDirectory(),
                      qint64 maxBytes = kDefaultLogFileMaxBytes, int keepFiles = kDefaultLogFileCount);
// Stops writing the log file (lines still go to stderr and sinks).
void closeLogFile();
// The current log file, or an empty string when none is configured.
QString logFilePath();

// Routes Qt's messages (qWarning, qCritical, qCInfo(lcSync) …) to stderr and the log file as
// "warning quellory.sync: text". Sinks do not see them: they receive only logLine's lines.
// A message raised while this thread is writing the log goes to stderr alone, so a warning from
// the log's own I/O cannot recurse. Returns the handler that was installed before.
QtMessageHandler installQtMessageHandler();

// Collects every logged line while it lives. For tests:
//   LogCapture log;  ...;  EXPECT_TRUE(log.contains("[Sync] ..."));
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    bool contains(const QString &fragment) const;
    void clear();

private:
    int m_sinkId;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

} // namespace quellory
