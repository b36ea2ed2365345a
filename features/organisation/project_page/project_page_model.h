#pragma once

// The page of "/projects/<id>": the route frame (placeholder rows, the task list's failure, "Project
// not found") and the project's page over it: the header with the colour bar, the Tasks/Notes switch
// with its counts, the sections error row, and one flat list of the body's items (task rows keyed by
// task id, section headers, the completed group with its older-completed footer, the notes with
// "Add note") or the empty state. Sections fold, rename in place and are deleted with a counted
// confirmation and Undo; tasks drop between sections; notes are reordered by dragging.

#include "core/model/organisation.h"
#include "core/model/tasks_notes.h"
#include "core/types/enums.h"
#include "platform/providers/once_after_changes.h"
#include "platform/providers/providers.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/surfaces/surfaces.h"

#include <QVariantList>

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

using TaskRef = std::shared_ptr<const Task>;
struct AppPalette;
class AddItemRowModel;
class MultiSelectScaffold;
class ListDragController;
class NoteListDragController;
class CountSegmentedSwitchModel;
class DragPointerFollower;
class SkeletonLoader;
class TaskListDragController;
class TaskRowHost;

// What the page needs of its window.
struct ProjectPageSeams {
    // A destructive confirmation ("Delete"): true when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message)> confirm;
    // A menu at a rectangle in window coordinates: the chosen entry's value, none when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> items)> showMenu;
    // Goes to a route (Back, "Go back").
    std::function<void(const QString &route)> go;
    // The quick-add composer with the project, and a board column's section, preset; unset: no "Add task".
    std::function<void(const QString &projectId, const std::optional<QString> &sectionId)> addTask;
    // An empty note in the project, opened; unset: no "Add note".
    std::function<void(const QString &projectId)> addNote;
};

