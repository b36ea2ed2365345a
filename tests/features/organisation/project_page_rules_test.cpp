// The project page's rules: the route frame's content, the empty state, the colour bar, the section
// deletion texts, the grouping of tasks by section and the tab a scope shows.

#include "features/organisation/public/page_scopes.h"
#include "features/organisation/project_page/project_page_rules.h"
#include "features/tasks/public/task_row_view.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(ProjectPageRulesTest, PluralCountAndTheSectionDeleteTexts)
{
    // Without a plural form an "s" is added, so zero reads "0 tasks". An irregular word passes its
    // own plural, which is used for 2 but not for 1.
    EXPECT_EQ(pluralCount(0, QStringLiteral("task")), QStringLiteral("0 tasks"));
    EXPECT_EQ(pluralCount(1, QStringLiteral("person"), QStringLiteral("people")), QStringLiteral("1 person"));
    EXPECT_EQ(pluralCount(2, QStringLiteral("person"), QStringLiteral("people")), QStringLiteral("2 people"));

    // No count and a count of zero are different cases. An unknown count still asks, with wording
    // that promises no number and no undo, whereas zero returns no text at all, which means no
    // question.
    const auto unknown = sectionDeleteText(std::nullopt);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->title, QStringLiteral("Delete section?"));
    EXPECT_EQ(unknown->message,
              QStringLiteral("Any tasks in it are kept and move out of the section. This cannot be undone."));
    EXPECT_FALSE(sectionDeleteText(0)) << "an empty section goes without asking";
    // The count changes the verbs as well as the noun: "1 task is kept and moves" against "2 tasks
    // are kept and move".
    EXPECT_EQ(sectionDeleteText(1)->message,
              QStringLiteral("Its 1 task is kept and moves out of the section. You can undo this straight after."));
    EXPECT_EQ(sectionDeleteText(2)->message,
              QStringLiteral("Its 2 tasks are kept and move out of the section. You can undo this straight after."));
    EXPECT_EQ(sectionDeletedMessage(QStringLiteral("Later")), QStringLiteral("Section \"Later\" deleted"));
}

TEST(ProjectPageRulesTest, TheRouteFrameWaitsForTheTasksThenTheProjectAndItsSections)
{
    // The inputs are filled by position, so reordering the flags in ProjectFrameInputs would
    // change what each row means without a compile error.
    struct Case {
        ProjectFrameInputs inputs;
        ProjectFrameContent content;
    };
    // Neighbouring rows mostly differ by one flag. With the first flag off, the second turns
    // loading into error; with the first on, the second no longer matters and the page shows. A
    // cleared third flag gives notFound, and a set fourth flag brings loading back even though the
    // first is on.
    const std::vector<Case> cases = {
        {{false, false, true, false}, ProjectFrameContent::loading},
        {{false, true, true, false}, ProjectFrameContent::error},
        {{true, true, true, false}, ProjectFrameContent::page}, // a failed reload keeps its value
        {{true, false, false, false}, ProjectFrameContent::notFound},
        {{true, false, true, true}, ProjectFrameContent::loading},
        {{true, false, true, false}, ProjectFrameContent::page},
    };
    // The rows carry no names, so the index is what identifies a failing one.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(projectFrameContent(cases[i].inputs), cases[i].content) << "case " << i;
    EXPECT_EQ(projectSkeletonTitle(std::nullopt), QStringLiteral("Loading\u2026"));
    EXPECT_EQ(projectSkeletonTitle(QStringLiteral("Garden")), QStringLiteral("Garden"));
}

