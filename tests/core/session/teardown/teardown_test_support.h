/*
 * Provides doubles for the seams a sign-out calls, driven by one shared script. An asynchronous
 * double notes its arguments and hands a fixed label to StepScript::perform, which looks up how
 * that step behaves and adds to a single event list. The doubles hold the script by reference and
 * the script holds the scheduler by reference, so the scheduler must outlive the script and the
 * script the doubles.
 */
#pragma once

#include "core/session/teardown/session_teardown.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quellory::testing {

// succeed has to stay first: clearScope looks its label up with operator[], which inserts the zero
// value when the test scripted nothing.
enum class StepBehaviour { succeed, hang, fail };

// Scripts what each seam does by step label and records when each one starts and ends, so a
// test sees the order of the steps and which ran side by side.
class StepScript {
public:
    explicit StepScript(VirtualScheduler &scheduler) : m_scheduler(scheduler) {}

    std::map<QString, StepBehaviour> behaviour;
    std::vector<QString> events;
    // A hanging step does end once this much of the scheduler's time has passed, and then records
    // its end.
    Duration hangFor = std::chrono::hours(1);

    // A failing step leaves a "start" without an "end", as does one that is still hanging. The
    // label is taken by value because the coroutine needs it after the caller's string may be
    // gone.
    QCoro::Task<> perform(QString label)
    {
        events.push_back(QStringLiteral("start ") + label);
        const auto found = behaviour.find(label);
        const auto what = found == behaviour.end() ? StepBehaviour::succeed : found->second;
        if (what == StepBehaviour::fail)
            throw std::runtime_error(label.toStdString() + " broke");
        if (what == StepBehaviour::hang)
            co_await m_scheduler.sleep(hangFor);
        events.push_back(QStringLiteral("end ") + label);
    }

    // Labels of the steps in the order they started.
    std::vector<QString> started() const
    {
        std::vector<QString> labels;
        // The prefix "start " has six characters, so "start badge" gives "badge"; "end" events are
        // passed over.
        for (const auto &event : events)
            if (event.startsWith(QStringLiteral("start ")))
                labels.push_back(event.mid(6));
        return labels;
    }

private:
    VirtualScheduler &m_scheduler;
};

class ScriptedShellCopy final : public SignOutShellCopy {
public:
    explicit ScriptedShellCopy(StepScript &s) : script(s) {}
    QCoro::Task<> clearTokens() override { return script.perform(QStringLiteral("mirror")); }
    StepScript &script;
};

class ScriptedWidgets final : public SignOutWidgets {
public:
    explicit ScriptedWidgets(StepScript &s) : script(s) {}
    QCoro::Task<> reloadAllWidgetsNow() override { return script.perform(QStringLiteral("widgets")); }
    StepScript &script;
};

class ScriptedNotifications final : public SignOutNotifications {
public:
    explicit ScriptedNotifications(StepScript &s) : script(s) {}
    QCoro::Task<> clearForSignOut() override { return script.perform(QStringLiteral("notifications")); }
    StepScript &script;
};

class ScriptedPopOuts final : public SignOutPopOuts {
public:
    explicit ScriptedPopOuts(StepScript &s) : script(s) {}
    QCoro::Task<> closeAll() override { return script.perform(QStringLiteral("pop-outs")); }
    StepScript &script;
};

class ScriptedBadge final : public SignOutBadge {
public:
    explicit ScriptedBadge(StepScript &s) : script(s) {}
    QCoro::Task<> setBadge(int count) override
    {
        // Noted before the step runs, so the count is there even when the badge step fails or
        // hangs.
        counts.push_back(count);
        return script.perform(QStringLiteral("badge"));
    }
    StepScript &script;
    std::vector<int> counts;
};

// An entity store whose sign-out clear finds nothing left and deletes the store's files.
class ScriptedEntityStore final : public SignOutEntityStore {
public:
    ScriptedEntityStore(StepScript &s, QString file) : script(s), storeFile(std::move(file)) {}
    QCoro::Task<> signOutClear() override;
    // Synchronous, so it cannot go through perform: it records a start but no end, throws straight
    // at the caller when scripted to fail, and treats hang like succeed.
    void clearScope() override
    {
        script.events.push_back(QStringLiteral("start cache scope"));
        if (script.behaviour[QStringLiteral("cache scope")] == StepBehaviour::fail)
            throw std::runtime_error("cache scope broke");
    }
    StepScript &script;
    QString storeFile;
};

class ScriptedRecentSearches final : public SignOutRecentSearches {
public:
    explicit ScriptedRecentSearches(StepScript &s) : script(s) {}
    QCoro::Task<> clearForUser(QString userId) override
    {
        users.push_back(userId);
        return script.perform(QStringLiteral("recent searches"));
    }
    StepScript &script;
    std::vector<QString> users;
};

class ScriptedOverdueAlerts final : public SignOutOverdueAlerts {
public:
    explicit ScriptedOverdueAlerts(StepScript &s) : script(s) {}
    QCoro::Task<> forgetUser(QString userId) override
    {
        users.push_back(userId);
        return script.perform(QStringLiteral("overdue alerts"));
    }
    StepScript &script;
    std::vector<QString> users;
};

// Sets `*done` when `task` has finished.
inline QCoro::Task<> markDone(QCoro::Task<> task, bool *done)
{
    // If the task throws, the flag stays false and the exception passes to whoever awaits this
    // one. The task is a by-value parameter, so it lives as long as this coroutine.
    co_await std::move(task);
    *done = true;
}

} // namespace quellory::testing
