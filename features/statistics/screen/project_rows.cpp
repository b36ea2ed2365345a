/*
 * Picks the projects worth listing, orders them by completions and words each one for display and
 * for speech. projectActivityRows() filters and sorts its own copies, then hands each to rowOf().
 * The row limit is not applied here: the full list is returned, and the caller passes the number
 * it hides to moreProjectsLabel().
 */
#include "features/statistics/screen/project_rows.h"

#include <algorithm>

namespace quellory {

namespace {

QString days(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

ProjectRowText rowOf(const ProjectAnalyticsSummary &project)
{
    ProjectRowText row;
    row.projectId = project.projectId;
    row.name = project.projectName;
    row.completed = project.tasksCompleted;
    row.neglected = project.isNeglected;
    QStringList spoken{project.projectName};
    // A neglected project may be listed without any tasks; its count is then left out of both
    // texts instead of reading "0 of 0".
    if (project.tasksCompleted >= 1 || project.tasksCreated >= 1) {
        row.countText = QStringLiteral("%1 of %2").arg(project.tasksCompleted).arg(project.tasksCreated);
        spoken << QStringLiteral("%1 of %2 %3 completed")
                      .arg(project.tasksCompleted)
                      .arg(project.tasksCreated)
                      .arg(project.tasksCreated == 1 ? QStringLiteral("task") : QStringLiteral("tasks"));
    }
    if (project.isNeglected) {
        row.idleText = days(project.daysSinceActivity) + QStringLiteral(" idle");
        spoken << QStringLiteral("no activity for ") + days(project.daysSinceActivity);
    }
    // Parts that do not apply were never added, so no stray commas appear. A full label ends like
    // "3 of 5 tasks completed, no activity for 15 days".
    row.spokenLabel = spoken.join(QStringLiteral(", "));
    return row;
}

} // namespace

std::vector<StatTileText> projectsSummaryTiles(const ProjectsAnalyticsData &projects)
{
    // Counted from the separate neglected list, not from the isNeglected flags that rowOf() reads.
    const qint64 neglected = qint64(projects.neglectedProjects.size());
    return {
        {QString::number(projects.totalProjects), QStringLiteral("total"), {}, 0, {}},
        {QString::number(projects.activeProjects), QStringLiteral("active"), {}, 0, {}},
        {QString::number(neglected), QStringLiteral("need attention"), neglected >= 1 ? QStringLiteral("attention") : QString(),
         0, {}},
    };
}

std::vector<ProjectRowText> projectActivityRows(const ProjectsAnalyticsData &projects)
{
    std::vector<ProjectAnalyticsSummary> kept;
    for (const auto &project : projects.projects) {
        if (project->tasksCreated > 0 || project->tasksCompleted > 0 || project->isNeglected)
            kept.push_back(*project);
    }
    // Ties keep their incoming order: completions of 2, 5, 2 become 5, then the two 2s as they
    // came. Neglected projects with no completions end up last.
    std::ranges::stable_sort(kept, std::ranges::greater{}, &ProjectAnalyticsSummary::tasksCompleted);
    std::vector<ProjectRowText> rows;
    for (const auto &project : kept)
        rows.push_back(rowOf(project));
    return rows;
}

QString projectsEmptyMessage(const ProjectsAnalyticsData &projects)
{
    // Looks only at the project total, not at the rows, so it fits only when projectActivityRows()
    // came back empty.
    return projects.totalProjects != 0 ? QStringLiteral("No project activity in this period.")
                                       : QStringLiteral("No projects yet.");
}

QString moreProjectsLabel(std::size_t hidden)
{
    // Zero would read "0 more projects", so the caller decides whether the label is shown at all.
    return QString::number(hidden) + (hidden == 1 ? QStringLiteral(" more project") : QStringLiteral(" more projects"));
}

} // namespace quellory
