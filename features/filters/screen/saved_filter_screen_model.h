#pragma once

// The page of one saved filter ("/filters/<id>") or of the unsaved filter ("/filters/unsaved"): the
// filter's header (name, colour, description or count), the unsaved filter's bar, and what the
// filter matches on this device: its open tasks, its completed tasks when the filter or the view
// asks for them, and its notes, in tabs when it takes both kinds.

#include "features/filters/public/filter_evaluation.h"
#include "features/tasks/public/task_row_host.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/widgets/empty_state_view.h"
#include "ui/widgets/skeleton_loader.h"

#include <QObject>
#include <QRectF>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class MultiSelectScaffold;
class TaskListDragController;

// What the page needs of the window.
struct SavedFilterScreenSeams {
    // Goes to a location (the router's go).
    std::function<void(const QString &)> go;
    // Pops this page, or goes to "/tasks/today" when nothing can be popped.
    std::function<void()> popOrGoToday;
    // The unsaved-filter editor ("New filter", "Edit", "Save filter" with the name focused).
    std::function<void(bool focusName)> openUnsavedEditor;
    // The saved filter's actions menu at an anchor in window coordinates.
    std::function<void(const QString &filterId, QRectF anchor)> openFilterMenu;
};

class SavedFilterScreenModel : public QObject {
    Q_OBJECT
    // "loading", "error", "notFound", "noUnsaved" or "results".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(bool unsaved READ unsaved CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString color READ color NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool offersActions READ offersActions NOTIFY changed)
    // "tabs", "tasks", "notes" or "nothing".
    Q_PROPERTY(QString layout READ layout NOTIFY changed)
    Q_PROPERTY(QString tasksTabLabel READ tasksTabLabel NOTIFY changed)
    Q_PROPERTY(QString notesTabLabel READ notesTabLabel NOTIFY changed)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY changed)
    // The open and the shown completed tasks: list models whose "row" role is the task's
    // TaskRowController, made when a view first asks for it (a filter may match thousands).
    Q_PROPERTY(QObject *openRows READ openRows CONSTANT)
    Q_PROPERTY(QObject *completedRows READ completedRows CONSTANT)
    Q_PROPERTY(int openCount READ openCount NOTIFY changed)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY changed)
    Q_PROPERTY(bool completedShown READ completedShown NOTIFY changed)
    Q_PROPERTY(bool offersShowOlder READ offersShowOlder NOTIFY changed)
    // The notes: maps of id, title and preview, newest change first.
    Q_PROPERTY(QVariantList notes READ notes NOTIFY changed)
    // Why no note can match ("Notes have no priority", ...), empty when notes can match.
    Q_PROPERTY(QString notesLimitation READ notesLimitation NOTIFY changed)
    // View options: the sort (name and label), and the "Show completed" switch of an open-only filter.
    Q_PROPERTY(QVariantList sortChoices READ sortChoices CONSTANT)
    Q_PROPERTY(QString sortName READ sortName NOTIFY changed)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY changed)
    Q_PROPERTY(bool offersShowCompleted READ offersShowCompleted NOTIFY changed)
    Q_PROPERTY(bool showCompleted READ showCompleted NOTIFY changed)
    Q_PROPERTY(int completedMatchCount READ completedMatchCount NOTIFY changed)
    Q_PROPERTY(bool narrowWindow READ narrowWindow WRITE setNarrowWindow NOTIFY changed)
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY loadingSkeletonChanged)
    // The empty states of the page's states and of the notes list.
    Q_PROPERTY(quellory::EmptyStateView *pageEmptyState READ pageEmptyState CONSTANT)
    Q_PROPERTY(quellory::EmptyStateView *notesEmptyState READ notesEmptyState CONSTANT)
    // The view's selection mode and its bar (over the open and the shown completed tasks), and the
    // open rows' drags and drop slots: one list, keyed by the view key.
    Q_PROPERTY(quellory::MultiSelectScaffold *selection READ selection CONSTANT)
    Q_PROPERTY(quellory::TaskListDragController *drag READ drag CONSTANT)
    Q_PROPERTY(QString listKey READ viewKey CONSTANT)
    Q_MOC_INCLUDE("features/tasks/public/multi_select.h")
    Q_MOC_INCLUDE("features/tasks/public/task_list_drag.h")