TEST(ProjectPageRulesTest, TheEmptyStateShowsOnlyWhenNothingWouldShow)
{
    // Default inputs already count as an empty project on the tasks tab. Each variation below
    // copies them and changes little, so a different result can be traced to the field that was
    // set.
    ProjectEmptyInputs empty;
    EXPECT_EQ(projectEmptyKind(empty), ProjectEmptyKind::tasks);
    ProjectEmptyInputs withSections = empty;
    withSections.sections = 2;
    EXPECT_EQ(projectEmptyKind(withSections), ProjectEmptyKind::none) << "section headers show instead";
    // A failed load of the sections suppresses the empty state although the section count stays at
    // its default, so a failure is not presented as a project with nothing in it.
    ProjectEmptyInputs failed = empty;
    failed.sectionsFailed = true;
    EXPECT_EQ(projectEmptyKind(failed), ProjectEmptyKind::none);
    // Neither step is enough alone: showing completed tasks keeps the empty state while their
    // count is at its default, and one completed task then removes it.
    ProjectEmptyInputs completed = empty;
    completed.showCompleted = true;
    EXPECT_EQ(projectEmptyKind(completed), ProjectEmptyKind::tasks) << "no completed tasks to show";
    completed.completedCount = 1;
    EXPECT_EQ(projectEmptyKind(completed), ProjectEmptyKind::none);

    // The notes tab needs notesHaveValue before it can be called empty. Until then the answer is
    // none, so the empty text does not flash up during loading.
    ProjectEmptyInputs notes = empty;
    notes.tab = ContentTab::notes;
    EXPECT_EQ(projectEmptyKind(notes), ProjectEmptyKind::none) << "while the notes load the list shows";
    notes.notesHaveValue = true;
    EXPECT_EQ(projectEmptyKind(notes), ProjectEmptyKind::notes);
    EXPECT_EQ(projectEmptyTexts(ProjectEmptyKind::tasks).title, QStringLiteral("No tasks yet"));
    EXPECT_EQ(projectEmptyTexts(ProjectEmptyKind::notes).message,
              QStringLiteral("Notes you add to this project show up here."));
}

TEST(ProjectPageRulesTest, TheColourBarStandsAsideForALeadingEmoji)
{
    // The name and the colour are changed in turn, so each missing bar has one cause.
    Project project;
    project.name = QStringLiteral("Garden");
    project.color = QStringLiteral("#3B82F6");
    // The colour comes back in lower case, so callers compare against "#3b82f6" whatever case was
    // stored.
    EXPECT_EQ(projectColorBar(project), QStringLiteral("#3b82f6"));
    // The colour is still valid here; the rocket at the start of the name alone removes the bar.
    project.name = QStringLiteral("\U0001F680 Launch");
    EXPECT_FALSE(projectColorBar(project));
    // The plain name is restored first, otherwise the emoji would still explain the missing bar.
    // "#3B82F" has five hex digits instead of six and is rejected rather than padded.
    project.name = QStringLiteral("Garden");
    project.color = QStringLiteral("#3B82F");
    EXPECT_FALSE(projectColorBar(project));
    project.color = std::nullopt;
    EXPECT_FALSE(projectColorBar(project));
}

TEST(ProjectPageRulesTest, LeadingEmojiOfTitles)
{
    // Each regional indicator takes two UTF-16 units, so the flag is four QChars long. Cutting the
    // title after one code point would return half a flag.
    EXPECT_EQ(projectTitleEmoji(QStringLiteral("\U0001F1EB\U0001F1F7 Trip")), QStringLiteral("\U0001F1EB\U0001F1F7"));
    EXPECT_EQ(projectTitleEmoji(QStringLiteral("1\uFE0F\u20E3 First")), QStringLiteral("1\uFE0F\u20E3"));
    EXPECT_EQ(projectTitleEmoji(QStringLiteral("\u2764\uFE0F Love")), QStringLiteral("\u2764\uFE0F"));
    // Digits and "#" can begin a keycap sequence, but without the characters that complete it they
    // stay plain text.
    for (const QString &plain : {QStringLiteral("Garden"), QStringLiteral("1 thing"), QStringLiteral("#tag"), QString()})
        EXPECT_FALSE(projectTitleEmoji(plain)) << plain.toStdString();
}

TEST(ProjectPageRulesTest, ContentTabsFollowTheChoiceOfTheRunThenTheDefault)
{
    // contentTabFor works on a plain map, so the rule is checked here without a container or
    // provider.
    std::map<QString, ContentTab> choices;
    EXPECT_EQ(contentTabFor(choices, ContentTabKey{QStringLiteral("notes"), projectScopeKey(QStringLiteral("p1"))}), ContentTab::notes);
    // A default that names no content tab, such as "board", falls back to tasks instead of
    // failing.
    EXPECT_EQ(contentTabFor(choices, ContentTabKey{QStringLiteral("board"), projectScopeKey(QStringLiteral("p1"))}), ContentTab::tasks);
    // The key is spelled out rather than built with projectScopeKey, which also pins the format
    // under which choices are stored.
    choices[QStringLiteral("project_p1")] = ContentTab::tasks;
    EXPECT_EQ(contentTabFor(choices, ContentTabKey{QStringLiteral("notes"), QStringLiteral("project_p1")}), ContentTab::tasks);
    EXPECT_EQ(areaScopeKey(QStringLiteral("a1")), QStringLiteral("area_a1"));
}

