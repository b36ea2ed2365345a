// A saved filter with an area, two priorities, a title query and a due-date preset evaluated over
// 50,000 cached tasks and 10,000 notes, beside the same conditions written as one plain loop.

#include "bench/bench_targets.h"
#include "features/filters/public/filter_evaluation.h"

#include <benchmark/benchmark.h>

using namespace quellory;

namespace {

constexpr int kTasks = 50'000;
constexpr int kNotes = 10'000;
// A fixed Wednesday, so runs on different days select the same tasks. The hand-written loop's week
// ends on Sunday, December 20.
const QDate kToday(2026, 12, 16);

// Projects 0 to 19 carry an area themselves, five to each of four areas. The other 180 have only a
// parent, so project 25 reaches area-1 through project 5, and an area has to be resolved through
// the parent link to cover them.
DecodedList<Project> benchProjects()
{
    DecodedList<Project> projects;
    for (int i = 0; i < 200; ++i) {
        Project project;
        project.id = QStringLiteral("project-%1").arg(i);
        if (i < 20)
            project.areaId = QStringLiteral("area-%1").arg(i % 4);
        else
            project.parentProjectId = QStringLiteral("project-%1").arg(i % 20);
        projects.push_back(std::make_shared<const Project>(std::move(project)));
    }
    return projects;
}

DecodedList<Task> benchTasks()
{
    DecodedList<Task> tasks;
    for (int i = 0; i < kTasks; ++i) {
        Task task;
        task.id = QStringLiteral("task-%1").arg(i);
        // Two titles in three contain "report", the word the task criteria look for; every third
        // holds a mention in link markup instead.
        task.title = i % 3 ? QStringLiteral("Quarterly report section %1").arg(i)
                           : QStringLiteral("Call [@Ann](person:p1) about %1").arg(i);
        // Since 200 is a multiple of 4, a task's priority and its project's area both follow from
        // i % 4. Tasks under area-1 therefore all have TaskPriority(1), and changing either
        // modulus changes how many tasks pass both conditions.
        task.priority = TaskPriority(i % 4);
        task.projectId = QStringLiteral("project-%1").arg(i % 200);
        // Odd tasks are due from December 11 to 23 and even ones have no date. Of the odd ones,
        // only remainders 7 and 9 (December 17 and 19) fall between kToday and that week's Sunday.
        if (i % 2)
            task.dueDate = DateTime::utc(2026, 12, 10 + i % 14);
        tasks.push_back(std::make_shared<const Task>(std::move(task)));
    }
    return tasks;
}

DecodedList<Note> benchNotes()
{
    DecodedList<Note> notes;
    for (int i = 0; i < kNotes; ++i) {
        Note note;
        note.id = QStringLiteral("note-%1").arg(i);
        note.title = QStringLiteral("Meeting notes %1").arg(i);
        note.content = QStringLiteral("Talked about the report and the budget, item %1").arg(i);
        note.projectId = QStringLiteral("project-%1").arg(i % 200);
        note.updatedAt = DateTime::utc(2026, 12, 1).add(std::chrono::seconds(i));
        notes.push_back(std::make_shared<const Note>(std::move(note)));
    }
    return notes;
}

FilterCriteria benchCriteria()
{
    FilterCriteria criteria;
    criteria.areaIds = {QStringLiteral("area-1")};
    criteria.priorities = {QStringLiteral("high"), QStringLiteral("medium")};
    criteria.titleContains = QStringLiteral("report");
    criteria.dueDatePreset = DueDatePreset::thisWeek;
    return criteria;
}

// The searched word occurs in the notes' content and in none of their titles, so a note can match
// only through its body.
FilterCriteria noteCriteria()
{
    FilterCriteria criteria;
    criteria.areaIds = {QStringLiteral("area-1")};
    criteria.titleContains = QStringLiteral("budget");
    return criteria;
}

void BM_FilterEvaluation(benchmark::State &state)
{
    const auto projects = benchProjects();
    const auto tasks = benchTasks();
    const auto notes = benchNotes();
    const FilterCriteria criteria = benchCriteria();
    const FilterCriteria forNotes = noteCriteria();
    std::size_t matched = 0;
    for (auto _ : state) {
        // Resolved inside the timed loop here and in the floor, so both figures carry this cost.
        const QSet<QString> inAreas = projectIdsInAreas(projects, {QStringLiteral("area-1")});
        // Compiled once per iteration and then applied to every task, so the figure includes the
        // compilation, as when a filter opens.
        const auto test = compileFilterPredicate(criteria, {kToday, inAreas, nullptr});
        for (const auto &task : tasks)
            matched += test(*task);
        matched += matchingNotes(forNotes, notes, {kToday, inAreas, nullptr}, {}).size();
    }
    benchmark::DoNotOptimize(matched);
}
BENCHMARK(BM_FilterEvaluation)->Unit(benchmark::kMillisecond);

// The floor: the same conditions as one hand-written loop over plain fields.
void BM_HandCodedLoop(benchmark::State &state)
{
    const auto projects = benchProjects();
    const auto tasks = benchTasks();
    const auto notes = benchNotes();
    std::size_t matched = 0;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: Wednesday gives 7 - 3 = 4 days ahead,
    // and a Sunday would give itself.
    const QDate sunday = kToday.addDays(7 - kToday.dayOfWeek());
    for (auto _ : state) {
        const QSet<QString> inAreas = projectIdsInAreas(projects, {QStringLiteral("area-1")});
        for (const auto &task : tasks) {
            // The missing project is ruled out before the optional is dereferenced. This cheap set
            // lookup also drops most tasks before the text search.
            if (task->completedAt || !task->projectId || !inAreas.contains(*task->projectId))
                continue;
            if (task->priority != TaskPriority::high && task->priority != TaskPriority::medium)
                continue;
            if (!task->dueDate)
                continue;
            const QDate due = task->dueDate->toQDateTime().date();
            // Both ends are inclusive: a task due today or on Sunday itself counts.
            if (due < kToday || due > sunday)
                continue;
            matched += task->title.contains(QLatin1String("report"), Qt::CaseInsensitive);
        }
        for (const auto &note : notes) {
            matched += note->projectId && inAreas.contains(*note->projectId) && note->content &&
                       note->content->toString().contains(QLatin1String("budget"), Qt::CaseInsensitive);
        }
    }
    benchmark::DoNotOptimize(matched);
}
BENCHMARK(BM_HandCodedLoop)->Unit(benchmark::kMillisecond);

} // namespace

// A filter's list is worked out on the window's thread as it opens or its data changes: a frame.
QUELLORY_BENCH_TARGET({.figure = "BM_FilterEvaluation", .floor = "BM_HandCodedLoop", .goal = 16});
