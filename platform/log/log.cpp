#include "platform/log/log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace quellory {

namespace {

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

} // namespace

void logLine(const QString &line)
{
    if (g_toStderr.load()) {
        const QByteArray bytes = line.toUtf8();
        std::fprintf(stderr, "%s\n", bytes.constData());
    }
    auto &s = sinks();
    std::map<int, LogSink> copy;
    {
        std::lock_guard lock(s.mutex);
        copy = s.sinks;
    }
    for (auto &[id, sink] : copy)
        sink(line);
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
