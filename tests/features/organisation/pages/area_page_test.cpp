// What the area page shows for its inputs: the body's state, the sections with their headings and
// muted lines, the switch's counts and order, and what the find bar searches.
#include "features/organisation/pages/area_page.h"
#include "core/items/lists/find_in_list.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Nothing here marks a task as completed. The same builder fills both lists, and being in
// completedTasks is what makes a task show as "done:".
TaskRef task(const char *id, const char *title, TaskPriority priority = TaskPriority::none)
{
    Task value;
    value.id = QString::fromLatin1(id);
    value.title = QString::fromLatin1(title);
    value.priority = priority;
    value.areaId = QStringLiteral("a1");
    return std::make_shared<const Task>(value);
}

// No area is set, and the page still lists the note: it shows the notes it is given and leaves
// choosing them to its caller.
NoteRef note(const char *id, const char *title)
{
    Note value;
    value.id = QString::fromLatin1(id);
    value.title = QString::fromLatin1(title);
    return std::make_shared<const Note>(value);
}

ProjectRef project(const char *id, const char *name, std::optional<QString> color = std::nullopt)
{
    Project value;
    value.id = QString::fromLatin1(id);
    value.name = QString::fromLatin1(name);
    value.areaId = QStringLiteral("a1");
    value.color = std::move(color);
    return std::make_shared<const Project>(value);
}

// The common starting point: tasks and notes have loaded and the area is known, but it holds no
// tasks, notes or projects. Tests change single fields from here, so what they see follows from
// those fields.
AreaPageInputs loadedArea()
{
    AreaPageInputs inputs;
    inputs.tasksState = AreaTasksState::data;
    AreaWithProjects area;
    area.id = QStringLiteral("a1");
    area.name = QStringLiteral("Home");
    inputs.area = area;
    inputs.notesLoaded = true;
    return inputs;
}

// The items as "kind:title(count)" texts, for comparing whole lists.
QStringList shape(const AreaPageView &view)
{
    QStringList out;
    for (const auto &item : view.items) {
        // Counts are printed for headings alone, so a wrong count on another row does not show
        // here and needs its own check.
        switch (item.kind) {
        case AreaItemKind::heading:
            out << QStringLiteral("heading:%1(%2)").arg(item.title).arg(item.count);
            break;
        case AreaItemKind::project:
            out << QStringLiteral("project:") + item.title;
            break;
        case AreaItemKind::gap:
            out << QStringLiteral("gap");
            break;
        case AreaItemKind::task:
            // Open and completed tasks share one item kind, and the flag tells them apart.
            out << (item.completed ? QStringLiteral("done:") : QStringLiteral("task:")) + item.id;
            break;
        case AreaItemKind::note:
            out << QStringLiteral("note:") + item.id;
            break;
        case AreaItemKind::line:
            out << QStringLiteral("line:") + item.title;
            break;
        case AreaItemKind::footer:
            out << QStringLiteral("footer");
            break;
        case AreaItemKind::spacer:
            out << QStringLiteral("spacer");
            break;
        }
    }
    return out;
}

TEST(AreaPage, AnAreaWithOnlyProjectsPointsAtThem)
{
    AreaPageInputs inputs = loadedArea();
    inputs.projects = {project("p1", "Garden"), project("p2", "Kitchen")};
    // The completed task is present from the start but must leave no trace in the view while
    // showCompleted is off.
    inputs.completedTasks = {task("c1", "Old")};
    const AreaPageView off = buildAreaPageView(inputs);
    EXPECT_EQ(off.body, AreaBodyState::content);
    EXPECT_EQ(shape(off), (QStringList{"heading:Projects(2)", "project:Garden", "project:Kitchen", "gap",
                                       "heading:Tasks(0)",
                                       "line:No tasks filed directly in this area. Check its projects above.",
                                       "spacer"}));
    // With completed tasks shown, no muted line: the Completed section follows the empty Tasks heading.
    inputs.showCompleted = true;
    // Older completed tasks that are not listed add the footer after the last completed row. The
    // next test leaves this off and expects no footer.
    inputs.hasOlderCompleted = true;
    EXPECT_EQ(shape(buildAreaPageView(inputs)),
              (QStringList{"heading:Projects(2)", "project:Garden", "project:Kitchen", "gap", "heading:Tasks(0)",
                           "heading:Completed(1)", "done:c1", "footer", "spacer"}));
}

