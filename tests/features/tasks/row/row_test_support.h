/*
 * Builds tasks around a pinned clock and collects Qt's warnings, so that row tests give the same
 * result on any day. Both guards change process-wide state when constructed and undo it when
 * destroyed, so a RowClock must outlive the rows that read the time. The task builders take and
 * return tasks by value and can be chained.
 */
#pragma once

// A fixed clock (Wednesday 2024-03-06, 10:00 local, 12-hour clock) and task fixtures for the row tests.

#include "core/model/tasks_notes.h"
#include "core/time/app_clock.h"
#include "core/time/date_labels.h"

#include <QDate>
#include <QStringList>
#include <QtGlobal>

namespace quellory::testing {

class RowClock {
public:
    RowClock() : m_clock(DateTime::local(2024, 3, 6, 10).toTimePoint()), m_override(m_clock)
    {
        setUses24HourClockSource([] { return false; });
    }
    ~RowClock() { setUses24HourClockSource({}); }
    static QDate today() { return QDate(2024, 3, 6); }

private:
    // Declared before the override that is built from it, so it is also destroyed after it.
    ManualClock m_clock;
    AppClock::Override m_override;
};

inline Task rowTask(QString title = QStringLiteral("Write report"))
{
    Task task;
    task.id = QStringLiteral("t1");
    task.title = std::move(title);
    task.createdAt = DateTime::utc(2024, 3, 1);
    task.updatedAt = task.createdAt;
    return task;
}

// A timed due date is local and sets hasDueTime; a date-only one is UTC. Day 4 is two days before
// the fixed today.
inline Task dueOn(Task task, int day, std::optional<std::pair<int, int>> time = std::nullopt)
{
    if (time) {
        task.dueDate = DateTime::local(2024, 3, day, time->first, time->second);
        task.hasDueTime = true;
    } else {
        task.dueDate = DateTime::utc(2024, 3, day);
    }
    return task;
}

// Warnings logged while the guard lives.
class WarningLog {
public:
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::handle)) { s_current = this; }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Nothing is passed on to the earlier handler. The null check covers messages that arrive
        // between the install and the assignment in the constructor.
        if (s_current && type != QtDebugMsg && type != QtInfoMsg)
            s_current->lines << message;
    }
    static inline WarningLog *s_current = nullptr;
    QtMessageHandler m_previous;
};

} // namespace quellory::testing
