/*
 * Turns the open subtasks, completed subtasks and counts of one parent task into row controllers,
 * a counter text and a progress value for the view. Three provider watches end in rebuild(), which
 * compares the new state with the one last handed out and emits changed() when they differ. User
 * actions go the other way: they start detached coroutines on the container, and saved changes
 * come back through the same watches. The add field and the fold are plain flags that emit
 * changed() themselves.
 */
#include "features/tasks/detail/page/subtasks_panel_model.h"

#include "features/preferences/public/starter_checklist.h"
#include "features/tasks/public/task_detail_providers.h"
#include "features/tasks/public/task_organizer.h"
#include "features/tasks/public/task_row_actions.h"
#include "features/tasks/public/task_row_host.h"
#include "platform/async/detach.h"
#include "ui/toast/toast_controller.h"

#include <QPointer>

namespace quellory {

namespace {

// Hides the value type, so subscriptions to different providers fit in one vector; the shared_ptr
// still destroys each with its real type.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

// A parent without subtasks is not done: 0 of 0 gives false, 3 of 3 true.
bool allDone(const TaskCounts &counts)
{
    return counts.total > 0 && counts.completed == counts.total;
}

QCoro::Task<> createSubtask(ProviderContainer *container, CreateTaskRequest request)
{
    co_await container->notifier(taskMutationsProvider).createTaskOptimistically(std::move(request));
}

} // namespace

SubtasksPanelModel::SubtasksPanelModel(ProviderContainer &container, TaskRowHost &rows, QString parentId,
                                       StarterItemSeams starterItems, QObject *parent)
    : QObject(parent), m_container(container), m_rows(rows), m_parentId(std::move(parentId)),
      m_starterItems(std::move(starterItems))
{
    // The row host can outlive this panel on the task page, so the taker holds a QPointer and
    // answers false once the panel is gone.
    m_rows.setOpenTaker([self = QPointer<SubtasksPanelModel>(this)](const Task &task) {
        return self && self->runStarterItem(task);
    });
    const auto redo = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(m_container.listen(subtasksForProvider(m_parentId), redo)));
    m_watches.push_back(hold(m_container.listen(completedSubtasksForProvider(m_parentId), redo)));
    m_watches.push_back(hold(m_container.listen(
        subtaskProgressProvider(m_parentId), [this](const std::optional<TaskCounts> &previous, const TaskCounts &next) {
            // Fires on the step from not done to done: 2/3 to 3/3 does, 3/3 to 4/4 does not, and a
            // missing previous value counts as not done. The namespace prefix is needed because
            // the signal allDone() hides the free function here. The signal goes out before
            // rebuild(), so countText() may still give the old count at that moment.
            if ((!previous || !quellory::allDone(*previous)) && quellory::allDone(next)) {
                m_container.read(taskFeedbackProvider)(HapticKind::confirm, false);
                emit allDone();
            }
            rebuild();
        })));
    rebuild();
}

SubtasksPanelModel::~SubtasksPanelModel() = default;

bool SubtasksPanelModel::runStarterItem(const Task &task)
{
    if (!m_starterItems.showEditor || task.parentId != m_parentId || task.completedAt)
        return false;
    const std::optional<StarterItemKind> kind =
        starterItemKindOf(m_container.read(starterChecklistProvider), task.id);
    if (!kind)
        return false;
    detach(runStarterChecklistItem(m_container, m_starterItems, task, *kind), QStringLiteral("SubtasksPanel"));
    return true;
}

void SubtasksPanelModel::rebuild()
{
    const TaskCounts counts = m_container.read(subtaskProgressProvider(m_parentId));
    TaskRowListContext context;
    context.parentId = m_parentId;
    // Both lists are built in a single pass, so the host gets open and completed rows as one set.
    m_rows.beginPass();
    QVariantList open;
    for (const TaskRef &task : m_container.read(subtasksForProvider(m_parentId)).tasks)
        if (task)
            open.append(QVariant::fromValue<QObject *>(m_rows.ensureRow(task, false, context)));
    QVariantList completed;
    for (const TaskRef &task : m_container.read(completedSubtasksForProvider(m_parentId)).tasks)
        if (task)
            completed.append(QVariant::fromValue<QObject *>(m_rows.ensureRow(task, true, context)));
    m_rows.endPass();
    // The rows update themselves; the lists are handed out again only when they change, so the
    // views keep their row items (a press on a row is not lost to a redraw).
    if (open == m_open && completed == m_completed && counts.completed == m_done && counts.total == m_total)
        return;
    m_done = counts.completed;
    m_total = counts.total;
    m_open = std::move(open);
    m_completed = std::move(completed);
    emit changed();
}

