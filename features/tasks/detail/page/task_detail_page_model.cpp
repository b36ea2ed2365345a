/*
 * Gathers one task and what surrounds it into the state its detail page shows, and turns the
 * page's taps into detached task actions. The watched providers all lead to rebuild(), which
 * settles the page state, the subtasks panel, the parent link and the completion control, lets
 * rebuildRows() fill three lists of property rows, and then emits changed(). Getters such as the
 * title and the dates format m_task and give an empty value without it. Actions do not write to
 * m_task: their results come back through the providers. Code that may run after the page is left
 * works with copies or a QPointer.
 */
#include "features/tasks/detail/page/task_detail_page_model.h"

#include "core/api/error_presentation.h"
#include "core/store/collections/collection_providers.h"
#include "core/time/date_labels.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/tasks/public/attribute_actions.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/detail/page/subtasks_panel_model.h"
#include "features/tasks/public/task_detail_actions.h"
#include "features/tasks/detail/page/task_property_summaries.h"
#include "features/tasks/public/task_detail_providers.h"
#include "features/tasks/detail/task_menu.h"
#include "features/tasks/public/recurrence_texts.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/public/inline_trigger_controller.h"
#include "features/tasks/row/completion_controls.h"
#include "features/tasks/public/task_row_view.h"
#include "features/tasks/public/task_row_actions.h"
#include "features/tasks/public/task_row_host.h"
#include "platform/async/detach.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/toast_controller.h"
#include "ui/widgets/skeleton_loader.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace quellory {

namespace {

// Lets m_watches keep subscriptions of different value types in one container; each lives until
// its entry is dropped.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

const QString kLog = QStringLiteral("TaskDetailPage");

// Colour names are the window theme's own properties.
const QString kOverdue = QStringLiteral("priorityHigh");
const QString kWarning = QStringLiteral("warning");
const QString kDueToday = QStringLiteral("success");

// One property of the task before it is handed to the view as a map. An empty value means unset:
// without a deadline the row shows the placeholder "Add a deadline" with "set" false. The tone is
// the name of a theme colour property, and an empty one asks for no special colour.
struct PropertyRow {
    QString key;
    QString icon;
    QString label;
    std::optional<QString> value;
    QString placeholder;
    QString tone;
    std::optional<QColor> dot;
    QString notice;

    QVariantMap toMap(bool tappable) const
    {
        // Text is never missing, since the placeholder steps in for an unset value. A dot colour
        // goes out in the "#rrggbb" form, or as an empty string when there is none.
        return {{QStringLiteral("key"), key},
                {QStringLiteral("icon"), materialIconTextNamed(icon)},
                {QStringLiteral("label"), label},
                {QStringLiteral("text"), value.value_or(placeholder)},
                {QStringLiteral("set"), value.has_value()},
                {QStringLiteral("tone"), tone},
                {QStringLiteral("dotColor"), dot ? dot->name() : QString()},
                {QStringLiteral("tappable"), tappable},
                {QStringLiteral("notice"), notice}};
    }
};

QString deadlineTone(DeadlineState state)
{
    return state == DeadlineState::past ? kOverdue : state == DeadlineState::approaching ? kWarning : QString();
}

} // namespace

TaskDetailPageModel::TaskDetailPageModel(ProviderContainer &container, QString taskId,
                                         TaskDetailPageSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_taskId(std::move(taskId)), m_seams(std::move(seams)),
      m_actions(new TaskRowHost(container, this)),
      m_titleTriggers(new InlineTriggerController(container, this)),
      m_completion(new MarkCompleteController(this))
{
    // The palette source and the callbacks are in place before the first rebuild(), because that
    // call may already create the subtasks panel with its rows on this host and set the completion
    // control.
    m_actions->setPaletteSource(m_seams.palette);
    m_completion->feedback = [this](HapticKind kind, bool withSound) {
        m_container.read(taskFeedbackProvider)(kind, withSound);
    };
    // The control's own new value is ignored; toggleCompletion() decides from the task whether to
    // complete or reopen.
    m_completion->onChange = [this](bool) { toggleCompletion(); };
    connectTitleTriggers();
    const auto redo = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(m_container.listen(pendingDeleteIdsProvider, redo)));
    m_watches.push_back(hold(m_container.listen(taskDetailByIdProvider(m_taskId), redo)));
    m_watches.push_back(hold(m_container.listen(isFavoritedProvider(FavoriteKey{m_taskId, FavoriteType::task}), redo)));
    m_watches.push_back(hold(m_container.listen(areasWithProjectsProvider, redo)));
    m_watches.push_back(hold(m_container.listen(projectsProvider, redo)));
    m_watches.push_back(hold(m_container.listen(activeGoalsProvider, redo)));
    m_watches.push_back(hold(m_container.listen(todayAnchorProvider, redo)));
    m_watches.push_back(
        hold(m_container.listen(entityTagsFromCacheProvider(TaggedEntity{TaggableEntityType::task, m_taskId}), redo)));
    rebuild();
}

