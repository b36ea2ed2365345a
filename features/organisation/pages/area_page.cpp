#include "features/organisation/pages/area_page.h"

#include "features/editor/document/plain_text.h"
#include "features/tasks/listprefs/task_sort.h"
#include "features/tasks/lists/find_in_list.h"
#include "features/tasks/today/today_view.h"
#include "features/tasks/tokens/title_tokens.h"

namespace quellory {

namespace {

AreaPageItem heading(const QString &key, const QString &title, qsizetype count)
{
    AreaPageItem item;
    item.kind = AreaItemKind::heading;
    item.key = key;
    item.title = title;
    item.count = int(count);
    return item;
}

AreaPageItem plainItem(AreaItemKind kind, const QString &key, const QString &title = QString())
{
    AreaPageItem item;
    item.kind = kind;
    item.key = key;
    item.title = title;
    return item;
}

AreaPageItem taskItem(const TaskRef &task, bool completed)
{
    AreaPageItem item;
    item.kind = AreaItemKind::task;
    item.key = task->id;
    item.id = task->id;
    item.task = task;
    item.completed = completed;
    return item;
}

AreaPageItem projectItem(const Project &project, const std::map<QString, int> &counts)
{
    const auto found = counts.find(project.id);
    AreaPageItem item;
    item.kind = AreaItemKind::project;
    item.key = QStringLiteral("project:") + project.id;
    item.id = project.id;
    item.title = project.name;
    item.count = found == counts.end() ? 0 : std::max(0, found->second);
    item.label = areaProjectRowLabel(project.name, item.count);
    item.color = project.color;
    return item;
}

bool completedSectionShown(const AreaPageInputs &inputs)
{
    return inputs.showCompleted && !inputs.completedTasks.empty();
}

void appendFooter(const AreaPageInputs &inputs, std::vector<AreaPageItem> &items)
{
    // The completed-history footer offers older completed tasks of the area while they are shown.
    if (inputs.showCompleted && inputs.hasOlderCompleted)
        items.push_back(plainItem(AreaItemKind::footer, QStringLiteral("footer")));
}

void appendTasksContent(const AreaPageInputs &inputs, const AreaPageView &view, std::vector<AreaPageItem> &items)
{
    const bool hasProjects = !inputs.projects.empty();
    items.push_back(heading(QStringLiteral("heading:tasks"), QStringLiteral("Tasks"), view.shownTasks.size()));
    for (const auto &task : view.shownTasks)
        items.push_back(taskItem(task, false));
    if (view.shownTasks.empty() && !view.completedShown)
        items.push_back(plainItem(AreaItemKind::line, QStringLiteral("line:tasks"),
                                  hasProjects ? QStringLiteral("No tasks filed directly in this area. Check its projects above.")
                                              : QStringLiteral("No tasks in this area yet.")));
    if (view.completedShown) {
        items.push_back(heading(QStringLiteral("heading:completed"), QStringLiteral("Completed"),
                                inputs.completedTasks.size()));
        for (const auto &task : inputs.completedTasks)
            items.push_back(taskItem(task, true));
    }
    appendFooter(inputs, items);
}

void appendNotesContent(const AreaPageInputs &inputs, std::vector<AreaPageItem> &items)
{
    items.push_back(heading(QStringLiteral("heading:notes"), QStringLiteral("All Notes"), inputs.notes.size()));
    if (inputs.notes.empty()) {
        // Before the notes have loaded nothing is said about them.
        if (inputs.notesLoaded)
            items.push_back(plainItem(AreaItemKind::line, QStringLiteral("line:notes"),
                                      inputs.projects.empty()
                                          ? QStringLiteral("No notes in this area yet.")
                                          : QStringLiteral("No notes filed directly in this area. Check its projects above.")));
        return;
    }
    for (const auto &note : inputs.notes) {
        AreaPageItem item = plainItem(AreaItemKind::note, QStringLiteral("note:") + note->id,
                                      mentionTokensToPlainText(noteDisplayTitle(*note)));
        item.id = note->id;
        item.note = note;
        items.push_back(std::move(item));
    }
}

} // namespace

QString areaProjectRowLabel(const QString &name, int openTasks)
{
    if (openTasks <= 0)
        return name;
    return name + QStringLiteral(", ") + QString::number(openTasks) + QStringLiteral(" task") +
           (openTasks == 1 ? QString() : QStringLiteral("s"));
}

AreaPageView buildAreaPageView(const AreaPageInputs &inputs)
{
    AreaPageView view;
    view.headerShown = inputs.area.has_value();
    view.title = inputs.area ? inputs.area->name : QString();
    view.loadingTitle = inputs.area ? inputs.area->name : QStringLiteral("Loading…");
    view.notesFirst = inputs.area && inputs.area->defaultTab == u"notes";
    view.taskCount = int(inputs.tasks.size());
    view.noteCount = int(inputs.notes.size());
    view.shownTasks = filterTasksByPriority(sortTasksByOption(inputs.tasks, inputs.sort), inputs.priorityFilter);
    view.completedShown = completedSectionShown(inputs);

    switch (inputs.tasksState) {
    case AreaTasksState::loading:
        view.body = AreaBodyState::loading;
        return view;
    case AreaTasksState::error:
        view.body = AreaBodyState::error;
        return view;
    case AreaTasksState::data:
        break;
    }
    if (!inputs.area) {
        view.body = AreaBodyState::notFound;
        return view;
    }
    const bool notesShown = inputs.tab == ContentTab::notes;
    const bool holdsNothing = inputs.projects.empty() && inputs.tasks.empty() && inputs.notes.empty();
    if (holdsNothing && (notesShown || !view.completedShown)) {
        view.body = AreaBodyState::emptyArea;
        appendFooter(inputs, view.items);
        return view;
    }
    view.body = AreaBodyState::content;
    if (!inputs.projects.empty()) {
        view.items.push_back(heading(QStringLiteral("heading:projects"), QStringLiteral("Projects"),
                                     inputs.projects.size()));
        for (const auto &project : inputs.projects)
            view.items.push_back(projectItem(*project, inputs.projectTaskCounts));
        view.items.push_back(plainItem(AreaItemKind::gap, QStringLiteral("gap:projects")));
    }
    if (notesShown)
        appendNotesContent(inputs, view.items);
    else
        appendTasksContent(inputs, view, view.items);
    view.items.push_back(plainItem(AreaItemKind::spacer, QStringLiteral("spacer")));
    return view;
}

AreaFindMatches areaFindMatches(const AreaPageInputs &inputs, const AreaPageView &view, const QString &query,
                                FindTextCache &texts)
{
    AreaFindMatches matches;
    if (inputs.tab == ContentTab::notes) {
        for (const auto &note : inputs.notes) {
            if (texts.noteMatches(*note, query))
                matches.hits << note->id;
        }
        return matches;
    }
    const auto search = [&](std::size_t slot, const std::vector<TaskRef> &tasks) {
        const std::vector<bool> matched = texts.taskListMatches(slot, tasks, query);
        matches.hits.reserve(matches.hits.size() + std::ranges::count(matched, true));
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            if (matched[i])
                matches.hits << tasks[i]->id;
        }
    };
    search(0, view.shownTasks);
    if (inputs.showCompleted)
        search(1, inputs.completedTasks);
    return matches;
}

bool prepareAreaFindTexts(const AreaPageInputs &inputs, const AreaPageView &view, FindTextCache &texts,
                          std::size_t budget)
{
    if (inputs.tab == ContentTab::notes)
        return true;
    // The shown tasks first: the completed ones are searched after them.
    if (!texts.prepareTaskList(0, view.shownTasks, budget))
        return false;
    return !inputs.showCompleted || texts.prepareTaskList(1, inputs.completedTasks, budget);
}

} // namespace quellory
