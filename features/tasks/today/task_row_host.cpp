/*
 * Keeps the row controllers of a task screen and turns what a row asks for into task actions. A
 * screen lists its tasks in a pass: beginPass sets the present controllers aside, listing a task
 * takes its controller back, and endPass drops those that no list claimed. Controllers are made
 * late, by rowFor, so listing a task costs little until something asks for its row. Rows call back
 * through ports that hold the host weakly, and actions run as detached coroutines with a context
 * whose screen object tells them when the host has gone.
 */
#include "features/tasks/public/task_row_host.h"

#include "features/tasks/public/attribute_actions.h"
#include "features/tasks/today/task_card.h"
#include "features/tasks/public/task_row_extras.h"
#include "features/tasks/public/task_row_actions.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "ui/actions/task_list_dialogs.h"
#include "ui/toast/toast_controller.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quellory {

// The default is a callable that does nothing, so readers here call the result without checking it
// first.
const Provider<OpenTask> openTaskProvider(QStringLiteral("openTaskProvider"),
                                          [](Ref &) { return OpenTask([](const QString &) {}); });
const Provider<PushRoute> pushRouteProvider(QStringLiteral("pushRouteProvider"),
                                            [](Ref &) { return PushRoute([](const QString &) {}); });
// An empty id means that no task is active; markActiveRows then clears the mark on the rows.
const StateProvider<QString> activeDetailPanelTaskIdProvider(QStringLiteral("activeDetailPanelTaskIdProvider"),
                                                             [](Ref &) { return QString(); }, KeepAlive::yes);
const Provider<TaskFeedback> taskFeedbackProvider(QStringLiteral("taskFeedbackProvider"),
                                                  [](Ref &) { return TaskFeedback([](HapticKind, bool) {}); });

// Shown while the host lives; actions check it after each wait.
class TaskRowHost::Screen final : public ScreenContext {
public:
    // Contexts share this object and can outlive the host, so the container must outlive them too.
    explicit Screen(ProviderContainer &container) : m_container(container) {}
    bool isShown() const override { return m_shown; }
    void showErrorToast(const QString &message) override
    {
        quellory::showErrorToast(m_container.notifier(toastControllerProvider), message);
    }
    // One way only: once hidden, the screen stays hidden for each action that still holds it.
    void hide() { m_shown = false; }

private:
    ProviderContainer &m_container;
    bool m_shown = true;
};

TaskRowHost::TaskRowHost(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container), m_screen(std::make_shared<Screen>(container))
{
    // The rows' locations, tags and sync marks follow the lists they are read from.
    m_watches = m_container.read(taskRowExtrasSourceProvider)
                    .watch([self = QPointer<TaskRowHost>(this)] {
                        // The source calls back on its own schedule, so the host is held weakly
                        // here.
                        if (self)
                            self->scheduleExtrasRefresh();
                    });
    // Kept with the other watches, as the callback uses the host directly and must end with it.
    m_watches.push_back(holdSubscription(m_container.listen(
        activeDetailPanelTaskIdProvider, [this](const auto &, const QString &next) { markActiveRows(next); })));
}

// Moves the active mark without a new pass. With rows a and b made and b active, a gets false and
// b gets true.
void TaskRowHost::markActiveRows(const QString &activeTaskId)
{
    // Rows made later in this pass read it too.
    m_pass.activeTaskId = activeTaskId;
    for (TaskRowController *row : madeRows())
        row->setActive(!activeTaskId.isEmpty() && row->taskId() == activeTaskId);
}

// Includes rows set aside by beginPass, so a change in the middle of a pass reaches them too. The
// result is a separate list of borrowed pointers, which lets callers loop while the maps change.
std::vector<TaskRowController *> TaskRowHost::madeRows() const
{
    std::vector<TaskRowController *> made;
    made.reserve(m_rows.size() + m_previous.size());
    for (const auto *rows : {&m_rows, &m_previous}) {
        for (const auto &[id, row] : *rows) {
            if (row)
                made.push_back(row.get());
        }
    }
    return made;
}