TaskDetailPageModel::~TaskDetailPageModel() = default;

void TaskDetailPageModel::rebuild()
{
    m_favorite = m_container.read(isFavoritedProvider(FavoriteKey{m_taskId, FavoriteType::task}));
    const AsyncValue<std::optional<Task>> detail = m_container.read(taskDetailByIdProvider(m_taskId));
    // The order of these cases matters. Pending comes first, so a task that disappears during its
    // own deletion is not reported as gone.
    if (m_container.read(pendingDeleteIdsProvider).contains(m_taskId)) {
        m_state = QStringLiteral("pending");
    } else if (detail.hasValue() && detail.value()) {
        // A value at hand wins over an error or a running reload, so a refresh that fails leaves
        // the task on screen.
        m_state = QStringLiteral("task");
    } else if (detail.hasError() && !detail.isLoading()) {
        // An old error does not count while a new load is running; after a retry without a value
        // the page shows "loading" again.
        m_state = QStringLiteral("error");
        m_errorMessage = toUserFacingError(detail.error()).message;
    } else if (detail.hasValue() && !detail.isLoading()) {
        // Loading has finished and gave a value, but that value holds no task.
        m_state = QStringLiteral("gone");
    } else {
        m_state = QStringLiteral("loading");
    }
    if (m_state != u"loading")
        m_loader.reset();
    else if (!m_loader)
        m_loader = std::make_unique<SkeletonLoader>(m_container.scheduler(), QStringLiteral("this task"),
                                                    false, this);
    // Stays empty when the provider has no task, and the getters and actions below test for that.
    m_task.reset();
    if (detail.hasValue() && detail.value())
        m_task = *detail.value();

    // Subtasks are one level deep: a subtask's page has no subtasks panel.
    const bool wantsSubtasks = m_task && !m_task->parentId;
    // An existing panel is kept over rebuilds, so its open add field and its fold survive a change
    // to the task.
    if (wantsSubtasks && !m_subtasks) {
        m_subtasks = new SubtasksPanelModel(m_container, *m_actions, m_taskId, m_seams.starterItems, this);
    } else if (!wantsSubtasks && m_subtasks && m_state != u"pending") {
        // The view may hold this object until changed() goes out below, so it is deleted later and
        // not on the spot. While a deletion is pending the panel is left in place even if the task
        // has already gone.
        m_subtasks->deleteLater();
        m_subtasks = nullptr;
    }

    m_parent.reset();
    // A task may have a parent task, a note, or both; one key carries the two ids, and the answer
    // tells through its kind which of them the link opens.
    if (m_task && (m_task->parentId || m_task->extras->noteId)) {
        const TaskParentKey key{m_task->parentId, m_task->extras->noteId};
        if (m_taskWatches.empty()) {
            m_taskWatches.push_back(hold(
                m_container.listen(taskParentProvider(key), [this](const auto &, const auto &) { rebuild(); })));
        }
        // Without an answer m_parent stays empty, and with it the parent's label and title.
        if (const auto parent = m_container.read(taskParentProvider(key)))
            m_parent = Parent{parent->id, parent->kind == TaskParentRef::Kind::note, parent->title};
    }
    // An empty id replaces the former project when the task has none or is gone.
    m_titleTriggers->setProjectId(m_task && m_task->projectId ? *m_task->projectId : QString());
    if (m_task) {
        // The first known state goes in through resetValue(), because showing a task that was
        // completed long ago is not a change. Later states use setValue(), and only when they
        // differ, so a rebuild for a new tag or favourite does not touch the control.
        if (!m_completionShown)
            m_completion->resetValue(completed());
        else if (m_completion->value() != completed())
            m_completion->setValue(completed());
        m_completionShown = true;
    }
    // The rows come before the signal, since a view that reacts to changed() reads them straight
    // away.
    rebuildRows();
    emit changed();
}

