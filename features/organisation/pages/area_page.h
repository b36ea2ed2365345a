#pragma once

// What the area page shows, worked out from its inputs: which state the body is in, the header's
// switch, and the content list (projects, the area's own tasks or notes, the completed tasks) with its
// headings and muted lines; and which of the shown items the find bar searches.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/types/enums.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

using TaskRef = std::shared_ptr<const Task>;
using NoteRef = std::shared_ptr<const Note>;
using ProjectRef = std::shared_ptr<const Project>;

// The state of the task list, which gates the body.
enum class AreaTasksState { loading, error, data };

struct AreaPageInputs {
    AreaTasksState tasksState = AreaTasksState::loading;
    // The area in the area tree; none while the tree has no value or holds no such area.
    std::optional<AreaWithProjects> area;
    std::vector<ProjectRef> projects;     // projectsByAreaProvider
    std::vector<TaskRef> tasks;           // areaTasksProvider, unsorted
    std::vector<TaskRef> completedTasks;  // completedAreaTasksProvider
    std::vector<NoteRef> notes;           // areaNotesProvider
    bool notesLoaded = false;             // notesProvider has a value
    std::map<QString, int> projectTaskCounts;
    TaskSortOption sort = TaskSortOption::priority;
    TaskPriorityFilter priorityFilter = TaskPriorityFilter::all;
    bool showCompleted = false;
    bool hasOlderCompleted = false; // the completed history has older pages on the service
    ContentTab tab = ContentTab::tasks;
};

enum class AreaBodyState { loading, error, notFound, emptyArea, content };

enum class AreaItemKind { heading, project, gap, task, note, line, footer, spacer };

struct AreaPageItem {
    AreaItemKind kind = AreaItemKind::heading;
    QString key;
    QString title;  // a heading's title, a project's name, a muted line's text
    int count = 0;  // a heading's count (not drawn when 0), a project's open tasks
    QString label;  // a project row's accessibility label
    std::optional<QString> color; // a project's stored colour
    QString id;     // the project, task or note
    TaskRef task;
    bool completed = false; // a row of the Completed section
    NoteRef note;
    // A task's or note's place in the list it comes from: the view's shown tasks, the completed
    // tasks or the notes; -1 for other items.
    qsizetype place = -1;
};

struct AreaPageView {
    AreaBodyState body = AreaBodyState::loading;
    // The header, switch and find bar show only while the area is in the tree.
    bool headerShown = false;
    QString title;
    // The loading placeholder's title: the area's name, "Loading…" before the area is known.
    QString loadingTitle;
    // The switch: Notes first for a default tab of "notes"; the counts are the area's own tasks
    // (unsorted, unfiltered) and notes.
    bool notesFirst = false;
    int taskCount = 0;
    int noteCount = 0;
    std::vector<AreaPageItem> items;
    // The area's tasks as the Tasks section shows them (sorted, then filtered).
    std::vector<TaskRef> shownTasks;
    bool completedShown = false;
};

// "Test, 3 tasks" while the project has open tasks, else the name alone.
QString areaProjectRowLabel(const QString &name, int openTasks);

AreaPageView buildAreaPageView(const AreaPageInputs &inputs);

class FindTextCache;

// The items of the shown content the query matches: whether each task of the view's shown tasks and of
// the completed ones (searched while they are switched on), or each note, matches, by its place in
// its list. Display order is the shown tasks, then the completed ones; or the notes.
struct AreaFindMatches {
    std::vector<bool> shown;
    std::vector<bool> completed;
    std::vector<bool> notes;
    qsizetype count = 0;

    bool matches(const AreaPageItem &item) const;
    // The id of the match at `index` in display order; empty when there is none.
    QString idAt(const AreaPageInputs &inputs, const AreaPageView &view, qsizetype index) const;
    // Every match's id in display order.
    QStringList ids(const AreaPageInputs &inputs, const AreaPageView &view) const;
};
AreaFindMatches areaFindMatches(const AreaPageInputs &inputs, const AreaPageView &view, const QString &query,
                                FindTextCache &texts);
// How many tasks' find texts one idle slice works out: about 4 ms in a release build.
inline constexpr std::size_t kAreaFindTextsPerSlice = 4'000;
// Works out the find texts of up to `budget` more of the tasks areaFindMatches searches; true once
// they are all ready (always on the notes tab, whose texts are read as they are).
bool prepareAreaFindTexts(const AreaPageInputs &inputs, const AreaPageView &view, FindTextCache &texts,
                          std::size_t budget);

} // namespace quellory