// Folds a burst of changes into one microtask: ten calls in a turn queue one refresh of the
// extras.
void TaskRowHost::scheduleExtrasRefresh()
{
    if (m_extrasRefreshQueued)
        return;
    m_extrasRefreshQueued = true;
    m_container.scheduler().microtask([self = QPointer<TaskRowHost>(this)] {
        if (!self)
            return;
        // Cleared before the refresh, so a change that arrives while it runs queues another one.
        self->m_extrasRefreshQueued = false;
        self->refreshAllExtras();
    });
}

// Actions still waiting share the screen object, and see from it that they must no longer show
// anything.
TaskRowHost::~TaskRowHost()
{
    m_screen->hide();
}

void TaskRowHost::setPaletteSource(std::function<const AppPalette *()> source)
{
    m_paletteSource = std::move(source);
}

void TaskRowHost::setHighlightSource(std::function<QString(const QString &)> source)
{
    m_highlightSource = std::move(source);
}

void TaskRowHost::refreshHighlights()
{
    for (TaskRowController *row : madeRows())
        refreshHighlight(*row);
}

// Compares first, so a row whose text stays the same gets no new options. The other options are
// copied over, as setOptions takes the whole set.
void TaskRowHost::refreshHighlight(TaskRowController &row)
{
    if (!m_highlightSource)
        return;
    const QString text = m_highlightSource(row.taskId());
    if (row.options().highlightText == text)
        return;
    TaskRowOptions options = row.options();
    options.highlightText = text;
    row.setOptions(options);
}

// Built afresh for each action, so the palette is the one in use when the action starts. Without a
// source, or when it gives null, the context keeps its own default.
TaskActionContext TaskRowHost::actionContext() const
{
    TaskActionContext context;
    context.container = &m_container;
    if (const AppPalette *palette = m_paletteSource ? m_paletteSource() : nullptr)
        context.palette = palette;
    context.screen = m_screen;
    context.snackbar = snackbarTargetsOf(&m_container);
    return context;
}

// Starts a pass; endPass must follow once the new items are published. After a finished pass
// m_previous is empty, so the merge leaves m_rows empty as well.
void TaskRowHost::beginPass()
{
    // A pass begun before the last one ended keeps that one's rows too.
    m_previous.merge(m_rows);
    // This pass lists about as many tasks as the last one.
    m_listedBefore = m_listed.size();
    m_listed = {};
    m_contexts.clear();
    // Read once here, so the rows shown in this pass agree on pickers, active task and day.
    m_pass = {m_container.read(boundTaskPickersProvider), m_container.read(activeDetailPanelTaskIdProvider),
              m_container.read(todayAnchorProvider)};
}

// Adds to what is listed already: with 3 tasks listed and 40 expected, there is room for 43.
void TaskRowHost::expectRows(qsizetype count)
{
    m_listed.reserve(m_listed.size() + count);
}

// Notes how a task is to be shown and updates its controller if one exists; it makes none. A task
// listed twice in a pass keeps the later entry.
void TaskRowHost::listRow(const TaskRef &task, bool completedList, const TaskRowListContext &context)
{
    if (m_listed.isEmpty())
        m_listed.reserve(m_listedBefore);
    // Neighbours with equal contexts share one entry, and each row stores its index. Contexts A,
    // A, B give two entries and the indexes 0, 0, 1.
    if (m_contexts.empty() || !(m_contexts.back() == context))
        m_contexts.push_back(context);
    // A copy: showing it may list another task, and the hash may grow.
    const ListedRow listed =
        *m_listed.insert(task->id, ListedRow{task, completedList, m_contexts.size() - 1});
    // Rows are made only for what a view drew: most listed tasks have none, and a new screen's
    // long list is listed without looking.
    if (m_previous.empty() && m_rows.empty())
        return;
    // Taking the controller out of m_previous is what saves it from endPass. It moves before it is
    // shown, so a lookup made meanwhile finds it in m_rows.
    if (const auto previous = m_previous.find(task->id); previous != m_previous.end()) {
        m_rows[task->id] = std::move(previous->second);
        m_previous.erase(previous);
    }
    if (const auto made = m_rows.find(task->id); made != m_rows.end() && made->second)
        show(*made->second, listed);
}

