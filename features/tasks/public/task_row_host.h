#pragma once

// The task rows of one list screen: a controller per shown task, and what a user does from a row
// (complete, reopen, open, the action menu, rename, delete, the hover actions) run in the screen's
// action context. Each rebuild of the screen's list is a pass that lists its tasks; a task's
// controller is made only when first asked for (a view drawing its row), so a pass over a long list
// costs what its drawn rows cost. The rows listed again stay, the others are released once the pass
// ends.

#include "features/tasks/public/task_action_context.h"
#include "ui/actions/task_action_seams.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_row_controller.h"
#include "platform/ui/keyed_list_model.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quellory {

struct AppPalette;

// Opens a task (the router's "/tasks/" + id or the side panel); unbound it does nothing.
using OpenTask = std::function<void(const QString &taskId)>;
extern const Provider<OpenTask> openTaskProvider;
// Pushes a route on the router, so Back returns (the row's location chip); unbound it does nothing.
using PushRoute = std::function<void(const QString &route)>;
extern const Provider<PushRoute> pushRouteProvider;
// The confirm tick (with the completion sound when asked) and the soft tick of the rows. Unbound,
// and on a desktop without haptics, nothing is felt.
using TaskFeedback = std::function<void(HapticKind kind, bool withSound)>;
extern const Provider<TaskFeedback> taskFeedbackProvider;

// The task the side detail panel shows while it stands in the window, empty otherwise; the window
// keeps it current. Its row is drawn active.
extern const StateProvider<QString> activeDetailPanelTaskIdProvider;

class TaskRowHost final : public QObject {
    Q_OBJECT

    // A listed task, as its row shows it; its context is one of the pass's (`m_contexts`), shared
    // by the rows of a group.
    struct ListedRow {
        TaskRef task;
        bool completedList = false;
        std::size_t context = 0;
    };

public:
    // The tasks a pass listed. A screen whose next pass lists the same tasks in the same contexts
    // (its view unchanged) hands it back to `relist` instead of listing each of them again.
    class Listing {
        friend class TaskRowHost;
        QHash<QString, ListedRow> m_rows;
        std::vector<TaskRowListContext> m_contexts;
    };

    explicit TaskRowHost(ProviderContainer &container, QObject *parent = nullptr);
    ~TaskRowHost() override;

    // The palette of the window's current theme, asked whenever an action starts (the theme can
    // switch while the screen is shown); the light palette until one is given.
    void setPaletteSource(std::function<const AppPalette *()> source);
    // The rows' "Select" menu entry: the list's selection mode with that task. Without it the
    // menu offers no "Select".
    void setSelect(std::function<void(const QString &taskId)> select) { m_select = std::move(select); }
    // A row's tap that would open its task goes to `takeOpen` first; the task opens only when it
    // answers false.
    void setOpenTaker(std::function<bool(const Task &task)> takeOpen) { m_takeOpen = std::move(takeOpen); }
    // The context of every action started from the rows; shown until the host goes.
    TaskActionContext actionContext() const;
    // The text a task's row marks in its title (a find bar's query), asked whenever the row is shown
    // and by refreshHighlights; without it no row marks anything.
    void setHighlightSource(std::function<QString(const QString &taskId)> source);
    // The rows made so far ask the highlight source again.
    void refreshHighlights();

    void beginPass();
    // Room for `count` more tasks in this pass, when a screen knows how many it lists.
    void expectRows(qsizetype count);
    // Lists the task in this pass, shown in `context`: a row already made shows it at once, else
    // the row is made when rowFor first asks for it.
    void listRow(const TaskRef &task, bool completedList, const TaskRowListContext &context);
    // The task's row, listed and made for this pass, showing the task in `context`.
    TaskRowController *ensureRow(const TaskRef &task, bool completedList, const TaskRowListContext &context);
    // Rows of tasks not listed since beginPass go after the current call stack (a row's own callback
    // may be running).
    void endPass();
    // What this pass listed so far.
    Listing listing() const;
    // Lists what `listing` holds, as listRow would each of its tasks; false, listing nothing, when
    // this pass listed tasks already.
    bool relist(const Listing &listing);

    // The controller of the row showing the task, made on the first ask for a listed task; nullptr
    // when the task is not listed.
    TaskRowController *rowFor(const QString &taskId);
    // Runs a row menu entry for the task (the menu itself is the window's choice menu).
    void runMenuEntry(const QString &taskId, const QString &key);
    // The action menu anchored at a rectangle in window coordinates.
    void showMenuAt(const Task &task, QRectF anchor);
    // A board card's menu for the shown task, anchored at a rectangle in window coordinates;
    // `standingSection` is the section of the card's column, empty for none.
    void showCardMenuAt(const QString &taskId, const QString &standingSection, QRectF anchor);

private:
    class Screen;
    TaskRowPorts rowPorts();
    void refreshExtras(TaskRowController &row);
    void refreshHighlight(TaskRowController &row);
    void refreshAllExtras();
    void scheduleExtrasRefresh();
    void markActiveRows(const QString &activeTaskId);
    void runHoverAction(const Task &task, RowHoverAction action, QRectF anchor);
    static QCoro::Task<> menuRoad(QPointer<TaskRowHost> self, TaskActionContext context, Task task);

    // What every row of a pass shows alike, read once when the pass begins.
    struct PassInputs {
        TaskPickers pickers;
        QString activeTaskId;
        QDate today;
    };
    void show(TaskRowController &row, const ListedRow &listed);
    // The rows made so far, gathered first: a row's signals may reach a view that asks for another.
    std::vector<TaskRowController *> madeRows() const;

    ProviderContainer &m_container;
    std::shared_ptr<Screen> m_screen;
    PassInputs m_pass;
    std::function<const AppPalette *()> m_paletteSource;
    std::function<void(const QString &)> m_select;
    std::function<bool(const Task &)> m_takeOpen;
    std::function<QString(const QString &)> m_highlightSource;
    // The tasks of the current pass (tens of thousands in a long list: a flat hash), the contexts
    // they are shown in, and the rows made for them.
    QHash<QString, ListedRow> m_listed;
    qsizetype m_listedBefore = 0; // by the last pass: room made when this one lists its first task
    std::vector<TaskRowListContext> m_contexts;
    std::unordered_map<QString, std::unique_ptr<TaskRowController>> m_rows;
    // During a pass: the previous pass's rows not listed again yet.
    std::unordered_map<QString, std::unique_ptr<TaskRowController>> m_previous;
    std::vector<std::shared_ptr<void>> m_watches;
    bool m_extrasRefreshQueued = false;
};

// A list model's role of row controllers (KeyedListModel::setRoleSource): for an item `isRow`
// takes as a task row, the host's row for the item's key, made on that first ask; else none.
std::function<QVariant(const KeyedItem &)> taskRowRole(TaskRowHost *host,
                                                       std::function<bool(const KeyedItem &)> isRow);

} // namespace quellory
