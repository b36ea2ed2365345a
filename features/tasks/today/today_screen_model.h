#pragma once

// The Today screen's model for its QML view: follows the task lists, the completed-today list and
// the view's switches, publishes the header, the body state and one flat list of items (group
// headers, task rows keyed by task id, the status item), and owns each visible row's controller.
// Opening the screen refreshes the task list once; pulling refreshes everything.

#include "features/tasks/row/task_row_controller.h"
#include "features/tasks/today/task_row_actions.h"
#include "features/tasks/today/today_view.h"
#include "platform/providers/providers.h"
#include "platform/ui/keyed_list_model.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

namespace quellory {

// Seams until the list options and the preference map exist: the Today priority filter and the
// collapsed groups by key (absent: expanded).
extern const StateProvider<TaskPriorityFilter> todayPriorityFilterProvider;
extern const StateProvider<std::map<QString, bool>> collapsedGroupsProvider;
// Opens a task (the router's "/tasks/" + id or the side panel); unbound it does nothing.
using OpenTask = std::function<void(const QString &taskId)>;
extern const Provider<OpenTask> openTaskProvider;

// The refresh a day screen runs once right after it opens: the task list's refresh (single-flight,
// at most one per 30 s); habits join when they exist.
using ScreenOpenRefresh = std::function<QCoro::Task<>()>;
extern const Provider<ScreenOpenRefresh> todayOpenRefreshProvider;

class TodayScreenModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(int progressDone READ progressDone NOTIFY changed)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY changed)
    Q_PROPERTY(bool progressPending READ progressPending NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString bodyState READ bodyState NOTIFY changed)
    Q_PROPERTY(QString statusKind READ statusKind NOTIFY changed)
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(bool statusAddTask READ statusAddTask NOTIFY changed)
    Q_PROPERTY(bool statusClearFilters READ statusClearFilters NOTIFY changed)
    Q_PROPERTY(bool statusFillsScreen READ statusFillsScreen NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool narrowWindow READ narrowWindow WRITE setNarrowWindow NOTIFY changed)
    Q_PROPERTY(QStringList selectionOrder READ selectionOrder NOTIFY changed)
    Q_PROPERTY(QObject *itemModel READ itemModel CONSTANT)

public:
    enum Role {
        KindRole = KeyedListModel::KeyRole + 1, // "header", "row", "gap", "status", "spacer"
        TitleRole,
        CountRole,
        CollapsibleRole,
        CollapsedRole,
        DotRole,
        GroupRole, // the group's collapse key
        RowRole,   // the TaskRowController
        IndexRole, // screen-wide row index
    };

    explicit TodayScreenModel(ProviderContainer &container, QObject *parent = nullptr);
    ~TodayScreenModel() override;

    const TodayView &view() const { return m_view; }
    QString title() const { return m_view.title; }
    QString subtitle() const { return m_view.subtitle; }
    int progressDone() const { return m_view.progressDone.value_or(-1); }
    int progressTotal() const { return m_view.progressTotal.value_or(-1); }
    bool progressPending() const { return m_view.progressPending; }
    // "3 of 7", "0 of 0" while pending, empty when there is no progress.
    QString progressText() const;
    QString bodyState() const { return m_bodyState; }
    QString statusKind() const;
    QString statusTitle() const { return m_view.status.title; }
    QString statusMessage() const { return m_view.status.message; }
    bool statusAddTask() const { return m_view.status.addTaskButton; }
    bool statusClearFilters() const { return m_view.status.clearFilters; }
    bool statusFillsScreen() const { return m_view.status.fillsScreen; }
    bool refreshing() const { return m_refreshing; }
    bool narrowWindow() const { return m_narrow; }
    void setNarrowWindow(bool narrow);
    QStringList selectionOrder() const { return m_view.selectionOrder; }
    KeyedListModel *items() { return &m_items; }
    QObject *itemModel() { return &m_items; }

    // The controller of the row showing the task; nullptr when it is not shown.
    TaskRowController *rowFor(const QString &taskId) const;

    Q_INVOKABLE void toggleGroup(const QString &collapseKey);
    Q_INVOKABLE void clearFilters();
    Q_INVOKABLE void retry();
    // Invalidates today's anchor, then awaits the application-wide refresh.
    Q_INVOKABLE void pullToRefresh();
    // Runs a row menu entry for the task (the menu itself is the window's choice menu).
    Q_INVOKABLE void runMenuEntry(const QString &taskId, const QString &key);
    // Shows the row's action menu at a window position and runs the chosen entry.
    void showMenu(const Task &task, QPointF windowPosition);

signals:
    void changed();
    void refreshFinished();

private:
    class Screen;
    void rebuild();
    void publishItems();
    TaskRowController *ensureRow(const TaskRef &task, bool completedList);
    TaskActionContext actionContext() const;
    static QCoro::Task<> pullRefresh(QPointer<TodayScreenModel> self, ProviderContainer *container);
    static QCoro::Task<> menuRoad(QPointer<TodayScreenModel> self, TaskActionContext context, Task task);

    ProviderContainer &m_container;
    std::shared_ptr<Screen> m_screen;
    KeyedListModel m_items;
    TodayView m_view;
    QString m_bodyState = QStringLiteral("loading");
    bool m_refreshing = false;
    bool m_narrow = false;
    bool m_emptyShown = false;
    bool m_watchingCompleted = false;
    int m_emptyIndex = 0;
    std::map<QString, std::unique_ptr<TaskRowController>> m_rows;
    // The provider subscriptions, type-erased; cleared first on destruction.
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