// Holds tasks and contexts but no controllers, so it can be kept after this host has gone and
// relisted in another.
TaskRowHost::Listing TaskRowHost::listing() const
{
    Listing kept;
    kept.m_rows = m_listed;
    kept.m_contexts = m_contexts;
    return kept;
}

// Puts a kept listing back in place of a listRow call for each task. Refuses once the pass has
// listed something: the stored indexes count from the start of m_contexts and would point at the
// wrong entries.
bool TaskRowHost::relist(const Listing &listing)
{
    if (!m_listed.isEmpty() || !m_contexts.empty())
        return false;
    m_listed = listing.m_rows;
    m_contexts = listing.m_contexts;
    // The rows made before show their tasks as listed now; gathered first, as showing a row may
    // list another task.
    std::vector<QString> kept;
    // Walks the controllers rather than the listing: with 2000 tasks listed and 15 rows made, that
    // is 15 lookups.
    for (const auto &[taskId, row] : m_previous) {
        if (m_listed.contains(taskId))
            kept.push_back(taskId);
    }
    for (const QString &taskId : kept) {
        // Looked up again for each id, as showing an earlier row may have taken this one back
        // already.
        const auto previous = m_previous.find(taskId);
        const auto listed = m_listed.constFind(taskId);
        if (previous == m_previous.end() || listed == m_listed.cend())
            continue;
        const ListedRow shown = *listed;
        // A reference into the map stays valid while showing this row inserts others.
        std::unique_ptr<TaskRowController> &row = m_rows[taskId];
        row = std::move(previous->second);
        m_previous.erase(previous);
        if (row)
            show(*row, shown);
    }
    return true;
}

// For callers that need the controller at once, such as board columns; listRow alone leaves it to
// be made on demand.
TaskRowController *TaskRowHost::ensureRow(const TaskRef &task, bool completedList,
                                          const TaskRowListContext &context)
{
    listRow(task, completedList, context);
    return rowFor(task->id);
}

// Brings a controller in line with its listing. The task is set before the highlight and extras,
// since both are looked up from the task the row then holds.
void TaskRowHost::show(TaskRowController &row, const ListedRow &listed)
{
    const Task &task = *listed.task;
    const TaskRowOptions &shown = row.options();
    // The fresh options carry no highlight text; refreshHighlight below puts it back.
    if (shown.completedView != listed.completedList || shown.schedulePicker != m_pass.pickers.schedule ||
        shown.locationPicker != m_pass.pickers.location) {
        TaskRowOptions options;
        options.completedView = listed.completedList;
        options.schedulePicker = m_pass.pickers.schedule;
        options.locationPicker = m_pass.pickers.location;
        row.setOptions(options);
    }
    // Copied, because m_contexts can grow and move its entries if showing this row lists another.
    const TaskRowListContext context = m_contexts[listed.context];
    row.setListContext(context);
    row.setActive(!m_pass.activeTaskId.isEmpty() && task.id == m_pass.activeTaskId);
    // A list with its own day counts as today for its rows: in a list for Tuesday, opened on
    // Monday, the row gets Tuesday.
    row.setToday(context.listDay ? *context.listDay : m_pass.today);
    if (!(row.task() == task))
        row.setTask(task);
    refreshHighlight(row);
    refreshExtras(row);
}

void TaskRowHost::refreshExtras(TaskRowController &row)
{
    TaskRowExtras extras = m_container.read(taskRowExtrasSourceProvider).read(row.task());
    if (!(extras == row.extras()))
        row.setExtras(std::move(extras));
}

void TaskRowHost::refreshAllExtras()
{
    for (TaskRowController *row : madeRows())
        refreshExtras(*row);
}

