/*
 * Turns plain values supplied by the caller into what a project page shows: its frame state,
 * texts, task groups, column labels and section order. The functions keep no state between calls
 * and need no set order of calls. An empty optional is a normal answer here, meaning there is
 * nothing to ask, draw or reorder, so callers must test for it.
 */
#include "features/organisation/project_page/project_page_rules.h"

#include "features/organisation/public/page_scopes.h"
#include "features/tasks/public/attribute_actions.h"
#include "features/tasks/public/task_sort.h"
#include "features/tasks/public/today_view.h"
#include "ui/theme/color_text.h"

#include <QStringList>

#include <algorithm>

namespace quellory {

std::optional<SectionDeleteText> sectionDeleteText(std::optional<int> count)
{
    const QString title = QStringLiteral("Delete section?");
    if (!count)
        return SectionDeleteText{
            title, QStringLiteral("Any tasks in it are kept and move out of the section. This cannot be undone.")};
    // Zero is a known count and differs from no count at all, which takes the cautious text above.
    if (*count <= 0)
        return std::nullopt;
    // Noun and verbs must agree: 1 gives "Its 1 task is kept and moves", 3 gives "Its 3 tasks are
    // kept and move".
    const bool one = *count == 1;
    const QString verb = one ? QStringLiteral("is") : QStringLiteral("are");
    const QString moves = one ? QStringLiteral("moves") : QStringLiteral("move");
    return SectionDeleteText{title, QStringLiteral("Its ") + pluralCount(*count, QStringLiteral("task")) + u' ' + verb +
                                        QStringLiteral(" kept and ") + moves +
                                        QStringLiteral(" out of the section. You can undo this straight after.")};
}

QString sectionDeletedMessage(const QString &name)
{
    return QStringLiteral("Section \"") + name + QStringLiteral("\" deleted");
}

// The order of the tests matters: a missing project is reported only once the tasks have a value,
// so a failed first load shows the error even when the project is unknown too.
ProjectFrameContent projectFrameContent(const ProjectFrameInputs &inputs)
{
    // A reload that already has a value counts as data.
    if (!inputs.tasksHaveValue)
        return inputs.tasksFailed ? ProjectFrameContent::error : ProjectFrameContent::loading;
    if (!inputs.projectKnown)
        return ProjectFrameContent::notFound;
    return inputs.sectionsFirstLoad ? ProjectFrameContent::loading : ProjectFrameContent::page;
}

QString projectSkeletonTitle(const std::optional<QString> &projectName)
{
    return projectName ? *projectName : QStringLiteral("Loading\u2026");
}

ProjectEmptyKind projectEmptyKind(const ProjectEmptyInputs &inputs)
{
    // A count of 0 means nothing until the notes have a value, so the empty state waits for it.
    if (inputs.tab == ContentTab::notes)
        return inputs.notesHaveValue && inputs.notes == 0 ? ProjectEmptyKind::notes : ProjectEmptyKind::none;
    const bool completedShown = inputs.showCompleted && inputs.completedCount > 0;
    // When the sections failed to load, a count of 0 does not prove there are none. Completed
    // tasks block the empty state only while shown: with 5 completed and the option off, the page
    // still counts as empty.
    const bool empty = inputs.activeTasks == 0 && inputs.sections == 0 && !inputs.sectionsFailed && !completedShown;
    return empty ? ProjectEmptyKind::tasks : ProjectEmptyKind::none;
}

ProjectEmptyTexts projectEmptyTexts(ProjectEmptyKind kind)
{
    switch (kind) {
    case ProjectEmptyKind::tasks:
        return {QStringLiteral("No tasks yet"), QStringLiteral("Everything you add to this project shows up here."),
                QStringLiteral("Add task")};
    case ProjectEmptyKind::notes:
        return {QStringLiteral("No notes yet"), QStringLiteral("Notes you add to this project show up here."),
                QStringLiteral("Add note")};
    case ProjectEmptyKind::none:
        break;
    }
    return {};
}

std::optional<QString> projectColorBar(const Project &project)
{
    const std::optional<QColor> color = colorFromHex(project.color);
    if (!color || projectTitleEmoji(project.name))
        return std::nullopt;
    return color->name(QColor::HexRgb);
}

std::vector<ProjectTaskGroup> projectTaskGroups(const ProjectGroupInputs &inputs, bool withCollapsed)
{
    const auto shown = [&](const std::vector<TaskRef> &tasks) {
        return filterTasksByPriority(sortTasksByOption(tasks, inputs.sort), inputs.filter);
    };
    std::vector<ProjectTaskGroup> groups;
    // This group is added even without tasks, so index 0 is always the unsectioned one and section
    // i sits at i + 1.
    groups.push_back({std::nullopt, shown(inputs.unsectioned)});
    for (const auto &[section, tasks] : inputs.sections) {
        // A collapsed section still gets its group, which keeps those positions valid; only its
        // tasks are dropped.
        const bool hidden = section.isCollapsed && !withCollapsed;
        groups.push_back({section, hidden ? std::vector<TaskRef>{} : shown(tasks)});
    }
    return groups;
}

QString boardColumnLabel(const QString &name, bool collapsed, int openTasks)
{
    return name + (collapsed ? QStringLiteral(" column, collapsed, ") : QStringLiteral(" column, ")) +
           pluralCount(openTasks, QStringLiteral("task"));
}

bool boardShowsNoSection(int unsectionedOpen, int unsectionedCompleted, int sections)
{
    return unsectionedOpen > 0 || unsectionedCompleted > 0 || sections == 0;
}

std::optional<QStringList> sectionOrderAfterDrop(QStringList ids, const QString &draggedId, int insertIndex)
{
    const qsizetype from = ids.indexOf(draggedId);
    if (from < 0)
        return std::nullopt;
    ids.removeAt(from);
    // Taking the item out shifts later places down by one. Dragging A in A, B, C, D to place 3
    // gives 2, hence B, C, A, D. Dropping at its own place or the one after changes nothing.
    const qsizetype to = from < insertIndex ? insertIndex - 1 : insertIndex;
    // The size is read after the removal, so a place past the end appends and a negative one goes
    // first.
    ids.insert(std::clamp<qsizetype>(to, 0, ids.size()), draggedId);
    return ids;
}

// With two layouts, nothing hidden and a project id, the rows are layout, divider, sorting,
// priority, divider, showCompleted, divider, addSection.
QStringList viewOptionsPanelRows(const ViewOptionsPanelInputs &inputs)
{
    QStringList rows;
    const bool layoutShown = inputs.layouts.size() >= 2;
    if (layoutShown)
        rows << QStringLiteral("layout");
    if (inputs.currentLayout != u"calendar") {
        if (layoutShown)
            rows << QStringLiteral("divider");
        if (!inputs.hideSorting)
            rows << QStringLiteral("sorting");
        if (!inputs.hidePriority)
            rows << QStringLiteral("priority");
        if (!inputs.hideShowCompleted)
            rows << QStringLiteral("divider") << QStringLiteral("showCompleted");
    }
    if (inputs.addSectionProjectId)
        rows << QStringLiteral("divider") << QStringLiteral("addSection");
    return rows;
}

int rowEntranceDelay(int position)
{
    // Clamping before multiplying keeps huge positions from overflowing: place 4 waits 100 ms,
    // place 40 waits 250, a negative one 0.
    return std::clamp(position, 0, 10) * 25;
}

} // namespace quellory