class ProjectPageModel : public QObject {
    Q_OBJECT
    // "loading", "error", "notFound" or "page".
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(QString skeletonTitle READ skeletonTitle NOTIFY changed)
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY loadingSkeletonChanged)
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)
    Q_PROPERTY(QString projectId READ projectId CONSTANT)
    Q_PROPERTY(QString scopeKey READ scopeKey CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The colour bar before the title; empty when there is none.
    Q_PROPERTY(QString colorBar READ colorBar NOTIFY changed)
    Q_PROPERTY(bool board READ board NOTIFY changed)
    // The favourite star of the header.
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed)
    // The names of the project's tags, for the tags row under the title.
    Q_PROPERTY(QVariantList tagChips READ tagChips NOTIFY changed)
    // 720 in list mode, -1 (no limit) on the board.
    Q_PROPERTY(int contentMaxWidth READ contentMaxWidth NOTIFY changed)
    // "tasks" or "notes": the tab shown, and the one that comes first (the project's default).
    Q_PROPERTY(QString tab READ tab NOTIFY changed)
    Q_PROPERTY(QString firstTab READ firstTab NOTIFY changed)
    // "Tasks (n)" and "Notes (n)", the default tab's segment first.
    Q_PROPERTY(quellory::CountSegmentedSwitchModel *contentSwitch READ contentSwitch CONSTANT)
    Q_MOC_INCLUDE("ui/widgets/count_segmented_switch.h")
    Q_PROPERTY(QString tasksLabel READ tasksLabel NOTIFY changed)
    Q_PROPERTY(QString notesLabel READ notesLabel NOTIFY changed)
    // "", "tasks" or "notes", with its texts.
    Q_PROPERTY(QString emptyKind READ emptyKind NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QString emptyButton READ emptyButton NOTIFY changed)
    Q_PROPERTY(bool canAddTask READ canAddTask CONSTANT)
    // The sections' load failure, shown above the body with its retry.
    Q_PROPERTY(bool sectionsFailed READ sectionsFailed NOTIFY changed)
    Q_PROPERTY(quellory::ErrorStateViewModel *sectionsErrorState READ sectionsErrorState CONSTANT)
    Q_PROPERTY(QObject *itemModel READ itemModel CONSTANT)
    // The board shows instead of the list (board mode, Tasks tab). Its columns, a row each keyed by
    // the column (empty while the board does not show), whose "column" role is a map: key,
    // sectionId ("" for "No Section"), name, collapsed, count, label, listKey, insertIndex, edge
    // ("leading" or "trailing": where a dropped section's indicator shows), completedCount, cards
    // (the column's own keyed model of its open cards, then its completed ones: a row per task with
    // "row", the TaskRowController, and "done"), addRow (the column's "Add task" AddItemRowModel,
    // null without a composer). A change redraws only the columns it changed, and in a column only
    // the cards it moved, added, removed or changed: the other cards keep their delegates (a card
    // being dragged among them). The add-section column takes a dropped section at sectionCount.
    Q_PROPERTY(bool boardShown READ boardShown NOTIFY changed)
    Q_PROPERTY(QObject *boardColumns READ boardColumns CONSTANT)
    Q_PROPERTY(int sectionCount READ sectionCount NOTIFY changed)
    // The section a column's header is dragging, "" when none.
    Q_PROPERTY(QString draggedSectionId READ draggedSectionId NOTIFY sectionDragChanged)
    // View options: sort, priority filter, show completed (with the completed count).
    Q_PROPERTY(QString sortName READ sortName NOTIFY changed)
    Q_PROPERTY(QString priorityFilterName READ priorityFilterName NOTIFY changed)
    Q_PROPERTY(bool showCompleted READ showCompleted NOTIFY changed)
    // The Notes group's sort (a NoteSortOption name).
    Q_PROPERTY(QString noteSortName READ noteSortName NOTIFY changed)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY changed)
    Q_PROPERTY(QVariantList sortChoices READ sortChoices CONSTANT)
    // The View options panel: its rows in order (viewOptionsPanelRows) and the layouts it offers as
    // {value, label}.
    Q_PROPERTY(QStringList viewOptionRows READ viewOptionRows NOTIFY changed)
    Q_PROPERTY(QVariantList layoutChoices READ layoutChoices CONSTANT)
    Q_PROPERTY(QVariantList priorityFilterChoices READ priorityFilterChoices CONSTANT)
    // How long a section header waits for a second click before it folds.
    Q_PROPERTY(int doubleClickInterval READ doubleClickInterval CONSTANT)
    // In-screen find (Ctrl+F): open, the match count and current index, the current match's id.
    Q_PROPERTY(bool findOpen READ findOpen NOTIFY findChanged)
    Q_PROPERTY(int findMatchCount READ findMatchCount NOTIFY findChanged)
    Q_PROPERTY(int findIndex READ findIndex NOTIFY findChanged)
    Q_PROPERTY(QString currentMatchId READ currentMatchId NOTIFY findChanged)
    // Find has a query: rows keep their place (no grips, no drop slots).
    Q_PROPERTY(bool findActive READ findActive NOTIFY findChanged)
    // On the board: task id → "match" or "current" for the cards find tints; empty without a query.
    Q_PROPERTY(QVariantMap boardFindKinds READ boardFindKinds NOTIFY findChanged)
    Q_PROPERTY(quellory::MultiSelectScaffold *selection READ selection CONSTANT)
    Q_PROPERTY(quellory::TaskListDragController *drag READ drag CONSTANT)
    // The Notes group's drags: one group keyed by the scope, taken only while no selection is made
    // and find has no query.
    Q_PROPERTY(quellory::ListDragController *noteDrag READ noteDragController CONSTANT)
    Q_MOC_INCLUDE("features/tasks/public/list_drag_controller.h")
    // The "Add note" row after the notes; null when the window gives no way to add a note.
    Q_PROPERTY(quellory::AddItemRowModel *addNoteRow READ addNoteRow CONSTANT)
    Q_MOC_INCLUDE("ui/widgets/small_widgets.h")
    // The completed group's footer while older completed tasks are loading.
    Q_PROPERTY(bool footerLoading READ footerLoading NOTIFY changed)
    // The pointer anywhere in the window while a drag lasts, for the list's edge scrolling.
    Q_PROPERTY(quellory::DragPointerFollower *dragPointer READ dragPointer CONSTANT)
    Q_MOC_INCLUDE("features/organisation/project_page/drag_pointer_follower.h")
    Q_MOC_INCLUDE("features/tasks/public/multi_select.h")
    Q_MOC_INCLUDE("features/tasks/public/task_list_drag.h")
    Q_MOC_INCLUDE("ui/widgets/skeleton_loader.h")