// Fills three views of the same properties: m_rows in full, m_compactRows for the list and
// m_panelRows for the side panel. They are cleared first, so without a task all three are empty.
void TaskDetailPageModel::rebuildRows()
{
    m_rows.clear();
    m_compactRows.clear();
    m_panelRows.clear();
    if (!m_task)
        return;
    const Task &task = *m_task;
    // Each row's tappable flag is combined with this, so a completed task shows its properties but
    // offers none for change.
    const bool open = !task.completedAt;
    const QDate today = m_container.read(todayAnchorProvider);
    const TaskPickers pickers = m_container.read(boundTaskPickersProvider);
    const TaskLocationLabel location = resolveTaskLocation(task, m_container.read(areasWithProjectsProvider),
                                                           m_container.read(projectsProvider));
    QStringList tagNames;
    // Null entries are skipped; tags "home" and "urgent" end up as the single text "home, urgent".
    for (const auto &tag : m_container.read(entityTagsFromCacheProvider(TaggedEntity{TaggableEntityType::task, task.id})))
        if (tag)
            tagNames << tag->name;
    const std::optional<QString> schedule = scheduleSummary(task);
    const bool afterDeadline = isScheduledAfterDeadline(task);

    // The Inbox counts as unset, yet its name is the placeholder, so the row still reads as the
    // Inbox with "set" false.
    PropertyRow locationRow{QStringLiteral("location"), location.icon, QStringLiteral("Location"),
                            location.isInbox ? std::nullopt : location.displayName,
                            location.displayName.value_or(QString()), QString(), location.color, QString()};
    PropertyRow scheduleRow{QStringLiteral("schedule"),
                            QStringLiteral("calendar_today"),
                            QStringLiteral("Schedule"),
                            schedule,
                            QStringLiteral("Set a date"),
                            isScheduleOverdue(task, today) ? kOverdue : QString(),
                            std::nullopt,
                            QString()};
    // The warning about a schedule that lies after the deadline hangs on this row and not on the
    // schedule row.
    PropertyRow deadlineRow{QStringLiteral("deadline"),
                            QStringLiteral("hourglass_empty"),
                            QStringLiteral("Deadline"),
                            task.deadline ? std::optional(deadlineLabel(*task.deadline)) : std::nullopt,
                            QStringLiteral("Add a deadline"),
                            deadlineTone(deadlineStateOf(task, today)),
                            std::nullopt,
                            afterDeadline ? QStringLiteral("Scheduled after the deadline") : QString()};
    PropertyRow priorityRow{QStringLiteral("priority"), QStringLiteral("outlined_flag"), QStringLiteral("Priority"),
                            priorityWord(task.priority), QStringLiteral("Set priority"), priorityRole(task.priority),
                            std::nullopt, QString()};
    PropertyRow tagsRow{QStringLiteral("tags"),
                        QStringLiteral("label_outline"),
                        QStringLiteral("Tags"),
                        tagNames.isEmpty() ? std::nullopt : std::optional(tagNames.join(QStringLiteral(", "))),
                        QStringLiteral("Add tags"),
                        QString(),
                        std::nullopt,
                        QString()};
    PropertyRow goalRow{QStringLiteral("goal"), QStringLiteral("trending_up"), QStringLiteral("Goal"),
                        goalTitleOf(task, m_container.read(activeGoalsProvider)), QStringLiteral("Link a goal"),
                        QString(), std::nullopt, QString()};

    // Puts one property into m_rows unchanged and, where it applies, an adapted copy into
    // m_compactRows. For a completed task without a goal, the goal row is in m_rows but left out
    // of the compact list.
    const auto add = [&](const PropertyRow &row, bool tappable) {
        m_rows.append(row.toMap(open && tappable));
        // The list names an Inbox or missing location as unset, and shows unset rows while open.
        const bool isLocation = row.key == u"location";
        if (!open && !row.value && !isLocation)
            return;
        // Changed as a copy, because the side panel below starts from the same rows and keeps the
        // label "Schedule".
        PropertyRow listed = row;
        if (isLocation) {
            // Here a missing location is unset as well, while the row in m_rows treats just the
            // Inbox that way. The name stays readable as the placeholder.
            listed.value = location.isInbox || location.isMissing ? std::nullopt : location.displayName;
            listed.placeholder = location.displayName.value_or(QString());
        } else if (row.key == u"schedule") {
            listed.label = QStringLiteral("Date");
            listed.icon = task.isRecurring ? QStringLiteral("repeat") : QStringLiteral("calendar_today");
        }
        m_compactRows.append(listed.toMap(open && tappable));
    };
    // The order of these calls is the order of the rows. Location and schedule can be tapped when
    // a picker is bound for them; the other four do not depend on one here.
    add(locationRow, pickers.location);
    add(scheduleRow, pickers.schedule);
    add(deadlineRow, true);
    add(priorityRow, true);
    add(tagsRow, true);
    add(goalRow, true);

    // The side panel words the schedule as the due day and calls a passed day or deadline overdue.
    PropertyRow panelSchedule = scheduleRow;
    panelSchedule.value = panelScheduleLabel(task, today);
    // Overdue keeps its tone, so the due-today colour is set just on a row without one.
    if (panelSchedule.tone.isEmpty() && taskDueDay(task) == today)
        panelSchedule.tone = kDueToday;
    // A completed task is neither overdue nor due, so its schedule loses the tone again.
    if (!open)
        panelSchedule.tone.clear();
    PropertyRow panelDeadline = deadlineRow;
    panelDeadline.value = panelDeadlineLabel(task, today);
    m_panelRows = {locationRow.toMap(open && pickers.location), panelSchedule.toMap(open && pickers.schedule),
                   panelDeadline.toMap(open),
                   priorityRow.toMap(open),
                   tagsRow.toMap(open),
                   goalRow.toMap(open)};
    // An extra last row found in the side panel alone; it informs and cannot be tapped, even while
    // the task is open.
    if (task.isRecurring) {
        const PropertyRow repeats{QStringLiteral("repeats"), QStringLiteral("repeat"), QStringLiteral("Repeats"),
                                  recurrenceSummary(task), QString(), QString(), std::nullopt, QString()};
        m_panelRows << repeats.toMap(false);
    }
}