// Must come after the new items are published, since the old items may still point at these rows.
void TaskRowHost::endPass()
{
    // The map gives up ownership first, then deleteLater waits for the event loop, so a row can
    // finish a call it is in.
    for (auto &[id, row] : m_previous) {
        if (row)
            row.release()->deleteLater();
    }
    m_previous.clear();
}

// Finds a task's controller, also in the middle of a pass, or makes one from its listing. An id
// that is not listed gives null.
TaskRowController *TaskRowHost::rowFor(const QString &taskId)
{
    for (const auto *rows : {&m_rows, &m_previous}) {
        if (const auto found = rows->find(taskId); found != rows->end() && found->second)
            return found->second.get();
    }
    const auto listed = m_listed.constFind(taskId);
    if (listed == m_listed.cend())
        return nullptr;
    // The map owns the controller before it is shown, so a nested lookup of the same id finds it
    // instead of making a second.
    auto &made = m_rows[taskId];
    made = std::make_unique<TaskRowController>(m_container.scheduler(), rowPorts());
    show(*made, ListedRow(*listed));
    return made.get();
}

// Each port holds the host weakly: a row handed to deleteLater can outlive it, and its ports then
// do nothing.
TaskRowPorts TaskRowHost::rowPorts()
{
    TaskRowPorts ports;
    QPointer<TaskRowHost> self(this);
    ports.prepareCompletion = [self](const Task &task, CompletionDecision decide) {
        if (!self) {
            // The row waits for an answer, so it gets an empty one even when the host has gone.
            decide(std::nullopt);
            return;
        }
        detach(planCompletionForRow(self->actionContext(), task, std::move(decide)),
               QStringLiteral("TaskItemActions"));
    };
    ports.reopen = [self](const Task &task) {
        if (self)
            detach(reopenFromRow(self->actionContext(), task), QStringLiteral("TaskItemActions"));
    };
    ports.open = [self](const Task &task) {
        // m_takeOpen is asked first; when it returns true, the task is not opened through the
        // provider.
        if (self && !(self->m_takeOpen && self->m_takeOpen(task)))
            self->m_container.read(openTaskProvider)(task.id);
    };
    ports.contextMenu = [self](const Task &task, QPointF position) {
        if (self)
            self->showMenuAt(task, QRectF(position, QSizeF(0, 0)));
    };
    ports.remove = [self](const Task &task) {
        if (!self)
            return;
        // The feedback comes at once and does not wait for the deletion to succeed.
        self->m_container.read(taskFeedbackProvider)(HapticKind::confirm, false);
        detach(deleteFromRow(self->actionContext(), task), QStringLiteral("TaskItemActions"));
    };
    ports.rename = [self](const Task &task, const QString &title) {
        if (self)
            detach(renameFromRow(self->actionContext(), task, title), QStringLiteral("TaskItemActions"));
    };
    ports.navigate = [self](const QString &route) {
        if (self)
            self->m_container.read(pushRouteProvider)(route);
    };
    ports.feedback = [self](HapticKind kind, bool withSound) {
        if (self)
            self->m_container.read(taskFeedbackProvider)(kind, withSound);
    };
    ports.hoverAction = [self](const Task &task, RowHoverAction action, QRectF anchor) {
        if (self)
            self->runHoverAction(task, action, anchor);
    };
    return ports;
}

void TaskRowHost::runHoverAction(const Task &task, RowHoverAction action, QRectF anchor)
{
    TaskActionContext context = actionContext();
    context.anchor = anchor;
    switch (action) {
    case RowHoverAction::setDueDate:
        detach(pickScheduleFromRow(context, task), QStringLiteral("TaskItemActions"));
        return;
    case RowHoverAction::setPriority:
        detach(pickTaskPriority(context, task), QStringLiteral("TaskItemActions"));
        return;
    case RowHoverAction::moveToLocation:
        detach(pickTaskLocation(context, task), QStringLiteral("TaskItemActions"));
        return;
    case RowHoverAction::moreActions:
        showMenuAt(task, anchor);
        return;
    }
}

