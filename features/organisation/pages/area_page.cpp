/*
 * Turns an area's data into the flat list of rows its page shows, and finds text in the same
 * lists. buildAreaPageView comes first: it sorts and filters the tasks, picks the body state and
 * lays out the rows. The find functions then keep one flag per entry of the notes, shown tasks and
 * completed tasks, and a row's place is its index in one of those lists. Inputs, view and matches
 * therefore have to belong together; after a change to the lists, old flags point at other
 * entries.
 */
#include "features/organisation/pages/area_page.h"

#include "features/editor/public/plain_text.h"
#include "features/tasks/public/task_sort.h"
#include "core/items/lists/find_in_list.h"
#include "features/tasks/public/today_view.h"
#include "core/items/tokens/title_tokens.h"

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

// The place counts within the task's own list, so the first open and the first completed task both
// have 0; the completed flag tells which list is meant. The key is the bare id, while the other
// rows use prefixed or fixed keys.
AreaPageItem taskItem(const TaskRef &task, bool completed, qsizetype place)
{
    AreaPageItem item;
    item.place = place;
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
    // A project without a count, or with a negative one, shows 0, and its label is then just the
    // name.
    item.count = found == counts.end() ? 0 : std::max(0, found->second);
    item.label = areaProjectRowLabel(project.name, item.count);
    item.color = project.color;
    return item;
}

// Completed tasks that are switched on but empty give no section, and so no heading with a 0.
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

// Relies on view.shownTasks and view.completedShown being filled in already.
void appendTasksContent(const AreaPageInputs &inputs, const AreaPageView &view, std::vector<AreaPageItem> &items)
{
    const bool hasProjects = !inputs.projects.empty();
    items.push_back(heading(QStringLiteral("heading:tasks"), QStringLiteral("Tasks"), view.shownTasks.size()));
    for (std::size_t i = 0; i < view.shownTasks.size(); ++i)
        items.push_back(taskItem(view.shownTasks[i], false, qsizetype(i)));
    // A visible completed section takes the place of this line.
    if (view.shownTasks.empty() && !view.completedShown)
        items.push_back(plainItem(AreaItemKind::line, QStringLiteral("line:tasks"),
                                  hasProjects ? QStringLiteral("No tasks filed directly in this area. Check its projects above.")
                                              : QStringLiteral("No tasks in this area yet.")));
    if (view.completedShown) {
        items.push_back(heading(QStringLiteral("heading:completed"), QStringLiteral("Completed"),
                                inputs.completedTasks.size()));
        for (std::size_t i = 0; i < inputs.completedTasks.size(); ++i)
            items.push_back(taskItem(inputs.completedTasks[i], true, qsizetype(i)));
    }
    appendFooter(inputs, items);
}

void appendNotesContent(const AreaPageInputs &inputs, std::vector<AreaPageItem> &items)
{
    // The heading is added even while the notes are loading, with a count of 0.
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
    for (std::size_t i = 0; i < inputs.notes.size(); ++i) {
        const NoteRef &note = inputs.notes[i];
        AreaPageItem item = plainItem(AreaItemKind::note, QStringLiteral("note:") + note->id,
                                      mentionTokensToPlainText(noteDisplayTitle(*note)));
        item.id = note->id;
        item.note = note;
        // Find looks up the note's flag by this index.
        item.place = qsizetype(i);
        items.push_back(std::move(item));
    }
}

} // namespace

QString areaProjectRowLabel(const QString &name, int openTasks)
{
    // Examples: "Home" with 0 stays "Home", with 1 becomes "Home, 1 task" and with 3 "Home, 3
    // tasks".
    if (openTasks <= 0)
        return name;
    return name + QStringLiteral(", ") + QString::number(openTasks) + QStringLiteral(" task") +
           (openTasks == 1 ? QString() : QStringLiteral("s"));
}

