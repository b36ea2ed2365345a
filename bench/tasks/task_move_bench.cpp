// Moving one Inbox task into a project that holds 2,000 open tasks, through the task organizer of a
// wired main window against the stand-in service on 127.0.0.1: the local work (the new order, the
// positions, the list shown at once) up to the moment the reorder request leaves, the whole move with
// the service's answer, and the size of that request's body (every id of the project's new order).
// The local part is the one a drop waits for; the target is under 16 ms. Its floor: the same
// project's tasks ordered by position, the moved one put first and the new order's ids written out,
// in a plain loop.

#include "bench/bench_targets.h"
#include "bench/tasks/stand_in_bench_window.h"

#include "features/tasks/public/task_organizer.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

constexpr int kProjectTasks = 2'000;
constexpr int kMoves = 5;
const QString kProject = QStringLiteral("6f1d3a52-8a0e-4c1b-9a57-2b7f3e9c1d04");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The window with a project of 2,000 open tasks and a few Inbox tasks to move there.
struct Bench : StandInBenchWindow {
    Bench()
    {
        const auto client = window->container().read(apiClientProvider);
        runToEnd(client->post(QStringLiteral("/projects"),
                              JsonBody{{{"id", kProject.toStdString()}, {"name", "Garden"}}}));
        for (int i = 0; i < kProjectTasks; ++i)
            runToEnd(client->post(QStringLiteral("/tasks"),
                                  JsonBody{{{"id", newId().toStdString()},
                                            {"title", "Project task"},
                                            {"project_id", kProject.toStdString()},
                                            {"sort_order", (i + 1) * 1000}}}));
        for (int i = 0; i < kMoves; ++i) {
            const QString id = newId();
            runToEnd(client->post(QStringLiteral("/tasks"), JsonBody{{{"id", id.toStdString()}, {"title", "Inbox task"}}}));
            inbox << id;
        }
        reload();
    }

    QStringList inbox;
};

void BM_MoveIntoTwoThousandTaskProject(benchmark::State &state)
{
    Bench bench;
    ProviderContainer &container = bench.window->container();
    int next = 0;
    std::vector<qint64> local;
    std::vector<qint64> whole;
    qsizetype requestBytes = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const std::optional<Task> task = loadedTask(container, bench.inbox[next++]);
        if (!task) {
            state.SkipWithError("the Inbox task is not loaded");
            break;
        }
        timer.start();
        // Runs up to the request's send: what the user waits for before the list shows the move.
        QCoro::Task<> move = container.notifier(taskOrganizationProvider).moveTasksToProject({*task}, kProject);
        local.push_back(timer.nsecsElapsed());
        runToEnd(std::move(move));
        whole.push_back(timer.nsecsElapsed());
    }
    // The last request's body: every id of the project's new order (the service's log cuts long
    // bodies, so it is written here as the repository writes it).
    std::vector<Task> project;
    for (const Task &task : loadedTasks(container))
        if (task.projectId == kProject)
            project.push_back(task);
    std::sort(project.begin(), project.end(), [](const Task &a, const Task &b) { return a.sortOrder < b.sortOrder; });
    Json ids = Json::array();
    for (const Task &task : project)
        ids.push_back(task.id.toStdString());
    requestBytes = qsizetype(Json{{"task_ids", ids}, {"project_id", kProject.toStdString()}}.dump().size());
    state.counters["project_tasks_after"] = double(project.size());
    state.counters["local_median_us"] = medianMicros(std::move(local));
    state.counters["whole_median_us"] = medianMicros(std::move(whole));
    state.counters["request_bytes"] = double(requestBytes);
}

} // namespace

BENCHMARK(BM_MoveIntoTwoThousandTaskProject)->Iterations(kMoves)->Unit(benchmark::kMillisecond);

void BM_PlainReorderOfTheSameProject(benchmark::State &state)
{
    std::vector<std::pair<int, QString>> project;
    for (int i = 0; i < kProjectTasks; ++i)
        project.emplace_back((kProjectTasks - i) * 1000, newId());
    std::vector<qint64> local;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        auto order = project;
        order.emplace_back(0, newId());
        std::sort(order.begin(), order.end());
        Json ids = Json::array();
        for (const auto &[position, id] : order)
            ids.push_back(id.toStdString());
        benchmark::DoNotOptimize(Json{{"task_ids", ids}, {"project_id", kProject.toStdString()}}.dump());
        local.push_back(timer.nsecsElapsed());
    }
    state.counters["local_median_us"] = medianMicros(std::move(local));
}
BENCHMARK(BM_PlainReorderOfTheSameProject)->Iterations(kMoves)->Unit(benchmark::kMillisecond);

QUELLORY_BENCH_TARGET({.figure = "BM_MoveIntoTwoThousandTaskProject",
                       .floor = "BM_PlainReorderOfTheSameProject",
                       .goal = 16'000,
                       .counter = "local_median_us"});
