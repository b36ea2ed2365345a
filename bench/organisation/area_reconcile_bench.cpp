// Carrying one local change of the project list into the area tree, as every local project edit does,
// over an account of 2,000 projects in 40 areas (a quarter of them sub-projects). It must stay well under
// 2 ms; beside it, the least work that touches every project: a plain copy of the list and the tree.

#include "bench/bench_targets.h"
#include "features/organisation/areas/area_reconcile.h"

#include <benchmark/benchmark.h>

namespace quellory {
namespace {

constexpr int kProjects = 2'000;
constexpr int kAreas = 40;

struct Account {
    DecodedList<Project> projects;
    AreaWithProjectsList tree;
};

const Account &account()
{
    static const Account built = [] {
        Account made;
        std::vector<AreaWithProjects> areas(kAreas);
        for (int a = 0; a < kAreas; ++a) {
            areas[a].id = QStringLiteral("area-%1").arg(a);
            areas[a].name = areas[a].id;
        }
        std::vector<ProjectWithSubprojects> nodes;
        std::vector<int> nodeArea;
        for (int n = 0; n < kProjects; ++n) {
            Project project;
            project.id = QStringLiteral("project-%1").arg(n);
            project.name = QStringLiteral("Project %1").arg(n);
            const int area = n % kAreas;
            project.areaId = areas[area].id;
            project.sortOrder = n;
            project.createdAt = DateTime::utc(2024, 1, 1);
            project.updatedAt = project.createdAt;
            const bool sub = n % 4 == 3;
            if (sub)
                project.parentProjectId = QStringLiteral("project-%1").arg(n - 3);
            auto shared = std::make_shared<const Project>(project);
            made.projects.push_back(shared);
            if (sub) {
                nodes[std::size_t(n - 3 - (n - 3) / 4)].subprojects.push_back(shared);
                continue;
            }
            ProjectWithSubprojects node;
            node.id = project.id;
            node.name = project.name;
            node.areaId = project.areaId;
            node.sortOrder = project.sortOrder;
            nodes.push_back(std::move(node));
            nodeArea.push_back(area);
        }
        for (std::size_t i = 0; i < nodes.size(); ++i)
            areas[std::size_t(nodeArea[i])].projects.push_back(std::make_shared<const ProjectWithSubprojects>(nodes[i]));
        for (auto &area : areas)
            made.tree.push_back(std::make_shared<const AreaWithProjects>(std::move(area)));
        return made;
    }();
    return built;
}

// One renamed project: what an edit hands to the tree.
void reconcileOneChange(benchmark::State &state)
{
    const Account &data = account();
    DecodedList<Project> next = data.projects;
    Project renamed = *next[kProjects / 2];
    renamed.name = QStringLiteral("Renamed");
    next[kProjects / 2] = std::make_shared<const Project>(std::move(renamed));
    for (auto _ : state) {
        const ProjectListDelta delta = projectListDelta(data.projects, next);
        benchmark::DoNotOptimize(reconcileAreaTree(data.tree, next, delta.changed, delta.removedIds));
    }
}
BENCHMARK(reconcileOneChange)->Unit(benchmark::kMicrosecond);

void limitPlainCopy(benchmark::State &state)
{
    const Account &data = account();
    for (auto _ : state) {
        DecodedList<Project> projects = data.projects;
        AreaWithProjectsList tree = data.tree;
        benchmark::DoNotOptimize(projects);
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(limitPlainCopy)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quellory

// Every local project edit pays it on the window's thread, beside the edit's own work: under 2 ms.
QUELLORY_BENCH_TARGET({.figure = "reconcileOneChange", .floor = "limitPlainCopy", .goal = 2});