public:
    enum Role {
        // "row", "sectionHeader", "gap", "completedHeader", "completedRow", "footer", "notesHeader",
        // "noteRow", "addNote", "spacer".
        KindRole = KeyedListModel::KeyRole + 1,
        TitleRole,
        CountRole,     // a header's count (a collapsed section's tasks; 0: none shown)
        CollapsedRole, // a section header's fold
        SectionRole,   // a section header's id
        RowRole,       // the TaskRowController, made when a view first asks for it
        ListKeyRole,   // a reorderable row's group, empty for completed rows
        ListIndexRole, // the row's place in that group
        DelayRole,     // the row's entrance delay in ms
        NoteIdRole,
        FindRole,   // the find tint: "", "match" or "current"
        PinnedRole, // a note row's pin
        NoteRole,   // a note row's texts (noteListRowData)
    };

    ProjectPageModel(ProviderContainer &container, QString projectId, ProjectPageSeams seams,
                     QObject *parent = nullptr);
    ~ProjectPageModel() override;

    void setPaletteSource(std::function<const AppPalette *()> source);

    QString content() const { return m_content; }
    QString skeletonTitle() const { return m_skeletonTitle; }
    SkeletonLoader *loadingSkeleton() const { return m_loadingSkeleton.get(); }
    ErrorStateViewModel *errorState() { return &m_errorState; }
    ErrorStateViewModel *sectionsErrorState() { return &m_sectionsErrorState; }
    QString projectId() const { return m_projectId; }
    QString scopeKey() const { return m_scopeKey; }
    QString title() const { return m_project ? m_project->name : QString(); }
    QString colorBar() const { return m_colorBar; }
    bool board() const { return m_board; }
    bool favorite() const { return m_favorite; }
    QVariantList tagChips() const { return m_tagChips; }
    int contentMaxWidth() const { return m_board ? -1 : 720; }
    QString tab() const { return enumName(m_tab); }
    QString firstTab() const;
    QString tasksLabel() const;
    QString notesLabel() const;
    QString emptyKind() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString emptyButton() const;
    bool canAddTask() const { return bool(m_seams.addTask); }
    bool sectionsFailed() const { return m_sectionsFailed; }
    QObject *itemModel() { return &m_items; }
    bool boardShown() const { return m_board && m_tab == ContentTab::tasks && m_content == u"page"; }
    QObject *boardColumns() { return &m_boardColumns; }
    const KeyedListModel &boardColumnRows() const { return m_boardColumns; }
    // The cards of the board column of that key ("board-column-<section id>" or
    // "board-column-no-section"); nullptr when the board shows no such column.
    const KeyedListModel *boardCards(const QString &columnKey) const;
    int sectionCount() const { return m_sectionCount; }
    QString draggedSectionId() const;
    const KeyedListModel &items() const { return m_items; }
    QString sortName() const { return enumName(m_sort); }
    QString priorityFilterName() const { return enumName(m_filter); }
    bool showCompleted() const { return m_showCompleted; }
    QString noteSortName() const { return enumName(m_noteSort); }
    int completedCount() const { return m_completedCount; }
    static QVariantList sortChoices();
    static QVariantList priorityFilterChoices();
    static int doubleClickInterval();
    CountSegmentedSwitchModel *contentSwitch() const { return m_switch; }
    MultiSelectScaffold *selection() const { return m_selection; }
    TaskListDragController *drag() const { return m_drag; }
    NoteListDragController *noteDrag() const { return m_noteDrag; }
    ListDragController *noteDragController() const;
    AddItemRowModel *addNoteRow() const { return m_addNoteRow; }
    bool footerLoading() const { return m_footerLoading; }
    // Whether find has a query: rows are not reordered then.
    bool findActive() const;
    DragPointerFollower *dragPointer() const { return m_dragPointer; }

    // The content switch: shows a tab; the second segment dragged first makes it the default.
    Q_INVOKABLE void toggleFavorite();
    // The tags row's tap: the tag picker for the project at the row.
    Q_INVOKABLE void openTagPicker(QRectF anchor);
    Q_INVOKABLE void openFind();
    Q_INVOKABLE void setFindQuery(const QString &query);
    Q_INVOKABLE void findNext();
    Q_INVOKABLE void findPrevious();
    Q_INVOKABLE void closeFind();
    bool findOpen() const { return m_find.isOpen; }
    int findMatchCount() const { return int(m_find.matchCount); }
    int findIndex() const { return int(m_find.currentMatchIndex); }
    QString currentMatchId() const;
    // A found row's tint: the accent at 5 % for a match, 13 % for the current one; none otherwise.
    Q_INVOKABLE static QColor findTint(const QString &kind);
    // The list row of an item's key, -1 when it is not shown.
    Q_INVOKABLE int rowOfItem(const QString &key) const { return m_items.rowOf(key); }
    // The find matches of the shown tab, in display order (none without a query).
    QStringList findMatches() const;
    QVariantMap boardFindKinds() const;
    Q_INVOKABLE void chooseTab(const QString &tab);
    Q_INVOKABLE void makeDefaultTab(const QString &tab);
    // The view options: "list" or "board" (back to the tasks tab first), sort, filter, completed.
    Q_INVOKABLE void chooseLayout(const QString &layout);
    Q_INVOKABLE void chooseSort(const QString &name);
    Q_INVOKABLE void choosePriorityFilter(const QString &name);
    Q_INVOKABLE void toggleShowCompleted();
    Q_INVOKABLE void chooseNoteSort(const QString &name);
    // The View options at the button's rectangle in window coordinates: List and Board, then on the
    // tasks tab the sort options, the priority filters and "Show completed" with the completed
    // count, and "Add section". The current choices carry a check.
    QStringList viewOptionRows() const;
    static QVariantList layoutChoices();
    // The panel's "Add section" (the panel has closed): the add-section dialog.
    Q_INVOKABLE void requestAddSection() { emit addSectionRequested(); }
    // "Add section" (the dialog's Add): false, and nothing sent, for a blank name.
    Q_INVOKABLE bool addSection(const QString &name);
    // A section header: fold, rename (trimmed; blank or unchanged sends nothing), its menu at a
    // rectangle in window coordinates, and delete with its confirmation.
    Q_INVOKABLE void toggleSection(const QString &sectionId);
    Q_INVOKABLE void renameSection(const QString &sectionId, const QString &name);
    Q_INVOKABLE void showSectionMenu(const QString &sectionId, QRectF anchor);
    // A board column's menu: "Rename", "Collapse", then the destructive "Delete".
    Q_INVOKABLE void showColumnMenu(const QString &sectionId, QRectF anchor);
    Q_INVOKABLE void deleteSection(const QString &sectionId);
    // A board column's header drags its section; the columns and the add-section column take it at
    // their insert index when that moves it (never just before or after itself).
    Q_INVOKABLE void startSectionDrag(const QString &sectionId, qreal width);
    Q_INVOKABLE void endSectionDrag();
    Q_INVOKABLE bool acceptsSectionAt(int insertIndex) const;
    Q_INVOKABLE void dropSectionAt(int insertIndex);
    Q_INVOKABLE void addTask();
    // The empty state's button: "Add note" on the notes tab, else "Add task".
    Q_INVOKABLE void runEmptyAction();
    // A board column's "Add task": the composer with the column's section ("" for "No Section").
    Q_INVOKABLE void addTaskToSection(const QString &sectionId);
    Q_INVOKABLE void openTask(const QString &taskId);
    Q_INVOKABLE void openNote(const QString &noteId);
    // A mention in a note row's title (its link index): the item it names.
    Q_INVOKABLE void openTitleMention(const QString &noteId, int index);
    // The footer's "Show older completed tasks": the next older page of the completed history.
    Q_INVOKABLE void showOlder();
    // Whether note rows swipe to "Pin"/"Unpin" and "Archive" (the window binds it).
    Q_INVOKABLE bool hasNoteSwipe() const;
    // A note row swiped far enough: "pin" or "archive".
    Q_INVOKABLE void swipeNote(const QString &noteId, const QString &action);
    // The note swipe's tick: `armed` when it crosses the action distance, else on an accepted release.
    Q_INVOKABLE void noteSwipeFeedback(bool armed);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void retry();

    // The section menu's entries: "Rename", then the destructive "Delete".
    static QList<ChoiceMenuItem> sectionMenuItems();
    static QList<ChoiceMenuItem> columnMenuItems();
    // The deletion flow; true when the section was deleted.
    QCoro::Task<bool> confirmAndDeleteSection(QString sectionId);

