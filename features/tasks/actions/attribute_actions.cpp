/*
 * Changes one attribute of a task at a time: section, area and project, priority, deadline, goal
 * or tags, and opens the version history. A picker function awaits the user's answer, then checks
 * that the screen is still shown before it writes. Field changes become an UpdateTaskRequest that
 * sendUpdate hands to the task mutations notifier, while tags are written as a whole list through
 * setEntityTagsProvider. Removing a section, deadline or goal takes a clear flag in the request,
 * because an unset field also stands for one that is left alone.
 */
#include "features/tasks/public/attribute_actions.h"

#include "features/organisation/public/entity_tags_cache.h"
#include "features/tasks/bulk/bulk_action_handlers.h"
#include "features/tasks/public/task_organizer.h"
#include "features/tasks/public/task_mutations.h"
#include "ui/theme/color_text.h"

#include <QRegularExpression>

namespace quellory {

namespace {

const QString kGoalMenuTitle = QStringLiteral("Goal");
const QString kNoGoalLabel = QStringLiteral("No goal");
const QString kGoalIcon = QStringLiteral("track_changes");

// Takes the id and the request by value, so the coroutine frame owns them while the update is
// suspended. The container is a bare pointer and has to outlive the await.
QCoro::Task<> sendUpdate(ProviderContainer *container, QString taskId, UpdateTaskRequest request)
{
    co_await container->notifier(taskMutationsProvider).updateTask(std::move(taskId), std::move(request));
}

TaskLocation locationOf(const Task &task) { return {task.areaId, task.projectId}; }

} // namespace

QCoro::Task<> moveTaskToSection(ProviderContainer *container, Task task, std::optional<QString> sectionId)
{
    // Both sides are optionals, so moving a task without a section to "none" also counts as no
    // change and sends nothing.
    if (sectionId == task.sectionId)
        co_return;
    UpdateTaskRequest request;
    if (sectionId)
        request.sectionId = sectionId;
    else
        request.clearSectionId = true;
    co_await sendUpdate(container, task.id, request);
}

QCoro::Task<> pickTaskLocation(TaskActionContext context, Task task)
{
    const auto show = context.container->read(showLocationPickerProvider);
    const std::optional<TaskLocation> picked = co_await show(context.anchor, locationOf(task), task.id);
    // The screen can go away while the picker is open, so it is checked after the await and not
    // before it.
    if (!picked || !isScreenShown(context.screen))
        co_return;
    co_await applyTaskLocation(context, task, *picked);
}

QCoro::Task<> applyTaskLocation(TaskActionContext context, Task task, TaskLocation location)
{
    if (location == locationOf(task))
        co_return;
    ProviderContainer *container = context.container;
    // The request carries the version of the task copy passed in, so the copy should be the one
    // the location was chosen for.
    const UpdateTaskRequest request = TaskUpdate::forLocation(task, location.areaId, location.projectId, task.version);
    const QString taskId = task.id;
    // Captures copies and is not a coroutine itself: it calls sendUpdate, whose frame holds its
    // own id and request. A coroutine lambda would read its captures through the lambda object,
    // which would then have to outlive the write.
    const GuardedAction action = [container, taskId, request] { return sendUpdate(container, taskId, request); };
    co_await ErrorSnackbar::guard(context.snackbar, action);
}

QCoro::Task<> pickTaskPriority(TaskActionContext context, Task task)
{
    const BulkActionContext menu{context.container, context.anchor, context.palette};
    const std::optional<TaskPriority> picked = co_await pickPriority(menu, task.priority);
    if (!isScreenShown(context.screen))
        co_return;
    co_await applyPickedPriority(context.container, task.id, picked);
}

// No pick sends nothing, so a priority can be changed through here but not removed.
QCoro::Task<> applyPickedPriority(ProviderContainer *container, QString taskId, std::optional<TaskPriority> picked)
{
    if (!picked)
        co_return;
    UpdateTaskRequest request;
    request.priority = picked;
    co_await sendUpdate(container, std::move(taskId), request);
}

QCoro::Task<> pickTaskDeadline(TaskActionContext context, Task task)
{
    const auto show = context.container->read(showDeadlinePickerProvider);
    const std::optional<DeadlinePick> picked = co_await show(context.anchor, task.deadline);
    if (!picked || !isScreenShown(context.screen))
        co_return;
    UpdateTaskRequest request;
    // The cleared flag is tested first and wins over a date. A pick with neither sends no request.
    if (picked->cleared)
        request.clearDeadline = true;
    else if (picked->date)
        request.deadline = picked->date;
    else
        co_return;
    co_await sendUpdate(context.container, task.id, request);
}

std::vector<ChoiceMenuOption> goalMenuOptions(const std::vector<Goal> &goals)
{
    // The first row has an empty id and stands for "No goal"; pickTaskGoal relies on that when it
    // reads the answer. Two goals give three rows, with the goals in the order they came.
    std::vector<ChoiceMenuOption> options{{QString(), QString(), kNoGoalLabel, std::nullopt}};
    for (const Goal &goal : goals)
        options.push_back({goal.id, kGoalIcon, goal.title, colorFromHex(goal.color)});
    return options;
}

QCoro::Task<> pickTaskGoal(TaskActionContext context, Task task)
{
    ProviderContainer *container = context.container;
    const std::vector<ChoiceMenuOption> options = goalMenuOptions(container->read(activeGoalsProvider));
    // A task without a goal gets the empty id here, the same id as the "No goal" row, so that row
    // is the current choice.
    const std::optional<QString> current = task.extras->goalId.value_or(QString());
    const auto show = container->read(showChoiceMenuProvider);
    const std::optional<QString> chosen = co_await show(context.anchor, options, current, kGoalMenuTitle);
    // An answer without a value ends here with nothing changed. An answer that holds an empty id
    // is a real choice and goes on to clear the goal.
    if (!chosen || !isScreenShown(context.screen))
        co_return;
    UpdateTaskRequest request;
    if (chosen->isEmpty())
        request.clearGoalId = true;
    else
        request.goalId = chosen;
    co_await sendUpdate(container, task.id, request);
}

QCoro::Task<> openTaskTagPicker(TaskActionContext context, Task task)
{
    const auto show = context.container->read(showTagPickerProvider);
    co_await show(context.anchor, task.id, TaggableEntityType::task);
}

QCoro::Task<> addTagToTask(TaskActionContext context, Task task, TagPick pick)
{
    ProviderContainer *container = context.container;
    QString tagId = pick.existingId;
    // Without an existing id the tag is first created from the typed name, and the new id is used
    // from there on. If creation gives no tag, or the screen has gone meanwhile, the task's tags
    // stay as they are.
    if (tagId.isEmpty()) {
        const auto create = container->read(createTagForScreenProvider);
        const std::optional<Tag> created = co_await create(context.screen, pick.name);
        if (!created || !isScreenShown(context.screen))
            co_return;
        tagId = created->id;
    }
    const TaggedEntity entity{TaggableEntityType::task, task.id};
    // Read after the creation await, so the list is as fresh as the cache allows. The setter
    // receives the full list, not just the addition: with a and b cached, adding c sends a, b, c,
    // and adding b again sends nothing.
    QStringList tagIds = container->read(cachedEntityTagIdsProvider(entity));
    if (tagIds.contains(tagId))
        co_return;
    tagIds.append(tagId);
    const auto setTags = container->read(setEntityTagsProvider);
    co_await setTags(TaggableEntityType::task, task.id, tagIds);
}

QCoro::Task<> openTaskVersionHistory(ProviderContainer *container, std::weak_ptr<TaskDetailPanelState> panel,
                                     Task task)
{
    // The panel is held strongly only while its pending edit is flushed, which happens before the
    // sheet opens. The pointer is released with this statement, so the open sheet does not keep
    // the panel alive.
    if (const auto shown = panel.lock())
        co_await shown->flushPendingEdit();
    const bool restored = co_await showVersionHistorySheet(container, task.id, TaggableEntityType::task);
    // Locked a second time because the panel may have been destroyed while the sheet was open.
    // Only a restore changes what the panel shows, so closing the sheet without one skips the
    // rebuild.
    const auto shown = panel.lock();
    if (restored && shown && shown->isShown())
        shown->rebuild();
}

QCoro::Task<bool> showVersionHistorySheet(ProviderContainer *container, QString id, TaggableEntityType kind)
{
    const auto present = container->read(presentVersionHistoryProvider);
    const bool restored = co_await present(SheetHeights(), kind, std::move(id));
    co_return restored;
}

} // namespace quellory
