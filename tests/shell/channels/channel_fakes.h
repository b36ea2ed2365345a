/*
 * Runs channel calls to their end and folds a thrown MethodChannelError into a plain outcome, and
 * supplies in-memory back ends that record what is asked of them. A test registers channels over
 * the fakes, calls through callChannel and then reads the fakes' public fields. Those fields have
 * no lock, so they belong to one thread at a time; the event log is the part made for sharing.
 */
#pragma once

#include "platform/channels/method_channel.h"
#include "shell/channels/desktop_backends.h"
#include "shell/channels/shared_state_store.h"
#include "tests/support/run_task.h"

#include <QCborArray>
#include <QCborMap>
#include <QMutex>
#include <QStringList>

#include <optional>
#include <vector>

namespace quellory::testing {

// What a channel call answered: a value, or an error's code, message and details.
struct CallOutcome {
    QCborValue value;
    std::optional<QString> errorCode;
    QString errorMessage;
    QCborValue errorDetails;

    bool succeeded() const { return !errorCode.has_value(); }
};

// Other exceptions pass through to the test. After an error, value stays undefined, so look at
// succeeded() first.
inline CallOutcome callChannel(MethodChannelRegistry &registry, const char *channel, const QString &method,
                               const QCborValue &arguments = {})
{
    CallOutcome outcome;
    try {
        outcome.value = runToEnd(registry.invokeMethod(QString::fromLatin1(channel), method, arguments));
    } catch (const MethodChannelError &error) {
        outcome.errorCode = error.code();
        outcome.errorMessage = error.message();
        outcome.errorDetails = error.details();
    }
    return outcome;
}

// A key given twice keeps its last value, since insert overwrites.
inline QCborValue cborMap(std::initializer_list<std::pair<const char *, QCborValue>> entries)
{
    QCborMap map;
    for (const auto &[key, value] : entries)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

inline const QString notImplementedCode = QStringLiteral("notImplemented");

class RecordingDockBadge : public DockBadge {
public:
    // A removal is stored as a nullopt entry, so the size counts calls of both kinds.
    void setBadge(std::optional<qint64> count) override { shown.push_back(count); }
    std::vector<std::optional<qint64>> shown;
};

class RecordingWidgetReloader : public WidgetReloader {
public:
    void reload(const std::optional<QString> &kind) override { reloads.push_back(kind); }
    std::vector<std::optional<QString>> reloads;
};

class FakeLoginItem : public LoginItem {
public:
    bool isSupported() const override { return supported; }
    LoginItemStatus status() const override { return currentStatus; }
    std::optional<QString> registerItem() override
    {
        ++registerCalls;
        // A set failure leaves the status as it was, but the attempt has already been counted.
        if (!failure)
            currentStatus = LoginItemStatus::Enabled;
        return failure;
    }
    std::optional<QString> unregisterItem() override
    {
        ++unregisterCalls;
        if (!failure)
            currentStatus = LoginItemStatus::NotRegistered;
        return failure;
    }

    bool supported = true;
    LoginItemStatus currentStatus = LoginItemStatus::NotRegistered;
    std::optional<QString> failure;
    int registerCalls = 0;
    int unregisterCalls = 0;
};

class MemoryUpdateSettings : public UpdateSettings {
public:
    bool automaticallyDownloadsUpdates() const override { return value; }
    void setAutomaticallyDownloadsUpdates(bool enabled) override
    {
        value = enabled;
        // Counts a write even when the value stays the same.
        ++writes;
    }
    bool value = false;
    int writes = 0;
};

// A thread-safe list of events, for checking which step came first across threads.
class EventLog {
public:
    void add(const QString &event)
    {
        const QMutexLocker lock(&m_mutex);
        m_events << event;
    }
    QStringList events() const
    {
        // The copy is taken under the lock, so callers can walk it while other threads add.
        const QMutexLocker lock(&m_mutex);
        return m_events;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_events;
};

} // namespace quellory::testing