// The title, counts and sorted tasks are set before the body state is chosen, so they are there in
// the loading, error and not-found states too, where the list of rows stays empty.
AreaPageView buildAreaPageView(const AreaPageInputs &inputs)
{
    AreaPageView view;
    view.headerShown = inputs.area.has_value();
    view.title = inputs.area ? inputs.area->name : QString();
    view.loadingTitle = inputs.area ? inputs.area->name : QStringLiteral("Loading…");
    view.notesFirst = inputs.area && inputs.area->defaultTab == u"notes";
    // Counted before the priority filter, unlike the "Tasks" heading: with 5 tasks of which 2
    // pass, this is 5 and the heading says 2.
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
    // Checked after the task state, so a missing area counts as not found only once the tasks have
    // arrived.
    if (!inputs.area) {
        view.body = AreaBodyState::notFound;
        return view;
    }
    const bool notesShown = inputs.tab == ContentTab::notes;
    // Looks at the unfiltered tasks, so a filter that hides them all does not make the area count
    // as empty.
    const bool holdsNothing = inputs.projects.empty() && inputs.tasks.empty() && inputs.notes.empty();
    // With nothing but completed tasks on show, the tasks tab still has content to list, while the
    // notes tab is empty.
    if (holdsNothing && (notesShown || !view.completedShown)) {
        view.body = AreaBodyState::emptyArea;
        // Keeps the way to older completed tasks open when the area has nothing else to list.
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

namespace {

bool flagAt(const std::vector<bool> &flags, qsizetype place)
{
    // A place outside the flags is no match. This covers completed rows when that list was not
    // searched and its flags are empty.
    return place >= 0 && std::size_t(place) < flags.size() && flags[std::size_t(place)];
}

} // namespace

bool AreaFindMatches::matches(const AreaPageItem &item) const
{
    // Headings, projects, lines and the other rows are not searched, so they never match.
    switch (item.kind) {
    case AreaItemKind::task:
        return flagAt(item.completed ? completed : shown, item.place);
    case AreaItemKind::note:
        return flagAt(notes, item.place);
    default:
        return false;
    }
}

// The index counts matches, not rows, through notes, shown tasks and completed tasks in that
// order. With shown flags true, false, true and one completed match, index 2 passes both shown
// matches and gives the completed task's id.
QString AreaFindMatches::idAt(const AreaPageInputs &inputs, const AreaPageView &view, qsizetype index) const
{
    if (index < 0 || index >= count)
        return QString();
    qsizetype left = index;
    // The counter is captured by reference, so each list goes on where the one before it stopped.
    // It drops only at a set flag, because && skips left-- otherwise.
    const auto find = [&left](const std::vector<bool> &flags, const auto &items) -> QString {
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i] && left-- == 0)
                return items[i]->id;
        }
        return QString();
    };
    // A null text means this list ran out of matches, and the search moves on to the next one.
    if (QString id = find(notes, inputs.notes); !id.isNull())
        return id;
    if (QString id = find(shown, view.shownTasks); !id.isNull())
        return id;
    return find(completed, inputs.completedTasks);
}

// Keeps the same order as idAt, so the entry at position i here is the id that idAt gives for i.
QStringList AreaFindMatches::ids(const AreaPageInputs &inputs, const AreaPageView &view) const
{
    QStringList found;
    found.reserve(count);
    const auto add = [&found](const std::vector<bool> &flags, const auto &items) {
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i])
                found << items[i]->id;
        }
    };
    add(notes, inputs.notes);
    add(shown, view.shownTasks);
    add(completed, inputs.completedTasks);
    return found;
}

// Only the lists of the current tab are searched; the other flags stay empty. The count always
// equals the number of set flags, which idAt needs for its range check.
AreaFindMatches areaFindMatches(const AreaPageInputs &inputs, const AreaPageView &view, const QString &query,
                                FindTextCache &texts)
{
    AreaFindMatches matches;
    if (inputs.tab == ContentTab::notes) {
        matches.notes.resize(inputs.notes.size());
        for (std::size_t i = 0; i < inputs.notes.size(); ++i)
            matches.notes[i] = texts.noteMatches(*inputs.notes[i], query);
        matches.count = std::ranges::count(matches.notes, true);
        return matches;
    }
    // Number 0 stands for the shown tasks and 1 for the completed ones in the cache;
    // prepareAreaFindTexts has to use the same numbers.
    matches.shown = texts.taskListMatches(0, view.shownTasks, query);
    matches.count = std::ranges::count(matches.shown, true);
    if (inputs.showCompleted) {
        matches.completed = texts.taskListMatches(1, inputs.completedTasks, query);
        matches.count += std::ranges::count(matches.completed, true);
    }
    return matches;
}

bool prepareAreaFindTexts(const AreaPageInputs &inputs, const AreaPageView &view, FindTextCache &texts,
                          std::size_t budget)
{
    // The notes tab needs no preparation here, so it is ready at once.
    if (inputs.tab == ContentTab::notes)
        return true;
    // The shown tasks first: the completed ones are searched after them.
    if (!texts.prepareTaskList(0, view.shownTasks, budget))
        return false;
    // With completed tasks hidden, the shown ones are all there is to prepare; otherwise the
    // answer depends on the second list.
    return !inputs.showCompleted || texts.prepareTaskList(1, inputs.completedTasks, budget);
}

} // namespace quellory