public:
    SavedFilterScreenModel(ProviderContainer &container, QString filterId, SavedFilterScreenSeams seams,
                           QObject *parent = nullptr);
    ~SavedFilterScreenModel() override;

    QString state() const { return m_state; }
    bool unsaved() const { return m_filterId == u"unsaved"; }
    QString title() const;
    QString color() const;
    QString subtitle() const;
    bool offersActions() const { return !unsaved() && m_filter.has_value(); }
    QString layout() const;
    QString tasksTabLabel() const;
    QString notesTabLabel() const;
    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int tab);
    // The role of a row's TaskRowController in openRows and completedRows.
    static constexpr int RowRole = KeyedListModel::KeyRole + 1;
    KeyedListModel *openRows() { return &m_openRows; }
    KeyedListModel *completedRows() { return &m_completedRows; }
    int openCount() const { return m_openRows.count(); }
    int completedCount() const { return m_completedRows.count(); }
    bool completedShown() const { return m_shown.completedShown; }
    bool offersShowOlder() const;
    QVariantList notes() const;
    QString notesLimitation() const;
    static QVariantList sortChoices();
    QString sortName() const;
    QString sortLabel() const;
    bool offersShowCompleted() const;
    bool showCompleted() const { return m_shown.completedShown; }
    int completedMatchCount() const { return int(m_completedMatches.tasks.size()); }
    bool narrowWindow() const { return m_narrow; }
    void setNarrowWindow(bool narrow);
    ErrorStateViewModel *errorState() { return &m_errorState; }
    SkeletonLoader *loadingSkeleton() const { return m_loadingSkeleton.get(); }
    EmptyStateView *pageEmptyState() { return m_pageEmpty; }
    EmptyStateView *notesEmptyState() { return m_notesEmpty; }
    TaskRowHost *rows() { return m_rows; }
    MultiSelectScaffold *selection() const { return m_selection; }
    TaskListDragController *drag() const { return m_drag; }
    // The palette of the window's current theme, for the rows and the selection bar's actions.
    void setPaletteSource(std::function<const AppPalette *()> source);
    // The page's count: open and shown completed tasks when tasks are taken, plus the notes when
    // notes are.
    int resultCount() const;
    const std::optional<FilterCriteria> &criteria() const { return m_criteria; }

    Q_INVOKABLE void retry();
    // The empty states' button: "Go to Today" or "New filter".
    Q_INVOKABLE void runEmptyStateAction();
    Q_INVOKABLE void discard();
    Q_INVOKABLE void edit();
    Q_INVOKABLE void saveFilter();
    Q_INVOKABLE void chooseSort(const QString &name);
    Q_INVOKABLE void toggleShowCompleted();
    Q_INVOKABLE void showOlderCompleted();
    Q_INVOKABLE void openFilterActions(double x, double y, double width, double height);
    Q_INVOKABLE void goBack();

signals:
    void changed();
    void loadingSkeletonChanged();

private:
    void rebuild();
    void watchResults();
    void showLoadingSkeleton(bool shown);
    void setEmptyStates();
    QString viewKey() const { return filterViewKey(m_filterId); }

    ProviderContainer &m_container;
    QString m_filterId;
    SavedFilterScreenSeams m_seams;
    TaskRowHost *m_rows;
    MultiSelectScaffold *m_selection;  // a child
    TaskListDragController *m_drag;    // a child
    QString m_state = QStringLiteral("loading");
    std::optional<PinnedFilter> m_filter;
    std::optional<FilterCriteria> m_criteria;
    DisplayedFilterTasks m_shown;
    TaskListSelection m_completedMatches;
    DecodedList<Note> m_notes;
    KeyedListModel m_openRows;
    KeyedListModel m_completedRows;
    int m_currentTab = 0;
    bool m_narrow = false;
    ErrorStateViewModel m_errorState;
    std::unique_ptr<SkeletonLoader> m_loadingSkeleton;
    EmptyStateView *m_pageEmpty;
    EmptyStateView *m_notesEmpty;
    // The source watches, then the watches of the current criteria's results; type-erased.
    std::vector<std::shared_ptr<void>> m_watches;
    std::vector<std::shared_ptr<void>> m_resultWatches;
};

} // namespace quellory