QObject *TaskDetailPageModel::subtasks() const
{
    return m_subtasks;
}

QObject *TaskDetailPageModel::loader() const
{
    // Null except while the page state is "loading".
    return m_loader.get();
}

QString TaskDetailPageModel::title() const
{
    return m_task ? visibleTitleText(m_task->title) : QString();
}

QString TaskDetailPageModel::descriptionPreview() const
{
    return m_task ? m_task->description.value_or(QString()).trimmed() : QString();
}

bool TaskDetailPageModel::completed() const
{
    return m_task && m_task->completedAt.has_value();
}

int TaskDetailPageModel::priority() const
{
    // Without a task this gives 0, so the caller gets a number in either case.
    return m_task ? static_cast<int>(m_task->priority) : 0;
}

QString TaskDetailPageModel::completionRingColor() const
{
    return m_task ? completionBoxStyle(m_task->priority, completed()).color : QString();
}

double TaskDetailPageModel::completionRingWidth() const
{
    // The ring is at least 2.0 wide: a style width of 1.5 becomes 2.0, a width of 3.0 stays.
    return std::max(2.0, m_task ? completionBoxStyle(m_task->priority, completed()).width : 2.0);
}

QString TaskDetailPageModel::parentLabel() const
{
    if (!m_parent)
        return QString();
    return (m_parent->isNote ? QStringLiteral("Open note, ") : QStringLiteral("Open parent task, ")) + m_parent->title;
}

