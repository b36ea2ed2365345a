#pragma once

// The rules of a project's page that need no window: what the route frame shows, the empty state,
// the section deletion texts and the groups of tasks in the order the page shows them.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/types/count_format.h"
#include "core/types/enums.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

using TaskRef = std::shared_ptr<const Task>;

struct SectionDeleteText {
    QString title;
    QString message;
    bool operator==(const SectionDeleteText &) const = default;
};
// No count: the tasks are not all loaded, so the delete cannot be undone. None for a section
// without tasks: it goes without asking.
std::optional<SectionDeleteText> sectionDeleteText(std::optional<int> count);
// "Section \"Name\" deleted".
QString sectionDeletedMessage(const QString &name);

// What the route frame shows: placeholder rows while the tasks first load (or while the project's
// sections first load), the failure with Retry, "Project not found", or the page.
enum class ProjectFrameContent { loading, error, notFound, page };
struct ProjectFrameInputs {
    bool tasksHaveValue = false;
    bool tasksFailed = false;
    bool projectKnown = false;
    bool sectionsFirstLoad = false;
};
ProjectFrameContent projectFrameContent(const ProjectFrameInputs &inputs);
// The skeleton's title: the project's name, "Loading…" while the projects do not hold it.
QString projectSkeletonTitle(const std::optional<QString> &projectName);

// The page's empty state: none, "tasks" or "notes".
enum class ProjectEmptyKind { none, tasks, notes };
struct ProjectEmptyInputs {
    ContentTab tab = ContentTab::tasks;
    int activeTasks = 0;
    int sections = 0;
    bool sectionsFailed = false;
    bool showCompleted = false;
    int completedCount = 0;
    bool notesHaveValue = false;
    int notes = 0;
};
ProjectEmptyKind projectEmptyKind(const ProjectEmptyInputs &inputs);

struct ProjectEmptyTexts {
    QString title;
    QString message;
    QString button;
};
ProjectEmptyTexts projectEmptyTexts(ProjectEmptyKind kind);

// The colour bar before the title: the project's colour when it parses and the name does not start
// with an emoji (the emoji is then the project's mark).
std::optional<QString> projectColorBar(const Project &project);

// One group of open tasks: the tasks without a section (no id) or a section's.
struct ProjectTaskGroup {
    std::optional<Section> section;
    std::vector<TaskRef> tasks; // sorted and filtered as the page shows them
};
// The unsectioned group, then one per section in order. Collapsed sections keep their tasks only
// when `withCollapsed` (the order a drop freezes); the list leaves them empty.
struct ProjectGroupInputs {
    std::vector<TaskRef> unsectioned;
    std::vector<std::pair<Section, std::vector<TaskRef>>> sections;
    TaskSortOption sort = TaskSortOption::manual;
    TaskPriorityFilter filter = TaskPriorityFilter::all;
};
std::vector<ProjectTaskGroup> projectTaskGroups(const ProjectGroupInputs &inputs, bool withCollapsed);

// A board column as assistive technology announces it: "Doing column, 3 tasks", "Later column,
// collapsed, 1 task".
QString boardColumnLabel(const QString &name, bool collapsed, int openTasks);
// The "No Section" column shows while tasks without a section exist (open ones counted before the
// priority filter, or completed ones shown), or while the project has no sections.
bool boardShowsNoSection(int unsectionedOpen, int unsectionedCompleted, int sections);
// The sections' order after the dragged one is dropped at `insertIndex` (a place among `ids` counted
// before it is taken out); none when it is not among them.
std::optional<QStringList> sectionOrderAfterDrop(QStringList ids, const QString &draggedId, int insertIndex);

// What a task list's View options panel is given: the layouts it offers ("list", "board",
// "calendar") and the current one, the groups it hides, and, for a list of a project, that project.
struct ViewOptionsPanelInputs {
    QStringList layouts;
    QString currentLayout;
    bool hideSorting = false;
    bool hidePriority = false;
    bool hideShowCompleted = false;
    std::optional<QString> addSectionProjectId;
};
// The panel's rows from top to bottom: "layout" (two or more layouts), "sorting", "priority",
// "showCompleted" and "addSection", with "divider" between groups as they show. The calendar keeps
// only "layout" and "addSection".
QStringList viewOptionsPanelRows(const ViewOptionsPanelInputs &inputs);

// The entrance delay of the row at a display position: 25 ms per place, at most 250 ms.
int rowEntranceDelay(int position);

} // namespace quellory