// The id doubles as the title, and the result points to a const Task, so a test sets everything
// through the arguments and cannot alter the task afterwards.
TaskRef task(const QString &id, qint64 sortOrder, TaskPriority priority = TaskPriority::none)
{
    Task value;
    value.id = id;
    value.title = id;
    value.sortOrder = sortOrder;
    value.priority = priority;
    return std::make_shared<const Task>(value);
}

Section section(const QString &id, bool collapsed)
{
    Section value;
    value.id = id;
    value.name = id;
    value.isCollapsed = collapsed;
    return value;
}

TEST(ProjectPageRulesTest, GroupsComeUnsectionedFirstAndCollapsedSectionsShowNoRows)
{
    ProjectGroupInputs inputs;
    // The tasks are given in reverse of their sort order, b with 2 before a with 1, so the order
    // a, b further down shows that sorting took place.
    inputs.unsectioned = {task(QStringLiteral("b"), 2), task(QStringLiteral("a"), 1)};
    // The first section is collapsed and the second open. The open one holds a high and a low
    // priority task, so the filter has one to keep and one to drop.
    inputs.sections = {{section(QStringLiteral("s1"), true), {task(QStringLiteral("c"), 1)}},
                       {section(QStringLiteral("s2"), false), {task(QStringLiteral("d"), 1, TaskPriority::high), task(QStringLiteral("e"), 2, TaskPriority::low)}}};
    inputs.filter = TaskPriorityFilter::high;
    const auto ids = [](const ProjectTaskGroup &group) {
        QStringList out;
        for (const TaskRef &shown : group.tasks)
            out << shown->id;
        return out;
    };
    const auto listed = projectTaskGroups(inputs, false);
    // This must stop the test on failure, because the lines below index into the list. Three
    // groups come back even though two have no rows: a group is kept when the filter or a
    // collapsed section empties it.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_FALSE(listed[0].section);
    EXPECT_TRUE(ids(listed[0]).isEmpty()) << "the filter keeps high priorities only";
    EXPECT_TRUE(ids(listed[1]).isEmpty()) << "a collapsed section";
    EXPECT_EQ(ids(listed[2]), QStringList{QStringLiteral("d")});
    inputs.filter = TaskPriorityFilter::all;
    // With the second argument true, the collapsed section still lists c. A drop works from this
    // order, so leaving out hidden tasks would lose their places.
    const auto displayed = projectTaskGroups(inputs, true);
    EXPECT_EQ(ids(displayed[0]), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << "manual order";
    EXPECT_EQ(ids(displayed[1]), QStringList{QStringLiteral("c")}) << "the order a drop freezes keeps them";
    // The delay grows by 25 a row and stops at 250: row 4 gives 4 * 25 = 100, row 10 reaches 250,
    // and row 40 stays there instead of reaching 1000. A negative index gives 0, not a negative
    // delay.
    EXPECT_EQ(rowEntranceDelay(-1), 0);
    EXPECT_EQ(rowEntranceDelay(4), 100);
    EXPECT_EQ(rowEntranceDelay(10), 250);
    EXPECT_EQ(rowEntranceDelay(40), 250);
}

TEST(ProjectPageRulesTest, BoardColumnsTheirLabelsAndTheNoSectionColumn)
{
    EXPECT_EQ(boardColumnLabel(QStringLiteral("Doing"), false, 3), QStringLiteral("Doing column, 3 tasks"));
    EXPECT_EQ(boardColumnLabel(QStringLiteral("Later"), true, 1), QStringLiteral("Later column, collapsed, 1 task"));
    EXPECT_EQ(boardColumnLabel(QStringLiteral("Empty"), false, 0), QStringLiteral("Empty column, 0 tasks"));
    // The third argument is the number of sections, and the first two count tasks without one. The
    // column hides when both of those are zero while sections exist; with no sections it stays, so
    // the board is not left without a task column.
    EXPECT_TRUE(boardShowsNoSection(0, 0, 0)) << "no sections: the column and the add column";
    EXPECT_FALSE(boardShowsNoSection(0, 0, 2)) << "every task is in a section";
    EXPECT_TRUE(boardShowsNoSection(0, 1, 2)) << "a completed task without a section, shown";
    EXPECT_TRUE(boardShowsNoSection(1, 0, 2));
}

TEST(ProjectPageRulesTest, ADroppedSectionLandsAtItsInsertIndex)
{
    // The insert index counts positions in the list before the dragged id is taken out. Dragging a
    // to 3 therefore lands at 2 once a is removed, giving b, c, a. Dragging c to 1 needs no shift,
    // as c stood after that position, and gives a, c, b.
    const QStringList ids{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    struct Case {
        QString dragged;
        int insertIndex;
        QStringList order;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("b"), 0, {"b", "a", "c"}}, // the left edge of the first section, or "No Section"'s right edge
        {QStringLiteral("a"), 3, {"b", "c", "a"}}, // the add-section column
        {QStringLiteral("a"), 2, {"b", "a", "c"}},
        {QStringLiteral("c"), 1, {"a", "c", "b"}},
        {QStringLiteral("c"), 9, {"a", "b", "c"}}, // clamped
    };
    for (const Case &c : cases)
        EXPECT_EQ(sectionOrderAfterDrop(ids, c.dragged, c.insertIndex), c.order)
            << c.dragged.toStdString() << " at " << c.insertIndex;
    // An id that is not in the list gives no order at all, which a caller can tell apart from an
    // unchanged order.
    EXPECT_FALSE(sectionOrderAfterDrop(ids, QStringLiteral("gone"), 0));
}

TEST(ProjectPageRulesTest, TheMetaLinesDurationText)
{
    // Parts that are zero are left out: 120 minutes is "2h" and not "2h 0m", while 90 splits into
    // 1h and 30m. Zero and a missing duration both give empty text.
    const std::vector<std::pair<std::optional<qint64>, QString>> cases = {
        {45, QStringLiteral("45m")}, {120, QStringLiteral("2h")}, {90, QStringLiteral("1h 30m")},
        {60, QStringLiteral("1h")},  {0, QString()},              {std::nullopt, QString()},
    };
    for (const auto &[minutes, text] : cases) {
        Task task;
        task.extras.edit().durationMinutes = minutes;
        EXPECT_EQ(taskDurationText(task), text) << minutes.value_or(-1);
    }
}

TEST(ProjectPageRulesTest, TheViewOptionsPanelShowsItsGroupsByLayoutAndList)
{
    const QStringList both{"list", "board"};
    const QStringList all{"list", "board", "calendar"};
    // The inputs are positional: the layouts on offer, the current one, three flags that hide
    // groups, and the project id. The second flag hides priority, as the "hidden groups" row
    // leaves it off and priority is the one of the three that stays.
    const struct {
        const char *name;
        ViewOptionsPanelInputs inputs;
        QStringList rows;
    } cases[] = {
        {"a project's list", {both, "list", false, false, false, QStringLiteral("p1")},
         {"layout", "divider", "sorting", "priority", "divider", "showCompleted", "divider", "addSection"}},
        {"a single layout: no layout group, no divider before sorting", {{"list"}, "list", false, false, false, {}},
         {"sorting", "priority", "divider", "showCompleted"}},
        {"no layouts given", {{}, "", false, false, false, {}}, {"sorting", "priority", "divider", "showCompleted"}},
        {"the calendar keeps the layout and Add section", {all, "calendar", false, false, false, QStringLiteral("p1")},
         {"layout", "divider", "addSection"}},
        {"the calendar outside a project", {all, "calendar", false, false, false, {}}, {"layout"}},
        {"hidden groups", {both, "board", true, false, true, {}}, {"layout", "divider", "priority"}},
        {"everything hidden", {{"list"}, "list", true, true, true, {}}, {}},
    };
    // A divider stands only between two groups that are shown, so hiding a group must take its
    // divider along. Sorting and priority form one group with no divider between them. The
    // calendar drops the sorting, priority and completed rows, and Add section appears only with a
    // project id.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewOptionsPanelRows(c.inputs), c.rows);
    }
}

} // namespace
} // namespace quellory
