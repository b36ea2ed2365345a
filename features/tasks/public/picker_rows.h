#pragma once

// The rows of the attribute pickers and of the title field's trigger popups, apart from any view:
// the tag popup's top matches with its create row, the location rows (Inbox, areas, projects,
// sub-projects) filtered by a query and ordered by a project ranking, the section rows, and the
// priority list's rows.

#include "core/model/organisation.h"
#include "core/types/enums.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/project_ranking.h"
#include "features/organisation/public/tag_names.h"
#include "ui/actions/task_action_seams.h"
#include "ui/theme/color_text.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quellory {

// True for an empty (or blank) query, else when the text holds the query, ignoring letter case.
bool textMatchesQuery(const QString &text, const QString &query);

// ---- Tag popup

struct TagPopupRow {
    std::optional<Tag> tag; // none: the create row
    QString label;
    friend bool operator==(const TagPopupRow &, const TagPopupRow &) = default;
};
// Create "#<query as typed>", between double quotes.
QString tagCreateRowText(const QString &query);
// topTagMatches, then the create row when a tag of that name may be made.
std::vector<TagPopupRow> tagPopupRows(const TagList &tags, const QString &query);
// The labels that take part in picking the highlight: the tags' names only, so the create row is
// highlighted only when it stands alone.
QStringList tagPopupScoredLabels(const std::vector<TagPopupRow> &rows);

// ---- Locations

enum class LocationRowKind { inbox, area, project };

struct LocationPickerRow {
    QString label;
    LocationRowKind kind = LocationRowKind::inbox;
    TaskLocation target;
    std::optional<QString> icon; // areas only: the stored icon name
    std::optional<QColor> color; // none: the view's neutral colour
    int depth = 0;               // 0 Inbox and areas, 1 projects, 2 sub-projects
    std::optional<RankedProject> hint; // the suggested project's ranking, on its row only
    std::optional<QString> areaOfProject; // projects: the area they are listed under
    friend bool operator==(const LocationPickerRow &, const LocationPickerRow &) = default;
};

// Whether the row stands for the location: a project row for an item in that project, an area row
// for an item in the area outside any project, the Inbox for an item in neither.
bool rowMarksLocation(const LocationPickerRow &row, const TaskLocation &location);
// The location a chosen row moves an item to: a project with the area it is listed under.
TaskLocation locationOfRow(const LocationPickerRow &row);

// The area tree flattened: each area, then its projects, each followed by its sub-projects. A
// matching area keeps all its projects; another keeps the projects that match or have a matching
// sub-project (with only those sub-projects), and is dropped when none remains.
std::vector<LocationPickerRow> locationRowsFor(const AreaWithProjectsList &areas, const QString &query);

// The Inbox row when the query is part of the word "inbox", then locationRowsFor.
std::vector<LocationPickerRow> locationPopupRows(const AreaWithProjectsList &areas, const QString &query);

// Sub-projects by their own rank, projects by the best rank of themselves and their sub-projects,
// areas by their best project's rank; a project not ranked counts as last. Stable throughout.
AreaWithProjectsList orderAreasByRanking(const AreaWithProjectsList &areas, const ProjectRanking &ranking);

// "A similar item is here: "…"" or "3 similar items are here, like "…""; empty without nearby titles.
QString similarItemsHint(const RankedProject &project);

// ---- Sections

struct SectionPopupRow {
    std::optional<Section> section; // none: "No section"
    QString label;
    friend bool operator==(const SectionPopupRow &, const SectionPopupRow &) = default;
};
// "No section" when the query is part of those words, then the sections whose names hold it.
std::vector<SectionPopupRow> sectionPopupRows(const std::vector<Section> &sections, const QString &query);

// ---- Priority

// The picker's rows in order: high, medium, low.
inline constexpr TaskPriority kPriorityRows[] = {TaskPriority::high, TaskPriority::medium, TaskPriority::low};
// "None", "Low", "Medium", "High".
QString priorityLevelLabel(TaskPriority priority);
// "!h", "!m", "!l"; empty for none.
QString priorityShortcutHint(TaskPriority priority);
// "Priority: High"; empty for none.
QString prioritySpokenLabel(TaskPriority priority);

} // namespace quellory