TEST(AreaPage, AnAreaHoldingNothingIsEmptyUnlessCompletedTasksShow)
{
    AreaPageInputs inputs = loadedArea();
    // A completed task does not count as content while it is hidden, so the area is still reported
    // as empty.
    inputs.completedTasks = {task("c1", "Old")};
    EXPECT_EQ(buildAreaPageView(inputs).body, AreaBodyState::emptyArea) << "show-completed off";
    inputs.showCompleted = true;
    const AreaPageView shown = buildAreaPageView(inputs);
    EXPECT_EQ(shown.body, AreaBodyState::content);
    EXPECT_EQ(shape(shown), (QStringList{"heading:Tasks(0)", "heading:Completed(1)", "done:c1", "spacer"}));
    // showCompleted is still on and c1 is still there, but neither matters on the notes tab, which
    // has no notes and no projects to show.
    inputs.tab = ContentTab::notes;
    EXPECT_EQ(buildAreaPageView(inputs).body, AreaBodyState::emptyArea) << "whatever the completed tasks";
    // With the switch still on but no completed tasks left, the tasks tab is empty again: the
    // setting alone does not make content.
    inputs.completedTasks.clear();
    inputs.tab = ContentTab::tasks;
    EXPECT_EQ(buildAreaPageView(inputs).body, AreaBodyState::emptyArea);
}

TEST(AreaPage, APriorityFilterThatHidesEveryTaskLeavesTheSwitchCount)
{
    AreaPageInputs inputs = loadedArea();
    inputs.tasks = {task("t1", "Paint", TaskPriority::low), task("t2", "Sweep", TaskPriority::medium)};
    // Neither task is high, so the heading counts 0 while the switch still counts 2. With no
    // projects in the area, the muted line is the plain one that does not point to them.
    inputs.priorityFilter = TaskPriorityFilter::high;
    const AreaPageView view = buildAreaPageView(inputs);
    EXPECT_EQ(view.taskCount, 2) << "the switch counts the area's tasks unfiltered";
    EXPECT_EQ(shape(view), (QStringList{"heading:Tasks(0)", "line:No tasks in this area yet.", "spacer"}));
    // The heading counts what passes the filter: t2 is medium and stays, t1 is low and goes,
    // giving 1.
    inputs.priorityFilter = TaskPriorityFilter::medium;
    EXPECT_EQ(shape(buildAreaPageView(inputs)), (QStringList{"heading:Tasks(1)", "task:t2", "spacer"}));
}

TEST(AreaPage, NotesContentSaysNothingUntilTheNotesHaveLoaded)
{
    AreaPageInputs inputs = loadedArea();
    inputs.tab = ContentTab::notes;
    inputs.projects = {project("p1", "Garden")};
    // The heading appears at once with 0, but the muted line waits, since saying there are no
    // notes would be premature before they have loaded.
    inputs.notesLoaded = false;
    EXPECT_EQ(shape(buildAreaPageView(inputs)),
              (QStringList{"heading:Projects(1)", "project:Garden", "gap", "heading:All Notes(0)", "spacer"}));
    inputs.notesLoaded = true;
    EXPECT_EQ(shape(buildAreaPageView(inputs)),
              (QStringList{"heading:Projects(1)", "project:Garden", "gap", "heading:All Notes(0)",
                           "line:No notes filed directly in this area. Check its projects above.", "spacer"}));
    // Without projects both their heading and the gap after it go. The open task is not listed on
    // this tab but still counts for the switch, so taskCount is 1.
    inputs.projects.clear();
    inputs.tasks = {task("t1", "Paint")};
    inputs.notes = {note("n1", "Plan")};
    const AreaPageView view = buildAreaPageView(inputs);
    EXPECT_EQ(shape(view), (QStringList{"heading:All Notes(1)", "note:n1", "spacer"}));
    EXPECT_EQ(view.noteCount, 1);
    EXPECT_EQ(view.taskCount, 1);
}

TEST(AreaPage, StatesFollowTheTaskListThenTheTree)
{
    // Starts without an area, unlike the other tests, so there is no name to show: the loading
    // title falls back to a general text and the header stays hidden.
    AreaPageInputs inputs;
    inputs.tasksState = AreaTasksState::loading;
    AreaPageView view = buildAreaPageView(inputs);
    EXPECT_EQ(view.body, AreaBodyState::loading);
    EXPECT_EQ(view.loadingTitle, QStringLiteral("Loading…"));
    EXPECT_FALSE(view.headerShown);
    inputs.tasksState = AreaTasksState::error;
    EXPECT_EQ(buildAreaPageView(inputs).body, AreaBodyState::error);
    // The task list has loaded but the tree has no value yet: "Area not found" until it arrives.
    inputs.tasksState = AreaTasksState::data;
    view = buildAreaPageView(inputs);
    EXPECT_EQ(view.body, AreaBodyState::notFound);
    EXPECT_TRUE(view.items.empty());
    // The same loading state with the area known: its name becomes the title.
    inputs = loadedArea();
    inputs.tasksState = AreaTasksState::loading;
    view = buildAreaPageView(inputs);
    EXPECT_EQ(view.loadingTitle, QStringLiteral("Home"));
    EXPECT_TRUE(view.headerShown) << "the header shows whatever the body's state";
}