signals:
    void changed();
    void loadingSkeletonChanged();
    // The menu's "Rename" asks the header to start editing.
    void renameRequested(const QString &sectionId);
    // The View options' "Add section" asks the view for the section's name.
    void addSectionRequested();
    void sectionDragChanged();
    void findChanged();
    // The list brings the item of that key into view (find's current match, list mode only).
    void scrollToItem(const QString &key);

private:
    void rebuild();
    void rebuildBody();
    // A section's open tasks (its list provider held from the first look on).
    std::vector<TaskRef> sectionTasks(const QString &sectionId) const;
    void rebuildBoard(const std::vector<std::pair<Section, std::vector<TaskRef>>> &sections,
                      const std::vector<TaskRef> &unsectioned);
    QStringList sectionIds() const;
    void showLoadingSkeleton(bool shown);
    std::optional<Section> sectionById(const QString &sectionId) const;
    // An add row that ticks and runs `action`, a child of the page.
    AddItemRowModel *makeAddRow(const QString &label, std::function<void()> action);
    // The "Add task" row of a board column ("" for "No Section"), made once per column.
    AddItemRowModel *addTaskRowFor(const QString &sectionId);
    void updateProject(UpdateProjectRequest request);
    static QCoro::Task<> runMenu(QPointer<ProjectPageModel> self, QString sectionId, QRectF anchor,
                                 QList<ChoiceMenuItem> items);

    ProviderContainer &m_container;
    QString m_projectId;
    QString m_scopeKey;
    ProjectPageSeams m_seams;
    TaskRowHost *m_rowHost;
    CountSegmentedSwitchModel *m_switch = nullptr; // a child
    MultiSelectScaffold *m_selection = nullptr;
    TaskListDragController *m_drag = nullptr;
    NoteListDragController *m_noteDrag = nullptr; // a child
    AddItemRowModel *m_addNoteRow = nullptr;      // a child
    std::map<QString, AddItemRowModel *> m_addTaskRows; // children, by section id
    DragPointerFollower *m_dragPointer = nullptr; // a child
    KeyedListModel m_items;
    ErrorStateViewModel m_errorState;
    ErrorStateViewModel m_sectionsErrorState;
    std::unique_ptr<SkeletonLoader> m_loadingSkeleton;
    std::optional<Project> m_project;
    QString m_content = QStringLiteral("loading");
    QString m_skeletonTitle;
    QString m_colorBar;
    bool m_board = false;
    bool m_favorite = false;
    QVariantList m_tagChips;
    ContentTab m_tab = ContentTab::tasks;
    int m_taskCount = 0;
    int m_noteCount = 0;
    int m_completedCount = 0;
    int m_emptyKind = 0;
    bool m_sectionsFailed = false;
    bool m_showCompleted = false;
    bool m_footerLoading = false;
    TaskSortOption m_sort = TaskSortOption::manual;
    TaskPriorityFilter m_filter = TaskPriorityFilter::all;
    NoteSortOption m_noteSort = NoteSortOption::dateModified;
    void applyFind(InScreenFindState state);
    InScreenFindState m_find;
    KeyedListModel m_boardColumns;
    // Each shown column's cards, by column key (made with the column, gone with it).
    std::map<QString, std::unique_ptr<KeyedListModel>> m_boardCards;
    int m_sectionCount = 0;
    // The watched inputs change together (a task edit reaches several lists): one rebuild for them.
    OnceAfterChanges m_rebuildOnce{m_container, [this] { rebuild(); }};
    std::vector<std::shared_ptr<void>> m_watches;
    // Each shown section's task list, by section id (see sectionTasks).
    mutable std::map<QString, std::shared_ptr<void>> m_sectionLists;
};

} // namespace quellory
