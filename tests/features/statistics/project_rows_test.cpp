// The statistics page's Projects section from the service's project figures.

#include "features/statistics/screen/project_rows.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The defaults describe a project in use; a neglected one needs both the flag and its idle days.
std::shared_ptr<const ProjectAnalyticsSummary> project(const char *name, qint64 completed, qint64 created,
                                                       bool neglected = false, qint64 idleDays = 0)
{
    ProjectAnalyticsSummary summary;
    summary.projectId = QString::fromLatin1(name).toLower();
    summary.projectName = QString::fromLatin1(name);
    summary.tasksCompleted = completed;
    summary.tasksCreated = created;
    summary.isNeglected = neglected;
    summary.daysSinceActivity = idleDays;
    return std::make_shared<const ProjectAnalyticsSummary>(summary);
}

TEST(StatsProjectRows, KeptProjectsBusiestFirstWithTheirCountsAndIdleDays)
{
    ProjectsAnalyticsData data;
    data.totalProjects = 5;
    data.activeProjects = 3;
    // Each project stands for one reason to be kept or dropped. Move and Garden have completions,
    // Taxes has only a created task, Shed has no tasks but is neglected, and Quiet has neither, so
    // four of the five remain.
    data.projects = {project("Quiet", 0, 0), project("Garden", 3, 5, true, 15), project("Shed", 0, 0, true, 1),
                     project("Taxes", 0, 1), project("Move", 7, 7)};
    // The same objects as in the full list, so the flags and this list agree on two neglected
    // projects, the number the third tile shows.
    data.neglectedProjects = {data.projects[1], data.projects[2]};

    const auto rows = projectActivityRows(data);
    ASSERT_EQ(rows.size(), 4u) << "a project without activity or neglect is dropped";
    // Move with 7 completed comes before Garden with 3, though it is last in the reply.
    EXPECT_EQ(rows[0].name, QStringLiteral("Move"));
    EXPECT_EQ(rows[1].spokenLabel, QStringLiteral("Garden, 3 of 5 tasks completed, no activity for 15 days"));
    EXPECT_EQ(rows[1].idleText, QStringLiteral("15 days idle"));
    // Shed and Taxes both have 0 completed, so they are looked up by name and the test does not
    // depend on their order.
    const auto shed = std::ranges::find(rows, QStringLiteral("Shed"), &ProjectRowText::name);
    ASSERT_NE(shed, rows.end());
    // A count of "0 of 0" would say nothing, so the spoken label leaves that part out as well and
    // goes from the name straight to the idle days.
    EXPECT_EQ(shed->countText, QString()) << "no tasks: no count and no bar";
    EXPECT_EQ(shed->idleText, QStringLiteral("1 day idle"));
    EXPECT_EQ(shed->spokenLabel, QStringLiteral("Shed, no activity for 1 day"));
    const auto taxes = std::ranges::find(rows, QStringLiteral("Taxes"), &ProjectRowText::name);
    ASSERT_NE(taxes, rows.end());
    // The noun follows the created count: "of 1 task" here, "of 5 tasks" for Garden.
    EXPECT_EQ(taxes->spokenLabel, QStringLiteral("Taxes, 0 of 1 task completed"));

    const auto tiles = projectsSummaryTiles(data);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[2], (StatTileText{"2", "need attention", "attention", 0, {}}));

    // The number passed is how many projects are left over, not how many there are.
    EXPECT_EQ(moreProjectsLabel(1), QStringLiteral("1 more project"));
    EXPECT_EQ(moreProjectsLabel(4), QStringLiteral("4 more projects"));
    // With projects in the account the message speaks of the period; figures with no projects at
    // all get the other one.
    EXPECT_EQ(projectsEmptyMessage(data), QStringLiteral("No project activity in this period."));
    EXPECT_EQ(projectsEmptyMessage(ProjectsAnalyticsData{}), QStringLiteral("No projects yet."));
}

} // namespace
} // namespace quellory::testing