QString SubtasksPanelModel::countText() const
{
    return m_total > 0 ? QString::number(m_done) + QLatin1Char('/') + QString::number(m_total) : QString();
}

double SubtasksPanelModel::progress() const
{
    // The guard also avoids dividing 0 by 0; 2 of 5 gives 0.4.
    return m_total > 0 ? double(m_done) / double(m_total) : 0.0;
}

QString SubtasksPanelModel::completedToggleLabel() const
{
    if (m_completed.isEmpty())
        return QString();
    // Counts m_completed and not completedRows(), which is empty while the list is folded.
    return (m_showCompleted ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + QString::number(m_completed.size()) +
           QStringLiteral(" completed");
}

QString SubtasksPanelModel::completedCountLabel() const
{
    return m_completed.isEmpty() ? QString() : QString::number(m_completed.size()) + QStringLiteral(" completed");
}

QString SubtasksPanelModel::label(const QString &key) const
{
    if (key == u"title")
        return QStringLiteral("Subtasks");
    if (key == u"add")
        return QStringLiteral("Add subtask");
    return QString();
}

void SubtasksPanelModel::startAdding()
{
    m_container.read(taskFeedbackProvider)(HapticKind::soft, false);
    m_adding = true;
    emit changed();
}

void SubtasksPanelModel::submit(const QString &text)
{
    const QString title = text.trimmed();
    if (title.isEmpty()) {
        m_adding = false;
        emit changed();
        return;
    }
    detach(create(QPointer<SubtasksPanelModel>(this), &m_container, m_parentId, title),
           QStringLiteral("SubtasksPanel"));
}

void SubtasksPanelModel::tapOutside(const QString &text)
{
    if (!text.trimmed().isEmpty())
        return;
    m_adding = false;
    emit changed();
}

void SubtasksPanelModel::toggleCompleted()
{
    m_showCompleted = !m_showCompleted;
    emit changed();
}

void SubtasksPanelModel::moveSubtask(int from, int to)
{
    std::vector<Task> open;
    // Skips null entries exactly as rebuild() does, so `from` points into the same order as
    // openRows().
    for (const TaskRef &task : m_container.read(subtasksForProvider(m_parentId)).tasks)
        if (task)
            open.push_back(*task);
    if (from < 0 || from >= int(open.size()))
        return;
    m_container.read(taskFeedbackProvider)(HapticKind::soft, false);
    ProviderContainer *container = &m_container;
    // The action belongs to a detached coroutine that may run on after this call returns, so the
    // task and the order are captured as copies.
    const Task moving = open[std::size_t(from)];
    const GuardedAction action = [container, moving, to, open] {
        return container->notifier(taskOrganizationProvider).reorderToIndex(moving, to, open);
    };
    detach(ErrorSnackbar::guard(snackbarTargetsOf(&m_container), action), QStringLiteral("SubtasksPanel"));
}

// Static and given copies because it can outlive the panel; self is looked at once the create has
// finished.
QCoro::Task<> SubtasksPanelModel::create(QPointer<SubtasksPanelModel> self, ProviderContainer *container,
                                         QString parentId, QString title)
{
    const TaskRef parent = container->read(taskByIdProvider(parentId));
    CreateTaskRequest request;
    request.title = title;
    request.parentId = parentId;
    // A parent that is not loaded leaves area and project unset; the subtask is still created
    // under its id.
    if (parent) {
        request.areaId = parent->areaId;
        request.projectId = parent->projectId;
    }
    request.hasDueTime = false;
    const GuardedAction action = [container, request] { return createSubtask(container, request); };
    const bool created = co_await ErrorSnackbar::succeededOn(container->notifier(toastControllerProvider), action);
    if (!created && self)
        emit self->restoreText(title);
}

} // namespace quellory
