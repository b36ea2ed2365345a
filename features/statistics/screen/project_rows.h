#pragma once

// The Projects section of the statistics page: the project counts, and the projects that saw
// activity (or are neglected), busiest first, six at first with a row for the rest.

#include "core/model/statistics_account.h"
#include "features/statistics/screen/stats_texts.h"

#include <QString>

#include <vector>

namespace quellory {

inline constexpr std::size_t kStatsProjectRows = 6;

struct ProjectRowText {
    QString projectId;
    QString name;
    qint64 completed = 0;
    bool neglected = false;
    QString countText; // "3 of 5"; empty when the project has no tasks
    QString idleText;  // "15 days idle"; empty unless neglected
    QString spokenLabel;

    bool operator==(const ProjectRowText &) const = default;
};

std::vector<StatTileText> projectsSummaryTiles(const ProjectsAnalyticsData &projects);
// Every kept project, most completions first.
std::vector<ProjectRowText> projectActivityRows(const ProjectsAnalyticsData &projects);
QString projectsEmptyMessage(const ProjectsAnalyticsData &projects);
// "1 more project", "4 more projects".
QString moreProjectsLabel(std::size_t hidden);

} // namespace quellory