QString TaskDetailPageModel::parentTitle() const
{
    return m_parent ? m_parent->title : QString();
}

bool TaskDetailPageModel::parentIsNote() const
{
    return m_parent && m_parent->isNote;
}

bool TaskDetailPageModel::isSubtask() const
{
    return m_task && m_task->parentId.has_value();
}

bool TaskDetailPageModel::repeats() const
{
    return m_task && m_task->isRecurring;
}

QString TaskDetailPageModel::recurrenceSummaryText() const
{
    return m_task ? recurrenceSummary(*m_task) : QString();
}

// Gives no line for a task that does not repeat and up to three for one that does, as each text is
// left out when there is nothing to say. The order is next date, end, counts.
QStringList TaskDetailPageModel::recurrenceLines() const
{
    QStringList lines;
    if (!m_task || !m_task->isRecurring)
        return lines;
    if (const auto next = nextOccurrenceText(*m_task))
        lines << QStringLiteral("Next: ") + *next;
    if (const auto end = recurrenceEndText(*m_task))
        lines << *end;
    if (const auto counts = occurrenceCountsText(*m_task))
        lines << *counts;
    return lines;
}

QString TaskDetailPageModel::createdText() const
{
    return m_task ? QStringLiteral("Created ") + relativeTimeLong(m_task->createdAt) : QString();
}

QDateTime TaskDetailPageModel::createdAt() const
{
    return m_task ? m_task->createdAt.toQDateTime() : QDateTime();
}

QDateTime TaskDetailPageModel::completedAt() const
{
    return m_task && m_task->completedAt ? m_task->completedAt->toQDateTime() : QDateTime();
}

QString TaskDetailPageModel::completedText() const
{
    return m_task && m_task->completedAt ? QStringLiteral("Completed ") + relativeTimeLong(*m_task->completedAt)
                                         : QString();
}

QString TaskDetailPageModel::favoriteLabel() const
{
    return m_favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites");
}

QString TaskDetailPageModel::label(const QString &key) const
{
    // Built on the first call and shared by later ones. An unknown key gives an empty string.
    static const QHash<QString, QString> labels{
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("more"), QStringLiteral("More options")},
        {QStringLiteral("gone"), QStringLiteral("This task is gone")},
        {QStringLiteral("goneDetail"), QStringLiteral("It may have been deleted on another device.")},
        {QStringLiteral("goBack"), QStringLiteral("Go back")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
        {QStringLiteral("loading"), QStringLiteral("Loading this task")},
        {QStringLiteral("titlePlaceholder"), QStringLiteral("Task name")},
    };
    return labels.value(key);
}

// Starts from the row host's context and replaces its anchor when the caller gives one.
TaskActionContext TaskDetailPageModel::actionContext(const QRectF &anchor) const
{
    TaskActionContext context = m_actions->actionContext();
    // QRectF::isNull() looks at the size alone, so the position is tested too. A rectangle at (10,
    // 20) without a size is still used as a point, while a default QRectF() keeps the host's
    // anchor.
    if (!anchor.isNull() || anchor.topLeft() != QPointF())
        context.anchor = anchor;
    return context;
}

void TaskDetailPageModel::back()
{
    // A copy: leaving the page may delete this model while the call runs.
    if (const auto leave = m_seams.back)
        leave();
}

void TaskDetailPageModel::retry()
{
    // No rebuild() is needed here: the watch on this provider runs it as the new load reports its
    // states.
    m_container.invalidate(taskDetailByIdProvider(m_taskId));
}

// Reads the direction from the task and leaves m_completion alone; once the task has changed,
// rebuild() brings the control into line.
void TaskDetailPageModel::toggleCompletion()
{
    if (!m_task)
        return;
    const TaskActionContext context = actionContext(QRectF());
    if (m_task->completedAt)
        detach(reopenFromRow(context, *m_task), kLog);
    else
        detach(completeFromRow(context, *m_task), kLog);
}

void TaskDetailPageModel::openParent()
{
    const auto push = m_seams.push;
    if (!m_parent || !push)
        return;
    push(m_parent->isNote ? QStringLiteral("note") : QStringLiteral("task"), m_parent->id);
}

