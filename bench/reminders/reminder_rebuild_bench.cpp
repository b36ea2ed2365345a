// The full rebuild of task reminders over 20,000 timed tasks with two offsets each: every reminder
// built with its texts, ordered by fire time and cut to the first 60. Beside it the limit: a
// partial sort of the same 40,000 fire times computed beforehand. A third run reconciles the
// rebuilt list with the ledger again and counts what an unchanged list costs (1 backend call,
// 0 ledger writes).

#include "features/reminders/reminder_coordinator.h"
#include "features/reminders/reminder_failure_reporter.h"
#include "features/reminders/reminder_ledger.h"
#include "features/tasks/mutations/task_reminders.h"

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace quellory;

namespace {

constexpr int kTaskCount = 20'000;
const DateTime kNow = DateTime::utc(2026, 3, 10, 8, 0);

QList<Task> timedTasks()
{
    QList<Task> tasks;
    for (int i = 0; i < kTaskCount; ++i) {
        Task task;
        task.id = QStringLiteral("task-%1").arg(i, 5, 10, QLatin1Char('0'));
        task.title = QStringLiteral("Task %1").arg(i);
        task.hasDueTime = true;
        task.dueDate = kNow.add(std::chrono::minutes(120 + (i * 7919) % 40'000));
        task.reminderOffsets = {15, 60};
        tasks.append(task);
    }
    return tasks;
}

void BM_RebuildTaskReminders(benchmark::State &state)
{
    const QList<Task> tasks = timedTasks();
    for (auto _ : state) {
        auto wanted = wantedTaskReminders(tasks, {}, {}, kNow);
        benchmark::DoNotOptimize(wanted);
    }
}
BENCHMARK(BM_RebuildTaskReminders)->Unit(benchmark::kMillisecond);

void BM_PartialSortOfPrecomputedTimes(benchmark::State &state)
{
    std::vector<DateTime> times;
    for (const Task &task : timedTasks()) {
        for (const qint64 offset : task.reminderOffsets)
            times.push_back(task.dueDate->subtract(std::chrono::minutes(offset)));
    }
    for (auto _ : state) {
        std::vector<DateTime> copy = times;
        std::partial_sort(copy.begin(), copy.begin() + ReminderCoordinator::kTaskReminderCap, copy.end(),
                          [](const DateTime &a, const DateTime &b) { return a.isBefore(b); });
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_PartialSortOfPrecomputedTimes)->Unit(benchmark::kMillisecond);

class CountingBackend final : public ReminderBackend {
public:
    QList<qint64> pending;
    int calls = 0;
    QCoro::Task<bool> schedule(ScheduledReminder reminder) override
    {
        ++calls;
        pending.append(reminder.id);
        co_return true;
    }
    QCoro::Task<> cancel(qint64 id) override
    {
        ++calls;
        pending.removeOne(id);
        co_return;
    }
    QCoro::Task<QList<qint64>> pendingIds() override
    {
        ++calls;
        QList<qint64> ids = pending; // a copy: QCoro moves from what it is given
        co_return ids;
    }
    QString zoneName() const override { return QStringLiteral("UTC"); }
    QCoro::Task<> cancelAll() override
    {
        ++calls;
        pending.clear();
        co_return;
    }
    QCoro::Task<> dismissShown(std::set<ReminderKind>, std::optional<QString>, ShownKeepTest) override { co_return; }
};

class CountingSlot final : public TextSlot {
public:
    int writes = 0;
    std::optional<QString> text = QStringLiteral("{}");
    QCoro::Task<std::optional<QString>> read(bool) override
    {
        std::optional<QString> copy = text;
        co_return copy;
    }
    QCoro::Task<> write(QString value) override
    {
        ++writes;
        text = value;
        co_return;
    }
};

void BM_ReconcileUnchangedList(benchmark::State &state)
{
    ManualClock clock;
    ReminderFailureReporter reporter(clock);
    auto backend = std::make_shared<CountingBackend>();
    auto slot = std::make_shared<CountingSlot>();
    ReminderLedger ledger(backend, slot, reporter);
    const auto wanted = wantedTaskReminders(timedTasks(), {}, {}, kNow);
    QCoro::waitFor(ledger.reconcile(ReminderKind::task, wanted, {}, {}));
    int calls = 0;
    int writes = 0;
    for (auto _ : state) {
        backend->calls = 0;
        slot->writes = 0;
        QCoro::waitFor(ledger.reconcile(ReminderKind::task, wanted, {}, {}));
        calls = backend->calls;
        writes = slot->writes;
    }
    state.counters["backend_calls"] = calls;
    state.counters["ledger_writes"] = writes;
    if (calls != 1 || writes != 0)
        state.SkipWithError(("an unchanged list did more than read what is pending: " + std::to_string(calls) + " calls, " + std::to_string(writes) + " writes").c_str());
}
BENCHMARK(BM_ReconcileUnchangedList)->Unit(benchmark::kMicrosecond);

} // namespace