// Runs a menu choice on the row as it is now; an id that is no longer listed is ignored.
void TaskRowHost::runMenuEntry(const QString &taskId, const QString &key)
{
    TaskRowController *row = rowFor(taskId);
    if (!row)
        return;
    // Completing from the menu is the row's own road: plan, check, motion, then the service.
    if (key == u"complete" || key == u"reopen") {
        row->toggleCompletion();
        return;
    }
    RowMenuHooks hooks;
    // Held weakly, as a later pass may drop the row while the entry is still running.
    QPointer<TaskRowController> target(row);
    hooks.startRename = [target] {
        if (target)
            target->startRename();
    };
    hooks.copyToClipboard = [](const QString &text) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    hooks.confirmTick = [target] {
        if (target)
            target->feedback(HapticKind::confirm);
    };
    // Set only when the host can select, the same condition under which menuRoad offers the entry.
    // The function is copied, so it does not need the host later.
    if (m_select)
        hooks.select = [select = m_select, taskId] { select(taskId); };
    detach(runTaskMenuEntry(actionContext(), row->task(), key, hooks), QStringLiteral("TaskItemActions"));
}

void TaskRowHost::showMenuAt(const Task &task, QRectF anchor)
{
    TaskActionContext context = actionContext();
    context.anchor = anchor;
    detach(menuRoad(QPointer<TaskRowHost>(this), context, task), QStringLiteral("TaskItemActions"));
}

void TaskRowHost::showCardMenuAt(const QString &taskId, const QString &standingSection, QRectF anchor)
{
    TaskRowController *row = rowFor(taskId);
    if (!row)
        return;
    TaskActionContext context = actionContext();
    context.anchor = anchor;
    QPointer<TaskRowController> card(row);
    CardMenuHooks hooks;
    hooks.toggleCompletion = [card] {
        if (card)
            card->toggleCompletion();
    };
    // Needs just the container and the id, so opening works even if the row has gone.
    hooks.open = [container = &m_container, taskId] { container->read(openTaskProvider)(taskId); };
    hooks.shown = [card, screen = context.screen] { return card && isScreenShown(screen); };
    // An empty section name is passed on as no section.
    std::optional<QString> section;
    if (!standingSection.isEmpty())
        section = standingSection;
    detach(runCardMenu(context, row->task(), std::move(section), std::move(hooks)), QStringLiteral("TaskItemActions"));
}

// Gives items other than task rows a null object. The cast to QObject keeps the variant's type the
// same in both cases.
std::function<QVariant(const KeyedItem &)> taskRowRole(TaskRowHost *host,
                                                       std::function<bool(const KeyedItem &)> isRow)
{
    return [host = QPointer<TaskRowHost>(host), isRow = std::move(isRow)](const KeyedItem &item) {
        TaskRowController *row = host && isRow(item) ? host->rowFor(item.key) : nullptr;
        return QVariant::fromValue(static_cast<QObject *>(row));
    };
}

// Takes its arguments by value, so they live in the coroutine while the menu is open, even if the
// host goes meanwhile.
QCoro::Task<> TaskRowHost::menuRoad(QPointer<TaskRowHost> self, TaskActionContext context, Task task)
{
    const QDate today = context.container->read(todayAnchorProvider);
    // Used only before the wait; afterwards the row may be gone, so runMenuEntry looks it up again
    // by id.
    TaskRowController *row = self ? self->rowFor(task.id) : nullptr;
    std::vector<ChoiceMenuOption> options;
    const auto entries = offeredMenuEntries(rowMenuEntries(task, today, row && row->canRename(), self && self->m_select),
                                            context.container->read(boundTaskPickersProvider), false);
    for (const auto &entry : entries)
        options.push_back({entry.key, entry.icon, entry.label, std::nullopt, entry.destructive});
    const auto show = context.container->read(showChoiceMenuProvider);
    const std::optional<QString> chosen = co_await show(context.anchor, options, std::nullopt, QString());
    if (!chosen || !self)
        co_return;
    self->runMenuEntry(task.id, *chosen);
}

} // namespace quellory