QObject *TaskDetailPageModel::titleTriggers() const
{
    return m_titleTriggers;
}

// Each choice acts on the task as it is when chosen; a choice that changes nothing sends nothing.
void TaskDetailPageModel::connectTitleTriggers()
{
    InlineTriggerController *triggers = m_titleTriggers;
    // These switches are set by property name, so each string must match a property of the
    // controller.
    for (const char *kind : {"tagEnabled", "priorityEnabled", "locationEnabled", "sectionEnabled"})
        triggers->setProperty(kind, true);
    // Each trigger goes through this check when it fires, so a choice made after the task was
    // completed or has gone does nothing.
    const auto onTask = [this](auto run) {
        if (m_task && !m_task->completedAt)
            run(*m_task);
    };
    connect(triggers, &InlineTriggerController::tagChosen, this, [this, onTask](const QString &id, const QString &name) {
        onTask([&](const Task &task) { detach(addTagToTask(actionContext(QRectF()), task, TagPick{id, name}), kLog); });
    });
    // A tag to be created has no id yet, so the pick carries an empty one and the typed name.
    connect(triggers, &InlineTriggerController::tagCreateChosen, this, [this, onTask](const QString &name) {
        onTask([&](const Task &task) { detach(addTagToTask(actionContext(QRectF()), task, TagPick{{}, name}), kLog); });
    });
    connect(triggers, &InlineTriggerController::priorityChosen, this, [this, onTask](int priority) {
        onTask([&](const Task &task) {
            detach(applyPickedPriority(&m_container, task.id, TaskPriority(priority)), kLog);
        });
    });
    connect(triggers, &InlineTriggerController::locationChosen, this,
            [this, onTask](const QString &areaId, const QString &projectId) {
                onTask([&](const Task &task) {
                    // Empty ids from the trigger mean "none". An area id with an empty project id
                    // places the task directly in the area; two empty ids leave it without either.
                    const TaskLocation location{areaId.isEmpty() ? std::nullopt : std::optional(areaId),
                                                projectId.isEmpty() ? std::nullopt : std::optional(projectId)};
                    detach(applyTaskLocation(actionContext(QRectF()), task, location), kLog);
                });
            });
    connect(triggers, &InlineTriggerController::sectionChosen, this, [this, onTask](const QString &sectionId) {
        onTask([&](const Task &task) {
            ProviderContainer *container = &m_container;
            const std::optional<QString> section = sectionId.isEmpty() ? std::nullopt : std::optional(sectionId);
            // Holds the container, the task and the section as copies and not this model, so the
            // move can finish after the page is closed. A failure goes to the snackbar through the
            // guard.
            const GuardedAction action = [container, task, section] { return moveTaskToSection(container, task, section); };
            detach(ErrorSnackbar::guard(snackbarTargetsOf(container), action), kLog);
        });
    });
}

void TaskDetailPageModel::toggleFavorite()
{
    FavoritesNotifier *favorites = &m_container.notifier(favoritesProvider);
    const QString id = m_taskId;
    // Captures no pointer to this model, so leaving the page does not disturb the toggle.
    // m_favorite is not flipped here; the watch on isFavoritedProvider refreshes it.
    const GuardedAction action = [favorites, id] { return favorites->toggle(id, FavoriteType::task); };
    detach(ErrorSnackbar::guard(snackbarTargetsOf(&m_container), action), kLog);
}

void TaskDetailPageModel::viewConnections()
{
    if (m_seams.openInConnectionsMap)
        m_seams.openInConnectionsMap(m_taskId);
}

void TaskDetailPageModel::tapProperty(const QString &key, const QRectF &anchor)
{
    // The rows of a completed task are not tappable, and a tap that arrives all the same is
    // dropped here.
    if (!m_task || m_task->completedAt)
        return;
    const TaskActionContext context = actionContext(anchor);
    // A copy, since rebuild() resets m_task whenever a provider changes, which can happen while a
    // picker is open.
    const Task task = *m_task;
    const TaskPickers pickers = m_container.read(boundTaskPickersProvider);
    // Location and schedule ask for their picker just as the rows do when they set "tappable".
    // Keys without a branch, such as "repeats", do nothing.
    if (key == u"location" && pickers.location)
        detach(pickTaskLocation(context, task), kLog);
    else if (key == u"schedule" && pickers.schedule)
        detach(pickScheduleFromRow(context, task), kLog);
    else if (key == u"deadline")
        detach(pickTaskDeadline(context, task), kLog);
    else if (key == u"priority")
        detach(pickTaskPriority(context, task), kLog);
    else if (key == u"tags")
        detach(openTaskTagPicker(context, task), kLog);
    else if (key == u"goal")
        detach(pickTaskGoal(context, task), kLog);
}

