#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

namespace quellory {

// Writes one line to the application log: stderr and, once configured, the rotating log file.
// The line is written as given ("[Sync] cycle started"); callers never log secrets.
void logLine(const QString &line);

// A receiver of log lines. Sinks are called on the thread that logs.
using LogSink = std::function<void(const QString &line)>;

// Registers a sink until the returned id is passed to removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Whether lines also go to stderr (on by default).
void setLogToStderr(bool enabled);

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