TEST(AreaPage, DefaultTabNotesPutsNotesFirst)
{
    AreaPageInputs inputs = loadedArea();
    EXPECT_FALSE(buildAreaPageView(inputs).notesFirst);
    // The area's preference changes the order of the switch; the inputs' selected tab is left as
    // it was.
    inputs.area->defaultTab = QStringLiteral("notes");
    EXPECT_TRUE(buildAreaPageView(inputs).notesFirst);
}

TEST(AreaPage, ProjectRowsCountOpenTasks)
{
    AreaPageInputs inputs = loadedArea();
    inputs.projects = {project("p1", "Garden", QStringLiteral("#995C74")), project("p2", "Kitchen")};
    // Counts are looked up by project id. Item 0 is the Projects heading, so the two rows are
    // items 1 and 2. A count of 0 leaves the label as the bare name, 1 gives "1 task" and 3 gives
    // "3 tasks".
    inputs.projectTaskCounts = {{QStringLiteral("p1"), 1}, {QStringLiteral("p2"), 0}};
    const AreaPageView view = buildAreaPageView(inputs);
    EXPECT_EQ(view.items[1].count, 1);
    EXPECT_EQ(view.items[1].label, QStringLiteral("Garden, 1 task"));
    EXPECT_EQ(view.items[1].color, QStringLiteral("#995C74"));
    EXPECT_EQ(view.items[2].label, QStringLiteral("Kitchen"));
    EXPECT_EQ(areaProjectRowLabel(QStringLiteral("Kitchen"), 3), QStringLiteral("Kitchen, 3 tasks"));
}

TEST(AreaPage, FindSearchesTheShownContentInDisplayOrder)
{
    AreaPageInputs inputs = loadedArea();
    // Alphabetical order puts "Buy plant food" before "Water plants", the reverse of the input, so
    // the expected t2, t1 shows that matches follow the page and not the source list.
    inputs.sort = TaskSortOption::alphabetical;
    inputs.tasks = {task("t1", "Water plants"), task("t2", "Buy plant food", TaskPriority::high),
                    task("t3", "Sweep")};
    inputs.completedTasks = {task("c1", "Repot plant")};
    FindTextCache texts;
    // The matched ids in display order; each listed item is marked a match exactly when its id is
    // among them, and each match is found again by its place in that order.
    const auto find = [&](const QString &query) {
        const AreaPageView view = buildAreaPageView(inputs);
        const AreaFindMatches matches = areaFindMatches(inputs, view, query, texts);
        const QStringList ids = matches.ids(inputs, view);
        EXPECT_EQ(matches.count, ids.size());
        for (const AreaPageItem &item : view.items) {
            // Items without an id, such as headings and the spacer, and project rows are left out
            // of this check.
            if (!item.id.isEmpty() && item.kind != AreaItemKind::project)
                EXPECT_EQ(matches.matches(item), ids.contains(item.id)) << item.key.toStdString();
        }
        // Runs one step past each end: with two matches k goes from -1 to 2, and both outer values
        // must give an empty id.
        for (qsizetype k = -1; k <= ids.size(); ++k)
            EXPECT_EQ(matches.idAt(inputs, view, k), k >= 0 && k < ids.size() ? ids[k] : QString()) << k;
        return ids;
    };
    // The query is trimmed and compared without regard to case, and it matches inside words, so "
    // PLANT " finds "plants".
    EXPECT_EQ(find(QStringLiteral(" PLANT ")), (QStringList{"t2", "t1"}));
    inputs.showCompleted = true;
    // t1 has no priority and drops out. c1 has none either but stays, because the priority filter
    // does not apply to completed tasks.
    inputs.priorityFilter = TaskPriorityFilter::high;
    EXPECT_EQ(find(QStringLiteral("plant")), (QStringList{"t2", "c1"}))
        << "filtered like the section, completed after";
    // A blank query finds nothing, where a plain substring test on the trimmed text would match
    // every item.
    EXPECT_TRUE(find(QStringLiteral("   ")).isEmpty());
    // On the notes tab the matching tasks are no longer found, even though they are still in the
    // inputs.
    inputs.tab = ContentTab::notes;
    inputs.notes = {note("n1", "Plant list"), note("n2", "Recipes")};
    EXPECT_EQ(find(QStringLiteral("plant")), (QStringList{"n1"}));
}

} // namespace
} // namespace quellory
