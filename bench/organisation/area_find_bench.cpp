// One keystroke of the area page's find bar over 2,000 shown tasks (titles with mention markup and
// descriptions), beside a raw lower-cased contains loop over the same texts. A keystroke must stay
// inside one frame (16 ms).

#include "features/organisation/pages/area_page.h"
#include "features/tasks/lists/find_in_list.h"

#include <benchmark/benchmark.h>

using namespace quellory;

namespace {

constexpr int kTasks = 2'000;

AreaPageInputs benchInputs()
{
    AreaPageInputs inputs;
    inputs.tasksState = AreaTasksState::data;
    inputs.sort = TaskSortOption::priority;
    for (int i = 0; i < kTasks; ++i) {
        Task task;
        task.id = QStringLiteral("task-%1").arg(i);
        task.title = i % 3 ? QStringLiteral("Quarterly report section %1").arg(i)
                           : QStringLiteral("Call [@Ann](person:p1) about the garden %1").arg(i);
        task.description = QStringLiteral("Notes on **item** %1 for the review").arg(i);
        task.priority = TaskPriority(i % 4);
        task.sortOrder = i;
        inputs.tasks.push_back(std::make_shared<const Task>(std::move(task)));
    }
    return inputs;
}

void BM_AreaFindKeystroke(benchmark::State &state)
{
    const AreaPageInputs inputs = benchInputs();
    const AreaPageView view = buildAreaPageView(inputs);
    FindTextCache texts;
    qsizetype hits = 0;
    // Keystrokes of one query: the page's texts are read once, then each keystroke only matches.
    const QStringList keystrokes{QStringLiteral("r"), QStringLiteral("re"), QStringLiteral("rev"), QStringLiteral("revi")};
    int keystroke = 0;
    for (auto _ : state)
        hits += areaFindMatches(inputs, view, keystrokes[keystroke++ % keystrokes.size()], texts).hits.size();
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_AreaFindKeystroke)->Unit(benchmark::kMillisecond);

// The floor: lower-cased contains tests over the same titles, nothing else.
void BM_RawContainsLoop(benchmark::State &state)
{
    const AreaPageInputs inputs = benchInputs();
    qsizetype hits = 0;
    for (auto _ : state) {
        const QString needle = QStringLiteral("review");
        for (const auto &task : inputs.tasks)
            hits += task->title.toLower().contains(needle) || task->description->toLower().contains(needle);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RawContainsLoop)->Unit(benchmark::kMillisecond);

} // namespace
