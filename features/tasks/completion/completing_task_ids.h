#pragma once
// The completion guard: the ids of tasks whose completion started in the last 1.5 s, so that a
// double click, or a row and a notification at once, complete a task only once.

#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <map>

namespace quellory {

class CompletingTaskIds final : public Notifier<QSet<QString>> {
public:
    static constexpr Duration window = std::chrono::milliseconds(1500);

    QSet<QString> build(Ref &ref) override;

    // False when the task's completion started less than `window` ago; otherwise publishes the set
    // with the id and answers true. The id leaves the set after `window`, whether or not the
    // completion has finished.
    bool tryBegin(const QString &taskId);

private:
    void end(const QString &taskId);

    Scheduler *m_scheduler = nullptr;
    std::map<QString, Timer> m_timers;
};

// Kept alive: the guard must hold even while no screen watches it.
extern const NotifierProvider<CompletingTaskIds> completingTaskIdsProvider;

} // namespace quellory
