// The full rebuild of task reminders over 20,000 timed tasks with two offsets each: every reminder
// built with its texts, ordered by fire time and cut to the first 60. Beside it the limit: a
// partial sort of the same 40,000 fire times computed beforehand. A third run reconciles the
// rebuilt list with the ledger again and counts what an unchanged list costs (1 backend call,
// 0 ledger writes), beside reading what is pending and checking each reminder's signature.

#include "bench/bench_targets.h"
#include "features/reminders/reminder_coordinator.h"
#include "features/reminders/reminder_failure_reporter.h"
#include "features/reminders/reminder_ledger.h"
#include "features/tasks/public/task_reminders.h"
#include "tests/features/reminders/reminder_fakes.h"

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <set>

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
        task.extras.edit().reminderOffsets = {15, 60};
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
        for (const qint64 offset : task.extras->reminderOffsets)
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

void BM_ReconcileUnchangedList(benchmark::State &state)
{
    ManualClock clock;
    ReminderFailureReporter reporter(clock);
    auto backend = std::make_shared<testing::RecordingBackend>();
    auto slot = std::make_shared<testing::CountingSlot>();
    slot->text = QStringLiteral("{}");
    ReminderLedger ledger(backend, slot, reporter);
    const auto wanted = wantedTaskReminders(timedTasks(), {}, {}, kNow);
    QCoro::waitFor(ledger.reconcile(ReminderKind::task, wanted, {}, {}));
    int calls = 0;
    int writes = 0;
    for (auto _ : state) {
        backend->calls.clear();
        slot->writes = 0;
        QCoro::waitFor(ledger.reconcile(ReminderKind::task, wanted, {}, {}));
        calls = int(backend->calls.size());
        writes = slot->writes;
    }
    state.counters["backend_calls"] = calls;
    state.counters["ledger_writes"] = writes;
    if (calls != 1 || writes != 0)
        state.SkipWithError(("an unchanged list did more than read what is pending: " + std::to_string(calls) + " calls, " + std::to_string(writes) + " writes").c_str());
}
BENCHMARK(BM_ReconcileUnchangedList)->Unit(benchmark::kMicrosecond);

// The reconcile's floor: what is pending read once from the same backend, then each wanted reminder
// found among it with its signature set against the one recorded, the least that tells the list
// is unchanged.
void BM_PendingReadAndSignatureCheck(benchmark::State &state)
{
    auto backend = std::make_shared<testing::RecordingBackend>();
    const auto wanted = wantedTaskReminders(timedTasks(), {}, {}, kNow);
    std::map<qint64, QString> recorded;
    for (const auto &reminder : wanted) {
        backend->pending.append(reminder.id);
        recorded.emplace(reminder.id, reminderSignature(reminder, backend->zoneName()));
    }
    int unchanged = 0;
    for (auto _ : state) {
        backend->calls.clear();
        std::set<qint64> pending;
        for (const qint64 id : QCoro::waitFor(backend->pendingIds()))
            pending.insert(id);
        unchanged = 0;
        for (const auto &reminder : wanted)
            unchanged += pending.contains(reminder.id) &&
                         recorded.at(reminder.id) == reminderSignature(reminder, backend->zoneName());
    }
    if (unchanged != int(wanted.size()))
        state.SkipWithError("the floor saw a changed reminder");
}
BENCHMARK(BM_PendingReadAndSignatureCheck)->Unit(benchmark::kMicrosecond);

} // namespace

// Both run on the window's thread after the tasks change: within a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_RebuildTaskReminders",
                       .floor = "BM_PartialSortOfPrecomputedTimes",
                       .goal = 16});
QUELLORY_BENCH_TARGET({.figure = "BM_ReconcileUnchangedList",
                       .floor = "BM_PendingReadAndSignatureCheck",
                       .goal = 16});