void TaskDetailPageModel::openMoreMenu(const QRectF &anchor)
{
    if (m_task)
        detach(menuRoad(QPointer<TaskDetailPageModel>(this), anchor), kLog);
}

// Builds the menu, waits for the choice and passes it on. It is static and holds a QPointer
// because the page can be closed while the menu is open.
QCoro::Task<> TaskDetailPageModel::menuRoad(QPointer<TaskDetailPageModel> self, QRectF anchor)
{
    if (!self || !self->m_task)
        co_return;
    ProviderContainer *container = &self->m_container;
    // Where the window has no sheet for them, attachments are not offered rather than doing nothing.
    const TaskMenuSlots offered =
        taskMoreMenuSlots(bool(self->m_seams.showAttachments),
                          self->canViewConnections() && self->m_seams.viewConnectionsInMenu);
    // Connections are offered when the page can show them and the seams also want them in this
    // menu. The entries are then filtered by the pickers bound at this moment.
    std::vector<TaskMenuEntry> entries = offeredMenuEntries(buildTaskMenuItems(*self->m_task, offered),
                                                            container->read(boundTaskPickersProvider), true);
    std::vector<ChoiceMenuOption> options;
    // The key travels with each option, and runMenuEntry() recognises the choice by it; the label
    // is for display.
    for (const TaskMenuEntry &entry : entries)
        options.push_back({entry.key, entry.icon, entry.label, std::nullopt, entry.destructive});
    // Kept in a local, so the function object lives in the coroutine for as long as the menu is
    // awaited.
    const ShowChoiceMenu show = container->read(showChoiceMenuProvider);
    const std::optional<QString> chosen = co_await show(anchor, options, std::nullopt, QString());
    // Nothing was chosen, or the page went away during the wait. The model must not be used before
    // this test.
    if (!chosen || !self)
        co_return;
    self->runMenuEntry(*chosen, anchor);
}

void TaskDetailPageModel::runMenuEntry(const QString &key, const QRectF &anchor)
{
    // Tested again, as the task may have gone while the menu was open.
    if (!m_task)
        return;
    const TaskActionContext context = actionContext(anchor);
    const Task task = *m_task;
    // For the callbacks below, which may be called after this model has been deleted.
    const QPointer<TaskDetailPageModel> self(this);
    if (key == u"delete") {
        // Handed on as the step that leaves the page; it does nothing if the user has already
        // left.
        detach(deleteTaskFromDetail(context, task, [self] {
                   if (self)
                       self->back();
               },
               m_seams.logSource),
               kLog);
    } else if (key == u"move") {
        detach(pickTaskLocation(context, task), kLog);
    } else if (key == u"promote") {
        detach(makeSubtaskATask(context, task), kLog);
    } else if (key == u"version_history") {
        // The history has no function in the seams; the signal leaves it to whoever listens.
        emit versionHistoryRequested();
    } else if (key == u"connections") {
        viewConnections();
    } else if (key == u"attachments" && m_seams.showAttachments) {
        // A completed task's attachments are shown, not changed.
        m_seams.showAttachments(m_taskId, !task.completedAt.has_value());
    } else if (key == u"duplicate") {
        detach(duplicateTaskFromDetail(context, task,
                                       [self](const QString &copyId) {
                                           // Replacing the page may delete this model during the
                                           // call, so the function is copied out first. It is
                                           // empty when the model is gone or the seam is not set,
                                           // and the copy is then not shown.
                                           if (const auto replace = self ? self->m_seams.replace : nullptr)
                                               replace(copyId);
                                       }),
               kLog);
    }
}

} // namespace quellory
