#include "features/tasks/public/picker_rows.h"

#include "features/tasks/public/attribute_actions.h"
#include "core/items/tokens/title_tokens.h"
#include "ui/theme/color_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace quellory {

bool textMatchesQuery(const QString &text, const QString &query)
{
    const QString wanted = query.trimmed().toLower();
    return wanted.isEmpty() || (!text.isEmpty() && text.toLower().contains(wanted));
}

QString tagCreateRowText(const QString &query)
{
    return QStringLiteral("Create \"#") + query + QLatin1Char('"');
}

std::vector<TagPopupRow> tagPopupRows(const TagList &tags, const QString &query)
{
    std::vector<TagPopupRow> rows;
    for (const auto &tag : topTagMatches(tags, query))
        rows.push_back({*tag, tag->name});
    if (canOfferTagCreate(tags, query))
        rows.push_back({std::nullopt, tagCreateRowText(query)});
    return rows;
}

QStringList tagPopupScoredLabels(const std::vector<TagPopupRow> &rows)
{
    QStringList labels;
    for (const auto &row : rows) {
        if (row.tag)
            labels.push_back(row.label);
    }
    return labels;
}

namespace {

std::optional<QColor> rowColor(const std::optional<QString> &text)
{
    return parseHexColor(text);
}

LocationPickerRow projectRow(const QString &id, const QString &name, const std::optional<QString> &color, int depth,
                             const QString &areaId)
{
    LocationPickerRow row;
    row.areaOfProject = areaId;
    row.label = name;
    row.kind = LocationRowKind::project;
    row.target.projectId = id;
    row.color = rowColor(color);
    row.depth = depth;
    return row;
}

} // namespace

std::vector<LocationPickerRow> locationRowsFor(const AreaWithProjectsList &areas, const QString &query)
{
    std::vector<LocationPickerRow> rows;
    for (const auto &area : areas) {
        if (!area)
            continue;
        const bool areaMatches = textMatchesQuery(area->name, query);
        std::vector<LocationPickerRow> kept;
        for (const auto &project : area->projects) {
            if (!project)
                continue;
            const bool projectMatches = areaMatches || textMatchesQuery(project->name, query);
            std::vector<LocationPickerRow> subRows;
            for (const auto &sub : project->subprojects) {
                if (sub && (projectMatches || textMatchesQuery(sub->name, query)))
                    subRows.push_back(projectRow(sub->id, sub->name, sub->color, 2, area->id));
            }
            if (!projectMatches && subRows.empty())
                continue;
            kept.push_back(projectRow(project->id, project->name, project->color, 1, area->id));
            kept.insert(kept.end(), subRows.begin(), subRows.end());
        }
        if (!areaMatches && kept.empty())
            continue;
        LocationPickerRow row;
        row.label = area->name;
        row.kind = LocationRowKind::area;
        row.target.areaId = area->id;
        row.icon = area->icon;
        row.color = rowColor(area->color);
        rows.push_back(row);
        rows.insert(rows.end(), kept.begin(), kept.end());
    }
    return rows;
}

bool rowMarksLocation(const LocationPickerRow &row, const TaskLocation &location)
{
    if (row.target.projectId)
        return location.projectId == row.target.projectId;
    if (row.target.areaId)
        return !location.projectId && location.areaId == row.target.areaId;
    return !location.projectId && !location.areaId;
}

TaskLocation locationOfRow(const LocationPickerRow &row)
{
    if (row.target.projectId)
        return {row.areaOfProject, row.target.projectId};
    return row.target;
}

std::vector<LocationPickerRow> locationPopupRows(const AreaWithProjectsList &areas, const QString &query)
{
    std::vector<LocationPickerRow> rows;
    if (textMatchesQuery(QStringLiteral("inbox"), query))
        rows.push_back({QStringLiteral("Inbox")});
    const auto tree = locationRowsFor(areas, query);
    rows.insert(rows.end(), tree.begin(), tree.end());
    return rows;
}

namespace {

// The elements stably ordered by `rank`, each ranked once.
template <typename List, typename Rank> List sortedByRank(const List &list, Rank rank)
{
    std::vector<std::pair<int, typename List::value_type>> ranked;
    for (const auto &element : list) {
        if (element)
            ranked.emplace_back(rank(*element), element);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    List sorted;
    for (const auto &entry : ranked)
        sorted.push_back(entry.second);
    return sorted;
}

} // namespace

AreaWithProjectsList orderAreasByRanking(const AreaWithProjectsList &areas, const ProjectRanking &ranking)
{
    const int last = int(ranking.projects.size());
    const auto rankOf = [&ranking, last](const QString &id) {
        for (int i = 0; i < last; ++i) {
            if (ranking.projects[std::size_t(i)].projectId == id)
                return i;
        }
        return last;
    };
    const auto projectRank = [&rankOf](const ProjectWithSubprojects &project) {
        int best = rankOf(project.id);
        for (const auto &sub : project.subprojects) {
            if (sub)
                best = std::min(best, rankOf(sub->id));
        }
        return best;
    };
    const auto areaRank = [&projectRank, last](const AreaWithProjects &area) {
        // The projects are already in order: the first is the best.
        return area.projects.isEmpty() || !area.projects.front() ? last : projectRank(*area.projects.front());
    };
    AreaWithProjectsList reordered;
    for (const auto &area : areas) {
        if (!area)
            continue;
        auto copy = std::make_shared<AreaWithProjects>(*area);
        RecordList<ProjectWithSubprojects> projects;
        for (const auto &project : area->projects) {
            if (!project)
                continue;
            auto projectCopy = std::make_shared<ProjectWithSubprojects>(*project);
            projectCopy->subprojects =
                sortedByRank(project->subprojects, [&rankOf](const Project &sub) { return rankOf(sub.id); });
            projects.push_back(std::move(projectCopy));
        }
        copy->projects = sortedByRank(projects, projectRank);
        reordered.push_back(std::move(copy));
    }
    return sortedByRank(reordered, areaRank);
}

QString similarItemsHint(const RankedProject &project)
{
    if (project.nearby.empty())
        return {};
    const QString quoted = QLatin1Char('"') + mentionTokensToPlainText(project.nearby.front().title) + QLatin1Char('"');
    if (project.nearbyCount == 1)
        return QStringLiteral("A similar item is here: ") + quoted;
    return QString::number(project.nearbyCount) + QStringLiteral(" similar items are here, like ") + quoted;
}

std::vector<SectionPopupRow> sectionPopupRows(const std::vector<Section> &sections, const QString &query)
{
    std::vector<SectionPopupRow> rows;
    if (sections.empty())
        return rows;
    const QString none = QStringLiteral("No section");
    if (textMatchesQuery(none.toLower(), query))
        rows.push_back({std::nullopt, none});
    for (const auto &section : sections) {
        if (textMatchesQuery(section.name, query))
            rows.push_back({section, section.name});
    }
    return rows;
}

QString priorityLevelLabel(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::none:
        return QStringLiteral("None");
    case TaskPriority::low:
        return QStringLiteral("Low");
    case TaskPriority::medium:
        return QStringLiteral("Medium");
    case TaskPriority::high:
        return QStringLiteral("High");
    }
    return {};
}

QString priorityShortcutHint(TaskPriority priority)
{
    if (priority == TaskPriority::none)
        return {};
    return QLatin1Char('!') + priorityLevelLabel(priority).left(1).toLower();
}

QString prioritySpokenLabel(TaskPriority priority)
{
    if (priority == TaskPriority::none)
        return {};
    return QStringLiteral("Priority: ") + priorityLevelLabel(priority);
}

} // namespace quellory
